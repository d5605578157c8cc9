/*
 * Turns a typed search text into ";"-separated terms, and from them into either a bound SQL
 * condition over a field or the plain like patterns it binds. Both walk the same term list, so
 * pattern i belongs to condition piece i.
 */
#include "mapping/SearchCondition.h"

#include "app/text/TextHelpers.h"

namespace sigfis::mapping {

namespace {

QString trimmedControls(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    // Trims every character whose code is 32 or below at both ends, so spaces, tabs and line
    // breaks all go.
    while (first < last && s.at(first).unicode() <= 32)
        ++first;
    while (last > first && s.at(last - 1).unicode() <= 32)
        --last;
    return s.mid(first, last - first);
}

QStringList terms(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    QStringList result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        // The last term keeps its blanks: "casa; rio" gives "casa" and " rio" before MAIUSCULAS.
        // An empty text still yields one empty term, and so one piece.
        result << MAIUSCULAS(last ? parts.at(i) : trimmedControls(parts.at(i)));
    }
    return result;
}

} // namespace

QStringList textSearchPatterns(const QString& text)
{
    QStringList patterns;
    const QStringList all = terms(text);
    for (qsizetype i = 0; i < all.size(); ++i)
        patterns << (i == 0 ? all.at(i) + QLatin1Char('%')
                            : QLatin1Char('%') + all.at(i) + QLatin1Char('%'));
    return patterns;
}

BoundCondition textSearchCondition(const QString& field, const QString& text)
{
    BoundCondition condition;
    QStringList pieces;
    const QStringList all = terms(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const BoundCondition piece =
            typedTextCondition(QStringLiteral("Upper(") + field + QLatin1Char(')'),
                               i == 0 ? TextMatch::StartsWith : TextMatch::Contains, all.at(i));
        pieces << QStringLiteral(" (") + piece.sql + QLatin1Char(')');
        // Params are appended in piece order, so they line up with the pieces joined below.
        condition.params << piece.params;
    }
    condition.sql = pieces.join(QLatin1String(" AND "));
    return condition;
}

} // namespace sigfis::mapping
