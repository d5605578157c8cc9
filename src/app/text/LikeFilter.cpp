/*
 * Builds the LIKE search over one column: each ";" piece becomes one "?" bound to an upper-cased
 * pattern, and display() writes the same pieces with quoted literals, for showing only.
 */
#include "app/text/LikeFilter.h"

#include "app/text/TextHelpers.h"

namespace sigfis {
namespace {

QString trimmedControls(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    // Code units up to 32 count as blanks: the space and the control characters.
    while (first < last && s.at(first).unicode() <= 32)
        ++first;
    while (last > first && s.at(last - 1).unicode() <= 32)
        --last;
    return s.mid(first, last - first);
}

QString piece(const QString& field, const QString& value)
{
    return QStringLiteral(" (Upper(") + field + QStringLiteral(") like ") + value +
           QLatin1Char(')');
}

} // namespace

QString LikeFilter::display() const
{
    QStringList pieces;
    for (QString value : values) {
        // Doubled apostrophes keep each shown literal well formed.
        value.replace(QLatin1Char('\''), QLatin1String("''"));
        pieces.append(piece(field, QLatin1Char('\'') + value + QLatin1Char('\'')));
    }
    return pieces.join(QLatin1String(" AND "));
}

LikeFilter FILTRO_LIKE(const QString& field, const QString& text)
{
    LikeFilter filter;
    filter.field = field;
    const QStringList parts = text.split(QLatin1Char(';'));
    QStringList pieces;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        // Example: "casa ; rio" trims "casa " to "CASA%", but the last piece keeps its space,
        // giving "% RIO%".
        const QString part = MAIUSCULAS(last ? parts.at(i) : trimmedControls(parts.at(i)));
        filter.values.append(i == 0 ? part + QLatin1Char('%')
                                    : QLatin1Char('%') + part + QLatin1Char('%'));
        // Every piece binds a value, so the count of "?" always equals values.size().
        pieces.append(piece(field, QStringLiteral("?")));
    }
    filter.condition = pieces.join(QLatin1String(" AND "));
    return filter;
}

} // namespace sigfis
