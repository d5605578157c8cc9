#pragma once

#include "app/db/SqlParam.h"

#include <QString>

namespace sigfis {

// A statement built from fixed pieces and run values, as the writers build theirs. Fixed text
// and program-computed values (the month's dates, a checked entity number) go into the text;
// anything stored or typed goes in as a bound parameter. `display()` writes the bound values in
// as quoted literals, for the "SQL dos Arquivos" page, which is only read by people.
class SqlText {
public:
    SqlText() = default;
    explicit SqlText(QStringView text) { append(text); }

    SqlText& append(QStringView text);
    SqlText& operator<<(QStringView text) { return append(text); }
    SqlText& operator<<(const QString& text) { return append(text); }
    SqlText& operator<<(const char16_t* text) { return append(QStringView(text)); }
    // A value bound to a "?" in its place.
    SqlText& bind(const SqlParam& value);
    // Another built piece (a condition with its own bound values) appended in place.
    SqlText& operator<<(const SqlText& piece);
    void clear();

    const QString& text() const { return text_; }
    const SqlParams& params() const { return params_; }
    QString display() const;

private:
    QString text_;
    QString display_;
    SqlParams params_;
};

// A program value written as a statement literal: 'text' with apostrophes doubled.
QString sqlLiteral(const SqlParam& value);

} // namespace sigfis
