/*
 * A dialog shows an EditableTable in a GridView through an EditableTableModel. A title band sits
 * above the grid, with an optional description panel, hint labels, save and close buttons, and an
 * optional status line below it. loadRows swaps the table's rows inside beginChange and endChange,
 * fits the columns, and selects the first row. Sorting by a column title reorders the same rows,
 * and save commits any open editor before it hands the rows to saveChanges. cellLook,
 * descriptionText, functionKey and countText supply plain defaults, and FormShow runs on the first
 * show only.
 */
#include "frames/EditGridWindow.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "data/SaveChanges.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "frames/UserDialogs.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

QLabel* makeTitlePanel(const QString& text, QWidget* parent)
{
    auto* band = new QLabel(text, parent);
    band->setObjectName(QStringLiteral("titlePanel"));
    band->setStyleSheet(QStringLiteral("background: #1f3b5a; color: white; font-weight: bold; "
                                       "font-size: 13px; padding: 8px;"));
    return band;
}

QWidget* makeDescriptionPanel(QLabel*& description, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("descriptionPanel"));
    // Without this attribute, a plain QWidget does not paint the background set in its style
    // sheet.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#descriptionPanel { background: rgb(0, 128, 128); } "
                                        "#descriptionPanel QLabel { color: white; "
                                        "font-weight: bold; }"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(new QLabel(QStringLiteral("TCE-RJ: "), panel));
    // The new label is handed back through the reference, so the caller's description_ becomes
    // non-null only when the panel is built.
    description = new QLabel(panel);
    description->setObjectName(QStringLiteral("description"));
    // Plain text keeps a row's description from being read as rich text.
    description->setTextFormat(Qt::PlainText);
    layout->addWidget(description, 1);
    return panel;
}

EditGridWindow::EditGridWindow(const EditWindowSetup& setup, TableDescription description,
                               Connection* connection, LockCheck lockCheck, QWidget* parent)
    : QDialog(parent), rows_(std::move(description)), connection_(connection),
      lockCheck_(std::move(lockCheck))
{
    setWindowTitle(setup.caption);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    heading_ = makeTitlePanel(setup.heading, this);
    layout_->addWidget(heading_);

    grid_ = new GridView(this);
    // The model works on rows_, so every change to rows_ goes through the model's beginChange and
    // endChange.
    model_ = new EditableTableModel(rows_, this);
    // The model asks the window for each cell's look, through cellLook.
    model_->setLookRule(
        [this](int row, int column, bool selected) { return cellLook(row, column, selected); });
    grid_->setModel(model_);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout_->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Keeps the model's notion of the current row in step with the grid, using -1 when
                // no cell is current.
                model_->setCurrentRow(current.isValid() ? current.row() : -1);
                refreshDescription();
            });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { refreshDescription(); });
    // What the user typed and the copy refused is said, once the editor has closed (a box over
    // an open editor would commit it again when it takes the focus away).
    connect(model_, &EditableTableModel::valueRefused, this, [this](const QString& text) {
        // A refusal that arrives while no editor is open is not reported here.
        if (!grid_->isEditing())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, text] { showMessages({attentionMessage(UserMessage::Icon::Warning, text)}); },
            Qt::QueuedConnection);
    });
    connect(grid_, &GridView::functionKey, this, [this](int key) { functionKey(key); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &EditGridWindow::sortByTitle);

    // Without the panel, description_ stays null and refreshDescription does nothing.
    if (setup.descriptionPanel)
        layout_->addWidget(makeDescriptionPanel(description_, this));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    for (const QString& hint : setup.hints) {
        auto* label = new QLabel(hint, bar);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b5a;"));
        barLayout->addWidget(label);
        barLayout->addSpacing(16);
    }
    barLayout->addStretch();
    save_ = new QPushButton(setup.saveText, bar);
    save_->setObjectName(QStringLiteral("btnOK"));
    close_ = new QPushButton(setup.closeText, bar);
    close_->setObjectName(QStringLiteral("btnVoltar"));
    for (QPushButton* button : {save_, close_}) {
        // Enter in the grid belongs to the grid, never to a default button.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        barLayout->addWidget(button);
    }
    layout_->addWidget(bar);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // Without a status bar, status_ stays null, and refreshStatus checks for that.
    if (setup.statusBar) {
        status_ = new QLabel(this);
        status_->setObjectName(QStringLiteral("statusBar"));
        status_->setContentsMargins(8, 3, 8, 3);
        status_->setStyleSheet(QStringLiteral("border-top: 1px solid #b0b0b0;"));
        layout_->addWidget(status_);
    }
    resize(760, 520);
}

EditGridWindow::~EditGridWindow() = default;

void EditGridWindow::setTopWidget(QWidget* widget)
{
    // The widget goes directly below the title band, so it appears above the grid.
    layout_->insertWidget(layout_->indexOf(heading_) + 1, widget);
}

void EditGridWindow::setWidgetBelowGrid(QWidget* widget)
{
    layout_->insertWidget(layout_->indexOf(grid_) + 1, widget);
}

void EditGridWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent comes again after the dialog is hidden and shown; shown_ keeps FormShow to the
    // first time.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

int EditGridWindow::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EditGridWindow::selectRow(int row, int gridColumn)
{
    // Out-of-range rows clear the selection, so an empty table asked for row 0 ends up with no
    // current cell.
    if (row < 0 || row >= model_->rowCount()) {
        grid_->setCurrentIndex(QModelIndex());
        model_->setCurrentRow(-1);
        refreshDescription();
        return;
    }
    // A negative gridColumn keeps the current column, or column 0 when nothing is current, since
    // the column is then -1.
    const int column = gridColumn >= 0 ? gridColumn : qMax(grid_->currentIndex().column(), 0);
    grid_->setCurrentIndex(model_->index(row, column));
    model_->setCurrentRow(row);
    refreshDescription();
}

CellLook EditGridWindow::cellLook(int row, int column, bool selected) const
{
    Q_UNUSED(column);
    return listCellLook(ListStyle::List, row, selected);
}

QString EditGridWindow::descriptionText(int row) const
{
    Q_UNUSED(row);
    return QString();
}

void EditGridWindow::functionKey(int key)
{
    Q_UNUSED(key);
}

QString EditGridWindow::countText(int count) const
{
    return QString::number(count);
}

void EditGridWindow::refreshDescription()
{
    if (!description_)
        return;
    const int row = currentRow();
    // The row is checked against rows_ too, so descriptionText is called only for rows that exist.
    description_->setText(row >= 0 && row < rows_.rowCount() ? descriptionText(row) : QString());
}

void EditGridWindow::refreshStatus()
{
    if (status_)
        status_->setText(countText(rows_.rowCount()));
}

bool EditGridWindow::loadRows(const QString& sql, const SqlParams& params)
{
    return loadRows([&](EditableTable& rows) { rows.load(*connection_, sql, params); });
}

bool EditGridWindow::loadRows(const std::function<void(EditableTable&)>& load)
{
    // A failed load still reaches endChange below with empty rows, so the view stays consistent;
    // the error is shown afterwards.
    std::optional<AppError> failure;
    model_->beginChange();
    try {
        load(rows_);
    } catch (const AppError& error) {
        rows_.clear();
        failure = error;
    }
    // Fresh rows have no sort order, so the next title click starts the toggle anew.
    order_.reset();
    model_->endChange();
    QList<ColumnDescription> shown;
    for (int column : rows_.description().shownColumns())
        shown << rows_.description().columns.at(column);
    grid_->fitColumns(widestTextColumn(shown));
    refreshStatus();
    if (failure) {
        showError(*failure);
        return false;
    }
    // After a failure, the function returns before this line, leaving no row selected.
    selectRow(0, 0);
    return true;
}

void EditGridWindow::postPendingEdit()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || !grid_->isEditing())
        return;
    QWidget* editor = grid_->indexWidget(current);
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = grid_->itemDelegateForIndex(current);
    // Commits the editor's text to the model and then closes the editor, so a value still being
    // typed is stored before a save or sort reads the rows.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool EditGridWindow::save()
{
    postPendingEdit();
    const SaveOutcome outcome = saveChanges(rows_, *connection_, savedMessage(), lockCheck_);
    // Every cell is repainted whatever the outcome, and the function returns whether the save
    // committed.
    model_->repaintAll();
    showMessages(outcome.messages);
    return outcome.committed;
}

void EditGridWindow::sortByTitle(int gridColumn)
{
    if (gridColumn < 0 || gridColumn >= model_->columnCount())
        return;
    postPendingEdit();
    // Grid columns are only the shown ones, so the click is mapped to its column in the table.
    const int column = model_->tableColumn(gridColumn);
    // ORDENA_GRADE takes the previous order and the column name, and its result gives the
    // direction used for this sort.
    order_ = ORDENA_GRADE(order_, rows_.description().columns.at(column).name);
    model_->beginChange();
    rows_.sortBy(column, order_->descending);
    model_->endChange();
    // After a sort, the first row is selected while keeping the clicked column.
    selectRow(0, gridColumn);
}

void EditGridWindow::showMessages(const UserMessages& messages)
{
    bool ending = false;
    for (const UserMessage& message : messages) {
        // Pending events are handled before each box appears.
        QCoreApplication::processEvents();
        UserDialogs::showMessage(this, message);
        ending = ending || message.endsProgram;
    }
    // Every message is shown first. If any of them ends the program, the dialog is rejected and
    // the application exits with code 1.
    if (ending) {
        reject();
        QCoreApplication::exit(1);
    }
}

void EditGridWindow::showError(const AppError& error)
{
    showMessages({attentionMessage(UserMessage::Icon::Error, userErrorText(error))});
}

} // namespace sigfis::gui
