#pragma once

#include <QStringList>

namespace sigfis::cli {

// Exit status shared by every command.
enum ExitCode { Success = 0, Failure = 1, BadUsage = 2 };

// Each command gets its arguments after the command name and returns the exit status. It
// prints its results on stdout and its messages on stderr.
int runPaths(const QStringList& arguments);
int runDemo(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runSequence(const QStringList& arguments);
int runCheckUnits(const QStringList& arguments);
int runLayout(const QStringList& arguments);
int runVerify(const QStringList& arguments);
int runLog(const QStringList& arguments);
int runBatch(const QStringList& arguments);

} // namespace sigfis::cli
