#pragma once

#include "app/db/Connection.h"

#include <QString>
#include <QStringList>

namespace sigfis {

// Runs a script written for isql: "--" and "/* */" comments, statements ended by the current
// terminator (";" until "SET TERM"), "COMMIT" and "ROLLBACK", and isql's own SET commands,
// which are ignored. As in isql with AUTODDL on, each DDL statement is committed at once.
class SqlScript {
public:
    struct Statement {
        QString text;
        int line = 0; // 1-based line where the statement begins
    };

    // The statements of the script without comments between them and without terminators;
    // "SET TERM" is applied and left out. Comments inside a statement stay in its text.
    static QList<Statement> split(const QString& script);

    // Throws DbError (Firebird's text followed by the script line) on the first failure; the
    // work since the last commit is rolled back.
    static void run(Connection& connection, const QString& script);
    // The file is read as UTF-8.
    static void runFile(Connection& connection, const QString& path);
};

} // namespace sigfis
