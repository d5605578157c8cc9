#pragma once

#include <QDir>
#include <QString>

namespace sigfis {

// Where the suite's settings file is and how a workstation path is written here.
struct PathContext {
    QString settingsFile;                       // vesk.ini (default: beside the executable)
    QChar localSeparator = QDir::separator();   // '\\' on Windows, '/' elsewhere
};

// The settings file beside the running executable.
QString defaultSettingsFile();

// Turns a folder kind of the suite ("B", "D", "RD", "DA2", ...; case ignored) into a folder path
// ending with a separator. Reads the settings file on every call. Creates the folder for the
// kinds that ask for it (one level); throws AppError("Não é possível criar o diretório: " + path)
// when it cannot, and AppError on a year that is not a whole number where arithmetic is needed.
QString DEVOLVE_CAMINHO(const QString& tipo, const PathContext& context);

} // namespace sigfis
