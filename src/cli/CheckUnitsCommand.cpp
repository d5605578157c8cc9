#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/Tdm.h"
#include "export/SuiteRecords.h"
#include "export/UnitCheck.h"

namespace sigfis::cli {

int runCheckUnits(const QStringList& arguments)
{
    const QString command = QStringLiteral("check-units");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists commitments carried over from earlier years whose budget unit does not exist in "
        "the current year (\"Verificar Unidade Orçamentária\"). Exit status: 0 none found, 3 "
        "problems listed, 1 the database could not be read."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("The suite's settings file (default: vesk.ini beside sigfis)."),
        QStringLiteral("FILE"));
    parser.addOption(settings);
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;

    PathContext context;
    context.settingsFile = parser.isSet(settings) ? parser.value(settings) : defaultSettingsFile();
    Tdm dm(context);
    try {
        if (auto ending = dm.connect()) {
            printErr(messageText(*ending) + u'\n');
            return Failure;
        }
        Connection& connection = dm.Conexao();
        const UnitCheckResult result = checkBudgetUnits(connection, readInstallation(connection).mexer);
        if (result.problems.isEmpty()) {
            printOut(messageText(noUnitProblemsMessage()) + u'\n');
            return Success;
        }
        printOut(QStringLiteral(u"RELAÇÃO DE PROBLEMAS ENCONTRADOS\n"));
        for (const UnitProblem& p : result.problems) {
            printOut(QStringLiteral("Entidade: %1  Tipo: %2  ID: %3  CAMPO: %4\n  Erro: %5\n  "
                                    u"Solução: %6\n")
                         .arg(p.EMPRESA, p.TIPO, p.CHAVE, p.VALOR, p.ERRO, p.SOLUCAO));
        }
        return 3;
    } catch (const ProgramEndingError& error) {
        printErr(messageText(error.userMessage()) + u'\n');
        return Failure;
    } catch (const AppError& error) {
        printErr(error.message() + u'\n');
        return Failure;
    }
}

} // namespace sigfis::cli
