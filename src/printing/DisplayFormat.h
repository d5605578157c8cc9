#pragma once

#include "app/text/Decimal.h"

#include <QString>
#include <QStringView>

namespace sigfis {

// Formats a number with a display pattern of the printed reports ("#,0.00;-#,0.00",
// "#,0.00;(#,0.00)", "$#,0.00;-$#,0.00", "#,0") in the Brazilian way: "." between thousands,
// "," before the decimals. Exact: the value is rounded half away from zero, never through a
// double.
//
// A pattern has up to three sections separated by ";": positive, negative, zero. The negative
// section formats the value without its sign (an absent or empty one means the positive section
// with "-" in front); the zero section is for values that round to zero (absent: the positive
// section). In a section, "0" is a digit always shown, "#" a digit shown when significant, the
// first "." marks the decimals, a "," before it asks for thousands separators, text between
// quotes (' or ") is copied as it is, and every other character is copied too.
QString formatNumber(const Decimal& value, QStringView pattern);

// A whole number (a count of rows, a page number) with the same patterns.
inline QString formatNumber(qint64 value, QStringView pattern)
{
    return formatNumber(Decimal(value, 0), pattern);
}

} // namespace sigfis
