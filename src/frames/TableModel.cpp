/*
 * Shows a Table in Qt views. Column descriptions name table fields, which are looked up as field
 * indexes on each reset, and each grid row maps to a table position, in reverse when reversed_ is
 * set. Colours come from a look rule called for each cell, which is told whether the cell's row is
 * current; changing the current row repaints only the old and new rows. setTable, and beginChange
 * followed by endChange, reset the model with beginResetModel and endResetModel.
 */
#include "frames/TableModel.h"

#include "frames/GridView.h"

namespace sigfis::gui {

TableModel::TableModel(QList<ColumnDescription> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void TableModel::setTable(const Table* table)
{
    // The reset must begin before the table changes; endChange installs the table and ends it.
    beginResetModel();
    endChange(table);
}

void TableModel::endChange(const Table* table)
{
    table_ = table;
    fields_.clear();
    if (table_) {
        for (const ColumnDescription& column : columns_)
            fields_ << table_->fieldIndex(column.name);
    }
    // After a reset no row is current.
    current_ = -1;
    endResetModel();
}

int TableModel::position(int row) const
{
    if (!table_ || row < 0)
        return -1;
    // With 10 records in reverse, grid row 0 shows position 9 and grid row 9 shows position 0.
    return reversed_ ? table_->recordCount() - 1 - row : row;
}

void TableModel::setCurrentRow(int row)
{
    if (row == current_)
        return;
    const int previous = current_;
    current_ = row;
    // The old row is repainted without the current colours and the new row with them.
    repaintRow(previous);
    repaintRow(row);
}

void TableModel::repaintRow(int row)
{
    // Ignores −1 and rows outside the grid, so the first call, with a previous row of −1, repaints
    // only the new row.
    if (row < 0 || row >= rowCount() || columns_.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !table_ ? 0 : table_->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table_)
        return QVariant();
    const int pos = position(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const int field = fields_.at(index.column());
        // Each value is shown as text; a missing field gives an empty string.
        return field < 0 ? QString() : table_->value(pos, field).toString();
    }
    case Qt::TextAlignmentRole:
        switch (columns_.at(index.column()).align) {
        case ColumnAlign::Center:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case ColumnAlign::Right:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case ColumnAlign::Left:
            break;
        }
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!look_)
            return QVariant();
        // The rule gets both the table position and the grid row, so it can colour by record or by
        // place in the grid.
        const CellLook look = look_(*table_, pos, index.row(), index.row() == current_);
        return suiteColour(role == Qt::BackgroundRole ? look.background : look.text);
    }
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the columns; everything else, such as vertical row
    // numbers, falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace sigfis::gui
