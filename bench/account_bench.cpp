// Measures the chart-of-accounts mapping on a large year: opening (the account list into the
// working table and its file, and the court's chart), a save that writes 20 000 changed
// accounts, and the export and import of the exchange file. The accounts it changes are put
// back afterwards (a second, unmeasured save), so the workspace is left as it was.
//
//   sigfis_account_bench [--workspace DIR] [--scale N] [--accounts N] [--rounds N]

#include "BenchSupport.h"
#include "app/Paths.h"
#include "app/Tdm.h"
#include "data/ReferenceTables.h"
#include "mapping/AccountMapping.h"
#include "mapping/CourtTables.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace sigfis;
using bench::print;
using namespace sigfis::mapping;

namespace {

double seconds(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e9;
}

void line(const char* what, double measured, double target)
{
    print("%-44s %8.3f s   (target <= %.0f s)  %s\n", what, measured, target,
          measured <= target ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption workspaceOption("workspace",
                                             "Benchmark workspace (built when missing).", "DIR",
                                             QStringLiteral(SIGFIS_BENCH_DEFAULT_WORKSPACE));
    const QCommandLineOption scaleOption("scale", "Scale of the year when it must be built.", "N",
                                         "100");
    const QCommandLineOption accountsOption("accounts", "Accounts changed and saved.", "N",
                                            "20000");
    const QCommandLineOption roundsOption("rounds",
                                          "Measured runs of the opening, the export and "
                                          "the import; each time is the best of them.",
                                          "N", "3");
    parser.addOptions({workspaceOption, scaleOption, accountsOption, roundsOption});
    parser.process(app);

    const QString workspace = parser.value(workspaceOption);
    const std::unique_ptr<Tdm> dm =
        bench::openWorkspace(workspace, parser.value(scaleOption).toInt());
    if (!dm)
        return 1;
    Connection& connection = dm->Conexao();
    const QString refbas = DEVOLVE_CAMINHO(QStringLiteral("RD"), dm->pathContext());
    const int rounds = qMax(1, parser.value(roundsOption).toInt());
    const int wanted = parser.value(accountsOption).toInt();

    // Opening: what the window does before it shows anything.
    AccountMapping mapping(refbas);
    double open = 1e9;
    for (int round = 0; round < rounds; ++round) {
        CourtTableCache cache; // the chart is parsed each time, as on the first opening
        QElapsedTimer clock;
        clock.start();
        mapping.open(connection);
        mapping.setCourtChart(cache.load(reference::filePath(refbas, reference::PLANO_CONTAS),
                                         QStringLiteral("CONTA"), courtChartFields()));
        open = std::min(open, seconds(clock));
    }
    print("accounts listed: %d (court chart: %d accounts)\n", mapping.rowCount(),
          mapping.courtChart() ? mapping.courtChart()->recordCount() : 0);
    if (mapping.rowCount() < wanted) {
        print("the workspace lists fewer than %d accounts: rebuild it (sigfis demo --dir %s "
              "--scale 100 --force)\n",
              wanted, qPrintable(workspace));
        return 2;
    }

    // 20 000 accounts take another posting account of the court's chart.
    const Table* chart = mapping.courtChart();
    QStringList postingCodes;
    for (int i = 0; i < chart->recordCount(); ++i) {
        if (chart->text(i, u"TIPO") == u"S")
            postingCodes << chart->text(i, u"CONTA");
    }
    // Only accounts already related are changed, so that putting the former codes back restores
    // the workspace (a save never takes a relationship away).
    QStringList original;
    for (int row = 0; row < mapping.rowCount(); ++row)
        original << mapping.account(row).CODIGO_TCE;
    int changed = 0;
    for (int row = 0; row < mapping.rowCount() && changed < wanted; ++row) {
        const ChartAccount& a = mapping.account(row);
        if (a.EMPRESA == 0 || a.SEQ_TCE.isEmpty())
            continue;
        QString other = postingCodes.at(row % postingCodes.size());
        if (other == a.CODIGO_TCE)
            other = postingCodes.at((row + 1) % postingCodes.size());
        mapping.setCode(row, other);
        ++changed;
    }
    QElapsedTimer clock;
    clock.start();
    const AccountSaveSummary saved = mapping.save(connection);
    const double save = seconds(clock);
    print("saved: %d accounts, %lld refused\n", saved.saved, qlonglong(saved.refused.size()));

    QTemporaryDir dir;
    const QString exchange = dir.filePath("plano.xml");
    double exported = 1e9;
    double imported = 1e9;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        rows = mapping.exportExchange(exchange);
        exported = std::min(exported, seconds(clock));
        clock.start();
        mapping.importExchange(exchange);
        imported = std::min(imported, seconds(clock));
    }
    print("exchange file: %d rows, %lld bytes\n", rows, qlonglong(QFileInfo(exchange).size()));

    // The workspace as it was: the former codes (and with them the former sequences) saved back.
    for (int row = 0; row < mapping.rowCount(); ++row) {
        if (mapping.account(row).CODIGO_TCE != original.at(row))
            mapping.setCode(row, original.at(row));
    }
    const AccountSaveSummary restored = mapping.save(connection);
    print("restored: %d accounts\n\n", restored.saved);

    line("opening (account list, working file, chart)", open, 2);
    line(qPrintable(QStringLiteral("saving %1 accounts").arg(saved.saved)), save, 5);
    line("export of the exchange file", exported, 1);
    line("import of the exchange file", imported, 1);
    return 0;
}
