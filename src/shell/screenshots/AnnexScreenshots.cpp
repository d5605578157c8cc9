/*
 * Builds six annex reports from the database (models 2, 5, 6, Quadro A, annex IX and education
 * payments) as named report descriptions, and either saves each as a PDF or shows each in a
 * preview and saves a picture of it. takeAnnexScreenshots opens the annex list through the main
 * window, then opens each report's option window one at a time, then previews every report, and
 * last clicks a list entry. The message handler and document opener are replaced before that click
 * so that it opens no dialog and no document.
 */
#include "shell/screenshots/AnnexScreenshots.h"

#include "frames/ReportEngine.h"
#include "frames/ReportPreview.h"
#include "frames/UserDialogs.h"
#include "reports/models/AnnexIX.h"
#include "reports/models/EducationPayments.h"
#include "reports/models/Model2.h"
#include "reports/models/Model5.h"
#include "reports/models/Model6.h"
#include "reports/models/QuadroA.h"
#include "reports/models/gui/TFAnexo_IX.h"
#include "reports/models/gui/TFAnexo_Pagamentos.h"
#include "reports/models/gui/TFRelD200_Modelo5.h"
#include "reports/models/gui/TFRelD200_Modelo6.h"
#include "reports/models/gui/TFRelD200_QuadroA.h"
#include "reports/models/gui/TfrmRJ_ANEXOS.h"
#include "shell/TFrmPrincipalRJ.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace sigfis::gui {

namespace {

// The file stem names both the PDF (stem plus ".pdf") and the preview picture
// (number-stem-visualizacao.png).
struct NamedReport {
    QString file;
    ReportDescription report;
};

// Runs every query again on each call, so takeAnnexScreenshots loads all six reports afresh. The
// order of the appends sets the numbers of the preview pictures, 46 to 51.
QList<NamedReport> annexReports(Connection& connection, const ReportContext& context)
{
    QList<NamedReport> reports;
    reports.append(
        {QStringLiteral("modelo-02-adiantamentos"),
         buildModel2Report(loadModel2(connection, context), loadModel2Frame(connection, context))});
    // Model 5 gets only the year from the context; its other options stay at their defaults.
    Model5Options model5;
    model5.year = context.AnoATUAL;
    reports.append({QStringLiteral("modelo-05-restos-a-pagar"),
                    buildModel5Report(loadModel5(connection, context, model5),
                                      loadModel5Frame(connection, context))});
    // Model 6 covers all accounts of the context's entity, and its frame is given today's date, so
    // the output depends on the day it runs.
    Model6Options model6;
    model6.allAccounts = true;
    model6.entity = context.EntidadeRelatorio;
    reports.append({QStringLiteral("modelo-06-conciliacao-bancaria"),
                    buildModel6Report(loadModel6(connection, context, model6),
                                      loadModel6Frame(connection, context, model6.entity,
                                                      QDate::currentDate()))});
    // Quadro A, annex IX and the education payments all take their period from
    // context.periodStart() and periodEnd().
    reports.append(
        {QStringLiteral("quadro-a-consolidado"),
         buildQuadroAReport(
             loadQuadroA(connection, context.periodStart(), context.periodEnd()),
             loadQuadroAFrame(connection, context, context.periodStart(), context.periodEnd()))});
    AnnexIXOptions annexIX;
    annexIX.start = context.periodStart();
    annexIX.end = context.periodEnd();
    reports.append({QStringLiteral("anexo-ix-pagamentos"),
                    buildAnnexIXReport(loadAnnexIX(connection, context, annexIX),
                                       loadAnnexIXFrame(connection, context), context)});
    EducationOptions education;
    education.start = context.periodStart();
    education.end = context.periodEnd();
    reports.append({QStringLiteral("pagamentos-educacao"),
                    buildEducationReport(loadEducationPayments(connection, context, education),
                                         loadEducationFrame(connection, context))});
    return reports;
}

// Shows the widget and handles pending events first, so the picture is taken after the widget has
// been laid out and painted.
void grab(QWidget* widget, const QString& path)
{
    widget->show();
    QApplication::processEvents();
    widget->grab().save(path);
}

} // namespace

QStringList writeAnnexReportPdfs(Connection& connection, const ReportContext& context,
                                 const QString& folder)
{
    QDir().mkpath(folder);
    QStringList written;
    for (const NamedReport& named : annexReports(connection, context)) {
        const QString path = QDir(folder).filePath(named.file + QStringLiteral(".pdf"));
        // The page count is only logged; the path is added to the result whatever the count is.
        const int pages = saveReportPdf(named.report, path);
        written.append(path);
        qInfo("%s: %d page(s)", qPrintable(path), pages);
    }
    return written;
}

void takeAnnexScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder)
{
    QDir().mkpath(folder);
    const QDir out(folder);
    // Opens the list as the menu does, then handles events so the list exists as a child of the
    // main window before findChild looks for it. If no list is found, no picture is taken.
    main.anexos();
    QApplication::processEvents();
    auto* list = main.findChild<TfrmRJ_ANEXOS*>();
    if (!list)
        return;
    // Picks the third month entry and the second annex row, so the picture shows a selection.
    list->cboMes->setCurrentIndex(2);
    list->lvAnexos->setCurrentItem(list->lvAnexos->topLevelItem(1));
    // Grabs the whole main window, because the list is shown inside it.
    main.grab().save(out.filePath(QStringLiteral("40-anexos.png")));

    AnnexWindowContext context;
    context.connection = &connection;
    // The year comes from the list's context, and "03" and 0 are passed as the fixed remaining
    // arguments. The same context serves both the option windows and the reports.
    context.report = reportContextFor(list->context().AnoATUAL, QStringLiteral("03"), 0);
    {
        // Each window lives in its own block, so it is destroyed after its picture is taken and
        // before the next window opens.
        TFRelD200_Modelo5 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("41-modelo5-opcoes.png")));
    }
    {
        TFRelD200_Modelo6 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("42-modelo6-opcoes.png")));
    }
    {
        TFRelD200_QuadroA window(context, &main);
        grab(&window, out.filePath(QStringLiteral("43-quadroa-opcoes.png")));
    }
    {
        TFAnexo_IX window(context, &main);
        grab(&window, out.filePath(QStringLiteral("44-anexo-ix-opcoes.png")));
    }
    {
        TFAnexo_Pagamentos window(context, &main);
        grab(&window, out.filePath(QStringLiteral("45-educacao-opcoes.png")));
    }
    // Continues after picture 45; the six reports use 46 to 51, which leaves 52 for the final
    // picture.
    int number = 46;
    for (const NamedReport& named : annexReports(connection, context.report)) {
        ReportPreviewDialog preview(named.report, &main);
        // A fixed size gives every preview picture the same dimensions.
        preview.resize(1100, 820);
        grab(&preview,
             out.filePath(QStringLiteral("%1-%2-visualizacao.png").arg(number++).arg(named.file)));
    }
    // The list once entries were opened: their state pictures change.
    UserDialogs::setMessageHandler([](QWidget*, const UserMessage&) {});
    // Together with the handler above, this makes the click below show no message and open no
    // document, since the opener reports success. Neither replacement is undone here.
    setDocumentOpener([](const QString&) { return true; });
    list->lvAnexosClick(0);
    main.grab().save(out.filePath(QStringLiteral("52-anexos-abertos.png")));
}

} // namespace sigfis::gui
