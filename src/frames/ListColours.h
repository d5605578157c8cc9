#pragma once

#include <QStyledItemDelegate>

namespace sigfis::gui {

// Paints the rows of a widget-based list (a QTableWidget of a lookup, the error log) in the
// suite's list colours (listCellLook): alternating by record number, the chosen row light yellow
// with black text. `focusedCellToo`: the cell with the focus is painted as chosen even when its
// row is not selected (the lookups).
class ListColoursDelegate : public QStyledItemDelegate {
public:
    explicit ListColoursDelegate(QObject* parent, bool focusedCellToo = false)
        : QStyledItemDelegate(parent), focusedCellToo_(focusedCellToo)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool focusedCellToo_;
};

} // namespace sigfis::gui
