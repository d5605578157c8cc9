#include "CommandLine.h"
#include "Commands.h"

#include "export/ImportSequence.h"

#include <QDir>
#include <QFileInfo>

namespace sigfis::cli {

int runSequence(const QStringList& arguments)
{
    const QString command = QStringLiteral("sequence");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the SIGFIS files present in a folder in the order SIGFIS imports them, each with "
        "the SIGFIS menu that loads it (\"Sequência de Importação\")."));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("The folder of the files."),
                                 QStringLiteral("DIR"));
    parser.addOption(dir);
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    if (!parser.isSet(dir))
        return usageError(parser, command, QStringLiteral("--dir is required"));
    QString folder = QDir::fromNativeSeparators(parser.value(dir));
    if (!QFileInfo(folder).isDir()) {
        printErr(QStringLiteral(u"Pasta não encontrada: ") + folder + u'\n');
        return BadUsage;
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';
    printOut(buildImportSequenceListing(folder).join(u'\n') + u'\n');
    return Success;
}

} // namespace sigfis::cli
