/*
 * Loads one column's codes into a set once, so that later lookups match codes regardless of
 * trailing spaces.
 */
#include "export/layouts/ExistingCodes.h"

#include "app/db/Connection.h"

namespace sigfis {

void ExistingCodes::load(Connection& connection, const QString& sql)
{
    codes_.clear();
    Cursor cursor = connection.query(sql);
    while (cursor.next()) {
        if (!cursor.isNull(0))
            codes_.insert(comparedAs(cursor.text(0)));
    }
}

QString ExistingCodes::comparedAs(const QString& code)
{
    qsizetype end = code.size();
    // Only trailing spaces are dropped: "AB  " becomes "AB", while "  AB" is unchanged.
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end);
}

} // namespace sigfis
