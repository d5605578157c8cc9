/*
 * Implements the paths command. For each TIPO given, in order, it prints the folder that
 * DEVOLVE_CAMINHO resolves from the settings file, one per line. The settings file is the
 * --settings value or, without it, defaultSettingsFile(). An AppError from any kind fails the
 * whole command.
 */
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
        QStringLiteral(u"Mostra a pasta do sistema de cada tipo (B, D, RD, DA2, ...), uma por "
                       u"linha, como o programa as encontra. As pastas que o tipo cria são "
                       u"criadas."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral(
            u"O arquivo de configuração do sistema (padrão: vesk.ini ao lado do sigfis)."),
        QStringLiteral("ARQUIVO"));
    parser.addOption(settings);
    parser.addPositionalArgument(QStringLiteral("TIPO"), QStringLiteral("Tipos de pasta."),
                                 QStringLiteral("TIPO..."));

    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    // At least one kind is required. A kind given twice is resolved and printed twice.
    const QStringList kinds = parser.positionalArguments();
    if (kinds.isEmpty())
        return usageError(parser, command, QStringLiteral(u"informe ao menos um TIPO"));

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
