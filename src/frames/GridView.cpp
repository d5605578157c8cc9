/*
 * Shows an editable table in the suite's look: GridView fixes row heights, keeps F2 and Enter for
 * the window and turns away letters in number columns, while GridDelegate paints each cell from
 * the model's colour roles and builds an editor limited by the custom roles. Both rely on the
 * model answering IntegerColumnRole, DateColumnRole, MaxLengthRole and the colour roles; without
 * them cells keep the style's colours and the editor is an unrestricted line edit.
 */
#include "frames/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace sigfis::gui {

// The low byte is red, the next green, the third blue; e.g. 0x00FF0000 becomes (0, 0, 255), and
// any higher byte is ignored.
QColor suiteColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked);
    // Rows are one text line plus 6 pixels high and cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    setWordWrap(false);
}

void GridView::fitColumns(int stretchColumn)
{
    QHeaderView* header = horizontalHeader();
    header->setStretchLastSection(false);
    header->setResizeContentsPrecision(1000);
    for (int column = 0; column < header->count(); ++column) {
        header->setSectionResizeMode(column, column == stretchColumn ? QHeaderView::Stretch
                                                                     : QHeaderView::Interactive);
        if (column != stretchColumn) {
            resizeColumnToContents(column);
            // Each column but the stretched one gets 16 pixels of room, capped at 360; e.g.
            // content of 100 gives 116, of 500 gives 360.
            setColumnWidth(column, qMin(columnWidth(column) + 16, 360));
        }
    }
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        emit functionKey(Qt::Key_F2);
        event->accept();
        return;
    }
    // Outside an edit Enter belongs to the window; during an edit it is left to Qt's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        emit enterPressed();
        event->accept();
        return;
    }
    // A number column does not take letters: the key is refused before an edit starts.
    const QString typed = event->text();
    // Without this, the AnyKeyPressed trigger would open an editor; digits, '-', whitespace and
    // non-printing keys such as arrows still reach the base class.
    if (state() != QAbstractItemView::EditingState && typed.size() == 1 && typed.at(0).isPrint() &&
        !typed.at(0).isSpace() && currentIndex().data(IntegerColumnRole).toBool() &&
        !typed.at(0).isDigit() && typed.at(0) != u'-') {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(o.rect, background.value<QColor>());
    // The brush is cleared so the base paint does not cover the colour filled above, and Selected
    // is dropped so no platform highlight does either.
    o.backgroundBrush = Qt::NoBrush;
    o.state &= ~QStyle::State_Selected;
    if (!showsFocusFrame_)
        o.state &= ~QStyle::State_HasFocus;
    const QVariant text = index.data(Qt::ForegroundRole);
    if (text.isValid())
        o.palette.setColor(QPalette::Text, text.value<QColor>());
    QStyledItemDelegate::paint(painter, o, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (index.data(IntegerColumnRole).toBool()) {
        // An optional minus and up to 18 digits, which keeps any accepted value within a signed
        // 64-bit integer.
        static const QRegularExpression wholeNumber(QStringLiteral("-?[0-9]{0,18}"));
        editor->setValidator(new QRegularExpressionValidator(wholeNumber, editor));
    }
    if (index.data(DateColumnRole).toBool())
        editor->setInputMask(QStringLiteral("99/99/9999;_"));
    const int maxLength = index.data(MaxLengthRole).toInt();
    if (maxLength > 0)
        editor->setMaxLength(maxLength);
    Q_UNUSED(option);
    return editor;
}

} // namespace sigfis::gui
