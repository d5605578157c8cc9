#pragma once

#include "app/GridRules.h"
#include "data/EditableTable.h"
#include "data/Table.h"

#include <QAbstractTableModel>

#include <functional>

namespace sigfis::gui {

// A read-only grid over the rows an in-memory table shows (its order and filter), optionally
// in reverse order. The colours of each row come from the window's rule.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `position` is the row's place in the table, `row` its place in the grid.
    using LookRule =
        std::function<CellLook(const Table& table, int position, int row, bool selected)>;

    explicit TableModel(QList<ColumnDescription> columns, QObject* parent = nullptr);

    // The table to show (not owned; may be null). Resets the grid.
    void setTable(const Table* table);
    const Table* table() const { return table_; }
    // Shows the table's order reversed; between beginChange() and endChange().
    void setReversed(bool reversed) { reversed_ = reversed; }
    bool reversed() const { return reversed_; }
    // The table position of a grid row.
    int position(int row) const;

    const QList<ColumnDescription>& columns() const { return columns_; }
    void setLookRule(LookRule rule) { look_ = std::move(rule); }
    void setCurrentRow(int row);
    int currentRow() const { return current_; }

    // Wrap changes made to the table outside the model; the grid is reset once, showing
    // `table` afterwards.
    void beginChange() { beginResetModel(); }
    void endChange(const Table* table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void repaintRow(int row);

    QList<ColumnDescription> columns_;
    QList<int> fields_; // field of each column in the current table
    const Table* table_ = nullptr;
    bool reversed_ = false;
    LookRule look_;
    int current_ = -1;
};

} // namespace sigfis::gui
