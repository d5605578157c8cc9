/*
 * Shows an AccountMapping's rows as a five-column Qt table model. It reads each account and its
 * colours from the mapping and sends edits of the code column back through setCode. The model
 * itself keeps only the current row. It repaints rows when that row moves or an edit lands, and
 * resets itself around changes that alter the set of rows.
 */
#include "mapping/gui/AccountMappingModel.h"

#include "frames/GridView.h"

namespace sigfis::gui {

namespace {

struct Column {
    const char16_t* field;
    const char16_t* title;
};

// The order of this table must match value() and kCodeColumn: index 1 is CODIGO_TCE, the only
// editable column.
constexpr Column kColumns[] = {
    {u"BALCO", u"BALCO"},      {u"CODIGO_TCE", u"TCE - SIGFIS"}, {u"TITCO", u"DESCRIÇÃO"},
    {u"SEQ_TCE", u"SEQ. TCE"}, {u"EMPRESA", u"EMPRESA"},
};

QString value(const mapping::ChartAccount& a, int column)
{
    switch (column) {
    case 0:
        return a.BALCO;
    case 1:
        return a.CODIGO_TCE;
    case 2:
        return a.TITCO;
    case 3:
        return a.SEQ_TCE;
    case 4:
        return QString::number(a.EMPRESA);
    }
    return QString();
}

} // namespace

AccountMappingModel::AccountMappingModel(mapping::AccountMapping& mapping, QObject* parent)
    : QAbstractTableModel(parent), mapping_(mapping)
{
}

QString AccountMappingModel::field(int column) const
{
    return QString::fromUtf16(kColumns[column].field);
}

void AccountMappingModel::setCurrentRow(int row)
{
    // Both the old and the new row are repainted, so the current-row colouring moves. A -1 for
    // either is skipped by repaintRow's range check.
    if (row == current_)
        return;
    const int previous = current_;
    current_ = row;
    repaintRow(previous);
    repaintRow(row);
}

void AccountMappingModel::repaintRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void AccountMappingModel::settle()
{
    // The reset wraps settleView so that views re-read the row count after rows leave the filter.
    beginResetModel();
    mapping_.settleView();
    endResetModel();
}

int AccountMappingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mapping_.rowCount();
}

int AccountMappingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant AccountMappingModel::data(const QModelIndex& index, int role) const
{
    // Rows past the mapping's count give nothing, which covers a view that asks before a reset
    // reaches it.
    if (!index.isValid() || index.row() >= mapping_.rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value(mapping_.account(index.row()), index.column());
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const CellLook look =
            mapping_.cellLook(index.row(), field(index.column()), index.row() == current_);
        // The current row is painted as selected, whatever the view's own selection is.
        return suiteColour(role == Qt::BackgroundRole ? look.background : look.text);
    }
    case MaxLengthRole:
        // Editors get a 255-character cap on the code column and 0 elsewhere.
        return index.column() == kCodeColumn ? 255 : 0;
    default:
        return QVariant();
    }
}

bool AccountMappingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != kCodeColumn)
        return false;
    // The typed value goes through the mapping's code rule. The edit is always reported as taken,
    // and the rule's messages go out through codeEdited.
    const UserMessages messages = mapping_.setCode(index.row(), value.toString());
    repaintRow(index.row());
    emit codeEdited(messages);
    return true;
}

Qt::ItemFlags AccountMappingModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCodeColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant AccountMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return QString::fromUtf16(kColumns[section].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace sigfis::gui
