#pragma once

#include "app/Paths.h"
#include "app/UserMessage.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>

namespace sigfis {
class Connection;
}

namespace sigfis::cli {

// Parses `arguments` (without the program and command names) with `parser`, which must already
// know its options and positional arguments. Adds "--help". Returns -1 when the command should
// go on, otherwise the exit status to return: 0 after printing the help, 2 after a usage error.
int parseArguments(QCommandLineParser& parser, const QString& command,
                   const QStringList& arguments);

// Prints "sigfis <command>: <message>" and the usage line on stderr; returns 2.
int usageError(const QCommandLineParser& parser, const QString& command, const QString& message);

// A message box as terminal text: its line breaks (carriage returns) become line feeds.
QString messageText(const UserMessage& message);

// Opens the year's database named by the settings file, as the desktop program does, and runs
// `work` on it. The end-of-program message (database not found) and any error are printed on
// stderr and give status 1; otherwise `work`'s status is returned.
int withYearDatabase(const QString& settingsFile,
                     const std::function<int(Connection&, const PathContext&)>& work);

// Writes UTF-8 text to stdout / stderr.
void printOut(const QString& text);
void printErr(const QString& text);

} // namespace sigfis::cli
