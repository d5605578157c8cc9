#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sigfis {

// A Windows INI file as the suite's own programs read and write it: sections and keys matched
// without regard to case, values taken as written (no escapes, no quoting rules), text in code
// page 1252. Writing a key keeps every other line of the file as it was.
class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file gives an empty IniFile (every key absent), never an error.
    static IniFile load(const QString& path);
    // The same from the file's bytes: code page 1252, or UTF-8 when they start with a UTF-8 BOM;
    // CR LF or LF line ends.
    static IniFile fromBytes(const QByteArray& bytes);

    bool contains(QStringView section, QStringView key) const;
    // The value as written after the first '=', with surrounding blanks trimmed; `fallback` when
    // the section or key is absent.
    QString value(QStringView section, QStringView key, const QString& fallback = {}) const;
    // Replaces the first occurrence of the key in the section, or appends it to the section,
    // or appends the section at the end of the file.
    void setValue(QStringView section, QStringView key, const QString& value);
    // Removes every line of the key in the section; the other lines stay as they were.
    void removeKey(QStringView section, QStringView key);

    // Writes the file in code page 1252 with CR LF line ends. Throws AppError on failure.
    void save(const QString& path) const;
    // The bytes `save` writes.
    QByteArray toBytes() const;

private:
    QStringList lines_;
};

} // namespace sigfis
