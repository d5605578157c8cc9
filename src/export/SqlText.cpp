/*
 * Builds a statement twice in step: text_ holds "?" placeholders with params_ in the same order
 * for execution, while display_ holds each bound value as a literal for people to read. Appending
 * a piece joins all three parts, so the placeholders and the parameters stay aligned.
 */
#include "export/SqlText.h"

namespace sigfis {

SqlText& SqlText::append(QStringView text)
{
    text_ += text;
    display_ += text;
    return *this;
}

SqlText& SqlText::bind(const SqlParam& value)
{
    // Each bind adds exactly one "?" and one parameter, keeping their order matched.
    text_ += QLatin1Char('?');
    display_ += sqlLiteral(value);
    params_.append(value);
    return *this;
}

SqlText& SqlText::operator<<(const SqlText& piece)
{
    text_ += piece.text_;
    display_ += piece.display_;
    params_ += piece.params_;
    return *this;
}

void SqlText::clear()
{
    text_.clear();
    display_.clear();
    params_.clear();
}

QString SqlText::display() const
{
    return display_;
}

QString sqlLiteral(const SqlParam& value)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(const QString& s) const
        {
            QString quoted = s;
            // Apostrophes are doubled: O'Brien becomes 'O''Brien'.
            quoted.replace(QLatin1Char('\''), QLatin1String("''"));
            return QLatin1Char('\'') + quoted + QLatin1Char('\'');
        }
        QString operator()(qint64 n) const { return QString::number(n); }
        QString operator()(const Decimal& d) const { return d.toFixed(d.scale()); }
        QString operator()(const QDate& d) const
        {
            // Dates are quoted as day.month.year with a four-digit year.
            return QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
        }
        // Seventeen significant digits are enough to distinguish any two doubles.
        QString operator()(double d) const { return QString::number(d, 'g', 17); }
    };
    return std::visit(Visitor{}, value.value());
}

} // namespace sigfis
