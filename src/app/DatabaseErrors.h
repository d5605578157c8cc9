#pragma once

#include "app/AppError.h"
#include "app/Paths.h"
#include "app/UserMessage.h"

#include <QList>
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
// The same for an error caught from the database layer: when none of the suite's own texts
// matches, the general box says in Portuguese what the engine's error code means (the engine's
// own text follows it, for support).
UserMessages TRADUZ_ERRO(const AppError& error, const LockCheck& lockCheck);

// The engine's common errors a clerk can meet, in the clerk's words, by the error codes of the
// status (isc_*); an empty text for the others.
QString engineErrorText(const QList<qint64>& gdsCodes);
// What the user reads for an error of the database layer: the Portuguese text of its code and,
// below it, the engine's own text; the error's text alone when its code is not one of those.
QString userErrorText(const AppError& error);
// The embedded engine refuses a database file another program has open.
bool isDatabaseInUse(const AppError& error);

} // namespace sigfis
