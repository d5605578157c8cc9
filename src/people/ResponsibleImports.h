#pragma once

#include <QString>

namespace sigfis {
class Connection;
}

// The two ways the register fills itself the first time: from the persons kept on each entity
// (TABEMPRESA) and from the signers that older versions kept in the settings file.
namespace sigfis::people {

// When RESPONSAVEIS is empty: one person per filled role of each entity (accountant, treasurer,
// payment authoriser, finance, authority, manager), each saved at once in a transaction of its
// own. Returns the number of persons added.
int importFromEntities(Connection& connection);

// When the settings file names signers (section "VODOD"), one person per name given, for the
// installation's entity, each saved in a transaction of its own; then those keys are removed
// from the file (its other keys stay). Errors are silent: what was saved stays. Returns the
// number of persons added.
int importFromSettings(Connection& connection, const QString& settingsFile);

} // namespace sigfis::people
