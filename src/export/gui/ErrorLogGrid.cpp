#include "export/gui/ErrorLogGrid.h"

#include "export/ErrorLog.h"

#include <QHeaderView>
#include <QTimer>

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
    beginInsertRows(QModelIndex(), row, row);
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
    if (!index.isValid() || index.column() < ColTipo)
        return TableModel::data(index, role);
    switch (role) {
    case Qt::TextAlignmentRole:
        // The long texts wrap: each starts at the top of its row.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::ToolTipRole:
        return index.column() == ColCorrigir
                   ? entries_.text(position(index.row()), QStringLiteral("SOLUCAO"))
                   : TableModel::data(index, Qt::DisplayRole);
    default:
        return TableModel::data(index, role);
    }
}

ErrorLogGrid::ErrorLogGrid(QWidget* parent) : GridView(parent), model_(new ErrorLogModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The look this page always had: the titles of a chosen row in bold, the focused cell framed.
    horizontalHeader()->setHighlightSections(true);
    static_cast<GridDelegate*>(itemDelegate())->setShowsFocusFrame(true);
    // Rows as tall as their texts, not the list's one fixed line.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->resetDefaultSectionSize();
    setWordWrap(true);
    // The chosen row is the selected one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = selectionModel()->selectedRows();
        model_->setCurrentRow(rows.isEmpty() ? -1 : rows.first().row());
    });

    QHeaderView* header = horizontalHeader();
    for (int c = ErrorLogModel::ColStatus; c <= ErrorLogModel::ColId; ++c)
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    header->setSectionResizeMode(ErrorLogModel::ColErro, QHeaderView::Stretch);
    header->setSectionResizeMode(ErrorLogModel::ColCorrigir, QHeaderView::Stretch);
    // Rows follow the width of the wrapped columns once a resize has settled: sizing thousands
    // of rows on every step of a drag would make it stutter.
    auto* settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(150);
    connect(settle, &QTimer::timeout, this, [this] { resizeRowsToContents(); });
    connect(header, &QHeaderView::sectionResized, settle, [settle](int column) {
        if (column >= ErrorLogModel::ColErro)
            settle->start();
    });
}

void ErrorLogGrid::fitToPage()
{
    if (entryCount() == 0 || !isVisible())
        return;
    // The short columns as wide as their texts, a long key or kind cut (its tool tip has it).
    QHeaderView* header = horizontalHeader();
    const int widest = std::max(120, viewport()->width() / 5);
    for (int c = ErrorLogModel::ColStatus; c <= ErrorLogModel::ColId; ++c) {
        resizeColumnToContents(c);
        if (header->sectionSize(c) > widest)
            header->resizeSection(c, widest);
    }
    resizeRowsToContents();
}

} // namespace sigfis::gui
