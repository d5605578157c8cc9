#pragma once

#include "app/Paths.h"
#include "app/UserMessage.h"

#include <QString>
#include <functional>
#include <optional>

namespace sigfis {

// The lock columns of the installation record CADCLI.
struct DatabaseLock {
    QString bloqBanco; // "S" when the database is blocked for maintenance
    QString bloqNome;  // who blocked it
    QString bloqMsg;   // the message that user left
};

// Reads the lock over a connection of its own; nothing when the check could not be made.
using LockCheck = std::function<std::optional<DatabaseLock>()>;

// The lock check on the year's database as the settings file names it (a new, separate
// connection built like the trial connection, closed before returning).
LockCheck databaseLockCheck(const PathContext& context);

// A line feed followed by `text` from the 1-based `position` up to and including the first
// double quote after it (or to the end): with a constraint error, the constraint's name.
QString TRECHO_ERRO(const QString& text, qsizetype position);

// Turns a database error text into the boxes the user sees, in order. Never throws; the lock
// check runs only when the text says the database is blocked.
UserMessages TRADUZ_ERRO(const QString& errorText, const LockCheck& lockCheck);

} // namespace sigfis
