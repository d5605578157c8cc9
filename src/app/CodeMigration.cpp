/*
 * Moves the court code of each appropriation table from BALCO_TCE to COD_TCE, one table after the
 * other, and reports for each table whether the move ran.
 */
#include "app/CodeMigration.h"

#include "app/db/Connection.h"
#include "app/db/Statement.h"

namespace sigfis {
namespace {

bool migrateTable(Connection& connection, const QString& table)
{
    Cursor cursor = connection.query(
        QStringLiteral("SELECT COUNT(*) AS TOT FROM %1 WHERE COALESCE(COD_TCE, '') <> ''")
            .arg(table));
    const QString total = cursor.next() ? cursor.text(cursor.column("TOT")) : QString();
    cursor.close();
    // The count comes back as text, and anything but "0" skips the table, including an empty
    // result when no row is read. Codes already in COD_TCE are therefore never overwritten.
    if (total != QLatin1String("0"))
        return false;
    // The copy must run before the clearing below; in the other order every code would be lost.
    connection.execute(QStringLiteral("UPDATE %1 SET COD_TCE = BALCO_TCE").arg(table));
    connection.execute(QStringLiteral("UPDATE %1 SET BALCO_TCE = NULL").arg(table));
    return true;
}

} // namespace

CodeMigrationResult migrateCourtCodes(Connection& connection)
{
    CodeMigrationResult result;
    result.DESDIS = migrateTable(connection, QStringLiteral("DESDIS"));
    result.RECDIS = migrateTable(connection, QStringLiteral("RECDIS"));
    return result;
}

} // namespace sigfis
