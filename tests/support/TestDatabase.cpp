/*
 * Creates an empty embedded database in a temporary folder, with a chosen default character set,
 * and keeps it attached. Statements and scripts then run on the connection, and close() detaches
 * so that something else can open the file.
 */
#include "TestDatabase.h"

#include "app/db/SqlScript.h"

#include <QtTest>

namespace sigfis::test {

TestDatabase::TestDatabase(const QString& defaultCharacterSet, const QString& fileName)
{
    if (!dir_.isValid())
        qFatal("cannot create a temporary folder");
    path_ = dir_.filePath(fileName);
    // The parent folder is created first, so a fileName with subfolders such as "A/B.FDB" can be
    // created.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    CreateOptions create;
    create.defaultCharacterSet = defaultCharacterSet;
    create.forcedWrites = false; // a test database need not survive a power cut
    connection_ = Connection::create(options(), create);
}

TestDatabase::~TestDatabase()
{
    // Close errors only warn, so the destructor never throws.
    try {
        connection_.close();
    } catch (const std::exception& e) {
        qWarning("closing the test database: %s", e.what());
    }
}

ConnectionOptions TestDatabase::options() const
{
    ConnectionOptions o;
    o.database = path_;
    return o;
}

TestDatabase& TestDatabase::run(const QStringList& statements)
{
    for (const QString& sql : statements)
        connection_.execute(sql);
    return *this;
}

TestDatabase& TestDatabase::runScript(const QString& file)
{
    SqlScript::runFile(connection_, file);
    return *this;
}

void TestDatabase::close()
{
    connection_.close();
}

} // namespace sigfis::test
