/*
 * Builds seven asset and stock reports from the database (model 11, model 12 analytic and summary,
 * 17, 18, 20 and 21) as named descriptions, and either saves all of them as PDFs or previews four
 * of them for pictures. takeInventoryScreenshots first shows the six option windows one at a time.
 * The windows are given a temporary data folder, and model 17 gets a sample text that is passed on
 * to its report. It then previews models 11, 12 (analytic), 17 and 21 at the same size, fitted to
 * the width.
 */
#include "shell/screenshots/InventoryScreenshots.h"

#include "frames/ReportEngine.h"
#include "frames/ReportPreview.h"
#include "reports/models/Model11.h"
#include "reports/models/Model12.h"
#include "reports/models/Model17.h"
#include "reports/models/Model18.h"
#include "reports/models/Model20.h"
#include "reports/models/Model21.h"
#include "reports/models/gui/TFRelD200_Modelo11.h"
#include "reports/models/gui/TFRelD200_Modelo12.h"
#include "reports/models/gui/TFRelD200_Modelo17.h"
#include "reports/models/gui/TFRelD200_Modelo18.h"
#include "reports/models/gui/TFRelD200_Modelo20.h"
#include "reports/models/gui/TFRelD200_Modelo21.h"
#include "shell/TFrmPrincipalRJ.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace sigfis::gui {

namespace {

// The file stem names both the PDF and the preview picture.
struct NamedReport {
    QString file;
    ReportDescription report;
};

// Each call queries the database for all seven reports; the order of the appends is the order of
// the PDFs and of the previews.
QList<NamedReport> inventoryReports(Connection& connection, const ReportContext& context,
                                    const QStringList& model17Text)
{
    QList<NamedReport> reports;
    {
        // The content is loaded once and given both to the frame loader and to the builder, so
        // they agree.
        const Model11Content content = loadModel11(connection, context, {});
        reports.append(
            {QStringLiteral("modelo-11-arrolamento-bens"),
             buildModel11Report(content, loadModel11Frame(connection, context, content))});
    }
    // The analytic version comes first and gets the plain name; the summary version gets
    // "-resumo".
    for (const bool analytic : {true, false}) {
        Model12Options options;
        options.analytic = analytic;
        const Model12Content content = loadModel12(connection, context, options);
        reports.append(
            {analytic ? QStringLiteral("modelo-12-movimentacao-bens")
                      : QStringLiteral("modelo-12-movimentacao-bens-resumo"),
             buildModel12Report(content, loadModel12Frame(connection, context, content))});
    }
    {
        const Model17Content content = loadModel17(connection, context, model17Text);
        reports.append(
            {QStringLiteral("modelo-17-baixa-definitiva"),
             buildModel17Report(content, loadModel17Frame(connection, context, content))});
    }
    reports.append({QStringLiteral("modelo-18-ficha-individual-bens"),
                    buildModel18Report(loadModel18(connection, context, {}),
                                       loadModel18Frame(connection, context))});
    {
        const Model20Content content = loadModel20(connection, context, {});
        reports.append(
            {QStringLiteral("modelo-20-arrolamento-almoxarifado"),
             buildModel20Report(content, loadModel20Frame(connection, context, content))});
    }
    // Model21Type::Ambos is passed both to the computation and to the builder, which matches
    // tipoClick(Model21Type::Ambos) on the window.
    reports.append(
        {QStringLiteral("modelo-21-operacoes-almoxarifado"),
         buildModel21Report(computeModel21(connection, context, Model21Type::Ambos),
                            Model21Type::Ambos, context, loadModel21Frame(connection, context))});
    return reports;
}

void grab(QWidget* widget, const QString& path)
{
    widget->show();
    QApplication::processEvents();
    widget->grab().save(path);
}

} // namespace

QStringList writeInventoryReportPdfs(Connection& connection, const ReportContext& context,
                                     const QString& folder, const QString& dataFolder)
{
    QDir().mkpath(folder);
    QStringList written;
    // The model 17 text is read from the path that model17TextPath gives for dataFolder.
    const QStringList text = loadModel17Text(model17TextPath(dataFolder));
    for (const NamedReport& named : inventoryReports(connection, context, text)) {
        const QString path = QDir(folder).filePath(named.file + QStringLiteral(".pdf"));
        const int pages = saveReportPdf(named.report, path);
        written.append(path);
        qInfo("%s: %d page(s)", qPrintable(path), pages);
    }
    return written;
}

void takeInventoryScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder)
{
    QDir().mkpath(folder);
    const QDir out(folder);
    // The windows save their files here, not in the year's data folder.
    QTemporaryDir scratch;
    AnnexWindowContext context;
    context.connection = &connection;
    // The year is read from the connection, and "03" and 0 are the fixed remaining arguments.
    context.report = reportContextFor(currentYear(connection), QStringLiteral("03"), 0);
    context.dataFolder = scratch.path() + u'/';
    // The same sample text is typed into the model 17 window and passed to its report, so the
    // window and the preview show the same words.
    const QString text = QStringLiteral(
        u"o laudo da Comissão Permanente de Inventário, que considerou os bens abaixo "
        u"relacionados inservíveis para o serviço público, e a autorização do Secretário "
        u"Municipal de Administração no processo nº 1.234/2011,");
    {
        TFRelD200_Modelo11 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("60-modelo11-opcoes.png")));
    }
    {
        TFRelD200_Modelo12 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("61-modelo12-opcoes.png")));
    }
    {
        TFRelD200_Modelo17 window(context, &main);
        // The text is set before the grab, so it appears in the picture.
        window.mmTexto->setPlainText(text);
        grab(&window, out.filePath(QStringLiteral("62-modelo17-opcoes.png")));
    }
    {
        TFRelD200_Modelo18 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("63-modelo18-opcoes.png")));
    }
    {
        TFRelD200_Modelo20 window(context, &main);
        grab(&window, out.filePath(QStringLiteral("64-modelo20-opcoes.png")));
    }
    {
        TFRelD200_Modelo21 window(context, &main);
        window.tipoClick(Model21Type::Ambos);
        grab(&window, out.filePath(QStringLiteral("65-modelo21-opcoes.png")));
    }
    // The text is passed as a list with a single entry.
    const QList<NamedReport> reports = inventoryReports(connection, context.report, {text});
    // Only these four of the seven reports are previewed. In the order of reports they take
    // numbers 66 to 69: 11, 12 analytic, 17 and 21.
    const QStringList shown{QStringLiteral("modelo-11-arrolamento-bens"),
                            QStringLiteral("modelo-12-movimentacao-bens"),
                            QStringLiteral("modelo-17-baixa-definitiva"),
                            QStringLiteral("modelo-21-operacoes-almoxarifado")};
    int number = 66;
    for (const NamedReport& named : reports) {
        if (!shown.contains(named.file))
            continue;
        ReportPreviewDialog preview(named.report, &main);
        preview.resize(1100, 820);
        // The dialog is shown and its events handled before fitWidth, so the fit uses the width of
        // the resized, visible dialog.
        preview.show();
        QApplication::processEvents();
        preview.fitWidth();
        grab(&preview,
             out.filePath(QStringLiteral("%1-%2-visualizacao.png").arg(number++).arg(named.file)));
    }
}

} // namespace sigfis::gui
