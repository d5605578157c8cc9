#pragma once

// Whether a code exists in one column of a table, as the per-row "SELECT ... WHERE column = code"
// of Empenho.txt's contract and procurement-process checks would find it: every code of the
// column is read once per file instead of one statement per commitment (the tests compare the
// two on the same data).

#include <QSet>
#include <QString>

namespace sigfis {

class Connection;

class ExistingCodes {
public:
    // Reads every non-NULL value of the statement's first column.
    void load(Connection& connection, const QString& sql);
    void clear() { codes_.clear(); }
    bool contains(const QString& code) const { return codes_.contains(comparedAs(code)); }

private:
    // The database compares texts as if the shorter were padded with spaces: a code matches
    // another that differs only by trailing spaces, and nothing else (case and leading spaces
    // count).
    static QString comparedAs(const QString& code);

    QSet<QString> codes_;
};

} // namespace sigfis
