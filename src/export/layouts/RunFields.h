#pragma once

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/Layout.h"

namespace sigfis {

// Values of the run that many layouts write.
inline ValueFunction runYear()
{
    return [](const RowContext& r) -> FieldValue { return r.run().year(); };
}

inline ValueFunction runManagingUnit()
{
    return [](const RowContext& r) -> FieldValue { return r.run().CodUnidade; };
}

// yyyymm: a year column followed by a month column as two digits, from the columns' texts.
inline ValueFunction referenceMonth(Column year, Column month)
{
    return [year, month](const RowContext& r) -> FieldValue {
        return r.text(*year) + ZEROS_ESQUERDA(r.text(*month), 2);
    };
}

// The same where both come from a date that the statement bounds to the month, so neither is
// NULL: read as numbers, which the largest files do once a row.
inline ValueFunction boundedReferenceMonth(Column year, Column month)
{
    return [year, month](const RowContext& r) -> FieldValue {
        const Cursor& c = r.cursor();
        return QString::number(c.integer(year->index(c)) * 100 + c.integer(month->index(c)));
    };
}

// yyyymm of a date column; empty without a valid date.
inline ValueFunction referenceMonthOf(Column date)
{
    return [date](const RowContext& r) -> FieldValue {
        const QDate d = r.date(*date);
        return DATA_VALIDA(d) ? d.toString(QStringLiteral("yyyyMM")) : QString();
    };
}

// The action kind from the first character of a project/activity code: a code beginning with
// "0" (special operations) is kind 3; any other first character is the kind itself (none for an
// empty code).
inline QString actionKind(const QString& code)
{
    const QString first = code.left(1);
    return first == QLatin1String("0") ? QStringLiteral("3") : first;
}

} // namespace sigfis
