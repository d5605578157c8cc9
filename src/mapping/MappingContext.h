#pragma once

#include "app/DatabaseErrors.h"

#include <QString>

namespace sigfis {

class Connection;
class CourtTableCache;

// What the mapping windows and lookups work with: the program's connection, the REFBAS folder
// (ending with a separator) where the court's tables are, the lock check that the translation
// of database errors makes, and the cache of the court's tables.
struct MappingContext {
    Connection* connection = nullptr;
    QString refbasFolder;
    LockCheck lockCheck;
    CourtTableCache* courtTables = nullptr;
};

} // namespace sigfis
