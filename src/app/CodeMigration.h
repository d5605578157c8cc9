#pragma once

#include <QString>

namespace sigfis {

class Connection;

// What the one-time move of the court codes of the appropriations did.
struct CodeMigrationResult {
    bool DESDIS = false; // COD_TCE filled from BALCO_TCE in the expense appropriations
    bool RECDIS = false; // the same in the revenue appropriations
};

// The court codes of the appropriations used to live in BALCO_TCE; they move to COD_TCE once.
// Each table moves only while none of its rows has a COD_TCE yet, so a second start changes
// nothing. Each statement commits on its own.
CodeMigrationResult migrateCourtCodes(Connection& connection);

} // namespace sigfis
