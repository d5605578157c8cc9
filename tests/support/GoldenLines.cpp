/*
 * Checks the output of export runs for golden-line tests and pulls SQL statements out of run logs
 * and out of the suite's proven-statement file. checkFile and checkDemoRun read written files and
 * compare each line's length with a record length; checkFile uses the rows an ExportFixture's
 * observer recorded, while checkDemoRun builds the demo workspace and runs an export of its own.
 * loggedStatement and provenStatement return single-line statements, so a test can compare them
 * directly or after folding them with words.
 */
#include "GoldenLines.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "demo/DemoWorkspace.h"
#include "export/ExportWriters.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace sigfis::test {

void checkFile(const ExportFixture& fx, const char* file, int recordLength, FileState state)
{
    // A file that never reported finishing has no row, and the check stops here with the file's
    // name as the message.
    const FileStatusRow* row = fx.observer.finishedRow(file);
    QVERIFY2(row, file);
    QCOMPARE(int(row->state), int(state));
    bool crlf = false;
    // The fixture strips each line's CR LF, so a line's size is the record length itself and the
    // record count must equal the number of lines.
    const QStringList lines = fx.lines(file, &crlf);
    QVERIFY(crlf);
    QCOMPARE(row->records, qint64(lines.size()));
    for (const QString& line : lines)
        QCOMPARE(line.size(), recordLength);
}

QString loggedStatement(const QString& sql, const QString& file)
{
    // The marker is upper-cased, so "Empenho.txt" is searched as "--############ EMPENHO.TXT (".
    const QString marker = "--############ " + file.toUpper() + " (";
    const qsizetype at = sql.indexOf(marker);
    if (at < 0)
        return {};
    // The statement starts after the first blank-space line that follows the marker, and it ends
    // at the next line break.
    const qsizetype start = sql.indexOf(QStringLiteral("\n \n"), at) + 3;
    return sql.mid(start, sql.indexOf(QLatin1Char('\n'), start) - start);
}

QString provenStatement(const QString& label)
{
    QFile file(QStringLiteral(SIGFIS_SOURCE_DIR "/tests/db/program_statements.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A label line must match "-- " plus the label exactly, and the statement is the line right
    // after it.
    const qsizetype at = lines.indexOf("-- " + label);
    // An empty string is returned when the label is missing or is on the last line.
    if (at < 0 || at + 1 >= lines.size())
        return {};
    QString statement = lines.at(at + 1);
    statement.chop(1); // ";"
    return statement;
}

QString words(QString s)
{
    // Each run of white space becomes one space and the ends are trimmed, so "SELECT\n   A"
    // becomes "SELECT A".
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// A run of the demo workspace (entity 1, March 2011, only `files` ticked): each file must be
// there with data and every line of its record length.
void checkDemoRun(const QList<std::pair<QString, int>>& files)
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    demo::DemoOptions options;
    options.dir = dir.filePath(QStringLiteral("ws"));
    const demo::DemoResult built = demo::buildDemoWorkspace(options);
    ConnectionOptions connectionOptions;
    connectionOptions.database = built.databaseFile;
    Connection db = Connection::attach(connectionOptions);

    ExportParameters p;
    p.monthItem = QStringLiteral(u"03 - Março");
    p.responsibleName = QStringLiteral("JOSE DA SILVA");
    p.cpf = QStringLiteral("123.456.789-09");
    p.outputFolder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(p.outputFolder));
    p.entity = QStringLiteral("1");
    p.managingUnit = QStringLiteral("1234");
    QStringList wanted;
    // Names are upper-cased on both sides, so a file matches whatever the case of the name given.
    for (const auto& file : files)
        wanted << file.first.toUpper();
    // Every writer not asked for is unticked, which leaves only the requested files to be written.
    for (const WriterEntry& entry : exportWriters()) {
        const QString name = QString::fromLatin1(entry.file).toUpper();
        if (!wanted.contains(name))
            p.untickedFiles.insert(name);
    }
    RunSettings settings;
    settings.Mexer = QStringLiteral("2011");
    settings.refbasFolder = built.refbasFolder;
    settings.errorLogPath = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    RecordingObserver observer;
    ExportRun run(db, observer);
    const RunOutcome outcome = run.run(p, settings);
    QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

    for (const auto& [name, length] : files) {
        const FileStatusRow* row = observer.finishedRow(name);
        QVERIFY2(row, qPrintable(name));
        QVERIFY2(row->state == FileState::Generated || row->state == FileState::GeneratedWithErrors,
                 qPrintable(name));
        QFile file(p.outputFolder + QLatin1Char('/') + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // Only the final LF is dropped, so splitting on LF leaves no empty last element and each
        // piece ends with its CR; for a record length of 489 every piece must then be 490 bytes.
        bytes.chop(1); // each line keeps its CR
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(qint64(lines.size()), row->records);
        for (const QByteArray& line : lines)
            QVERIFY2(line.size() == length + 1 && line.endsWith('\r'),
                     qPrintable(name + ": " + line));
    }
}

} // namespace sigfis::test
