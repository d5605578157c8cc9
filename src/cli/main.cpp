#include "CommandLine.h"
#include "Commands.h"

#include "app/Interruption.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

// One row per command; each command lives in its own source file and is declared in
// Commands.h.
constexpr Command kCommands[] = {
    {"export", "writes the SIGFIS files of one month of one entity", sigfis::cli::runExport},
    {"sequence", "the import sequence listing of a folder", sigfis::cli::runSequence},
    {"check-units", "the budget-unit consistency check", sigfis::cli::runCheckUnits},
    {"paths", "the folders of the suite for the given kinds", sigfis::cli::runPaths},
    {"demo", "builds a demo workspace (settings, year database, reference tables)",
     sigfis::cli::runDemo},
    {"batch", "the export of several entities and months in one command", sigfis::cli::runBatch},
    {"layout", "the layouts of the SIGFIS files as tables", sigfis::cli::runLayout},
    {"verify", "checks a folder of SIGFIS files against the layouts", sigfis::cli::runVerify},
    {"log", "converts an error log to CSV or JSON", sigfis::cli::runLog},
};

QString overview()
{
    QString text = QStringLiteral("Usage: sigfis <command> [options]\n"
                                  "       sigfis <command> --help\n\nCommands:\n");
    for (const Command& command : kCommands) {
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name), -12)
                    .arg(QString::fromLatin1(command.summary));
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
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(arguments);
    }
    sigfis::cli::printErr(QStringLiteral("sigfis: unknown command \"%1\"\n\n").arg(name) +
                          overview());
    return sigfis::cli::BadUsage;
}
