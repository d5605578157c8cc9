/*
 * Drives four modal windows of the main window through scripted steps and saves PNG images of them
 * into `folder`, creating it when missing. Each step first arms whenModal for one window type and
 * then makes the call that opens that window. That call blocks inside the window's own event loop,
 * where the polling timer finds the window, runs the steps, saves the images and closes it with
 * reject so the call returns. Arming must come before the call: armed afterwards, the callback
 * could only run once the window had already closed.
 */
#include "people/gui/RegisterScreenshots.h"

#include "app/TFrmPrincipalRJ.h"
#include "app/Tdm.h"
#include "app/UserRegistry.h"
#include "mapping/gui/TFrmPesquisaVinculo.h"
#include "mapping/gui/TFrmpesqconta.h"
#include "people/gui/TFrmCadResponsaveis.h"
#include "tools/gui/TFrmFichasDespesa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace sigfis::gui {

namespace {

// Polls every 50 ms until the active modal widget is a T, then calls act with it once. If no T
// ever becomes the active modal widget, the timer keeps polling.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    // The timer has no parent; deleteLater is what frees it once the window has been found.
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // Lets the newly shown window finish its pending layout and paint events before act
            // touches it.
            QApplication::processEvents();
            act(window);
        }
    });
    timer->start();
}

} // namespace

void takeRegisterScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder)
{
    QDir().mkpath(folder);
    // Pending events are processed first so a change just made, such as a page switch or a
    // combobox index, is painted before grab renders the widget.
    const auto save = [folder](QWidget* window, const QString& name) {
        QApplication::processEvents();
        window->grab().save(QDir(folder).filePath(name));
    };

    // The lambdas capture `save` by reference; each one runs while the call below it is still
    // blocked inside this function, so the captured locals are still alive.
    whenModal<TFrmCadResponsaveis>([&](TFrmCadResponsaveis* window) {
        window->navigate(TFrmCadResponsaveis::Move::First);
        save(window, QStringLiteral("30-responsaveis.png"));
        window->pages->setCurrentIndex(1);
        save(window, QStringLiteral("31-responsaveis-lista.png"));
        // inserir opens a new record in edit; cancelar drops it before reject, so the inclusion
        // screen is captured without posting anything.
        window->inserir();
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
    chooseAccount(connection, EmpresaAtual(), &main);

    whenModal<TFrmPesquisaVinculo>([&](TFrmPesquisaVinculo* window) {
        save(window, QStringLiteral("36-pesquisa-vinculos.png"));
        window->chkSomenteUsados->setChecked(false);
        // child(0) is null when the first top-level item has no children, which clears the current
        // item rather than selecting one.
        if (window->tree->topLevelItemCount() > 0)
            window->tree->setCurrentItem(window->tree->topLevelItem(0)->child(0));
        save(window, QStringLiteral("37-pesquisa-vinculos-todos.png"));
        window->reject();
    });
    chooseLink(connection, &main);
}

} // namespace sigfis::gui
