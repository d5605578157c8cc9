// The largest of the annex reports, annex IX of a month (every entity's payments), on a
// scale-100 year: time to read its rows, to lay it out, pages per second to PDF, the time until
// the preview shows its first page, and the peak memory of the process.
//
//   sigfis_annex_bench [--workspace DIR] [--scale N] [--month MM] [--entity N] [--rounds N]

#include "BenchSupport.h"
#include "app/Tdm.h"
#include "frames/ReportEngine.h"
#include "frames/ReportPreview.h"
#include "reports/models/AnnexIX.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace sigfis;
using bench::memoryMb;
using bench::peakMemoryMb;
using bench::print;

int main(int argc, char** argv)
{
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
    const QCommandLineOption monthOption("month", "Month of the report.", "MM", "03");
    const QCommandLineOption entityOption("entity", "Entity (0: all).", "N", "0");
    const QCommandLineOption roundsOption("rounds", "Measured runs; the best is shown.", "N", "3");
    const QCommandLineOption stepsOption("steps",
                                         "Memory of the process after each step of the first run.");
    parser.addOptions(
        {workspaceOption, scaleOption, monthOption, entityOption, roundsOption, stepsOption});
    parser.process(app);
    struct Step {
        const char* name;
        double now;
        double peak;
    };
    QList<Step> steps;
    const bool showSteps = parser.isSet(stepsOption);
    auto step = [&](int round, const char* name) {
        if (showSteps && round == 0)
            steps.append(Step{name, memoryMb("VmRSS:"), memoryMb()});
    };

    const QString workspace = parser.value(workspaceOption);
    const std::unique_ptr<Tdm> dm =
        bench::openWorkspace(workspace, parser.value(scaleOption).toInt());
    if (!dm)
        return 1;
    Connection& connection = dm->Conexao();
    const ReportContext context = reportContextFor(
        currentYear(connection), parser.value(monthOption), parser.value(entityOption).toInt());
    AnnexIXOptions options;
    options.start = context.periodStart();
    options.end = context.periodEnd();
    options.orcamentaria = false; // both kinds: the most rows

    double best[4] = {1e9, 1e9, 1e9, 1e9};
    int pages = 0;
    qsizetype rows = 0;
    QTemporaryDir out;
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        double read = 0;
        double build = 0;
        double pdf = 0;
        const ModelFrame frame = loadAnnexIXFrame(connection, context);
        {
            const AnnexIXContent content = loadAnnexIX(connection, context, options);
            read = clock.nsecsElapsed() / 1e9;
            rows = content.rows.size();
            step(round, "rows read");
            clock.restart();
            const ReportDescription report = buildAnnexIXReport(content, frame, context);
            build = clock.nsecsElapsed() / 1e9;
            step(round, "bands built");
            clock.restart();
            pages = saveReportPdf(report, out.filePath(QStringLiteral("anexo-ix.pdf")));
            pdf = clock.nsecsElapsed() / 1e9;
            step(round, "PDF written");
        }
        // From the click to the first page on the screen, as the annex window does it: rows and
        // bands (the rows let go once the bands are built), layout, first page. The PDF's report
        // is gone by then, as it would be in the program.
        clock.restart();
        {
            gui::ReportPreviewDialog preview(
                buildAnnexIXReport(loadAnnexIX(connection, context, options), frame, context));
            step(round, "preview laid out");
            preview.show();
            const QImage first = preview.pageImage(0, 900);
            QApplication::processEvents();
            if (first.isNull())
                return 3;
            step(round, "first page shown");
        }
        const double firstPage = clock.nsecsElapsed() / 1e9;
        best[0] = std::min(best[0], read);
        best[1] = std::min(best[1], build);
        best[2] = std::min(best[2], pdf);
        best[3] = std::min(best[3], firstPage);
    }
    print("annex IX, month %s, entity %s: %lld rows, %d pages\n", qPrintable(context.MesRef),
          qPrintable(parser.value(entityOption)), (long long)rows, pages);
    print("  read rows        %8.2f s\n", best[0]);
    print("  build bands      %8.2f s\n", best[1]);
    print("  PDF              %8.2f s  %8.1f pages/s (target >= 50)\n", best[2], pages / best[2]);
    print("  first preview    %8.2f s  (target <= 3)\n", best[3]);
    print("  peak memory      %8.1f MB (target <= 300)\n", peakMemoryMb());
    if (!steps.isEmpty()) {
        for (const Step& s : steps)
            print("    %-22s now %7.1f MB  peak %7.1f MB\n", s.name, s.now, s.peak);
    }
    return 0;
}
