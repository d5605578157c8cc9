#pragma once

#include "app/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <variant>

namespace sigfis {

// A value bound to a positional "?" of a statement. Text goes out in the code page of the
// parameter's column; numbers and dates keep their exact value.
class SqlParam {
public:
    using Value = std::variant<std::monostate, QString, qint64, Decimal, QDate, double>;

    SqlParam() = default; // NULL
    SqlParam(std::nullptr_t) {}
    SqlParam(const QString& text) : value_(text) {}
    SqlParam(const char16_t* text) : value_(QString::fromUtf16(text)) {}
    SqlParam(QLatin1StringView text) : value_(QString(text)) {}
    SqlParam(int number) : value_(qint64(number)) {}
    SqlParam(qint64 number) : value_(number) {}
    SqlParam(Decimal number) : value_(number) {}
    SqlParam(double number) : value_(number) {}
    // A null QDate binds NULL.
    SqlParam(QDate date)
    {
        if (date.isValid())
            value_ = date;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Value& value() const { return value_; }

private:
    Value value_;
};

using SqlParams = QList<SqlParam>;

} // namespace sigfis
