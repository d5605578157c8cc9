#pragma once

#include "app/GridRules.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

namespace sigfis::gui {

// A colour of the suite (blue in the high byte) as Qt's.
QColor suiteColour(int value);

// Roles the grid models give beyond Qt's own.
enum GridRole {
    IntegerColumnRole = Qt::UserRole + 1, // bool: the cell takes a whole number or nothing
    MaxLengthRole,                        // int: the most characters a text cell takes
    DateColumnRole,                       // bool: the cell takes a date dd/mm/yyyy or nothing
};

// The grid of the suite's lists: F2 and Enter are the window's (F2 never starts an edit), and
// the cells are painted with the colours the model gives, the selection included.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Columns as wide as what they show (looking at the first thousand rows at most), and
    // `stretchColumn` taking the room that is left.
    void fitColumns(int stretchColumn);

signals:
    void functionKey(int key);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Paints each cell in the background and text colours of the model's roles (no selection
// highlight of the platform's own) and edits with a line box that takes only what the column
// takes: digits in an integer column, at most the column's width in a text column.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Keeps the platform's frame around the cell that has the focus (off by default).
    void setShowsFocusFrame(bool shows) { showsFocusFrame_ = shows; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    bool showsFocusFrame_ = false;
};

} // namespace sigfis::gui
