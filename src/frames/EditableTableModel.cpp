/*
 * Adapts an EditableTable to Qt's table model: shown_ maps each grid column to a table column, and
 * data, setData and flags translate through it. Cell colours come from the owner's look rule,
 * called with whether the row is current_, so current_ rather than Qt's selection decides which
 * row looks selected, and changes to it or to values repaint whole rows. Grid edits go through
 * setData and report refusals by valueRefused; edits from code go through setValue, which only
 * returns false.
 */
#include "frames/EditableTableModel.h"

#include "app/AppError.h"
#include "frames/GridView.h"

#include <QDate>
#include <QFont>

namespace sigfis::gui {

namespace {

// Values outside the three cases fall through the switch to the left alignment below.
Qt::Alignment alignment(ColumnAlign align)
{
    switch (align) {
    case ColumnAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlign::Center:
        return Qt::AlignCenter;
    case ColumnAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// shown_ is only filled here, so the grid's columns and their mapping to table columns stay as
// they were when the model was built.
EditableTableModel::EditableTableModel(EditableTable& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(rows.description().shownColumns())
{
}

int EditableTableModel::gridColumn(QStringView name) const
{
    return gridColumn(rows_.description().columnIndex(name));
}

// Both rows are repainted because the rule's selected flag changes for each; e.g. moving from 3 to
// 5 repaints rows 3 and 5, and a previous -1 is skipped by repaintRow.
void EditableTableModel::setCurrentRow(int row)
{
    if (row == current_)
        return;
    const int previous = current_;
    current_ = row;
    repaintRow(previous);
    repaintRow(row);
}

void EditableTableModel::repaintRow(int row)
{
    // Only the colour roles are signalled, since a change of current row alters looks and not
    // values.
    if (row < 0 || row >= rowCount() || shown_.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(shown_.size()) - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

void EditableTableModel::repaintAll()
{
    if (rowCount() == 0 || shown_.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, int(shown_.size()) - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

bool EditableTableModel::setValue(int row, QStringView column, const QVariant& value)
{
    // A refused value is reported only by the false result; unlike setData, no valueRefused is
    // emitted.
    try {
        rows_.setValue(row, column, value);
    } catch (const AppError&) {
        return false;
    }
    repaintRow(row);
    // A column that is not shown gives -1, and then only the row's colours are repainted.
    const int grid = gridColumn(column);
    if (grid >= 0)
        emit dataChanged(index(row, grid), index(row, grid));
    return true;
}

int EditableTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.rowCount();
}

int EditableTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant EditableTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = shown_.at(index.column());
    const ColumnDescription& description = rows_.description().columns.at(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant value = rows_.value(index.row(), column);
        // Dates read as dd/MM/yyyy for display and for editing alike, which is the shape the
        // delegate's date mask expects.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return value.toString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(description.align));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // Without a rule both roles are empty and the delegate fills no background of its own.
        if (!look_)
            return QVariant();
        const CellLook look = look_(index.row(), column, index.row() == current_);
        return suiteColour(role == Qt::BackgroundRole ? look.background : look.text);
    }
    case IntegerColumnRole:
        return description.type == FieldType::Integer;
    case MaxLengthRole:
        // Zero tells the editor to set no length limit.
        return description.type == FieldType::Text ? description.width : 0;
    case DateColumnRole:
        return description.type == FieldType::Date;
    default:
        return QVariant();
    }
}

bool EditableTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int column = shown_.at(index.column());
    if (!rows_.description().columns.at(column).editable)
        return false;
    try {
        rows_.setValue(index.row(), column, value);
    } catch (const AppError& error) {
        // Letters or too large a number in a number column, a day that does not exist: the
        // cell keeps its value.
        emit valueRefused(error.message());
        return false;
    }
    // The whole row is repainted as well as the cell because the look rule may depend on the new
    // value.
    emit dataChanged(index, index);
    repaintRow(index.row());
    return true;
}

Qt::ItemFlags EditableTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rows_.description().columns.at(shown_.at(index.column())).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections past the shown columns fall back to Qt's default headers.
    if (orientation != Qt::Horizontal || section < 0 || section >= shown_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnDescription& description = rows_.description().columns.at(shown_.at(section));
    if (role == Qt::DisplayRole)
        return description.title;
    if (role == Qt::FontRole && description.emphasizedTitle) {
        QFont font;
        font.setBold(true);
        font.setUnderline(true);
        return font;
    }
    return QVariant();
}

} // namespace sigfis::gui
