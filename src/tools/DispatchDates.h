#pragma once

#include "app/DatabaseErrors.h"
#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"

#include <QDate>

#include <optional>

namespace sigfis {
class Connection;
}

// The month in which each regular appropriation (ficha of DESDIS) is sent to SIGFIS: its
// DT_INSERIR, set one by one or all at once and saved by appropriation number.
namespace sigfis::tools {

// The rows of the form: the regular appropriations (EXTRA = 'N'), grouped.
QString dispatchDatesSelect();
// DESDIS by FICHA alone: saving a date writes it to every row of that appropriation number.
// DT_INSERIR is the only editable column; FICHA is kept but not shown.
TableDescription dispatchDatesTable();

// "Alterar Todas": every row gets the date (kept in memory until saved). With no date, nothing
// changes and the warning "Data Inválida!" comes back.
std::optional<UserMessage> changeAllDates(EditableTable& rows, const QDate& date);
UserMessage invalidDateMessage();

// "Informações Salvas Com Sucesso!" in an information box titled "Atenção".
UserMessage datesSavedMessage();

// The grid's colours: register-style rows, a DATA cell without a date light red, the focused
// cell light orange.
CellLook dispatchDateCellLook(const EditableTable& rows, int row, int column, bool focusedCell);

} // namespace sigfis::tools
