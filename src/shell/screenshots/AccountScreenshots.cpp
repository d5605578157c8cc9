/*
 * Photographs the chart-of-accounts mapping window and the spreadsheet import window by driving
 * them in code. Each window opens modally from a main-window slot, so a whenModal handler for it
 * is registered before the slot is called, and the handler saves pictures and then rejects the
 * window. The save question is answered "no" for the whole routine and the handler is cleared at
 * the end.
 */
#include "shell/screenshots/AccountScreenshots.h"

#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "mapping/gui/AccountMappingModel.h"
#include "mapping/gui/FileDialogs.h"
#include "mapping/gui/TFLTCE.h"
#include "mapping/gui/TFPlanoContas.h"
#include "mapping/gui/TfrmImportaXLS.h"
#include "shell/TFrmPrincipalRJ.h"
#include "shell/screenshots/ScreenshotSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace sigfis::gui {

void takeAccountScreenshots(TFrmPrincipalRJ& main, const QString& folder)
{
    const auto save = shotSaver(folder);
    // "Mostrar Itens sem Relacionamento" asks whether to save first: not here.
    FileDialogs::setQuestionHandler([](QWidget*, const UserMessage&) { return false; });

    whenModal<TFPlanoContas>([&](TFPlanoContas* window) {
        // An account of the council's detailed chart, with its court account described.
        const mapping::AccountMapping& m = window->mapping();
        // Uses the first row whose EMPRESA is 2 and whose SEQ_TCE is not empty. If no row
        // qualifies, the first row is used.
        int row = 0;
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.account(r).EMPRESA == 2 && !m.account(r).SEQ_TCE.isEmpty()) {
                row = r;
                break;
            }
        }
        window->selectRow(row);
        window->grid()->scrollTo(window->model()->index(row, 0));
        save(window, QStringLiteral("20-plano-contas.png"));

        // The lookup handler is registered before the F2 key event that opens it, which is sent to
        // the grid just below.
        whenModal<TFLTCE>([&](TFLTCE* lookup) {
            save(lookup, QStringLiteral("21-plano-contas-f2.png"));
            lookup->filterBox()->setChecked(true);
            lookup->searchBox()->setText(QStringLiteral("CAIXA"));
            save(lookup, QStringLiteral("22-plano-contas-f2-filtro.png"));
            lookup->reject();
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(window->grid(), &press);

        window->unrelatedBox()->setChecked(true);
        save(window, QStringLiteral("23-plano-contas-sem-relacionamento.png"));
        window->reject();
    });
    main.relacionamentoPlanoContas();

    whenModal<TfrmImportaXLS>([&](TfrmImportaXLS* window) {
        // The workbook the screenshot script leaves in the working folder, read into a folder
        // of its own beside it.
        const QString workbook = QDir::current().filePath(QStringLiteral("tabelas-tce.xls"));
        const QString out = QDir::current().filePath(QStringLiteral("tabelas-ba"));
        QDir().mkpath(out);
        window->workbookBox()->setText(QDir::toNativeSeparators(workbook));
        window->folderBox()->setText(QDir::toNativeSeparators(out) + QDir::separator());
        save(window, QStringLiteral("24-importa-xls.png"));
        // With no workbook present, only the empty form's picture is taken and the window closes
        // without a run.
        if (!QFileInfo::exists(workbook)) {
            window->reject();
            return;
        }
        // The generated picture and the closing wait for runEnded, so the window stays open while
        // gerar works.
        QObject::connect(window, &TfrmImportaXLS::runEnded, window, [save, window] {
            save(window, QStringLiteral("25-importa-xls-gerado.png"));
            window->reject();
        });
        window->gerar();
    });
    main.importarXls();
    // The empty handler removes the "no" answer, so later questions are asked normally again.
    FileDialogs::setQuestionHandler({});
}

} // namespace sigfis::gui
