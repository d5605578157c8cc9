#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/Paths.h"

namespace sigfis::cli {

int runPaths(const QStringList& arguments)
{
    const QString command = QStringLiteral("paths");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the folder of the suite for each kind (B, D, RD, DA2, ...), one "
                       "per line, as the desktop program finds it. Folders that the kind "
                       "creates are created."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("The suite's settings file (default: vesk.ini beside sigfis)."),
        QStringLiteral("FILE"));
    parser.addOption(settings);
    parser.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("Folder kinds."),
                                 QStringLiteral("KIND..."));

    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    const QStringList kinds = parser.positionalArguments();
    if (kinds.isEmpty())
        return usageError(parser, command, QStringLiteral("at least one KIND is needed"));

    PathContext context;
    context.settingsFile = parser.isSet(settings) ? parser.value(settings) : defaultSettingsFile();
    // Every kind is resolved before anything is printed, so a failure prints no partial list.
    QString out;
    try {
        for (const QString& kind : kinds)
            out += DEVOLVE_CAMINHO(kind, context) + u'\n';
    } catch (const AppError& error) {
        printErr(error.message() + u'\n');
        return Failure;
    }
    printOut(out);
    return Success;
}

} // namespace sigfis::cli
