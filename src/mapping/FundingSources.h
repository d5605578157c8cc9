#pragma once

#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"
#include "data/Table.h"

namespace sigfis {

// The court's code of each of the suite's funding sources (FONCODIGOTCE, window TFFonte), and
// the court's list of funding sources (lookup TFLFonte).
namespace mapping {

// FONCODIGO; an update finds its row by the key and the old value of what it changes.
TableDescription fundingSourceTable();
QString fundingSourceSelect();
// "Alteração Salva Com Sucesso!" in an information box titled "Atenção".
UserMessage fundingSourceSavedMessage();

// List colours, the selected row light orange; the court code light red (red on the selected
// row) when empty or, with the court's list read, not in it.
CellLook fundingSourceCellLook(const EditableTable& rows, int row, int column, bool selected,
                               const Table* court);
// 17 blanks and the court's description of the code, found by its digits; empty when the code
// is not found or the court's list was not read.
QString fundingSourceDescription(const QString& code, const Table* court);

// The court's list in the lookup: its file, fields and texts.
QList<ColumnDescription> courtSourceColumns();
QStringList courtSourceFields(); // the fields the file must have
// "Arquivo XML não encontrado, faça o Download do Módulo: ..." titled "ATENÇÃO".
UserMessage missingCourtSourcesMessage();

// The count shown under a lookup: "N Registro Encontrados".
QString recordCountText(int count);

} // namespace mapping
} // namespace sigfis
