// Every statement the program runs, with sample values in place of the run values, prepared
// and executed against a fresh suite database. A missing table, column or procedure fails here.

#include "SuiteDatabase.h"
#include "app/db/SqlScript.h"

#include <QFile>
#include <QtTest>

using namespace sigfis;

class TestProgramStatements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyStatementRuns()
    {
        QFile file(QStringLiteral(SIGFIS_SOURCE_DIR "/tests/db/program_statements.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(file.readAll());
        const QStringList lines = script.split(QLatin1Char('\n'));
        const auto statements = SqlScript::split(script);
        QVERIFY2(statements.size() > 100, "the statements file looks truncated");

        test::SuiteDatabase db;
        QStringList failures;
        for (const SqlScript::Statement& statement : statements) {
            QString label;
            for (int i = statement.line - 2; i >= 0; --i) {
                if (lines.at(i).startsWith(QLatin1String("-- "))) {
                    label = lines.at(i).mid(3).trimmed();
                    break;
                }
            }
            // Each statement in a transaction that is rolled back, so updates change nothing.
            Transaction transaction = db.connection().begin();
            try {
                Statement prepared = db.connection().prepare(transaction, statement.text);
                if (prepared.columnCount() > 0) {
                    Cursor cursor = prepared.open(transaction);
                    while (cursor.next()) {
                    }
                } else {
                    prepared.execute(transaction);
                }
            } catch (const std::exception& error) {
                failures << QStringLiteral("line %1 (%2): %3")
                                .arg(statement.line)
                                .arg(label, QString::fromUtf8(error.what()));
            }
            transaction.rollback();
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestProgramStatements)
#include "tst_programstatements.moc"
