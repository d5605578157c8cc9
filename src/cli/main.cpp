/*
 * Dispatches the sigfis command line. The first argument picks a command from kCommands, the rest
 * go to its run function, and that function's result is the exit status. Help and --version are
 * handled before the table is searched. No arguments, or an unknown name, print the overview to
 * standard error with BadUsage.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/Interruption.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// A table row holds three things: the name typed on the command line, the one-line summary shown
// in the overview, and the function that runs the command with its remaining arguments.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

// One row per command; each command lives in its own source file and is declared in
// Commands.h.
constexpr Command kCommands[] = {
    {"export", "gera os arquivos do SIGFIS de um mês de uma entidade", sigfis::cli::runExport},
    {"batch", "gera várias entidades e meses num só comando", sigfis::cli::runBatch},
    {"verify", "confere uma pasta de arquivos do SIGFIS com os leiautes", sigfis::cli::runVerify},
    {"layout", "os leiautes dos arquivos do SIGFIS como tabelas", sigfis::cli::runLayout},
    {"log", "converte um log de erros para CSV ou JSON", sigfis::cli::runLog},
    {"sequence", "a sequência de importação dos arquivos de uma pasta", sigfis::cli::runSequence},
    {"check-units", "confere as unidades orçamentárias dos restos a pagar",
     sigfis::cli::runCheckUnits},
    {"paths", "as pastas do sistema dos tipos dados", sigfis::cli::runPaths},
    {"demo", "cria uma área de demonstração (configuração, base do exercício, tabelas)",
     sigfis::cli::runDemo},
};

// Builds the usage text from kCommands, so a new row appears in help without other changes. The
// width -12 left-aligns each name in 12 columns, so "log" gets nine trailing spaces before the
// two-space gap and its summary.
QString overview()
{
    QString text = QStringLiteral(u"Uso: sigfis <comando> [opções]\n"
                                  u"     sigfis <comando> --help\n\nComandos:\n");
    for (const Command& command : kCommands) {
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name), -12)
                    .arg(QString::fromUtf8(command.summary));
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: an export stops cleanly on SIGINT or SIGTERM.
    sigfis::interruption::handleSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sigfis"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIGFIS_VERSION));

    // mid(1) drops the program path. takeFirst below then leaves only the command's own arguments.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        sigfis::cli::printErr(overview());
        return sigfis::cli::BadUsage;
    }
    const QString name = arguments.takeFirst();
    if (name == u"--help" || name == u"-h" || name == u"help") {
        sigfis::cli::printOut(overview());
        return sigfis::cli::Success;
    }
    if (name == u"--version") {
        sigfis::cli::printOut(QStringLiteral("sigfis " SIGFIS_VERSION "\n"));
        return sigfis::cli::Success;
    }
    // Names are matched exactly and case-sensitively, and the first matching row runs.
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(arguments);
    }
    sigfis::cli::printErr(QStringLiteral(u"sigfis: comando desconhecido \"%1\"\n\n").arg(name) +
                          overview());
    return sigfis::cli::BadUsage;
}
