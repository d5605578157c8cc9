#include "app/db/TypedText.h"

namespace sigfis {
namespace {

// The longest VARCHAR every connection character set can declare (32 765 bytes, up to four a
// character). A value past it would need a literal part some four thousand characters long,
// more than any column a search compares can hold: it is bound as NULL, which matches no row.
constexpr qsizetype kLongestValue = 8191;

// The wildcards of LIKE and the escape itself, taken literally.
QString escapedForLike(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('%'), QLatin1String("\\%"));
    text.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return text;
}

} // namespace

BoundCondition typedTextCondition(const QString& expression, TextMatch match, const QString& text)
{
    QString value;
    switch (match) {
    case TextMatch::Equals:
        value = text;
        break;
    case TextMatch::StartsWith:
        value = escapedForLike(text) + QLatin1Char('%');
        break;
    case TextMatch::Contains:
        value = QLatin1Char('%') + escapedForLike(text) + QLatin1Char('%');
        break;
    }
    SqlParam param(value);
    qsizetype width = qMax<qsizetype>(value.size(), 1);
    if (width > kLongestValue) {
        param = SqlParam();
        width = 1;
    }
    const QString cast = QStringLiteral("CAST(? AS VARCHAR(%1))").arg(width);
    BoundCondition condition;
    condition.sql = match == TextMatch::Equals ? expression + QStringLiteral(" = ") + cast
                                               : expression + QStringLiteral(" like ") + cast +
                                                     QStringLiteral(" escape '\\'");
    condition.params << param;
    return condition;
}

} // namespace sigfis
