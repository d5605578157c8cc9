#pragma once

#include "data/Field.h"

#include <QString>

#include <memory>

namespace sigfis {

// A row filter read from the small expression language the lookups build:
//
//   CONTA = '3*'                     prefix test (a trailing asterisk in the literal)
//   ANO = '2008'   EMPRESA = 0       equality
//   UPPER(DESCRICAO) LIKE '%text%'   pattern test (% any run, _ one character)
//   DESCRICAO LIKE '%text%'
//   ... AND ...                      every part must hold
//
// Keywords and field names are read without regard to case; values are compared exactly. An
// apostrophe inside a literal is written twice. The text is parsed into a predicate tree once;
// anything outside this language is an error, never a filter that lets every row through.
class FilterExpression {
public:
    FilterExpression() = default;

    // Throws AppError naming the expression when it cannot be read or names an unknown field.
    static FilterExpression parse(const QString& text, const Fields& fields);

    bool isEmpty() const { return !root_; }
    bool matches(const Row& row) const; // an empty filter matches every row

    // A text literal for an expression, quoted and with apostrophes doubled.
    static QString quoted(const QString& value);

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

// SQL-style LIKE: '%' matches any run of characters, '_' exactly one; case significant.
bool likeMatches(QStringView text, QStringView pattern);

} // namespace sigfis
