/*
 * Builds a read-only lookup dialog that shows a private copy, shown_, of a shared table through a
 * TableModel. showTable copies the table only when given a different pointer, then applies the
 * user's order to it; the same pointer just gets the new filter. sortByTitle changes that order
 * through ORDENA_GRADE. Every change to shown_ sits between the model's beginChange and endChange
 * so the grid never reads it half changed, and the selection model keeps the model's current row
 * in step for painting.
 */
#include "frames/LookupWindow.h"

#include "app/AppError.h"
#include "frames/EditGridWindow.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "frames/UserDialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

LookupWindow::LookupWindow(const LookupSetup& setup, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(setup.caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    heading_ = makeTitlePanel(setup.heading, this);
    layout->addWidget(heading_);

    if (setup.searchBox) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 6, 8, 6);
        search_ = new QLineEdit(row);
        search_->setObjectName(QStringLiteral("edPesquisa"));
        search_->setToolTip(setup.searchHint);
        search_->setPlaceholderText(setup.searchHint);
        rowLayout->addWidget(search_, 1);
        layout->addWidget(row);
    }

    grid_ = new GridView(this);
    model_ = new TableModel(setup.columns, this);
    // The virtual cellLook is reached through this lambda, so overriding it recolours every cell.
    model_->setLookRule([this](const Table& table, int position, int row, bool selected) {
        return cellLook(table, position, row, selected);
    });
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    // The model paints a row as selected from its own current row, so it follows the grid's
    // current index here.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                model_->setCurrentRow(current.isValid() ? current.row() : -1);
            });
    connect(grid_, &GridView::enterPressed, this, [this] { chooseFromGrid(); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { chooseFromGrid(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LookupWindow::sortByTitle);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    if (setup.printButton) {
        print_ = new QPushButton(QStringLiteral("Imprimir"), bar);
        print_->setObjectName(QStringLiteral("btnImprimir"));
        barLayout->addWidget(print_);
    }
    barLayout->addStretch();
    ok_ = new QPushButton(QStringLiteral("&OK"), bar);
    ok_->setObjectName(QStringLiteral("btnOK"));
    back_ = new QPushButton(QStringLiteral("&Voltar"), bar);
    back_->setObjectName(QStringLiteral("btnVoltar"));
    // print_ is null without a print button and is skipped; it was already placed left of the
    // stretch, so only OK and Voltar join the right side.
    for (QPushButton* button : {print_, ok_, back_}) {
        if (!button)
            continue;
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        if (button != print_)
            barLayout->addWidget(button);
    }
    layout->addWidget(bar);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusBar"));
    status_->setContentsMargins(8, 3, 8, 3);
    status_->setStyleSheet(QStringLiteral("border-top: 1px solid #b0b0b0;"));
    layout->addWidget(status_);
    resize(720, 520);
}

LookupWindow::~LookupWindow() = default;

void LookupWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only, after Qt's own handling.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    FormShow();
}

const Table* LookupWindow::rows() const
{
    return hasRows_ ? &shown_ : nullptr;
}

std::optional<int> LookupWindow::currentPosition() const
{
    const QModelIndex current = grid_->currentIndex();
    if (!hasRows_ || !current.isValid())
        return std::nullopt;
    // The model maps a grid row to a table position, which is checked against shown_ before use.
    const int position = model_->position(current.row());
    if (position < 0 || position >= shown_.recordCount())
        return std::nullopt;
    return position;
}

std::optional<QString> LookupWindow::currentValue(QStringView field) const
{
    const std::optional<int> position = currentPosition();
    if (!position)
        return std::nullopt;
    return shown_.text(*position, field);
}

CellLook LookupWindow::cellLook(const Table& table, int position, int row, bool selected) const
{
    Q_UNUSED(table);
    Q_UNUSED(position);
    return listCellLook(ListStyle::List, row, selected);
}

QString LookupWindow::countText(int count) const
{
    // e.g. 12 gives "12 Registro Encontrados".
    return QString::number(count) + QStringLiteral(" Registro Encontrados");
}

void LookupWindow::showTable(std::shared_ptr<const Table> source, const QString& filter)
{
    model_->beginChange();
    // With no source rows() returns null and the status shows 0.
    if (!source) {
        source_.reset();
        shown_ = Table();
        hasRows_ = false;
    } else {
        if (source != source_) {
            // A table read again from its file: the user's order is kept.
            source_ = std::move(source);
            shown_ = *source_;
            // The order the table came with is kept for ORDENA_GRADE before the user's order_ is
            // laid over it.
            openedOrderedBy_ = shown_.order();
            applyOrder();
        }
        try {
            shown_.setFilter(filter);
        } catch (...) {
            model_->endChange(nullptr);
            hasRows_ = false;
            throw;
        }
        hasRows_ = true;
    }
    model_->endChange(rows());
    // Columns are fitted once, on the first table that has rows, so later filters keep the widths.
    if (hasRows_ && !columnsFitted_) {
        grid_->fitColumns(widestTextColumn(model_->columns()));
        columnsFitted_ = true;
    }
    status_->setText(countText(hasRows_ ? shown_.recordCount() : 0));
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
        model_->setCurrentRow(0);
    }
}

// Inside a change of the model.
void LookupWindow::applyOrder()
{
    // Without order_ shown_ keeps the copy's order and reversal is off; descending is done by the
    // model reversing rows, not by the table.
    if (order_)
        shown_.setOrder(order_->field);
    model_->setReversed(order_ && order_->descending);
}

void LookupWindow::sortByTitle(int gridColumn)
{
    if (!hasRows_ || gridColumn < 0 || gridColumn >= model_->columns().size())
        return;
    // The new order is worked out from the previous one, the clicked column's name and the order
    // the table opened with.
    order_ = ORDENA_GRADE(order_, model_->columns().at(gridColumn).name, openedOrderedBy_);
    model_->beginChange();
    applyOrder();
    model_->endChange(&shown_);
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, gridColumn));
        model_->setCurrentRow(0);
    }
}

void LookupWindow::showMessage(const UserMessage& message)
{
    UserDialogs::showMessage(this, message);
}

} // namespace sigfis::gui
