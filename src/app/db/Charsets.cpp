#include "app/db/Charsets.h"

#include <array>

namespace sigfis::charsets {
namespace {

// Code page 1252: 0x80-0x9F differ from Latin-1; the five unassigned bytes map to the C1
// control of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

CodePage codePageOf(unsigned id)
{
    switch (id) {
    case kUnicodeFss:
    case kUtf8:
        return CodePage::Utf8;
    case kIso8859_1:
        return CodePage::Latin1;
    default:
        return CodePage::Cp1252;
    }
}

CodePage codePageOfName(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF8") || n == QLatin1String("UNICODE_FSS"))
        return CodePage::Utf8;
    if (n == QLatin1String("ISO8859_1"))
        return CodePage::Latin1;
    return CodePage::Cp1252;
}

int maxBytesPerChar(unsigned id)
{
    switch (id) {
    case kUtf8:
        return 4;
    case kUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

QString decode(const char* data, qsizetype size, CodePage page)
{
    switch (page) {
    case CodePage::Utf8:
        return QString::fromUtf8(data, size);
    case CodePage::Latin1:
        return QString::fromLatin1(data, size);
    case CodePage::Cp1252:
        break;
    }
    QString out(size, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = src[i];
        dst[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

void encodeInto(QStringView text, CodePage page, QByteArray& out)
{
    switch (page) {
    case CodePage::Utf8:
        out += text.toUtf8();
        return;
    case CodePage::Latin1:
        for (QChar c : text)
            out += c.unicode() <= 0xFF ? char(c.unicode()) : '?';
        return;
    case CodePage::Cp1252:
        break;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* dst = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = toCp1252(text[i].unicode());
}

QByteArray encode(QStringView text, CodePage page)
{
    QByteArray out;
    encodeInto(text, page, out);
    return out;
}

} // namespace sigfis::charsets
