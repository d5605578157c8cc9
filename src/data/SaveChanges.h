#pragma once

#include "app/DatabaseErrors.h"
#include "app/UserMessage.h"

namespace sigfis {

class Connection;
class EditableTable;

// What a save did and what the user is told.
struct SaveOutcome {
    bool committed = false;
    UserMessages messages;
};

// Saves the edits of an editing window: the change log is applied in one transaction of its
// own and committed, and the user sees `success`. When the database refuses a change, the
// transaction is rolled back (nothing of the save stays in the database), the edits stay
// pending so the user can correct them and save again, and the database's text is translated
// for the user.
SaveOutcome saveChanges(EditableTable& table, Connection& connection, const UserMessage& success,
                        const LockCheck& lockCheck);

} // namespace sigfis
