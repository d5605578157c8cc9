#pragma once

#include "app/db/SqlParam.h"

#include <QString>

namespace sigfis {

// A piece of a statement with the values its "?" take, in order.
struct BoundCondition {
    QString sql;
    SqlParams params;

    bool isEmpty() const { return sql.isEmpty(); }
};

// How a text the user typed is compared with a column.
enum class TextMatch {
    Equals,     // expression = text
    StartsWith, // expression like 'text%'
    Contains,   // expression like '%text%'
};

// The comparison of `expression` (the caller's own SQL, never typed text) with a text the user
// typed: "expression = CAST(? AS VARCHAR(n))" or "expression like CAST(? AS VARCHAR(n)) escape
// '\'". Every search puts its typed text into a statement this way. The text is a bound value;
// in a pattern a "%", "_" or "\" typed is searched for as itself. The value is cast to its own
// length, in the connection's character set as a literal of the statement would be: left to
// take the type of the column it meets, a text longer than the column (or a pattern as long as
// the column plus its "%") is refused by the engine with "string right truncation" where it
// should simply match no row.
BoundCondition typedTextCondition(const QString& expression, TextMatch match, const QString& text);

} // namespace sigfis
