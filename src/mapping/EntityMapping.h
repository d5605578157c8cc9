#pragma once

#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"

#include <QStringList>

namespace sigfis {

class Connection;

// The SIGFIS numbers of the accounting entities (TFSIGFISEntidade) and of the budget units
// (TFSigfisUnidade), kept in CODAUDESP.
namespace mapping {

// Entities: every row of TABEMPRESA; an update finds its row by the key and the old value of
// what it changes.
TableDescription entityTable();
QString entitySelect();
// "Alteração Salva Com Sucesso!" in an information box titled "Atenção".
UserMessage entitySavedMessage();
// List colours; an empty CODAUDESP light red.
CellLook entityCellLook(const EditableTable& rows, int row, int column, bool selected);

// Budget units: only those the year's data uses; an update finds its row by the key only.
TableDescription unitTable();
// The codes of the units used by regular appropriations, by commitments of an existing entity
// (their former unit) and by the payables carried over at 1 January (their former unit); one
// parameter, that date.
QString usedUnitsSelect();
QStringList usedUnitCodes(Connection& connection, int year);
// "SELECT * FROM TABUNIDADE WHERE TABUNIDADE.CODLO IN (?, ...)" with one value per code.
QString unitsSelect(int codeCount);
// Loads the units of these codes, each bound.
void loadUnits(EditableTable& rows, Connection& connection, const QStringList& codes);
UserMessage noUnitsMessage();
// "Alteração Salva Com Sucesso!" in a plain message box.
UserMessage unitSavedMessage();
CellLook unitCellLook(int row, bool selected);

} // namespace mapping
} // namespace sigfis
