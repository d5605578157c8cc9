#pragma once

#include "app/AppError.h"

#include <QList>

namespace sigfis {

// An error the database (or the Firebird client) reported. The message is Firebird's own text,
// one line per status entry joined with "\n", as the error-message translation expects to read
// it; the codes are kept for callers that decide by code.
class DbError : public AppError {
public:
    DbError(QString message, int sqlCode = 0, QList<qint64> gdsCodes = {}, QString sqlState = {})
        : AppError(std::move(message)), sqlCode_(sqlCode), gdsCodes_(std::move(gdsCodes)),
          sqlState_(std::move(sqlState))
    {
    }

    int sqlCode() const { return sqlCode_; }
    // The first error code of the status (isc_...), 0 when none.
    qint64 gdsCode() const { return gdsCodes_.isEmpty() ? 0 : gdsCodes_.first(); }
    const QList<qint64>& gdsCodes() const { return gdsCodes_; }
    const QString& sqlState() const { return sqlState_; }

private:
    int sqlCode_;
    QList<qint64> gdsCodes_;
    QString sqlState_;
};

} // namespace sigfis
