/*
 * Paints a list cell from listCellLook, counting it as chosen when selected or, with
 * focusedCellToo_, when it has the focus, and fills its background before the base paint.
 */
#include "frames/ListColours.h"

#include "app/GridRules.h"
#include "frames/GridView.h"

#include <QPainter>

namespace sigfis::gui {

void ListColoursDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    const QStyle::State chosenStates = focusedCellToo_
                                           ? (QStyle::State_Selected | QStyle::State_HasFocus)
                                           : QStyle::State_Selected;
    const CellLook look = listCellLook(ListStyle::List, index.row(), o.state & chosenStates);
    o.backgroundBrush = suiteColour(look.background);
    // Selected is dropped so the platform's highlight does not cover the suite colour.
    o.state &= ~QStyle::State_Selected;
    o.palette.setColor(QPalette::Text, suiteColour(look.text));
    painter->fillRect(o.rect, o.backgroundBrush);
    QStyledItemDelegate::paint(painter, o, index);
}

} // namespace sigfis::gui
