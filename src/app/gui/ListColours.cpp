/*
 * Paints list rows in the shared colours: a chosen cell gets the chosen brush, any other
 * alternates by row, and the base delegate then draws the content over that fill with black text.
 */
#include "app/gui/ListColours.h"

#include <QPainter>

namespace sigfis::gui {

void ListColoursDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    const QStyle::State chosenStates = focusedCellToo_
                                           ? (QStyle::State_Selected | QStyle::State_HasFocus)
                                           : QStyle::State_Selected;
    const bool chosen = o.state & chosenStates;
    o.backgroundBrush =
        chosen ? ListColours::chosen()
               : ((index.row() + 1) % 2 ? ListColours::oddRow() : ListColours::evenRow());
    // Clearing Selected keeps the style from drawing its own highlight over the fill; row 0 is
    // record 1, so it takes the odd colour.
    o.state &= ~QStyle::State_Selected;
    o.palette.setColor(QPalette::Text, Qt::black);
    painter->fillRect(o.rect, o.backgroundBrush);
    QStyledItemDelegate::paint(painter, o, index);
}

} // namespace sigfis::gui
