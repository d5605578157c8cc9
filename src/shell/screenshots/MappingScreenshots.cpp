/*
 * Walks through the mapping windows and the court-item consults by calling the main window's menu
 * slots. Before each call, whenModal arms a callback for that window type; the call blocks in the
 * window's modal loop until the callback has saved pictures and rejected it. F2 lookups are
 * captured the same way: a nested whenModal is armed before a synthetic F2 is sent to the grid.
 * Every whenModal fires once, so a second window of the same type needs its own.
 */
#include "shell/screenshots/MappingScreenshots.h"

#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "frames/ReportEngine.h"
#include "mapping/gui/TFFonte.h"
#include "mapping/gui/TFLFonte.h"
#include "mapping/gui/TFLReceita.h"
#include "mapping/gui/TFM9.h"
#include "mapping/gui/TFSIGFISEntidade.h"
#include "mapping/gui/TFSigfisUnidade.h"
#include "shell/TFrmPrincipalRJ.h"
#include "shell/screenshots/ScreenshotSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

namespace sigfis::gui {

namespace {

// sendEvent delivers the key press synchronously. The lookup it opens therefore runs its modal
// loop inside this call, which returns after the lookup is rejected.
void pressF2(GridView* grid)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
}

} // namespace

void takeMappingScreenshots(TFrmPrincipalRJ& main, const QString& folder)
{
    const auto save = shotSaver(folder);

    // Rejecting closes the window without accepting, which lets main.relacionamentoEntidades()
    // return.
    whenModal<TFSIGFISEntidade>([&](TFSIGFISEntidade* window) {
        save(window, QStringLiteral("10-entidades.png"));
        window->reject();
    });
    main.relacionamentoEntidades();

    whenModal<TFSigfisUnidade>([&](TFSigfisUnidade* window) {
        save(window, QStringLiteral("11-unidades.png"));
        window->reject();
    });
    main.relacionamentoUnidades();

    whenModal<TFFonte>([&](TFFonte* window) {
        // The source without a court code: its cell is red on the selected row.
        for (int row = 0; row < window->rows().rowCount(); ++row) {
            if (window->rows().text(row, u"FONCODIGOTCE").isEmpty()) {
                window->selectRow(row, 2);
                break;
            }
        }
        save(window, QStringLiteral("12-fontes.png"));
        whenModal<TFLFonte>([&](TFLFonte* lookup) {
            save(lookup, QStringLiteral("13-fontes-f2.png"));
            lookup->reject();
        });
        // Returns after the lookup picture is saved; row 0 is then selected for the description
        // picture.
        pressF2(window->grid());
        window->selectRow(0, 2);
        save(window, QStringLiteral("12-fontes-descricao.png"));
        window->reject();
    });
    main.relacionamentoFontes();

    whenModal<TFM9>([&](TFM9* window) {
        save(window, QStringLiteral("14-receita.png"));
        // Takes the second entity when there is more than one, otherwise the first, and applies it
        // before the next picture.
        window->entityList()->setCurrentIndex(window->entityList()->count() > 1 ? 1 : 0);
        window->aplicar();
        save(window, QStringLiteral("14-receita-entidade.png"));
        whenModal<TFLReceita>([&](TFLReceita* lookup) {
            save(lookup, QStringLiteral("15-receita-f2.png"));
            lookup->searchBox()->setText(QStringLiteral("1112"));
            save(lookup, QStringLiteral("15-receita-f2-1112.png"));
            lookup->reject();
        });
        pressF2(window->grid());
        window->reject();
    });
    main.relacionamentoReceita();

    whenModal<TFLReceita>([&](TFLReceita* window) {
        save(window, QStringLiteral("16-itens-receita.png"));
        // When the window has no rows table, the PDF is skipped.
        if (const Table* rows = window->rows()) {
            saveReportPdf(mapping::itemTableReport(*rows, window->setup().kind),
                          QDir(folder).filePath(QStringLiteral("18-itens-receita-impressao.pdf")));
        }
        // Filters the list by "17" for the second picture.
        window->searchBox()->setText(QStringLiteral("17"));
        save(window, QStringLiteral("16-itens-receita-17.png"));
        window->reject();
    });
    main.consultaItensReceita();

    // The expense item consult uses the same window type as the revenue items, so it needs its own
    // watcher.
    whenModal<TFLReceita>([&](TFLReceita* window) {
        save(window, QStringLiteral("17-itens-despesa.png"));
        window->reject();
    });
    main.consultaItensDespesa();
}

} // namespace sigfis::gui
