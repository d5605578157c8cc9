/*
 * Saves an editing window's change log inside one transaction. The edits are merged into the table
 * only after the commit succeeds. A refusal comes back as translated messages instead.
 */
#include "data/SaveChanges.h"

#include "app/db/Connection.h"
#include "data/EditableTable.h"

namespace sigfis {

SaveOutcome saveChanges(EditableTable& table, Connection& connection, const UserMessage& success,
                        const LockCheck& lockCheck)
{
    SaveOutcome outcome;
    try {
        Transaction transaction = connection.begin();
        // Catches everything, not only AppError, so the transaction is rolled back on any failure.
        // The rethrow keeps the original exception: only an AppError becomes messages, and any
        // other exception reaches the caller.
        try {
            table.applyChanges(connection, transaction);
            transaction.commit();
        } catch (...) {
            if (transaction.isActive()) {
                try {
                    transaction.rollback();
                } catch (const std::exception&) {
                    // The refusal is what the user must see; a failed rollback ends with the
                    // transaction anyway.
                }
            }
            throw;
        }
    } catch (const AppError& error) {
        outcome.messages = TRADUZ_ERRO(error, lockCheck);
        return outcome;
    }
    // Merging only after a successful commit is what keeps the edits pending whenever the save is
    // refused.
    table.mergeChanges();
    outcome.committed = true;
    outcome.messages << success;
    return outcome;
}

} // namespace sigfis
