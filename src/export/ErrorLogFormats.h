#pragma once

#include "export/ErrorLog.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <optional>

// The error log in the forms other tools read: the data packet (the program's own, the
// default), CSV for a spreadsheet (semicolons, UTF-8 with a BOM so the accents come out right),
// JSON, and an Excel workbook (xlsx, written only: see XlsxLog.h).

namespace sigfis {

enum class LogFormat { Xml, Csv, Json, Xlsx };

// "xml", "csv", "json" or "xlsx" (case ignored).
std::optional<LogFormat> logFormatNamed(QStringView name);
QString logFormatName(LogFormat format);

QByteArray errorLogCsv(const QList<ErrorEntry>& entries);
QByteArray errorLogJson(const QList<ErrorEntry>& entries);

// The entries of a log file in any of the forms but xlsx. Throws AppError naming the file when
// it is none of them (an xlsx log is refused as such).
QList<ErrorEntry> readErrorLog(const QString& path);

// The form of the error log at `path`, or nothing when the file holds no error log.
std::optional<LogFormat> errorLogFormatOf(const QString& path);

// Where a log is about to be written, and what may not be lost there.
struct LogTarget {
    QString path;
    LogFormat format = LogFormat::Xml;
    QString outputFolder; // a run's output folder: its own files are there
    QString source;       // the log being converted, never to be written over
};

// Why the log may not be written at the target, or nothing. A log replaces only nothing, an
// empty file or a former log of the same form: never a folder, a device, a file of another kind
// (the year's database, a log in another form), a file named as one of the SIGFIS files, or the
// log being converted (through a symbolic link as well).
std::optional<QString> unusableLogPath(const LogTarget& target);

// Writes `entries` at `path` in `format`, whole (a failed write leaves the previous file).
void saveErrorLog(const QList<ErrorEntry>& entries, const QString& path, LogFormat format);

} // namespace sigfis
