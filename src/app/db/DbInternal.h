#pragma once

// Internal to the database layer: the objects behind Connection, Transaction, Statement and
// Cursor. Children hold a shared pointer to their attachment so it outlives them.

#include "app/db/Charsets.h"
#include "app/db/Connection.h"
#include "app/db/FirebirdApi.h"
#include "app/db/RowReader.h"
#include "app/db/SqlParam.h"

#include <QHash>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

namespace sigfis::detail {

struct AttachmentData {
    Firebird::IAttachment* attachment = nullptr;
    fb::Status status;
    QString database;
    // What the attachment was opened with, so that another one can be opened alike.
    ConnectionOptions options;
    charsets::CodePage sqlPage = charsets::CodePage::Cp1252;

    ~AttachmentData();
    void detach(); // throws DbError
};

struct TransactionData {
    std::shared_ptr<AttachmentData> att;
    Firebird::ITransaction* transaction = nullptr;

    ~TransactionData();
    void commit();
    void rollback();
};

// ISC_DATE counts days from 17/11/1858 (the modified Julian day).
constexpr qint64 kJulianDayOfIscZero = 2400001;

inline qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Read committed, record version, wait on locks.
std::shared_ptr<TransactionData> startTransaction(const std::shared_ptr<AttachmentData>& att,
                                                  bool readOnly);

// What a column or a parameter is, as the statement describes it.
struct FieldInfo {
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    int charLength = 0; // CHAR columns of multi-byte sets: the declared number of characters
    charsets::CodePage page = charsets::CodePage::Cp1252;
};

FieldInfo describe(fb::Status& status, Firebird::IMessageMetadata* meta, unsigned index);

struct StatementData {
    std::shared_ptr<AttachmentData> att;
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    unsigned type = 0;
    bool hasCursor = false;

    std::vector<FieldInfo> params;                   // as described by the statement
    std::vector<SqlParam> values;                    // bound values
    Firebird::IMessageMetadata* boundMeta = nullptr; // message layout for the bound values
    std::vector<FieldInfo> boundFields;
    std::vector<unsigned char> inBuffer;

    std::vector<FieldInfo> columns;
    QStringList names;
    QHash<QString, int> byName; // upper-case alias -> index
    unsigned outLength = 0;

    ~StatementData();
    // Lays out the bound values in a message, rebuilding its metadata only when a value
    // no longer fits the previous layout.
    void prepareInput();
};

struct CursorData {
    std::shared_ptr<StatementData> st;
    std::shared_ptr<TransactionData> tra;
    bool ownsTransaction = false;
    Firebird::IResultSet* resultSet = nullptr;
    std::vector<unsigned char> buffer;
    bool singleRow = false; // EXECUTE PROCEDURE / RETURNING: the row is already in the buffer
    bool singleRowPending = false;
    bool onRow = false;
    // Set when the rows are fetched on a thread of their own (readOnThread()).
    std::unique_ptr<RowReader> reader;

    ~CursorData();
    void close() noexcept;
};

} // namespace sigfis::detail
