/*
 * Builds the file generation window: a band with the month, four tabs (parameters with the file
 * status list, error log, file choice, SQL) and the bottom buttons. It runs an ExportRunThread
 * that either writes the files or only checks the month. startRun checks and saves the parameters,
 * clears the last run's views and connects the thread's signals to the list, bars, grid and memo.
 * onRunFinished shows the outcome and re-enables the buttons. thread_, hold_, cancelMessageOpen_
 * and finishPending_ order Cancelar's message against a run that may end meanwhile. The entity and
 * destination boxes are looked up when they lose focus.
 */
#include "export/gui/TfrmGeraArquivoTXT.h"

#include "app/AppError.h"
#include "app/EditorPath.h"
#include "app/SuiteRecords.h"
#include "app/text/FileHelpers.h"
#include "data/ReferenceTables.h"
#include "export/ExportReports.h"
#include "export/ExportWriters.h"
#include "export/ImportSequence.h"
#include "export/UnitCheck.h"
#include "export/gui/ErrorLogGrid.h"
#include "export/gui/ExportRunThread.h"
#include "export/gui/FileProgressBar.h"
#include "export/gui/FileStatusList.h"
#include "export/gui/RunHold.h"
#include "export/gui/TfrmSequenciaImportacao.h"
#include "frames/ReportEngine.h"
#include "frames/TFrmPesquisa.h"
#include "frames/Tfrmaguarde.h"
#include "frames/UserDialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace sigfis::gui {
namespace {

// Tab indexes in the order the constructor calls addTab; setTabVisible and setCurrentIndex rely on
// them matching.
enum Page { GenerationPage = 0, LogPage = 1, ChoicePage = 2, SqlPage = 3 };
// A small downward triangle, the date box's button.
QIcon dropDownArrow()
{
    // The triangle runs from x 3.5 to 12.5 with its tip at (8, 11), centred across the 16-pixel
    // square.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawPolygon(QPolygonF({QPointF(3.5, 6), QPointF(12.5, 6), QPointF(8, 11)}));
    // Painting ends before the pixmap is copied into the icon, so the painter is no longer active
    // on it.
    painter.end();
    return QIcon(pixmap);
}

// A titled group holding a box and, as the group needs, its "..." button and the name a lookup
// found. Created in this order, which is the order the focus takes through them.
struct CodeGroup {
    QGroupBox* group = nullptr;
    QLineEdit* box = nullptr;
    QToolButton* button = nullptr;
    QLabel* name = nullptr;
};

// withButton adds the "..." button. lookup narrows the box to 80 px and adds a name label with
// stretch 1. Parts not asked for stay null, so callers may touch only those they requested.
CodeGroup codeGroup(const QString& title, QWidget* parent, bool withButton, bool lookup = false)
{
    CodeGroup g;
    g.group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(g.group);
    g.box = new QLineEdit(g.group);
    layout->addWidget(g.box);
    if (withButton) {
        g.button = new QToolButton(g.group);
        g.button->setText(QStringLiteral("..."));
        layout->addWidget(g.button);
    }
    if (lookup) {
        g.box->setMaximumWidth(80);
        g.name = new QLabel(g.group);
        layout->addWidget(g.name, 1);
    }
    return g;
}

// A code looked up in the database: a short box, its button and the name found.
CodeGroup lookupGroup(const QString& title, QWidget* parent)
{
    return codeGroup(title, parent, true, true);
}

} // namespace

TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(ExportFormContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context))
{
    setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gerar Arquivos"));
    // The window deletes itself once closed. closeEvent refuses to close while a run exists, and
    // the destructor deals with a run that is still going.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Title band with the month.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("band"));
    band->setAutoFillBackground(true);
    // Scoping the style sheet by object name keeps the dark background and white text inside the
    // band.
    band->setStyleSheet(QStringLiteral("#band { background: #1f3b5a; } "
                                       "#band QLabel { color: white; font-weight: bold; } "
                                       "#band QGroupBox { color: white; }"));
    auto* bandLayout = new QHBoxLayout(band);
    lbBanda = new QLabel(QStringLiteral("S I G F I S  -  "), band);
    QFont big = lbBanda->font();
    big.setPointSize(big.pointSize() + 6);
    lbBanda->setFont(big);
    bandLayout->addWidget(lbBanda);
    auto* monthGroup = new QGroupBox(QStringLiteral(u"  Selecione a Referência  "), band);
    auto* monthLayout = new QHBoxLayout(monthGroup);
    cbMes = new QComboBox(monthGroup);
    cbMes->addItems(monthItems());
    // No month is preselected; loadParameters may choose the remembered one, and parameters()
    // sends an empty month when none is chosen.
    cbMes->setCurrentIndex(-1);
    monthLayout->addWidget(cbMes);
    bandLayout->addWidget(monthGroup);
    bandLayout->addStretch();
    bandLayout->addWidget(new QLabel(QStringLiteral(u"Layout Arquivos Versão 2011"), band));
    layout->addWidget(band);

    paginas = new QTabWidget(this);
    paginas->addTab(buildParametersPage(), QStringLiteral(u"Geração de Arquivos"));
    paginas->addTab(buildLogPage(), QStringLiteral("Log de Erros"));
    paginas->addTab(buildChoicePage(), QStringLiteral("Escolha os TXTs"));
    paginas->addTab(buildSqlPage(), QStringLiteral("SQL dos Arquivos"));
    // fitToPage is queued so it runs after the tab switch has been processed and the grid has its
    // page size.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == LogPage)
            QMetaObject::invokeMethod(gridErros, &ErrorLogGrid::fitToPage, Qt::QueuedConnection);
    });
    layout->addWidget(paginas, 1);

    auto* bottom = new QHBoxLayout;
    btSequencia = new QPushButton(QStringLiteral(u"Sequência de Importação"), this);
    btConferir = new QPushButton(QStringLiteral(u"Conferir o Mês"), this);
    btConferir->setToolTip(QStringLiteral(u"Faz todas as conferências da geração e grava o log de "
                                          u"erros, sem gravar nenhum arquivo."));
    btGerar = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bottom->addWidget(btSequencia);
    bottom->addStretch();
    bottom->addWidget(btConferir);
    bottom->addWidget(btGerar);
    bottom->addWidget(btCancelar);
    layout->addLayout(bottom);
    connect(btSequencia, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::sequenciaImportacao);
    connect(btGerar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::gerarArquivos);
    connect(btConferir, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::conferirMes);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::cancelar);

    // Ctrl+F10 toggles the SQL tab whenever the focus is in this window or any of its children.
    auto* sqlKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    sqlKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sqlKey, &QShortcut::activated, this, &TfrmGeraArquivoTXT::alternarSql);

    // Showing the window: first page, the log and SQL tabs hidden, the year, the remembered
    // parameters, then every file with a writer ticked.
    paginas->setCurrentIndex(GenerationPage);
    paginas->setTabVisible(LogPage, false);
    paginas->setTabVisible(SqlPage, false);
    // Without a connection, or on a read error, the year stays empty and the band shows only the
    // prefix. A read error is reported, but the window still opens.
    if (context_.connection) {
        try {
            Mexer_ = readInstallation(*context_.connection).mexer;
        } catch (const AppError& error) {
            showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        }
    }
    lbBanda->setText(QStringLiteral("S I G F I S  -  ") + Mexer_);
    loadParameters();
    // chMarcarTodos starts checked, so every file that is not vetoed is ticked; vetoed files are
    // disabled and unticked.
    marcarTodos();
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    if (thread_) {
        // Only reached when the window is destroyed with a run going on: nothing may wait for
        // the window any more.
        thread_->disconnect(this);
        thread_->requestCancel();
        // A held run would wait at its stop indefinitely, so the hold is released before waiting
        // for the thread.
        if (hold_)
            hold_->release();
        // Waits in 10 ms slices and processes events between them until the thread's run has
        // returned.
        while (!thread_->wait(10))
            QCoreApplication::processEvents();
    }
}

QWidget* TfrmGeraArquivoTXT::buildParametersPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    // row moves on only after the last widget of a grid line, so some lines hold two widgets or
    // groups.
    int row = 0;

    edNome = new QLineEdit(page);
    grid->addWidget(new QLabel(QStringLiteral(u"Nome do Secretário Municipal Resnponsável:"), page),
                    row, 0);
    grid->addWidget(edNome, row++, 1, 1, 3);

    edCpf = new QLineEdit(page);
    grid->addWidget(new QLabel(QStringLiteral("CPF: (99999999999)"), page), row, 0);
    grid->addWidget(edCpf, row, 1);
    edDataMandato = new QLineEdit(page);
    edDataMandato->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // The date box's own drop-down arrow opens the calendar under it, as a date box does.
    QAction* calendarButton =
        edDataMandato->addAction(dropDownArrow(), QLineEdit::TrailingPosition);
    calendarButton->setObjectName(QStringLiteral("calendarButton"));
    calendarButton->setToolTip(QStringLiteral(u"Calendário"));
    auto* calendarMenu = new QMenu(edDataMandato);
    auto* calendarAction = new QWidgetAction(calendarMenu);
    auto* calendar = new QCalendarWidget(calendarMenu);
    calendarAction->setDefaultWidget(calendar);
    calendarMenu->addAction(calendarAction);
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendarMenu](const QDate& date) {
        edDataMandato->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
        calendarMenu->close();
    });
    connect(calendarButton, &QAction::triggered, this, [this, calendar, calendarMenu] {
        // A date typed as dd/MM/yyyy is preselected in the calendar; anything else falls back to
        // today.
        const QDate typed = QDate::fromString(edDataMandato->text(), QStringLiteral("dd/MM/yyyy"));
        calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
        // exec blocks until the menu closes, which the calendar's clicked handler does after
        // writing the date.
        calendarMenu->exec(edDataMandato->mapToGlobal(edDataMandato->rect().bottomLeft()));
    });
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Dt Ini. Mandato:"), page));
    dateRow->addWidget(edDataMandato);
    // The date box shares the CPF line, in columns 2 to 3.
    grid->addLayout(dateRow, row++, 2, 1, 2);

    cbTipoAto = new QComboBox(page);
    cbTipoAto->addItems({QStringLiteral("1 - Lei"), QStringLiteral("2 - Decreto"),
                         QStringLiteral("3 - Portaria"), QStringLiteral("4 - Outros")});
    // No act type is preselected, so parameters() sends an empty type until one is chosen.
    cbTipoAto->setCurrentIndex(-1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo de Ato Juridico:"), page), row, 0);
    grid->addWidget(cbTipoAto, row++, 1);

    const CodeGroup folder = codeGroup(QStringLiteral(" Salvo Arquivos em: "), page, true);
    edCaminho = folder.box;
    folder.button->setObjectName(QStringLiteral("folderButton"));
    connect(folder.button, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::escolherPasta);
    grid->addWidget(folder.group, row++, 0, 1, 4);

    const CodeGroup entity = lookupGroup(QStringLiteral(u" Entidade Contábil: "), page);
    edEntidade = entity.box;
    lbNomeEntidade = entity.name;
    connect(entity.button, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::pesquisaEntidade);
    // The entity spans columns 0 to 2 and the managing unit takes column 3 of the same line; row
    // moves on only after the unit.
    grid->addWidget(entity.group, row, 0, 1, 3);

    const CodeGroup unit = codeGroup(QStringLiteral(" Unidade Gestora: "), page, false);
    edUnidade = unit.box;
    grid->addWidget(unit.group, row++, 3);

    const CodeGroup destination = lookupGroup(QStringLiteral(" Unidade Destino: "), page);
    edDestino = destination.box;
    lbNomeDestino = destination.name;
    connect(destination.button, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::pesquisaDestino);
    grid->addWidget(destination.group, row++, 0, 1, 4);

    ChRelaciona = new QCheckBox(QStringLiteral(u"Não Exportar Contas sem Relacionamento"), page);
    chLicitacao = new QCheckBox(QStringLiteral(u"Não Exportar Nº de Licitação nos Empenhos"), page);
    chContas = new QCheckBox(QStringLiteral("Ignorar Contas Sem Relacionamento"), page);
    chCNPJ = new QCheckBox(QStringLiteral(u"Exportar Apenas Registros CPF/CNPJ Válido"), page);
    chValidar = new QCheckBox(QStringLiteral(u"Exportar Apenas Registros Válidos"), page);
    // These three boxes are hidden, yet parameters() still reads chContas and chCNPJ and passes
    // them to the run.
    for (QCheckBox* hidden : {chContas, chCNPJ, chValidar})
        hidden->hide();
    grid->addWidget(ChRelaciona, row, 0, 1, 2);
    grid->addWidget(chLicitacao, row++, 2, 1, 2);
    layout->addLayout(grid);

    auto* titleRow = new QHBoxLayout;
    lbTitulo = new QLabel(page);
    QFont bold = lbTitulo->font();
    bold.setBold(true);
    lbTitulo->setFont(bold);
    btVerificarUnidade = new QPushButton(QStringLiteral(u"Verificar Unidade Orçamentária"), page);
    connect(btVerificarUnidade, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::verificarUnidade);
    titleRow->addWidget(lbTitulo, 1);
    titleRow->addWidget(btVerificarUnidade);
    layout->addLayout(titleRow);

    lstStatus = new FileStatusList(page);
    // A double-click opens that row's written file in the configured text editor.
    connect(lstStatus, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { abrirArquivo(item); });
    layout->addWidget(lstStatus, 1);
    layout->addLayout(fileStateLegend(page));

    pbArquivo = new FileProgressBar(page);
    pbGeral = new QProgressBar(page);
    pbGeral->setValue(0);
    layout->addWidget(pbArquivo);
    layout->addWidget(pbGeral);

    // Enter and the arrows move between the parameter boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{edNome, edCpf, edDataMandato, cbTipoAto,
                                                      edCaminho, edEntidade, edUnidade, edDestino})
        w->installEventFilter(this);
    // The month box is built in the constructor before this page, and gets the same key handling.
    cbMes->installEventFilter(this);
    return page;
}

QWidget* TfrmGeraArquivoTXT::buildLogPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    gridErros = new ErrorLogGrid(page);
    layout->addWidget(gridErros, 1);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), page);
    // Imprimir stays disabled and hidden until a run ends with errors or Cancelar is clicked.
    btImprimir->setEnabled(false);
    btImprimir->hide();
    connect(btImprimir, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::imprimirErros);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btImprimir);
    layout->addLayout(row);
    return page;
}

QWidget* TfrmGeraArquivoTXT::buildChoicePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    lstArquivos = new QListWidget(page);
    // Four columns, filled top to bottom.
    lstArquivos->setFlow(QListView::TopToBottom);
    lstArquivos->setWrapping(true);
    lstArquivos->setResizeMode(QListView::Adjust);
    lstArquivos->setGridSize(QSize(260, 24));
    for (const QString& item : fileChoiceItems()) {
        auto* entry = new QListWidgetItem(item, lstArquivos);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // Every item starts unticked; the constructor's call to marcarTodos then ticks them.
        entry->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(lstArquivos, 1);
    chMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), page);
    // This is set before toggled is connected, so it does not call marcarTodos here; the
    // constructor calls it once the list is filled.
    chMarcarTodos->setChecked(true);
    connect(chMarcarTodos, &QCheckBox::toggled, this, &TfrmGeraArquivoTXT::marcarTodos);
    layout->addWidget(chMarcarTodos);
    layout->addWidget(new QLabel(
        QStringLiteral(u"  Mesmo marcando todos os TXTs o sistema só irá gerar os que forem "
                       u"referentes ao Tipo de Arquivo escolhido."),
        page));
    return page;
}

QWidget* TfrmGeraArquivoTXT::buildSqlPage()
{
    // The SQL page is the read-only memo itself, with the window as parent until addTab takes it
    // into the tab widget.
    memoSql = new QPlainTextEdit(this);
    memoSql->setReadOnly(true);
    memoSql->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoSql->setFont(QFont(QStringLiteral("Monospace")));
    return memoSql;
}

ExportParameters TfrmGeraArquivoTXT::parameters() const
{
    ExportParameters p;
    // A combo with no selection gives an empty string.
    p.monthItem = cbMes->currentIndex() >= 0 ? cbMes->currentText() : QString();
    p.responsibleName = edNome->text();
    p.cpf = edCpf->text();
    p.mandateStart = edDataMandato->text();
    p.legalActType = cbTipoAto->currentIndex() >= 0 ? cbTipoAto->currentText() : QString();
    p.outputFolder = edCaminho->text();
    p.entity = edEntidade->text();
    p.entityName = lbNomeEntidade->text();
    p.managingUnit = edUnidade->text();
    p.destination = edDestino->text();
    p.destinationName = lbNomeDestino->text();
    p.ChRelaciona = ChRelaciona->isChecked();
    p.chLicitacao = chLicitacao->isChecked();
    p.chContas = chContas->isChecked();
    p.chCNPJ = chCNPJ->isChecked();
    // Only unticked names are collected, uppercased. Vetoed items, which marcarTodos unticks and
    // disables, end up in the set as well.
    for (int i = 0; i < lstArquivos->count(); ++i) {
        const QListWidgetItem* item = lstArquivos->item(i);
        if (item->checkState() != Qt::Checked)
            p.untickedFiles.insert(item->text().toUpper());
    }
    return p;
}

void TfrmGeraArquivoTXT::loadParameters()
{
    // Without a parameters file nothing is restored, and SALVA_PARAMETROS saves nothing either.
    if (context_.parametersFile.isEmpty())
        return;
    const ExportParameters p = loadRememberedParameters(context_.parametersFile);
    // An empty remembered name leaves the box as it is; every other field is overwritten even when
    // its remembered value is empty.
    if (!p.responsibleName.isEmpty())
        edNome->setText(p.responsibleName);
    edCpf->setText(p.cpf);
    edDataMandato->setText(p.mandateStart);
    // findText gives -1 for an unknown or empty value, which clears the combo's selection.
    cbTipoAto->setCurrentIndex(cbTipoAto->findText(p.legalActType));
    edCaminho->setText(p.outputFolder);
    edUnidade->setText(p.managingUnit);
    edEntidade->setText(p.entity);
    lbNomeEntidade->setText(p.entityName);
    cbMes->setCurrentIndex(cbMes->findText(p.monthItem));
    edDestino->setText(p.destination);
    lbNomeDestino->setText(p.destinationName);
}

void TfrmGeraArquivoTXT::SALVA_PARAMETROS()
{
    if (context_.parametersFile.isEmpty())
        return;
    try {
        // Saves what the window shows now, as parameters() collects it. A failure is reported, and
        // the caller carries on.
        saveRememberedParameters(context_.parametersFile, parameters());
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TfrmGeraArquivoTXT::showMessage(const UserMessage& message)
{
    UserDialogs::showMessage(this, message);
}

void TfrmGeraArquivoTXT::marcarTodos()
{
    // Vetoed items are disabled and unticked whatever the box says; nothing here enables them
    // again.
    const bool tick = chMarcarTodos->isChecked();
    for (int i = 0; i < lstArquivos->count(); ++i) {
        QListWidgetItem* item = lstArquivos->item(i);
        if (isVetoedItem(item->text())) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TfrmGeraArquivoTXT::focusOn(ParameterField field)
{
    QWidget* target = nullptr;
    switch (field) {
    case ParameterField::Month:
        target = cbMes;
        break;
    case ParameterField::ResponsibleName:
        target = edNome;
        break;
    case ParameterField::Cpf:
        target = edCpf;
        break;
    case ParameterField::OutputFolder:
        target = edCaminho;
        break;
    case ParameterField::Entity:
        target = edEntidade;
        break;
    case ParameterField::Destination:
        target = edDestino;
        break;
    case ParameterField::ManagingUnit:
        target = edUnidade;
        break;
    }
    inExitHandler_ = true; // moving the focus must not run the boxes' exit handlers
    target->setFocus();
    inExitHandler_ = false;
}

void TfrmGeraArquivoTXT::applyEntity(const EntityRow& row)
{
    // chooseEntity decides which of the row's values apply; the optional values it leaves out keep
    // the boxes' current text.
    const EntityChoice choice = chooseEntity(row);
    lbNomeEntidade->setText(choice.name);
    if (choice.responsibleName)
        edNome->setText(*choice.responsibleName);
    if (choice.cpf)
        edCpf->setText(*choice.cpf);
    // A missing or empty managing unit leaves edUnidade unchanged and shows a warning instead.
    if (choice.managingUnit && !choice.managingUnit->isEmpty())
        edUnidade->setText(*choice.managingUnit);
    else
        showMessage(managingUnitWarning());
}

void TfrmGeraArquivoTXT::entidadeExit()
{
    // Skipped while focusOn or a lookup is moving the focus, when there is no database, and while
    // a run exists.
    if (inExitHandler_ || !context_.connection || thread_)
        return;
    // The destination is looked up within the entity, so any change of entity clears it.
    edDestino->clear();
    lbNomeDestino->clear();
    const QString code = edEntidade->text();
    if (code.trimmed().isEmpty()) {
        lbNomeEntidade->clear();
        return;
    }
    // A code that is not a whole number is refused before any query, and the name label keeps its
    // old text.
    if (!isWholeNumber(code)) {
        showMessage(
            attentionMessage(UserMessage::Icon::Information,
                             QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!")));
        return;
    }
    try {
        // An unknown code opens the lookup dialog instead of failing.
        if (const auto row = findEntity(*context_.connection, code))
            applyEntity(*row);
        else
            pesquisaEntidade();
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TfrmGeraArquivoTXT::destinoExit()
{
    if (inExitHandler_ || !context_.connection || thread_)
        return;
    const QString code = edDestino->text();
    if (code.trimmed().isEmpty()) {
        lbNomeDestino->clear();
        return;
    }
    try {
        // The destination is searched for under the entity code currently in edEntidade.
        if (const auto row = findDestination(*context_.connection, edEntidade->text(), code))
            lbNomeDestino->setText(row->DESTI);
        else
            pesquisaDestino();
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TfrmGeraArquivoTXT::pesquisaEntidade()
{
    if (!context_.connection || thread_)
        return;
    // This is set while the dialog is open, so focus moving into the dialog and back does not
    // start the exit handlers. It is cleared only after the focus is back.
    inExitHandler_ = true;
    try {
        TFrmPesquisaEmpresa lookup(allEntities(*context_.connection), this);
        if (lookup.exec() == QDialog::Accepted) {
            if (const auto row = lookup.chosen()) {
                edEntidade->setText(row->EMPRESA.trimmed());
                applyEntity(*row);
            }
        }
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    // The focus goes back to the box whether the dialog was accepted or cancelled or the query
    // failed.
    edEntidade->setFocus();
    inExitHandler_ = false;
}

void TfrmGeraArquivoTXT::pesquisaDestino()
{
    if (!context_.connection || thread_)
        return;
    inExitHandler_ = true;
    try {
        const QString entity = edEntidade->text();
        // A non-numeric entity skips the query and gives an empty list. The no-destinations
        // message is then shown, and the dialog still opens.
        const QList<DestinationRow> rows = isWholeNumber(entity)
                                               ? destinationsOf(*context_.connection, entity)
                                               : QList<DestinationRow>();
        TFrmPesquisaDestino lookup(entity, rows, this);
        if (rows.isEmpty())
            showMessage(TFrmPesquisaDestino::noDestinationsMessage());
        if (lookup.exec() == QDialog::Accepted) {
            if (const auto row = lookup.chosen()) {
                edDestino->setText(row->COD);
                lbNomeDestino->setText(row->DESTI);
            }
        }
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    edDestino->setFocus();
    inExitHandler_ = false;
}

void TfrmGeraArquivoTXT::escolherPasta()
{
    const QString chosen =
        UserDialogs::chooseFolder(this, QStringLiteral("Salvo Arquivos em:"), edCaminho->text());
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(chosen);
    // The folder is stored with native separators and always ends with one; for example, /tmp/out
    // becomes /tmp/out/ on Unix.
    edCaminho->setText(folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator());
}

void TfrmGeraArquivoTXT::alternarSql()
{
    if (paginas->isTabVisible(SqlPage)) {
        paginas->setTabVisible(SqlPage, false);
        paginas->setCurrentIndex(GenerationPage);
    } else {
        paginas->setTabVisible(SqlPage, true);
        paginas->setCurrentIndex(SqlPage);
    }
}

void TfrmGeraArquivoTXT::gerarArquivos()
{
    startRun(false);
}

void TfrmGeraArquivoTXT::conferirMes()
{
    startRun(true);
}

void TfrmGeraArquivoTXT::startRun(bool checkOnly)
{
    // Ignored while a run exists or without a connection.
    if (thread_ || !context_.connection)
        return;
    paginas->setCurrentIndex(GenerationPage);
    const ExportParameters p = parameters();
    // The first problem found is shown; then either the folder dialog opens or the focus moves to
    // the field at fault.
    if (const auto problem = checkParameters(p)) {
        showMessage(problem->message);
        if (problem->opensFolderDialog)
            escolherPasta();
        else
            focusOn(problem->focus);
        return;
    }

    // The period and the court's tables are checked before anything of the last run is cleared
    // or the parameters saved (the run checks them again for the command line).
    try {
        // Called only for its exception; its result is not used.
        periodOf(p.monthItem, Mexer_);
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Information, error.message()));
        return;
    }
    if (const auto missing = reference::missingPublishedTable(context_.refbasFolder)) {
        showMessage(*missing);
        return;
    }

    SALVA_PARAMETROS();
    // Kept in forward-slash form as the folder used to open files and build the import sequence,
    // even if the box is edited later.
    PastaSaida_ = QDir::fromNativeSeparators(edCaminho->text());
    RunSettings settings;
    settings.Mexer = Mexer_;
    settings.refbasFolder = context_.refbasFolder;
    settings.errorLogPath = context_.errorLogPath;
    settings.checkOnly = checkOnly;

    // The last run's results are cleared only here, after every check has passed, so a refused
    // start leaves them on screen.
    pbArquivo->clearFile();
    pbGeral->setValue(0);
    lbTitulo->clear();
    // Gerar and Conferir stay disabled until onRunFinished or cancelar enables them again.
    btGerar->setEnabled(false);
    btConferir->setEnabled(false);
    btImprimir->setEnabled(false);
    btImprimir->hide();
    lstStatus->clear();
    gridErros->clear();
    log_.clear();
    memoSql->clear();

    // The thread's parent is the window. A non-null thread_ marks a run in progress for every
    // other handler here.
    thread_ = new ExportRunThread(*context_.connection, p, settings, this);
    // At every stop the run first waits for the window to handle what it was sent, then for
    // "Cancelar"'s message when one is on screen (connected after the thread's own wait, so
    // it runs after it, on the run's thread).
    hold_ = std::make_shared<RunHold>();
    // The lambda holds its own copy of the shared pointer, so the hold stays valid after
    // hold_.reset() for as long as the connection exists.
    connect(
        thread_, &ExportRunThread::runSynchronise, thread_,
        [hold = hold_] { hold->waitWhileHeld(); }, Qt::DirectConnection);
    connect(thread_, &ExportRunThread::runTitleChanged, lbTitulo, &QLabel::setText);
    connect(thread_, &ExportRunThread::runFileStarted, this, &TfrmGeraArquivoTXT::onFileStarted);
    connect(thread_, &ExportRunThread::runFileFinished, this, &TfrmGeraArquivoTXT::onFileFinished);
    connect(thread_, &ExportRunThread::runFileProgress, pbArquivo, &FileProgressBar::rowsWritten);
    // The maximum is set again from every report, so the bar follows whatever total the run sends.
    connect(thread_, &ExportRunThread::runOverallProgress, this, [this](int done, int total) {
        pbGeral->setMaximum(total);
        pbGeral->setValue(done);
    });
    connect(thread_, &ExportRunThread::runErrorLogged, this, &TfrmGeraArquivoTXT::onErrorLogged);
    connect(thread_, &ExportRunThread::runSqlLogged, memoSql, &QPlainTextEdit::appendPlainText);
    // BlockingQueuedConnection keeps the run's thread waiting until the user dismisses the
    // message, so the run does not move on while a message of its own is on screen.
    connect(
        thread_, &ExportRunThread::runMessage, this,
        [this](const UserMessage& message) { showMessage(message); }, Qt::BlockingQueuedConnection);
    // finished is emitted on the run's thread and reaches the window queued, after the run has
    // returned.
    connect(thread_, &QThread::finished, this, &TfrmGeraArquivoTXT::onRunFinished);
    thread_->start();
}

void TfrmGeraArquivoTXT::onFileStarted(const FileStatusRow& row)
{
    pbArquivo->startFile();
    lstStatus->fileStarted(row);
}

void TfrmGeraArquivoTXT::onFileFinished(const FileStatusRow& row)
{
    // The file bar finishes only when the event matches the last row. A finish without final
    // values counts as 0 records.
    if (lstStatus->fileFinished(row))
        pbArquivo->finishFile(row.hasFinalValues ? row.records : 0);
}

void TfrmGeraArquivoTXT::onErrorLogged(const ErrorEntry& entry)
{
    gridErros->append(entry);
}

void TfrmGeraArquivoTXT::onRunFinished()
{
    if (cancelMessageOpen_) {
        // The run ended while "Cancelar"'s message was up: its own message follows that one.
        finishPending_ = true;
        return;
    }
    // thread_ is cleared before any message is shown, so handlers that run inside the message's
    // event loop see no run.
    ExportRunThread* thread = thread_;
    thread_ = nullptr;
    const RunOutcome outcome = thread->outcome();
    // The log is kept for printing. Without an engine, log_ stays as startRun cleared it.
    if (const ExportRun* engine = thread->engine())
        log_ = engine->log();

    // A refused run did none of its work, so only the two buttons come back.
    if (outcome.result == RunOutcome::Result::Refused) {
        showMessage(outcome.finalMessage);
        btGerar->setEnabled(true);
        btConferir->setEnabled(true);
    } else if (outcome.result == RunOutcome::Result::Failed) {
        // The run stopped at a database or file error; "Cancelar" enables the button again.
        pbArquivo->stopFile();
        showMessage(outcome.finalMessage);
    } else {
        showMessage(outcome.finalMessage);
        if (outcome.HouveErro) {
            paginas->setTabVisible(LogPage, true);
            paginas->setCurrentIndex(LogPage);
            btImprimir->setEnabled(true);
            btImprimir->show();
        } else {
            paginas->setCurrentIndex(GenerationPage);
            btImprimir->hide();
        }
        btGerar->setEnabled(true);
        btConferir->setEnabled(true);
        // A file cancelled as it began is still written to its end.
        if (pbArquivo->isBusy())
            pbArquivo->finishFile(pbArquivo->rows());
        pbGeral->setValue(pbGeral->maximum());
    }
    // deleteLater is used because this may be running from the thread's own finished signal.
    thread->deleteLater();
    // This drops only the window's reference; the synchronise lambda keeps its own copy until the
    // thread is deleted.
    hold_.reset();
    emit runEnded(outcome);
    // Set by closeEvent. thread_ is now null, so this close goes through closeEvent normally and
    // saves the parameters.
    if (closeWhenDone_)
        frame()->close();
}

QWidget* TfrmGeraArquivoTXT::frame()
{
    // Inside an MDI area it is the subwindow that has to close; otherwise the widget itself
    // closes.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void TfrmGeraArquivoTXT::cancelar()
{
    // A second click while the message is up does nothing.
    if (cancelMessageOpen_)
        return;
    // The buttons come back at once, but startRun still refuses while thread_ is set, so they
    // cannot start a second run.
    btCancelar->setEnabled(true);
    btGerar->setEnabled(true);
    btConferir->setEnabled(true);
    btImprimir->setEnabled(true);
    // With no errors logged no message is shown: the cancel is only requested, and the run stops
    // at its next stop.
    if (gridErros->entryCount() == 0) {
        if (thread_)
            thread_->requestCancel();
        return;
    }
    // The click's message comes first: the run waits at its next stop until the user has read
    // it, and only then learns of the cancel; what it says next ("Operação Cancelada!!", the
    // final message) follows.
    const std::shared_ptr<RunHold> hold = hold_;
    // The run may already have ended and hold_ been reset; then only the message is shown.
    if (hold)
        hold->hold();
    cancelMessageOpen_ = true;
    showMessage(
        attentionMessage(UserMessage::Icon::Warning,
                         QStringLiteral(u"Ocorreram Erros na Geração dos Arquivos, Clique em "
                                        u"Visualizar Erros para Conferir!")));
    // Cleared as soon as the modal message returns; a finish that arrived meanwhile was put off
    // through finishPending_.
    cancelMessageOpen_ = false;
    btImprimir->show();
    if (thread_)
        thread_->requestCancel();
    // Released after requestCancel, so the run finds the cancel as soon as it moves past its stop.
    if (hold)
        hold->release();
    // The finish that was put off runs now, so its final message follows the one just shown.
    if (finishPending_) {
        finishPending_ = false;
        onRunFinished();
    }
}

void TfrmGeraArquivoTXT::abrirArquivo(QTreeWidgetItem* item)
{
    // NoData rows have no file to open; rows in any other state are tried.
    if (!item || FileStatusList::stateOf(item) == FileState::NoData)
        return;
    // Uses the last run's folder, or the box's folder when no run has started in this window.
    const QString path = QDir(PastaSaida_.isEmpty() ? edCaminho->text() : PastaSaida_)
                             .filePath(item->text(FileStatusList::ColFile));
    // A file that does not exist is ignored without a message.
    if (!QFileInfo::exists(path))
        return;
    const QString editor = editorPath(context_.settingsFile).trimmed();
    if (editor.isEmpty()) {
        showMessage(attentionMessage(
            UserMessage::Icon::Information,
            QStringLiteral(u"Aplicativo para abrir o Arquivo ainda não foi definido.\r\rObs.: "
                           u"Para Defini-lo entre no menu \"Utilitários\" e escolha a opção "
                           u"\r\"Caminho do Editor de Textos\".")));
        return;
    }
    // An editor that is not there shows nothing, as before.
    openWithEditor(editor, path);
}

void TfrmGeraArquivoTXT::sequenciaImportacao()
{
    // PastaSaida_ stays empty until a run starts in this window; the listing is built from it as
    // it is.
    TfrmSequenciaImportacao listing(buildImportSequenceListing(PastaSaida_), this);
    listing.exec();
}

void TfrmGeraArquivoTXT::verificarUnidade()
{
    if (!context_.connection || thread_)
        return;
    try {
        // The installation is read once here for the year and again below for the report.
        const QString year = readInstallation(*context_.connection).mexer;
        const UnitCheckResult result = checkBudgetUnits(*context_.connection, year);
        // With no problems a message is shown instead of the report.
        if (result.problems.isEmpty()) {
            showMessage(noUnitProblemsMessage());
            return;
        }
        previewReport(buildProblemsReport(result, readInstallation(*context_.connection)), this);
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TfrmGeraArquivoTXT::imprimirErros()
{
    if (!context_.connection || thread_)
        return;
    try {
        // Behind the preview until it closes, as while the report is prepared.
        const WaitWindowScope wait(this);
        previewReport(buildErrorReport(log_, readInstallation(*context_.connection)), this);
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TfrmGeraArquivoTXT::closeEvent(QCloseEvent* event)
{
    if (thread_) {
        // The run ends at its next stop; the window closes then.
        closeWhenDone_ = true;
        thread_->requestCancel();
        // Ignoring the event keeps the window open; onRunFinished closes it through frame() once
        // the run ends.
        event->ignore();
        return;
    }
    // The run saves the log itself; only the parameters are left to write.
    SALVA_PARAMETROS();
    event->accept();
}

bool TfrmGeraArquivoTXT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter and Down move the focus on and are consumed, so the watched box never
        // receives them; the month combo does not change its item on Down.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !inExitHandler_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup (the lookup, a message) does not leave the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Queued so the lookup runs after the focus change has finished, not inside this
            // event.
            if (watched == edEntidade)
                QMetaObject::invokeMethod(this, &TfrmGeraArquivoTXT::entidadeExit,
                                          Qt::QueuedConnection);
            else if (watched == edDestino)
                QMetaObject::invokeMethod(this, &TfrmGeraArquivoTXT::destinoExit,
                                          Qt::QueuedConnection);
        }
    }
    // Every other event, and any key not handled above, goes on to the normal processing.
    return QWidget::eventFilter(watched, event);
}

} // namespace sigfis::gui
