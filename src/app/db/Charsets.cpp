/*
 * Maps Firebird character set ids and names onto three code pages and converts between bytes and
 * QString in them. Any id or name not listed falls back to code page 1252, which cp1252::decode
 * and cp1252::encode handle.
 */
#include "app/db/Charsets.h"

#include "app/text/Cp1252.h"

namespace sigfis::charsets {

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
    // Names are trimmed and upper-cased first, so " utf8 " counts as UTF-8.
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
    return cp1252::decode(QByteArrayView(data, size));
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
    out += cp1252::encode(text);
}

QByteArray encode(QStringView text, CodePage page)
{
    QByteArray out;
    encodeInto(text, page, out);
    return out;
}

} // namespace sigfis::charsets
