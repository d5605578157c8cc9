#pragma once

#include <QByteArray>
#include <QString>

namespace sigfis::charsets {

// How a Firebird character set maps onto text here. The suite's databases hold 8-bit text
// (WIN1252, or NONE with code-page-1252 bytes); a few columns may be UTF8 or ISO8859_1.
enum class CodePage { Cp1252, Utf8, Latin1 };

// Firebird's character set ids (RDB$CHARACTER_SETS) that matter here.
constexpr unsigned kNone = 0;
constexpr unsigned kOctets = 1;
constexpr unsigned kAscii = 2;
constexpr unsigned kUnicodeFss = 3;
constexpr unsigned kUtf8 = 4;
constexpr unsigned kIso8859_1 = 21;
constexpr unsigned kWin1252 = 53;

// NONE, OCTETS, ASCII, WIN1252 and any set not listed read as code page 1252.
CodePage codePageOf(unsigned firebirdCharsetId);
CodePage codePageOfName(const QString& firebirdCharsetName);
// Bytes a character may take in the set (for CHAR columns of multi-byte sets).
int maxBytesPerChar(unsigned firebirdCharsetId);

QString decode(const char* data, qsizetype size, CodePage page);
// A character the code page cannot hold becomes '?'.
QByteArray encode(QStringView text, CodePage page);
// Appends to `out` instead of allocating a new array.
void encodeInto(QStringView text, CodePage page, QByteArray& out);

} // namespace sigfis::charsets
