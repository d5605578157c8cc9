/*
 * Runs a modal register of responsible persons with a record page that edits one row through cds_
 * and a list page that shows list_ in a grid through listModel_. Opening a list row reads its
 * EMPRESA and CODIGO, opens that one record in cds_, and showRecord copies its fields into the
 * widgets. inserir and alterar put cds_ into edit and the form into edit mode. ok writes the
 * widgets back into cds_ and posts, excluir removes, and cancelar drops the edit; ok on success
 * and excluir in every case reload the list. Navigation, list opening, alterar and excluir do
 * nothing while cds_ is editing.
 */
#include "people/gui/TFrmCadResponsaveis.h"

#include "app/AppError.h"
#include "app/SuiteRecords.h"
#include "app/db/Connection.h"
#include "frames/EditGridWindow.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "frames/RegisterModes.h"
#include "frames/TFrmPesquisa.h"
#include "frames/UserDialogs.h"
#include "people/ResponsibleImports.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigfis::gui {

using people::ListSearch;
using people::RecordField;

TFrmCadResponsaveis::TFrmCadResponsaveis(Connection& connection, const QString& settingsFile,
                                         LockCheck lockCheck, QWidget* parent)
    : QDialog(parent), connection_(connection), settingsFile_(settingsFile),
      lockCheck_(std::move(lockCheck)), cds_(connection), list_(people::listTable())
{
    setObjectName(QStringLiteral("FrmCadResponsaveis"));
    setWindowTitle(QStringLiteral(u"Cadastro de Responsáveis"));
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    btnInserir = new QPushButton(QStringLiteral("&Inserir"), this);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnAjuda = new QPushButton(QStringLiteral("?"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir, btnAjuda})
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    pages = new QTabWidget(this);
    pages->addTab(buildRecordPage(), QStringLiteral(" Cadastro "));
    pages->addTab(buildListPage(), QStringLiteral(" Visualizar "));
    layout->addWidget(pages, 1);

    auto* bottom = new QHBoxLayout;
    btnPrimeiro = new QPushButton(QStringLiteral("|<"), this);
    btnPrimeiro->setObjectName(QStringLiteral("btnPrimeiro"));
    btnAnterior = new QPushButton(QStringLiteral("<"), this);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProximo = new QPushButton(QStringLiteral(">"), this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnUltimo = new QPushButton(QStringLiteral(">|"), this);
    btnUltimo->setObjectName(QStringLiteral("btnUltimo"));
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) {
        b->setFixedWidth(40);
        bottom->addWidget(b);
    }
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnOk, btnVoltar, btnCancelar}) {
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    // Enter belongs to the fields, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(btnInserir, &QPushButton::clicked, this, &TFrmCadResponsaveis::inserir);
    connect(btnAlterar, &QPushButton::clicked, this, &TFrmCadResponsaveis::alterar);
    connect(btnExcluir, &QPushButton::clicked, this, &TFrmCadResponsaveis::excluir);
    connect(btnOk, &QPushButton::clicked, this, &TFrmCadResponsaveis::ok);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadResponsaveis::cancelar);
    // Voltar closes the dialog through reject directly, without going through cancelar.
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { navigate(Move::First); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { navigate(Move::Prior); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { navigate(Move::Next); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { navigate(Move::Last); });
    resize(720, 460);
}

TFrmCadResponsaveis::~TFrmCadResponsaveis() = default;

QWidget* TFrmCadResponsaveis::buildRecordPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // One width for the labels of the page and of the panel of the two lists, so they line up.
    const auto label = [](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setFixedWidth(180);
        return l;
    };
    edCodigo = new QLineEdit(page);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    // The code field is filled from cds_ or from newNumber_, never from the keyboard.
    edCodigo->setReadOnly(true); // the number is given, never typed
    edCodigo->setMaximumWidth(90);
    form->addRow(label(QStringLiteral(u"Código:"), page), edCodigo);

    auto* entityRow = new QHBoxLayout;
    edEmpresa = new QLineEdit(page);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setMaximumWidth(90);
    btnPesqEmpresa = new QToolButton(page);
    btnPesqEmpresa->setObjectName(QStringLiteral("btnPesqEmpresa"));
    btnPesqEmpresa->setText(QStringLiteral("..."));
    btnPesqEmpresa->setAutoRaise(true);
    lbNomeEmpresa = new QLabel(page);
    lbNomeEmpresa->setObjectName(QStringLiteral("lbNomeEmpresa"));
    entityRow->addWidget(edEmpresa);
    entityRow->addWidget(btnPesqEmpresa);
    entityRow->addWidget(lbNomeEmpresa, 1);
    form->addRow(label(QStringLiteral("Entidade:"), page), entityRow);

    edNome = new QLineEdit(page);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(60);
    form->addRow(label(QStringLiteral(u"Nome do Responsável:"), page), edNome);
    edMatricula = new QLineEdit(page);
    edMatricula->setObjectName(QStringLiteral("edMatricula"));
    edMatricula->setMaxLength(30);
    form->addRow(label(QStringLiteral(u"Nº da Matricula:"), page), edMatricula);

    pnlTipos = new QWidget(page);
    pnlTipos->setObjectName(QStringLiteral("pnlTipos"));
    auto* types = new QFormLayout(pnlTipos);
    types->setContentsMargins(0, 0, 0, 0);
    cboTipoRelat = new QComboBox(pnlTipos);
    cboTipoRelat->setObjectName(QStringLiteral("cboTipoRelat"));
    cboTipoRelat->addItems(people::signatureTypes());
    // Index -1 leaves the combobox blank, so a cleared or new record shows no signature type.
    cboTipoRelat->setCurrentIndex(-1);
    types->addRow(label(QStringLiteral("Tipo de Assinatura"), pnlTipos), cboTipoRelat);
    auto* respRow = new QHBoxLayout;
    cboTipoResp = new QComboBox(pnlTipos);
    cboTipoResp->setObjectName(QStringLiteral("cboTipoResp"));
    // Starts with the responsibility types for an empty signature type; signatureTypeChanged
    // replaces this list whenever the signature type changes.
    cboTipoResp->addItems(people::responsibilityTypesFor(QString()));
    cboTipoResp->setCurrentIndex(-1);
    cboTipoResp->setMinimumWidth(260);
    lbAnexos = new QLabel(pnlTipos);
    lbAnexos->setObjectName(QStringLiteral("lbAnexos"));
    lbAnexos->setStyleSheet(QStringLiteral("color: #1f3b5a; font-weight: bold;"));
    respRow->addWidget(cboTipoResp);
    respRow->addWidget(lbAnexos, 1);
    types->addRow(label(QStringLiteral("Tipo de Responsabilidade:"), pnlTipos), respRow);
    form->addRow(pnlTipos);

    edCargo = new QLineEdit(page);
    edCargo->setObjectName(QStringLiteral("edCargo"));
    edCargo->setMaxLength(50);
    form->addRow(label(QStringLiteral("Cargo:"), page), edCargo);

    // eventFilter turns Enter, Return and Down into a move to the next field and Up into a move to
    // the previous one in these five line edits.
    for (QLineEdit* e : {edCodigo, edEmpresa, edNome, edMatricula, edCargo})
        e->installEventFilter(this);
    // Because the filter swallows Return, editingFinished here fires when focus leaves the field,
    // and entityLeft then looks the entity up.
    connect(edEmpresa, &QLineEdit::editingFinished, this, &TFrmCadResponsaveis::entityLeft);
    connect(btnPesqEmpresa, &QToolButton::clicked, this, &TFrmCadResponsaveis::searchEntity);
    // currentIndexChanged fires for programmatic index changes as well as for the user's.
    connect(cboTipoRelat, &QComboBox::currentIndexChanged, this,
            &TFrmCadResponsaveis::signatureTypeChanged);
    connect(cboTipoResp, &QComboBox::currentIndexChanged, this,
            &TFrmCadResponsaveis::responsibilityTypeChanged);
    return page;
}

QWidget* TFrmCadResponsaveis::buildListPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Campo para Pesquisa:"), page));
    edPesquisa = new QLineEdit(page);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setProperty(browseControl, true);
    search->addWidget(edPesquisa, 1);
    rbCodigo = new QRadioButton(QStringLiteral(u"&Código"), page);
    rbDescricao = new QRadioButton(QStringLiteral(u"&Descrição"), page);
    // A search with neither button changed runs by description; pesquisar maps the radio buttons
    // to ListSearch.
    rbDescricao->setChecked(true);
    search->addWidget(rbCodigo);
    search->addWidget(rbDescricao);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), page);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    search->addWidget(btnPesquisar);
    layout->addLayout(search);

    grid = new GridView(page);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model shows list_ itself, so list_ is only changed between beginChange and endChange.
    listModel_ = new EditableTableModel(list_, this);
    listModel_->setLookRule([](int row, int, bool selected) {
        return listCellLook(ListStyle::Register, row, selected);
    });
    grid->setModel(listModel_);
    layout->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    lbContagem = new QLabel(page);
    lbContagem->setObjectName(QStringLiteral("lbContagem"));
    foot->addWidget(lbContagem);
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral(u"Clique no título da coluna para ordenar"), page));
    layout->addLayout(foot);

    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmCadResponsaveis::pesquisar);
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openListRow(index.row()); });
    // Keeps the model's current row in step with the grid's current index, -1 when no index is
    // current.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                listModel_->setCurrentRow(current.isValid() ? current.row() : -1);
            });
    // A click on a column title sorts list_ by that column through sortList.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmCadResponsaveis::sortList);
    return page;
}

void TFrmCadResponsaveis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // shown_ makes FormShow run only on the first show; showing the dialog again neither reimports
    // nor reloads.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFrmCadResponsaveis::FormShow()
{
    // A failed import from the entities is reported but does not stop the import from the settings
    // file or the loading of the list.
    try {
        people::importFromEntities(connection_);
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    // No AppError is caught around this import, so an error here leaves FormShow before the list
    // is loaded.
    people::importFromSettings(connection_, settingsFile_);
    pages->setCurrentIndex(0);
    loadList();
    browseMode();
}

void TFrmCadResponsaveis::closeEvent(QCloseEvent* event)
{
    // Closing drops the open record and empties the list.
    cds_.close();
    list_.clear();
    QDialog::closeEvent(event);
}

bool TFrmCadResponsaveis::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled; every other event goes to QDialog's filter.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            // The entity is looked up as the focus leaves it.
            focusNextChild();
            // Returning true swallows the key, so the line edit never receives it.
            return true;
        case Qt::Key_Up:
            focusPreviousChild();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCadResponsaveis::browseMode()
{
    MODO_CONSULTA(this);
    // The type panel is switched apart from the mode macro: disabled in browse mode, enabled in
    // edit mode.
    pnlTipos->setEnabled(false);
}

void TFrmCadResponsaveis::editMode()
{
    MODO_EDICAO(this);
    pnlTipos->setEnabled(true);
}

void TFrmCadResponsaveis::showMessage(const UserMessage& message)
{
    UserDialogs::showMessage(this, message);
}

void TFrmCadResponsaveis::showMessages(const UserMessages& messages)
{
    for (const UserMessage& message : messages)
        showMessage(message);
}

void TFrmCadResponsaveis::loadList(ListSearch search, const QString& text)
{
    const BoundCondition statement = people::listStatement(search, text);
    // The reload is bracketed by beginChange and endChange so the grid sees one change rather than
    // a half-loaded table.
    listModel_->beginChange();
    // A failed load leaves an empty list; the error is kept and shown only after the model, grid
    // and count label are updated, so the modal message appears over an already consistent view.
    std::optional<AppError> failure;
    try {
        list_.load(connection_, statement.sql, statement.params);
    } catch (const AppError& error) {
        list_.clear();
        failure = error;
    }
    // Any earlier sort no longer applies to the freshly loaded rows, and no row is current.
    order_.reset();
    listModel_->setCurrentRow(-1);
    listModel_->endChange();
    // listOpen_ lets navigate load the list once if it has never been loaded.
    listOpen_ = true;
    grid->fitColumns(2);
    // For 5 rows the label reads ".: 5 Registros encontrados."; after a failed load it reads 0.
    lbContagem->setText(QStringLiteral(".: ") + QString::number(list_.rowCount()) +
                        QStringLiteral(" Registros encontrados."));
    if (failure)
        showMessage(attentionMessage(UserMessage::Icon::Error, failure->message()));
}

void TFrmCadResponsaveis::clearRecord()
{
    for (QLineEdit* e : {edCodigo, edEmpresa, edNome, edMatricula, edCargo})
        e->clear();
    lbNomeEmpresa->clear();
    cboTipoRelat->setCurrentIndex(-1);
    cboTipoResp->setCurrentIndex(-1);
    lbAnexos->clear();
}

void TFrmCadResponsaveis::showRecord()
{
    if (!cds_.hasRecord()) {
        clearRecord();
        return;
    }
    edCodigo->setText(cds_.text(u"CODIGO"));
    edEmpresa->setText(cds_.text(u"EMPRESA"));
    edNome->setText(cds_.text(u"NOME"));
    edMatricula->setText(cds_.text(u"MATRICULA"));
    edCargo->setText(cds_.text(u"CARGO"));
    // The signature type is set first and signatureTypeChanged refills cboTipoResp for it; only
    // then can the stored TIPO_RESP be found. findText gives -1 for text not in the list, which
    // leaves the combobox blank.
    cboTipoRelat->setCurrentIndex(cboTipoRelat->findText(cds_.text(u"TIPO_RELAT")));
    // Called directly because setCurrentIndex emits no signal when the index does not change, and
    // the responsibility list must still match the shown record.
    signatureTypeChanged();
    cboTipoResp->setCurrentIndex(cboTipoResp->findText(cds_.text(u"TIPO_RESP")));
    responsibilityTypeChanged();
    // An entity that is not found or fails to load leaves the name label empty, with no message.
    try {
        lbNomeEmpresa->setText(
            people::entityName(connection_, edEmpresa->text()).value_or(QString()));
    } catch (const AppError&) {
        lbNomeEmpresa->clear();
    }
}

void TFrmCadResponsaveis::signatureTypeChanged()
{
    const QString shown = cboTipoResp->currentText();
    // Clearing and refilling would fire responsibilityTypeChanged on every step; the blocker mutes
    // it and the hint is refreshed once at the end.
    const QSignalBlocker block(cboTipoResp);
    cboTipoResp->clear();
    cboTipoResp->addItems(people::responsibilityTypesFor(cboTipoRelat->currentText()));
    // The chosen responsibility type is kept when the new list holds it; otherwise findText gives
    // -1 and the combobox becomes blank, with an empty-type hint.
    cboTipoResp->setCurrentIndex(cboTipoResp->findText(shown));
    responsibilityTypeChanged();
}

void TFrmCadResponsaveis::responsibilityTypeChanged()
{
    lbAnexos->setText(people::annexHint(cboTipoResp->currentText()));
}

void TFrmCadResponsaveis::entityLeft()
{
    // The lookup runs only while a record is in edit, only when the field is not blank and never
    // while a search is already open.
    if (lookingUpEntity_ || !cds_.isEditing() || edEmpresa->text().trimmed().isEmpty())
        return;
    std::optional<QString> name;
    try {
        name = people::entityName(connection_, edEmpresa->text());
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    if (name)
        lbNomeEmpresa->setText(*name);
    else
        searchEntity();
}

void TFrmCadResponsaveis::searchEntity()
{
    if (lookingUpEntity_)
        return;
    // The flag stops re-entry: the modal search and the focus changes around it can make edEmpresa
    // emit editingFinished again, which would call entityLeft and open a second search.
    lookingUpEntity_ = true;
    try {
        TFrmPesquisaEmpresa lookup(allEntities(connection_), this);
        if (lookup.exec() == QDialog::Accepted) {
            if (const auto row = lookup.chosen()) {
                // The chosen code is trimmed before it goes into the field; ok trims it again
                // before writing.
                edEmpresa->setText(row->EMPRESA.trimmed());
                lbNomeEmpresa->setText(row->NOME);
            }
        }
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    // Focus goes back to the entity field only when that field is enabled.
    if (edEmpresa->isEnabled())
        edEmpresa->setFocus();
    lookingUpEntity_ = false;
}

void TFrmCadResponsaveis::inserir()
{
    try {
        // The number is taken before append; if either call throws, the form is left exactly as it
        // was.
        newNumber_ = people::nextPersonNumber(connection_);
        cds_.append();
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    pages->setCurrentIndex(0);
    editMode();
    clearRecord();
    // newNumber_ is kept so that ok can write it as CODIGO when the insert is posted.
    edCodigo->setText(QString::number(newNumber_));
    edEmpresa->setFocus();
}

void TFrmCadResponsaveis::alterar()
{
    // Only a shown record that is not already in edit can be altered; its CODIGO is never
    // rewritten.
    if (!cds_.hasRecord() || cds_.isEditing())
        return;
    cds_.edit();
    pages->setCurrentIndex(0);
    editMode();
    edNome->setFocus();
}

bool TFrmCadResponsaveis::ok()
{
    // Returns true only when the record was posted; every failure leaves the form in edit mode.
    if (!cds_.isEditing())
        return false;
    if (const auto failure = people::validateRecord(edEmpresa->text(), edNome->text(),
                                                    cboTipoRelat->currentText(), edCargo->text())) {
        showMessage(people::plainMessage(failure->message));
        pages->setCurrentIndex(0);
        // The record page is shown and focus goes to the field the validation named.
        switch (failure->field) {
        case RecordField::Entity:
            edEmpresa->setFocus();
            break;
        case RecordField::Name:
            edNome->setFocus();
            break;
        case RecordField::SignatureType:
            cboTipoRelat->setFocus();
            break;
        case RecordField::Position:
            edCargo->setFocus();
            break;
        }
        return false;
    }
    try {
        // EMPRESA is written trimmed; the other fields are written as typed.
        cds_.setValue(u"EMPRESA", edEmpresa->text().trimmed());
        // CODIGO is set only for an insert, from the number inserir reserved; an edited record
        // keeps the number it already had.
        if (cds_.state() == people::CdsResponsavel::State::Insert)
            cds_.setValue(u"CODIGO", newNumber_);
        cds_.setValue(u"NOME", edNome->text());
        cds_.setValue(u"MATRICULA", edMatricula->text());
        cds_.setValue(u"TIPO_RELAT", cboTipoRelat->currentText());
        cds_.setValue(u"TIPO_RESP", cboTipoResp->currentText());
        cds_.setValue(u"CARGO", edCargo->text());
    } catch (const AppError& error) {
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        edEmpresa->setFocus();
        return false;
    }
    // An empty list of messages means the post was accepted; any message means it was refused.
    const UserMessages refused = cds_.post(lockCheck_);
    if (!refused.isEmpty()) {
        // The record stays as typed, still in edit, for the user to correct.
        showMessages(refused);
        return false;
    }
    browseMode();
    // The list is reloaded so the new or changed row appears in it.
    loadList();
    return true;
}

void TFrmCadResponsaveis::excluir()
{
    if (!cds_.hasRecord() || cds_.isEditing())
        return;
    // One click must not lose a person: the deletion is confirmed first.
    const QString question = people::deleteQuestion(cds_.text(u"NOME"));
    // A question set through setDeleteQuestion replaces the message box; the box defaults to No.
    const bool confirmed = askDelete_
                               ? askDelete_(this, question)
                               : QMessageBox::question(this, QStringLiteral(u"Atenção"), question,
                                                       QMessageBox::Yes | QMessageBox::No,
                                                       QMessageBox::No) == QMessageBox::Yes;
    if (!confirmed)
        return;
    // An empty list means the person was removed.
    const UserMessages refused = cds_.remove(lockCheck_);
    if (refused.isEmpty()) {
        clearRecord();
        // After a deletion no record is open, so the form stays blank until another row is opened.
        cds_.close();
        showMessage(people::deletedMessage());
    } else {
        showMessage(people::deleteFailedMessage());
        // On a refused deletion the stored record is shown again. Browse mode and a list reload
        // follow in both cases.
        showRecord();
    }
    browseMode();
    loadList();
}

void TFrmCadResponsaveis::cancelar()
{
    cds_.cancel();
    browseMode();
    showRecord();
    // The entity name stays empty after a cancel, even when showRecord has just filled it.
    lbNomeEmpresa->clear();
}

void TFrmCadResponsaveis::pesquisar()
{
    // The search is by code when rbCodigo is checked, by description otherwise; the text is passed
    // as typed.
    loadList(rbCodigo->isChecked() ? ListSearch::Code : ListSearch::Description,
             edPesquisa->text());
}

int TFrmCadResponsaveis::listRowOfShownRecord() const
{
    if (!cds_.hasRecord())
        return -1;
    // The list row is found by comparing CODIGO text only, so the first row with that code wins;
    // -1 when no record is shown or the list does not hold it.
    const QString code = cds_.text(u"CODIGO");
    for (int row = 0; row < list_.rowCount(); ++row) {
        if (list_.text(row, u"CODIGO") == code)
            return row;
    }
    return -1;
}

void TFrmCadResponsaveis::openListRow(int row)
{
    // Rows out of range and double clicks during an edit are ignored.
    if (row < 0 || row >= list_.rowCount() || cds_.isEditing())
        return;
    try {
        // The record is opened by its EMPRESA and CODIGO read from the list row. A failure keeps
        // the previous form and page.
        cds_.open(list_.value(row, u"EMPRESA").toLongLong(),
                  list_.value(row, u"CODIGO").toLongLong());
    } catch (const AppError&) {
        showMessage(people::openFailedMessage());
        return;
    }
    showRecord();
    pages->setCurrentIndex(0);
}

void TFrmCadResponsaveis::navigate(Move move)
{
    if (cds_.isEditing())
        return;
    if (!listOpen_)
        loadList();
    const int count = list_.rowCount();
    if (count == 0)
        return;
    // With 5 rows and the shown record at row 2: First 0, Prior 1, Next 3, Last 4. With the shown
    // record absent from the list (current -1), Prior and Next both go to row 0; at row 4, Next
    // stays at 4.
    const int current = listRowOfShownRecord();
    int target = 0;
    switch (move) {
    case Move::First:
        target = 0;
        break;
    case Move::Prior:
        target = qMax(current - 1, 0);
        break;
    case Move::Next:
        target = current < 0 ? 0 : qMin(current + 1, count - 1);
        break;
    case Move::Last:
        target = count - 1;
        break;
    }
    // The grid's current index and the model's current row are both moved to the target row before
    // the record is opened.
    grid->setCurrentIndex(listModel_->index(target, 0));
    listModel_->setCurrentRow(target);
    try {
        cds_.open(list_.value(target, u"EMPRESA").toLongLong(),
                  list_.value(target, u"CODIGO").toLongLong());
    } catch (const AppError&) {
        showMessage(people::openFailedMessage());
        return;
    }
    showRecord();
    browseMode();
}

void TFrmCadResponsaveis::sortList(int gridColumn)
{
    if (list_.rowCount() == 0 || gridColumn < 0 || gridColumn >= listModel_->columnCount())
        return;
    const int column = listModel_->tableColumn(gridColumn);
    // ORDENA_GRADE takes the previous order and the clicked column's name and gives the new order,
    // whose descending flag directs the sort.
    order_ = ORDENA_GRADE(order_, list_.description().columns.at(column).name);
    listModel_->beginChange();
    list_.sortBy(column, order_->descending);
    listModel_->endChange();
    // After a sort the first row becomes current, but the open record in cds_ is not changed.
    grid->setCurrentIndex(listModel_->index(0, gridColumn));
    listModel_->setCurrentRow(0);
}

} // namespace sigfis::gui
