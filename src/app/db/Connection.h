#pragma once

#include "app/db/Charsets.h"
#include "app/db/DbError.h"
#include "app/db/Statement.h"
#include "app/db/Transaction.h"

#include <QString>
#include <memory>

namespace sigfis {

namespace detail {
struct AttachmentData;
}

struct ConnectionOptions {
    // A local path opens the file in-process (embedded engine); "host:path" or
    // "host/port:path" goes to a server.
    QString database;
    QString user = QStringLiteral("ORBUSER8");
    QString password; // never printed or logged
    // The connection character set. NONE hands every column over in its own character set,
    // which is how the suite's own programs connect.
    QString characterSet = QStringLiteral("NONE");
    QString role; // empty: none
    // The engine's page cache for the database, in megabytes, when the file is opened
    // in-process (0: the engine's default of 2 048 pages, whatever their size). The first
    // attachment that opens the database sets it; every later one shares that cache. A server
    // keeps its own setting.
    int cacheMegabytes = 0;
};

// The page size written in a database file's header; 0 when the file cannot be read or is not
// a database.
int databasePageSize(const QString& path);

// True for a database string the client opens in-process (a path), false for "host:path" or
// "host/port:path" on a server.
bool isLocalDatabase(const QString& database);

// Only for creating databases (tests, tools).
struct CreateOptions {
    QString defaultCharacterSet = QStringLiteral("WIN1252");
    int pageSize = 8192;
    bool forcedWrites = true;
};

// One attachment to a Firebird database, SQL dialect 3. Move-only; detaches when destroyed
// (after the transactions, statements and cursors made from it are gone). A connection and what
// is made from it are used by one thread at a time.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;

    // Throw DbError with Firebird's text when the database cannot be opened or created.
    static Connection attach(const ConnectionOptions& options);
    static Connection create(const ConnectionOptions& options, const CreateOptions& create = {});

    // Another attachment to the same database, opened with the same options (for work done on
    // another thread: a connection is used by one thread at a time).
    Connection attachAnother() const;
    // Asks the statement running on this connection, in another thread, to stop: its fetch or
    // execute then fails with Firebird's "operation was cancelled". Safe to call from any thread
    // while the connection is open; does nothing when no statement is running.
    void cancelOperation() const;

    bool isOpen() const;
    // Detaches now. Throws DbError when the database refuses (e.g. transactions still open).
    void close();
    QString database() const;
    // The code page in which statement text (and its literals) is sent.
    charsets::CodePage codePage() const;

    Transaction begin(Transaction::Access access = Transaction::Access::ReadWrite);
    Statement prepare(const QString& sql);
    Statement prepare(Transaction& transaction, const QString& sql);

    // One statement in a transaction of its own, committed at once ("autocommit").
    quint64 execute(const QString& sql, const SqlParams& params = {});
    // Rows of a select in a transaction that the cursor owns.
    Cursor query(const QString& sql, const SqlParams& params = {});
    // Rows of a select in the caller's transaction.
    Cursor query(Transaction& transaction, const QString& sql, const SqlParams& params = {});

private:
    std::shared_ptr<detail::AttachmentData> d_;
};

// Interrupts the statement running on every open attachment of the process (each then fails
// with Firebird's "operation was cancelled"); attachments with nothing running are untouched.
// Safe to call from any thread.
void interruptAllStatements();

} // namespace sigfis
