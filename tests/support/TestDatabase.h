#pragma once

#include "app/db/Connection.h"

#include <QStringList>
#include <QTemporaryDir>

namespace sigfis::test {

// A fresh embedded database in a temporary folder, owned by ORBUSER8, opened with the
// connection character set NONE (as the program connects). Removed with the object.
class TestDatabase {
public:
    // `defaultCharacterSet` is the database's own default: WIN1252 as the suite creates it,
    // NONE for databases that older programs created. `fileName` may name subfolders.
    explicit TestDatabase(const QString& defaultCharacterSet = QStringLiteral("WIN1252"),
                          const QString& fileName = QStringLiteral("TEST.FDB"));
    ~TestDatabase();

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    ConnectionOptions options() const;
    Connection& connection() { return connection_; }

    // Each statement in its own transaction, in order. Returns *this for chaining.
    TestDatabase& run(const QStringList& statements);
    // An isql-style script file (SET TERM, COMMIT, comments).
    TestDatabase& runScript(const QString& file);
    // Detaches, so that another connection (or a server) can open the file alone.
    void close();

private:
    QTemporaryDir dir_;
    QString path_;
    Connection connection_;
};

} // namespace sigfis::test
