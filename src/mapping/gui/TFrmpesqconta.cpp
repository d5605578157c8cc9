/*
 * Lets the user find and pick a bank account. procurar runs the search with the caller's entity
 * filter and the two text boxes and hands the rows to AccountListModel, which formats money
 * columns and colours rows through the suite's list style. The grid's current index and the
 * model's current_ row are kept together, so the highlighted row follows mouse and keyboard. OK,
 * Enter or a double click accepts, and accept stores the chosen account's CONTA so the next search
 * window of the run opens on it.
 */
#include "mapping/gui/TFrmpesqconta.h"

#include "app/AppError.h"
#include "app/GridRules.h"
#include "frames/EditGridWindow.h"
#include "frames/GridView.h"
#include "frames/UserDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

// The column list is fixed when the model is made; every column index used later refers to it.
AccountListModel::AccountListModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(mapping::accountColumns())
{
}

// A reset drops the highlight: current_ becomes -1 until the window sets a row again.
void AccountListModel::setRows(QList<mapping::AccountRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    current_ = -1;
    endResetModel();
}

// column must be a valid index into columns_; sortByTitle checks this before calling.
void AccountListModel::sortBy(int column)
{
    beginResetModel();
    mapping::sortAccounts(rows_, columns_.at(column).field);
    endResetModel();
}

// Only the old and the new row are told to repaint. For example, moving from row 2 to row 5
// repaints rows 2 and 5, and a -1 on either side is skipped.
void AccountListModel::setCurrentRow(int row)
{
    if (row == current_)
        return;
    const int previous = current_;
    current_ = row;
    for (int r : {previous, row}) {
        if (r >= 0 && r < rowCount())
            emit dataChanged(index(r, 0), index(r, columnCount() - 1), {Qt::BackgroundRole});
    }
}

int AccountListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table, so a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int AccountListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const mapping::AccountColumn& column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        // Money columns are formatted from the value read as a double and right-aligned; every
        // other column shows the value's text, left-aligned.
        const QVariant value = mapping::accountValue(rows_.at(index.row()), column.field);
        return column.money ? mapping::formatMoney(value.toDouble()) : value.toString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.money ? Qt::AlignRight | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // Both colours come from the row number and whether it is the current row, so they change
        // as setCurrentRow moves the highlight.
        const CellLook look = listCellLook(ListStyle::List, index.row(), index.row() == current_);
        return suiteColour(role == Qt::BackgroundRole ? look.background : look.text);
    }
    default:
        return QVariant();
    }
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_.at(section).title;
    // Vertical headers and all other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

TFrmpesqconta::TFrmpesqconta(Connection& connection, const QString& entityFilter, QWidget* parent)
    : QDialog(parent), connection_(connection), entityFilter_(entityFilter)
{
    setObjectName(QStringLiteral("Frmpesqconta"));
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    auto* instruction = new QLabel(
        QStringLiteral(u"PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE "
                       u"NO BOTÃO <PROCURAR>"),
        top);
    instruction->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b5a;"));
    topLayout->addWidget(instruction);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("N Conta"), top));
    edConta = new QLineEdit(top);
    edConta->setObjectName(QStringLiteral("edConta"));
    boxes->addWidget(edConta);
    boxes->addWidget(new QLabel(QStringLiteral("N Banco"), top));
    edBanco = new QLineEdit(top);
    edBanco->setObjectName(QStringLiteral("edBanco"));
    edBanco->setMaximumWidth(80);
    boxes->addWidget(edBanco);
    btnProcurar = new QPushButton(QStringLiteral("&Procurar"), top);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    boxes->addWidget(btnProcurar);
    boxes->addStretch();
    topLayout->addLayout(boxes);
    layout->addWidget(top);

    grid_ = new GridView(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new AccountListModel(this);
    grid_->setModel(model_);
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    bar->addStretch();
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    // None of the buttons is auto-default, so Enter in a text box only searches, and Enter in the
    // grid reaches enterPressed.
    for (QPushButton* b : {btnProcurar, btnOk, btnCancela})
        b->setAutoDefault(false);
    bar->addWidget(btnOk);
    bar->addWidget(btnCancela);
    layout->addLayout(bar);

    connect(btnProcurar, &QPushButton::clicked, this, &TFrmpesqconta::procurar);
    // The instruction promises that Enter searches: it does.
    connect(edConta, &QLineEdit::returnPressed, this, &TFrmpesqconta::procurar);
    connect(edBanco, &QLineEdit::returnPressed, this, &TFrmpesqconta::procurar);
    // Goes to the overridden accept, so every way of confirming records the remembered account.
    connect(btnOk, &QPushButton::clicked, this, &TFrmpesqconta::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &TFrmpesqconta::accept);
    connect(grid_, &GridView::enterPressed, this, &TFrmpesqconta::accept);
    // An invalid index clears the model's highlight.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                model_->setCurrentRow(current.isValid() ? current.row() : -1);
            });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmpesqconta::sortByTitle);
    resize(900, 480);
}

void TFrmpesqconta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show searches; later shows keep the rows and the current row.
    if (shown_)
        return;
    shown_ = true;
    // On first show both boxes are empty, so the search uses the entity filter alone. If the
    // remembered account is among the results, its first match replaces row 0 as the current row.
    procurar();
    if (const auto& remembered = mapping::rememberedAccount()) {
        for (int row = 0; row < model_->rowCount(); ++row) {
            if (model_->rows().at(row).CONTA == *remembered) {
                selectRow(row);
                break;
            }
        }
    }
    grid_->setFocus();
}

void TFrmpesqconta::procurar()
{
    try {
        model_->setRows(mapping::searchAccounts(connection_,
                                                {entityFilter_, edConta->text(), edBanco->text()}));
    } catch (const AppError& error) {
        model_->setRows({});
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    // Columns are fitted after every search, including one with no rows.
    grid_->fitColumns(3);
    // Row 0 becomes current; with no rows this clears the current row instead.
    selectRow(0);
}

void TFrmpesqconta::selectRow(int row)
{
    // An out-of-range row, such as row 0 of an empty list, leaves nothing current in both the view
    // and the model.
    if (row < 0 || row >= model_->rowCount()) {
        grid_->setCurrentIndex(QModelIndex());
        model_->setCurrentRow(-1);
        return;
    }
    // The current column is kept, or column 0 when there is none. Setting the index also fires
    // currentChanged, whose handler passes the same row, so setCurrentRow returns early.
    grid_->setCurrentIndex(model_->index(row, qMax(grid_->currentIndex().column(), 0)));
    model_->setCurrentRow(row);
}

void TFrmpesqconta::sortByTitle(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    model_->sortBy(column);
    // After sorting, the first row is current again, not the row that was current before.
    selectRow(0);
}

int TFrmpesqconta::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::optional<mapping::AccountRow> TFrmpesqconta::currentAccount() const
{
    const int row = currentRow();
    if (row < 0 || row >= model_->rowCount())
        return std::nullopt;
    return model_->rows().at(row);
}

void TFrmpesqconta::accept()
{
    // With no current row nothing is remembered, but the dialog still closes with OK, and
    // chooseAccount then returns nothing.
    if (const auto account = currentAccount())
        mapping::rememberedAccount() = account->CONTA;
    QDialog::accept();
}

std::optional<mapping::AccountRow> chooseAccount(Connection& connection,
                                                 const QString& entityFilter, QWidget* parent)
{
    // The window stays alive until currentAccount has been read after exec.
    TFrmpesqconta window(connection, entityFilter, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.currentAccount();
}

} // namespace sigfis::gui
