// Measures the export of one month on large years of two shapes: the standard year and a varied
// one (many creditors, payments spread over many lines and accounts, long texts, many logged
// errors). For each shape:
//   - every file of more than --heavy rows written alone: its time, its floor (the same
//     statement fetched to the end without writing anything) and the ratio of the two;
//   - the fixed cost of a run: a run of one small file less that file's floor, and the time to
//     attach the database;
//   - the whole run of the 40 files against the sum of their floors, and its peak memory.
// Every time is the best of --rounds runs. Beside the elapsed ratios, the same ratios in CPU
// time (the whole process's for a run, the fetching thread's for a floor): what the export
// spends on top of the engine's fetch, whatever else the machine is doing.
//
//   sigfis_bench [--shapes standard,varied] [--workspace DIR] [--scale N] [--month MM]
//                [--entity N] [--files A.txt,B.txt] [--rounds N] [--heavy ROWS] [--lanes N]
//                [--each-file]
//
// A shape's workspace is built the first time (DIR, and DIR-varied for the varied shape).

#include "BenchSupport.h"
#include "app/AppError.h"
#include "app/Paths.h"
#include "app/SuiteRecords.h"
#include "app/Tdm.h"
#include "demo/DemoWorkspace.h"
#include "export/ExportRun.h"
#include "export/ExportWriters.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

using namespace sigfis;
using bench::print;

namespace {

struct Timing {
    qint64 rows = 0;
    double seconds = 0;
};

// Each file's rows and time between its start and its end as the run reports them.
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

// Elapsed and CPU seconds of one measured piece of work.
struct Cost {
    double seconds = 0;
    double cpu = 0;
    // The lower of each figure.
    void keepBest(const Cost& other, bool first)
    {
        seconds = first ? other.seconds : std::min(seconds, other.seconds);
        cpu = first ? other.cpu : std::min(cpu, other.cpu);
    }
};

// The statement a layout runs, fetched to the end without reading a value or writing a byte.
Cost fetchFloor(Connection& connection, const Layout& layout, const RunValues& values)
{
    ErrorLog log;
    WriterState state(layout, *writerNamed(layout.writer), log, connection);
    const SqlText sql = layout.statement(values, state);
    const double cpu = bench::cpuSeconds(true);
    QElapsedTimer clock;
    clock.start();
    Cursor cursor = connection.query(sql.text(), sql.params());
    while (cursor.next()) {
    }
    return {clock.nsecsElapsed() / 1e9, bench::cpuSeconds(true) - cpu};
}

struct Options {
    QString month;
    QString entity;
    QStringList files; // empty: all
    int rounds = 3;
    qint64 heavy = 10000;
    int lanes = RunSettings{}.lanes;
    bool eachFile = false;
};

class ShapeBench {
public:
    ShapeBench(Tdm& dm, const QString& workspace, const Options& options)
        : connection_(dm.Conexao()), options_(options)
    {
        const InstallationRecord installation = readInstallation(connection_);
        const auto found = findEntity(connection_, options.entity);
        if (!found)
            throw AppError(QStringLiteral("no entity ") + options.entity);
        p_.monthItem = monthItems().at(options.month.toInt() - 1);
        p_.entity = options.entity;
        p_.responsibleName =
            found->NOME_AUTORID.isEmpty() ? QStringLiteral("BENCH") : found->NOME_AUTORID;
        p_.cpf = QStringLiteral("12345678909");
        p_.managingUnit = found->CODAUDESP.isEmpty() ? QStringLiteral("1") : found->CODAUDESP;
        p_.outputFolder = out_.path() + '/';
        const QList<DestinationRow> destinations = destinationsOf(connection_, options.entity);
        if (!destinations.isEmpty())
            p_.destination = destinations.first().COD;
        PathContext context;
        context.settingsFile = workspace + QStringLiteral("/vesk.ini");
        settings_.Mexer = installation.mexer;
        settings_.refbasFolder = DEVOLVE_CAMINHO("RD", context);
        settings_.errorLogPath = out_.filePath("LOG_ERROS.XML");
        settings_.lanes = options.lanes;
    }

    // A run with only `files` ticked (all when empty): its time and the process's CPU time,
    // and each file's time.
    Cost run(const QStringList& files, TimingObserver& observer, RunValues* values = nullptr)
    {
        ExportParameters p = p_;
        if (!files.isEmpty()) {
            for (const WriterEntry& w : exportWriters()) {
                if (!files.contains(QString::fromLatin1(w.file), Qt::CaseInsensitive))
                    p.untickedFiles.insert(QString::fromLatin1(w.file).toUpper());
            }
        }
        ExportRun run(connection_, observer);
        const double cpu = bench::cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        const RunOutcome outcome = run.run(p, settings_);
        const Cost cost{clock.nsecsElapsed() / 1e9, bench::cpuSeconds() - cpu};
        if (outcome.result != RunOutcome::Result::Finished)
            throw AppError(QStringLiteral("run did not finish: ") + outcome.finalMessage.text);
        if (values)
            *values = run.values();
        return cost;
    }

    Cost floorOf(const QString& file, const RunValues& values)
    {
        for (const Layout& layout : ExportRun::layouts()) {
            const WriterEntry* w = writerNamed(layout.writer);
            if (w && file.compare(QString::fromLatin1(w->file), Qt::CaseInsensitive) == 0)
                return fetchFloor(connection_, layout, values);
        }
        return {};
    }

    void measure()
    {
        const int rounds = std::max(1, options_.rounds);
        // A first run warms the database's page cache, so that the measured runs and the
        // floors read the same warm pages.
        TimingObserver warmUp;
        RunValues values;
        run(options_.files, warmUp, &values);

        // The whole run, against the sum of its files' floors (each the best of the rounds).
        Cost whole;
        QMap<QString, Cost> floors;
        QMap<QString, Timing> lastTimings; // each file's time in the last whole run
        for (int round = 0; round < rounds; ++round) {
            TimingObserver observer;
            whole.keepBest(run(options_.files, observer), round == 0);
            lastTimings = observer.timings;
            for (const QString& file : std::as_const(warmUp.order)) {
                if (warmUp.timings.value(file).rows == 0)
                    continue;
                floors[file].keepBest(floorOf(file, values), round == 0);
            }
        }
        const double wholePeak = bench::peakMemoryMb();
        // Each file of the last whole run against its floor: with one lane, what a file costs
        // when the file before it has filled the engine's page cache with other pages.
        if (options_.eachFile) {
            for (const QString& file : std::as_const(warmUp.order))
                print("  %-16s %8lld rows  run %.3f s  floor %.3f s\n", qPrintable(file),
                      warmUp.timings.value(file).rows, lastTimings.value(file).seconds,
                      floors.value(file).seconds);
        }
        Cost floorSum;
        qint64 rowsTotal = 0;
        for (const QString& file : std::as_const(warmUp.order)) {
            floorSum.seconds += floors.value(file).seconds;
            floorSum.cpu += floors.value(file).cpu;
            rowsTotal += warmUp.timings.value(file).rows;
        }

        // Each heavy file alone.
        print("%-16s %10s %9s %12s %9s %7s %9s %9s %7s\n", "file", "rows", "alone s", "rows/s",
              "floor s", "ratio", "run cpu", "floor cpu", "ratio");
        double worst = 0;
        for (const QString& file : std::as_const(warmUp.order)) {
            const qint64 rows = warmUp.timings.value(file).rows;
            if (rows <= options_.heavy)
                continue;
            // The floor is fetched right after each run of the file, so that both sides of
            // the ratio meet the database in the same state.
            // The file's own time as the run reports it; the CPU of the whole run of that one
            // file (its fixed cost is a few milliseconds).
            Cost alone;
            Cost floor;
            for (int round = 0; round < rounds; ++round) {
                TimingObserver observer;
                const Cost ran = run({file}, observer);
                alone.keepBest({observer.timings.value(file).seconds, ran.cpu}, round == 0);
                floor.keepBest(floorOf(file, values), round == 0);
            }
            worst = std::max(worst, alone.seconds / floor.seconds);
            print("%-16s %10lld %9.3f %12.0f %9.3f %7.2f %9.3f %9.3f %7.2f\n", qPrintable(file),
                  rows, alone.seconds, rows / alone.seconds, floor.seconds,
                  alone.seconds / floor.seconds, alone.cpu, floor.cpu, alone.cpu / floor.cpu);
        }
        print("worst ratio of a file alone: %.2f\n", worst);

        // The fixed cost: a run of one small file, less its floor; and attaching.
        const QString small = QStringLiteral("Orgao.txt");
        Cost smallRun;
        Cost smallFloor;
        Cost attach;
        for (int round = 0; round < rounds; ++round) {
            TimingObserver observer;
            smallRun.keepBest(run({small}, observer), round == 0);
            smallFloor.keepBest(floorOf(small, values), round == 0);
            QElapsedTimer clock;
            clock.start();
            Connection another = connection_.attachAnother();
            another.close();
            attach.keepBest({clock.nsecsElapsed() / 1e9, 0}, round == 0);
        }
        print("fixed cost: a run of %s %.1f ms, its floor %.1f ms: %.1f ms over the floor "
              "(attaching again: %.1f ms)\n",
              qPrintable(small), smallRun.seconds * 1000, smallFloor.seconds * 1000,
              (smallRun.seconds - smallFloor.seconds) * 1000, attach.seconds * 1000);
        print("whole run: %lld records in %.2f s (best of %d); sum of the files' floors %.2f s; "
              "ratio %.2f; peak memory %.1f MB\n",
              rowsTotal, whole.seconds, rounds, floorSum.seconds, whole.seconds / floorSum.seconds,
              wholePeak);
        print("whole run in CPU time: %.2f s (all threads); the floors' %.2f s; ratio %.2f\n",
              whole.cpu, floorSum.cpu, whole.cpu / floorSum.cpu);
    }

private:
    Connection& connection_;
    Options options_;
    ExportParameters p_;
    RunSettings settings_;
    QTemporaryDir out_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shapesOption("shapes", "Shapes of the year measured.", "LIST",
                                          "standard,varied");
    const QCommandLineOption workspaceOption(
        "workspace", "Workspace of the standard shape (DIR-varied for the varied one).", "DIR",
        QStringLiteral(SIGFIS_BENCH_DEFAULT_WORKSPACE));
    const QCommandLineOption scaleOption("scale", "Scale of the year when it must be built.", "N",
                                         "100");
    const QCommandLineOption monthOption("month", "Month exported.", "MM", "03");
    const QCommandLineOption entityOption("entity", "Entity exported.", "N", "1");
    const QCommandLineOption filesOption("files", "Only these files.", "LIST");
    const QCommandLineOption roundsOption("rounds", "Measured runs; each time is the best of them.",
                                          "N", "3");
    const QCommandLineOption heavyOption("heavy", "Files of more rows are measured alone.", "ROWS",
                                         "10000");
    const QCommandLineOption lanesOption("lanes", "Files written at once.", "N",
                                         QString::number(RunSettings{}.lanes));
    const QCommandLineOption eachFileOption(
        "each-file", "Lists each file of the last whole run with its time and its floor.");
    parser.addOptions({shapesOption, workspaceOption, scaleOption, monthOption, entityOption,
                       filesOption, roundsOption, heavyOption, lanesOption, eachFileOption});
    parser.process(app);

    Options options;
    options.month = parser.value(monthOption);
    options.entity = parser.value(entityOption);
    if (parser.isSet(filesOption))
        options.files = parser.value(filesOption).split(',');
    options.rounds = parser.value(roundsOption).toInt();
    options.heavy = parser.value(heavyOption).toLongLong();
    options.lanes = parser.value(lanesOption).toInt();
    options.eachFile = parser.isSet(eachFileOption);

    int status = 0;
    for (const QString& name : parser.value(shapesOption).split(',')) {
        const auto shape = demo::demoShapeFromName(name);
        if (!shape) {
            print("unknown shape %s\n", qPrintable(name));
            return 2;
        }
        QString workspace = parser.value(workspaceOption);
        if (*shape != demo::DemoShape::Standard)
            workspace += QLatin1Char('-') + demo::demoShapeName(*shape);
        print("== shape %s (%s)\n", qPrintable(name), qPrintable(workspace));
        auto dm = bench::openWorkspace(workspace, parser.value(scaleOption).toInt(), *shape);
        if (!dm)
            return 1;
        try {
            ShapeBench(*dm, workspace, options).measure();
        } catch (const AppError& error) {
            print("%s\n", qPrintable(error.message()));
            status = 1;
        }
    }
    return status;
}
