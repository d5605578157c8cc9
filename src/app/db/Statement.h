#pragma once

#include "app/db/Cursor.h"
#include "app/db/SqlParam.h"
#include "app/db/Transaction.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

namespace sigfis {

namespace detail {
struct StatementData;
} // namespace detail

// A prepared statement. Parameters are the positional "?" of the text, bound by 0-based index;
// unbound parameters are NULL. A statement can be executed or opened many times, binding new
// values in between; it is freed when the last Statement or Cursor that uses it goes away.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    bool isValid() const { return d_ != nullptr; }
    int parameterCount() const;
    int columnCount() const;
    // Data definition (CREATE, ALTER, DROP, ...), which isql commits at once.
    bool isDdl() const;

    void bind(int index, const SqlParam& value);
    void bindAll(const SqlParams& values);
    void clearBindings();

    // Runs a statement that returns no rows (DML, DDL, EXECUTE PROCEDURE without reading its
    // outputs); returns the rows it affected.
    quint64 execute(Transaction& transaction);
    // The same in a transaction of its own, committed at once (rolled back on error).
    quint64 execute();

    // Opens the rows of a select (or the single row of EXECUTE PROCEDURE / RETURNING).
    Cursor open(Transaction& transaction);
    // The same in a transaction that the cursor owns and commits when it is closed.
    Cursor open();

private:
    friend class Connection;
    explicit Statement(std::shared_ptr<detail::StatementData> data);
    std::shared_ptr<detail::StatementData> d_;
};

} // namespace sigfis
