#pragma once

#include "export/ErrorLog.h"

#include <QByteArray>
#include <QList>

// The error log as an Excel workbook: one sheet, the column titles in bold in the first row,
// every cell written as text, so a code such as 0190 keeps its zeros and no cell is ever a
// formula.

namespace sigfis {

// The bytes of the workbook. Throws AppError when the library refuses a cell or the file.
QByteArray errorLogXlsx(const QList<ErrorEntry>& entries);

// Whether `bytes` are a zip archive (a workbook or anything else packed that way).
bool isZipArchive(const QByteArray& bytes);

// Whether `bytes` are a workbook written by errorLogXlsx: its first row holds the log's column
// titles.
bool isXlsxErrorLog(const QByteArray& bytes);

} // namespace sigfis
