#pragma once

#include <QString>
#include <QStringView>

// Small file, process and version utilities shared by the windows.

namespace sigfis {

// The number of lines after the first one (a file of N lines gives N - 1, an empty file 0).
// A line ends at LF or CR LF; a last line without a line end still counts. Throws AppError
// naming the file when it is missing or unreadable.
qint64 CONTA_LINHAS(const QString& path);

// Deletes every ordinary file of the mask's folder whose name matches the mask's wildcards
// ("*" and "?", letter case ignored as on Windows). Failures to delete are ignored.
void APAGA_ARQUIVOS(const QString& mask);

// Starts the command line (program and arguments, quoted as on a shell) without waiting.
// Returns whether the process started.
bool EXECUTA_PROGRAMA(const QString& command);

// Replaces the file at `path` with `bytes` as a whole: written beside it and renamed over it
// only when every byte reached the disk, so a failed write (disk full) leaves the previous file
// as it was. Returns false with the reason in `error` on failure.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// The program's version as four numbers joined by "." (major, minor, release, build).
QString VERSAO_PROGRAMA();

} // namespace sigfis
