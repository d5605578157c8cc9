/*
 * Implements the check-units command. It reads an optional settings file, opens the year's
 * database through withYearDatabase, and runs checkBudgetUnits with the installation's mexer
 * value. It then prints either the no-problems message or one block per problem found. The exit
 * status is Success for an empty list, 3 when problems were printed, or the status from
 * parseArguments or withYearDatabase.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/SuiteRecords.h"
#include "app/db/Connection.h"
#include "export/UnitCheck.h"

namespace sigfis::cli {

int runCheckUnits(const QStringList& arguments)
{
    const QString command = QStringLiteral("check-units");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Lista os empenhos de exercícios anteriores cuja unidade orçamentária não existe no "
        u"exercício atual (\"Verificar Unidade Orçamentária\"). Saída: 0 nada encontrado, 3 "
        u"problemas listados, 1 a base de dados não pôde ser lida."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral(
            u"O arquivo de configuração do sistema (padrão: vesk.ini ao lado do sigfis)."),
        QStringLiteral("ARQUIVO"));
    parser.addOption(settings);
    // parseArguments returns -1 to go on. Any status of 0 or more (help printed, usage error) ends
    // the command at once.
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;

    // Without --settings, the default file from defaultSettingsFile() is used.
    const QString file = parser.isSet(settings) ? parser.value(settings) : defaultSettingsFile();
    return withYearDatabase(file, [](Connection& connection, const PathContext&) {
        const UnitCheckResult result =
            checkBudgetUnits(connection, readInstallation(connection).mexer);
        if (result.problems.isEmpty()) {
            printOut(messageText(noUnitProblemsMessage()) + u'\n');
            return int(Success);
        }
        printOut(QStringLiteral(u"RELAÇÃO DE PROBLEMAS ENCONTRADOS\n"));
        for (const UnitProblem& p : result.problems) {
            printOut(QStringLiteral(u"Entidade: %1  Tipo: %2  ID: %3  CAMPO: %4\n  Erro: %5\n  "
                                    u"Solução: %6\n")
                         .arg(p.EMPRESA, p.TIPO, p.CHAVE, p.VALOR, p.ERRO, p.SOLUCAO));
        }
        // 3 lies outside the shared ExitCode values, so a script can tell "problems listed" apart
        // from Failure (1) and BadUsage (2).
        return 3;
    });
}

} // namespace sigfis::cli
