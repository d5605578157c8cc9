#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace sigfis::gui {

// The look the program's lists share: rows alternate between two light colours by record
// number (odd, even), the chosen row is light yellow with black text. The suite writes them
// blue-green-red: 15134703, 15726583 and 10280695.
struct ListColours {
    static QColor oddRow() { return QColor(0xEF, 0xEF, 0xE6); }
    static QColor evenRow() { return QColor(0xF7, 0xF7, 0xEF); }
    static QColor chosen() { return QColor(0xF7, 0xDE, 0x9C); }
};

// Paints a view's rows in the list colours. `focusedCellToo`: the cell with the focus is
// painted as chosen even when its row is not selected (the lookups).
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
