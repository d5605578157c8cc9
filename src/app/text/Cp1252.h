#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace sigfis::cp1252 {

// Windows code page 1252, the suite's text encoding on disk. Our own table rather than
// QStringConverter: Qt only knows this code page when it is built with ICU.
//
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page; like Windows, they
// decode to the control character of the same number and encode back to the same byte, so any
// byte sequence survives a decode/encode round trip.
QString decode(QByteArrayView bytes);

// A character outside the code page becomes `replacement` (one per character, also for a
// character written as a surrogate pair).
QByteArray encode(QStringView text, char replacement = '?');

// Whether `c` has a byte of its own in the code page.
bool canEncode(char32_t c);

} // namespace sigfis::cp1252
