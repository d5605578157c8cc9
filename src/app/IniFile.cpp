#include "app/IniFile.h"

#include "app/AppError.h"
#include "app/text/Cp1252.h"
#include "app/text/FileHelpers.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace sigfis {

namespace {

enum class LineKind { Ignored, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Ignored;
    QStringView name;  // section or key, trimmed
    QStringView value; // for a key: after the first '=', trimmed
};

// Blank lines, comments (';' first) and lines that are neither a section nor a key are ignored,
// as the suite's tools ignore them.
ParsedLine parseLine(QStringView line)
{
    const QStringView text = line.trimmed();
    if (text.isEmpty() || text.startsWith(u';'))
        return {};
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return {};
        return {LineKind::Section, text.mid(1, close - 1).trimmed(), {}};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return {};
    const QStringView key = text.left(equals).trimmed();
    if (key.isEmpty())
        return {};
    return {LineKind::Key, key, text.mid(equals + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line that holds `key` inside a section named `section` (the file may repeat
// a section; the first occurrence of the key wins), or -1.
qsizetype findKey(const QStringList& lines, QStringView section, QStringView key)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(lines[i]);
        if (parsed.kind == LineKind::Section)
            inSection = sameName(parsed.name, section);
        else if (inSection && parsed.kind == LineKind::Key && sameName(parsed.name, key))
            return i;
    }
    return -1;
}

} // namespace

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    // A file saved by an editor as UTF-8 (with a BOM, or without one but with accented letters
    // that are valid UTF-8, which code page 1252 text practically never is) is read as UTF-8
    // rather than as code page 1252, so its accented letters survive; it is written back in
    // code page 1252.
    QString text;
    if (bytes.startsWith(utf8Bom)) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(utf8Bom.size()));
    } else {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        QStringDecoder utf8(QStringDecoder::Utf8);
        if (!ascii)
            text = utf8(bytes);
        if (ascii || utf8.hasError())
            text = cp1252::decode(bytes);
    }
    IniFile ini;
    ini.lines_ = text.split(u'\n');
    if (!ini.lines_.isEmpty() && ini.lines_.last().isEmpty())
        ini.lines_.removeLast(); // the line end of the last line starts no new line
    for (QString& line : ini.lines_) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return ini;
}

bool IniFile::contains(QStringView section, QStringView key) const
{
    return findKey(lines_, section, key) >= 0;
}

QString IniFile::value(QStringView section, QStringView key, const QString& fallback) const
{
    const qsizetype index = findKey(lines_, section, key);
    if (index < 0)
        return fallback;
    return parseLine(lines_[index]).value.toString();
}

void IniFile::setValue(QStringView section, QStringView key, const QString& value)
{
    // A line break inside the value would split it into lines of their own and could plant
    // keys or sections in the file.
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');

    const qsizetype existing = findKey(lines_, section, key);
    if (existing >= 0) {
        const ParsedLine parsed = parseLine(lines_[existing]);
        lines_[existing] = parsed.name.toString() + u'=' + oneLine;
        return;
    }
    const QString newLine = key.toString() + u'=' + oneLine;

    // Into the first section of that name, after its last non-blank line, so that a blank line
    // that separates it from the next section stays where it is.
    qsizetype lastOfSection = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = parseLine(lines_[i]);
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                break;
            inSection = sameName(parsed.name, section);
            if (inSection)
                lastOfSection = i;
        } else if (inSection && !lines_[i].trimmed().isEmpty()) {
            lastOfSection = i;
        }
    }
    if (lastOfSection >= 0) {
        lines_.insert(lastOfSection + 1, newLine);
        return;
    }
    lines_.append(u'[' + section.toString() + u']');
    lines_.append(newLine);
}

void IniFile::removeKey(QStringView section, QStringView key)
{
    for (qsizetype line = findKey(lines_, section, key); line >= 0;
         line = findKey(lines_, section, key))
        lines_.removeAt(line);
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += cp1252::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

void IniFile::save(const QString& path) const
{
    // Written beside and renamed over the old file, so a failed write never leaves half a file.
    QString reason;
    if (!saveWholeFile(path, toBytes(), &reason))
        throw AppError(path + QStringLiteral(": ") + reason);
}

} // namespace sigfis
