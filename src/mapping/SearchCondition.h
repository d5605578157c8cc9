#pragma once

#include "app/db/SqlParam.h"

#include <QString>
#include <QStringList>

namespace sigfis::mapping {

// A piece of a statement with the values its "?" take, in order.
struct BoundCondition {
    QString sql;
    SqlParams params;

    bool isEmpty() const { return sql.isEmpty(); }
};

// The condition of the searches over a text typed by the user: the text is split at ";" (a
// term that a ";" ends is trimmed, the last one is taken as typed), every term in capitals; the
// first term must start the field, every further one be contained in it; the pieces
// " (Upper(F) like ?)" are joined by " AND ". The typed text never enters the statement: each
// pattern is a bound value, and a "%", "_" or quote typed by the user is searched for as
// itself. `field` is the caller's own column name.
BoundCondition textSearchCondition(const QString& field, const QString& text);

// The patterns textSearchCondition binds, without the escapes: "CASA%", "%RIO%".
QStringList textSearchPatterns(const QString& text);

} // namespace sigfis::mapping
