#pragma once

#include "app/GridRules.h"
#include "data/EditableTable.h"
#include "data/Table.h"
#include "printing/ReportDescription.h"

#include <QLatin1String>

namespace sigfis {

// The court's revenue and expense specification items, shown by the item window TFLReceita:
// as a consult from the main menu, and as the lookup of the revenue mapping.
namespace mapping {

enum class ItemKind { Revenue, Expense };

// The table year of the revenue items the window shows.
inline constexpr QLatin1String kRevenueTableYear{"2008"};

struct ItemWindowSetup {
    ItemKind kind = ItemKind::Revenue;
    QString caption;
    QString heading;
    bool lookup = false; // Enter and a double click choose the row
    QString searchText;  // typed in the search box before the window opens
};

ItemWindowSetup revenueItemConsult();
ItemWindowSetup expenseItemConsult();
// F2 in the revenue mapping: the record's classification and name as the heading, the list
// filtered on the first four characters of the classification.
ItemWindowSetup revenueItemLookup(const QString& CODRE, const QString& NOMRE);

QLatin1String itemFileName(ItemKind kind);
QStringList itemFields(ItemKind kind);
QList<ColumnDescription> itemColumns();

// The filter of the list for a search text. Revenue: the table year, and the code prefix when
// there is text. Expense: the code prefix when there is text. The text is written as a filter
// literal (apostrophes doubled), so it only ever matches codes that start with it as typed.
QString itemFilter(ItemKind kind, const QString& searchText);

// List colours; heading items (TIPO "0") teal with white text; the selected row light yellow
// with black text, or teal with light-yellow text for a heading item.
CellLook itemCellLook(const QString& TIPO, int row, bool selected);

// "Imprimir": the rows shown, with the codes, descriptions and TIPO.
ReportDescription itemTableReport(const Table& items, ItemKind kind);

} // namespace mapping
} // namespace sigfis
