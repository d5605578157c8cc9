/*
 * Holds at most one row of RESPONSAVEIS in an EditableTable and tracks whether it is browsed,
 * inserted or edited. open loads the row by entity and number, append starts an empty set with one
 * new row, and setValue works only while the state is Insert or Edit. post and remove both go
 * through apply, which writes the pending changes in a transaction and merges them only after the
 * commit. A refused apply keeps the changes pending, so what was typed can be posted again or
 * cancelled.
 */
#include "people/CdsResponsavel.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "people/ResponsiblePersons.h"

namespace sigfis::people {

QString responsavelSelect()
{
    return QStringLiteral(
        "SELECT * FROM RESPONSAVEIS RS\r\nWHERE \r\nEMPRESA = ?\r\nAND CODIGO = ?");
}

CdsResponsavel::CdsResponsavel(Connection& connection)
    : connection_(connection), rows_(responsibleTable())
{
}

void CdsResponsavel::open(qint64 empresa, qint64 codigo)
{
    rows_.load(connection_, responsavelSelect(), {empresa, codigo});
    state_ = State::Browse;
}

void CdsResponsavel::close()
{
    rows_.clear();
    state_ = State::Inactive;
}

void CdsResponsavel::append()
{
    // Reopening with number 0 empties the set, so the new row is the only one and is row 0 for
    // value and setValue.
    open(0, 0);
    rows_.appendRow({QVariant(), QVariant::fromValue(qint64(0))});
    state_ = State::Insert;
}

void CdsResponsavel::edit()
{
    if (!hasRecord())
        throw AppError(QStringLiteral(u"Nenhum registro para alterar."));
    state_ = State::Edit;
}

QVariant CdsResponsavel::value(QStringView field) const
{
    return hasRecord() ? rows_.value(0, field) : QVariant();
}

QString CdsResponsavel::text(QStringView field) const
{
    return value(field).toString();
}

void CdsResponsavel::setValue(QStringView field, const QVariant& value)
{
    if (!isEditing())
        throw AppError(QStringLiteral(u"O registro não está em edição."));
    // An empty box over an empty column is no change: only what the user changed is written.
    if (value.toString().isEmpty() && rows_.value(0, field).isNull())
        return;
    rows_.setValue(0, field, value);
}

UserMessages CdsResponsavel::apply(const LockCheck& lockCheck, bool& committed)
{
    committed = false;
    try {
        Transaction transaction = connection_.begin();
        try {
            rows_.applyChanges(connection_, transaction);
            transaction.commit();
        } catch (...) {
            if (transaction.isActive()) {
                try {
                    transaction.rollback();
                } catch (const std::exception&) {
                    // The refusal is what the user must see.
                }
            }
            throw;
        }
    } catch (const AppError& error) {
        // Only AppError is turned into messages; any other exception leaves post or remove
        // uncaught.
        return TRADUZ_ERRO(error, lockCheck);
    }
    // Reached only after a commit, so a refused write keeps its changes pending instead of marking
    // them saved.
    rows_.mergeChanges();
    committed = true;
    return {};
}

UserMessages CdsResponsavel::post(const LockCheck& lockCheck)
{
    bool committed = false;
    UserMessages messages = apply(lockCheck, committed);
    // On a refusal the state stays Insert or Edit, so the typed values can be corrected and posted
    // again.
    if (committed)
        state_ = State::Browse;
    return messages;
}

UserMessages CdsResponsavel::remove(const LockCheck& lockCheck)
{
    if (!hasRecord())
        return {};
    rows_.removeRow(0);
    bool committed = false;
    UserMessages messages = apply(lockCheck, committed);
    if (!committed)
        rows_.cancelChanges(); // the row comes back
    // Browse in both outcomes: after a refusal, cancelChanges has already restored the row.
    state_ = State::Browse;
    return messages;
}

void CdsResponsavel::cancel()
{
    // After append, this drops the appended row, leaving no record.
    rows_.cancelChanges();
    state_ = State::Browse;
}

} // namespace sigfis::people
