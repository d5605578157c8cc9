#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace sigfis {

// The order in which SIGFIS imports the files, with the SIGFIS menu of each: one text per row,
// the file name padded to 19 characters, "|", the menu path.
const QStringList& importSequenceRows();

// The lines of the listing shown by "Sequência de Importação": header lines, then each row whose
// file exists in `folder` (names compared without regard to case), each followed by a line of
// dashes.
QStringList buildImportSequenceListing(const QString& folder);

// The same, with the existence test supplied by the caller (tests, other file systems).
QStringList buildImportSequenceListing(const QString& folderText,
                                       const std::function<bool(const QString& fileName)>& exists);

} // namespace sigfis
