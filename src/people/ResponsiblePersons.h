#pragma once

#include "app/UserMessage.h"
#include "app/db/TypedText.h"
#include "data/EditableTable.h"

#include <QStringList>

#include <optional>

namespace sigfis {
class Connection;
}

// The register of the persons who sign the reports (RESPONSAVEIS): what the register window
// offers, checks and says.
namespace sigfis::people {

// "ELABORADO", "CONFERIDO", "VISTO".
QStringList signatureTypes();
// The responsibility types a signature type offers, in order; before any signature type is
// chosen (empty text), the whole list of the register.
QStringList responsibilityTypesFor(const QString& signatureType);
// Which annexes use a responsibility type ("Aplica-se aos Anexos 2,5,6 e IX"); empty for others.
QString annexHint(const QString& responsibilityType);

// RESPONSAVEIS: every column, the key EMPRESA and CODIGO; an update writes only what changed
// and finds the row by the key. The columns the window never shows are written by the
// first-use imports.
TableDescription responsibleTable();

// The fields "&Ok" checks, in its order.
enum class RecordField { Entity, Name, SignatureType, Position };
struct ValidationFailure {
    RecordField field;
    QString message;
};
// The first failure of: entity, name, signature type, position blank (empty or only blanks).
std::optional<ValidationFailure> validateRecord(const QString& entity, const QString& name,
                                                const QString& signatureType,
                                                const QString& position);

// The number of a new person: one more than the highest in the table, 1 when it is empty.
qint64 nextPersonNumber(Connection& connection);

// The list of the window: every person, or those whose name contains the text (as typed: "%"
// and "_" are themselves) / whose number is the text. The text is bound, never written into
// the statement.
enum class ListSearch { None, Code, Description };
BoundCondition listStatement(ListSearch search = ListSearch::None, const QString& text = QString());
TableDescription listTable();

// Plain boxes of the window.
UserMessage deletedMessage();      // "Exclusão efetuada com Sucesso!"
UserMessage deleteFailedMessage(); // "Erro ao Excluir o Registro!" titled "Erro"
UserMessage openFailedMessage();   // "Erro ao Abrir o Registro!" titled "Erro"
UserMessage plainMessage(const QString& text);
// The question asked before a person is deleted.
QString deleteQuestion(const QString& name);

// The name of an entity of TABEMPRESA, or nothing (also when the code is not a number).
std::optional<QString> entityName(Connection& connection, const QString& code);

} // namespace sigfis::people
