#pragma once

#include "data/Table.h"

#include <QByteArray>
#include <QString>

namespace sigfis {

// The two file forms of a Table.
//
// XML: <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=".." fieldtype=".."
// WIDTH=".."/>...</FIELDS><PARAMS/></METADATA><ROWDATA><ROW NAME="value" .../>...</ROWDATA>
// </DATAPACKET>. Field types: "string" (WIDTH), "string.uni", "i2"/"i4"/"i8", "bin.hex" with
// SUBTYPE="Text" (memo, the value is the text itself); any other type is read as text. An
// attribute absent from a ROW is a null value; attributes that name no field are ignored.
// Characters XML 1.0 cannot hold (C0 controls, U+FFFE, U+FFFF) are written in a visible form
// that reading turns back (a control as its picture, U+0001 as U+2401).
//
// Binary: our own form for our own files, recognised by its first bytes.

// Reads either form. `fileName` goes into every error message. Throws AppError.
Table readDataPacket(const QByteArray& bytes, const QString& fileName);
Table readXmlDataPacket(const QByteArray& bytes, const QString& fileName);
Table readBinaryDataPacket(const QByteArray& bytes, const QString& fileName);

// Every stored row, in the table's current order. UTF-8 with its declaration.
QByteArray toXmlDataPacket(const Table& table);
QByteArray toBinaryDataPacket(const Table& table);

bool isBinaryDataPacket(const QByteArray& bytes);

// Bytes of the suite's 8-bit tools (code page 1252) as text.
QString fromWindows1252(QByteArrayView bytes);

} // namespace sigfis
