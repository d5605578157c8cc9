/*
 * Feeds the error-log grid from a table that grows by one row per logged entry. The table has the
 * log's own fields plus CORRIGIR, a copy of the solution cut to 250 characters. The shown columns
 * follow logColumns, whose order must match the Column enum that data() tests.
 */
#include "export/gui/ErrorLogModel.h"

#include "export/ErrorLog.h"

namespace sigfis::gui {
namespace {

QList<ColumnDescription> logColumns()
{
    return {
        shownColumn(QStringLiteral("STATUS"), FieldType::Text, 1, QStringLiteral("..."), false,
                    ColumnAlign::Center),
        shownColumn(QStringLiteral("SEQ"), FieldType::Integer, 0, QStringLiteral("SEQ"), false,
                    ColumnAlign::Center),
        shownColumn(QStringLiteral("TIPO"), FieldType::Text, 60, QStringLiteral("TIPO")),
        shownColumn(QStringLiteral("ID"), FieldType::Text, 60, QStringLiteral("CHAVE")),
        shownColumn(QStringLiteral("ERRO"), FieldType::Text, 256, QStringLiteral("ERRO")),
        shownColumn(QStringLiteral("CORRIGIR"), FieldType::Text, 250, QStringLiteral(u"SOLUÇÃO")),
    };
}

} // namespace

ErrorLogModel::ErrorLogModel(QObject* parent)
    : TableModel(logColumns(), parent), entries_(ErrorLog().toTable())
{
    // The grid's copy of the solution, cut by the field as the log's computed field is.
    entries_.addField(Field{QStringLiteral("CORRIGIR"), FieldType::Text, 250, {}});
    setLookRule([](const Table&, int, int row, bool selected) {
        return listCellLook(ListStyle::List, row, selected);
    });
    setTable(&entries_);
}

void ErrorLogModel::append(const ErrorEntry& entry)
{
    const int row = entries_.recordCount();
    // The new row's number is the count before the append, so the view is told of exactly that one
    // row.
    beginInsertRows(QModelIndex(), row, row);
    // SOLUCAO is passed twice: whole for its own field, and again for CORRIGIR, which cuts it.
    entries_.append({qint64(entry.SEQ), entry.STATUS, entry.TIPO, entry.ID, entry.ERRO,
                     entry.SOLUCAO, entry.SOLUCAO});
    endInsertRows();
}

void ErrorLogModel::clear()
{
    beginChange();
    entries_.clearRows();
    endChange(&entries_);
}

QVariant ErrorLogModel::data(const QModelIndex& index, int role) const
{
    // STATUS and SEQ, the first two columns, keep the base model's behaviour for every role.
    if (!index.isValid() || index.column() < ColTipo)
        return TableModel::data(index, role);
    switch (role) {
    case Qt::TextAlignmentRole:
        // The long texts wrap: each starts at the top of its row.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::ToolTipRole:
        // CORRIGIR's tool tip reads the whole SOLUCAO from the table; the other long columns
        // repeat their shown text.
        return index.column() == ColCorrigir
                   ? entries_.text(position(index.row()), QStringLiteral("SOLUCAO"))
                   : TableModel::data(index, Qt::DisplayRole);
    default:
        return TableModel::data(index, role);
    }
}

} // namespace sigfis::gui
