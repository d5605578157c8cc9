// The largest of the asset and stock reports on a scale-100 year: model 12 analytic (the year's
// asset movements by unit, sector and account) and model 18 (a page per asset moved in the
// month, every movement): time to read the rows, to build the bands, pages per second to PDF,
// and the peak memory of the process.
//
//   sigfis_inventory_bench [--workspace DIR] [--scale N] [--month MM] [--entity N] [--rounds N]

#include "BenchSupport.h"
#include "app/Tdm.h"
#include "frames/ReportEngine.h"
#include "reports/models/Model12.h"
#include "reports/models/Model18.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace sigfis;
using bench::peakMemoryMb;
using bench::print;

namespace {

// Holds the best (lowest) time of each step over the rounds. Each starts at 1e9 so that the first
// round's time replaces it. Rows and pages come from the last round.
struct Measured {
    double read = 1e9, build = 1e9, pdf = 1e9;
    qsizetype rows = 0;
    int pages = 0;
};

// `read` loads the content and frame and returns a builder of the report from them.
Measured measure(int rounds, const QString& pdfPath,
                 const std::function<std::function<ReportDescription()>(qsizetype&)>& read)
{
    // Each round times three steps in turn on one clock, restarted between them: the read callback
    // (loading content and frame), the builder it returns, and the PDF. saveReportPdf returns the
    // page count.
    Measured best;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        qsizetype rows = 0;
        // The callback reports the row count through `rows` and returns a builder. The builder
        // keeps the content and frame alive through its captured shared_ptrs until it is destroyed
        // at the end of the round.
        const auto build = read(rows);
        const double readTime = clock.nsecsElapsed() / 1e9;
        clock.restart();
        const ReportDescription report = build();
        const double buildTime = clock.nsecsElapsed() / 1e9;
        clock.restart();
        best.pages = saveReportPdf(report, pdfPath);
        const double pdfTime = clock.nsecsElapsed() / 1e9;
        best.rows = rows;
        best.read = std::min(best.read, readTime);
        best.build = std::min(best.build, buildTime);
        best.pdf = std::min(best.pdf, pdfTime);
    }
    return best;
}

void report(const char* name, const Measured& m)
{
    print("%s: %lld rows, %d pages\n", name, (long long)m.rows, m.pages);
    print("  read rows        %8.2f s\n", m.read);
    print("  build bands      %8.2f s\n", m.build);
    // The rate divides the pages by the best PDF time: 600 pages in 4 s gives 150 pages/s.
    print("  PDF              %8.2f s  %8.1f pages/s (target >= 50)\n", m.pdf, m.pages / m.pdf);
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform that is already set, and otherwise uses offscreen so the QApplication
    // starts without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption workspaceOption("workspace",
                                             "Benchmark workspace (built when missing).", "DIR",
                                             QStringLiteral(SIGFIS_BENCH_DEFAULT_WORKSPACE));
    const QCommandLineOption scaleOption("scale", "Scale of the year when it must be built.", "N",
                                         "100");
    const QCommandLineOption monthOption("month", "Month of the reports.", "MM", "03");
    const QCommandLineOption entityOption("entity", "Entity (0: all).", "N", "0");
    const QCommandLineOption roundsOption("rounds", "Measured runs; the best is shown.", "N", "3");
    parser.addOptions({workspaceOption, scaleOption, monthOption, entityOption, roundsOption});
    parser.process(app);

    const QString workspace = parser.value(workspaceOption);
    const std::unique_ptr<Tdm> dm =
        bench::openWorkspace(workspace, parser.value(scaleOption).toInt());
    if (!dm)
        return 1;
    Connection& connection = dm->Conexao();
    const ReportContext context = reportContextFor(
        currentYear(connection), parser.value(monthOption), parser.value(entityOption).toInt());
    // Fewer than one round, or a non-numeric value, becomes 1.
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    // Both PDFs are written into this temporary folder, which is removed when main returns.
    QTemporaryDir out;

    const Measured model12 =
        measure(rounds, out.filePath(QStringLiteral("modelo12.pdf")), [&](qsizetype& rows) {
            // The content is loaded before the frame because loadModel12Frame reads it.
            auto content = std::make_shared<Model12Content>(loadModel12(connection, context, {}));
            auto frame =
                std::make_shared<InventoryFrame>(loadModel12Frame(connection, context, *content));
            rows = content->rows.size();
            return [content, frame] { return buildModel12Report(*content, *frame); };
        });
    report("model 12 analytic, the year", model12);

    const Measured model18 =
        measure(rounds, out.filePath(QStringLiteral("modelo18.pdf")), [&](qsizetype& rows) {
            auto content = std::make_shared<Model18Content>(loadModel18(connection, context, {}));
            auto frame = std::make_shared<ModelFrame>(loadModel18Frame(connection, context));
            // Model 18 counts its movements as its rows, not the size of a row list.
            rows = content->movementCount;
            return [content, frame] { return buildModel18Report(*content, *frame); };
        });
    report(qPrintable(QStringLiteral("model 18, every movement of month ") + context.MesRef),
           model18);
    // The peak (VmHWM) covers the whole process up to this point, including both models and the
    // opening of the workspace.
    print("peak memory        %8.1f MB (target <= 300)\n", peakMemoryMb());
    return 0;
}
