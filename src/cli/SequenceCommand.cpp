/*
 * Implements the sequence command. It checks that --dir names an existing folder and prints the
 * lines of buildImportSequenceListing for it, one per line.
 */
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
        u"Lista os arquivos do SIGFIS de uma pasta na ordem em que o SIGFIS os importa, cada um "
        u"com o menu do SIGFIS que o carrega (\"Sequência de Importação\")."));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("A pasta dos arquivos."),
                                 QStringLiteral("PASTA"));
    parser.addOption(dir);
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    // --dir is an option rather than a positional argument and has no default, so its absence is a
    // usage error.
    if (!parser.isSet(dir))
        return usageError(parser, command, QStringLiteral(u"--dir é obrigatório"));
    // Native separators become '/', and a missing trailing '/' is added below. For example,
    // C:\dados reaches the listing as C:/dados/.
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
