#pragma once

#include "export/ErrorLog.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <optional>

// The error log in the forms other tools read: the data packet (the program's own, the
// default), CSV for a spreadsheet (semicolons, UTF-8 with a BOM so the accents come out right)
// and JSON.

namespace sigfis {

enum class LogFormat { Xml, Csv, Json };

// "xml", "csv" or "json" (case ignored).
std::optional<LogFormat> logFormatNamed(QStringView name);

QByteArray errorLogCsv(const QList<ErrorEntry>& entries);
QByteArray errorLogJson(const QList<ErrorEntry>& entries);

// The entries of a log file in any of the three forms. Throws AppError naming the file when it
// is none of them.
QList<ErrorEntry> readErrorLog(const QString& path);

// Writes `entries` at `path` in `format`, whole (a failed write leaves the previous file).
void saveErrorLog(const QList<ErrorEntry>& entries, const QString& path, LogFormat format);

} // namespace sigfis
