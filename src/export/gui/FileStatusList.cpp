/*
 * Shows one row per exported file in a flat tree: a row is added when a file begins, and the last
 * row is updated when it ends. Each row keeps its state as an int under Qt::UserRole in the file
 * column and shows it as a coloured dot. The delegate tints a whole row when the status cell has a
 * final note ending in "COM ERROS!", using the flag that fileFinished sets there. Column widths
 * are sized once from the registered writers' file names and titles.
 */
#include "export/gui/FileStatusList.h"

#include "export/ExportWriters.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace sigfis::gui {
namespace {

// Rows of a file generated with errors (15132415 in the suite's blue-green-red notation).
const QColor kErrorRow(255, 230, 230);

// Each cell reads its own row's status cell rather than its own data, so every cell of a matching
// row gets the tint.
class StatusRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // siblingAtColumn points every column of the row at the same status cell, so the whole row
        // is filled and not only the status cell.
        const QModelIndex note = index.siblingAtColumn(FileStatusList::ColStatus);
        // The UserRole flag is set only by fileFinished when it has final values, so a row still
        // filling is never tinted, whatever its text says.
        if (note.data(Qt::UserRole).toBool() &&
            note.data().toString().endsWith(QLatin1String("COM ERROS!")))
            painter->fillRect(option.rect, kErrorRow);
        // The fill is drawn first, so the base paint draws the text and icon on top of it.
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

FileStatusList::FileStatusList(QWidget* parent) : QTreeWidget(parent)
{
    // The rows never have children, so the expand gutter is dropped and the list reads as a flat
    // table.
    setRootIsDecorated(false);
    setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"),
                     QStringLiteral("Registros"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                     QStringLiteral("Status"), QString()});
    // The delegate's parent is the list, which deletes it.
    setItemDelegate(new StatusRowDelegate(this));
    // Wide enough for the longest file name and title ("68. RESTOS A PAGAR - ...").
    int fileWidth = 0;
    int titleWidth = 0;
    const QFontMetrics metrics(font());
    // The widths are measured only here, so a later change of font does not resize these two
    // columns.
    for (const WriterEntry& writer : exportWriters()) {
        fileWidth =
            std::max(fileWidth, metrics.horizontalAdvance(QString::fromLatin1(writer.file)));
        titleWidth =
            std::max(titleWidth, metrics.horizontalAdvance(QString::fromUtf8(writer.title)));
    }
    // Room for the state icon, the margins and a little air.
    header()->resizeSection(ColFile, fileWidth + 48);
    header()->resizeSection(ColTitle, titleWidth + 24);
}

void FileStatusList::fileStarted(const FileStatusRow& row)
{
    // Passing the list as parent appends the item as the last top-level row, which is the only row
    // fileFinished looks at.
    auto* item = new QTreeWidgetItem(this);
    item->setText(ColFile, row.file);
    item->setText(ColTitle, row.title);
    item->setIcon(ColFile, stateIcon(FileState::Filling));
    // The state is stored as an int so that stateOf can read it back later, for example when a row
    // is double-clicked.
    item->setData(ColFile, Qt::UserRole, int(FileState::Filling));
    item->setTextAlignment(ColRecords, Qt::AlignCenter);
    item->setTextAlignment(ColDate, Qt::AlignCenter);
    item->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    scrollToItem(item);
    setCurrentItem(item);
}

bool FileStatusList::fileFinished(const FileStatusRow& row)
{
    // On an empty list topLevelItem(-1) gives null, and the method returns false; a finish for any
    // row but the last also returns false.
    QTreeWidgetItem* item = topLevelItem(topLevelItemCount() - 1);
    if (!item || item->text(ColFile) != row.file)
        return false;
    item->setIcon(ColFile, stateIcon(row.state));
    item->setData(ColFile, Qt::UserRole, int(row.state));
    // Without final values only the icon changes: the records, date, size and note stay blank and
    // the row never takes the error tint.
    if (row.hasFinalValues) {
        item->setText(ColRecords, QString::number(row.records));
        item->setText(ColDate, row.date);
        item->setText(ColSize, row.size);
        item->setText(ColStatus, row.note);
        item->setData(ColStatus, Qt::UserRole, true);
    }
    return true;
}

FileState FileStatusList::stateOf(const QTreeWidgetItem* item)
{
    // Reads back the int stored by fileStarted or fileFinished; an item without that data gives 0
    // through toInt.
    return FileState(item->data(ColFile, Qt::UserRole).toInt());
}

QIcon FileStatusList::stateIcon(FileState state)
{
    // The code of the file's status is the index.
    static const QColor colours[] = {QColor(240, 200, 40), QColor(40, 160, 60), QColor(210, 40, 40),
                                     QColor(150, 150, 150), QColor(255, 255, 255)};
    // The 11-pixel circle is inset by 1.5, so with its 1-pixel pen it ends at 13 and stays inside
    // the 14-pixel square.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    // The state's int value indexes the five colours directly, so every state value must lie in
    // 0..4.
    painter.setBrush(colours[int(state)]);
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

QHBoxLayout* fileStateLegend(QWidget* parent)
{
    auto* legend = new QHBoxLayout;
    // Legend order, left to right; each entry adds an icon label, a text label and 16 px of space.
    const std::pair<FileState, const char16_t*> items[] = {
        {FileState::Generated, u"Gerado com Sucesso"},
        {FileState::GeneratedWithErrors, u"Dados incorretos no arquivo"},
        {FileState::Filling, u"Sendo Preenchido"},
        {FileState::NoData, u"Nenhuma Informação Encontrada"},
        {FileState::NotGenerated, u"Não Gerado"}};
    for (const auto& [state, text] : items) {
        // The labels take the given widget as parent; the returned layout has no parent until the
        // caller installs it.
        auto* icon = new QLabel(parent);
        icon->setPixmap(FileStatusList::stateIcon(state).pixmap(14, 14));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(QString::fromUtf16(text), parent));
        legend->addSpacing(16);
    }
    // The stretch keeps the entries packed to the left.
    legend->addStretch();
    return legend;
}

} // namespace sigfis::gui
