// Measures the export of one month on a large year: for each file its rows, its time, rows per
// second, the floor (the same statement fetched without writing anything) and the ratio of the
// two; and the peak memory of the whole run. Times are the best of --rounds runs.
//
//   sigfis_bench [--workspace DIR] [--scale N] [--month MM] [--entity N] [--files A.txt,B.txt]
//                [--rounds N]

#include "app/Paths.h"
#include "app/Tdm.h"
#include "export/ExportRun.h"
#include "export/ExportWriters.h"
#include "export/SuiteRecords.h"
#include "tools/demo/DemoWorkspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sigfis;

namespace {

struct Timing {
    qint64 rows = 0;
    double seconds = 0;
    double floorSeconds = -1;
};

class TimingObserver : public ExportObserver {
public:
    QMap<QString, Timing> timings;
    QStringList order;

    void fileStarted(const FileStatusRow& row) override
    {
        clock_.start();
        order << row.file;
    }
    void fileFinished(const FileStatusRow& row) override
    {
        Timing& t = timings[row.file];
        t.seconds = clock_.nsecsElapsed() / 1e9;
        t.rows = row.hasFinalValues ? row.records : 0;
    }

private:
    QElapsedTimer clock_;
};

// The statement a layout runs, fetched to the end without reading a value or writing a byte.
double fetchFloor(Connection& connection, const Layout& layout, const RunValues& values,
                  ErrorLog& log)
{
    WriterState state(*writerNamed(layout.writer), log, connection);
    const SqlText sql = layout.statement(values, state);
    QElapsedTimer clock;
    clock.start();
    Cursor cursor = connection.query(sql.text(), sql.params());
    while (cursor.next()) {
    }
    return clock.nsecsElapsed() / 1e9;
}

void print(const char* format, auto... args)
{
    std::printf(format, args...);
    std::fflush(stdout);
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
    const QCommandLineOption monthOption("month", "Month exported.", "MM", "03");
    const QCommandLineOption entityOption("entity", "Entity exported.", "N", "1");
    const QCommandLineOption filesOption("files", "Only these files.", "LIST");
    const QCommandLineOption roundsOption("rounds", "Measured runs; each time is the best of them.",
                                          "N", "3");
    parser.addOptions(
        {workspaceOption, scaleOption, monthOption, entityOption, filesOption, roundsOption});
    parser.process(app);

    const QString workspace = parser.value(workspaceOption);
    if (!QFile::exists(workspace + "/vesk.ini")) {
        print("building the scale-%s workspace in %s ...\n", qPrintable(parser.value(scaleOption)),
              qPrintable(workspace));
        demo::DemoOptions options;
        options.dir = workspace;
        options.scale = parser.value(scaleOption).toInt();
        options.force = true;
        QElapsedTimer clock;
        clock.start();
        demo::buildDemoWorkspace(options);
        print("built in %.1f s\n", clock.elapsed() / 1000.0);
    }

    PathContext context;
    context.settingsFile = workspace + "/vesk.ini";
    Tdm dm(context);
    if (auto ending = dm.connect()) {
        print("%s\n", qPrintable(ending->text));
        return 1;
    }
    Connection& connection = dm.Conexao();
    const InstallationRecord installation = readInstallation(connection);
    const QString entity = parser.value(entityOption);
    const auto found = findEntity(connection, entity);
    if (!found) {
        print("no entity %s\n", qPrintable(entity));
        return 2;
    }

    ExportParameters p;
    p.monthItem = monthItems().at(parser.value(monthOption).toInt() - 1);
    p.entity = entity;
    p.responsibleName =
        found->NOME_AUTORID.isEmpty() ? QStringLiteral("BENCH") : found->NOME_AUTORID;
    p.cpf = QStringLiteral("12345678909");
    p.managingUnit = found->CODAUDESP.isEmpty() ? QStringLiteral("1") : found->CODAUDESP;
    QTemporaryDir out;
    p.outputFolder = out.path() + '/';
    QList<DestinationRow> destinations = destinationsOf(connection, entity);
    if (!destinations.isEmpty())
        p.destination = destinations.first().COD;
    if (parser.isSet(filesOption)) {
        const QStringList wanted = parser.value(filesOption).toUpper().split(',');
        for (const WriterEntry& w : exportWriters()) {
            if (!wanted.contains(QString::fromLatin1(w.file).toUpper()))
                p.untickedFiles.insert(QString::fromLatin1(w.file).toUpper());
        }
    }
    RunSettings settings;
    settings.Mexer = installation.mexer;
    settings.refbasFolder = DEVOLVE_CAMINHO("RD", context);
    settings.errorLogPath = out.filePath("LOG_ERROS.XML");

    // A first run warms the database's page cache, so that the measured runs and the floors
    // read the same warm pages and the first file to touch a table is not charged for the disk.
    {
        TimingObserver warmUp;
        ExportRun first(connection, warmUp);
        first.run(p, settings);
    }

    // Each round runs the export, then fetches each written file's statement to the end (its
    // floor). A file's time and its floor are each the best of the rounds: both sides of the
    // ratio are measured the same way, and a round slowed by the machine counts for neither.
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    TimingObserver observer;
    double totalSeconds = 0;
    ErrorLog scratch;
    for (int round = 0; round < rounds; ++round) {
        TimingObserver thisRound;
        ExportRun run(connection, thisRound);
        QElapsedTimer total;
        total.start();
        const RunOutcome outcome = run.run(p, settings);
        const double seconds = total.nsecsElapsed() / 1e9;
        if (outcome.result != RunOutcome::Result::Finished) {
            print("run did not finish: %s\n", qPrintable(outcome.finalMessage.text));
            return 1;
        }
        totalSeconds = round == 0 ? seconds : std::min(totalSeconds, seconds);
        if (round == 0)
            observer.order = thisRound.order;
        for (const Layout& layout : ExportRun::layouts()) {
            const WriterEntry* w = writerNamed(layout.writer);
            if (!w)
                continue;
            const QString file = QString::fromLatin1(w->file);
            const Timing measured = thisRound.timings.value(file);
            if (measured.rows == 0)
                continue;
            Timing& t = observer.timings[file];
            t.rows = measured.rows;
            t.seconds = round == 0 ? measured.seconds : std::min(t.seconds, measured.seconds);
            const double floor = fetchFloor(connection, layout, run.values(), scratch);
            t.floorSeconds = t.floorSeconds < 0 ? floor : std::min(t.floorSeconds, floor);
        }
    }

    print("%-16s %10s %9s %12s %9s %7s\n", "file", "rows", "time s", "rows/s", "floor s", "ratio");
    qint64 rowsTotal = 0;
    for (const QString& file : observer.order) {
        const Timing& t = observer.timings.value(file);
        if (t.rows == 0)
            continue;
        rowsTotal += t.rows;
        print("%-16s %10lld %9.3f %12.0f %9.3f %7.2f\n", qPrintable(file), t.rows, t.seconds,
              t.rows / t.seconds, t.floorSeconds, t.seconds / t.floorSeconds);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    print("whole run: %lld records in %.2f s (best of %d); peak memory %.1f MB\n", rowsTotal,
          totalSeconds, rounds, usage.ru_maxrss / 1024.0);
    return 0;
}
