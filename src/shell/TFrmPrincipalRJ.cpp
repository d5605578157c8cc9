/*
 * Builds the program's main window and opens every other window from it. The constructor lays out
 * a top band, a side bar and an MDI area, and it fills the menu bar. Each menu command opens its
 * form modally, and most of them first build a MappingContext from the data module. If the
 * database or folders cannot be reached, that step tells the user and the command opens nothing.
 * The export and annex forms instead become maximised MDI children through showChild. FormShow is
 * called once after the window appears and fills the entity label, the status panels and the
 * caption from prepareMainWindow.
 */
#include "shell/TFrmPrincipalRJ.h"

#include "app/AppError.h"
#include "app/DatabaseErrors.h"
#include "app/Tdm.h"
#include "app/UserRegistry.h"
#include "app/text/FileHelpers.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "frames/TFrmFundo.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"
#include "mapping/gui/TFFonte.h"
#include "mapping/gui/TFLReceita.h"
#include "mapping/gui/TFM9.h"
#include "mapping/gui/TFPlanoContas.h"
#include "mapping/gui/TFSIGFISEntidade.h"
#include "mapping/gui/TFSigfisUnidade.h"
#include "mapping/gui/TFrmPesquisaVinculo.h"
#include "mapping/gui/TFrmpesqconta.h"
#include "mapping/gui/TfrmImportaXLS.h"
#include "people/gui/TFrmCadResponsaveis.h"
#include "reports/models/gui/AnnexWindows.h"
#include "reports/models/gui/TfrmRJ_ANEXOS.h"
#include "tools/DuplicateSuppliers.h"
#include "tools/gui/TFrmEditorTexto.h"
#include "tools/gui/TFrmFichasDespesa.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigfis::gui {

// The later rules carry attribute selectors, so they outrank the plain ":focus" rules and put the
// base colour back for boxes whose tag property is "99" or that are read-only.
QString focusColourStyleSheet()
{
    // Only for boxes the user types in: a read-only text (the statements of a run, the import
    // sequence) keeps its colour when it has the focus.
    return QStringLiteral(
        "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, "
        "QDateEdit:focus, QComboBox:editable:focus { background-color: rgb(192, 220, 192); } "
        "QLineEdit[tag=\"99\"]:focus, QPlainTextEdit[tag=\"99\"]:focus, "
        "QLineEdit[readOnly=\"true\"]:focus, QPlainTextEdit[readOnly=\"true\"]:focus, "
        "QTextEdit[readOnly=\"true\"]:focus { background-color: palette(base); }");
}

// Each size gets its own drawn pixmap, so QIcon can choose the one nearest to what a title bar
// asks for instead of scaling a single image.
QIcon programIcon()
{
    // The court's blue with the system's initial, drawn at the sizes title bars ask for.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x3b, 0x5a));
        // The half-pixel inset keeps the antialiased edge inside the pixmap. The corner radius
        // grows with the size: 32 gives 32/6 ≈ 5.3 px, and 16 gives ≈ 2.7 px.
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        // The letter takes three quarters of the side, so 32 gives a 24 px font and 16 gives 12
        // px.
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("S"));
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

TFrmPrincipalRJ::TFrmPrincipalRJ(Tdm& dm, const UserRegistry& registry, QWidget* parent)
    : QMainWindow(parent), dm_(dm), registry_(registry)
{
    setObjectName(QStringLiteral("FrmPrincipalRJ"));
    setWindowIcon(programIcon());
    buildMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top band runs across the full width, and beneath it the side bar sits at a fixed width
    // with the MDI area to its right. The MDI area has stretch 1, so it takes all the remaining
    // space.
    layout->addWidget(buildTopBand());
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildSideBar());
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(QColor(96, 110, 128));
    body->addWidget(mdi_, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    panelYear = new QLabel(this);
    panelClient = new QLabel(this);
    panelSupplier = new QLabel(QStringLiteral(u"SIGFIS - Exportação para o TCE-RJ"), this);
    // The three panels all get stretch 1, so they share the status bar equally.
    for (QLabel* panel : {panelYear, panelClient, panelSupplier}) {
        panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel, 1);
    }
}

void TFrmPrincipalRJ::buildMenu()
{
    // Binds one menu entry to one member slot. The menus below are built from calls to it.
    auto item = [this](QMenu* menu, const QString& caption, void (TFrmPrincipalRJ::*slot)()) {
        connect(menu->addAction(caption), &QAction::triggered, this, slot);
    };

    QMenu* tables = menuBar()->addMenu(QStringLiteral("Relacionamento das Tabelas     "));
    item(tables, QStringLiteral(u"Relacionamento das Entidades Contábeis (VESK - SIGFIS)"),
         &TFrmPrincipalRJ::relacionamentoEntidades);
    item(tables, QStringLiteral(u"Relacionamento das Unidades Orçamentárias (VESK - SIGFIS)"),
         &TFrmPrincipalRJ::relacionamentoUnidades);
    item(tables, QStringLiteral("Relacionamento das Fontes de Recurso (VESK - SIGFIS)"),
         &TFrmPrincipalRJ::relacionamentoFontes);
    tables->addSeparator();
    item(tables, QStringLiteral(u"Relacionamento da Receita Orçamentária"),
         &TFrmPrincipalRJ::relacionamentoReceita);
    tables->addSeparator();
    item(tables, QStringLiteral("Relacionamento do Plano de Contas"),
         &TFrmPrincipalRJ::relacionamentoPlanoContas);

    QMenu* court = menuBar()->addMenu(QStringLiteral("Tabelas do TCE     "));
    item(court, QStringLiteral("Consulta Tabela de Itens de Receita"),
         &TFrmPrincipalRJ::consultaItensReceita);
    court->addSeparator();
    item(court, QStringLiteral("Consulta Tabela de Itens de Despesa"),
         &TFrmPrincipalRJ::consultaItensDespesa);

    // A menu that is itself the command.
    connect(menuBar()->addAction(QStringLiteral(u"Cadastro de Responsáveis     ")),
            &QAction::triggered, this, &TFrmPrincipalRJ::cadastroResponsaveis);

    // The trailing spaces in the menu titles widen their entries on the menu bar.
    QMenu* tools = menuBar()->addMenu(QStringLiteral(u"Utilitários     "));
    item(tools, QStringLiteral(u"Acertar Envio de Dotação Orçamentária"),
         &TFrmPrincipalRJ::acertarEnvioDotacao);
    tools->addSeparator();
    item(tools, QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"),
         &TFrmPrincipalRJ::acertaCadastrosDuplicados);
    tools->addSeparator();
    QAction* editor =
        tools->addAction(QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"));
    connect(editor, &QAction::triggered, this, &TFrmPrincipalRJ::caminhoEditor);
    item(tools, QStringLiteral("Importar XLS"), &TFrmPrincipalRJ::importarXls);
}

// The two steps that can throw AppError run inside the try, so a failure produces one message and
// an empty optional. The lock check and the shared court-table cache are attached only after both
// have succeeded.
std::optional<MappingContext> TFrmPrincipalRJ::mappingContext()
{
    MappingContext context;
    try {
        context.connection = &dm_.Conexao();
        context.refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), dm_.pathContext());
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
        return std::nullopt;
    }
    context.lockCheck = databaseLockCheck(dm_.pathContext());
    context.courtTables = &CourtTableCache::shared();
    return context;
}

// This and the other mapping commands follow one pattern: open nothing if mappingContext() has
// already reported a failure, otherwise run the form modally on the stack, so it is destroyed when
// exec returns.
void TFrmPrincipalRJ::relacionamentoEntidades()
{
    if (const auto context = mappingContext()) {
        TFSIGFISEntidade form(*context, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::relacionamentoUnidades()
{
    if (const auto context = mappingContext()) {
        TFSigfisUnidade form(*context, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::relacionamentoFontes()
{
    if (const auto context = mappingContext()) {
        TFFonte form(*context, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::relacionamentoReceita()
{
    if (const auto context = mappingContext()) {
        TFM9 form(*context, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::relacionamentoPlanoContas()
{
    if (const auto context = mappingContext()) {
        TFPlanoContas form(*context, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::importarXls()
{
    // The import form needs no database context, so it opens even when the database cannot be
    // reached.
    TfrmImportaXLS form(this);
    form.exec();
}

void TFrmPrincipalRJ::consultaItensReceita()
{
    if (const auto context = mappingContext()) {
        // Receipts and expenses use the same lookup form, and only the consult definition passed
        // in tells them apart.
        TFLReceita form(*context, mapping::revenueItemConsult(), this);
        form.exec();
    }
}

void TFrmPrincipalRJ::consultaItensDespesa()
{
    if (const auto context = mappingContext()) {
        TFLReceita form(*context, mapping::expenseItemConsult(), this);
        form.exec();
    }
}

void TFrmPrincipalRJ::caminhoEditor()
{
    // Only the settings file is passed, and the form is shown with a backdrop through
    // MOSTRA_COM_FUNDO instead of exec.
    TFrmEditorTexto form(dm_.pathContext().settingsFile, this);
    MOSTRA_COM_FUNDO(&form);
}

void TFrmPrincipalRJ::cadastroResponsaveis()
{
    if (const auto context = mappingContext()) {
        TFrmCadResponsaveis form(*context->connection, dm_.pathContext().settingsFile,
                                 context->lockCheck, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::acertarEnvioDotacao()
{
    if (const auto context = mappingContext()) {
        TFrmFichasDespesa form(*context->connection, context->lockCheck, this);
        form.exec();
    }
}

void TFrmPrincipalRJ::acertaCadastrosDuplicados()
{
    // The tool receives the program's own folder with a trailing native separator. It gives back a
    // message only when there is something to tell the user.
    const QString folder =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (const auto message = tools::runDuplicateTool(folder, dm_.pathContext().settingsFile))
        UserDialogs::showMessage(this, *message);
}

QWidget* TFrmPrincipalRJ::buildTopBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("topBand"));
    // The band's height is fixed, so the MDI area takes every change in the window's height.
    band->setFixedHeight(71);
    // The rules are scoped by object name, so the white text and borderless button apply only
    // inside the band and do not reach the child windows.
    band->setStyleSheet(QStringLiteral("#topBand { background: black; } "
                                       "#topBand QLabel { color: white; } "
                                       "#topBand QToolButton { color: white; border: none; "
                                       "font-weight: bold; font-size: 14px; }"));
    auto* layout = new QHBoxLayout(band);
    auto* left = new QVBoxLayout;
    auto* picture = new QLabel(QStringLiteral("TCE-RJ  |  S I G F I S"), band);
    QFont big = picture->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    picture->setFont(big);
    // Starts as "..." and is replaced in FormShow once prepareMainWindow returns an entity label.
    LBLENTIDADE = new QLabel(QStringLiteral("..."), band);
    LBLENTIDADE->setObjectName(QStringLiteral("LBLENTIDADE"));
    left->addWidget(picture);
    left->addWidget(LBLENTIDADE);
    layout->addLayout(left);
    layout->addStretch();
    auto* quit = new QToolButton(band);
    quit->setText(QStringLiteral("Sair"));
    quit->setAutoRaise(true);
    connect(quit, &QToolButton::clicked, this, &TFrmPrincipalRJ::sair);
    layout->addWidget(quit);
    return band;
}

QWidget* TFrmPrincipalRJ::buildSideBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sideBar"));
    bar->setFixedWidth(150);
    bar->setStyleSheet(QStringLiteral("#sideBar { background: #dfe6ee; } "
                                      "#sideBar QLabel { background: #1f3b5a; color: white; "
                                      "font-weight: bold; padding: 4px; }"));
    auto* layout = new QVBoxLayout(bar);
    // Each group is a heading label, a 40 px button wired to the given slot, and 12 px of spacing.
    // The final stretch pushes the groups to the top.
    auto group = [&](const QString& heading, const QString& button, auto slot) {
        auto* label = new QLabel(heading, bar);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        auto* b = new QPushButton(button, bar);
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, slot);
        layout->addWidget(b);
        layout->addSpacing(12);
    };
    group(QStringLiteral("S I G F I S"), QStringLiteral("Gerar Arquivos"),
          &TFrmPrincipalRJ::gerarArquivos);
    group(QStringLiteral("MUNICIPAL"), QStringLiteral("ANEXOS"), &TFrmPrincipalRJ::anexos);
    layout->addStretch();
    return bar;
}

// The entity label is set before the failure check, so it shows even when setup fails. A failure
// stops before the year, client and caption are filled, and those keep their earlier values.
void TFrmPrincipalRJ::FormShow()
{
    setup_ = prepareMainWindow(dm_.Conexao(), registry_.read(), VERSAO_PROGRAMA());
    if (setup_.entityLabel)
        LBLENTIDADE->setText(*setup_.entityLabel);
    if (setup_.failure) {
        UserDialogs::showMessage(this, *setup_.failure);
        return;
    }
    panelYear->setText(setup_.year);
    panelClient->setText(setup_.client);
    setWindowTitle(setup_.caption);
}

// Scans the MDI children for the first one whose widget is an export form. It returns nullptr when
// the export form is not open.
TfrmGeraArquivoTXT* TFrmPrincipalRJ::exportForm() const
{
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (auto* form = qobject_cast<TfrmGeraArquivoTXT*>(sub->widget()))
            return form;
    }
    return nullptr;
}

void TFrmPrincipalRJ::showChild(QWidget* form)
{
    // Updates are paused while one child is closed and the next is added, so the area does not
    // repaint in between.
    setUpdatesEnabled(false);
    // Only the active child is closed, and only when it is visible. Any other children stay open
    // behind the new one.
    if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && active->isVisible())
        active->close();
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    // With this flag, closing the child deletes the sub-window and the form it holds, so every
    // call creates a fresh form.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    sub->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalRJ::gerarArquivos()
{
    ExportFormContext context;
    try {
        context.connection = &dm_.Conexao();
        const PathContext& paths = dm_.pathContext();
        // The parameters file sits in the folder that DEVOLVE_CAMINHO gives for "D". The error log
        // goes into the current working directory, not into a configured folder.
        context.parametersFile =
            DEVOLVE_CAMINHO(QStringLiteral("D"), paths) + QStringLiteral("TCERJPARAM.INI");
        context.refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), paths);
        context.errorLogPath = QDir::current().filePath(QStringLiteral("LOG_ERROS.XML"));
        context.settingsFile = paths.settingsFile;
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    // Reached only when every path above was resolved. On an AppError the user sees the message
    // and no child opens.
    showChild(new TfrmGeraArquivoTXT(context));
}

void TFrmPrincipalRJ::anexos()
{
    // The report windows choose their account and link with the searches of the mapping module.
    Connection& connection = dm_.Conexao();
    // Installs the two search callbacks before the annex window is built, and installs them again
    // on each click of ANEXOS. The lambdas hold a reference to the data module's connection.
    setAnnexSearches(
        [&connection](QWidget* parent, int entity) -> std::optional<AccountChoice> {
            // An entity above zero becomes the account filter: entity 3 filters on "3". Zero or a
            // negative entity gives an empty filter.
            const QString filter = entity > 0 ? QString::number(entity) : QString();
            const auto row = chooseAccount(connection, filter, parent);
            if (!row)
                return std::nullopt;
            // The account's EMPRESA text becomes an int through toInt, so text that is not numeric
            // gives 0.
            return AccountChoice{row->CONTA, row->RECUR, row->EMPRESA.toInt()};
        },
        [&connection](QWidget* parent) -> std::optional<LinkChoice> {
            const auto row = chooseLink(connection, parent);
            if (!row)
                return std::nullopt;
            return LinkChoice{row->VINGRUPO, row->VINCODIGO};
        });
    try {
        showChild(new TfrmRJ_ANEXOS(dm_.Conexao(), dm_.pathContext()));
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TFrmPrincipalRJ::sair()
{
    // "Sair" works in two steps: the first click closes the visible active child, and only when
    // none is showing does it close the main window.
    if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && active->isVisible()) {
        active->close();
        return;
    }
    close();
}

} // namespace sigfis::gui
