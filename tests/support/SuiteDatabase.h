#pragma once

#include "app/db/Connection.h"

#include <QStringList>
#include <QTemporaryDir>

namespace sigfis::test {

// A fresh copy of the suite's year database (every table, view and procedure of db/schema),
// empty, in a temporary folder. The schema is built once into a cached template under the build
// folder and copied for each test, so a test pays for a file copy, not for the schema.
class SuiteDatabase {
public:
    SuiteDatabase();
    ~SuiteDatabase();

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    ConnectionOptions options() const;
    Connection& connection() { return connection_; }

    // Each statement in a transaction of its own, in order.
    SuiteDatabase& run(const QStringList& statements);

private:
    QTemporaryDir dir_;
    QString path_;
    Connection connection_;
};

// The template database file, built when missing or when db/schema changed.
QString suiteTemplatePath();

// Schema scripts in the order they run.
QStringList suiteSchemaFiles();

} // namespace sigfis::test
