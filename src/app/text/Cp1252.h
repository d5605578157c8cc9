#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace sigfis {

// Windows code page 1252, the code page of the SIGFIS files, of the settings files and of the
// suite's databases with character set NONE. Written here so the bytes do not depend on the ICU
// build of the machine.
namespace cp1252 {

// Appends the bytes of `text` to `out`. Each UTF-16 code unit the code page cannot hold
// becomes one '?', so a text keeps its length in characters (fixed-width records stay exact
// even for characters outside the Basic Multilingual Plane).
void appendEncoded(QByteArray& out, QStringView text);
QByteArray encode(QStringView text);

// Every byte decodes to one character; the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of the same value, as Windows
// does, so that they survive a round trip.
QString decode(QByteArrayView bytes);
// The same characters written to `out`, which has room for bytes.size() of them.
void decodeInto(QChar* out, QByteArrayView bytes);

// Whether `c` has a byte of its own in the code page.
bool canEncode(char32_t c);

} // namespace cp1252
} // namespace sigfis
