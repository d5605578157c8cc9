#pragma once

#include "app/GridRules.h"
#include "data/EditableTable.h"

#include <QAbstractTableModel>

#include <functional>

namespace sigfis::gui {

// The grid's view of an editable copy: the described columns that have a title, in order;
// editable columns take edits into the copy (never into the database); the colours of each
// cell come from the window's rule, which knows which row is the selected one.
class EditableTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using LookRule = std::function<CellLook(int row, int column, bool selected)>;

    explicit EditableTableModel(EditableTable& rows, QObject* parent = nullptr);

    EditableTable& rows() { return rows_; }
    // The copy's column shown in a grid column, and back (-1 when not shown).
    int tableColumn(int gridColumn) const { return shown_.at(gridColumn); }
    int gridColumn(int tableColumn) const { return int(shown_.indexOf(tableColumn)); }
    int gridColumn(QStringView name) const;

    void setLookRule(LookRule rule) { look_ = std::move(rule); }
    // The row painted as selected; -1 for none.
    void setCurrentRow(int row);
    int currentRow() const { return current_; }

    // Changes made to the copy outside the model (a load, a save, a sort, a lookup's choice).
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }
    // A value set from outside the grid (a lookup's choice): as an edit of the user.
    bool setValue(int row, QStringView column, const QVariant& value);
    // Repaint every cell (a rule's input changed, e.g. the court's table was read again).
    void repaintAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A value for a cell was refused (it does not fit the column): what the user is told.
    void valueRefused(const QString& text);

private:
    void repaintRow(int row);

    EditableTable& rows_;
    QList<int> shown_;
    LookRule look_;
    int current_ = -1;
};

} // namespace sigfis::gui
