/*
 * Opens four register and search windows modally, each after a whenModal callback has been armed
 * for its type. Each callback saves pictures with shotSaver and rejects the window, and that lets
 * the opening call return. Insertions and date changes are cancelled or dropped before the window
 * closes.
 */
#include "shell/screenshots/RegisterScreenshots.h"

#include "app/Tdm.h"
#include "app/UserRegistry.h"
#include "mapping/gui/TFrmPesquisaVinculo.h"
#include "mapping/gui/TFrmpesqconta.h"
#include "people/gui/TFrmCadResponsaveis.h"
#include "shell/TFrmPrincipalRJ.h"
#include "shell/screenshots/ScreenshotSteps.h"
#include "tools/gui/TFrmFichasDespesa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace sigfis::gui {

void takeRegisterScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder)
{
    const auto save = shotSaver(folder);

    whenModal<TFrmCadResponsaveis>([&](TFrmCadResponsaveis* window) {
        // Moves to the first record so the first picture starts from a known record.
        window->navigate(TFrmCadResponsaveis::Move::First);
        save(window, QStringLiteral("30-responsaveis.png"));
        window->pages->setCurrentIndex(1);
        save(window, QStringLiteral("31-responsaveis-lista.png"));
        // Starts an insertion only to show the filled fields; cancelar discards it before the
        // window is rejected.
        window->inserir();
        // If "CONFERIDO" is missing, findText gives -1 and the combo is left with no selection.
        window->cboTipoRelat->setCurrentIndex(
            window->cboTipoRelat->findText(QStringLiteral("CONFERIDO")));
        window->cboTipoResp->setCurrentIndex(0);
        save(window, QStringLiteral("32-responsaveis-inclusao.png"));
        window->cancelar();
        window->reject();
    });
    main.cadastroResponsaveis();

    whenModal<TFrmFichasDespesa>([&](TFrmFichasDespesa* window) {
        save(window, QStringLiteral("33-fichas-despesa.png"));
        // Sets every row's date in the table shown. Row 0, column 0 is then selected for the
        // picture.
        window->edData->setDate(QDate(2011, 3, 1));
        window->alterarTodas();
        window->selectRow(0, 0);
        save(window, QStringLiteral("34-fichas-despesa-alterar-todas.png"));
        window->reject(); // "&Voltar": nothing written
    });
    main.acertarEnvioDotacao();

    whenModal<TFrmpesqconta>([&](TFrmpesqconta* window) {
        save(window, QStringLiteral("35-pesquisa-contas.png"));
        window->reject();
    });
    // Uses the same account search the reports use, for the current company.
    chooseAccount(connection, EmpresaAtual(), &main);

    whenModal<TFrmPesquisaVinculo>([&](TFrmPesquisaVinculo* window) {
        save(window, QStringLiteral("36-pesquisa-vinculos.png"));
        // Unchecking the box lists all links. If the first item has no child, child(0) is null and
        // no item is selected.
        window->chkSomenteUsados->setChecked(false);
        if (window->tree->topLevelItemCount() > 0)
            window->tree->setCurrentItem(window->tree->topLevelItem(0)->child(0));
        save(window, QStringLiteral("37-pesquisa-vinculos-todos.png"));
        window->reject();
    });
    chooseLink(connection, &main);
}

} // namespace sigfis::gui
