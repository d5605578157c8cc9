#pragma once

#include "app/UserMessage.h"
#include "mapping/AccountMapping.h"

#include <QAbstractTableModel>

namespace sigfis::gui {

// The grid of the chart mapping over the working table's view: BALCO, "TCE - SIGFIS" (the one
// column the user types in), "DESCRIÇÃO", "SEQ. TCE" and EMPRESA, painted by the mapping's rule.
class AccountMappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AccountMappingModel(mapping::AccountMapping& mapping, QObject* parent = nullptr);

    static constexpr int kCodeColumn = 1;
    QString field(int column) const;

    void setCurrentRow(int row);
    int currentRow() const { return current_; }
    // Changes made to the mapping outside the grid (opening, reload, F2, import, save).
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }
    // Rows an edit took out of the filter leave the grid.
    void settle();
    void repaintRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A code typed in the grid: what the code rule says (delivered once the edit is over).
    void codeEdited(const sigfis::UserMessages& messages);

private:
    mapping::AccountMapping& mapping_;
    int current_ = -1;
};

} // namespace sigfis::gui
