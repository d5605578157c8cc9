#pragma once

#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"
#include "data/Table.h"

#include <optional>

namespace sigfis {

class Connection;

// The court's revenue item of each regular revenue record (RECDIS.COD_TCE), window TFM9.
namespace mapping {

// RECDIS joined with the revenue names; an update finds its row by FICHA alone.
TableDescription revenueTable();
// Every entity's records.
QString revenueSelect();

// "<CONSOLIDADO>" and then "code - name" of every entity, by name.
inline constexpr char16_t kConsolidated[] = u"<CONSOLIDADO>";
QString entityListSelect();
QStringList entityList(Connection& connection);

// "Aplicar" with the chosen item of the entity list (nothing when none is chosen): the
// statement that lists its records, or the message that asks for an entity.
struct EntitySelection {
    QString select;
    std::optional<UserMessage> message;
};
EntitySelection revenueSelectFor(const std::optional<QString>& chosen);

// List colours, the selected row light yellow; the court item light red (red on the selected
// row) when empty or, with the court's table read, not found by its digits.
CellLook revenueCellLook(const EditableTable& rows, int row, int column, bool selected,
                         const Table* court);
// 17 blanks, the code, two blanks and the item's description, when the whole code is an item
// of the court's table; empty otherwise.
QString revenueDescription(const QString& code, const Table* court);

// "Marcar Todos os Itens" / "Desmarcar Todos os Itens": EXP_TCE "S" or "N" on every record.
void markAll(EditableTable& rows, bool mark);

// "Informações Salvas Com Sucesso!" in an information box titled "Atenção".
UserMessage revenueSavedMessage();
// The court's table is missing when the window opens.
UserMessage missingRevenueItemsMessage();
// "N Registro Encontrados..."
QString revenueCountText(int count);

} // namespace mapping
} // namespace sigfis
