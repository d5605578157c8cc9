/*
 * Provides empty copies of the full year schema for tests. The schema scripts are run once into a
 * template file whose name comes from a hash of their contents, so a changed script yields a new
 * template. Each SuiteDatabase copies that template into its own temporary folder and stays
 * attached to the copy until it is destroyed.
 */
#include "SuiteDatabase.h"

#include "app/db/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace sigfis::test {

QStringList suiteSchemaFiles()
{
    const QDir dir(QStringLiteral(SIGFIS_SOURCE_DIR "/db/schema"));
    QStringList files;
    // Sorting by name decides the order in which the scripts run.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString suiteTemplatePath()
{
    // The hash covers the content of every readable script, taken in run order, so editing any
    // script changes the template name.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QStringList files = suiteSchemaFiles();
    for (const QString& file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    const QString cacheDir = QStringLiteral(SIGFIS_BINARY_DIR "/test-cache");
    QDir().mkpath(cacheDir);
    // The first 12 hex digits of the SHA-1 name the file, for example "suite-" plus 12 digits plus
    // ".fdb".
    const QString path = cacheDir + QStringLiteral("/suite-") +
                         QString::fromLatin1(hash.result().toHex().left(12)) +
                         QStringLiteral(".fdb");
    if (QFile::exists(path))
        return path;

    // Built under a name of its own and renamed, so parallel tests never see half a template.
    const QString building =
        path + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    // A leftover file from an earlier process with the same pid would make the create fail, so it
    // is removed first.
    QFile::remove(building);
    {
        ConnectionOptions options;
        options.database = building;
        CreateOptions create;
        create.forcedWrites = false;
        create.pageSize = 16384;
        Connection connection = Connection::create(options, create);
        for (const QString& file : files)
            SqlScript::runFile(connection, file);
        // The connection is closed before the rename, so the template is complete on disk when it
        // appears under its final name.
        connection.close();
    }
    if (!QFile::rename(building, path))
        QFile::remove(building); // another test got there first
    return path;
}

SuiteDatabase::SuiteDatabase()
{
    if (!dir_.isValid())
        qFatal("cannot create a temporary folder");
    path_ = dir_.filePath(QStringLiteral("VESK2011.FDB"));
    if (!QFile::copy(suiteTemplatePath(), path_))
        qFatal("cannot copy the suite database template");
    // Owner read and write are set on the copy so the connection attached next can write to it.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    connection_ = Connection::attach(options());
}

SuiteDatabase::~SuiteDatabase()
{
    // A close error is only reported as a warning, because an exception leaving a destructor would
    // end the process.
    try {
        connection_.close();
    } catch (const std::exception& e) {
        qWarning("closing the suite database: %s", e.what());
    }
}

ConnectionOptions SuiteDatabase::options() const
{
    ConnectionOptions o;
    o.database = path_;
    return o;
}

SuiteDatabase& SuiteDatabase::run(const QStringList& statements)
{
    for (const QString& sql : statements)
        connection_.execute(sql);
    return *this;
}

} // namespace sigfis::test
