/*
 * A dialog that relates the suite's chart of accounts to the court's chart. mapping_ holds the
 * rows and their state, and model_ presents it to grid_. Each change to mapping_ sits between
 * model_->beginChange() and endChange() so the view is rebuilt from it. FormShow runs only at the
 * first show: it opens the mapping from the database and attaches the court's chart when its file
 * exists. F2 picks a court account through TFLTCE, and the checkbox limits the list to unrelated
 * rows. Save, Import and Export go through mapping_, and their errors are caught and shown as
 * messages.
 */
#include "mapping/gui/TFPlanoContas.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "frames/EditGridWindow.h"
#include "frames/GridView.h"
#include "frames/Tfrmaguarde.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"
#include "mapping/gui/AccountMappingModel.h"
#include "mapping/gui/FileDialogs.h"
#include "mapping/gui/TFLTCE.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sigfis::gui {

namespace {

// The "\r" splits the heading over two lines; shown() turns it into a newline before it reaches a
// label.
const QString kHeading =
    QStringLiteral(u"  Relacionamento dos Códigos do \r  Plano de Contas VESK com o SIGFIS");

QString shown(QString text)
{
    // "\r\n" is replaced first so it gives one newline, not two: "Importar\r\nRelacionamento"
    // becomes "Importar\nRelacionamento".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QPushButton* flatButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(shown(text), parent);
    button->setObjectName(name);
    button->setFlat(true);
    // With autoDefault off, Enter in the grid never presses these buttons.
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; "
                                         "padding: 4px 10px; } QPushButton:hover { "
                                         "background: #2d5580; }"));
    return button;
}

} // namespace

TFPlanoContas::TFPlanoContas(const MappingContext& context, QWidget* parent)
    : QDialog(parent), context_(context), mapping_(context.refbasFolder)
{
    setObjectName(QStringLiteral("FPlanoContas"));
    setWindowTitle(QStringLiteral("(VESK - SIGFIS)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title panel with the two exchange buttons at its right.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("titleBand"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("#titleBand { background: #1f3b5a; }"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 8, 0);
    heading_ = makeTitlePanel(shown(kHeading), top);
    topLayout->addWidget(heading_, 1);
    btnImportar_ = flatButton(QStringLiteral("Importar\r\nRelacionamento"),
                              QStringLiteral("btnImportar"), top);
    btnExportar_ = flatButton(QStringLiteral("Exportar\r\nRelacionamento"),
                              QStringLiteral("btnExportar"), top);
    topLayout->addWidget(btnImportar_);
    topLayout->addWidget(btnExportar_);
    layout->addWidget(top);

    grid_ = new GridView(this);
    model_ = new AccountMappingModel(mapping_, this);
    grid_->setModel(model_);
    grid_->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The model's current row follows the grid's, with -1 when none is current.
                model_->setCurrentRow(current.isValid() ? current.row() : -1);
                refreshDescription();
            });
    connect(grid_, &GridView::functionKey, this, [this](int key) {
        if (key == Qt::Key_F2)
            localizarConta();
    });
    // The filter refreshes the description after each key released in the grid.
    grid_->installEventFilter(this);
    // What the code rule says is shown once the edit is over; a row the edit took out of the
    // filtered list leaves it then.
    connect(model_, &AccountMappingModel::codeEdited, this, [this](const UserMessages& messages) {
        // The zero-delay timer runs this once the edit has returned to the event loop. The
        // messages are captured by value because the slot's argument is gone by then.
        QTimer::singleShot(0, this, [this, messages] {
            showMessages(messages);
            if (mapping_.onlyUnrelated()) {
                const int row = currentRow();
                model_->settle();
                // qMin keeps the same index or moves to the new last row. Example: row 5 when the
                // list shrinks to 5 rows selects row 4. An empty list gives -1, which clears the
                // selection.
                selectRow(qMin(row, model_->rowCount() - 1));
                refreshStatus();
            }
            refreshDescription();
        });
    });

    layout->addWidget(makeDescriptionPanel(description_, this));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    auto* hint = new QLabel(QStringLiteral("F2 - Localizar Plano de Contas TCE"), bar);
    hint->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b5a;"));
    barLayout->addWidget(hint);
    barLayout->addSpacing(16);
    chSemRelacionamento_ = new QCheckBox(QStringLiteral("Mostrar Itens sem Relacionamento"), bar);
    chSemRelacionamento_->setObjectName(QStringLiteral("chSemRelacionamento"));
    barLayout->addWidget(chSemRelacionamento_);
    barLayout->addStretch();
    btnSalvar_ = new QPushButton(QStringLiteral("&Salvar"), bar);
    btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
    btnFechar_ = new QPushButton(QStringLiteral("&Fechar"), bar);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* button : {btnSalvar_, btnFechar_}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        barLayout->addWidget(button);
    }
    layout->addWidget(bar);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusBar"));
    status_->setContentsMargins(8, 3, 8, 3);
    status_->setStyleSheet(QStringLiteral("border-top: 1px solid #b0b0b0;"));
    layout->addWidget(status_);

    connect(btnSalvar_, &QPushButton::clicked, this, &TFPlanoContas::salvar);
    connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExportar_, &QPushButton::clicked, this, &TFPlanoContas::exportar);
    connect(btnImportar_, &QPushButton::clicked, this, &TFPlanoContas::importar);
    connect(chSemRelacionamento_, &QCheckBox::toggled, this,
            &TFPlanoContas::mostrarSemRelacionamento);
    resize(900, 600);
}

TFPlanoContas::~TFPlanoContas() = default;

void TFPlanoContas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // shown_ makes FormShow run once; showing the dialog again after hiding it does not reload.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFPlanoContas::FormShow()
{
    // The open sits between begin and end, and endChange runs even when open throws, so the grid
    // always shows whatever mapping_ holds.
    model_->beginChange();
    QString failure;
    try {
        mapping_.open(*context_.connection);
    } catch (const AppError& error) {
        failure = error.message();
    }
    model_->endChange();
    grid_->fitColumns(2);
    refreshStatus();
    if (!failure.isEmpty())
        showError(failure);

    const QString chart = mapping_.courtChartPath();
    // Without the file the user only gets a message, and no court chart is set here.
    if (QFileInfo::exists(chart)) {
        try {
            mapping_.setCourtChart(context_.courtTables->load(chart, QStringLiteral("CONTA"),
                                                              mapping::courtChartFields()));
        } catch (const AppError& error) {
            // On a load error the court chart is cleared.
            mapping_.setCourtChart(nullptr);
            showError(error.message());
        }
    } else {
        showMessages({mapping::missingCourtChartMessage()});
    }
    model_->repaintRow(0);
    // An empty model makes selectRow clear the selection instead.
    selectRow(0);
}

bool TFPlanoContas::courtChartExists() const
{
    return QFileInfo::exists(mapping_.courtChartPath());
}

int TFPlanoContas::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFPlanoContas::selectRow(int row)
{
    // An out-of-range row, including -1, clears both the grid's and the model's current row.
    if (row < 0 || row >= model_->rowCount()) {
        grid_->setCurrentIndex(QModelIndex());
        model_->setCurrentRow(-1);
    } else {
        // The column is kept but never left of kCodeColumn, so a new row is entered at the code
        // column or to its right.
        const int column = qMax(grid_->currentIndex().column(), AccountMappingModel::kCodeColumn);
        grid_->setCurrentIndex(model_->index(row, column));
        model_->setCurrentRow(row);
    }
    refreshDescription();
}

void TFPlanoContas::postPendingEdit()
{
    const QModelIndex current = grid_->currentIndex();
    // There is something to post only when an editor is open on the current cell.
    if (!current.isValid() || !grid_->isEditing())
        return;
    QWidget* editor = grid_->indexWidget(current);
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = grid_->itemDelegateForIndex(current);
    // Emitting commitData and then closeEditor makes the delegate write the editor's value into
    // the model and close it.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFPlanoContas::refreshDescription()
{
    const int row = currentRow();
    // The bounds are checked against mapping_, so an index the grid still holds after the list
    // shrank shows an empty description.
    description_->setText(row >= 0 && row < mapping_.rowCount() ? mapping_.description(row)
                                                                : QString());
}

void TFPlanoContas::refreshStatus()
{
    status_->setText(mapping::accountCountText(mapping_.rowCount()));
}

bool TFPlanoContas::eventFilter(QObject* watched, QEvent* event)
{
    // After every key released in the grid the panel describes the current code.
    if (watched == grid_ && event->type() == QEvent::KeyRelease && courtChartExists())
        refreshDescription();
    return QDialog::eventFilter(watched, event);
}

void TFPlanoContas::localizarConta()
{
    postPendingEdit();
    if (!courtChartExists()) {
        showMessages({mapping::missingCourtChartMessage()});
        return;
    }
    const int row = currentRow();
    const mapping::ChartAccount account =
        row >= 0 ? mapping_.account(row) : mapping::ChartAccount{};
    // The prefix is BALCO's first character. Example: a BALCO of "1.1.1" gives "1" and a title of
    // "1.1.1 - " followed by TITCO.
    TFLTCE lookup(context_, account.BALCO.left(1),
                  account.BALCO + QStringLiteral(" - ") + account.TITCO, this);
    // Even when accepted, a choice with no current row has nowhere to go.
    if (lookup.exec() != QDialog::Accepted || row < 0)
        return;
    UserMessages messages;
    model_->beginChange();
    try {
        messages = mapping_.choose(row, lookup.choice());
    } catch (const AppError& error) {
        messages << attentionMessage(UserMessage::Icon::Error, error.message());
    }
    // settleView runs inside the change bracket so a row the choice took out of the filtered list
    // is gone before the grid rebuilds. The messages come last, over the updated grid.
    mapping_.settleView();
    model_->endChange();
    selectRow(qMin(row, model_->rowCount() - 1));
    refreshStatus();
    showMessages(messages);
}

void TFPlanoContas::mostrarSemRelacionamento(bool only)
{
    postPendingEdit();
    // Answering Yes saves the current rows before the list is filtered differently.
    if (FileDialogs::ask(this, mapping::saveBeforeFilterQuestion()))
        salvar();
    model_->beginChange();
    QString failure;
    try {
        mapping_.showOnlyUnrelated(only);
    } catch (const AppError& error) {
        failure = error.message();
    }
    model_->endChange();
    // The selection goes back to the first row because row indexes change with the filter.
    selectRow(0);
    refreshStatus();
    if (!failure.isEmpty())
        showError(failure);
}

void TFPlanoContas::salvar()
{
    postPendingEdit();
    std::optional<mapping::AccountSaveSummary> summary;
    QString failure;
    {
        // The braces close the wait window before any message is shown.
        const WaitWindowScope wait(this);
        int step = 1;
        // step is set on the first row. With 2500 accounts it is 25, so the bar moves at rows 25,
        // 50 and so on up to 2500. Fewer than 200 accounts give a step of 1.
        const auto progress = [&wait, &step](int row, int total) {
            // The bar moves in steps of a hundredth: repainting per account would cost more
            // than the save itself on a large chart.
            if (row == 1)
                step = qMax(1, total / 100);
            if ((row % step == 0 || row == total) && wait.window())
                wait.window()->setProgress(row, total);
        };
        try {
            summary = mapping_.save(*context_.connection, progress);
        } catch (const AppError& error) {
            failure = error.message();
        }
    }
    // An empty begin and end pair rebuilds the view from mapping_ after the save, whether or not
    // it failed.
    model_->beginChange();
    model_->endChange();
    selectRow(0);
    if (!failure.isEmpty()) {
        // A save error goes through TRADUZ_ERRO with the lock check, which turns it into the
        // messages shown.
        showMessages(TRADUZ_ERRO(failure, context_.lockCheck));
        return;
    }
    // summary is set whenever no failure was caught, so it can be dereferenced here.
    showMessages({summary->message()});
}

void TFPlanoContas::exportar()
{
    postPendingEdit();
    FileDialogs::FileChoice choice;
    choice.title = QStringLiteral("Salvando Arquivo XML");
    choice.filter = QStringLiteral("Arquivo XML (*.xml)");
    choice.defaultSuffix = QStringLiteral("xml");
    choice.save = true;
    const QString path = FileDialogs::chooseFile(this, choice);
    // Cancelling, or a path whose folder does not exist, returns with no message.
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return;
    try {
        mapping_.exportExchange(path);
    } catch (const AppError& error) {
        showError(error.message());
        return;
    }
    showMessages({mapping::exchangeSavedMessage(QFileInfo(path).absoluteFilePath())});
}

void TFPlanoContas::importar()
{
    postPendingEdit();
    FileDialogs::FileChoice choice;
    choice.title = QStringLiteral("Abrir");
    choice.filter = QStringLiteral("Arquivo XML (*.xml)");
    choice.proposed = QStringLiteral("plano.xml");
    const QString path = FileDialogs::chooseFile(this, choice);
    // Import needs an existing file; anything else returns silently.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    mapping::AccountMapping::ImportOutcome outcome;
    QString failure;
    model_->beginChange();
    try {
        outcome = mapping_.importExchange(path);
    } catch (const AppError& error) {
        failure = error.message();
    }
    model_->endChange();
    refreshStatus();
    if (!failure.isEmpty()) {
        selectRow(0);
        showError(failure);
        return;
    }
    // The import's own messages come before the closing "read" message.
    showMessages(outcome.messages);
    showMessages({mapping::exchangeReadMessage()});
    selectRow(0);
}

void TFPlanoContas::showMessages(const UserMessages& messages)
{
    // Each message gets its own dialog, in order.
    for (const UserMessage& message : messages)
        UserDialogs::showMessage(this, message);
}

void TFPlanoContas::showError(const QString& text)
{
    showMessages({attentionMessage(UserMessage::Icon::Error, text)});
}

} // namespace sigfis::gui
