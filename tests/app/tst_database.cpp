/*
 * Exercises the database layer against a throwaway Firebird database made by TestDatabase. The
 * cases cover value types read through Cursor, character-set conversion between database and
 * connection, bound parameters, typed-text search conditions, transactions, procedures and
 * RETURNING, error details, script splitting and running, bulk fetching, rows read on a background
 * thread, and page-cache sizing. Most tests create their own tables with db.run or SqlScript. They
 * then use db.connection(), or attach another Connection from db.options() to see the data from
 * outside.
 */
#include "TestDatabase.h"
#include "app/db/Connection.h"
#include "app/db/SqlScript.h"
#include "app/db/TypedText.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace sigfis;
using sigfis::test::TestDatabase;

namespace {

// The text mixes accented letters with the euro sign and guillemets, so it survives only when
// every code-page conversion is right.
const QString kAccents = QString::fromUtf8("Ação São João - 10€ «Sé» çÇãÃõÕéÉ");

} // namespace

class TestDatabaseLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typesRoundTrip()
    {
        TestDatabase db;
        db.run({QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(60), SIGLA CHAR(5), "
            "VALOR NUMERIC(15,2), TAXA NUMERIC(18,4), DATA DATE, REAL_ DOUBLE PRECISION, "
            "OBS BLOB SUB_TYPE TEXT, QUANDO TIMESTAMP)")});
        Connection& c = db.connection();
        // There are eight placeholders for nine columns: QUANDO is given as a literal, so the
        // TIMESTAMP type is read back too.
        c.execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                 "TIMESTAMP '2011-03-04 05:06:07')"),
                  {7, kAccents, QStringLiteral("AB"), Decimal(-123456789012345, 2),
                   Decimal(123456789012345678, 4), QDate(2011, 2, 28), 0.1, kAccents});
        // The second row sets only ID, leaving every other column NULL for the null reads further
        // down.
        c.execute(QStringLiteral("INSERT INTO T (ID) VALUES (8)"));

        Cursor r = c.query(QStringLiteral("SELECT * FROM T ORDER BY ID"));
        QVERIFY(r.next());
        // SELECT * returns all nine columns of T.
        QCOMPARE(r.columnCount(), 9);
        QCOMPARE(r.integer(0), 7);
        // Column names match regardless of case: "nome" and "Sigla" find NOME and SIGLA.
        QCOMPARE(r.text("nome"), kAccents);
        QCOMPARE(r.text("Sigla"), QStringLiteral("AB   ")); // CHAR keeps its padding
        // Decimal keeps the unscaled integer and the scale apart, so -123456789012345 with scale 2
        // is -1234567890123.45 with no floating-point rounding.
        QCOMPARE(r.decimal("VALOR").unscaled(), -123456789012345);
        QCOMPARE(r.decimal("VALOR").scale(), 2);
        QCOMPARE(r.decimal("VALOR").toFixed(2), QStringLiteral("-1234567890123.45"));
        QCOMPARE(r.decimal("TAXA").toFixed(4), QStringLiteral("12345678901234.5678"));
        // text() on a NUMERIC gives the same fixed-point form as toFixed with the column's scale.
        QCOMPARE(r.text("TAXA"), QStringLiteral("12345678901234.5678"));
        QCOMPARE(r.date("DATA"), QDate(2011, 2, 28));
        // DOUBLE PRECISION comes back unchanged, so 0.1 compares exactly.
        QCOMPARE(r.real("REAL_"), 0.1);
        QCOMPARE(r.text("OBS"), kAccents);
        QCOMPARE(r.dateTime("QUANDO"), QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7)));
        QVERIFY(!r.isNull("DATA"));

        QVERIFY(r.next());
        QVERIFY(r.isNull("DATA"));
        QCOMPARE(r.date("DATA"), QDate(1899, 12, 30)); // an empty date reads as the zero date
        QCOMPARE(r.text("NOME"), QString());
        // A NULL number reads as a default Decimal and NULL text as a null QString, so only isNull
        // tells NULL from zero or empty.
        QCOMPARE(r.decimal("VALOR"), Decimal());
        QVERIFY(!r.next());
        // Calling next() again after the end stays false.
        QVERIFY(!r.next());

        // An unknown column name throws AppError instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(AppError, r.column("NOPE"));
    }

    // The same text must come out of a database whose columns are NONE holding code page
    // 1252 bytes and of one whose columns are WIN1252, whatever the connection asks for.
    void characterSets_data()
    {
        QTest::addColumn<QString>("databaseCharset");
        QTest::addColumn<QString>("connectionCharset");
        QTest::newRow("NONE database, NONE connection") << "NONE"
                                                        << "NONE";
        QTest::newRow("WIN1252 database, NONE connection") << "WIN1252"
                                                           << "NONE";
        QTest::newRow("WIN1252 database, WIN1252 connection") << "WIN1252"
                                                              << "WIN1252";
        QTest::newRow("WIN1252 database, UTF8 connection") << "WIN1252"
                                                           << "UTF8";
    }
    void characterSets()
    {
        QFETCH(QString, databaseCharset);
        QFETCH(QString, connectionCharset);
        // TestDatabase creates the database with the default character set given by the row.
        TestDatabase db(databaseCharset);
        db.run({QStringLiteral("CREATE TABLE T (ID INTEGER, NOME VARCHAR(40), SIGLA CHAR(3), "
                               "U VARCHAR(40) CHARACTER SET UTF8, "
                               "L VARCHAR(40) CHARACTER SET ISO8859_1)")});
        // Written through a NONE connection: the text columns receive code page 1252 bytes.
        const QString latin = QString::fromUtf8("Ação ç ãé");
        db.connection().execute(QStringLiteral("INSERT INTO T VALUES (1, ?, ?, ?, ?)"),
                                {QString::fromUtf8("Preço € ção"), QString::fromUtf8("çã€"),
                                 QString::fromUtf8("Preço € ção"), latin});
        // A literal in the statement text travels in the connection's code page too.
        db.connection().execute(QString::fromUtf8("INSERT INTO T (ID, NOME) VALUES (2, 'é€')"));

        // Reading raw bytes shows the storage: NOME holds code page 1252 bytes (0xE7 for ç, 0x80
        // for €), while U, declared UTF8, holds UTF-8.
        Cursor raw = db.connection().query(QStringLiteral("SELECT NOME, U FROM T WHERE ID = 1"));
        QVERIFY(raw.next());
        QCOMPARE(raw.bytes(0), QByteArray("Pre\xE7o \x80 \xE7\xE3o"));
        QCOMPARE(raw.bytes(1), QString::fromUtf8("Preço € ção").toUtf8());
        raw.close();
        // The database is closed before it is reattached with the character set given by the row.
        db.close();

        ConnectionOptions options = db.options();
        options.characterSet = connectionCharset;
        // The new attachment must read the same text from all four columns, whatever character set
        // it asks for.
        Connection c = Connection::attach(options);
        Cursor r = c.query(QStringLiteral("SELECT NOME, SIGLA, U, L FROM T ORDER BY ID"));
        QVERIFY(r.next());
        QCOMPARE(r.text(0), QString::fromUtf8("Preço € ção"));
        QCOMPARE(r.text(1), QString::fromUtf8("çã€"));
        QCOMPARE(r.text(2), QString::fromUtf8("Preço € ção"));
        QCOMPARE(r.text(3), latin);
        QVERIFY(r.next());
        // The literal written in the statement text reads back intact, euro sign included.
        QCOMPARE(r.text(0), QString::fromUtf8("é€"));
        r.close();

        // A parameter compared with a column is sent in that column's code page.
        Cursor found =
            c.query(QStringLiteral("SELECT ID FROM T WHERE NOME = ? AND U = ?"),
                    {QString::fromUtf8("Preço € ção"), QString::fromUtf8("Preço € ção")});
        QVERIFY(found.next());
        QCOMPARE(found.integer(0), 1);
    }

    void parametersAreValuesNotStatementText()
    {
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE P (ID INTEGER, NOME VARCHAR(60), VALOR NUMERIC(15,2),"
                               " DATA DATE)")});
        Connection& c = db.connection();
        // The value contains quotes and statement text; bound as a parameter, it is stored
        // literally and later found by equality.
        const QString tricky = QString::fromUtf8("D'Ávila'); DELETE FROM P; --");
        Statement insert = c.prepare(QStringLiteral("INSERT INTO P VALUES (?, ?, ?, ?)"));
        QCOMPARE(insert.parameterCount(), 4);
        // Decimal::fromCents(1050) is 10.50, which reads back as "10.50".
        insert.bindAll({1, tricky, Decimal::fromCents(1050), QDate(2011, 12, 31)});
        QCOMPARE(insert.execute(), quint64(1));
        // A default SqlParam and a null QDate both bind NULL.
        insert.bindAll({2, QStringLiteral("O'Hara"), SqlParam(), QDate()}); // NULLs
        insert.execute();
        // A longer text than the first binding reuses the statement.
        insert.bindAll({3, QString(60, QLatin1Char('x')), 3, QDate(2011, 1, 1)});
        insert.execute();

        Cursor r =
            c.query(QStringLiteral("SELECT ID, VALOR, DATA FROM P WHERE NOME = ?"), {tricky});
        QVERIFY(r.next());
        QCOMPARE(r.integer(0), 1);
        QCOMPARE(r.decimal(1).toFixed(2), QStringLiteral("10.50"));
        QCOMPARE(r.date(2), QDate(2011, 12, 31));
        QVERIFY(!r.next());

        // Text bound to a number compares as a number; NULL bound reads back as NULL.
        Cursor n = c.query(QStringLiteral("SELECT COUNT(*) FROM P WHERE ID = ? OR VALOR IS NULL"),
                           {QStringLiteral("3")});
        QVERIFY(n.next());
        QCOMPARE(n.integer(0), 2);

        // Executing a statement that has a placeholder but no values throws AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, c.execute(QStringLiteral("DELETE FROM P WHERE ID = ?")));
    }

    // A typed text meets a column as a value of its own length: longer than the column it
    // matches no row instead of being refused, and "%", "_" and a backslash in a pattern are
    // themselves.
    void typedTextOfAnyLength_data()
    {
        QTest::addColumn<QString>("connectionCharset");
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ids");
        // TextMatch travels through the data table as an int and is converted back in the test.
        const int equals = int(TextMatch::Equals);
        const int starts = int(TextMatch::StartsWith);
        const int contains = int(TextMatch::Contains);
        const QString full = QStringLiteral("123456789012");
        // Five accented letters repeated 40 times make 200 characters, far beyond NAME's 12.
        const QString accented = QString::fromUtf8("çãõéÇ").repeated(40);
        QTest::newRow("char of its width") << "NONE" << equals << "CODE"
                                           << "001"
                                           << "1";
        // CODE is CHAR(3), so the stored '1' of row 3 is padded and still equals the typed "1".
        QTest::newRow("char, shorter") << "NONE" << equals << "CODE"
                                       << "1"
                                       << "3";
        // "0010" is one character longer than CHAR(3) and must match no row rather than raise an
        // error.
        QTest::newRow("char, one longer") << "NONE" << equals << "CODE"
                                          << "0010"
                                          << "";
        QTest::newRow("varchar of its width") << "NONE" << equals << "NAME" << full << "1";
        QTest::newRow("varchar, one longer") << "NONE" << equals << "NAME" << full + "3"
                                             << "";
        QTest::newRow("starts, the column's width") << "NONE" << starts << "NAME" << full << "1";
        QTest::newRow("starts, one longer") << "NONE" << starts << "NAME" << full + "3"
                                            << "";
        QTest::newRow("contains, the column's width")
            << "NONE" << contains << "NAME" << full << "1";
        QTest::newRow("contains, 200 accented") << "NONE" << contains << "NAME" << accented << "";
        // "ÇÃO" is found in rows 2 and 3 ("AÇÃO_10%" and "AÇÃO X10") through both NONE and UTF8
        // connections.
        QTest::newRow("accents") << "NONE" << contains << "NAME" << QString::fromUtf8("ÇÃO")
                                 << "2,3";
        QTest::newRow("accents, UTF8 connection")
            << "UTF8" << contains << "NAME" << QString::fromUtf8("ÇÃO") << "2,3";
        QTest::newRow("200 accented, UTF8 connection")
            << "UTF8" << starts << "NAME" << accented << "";
        // "_" and "%" are literal here: only row 2 contains "_10%", while as wildcards the pattern
        // would also match "X10" in row 3.
        QTest::newRow("wildcards typed") << "NONE" << contains << "NAME"
                                         << "_10%"
                                         << "2";
        // A lone backslash matches only row 4's 'C:\DIR'.
        QTest::newRow("escape typed") << "NONE" << contains << "NAME"
                                      << "\\"
                                      << "4";
        // An empty StartsWith condition matches every row.
        QTest::newRow("nothing typed") << "NONE" << starts << "NAME"
                                       << ""
                                       << "1,2,3,4";
        // 9000 characters is longer than any text column, and the query must still run and find
        // nothing.
        QTest::newRow("longer than any text column")
            << "NONE" << contains << "NAME" << QString(9000, QLatin1Char('x')) << "";
    }
    void typedTextOfAnyLength()
    {
        QFETCH(QString, connectionCharset);
        QFETCH(int, match);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, ids);
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE W (ID INTEGER, CODE CHAR(3), NAME VARCHAR(12))"),
                QStringLiteral("INSERT INTO W VALUES (1, '001', '123456789012')"),
                QString::fromUtf8("INSERT INTO W VALUES (2, '104', 'AÇÃO_10%')"),
                QString::fromUtf8("INSERT INTO W VALUES (3, '1', 'AÇÃO X10')"),
                QStringLiteral("INSERT INTO W VALUES (4, '2', 'C:\\DIR')")});
        ConnectionOptions options = db.options();
        options.characterSet = connectionCharset;
        Connection c = Connection::attach(options);
        // The condition's SQL is appended to the statement, and its params are passed with the
        // query.
        const BoundCondition condition = typedTextCondition(column, TextMatch(match), typed);
        Cursor r = c.query(QStringLiteral("SELECT ID FROM W WHERE ") + condition.sql +
                               QStringLiteral(" ORDER BY ID"),
                           condition.params);
        QStringList found;
        while (r.next())
            found << QString::number(r.integer(0));
        // The IDs are compared as a comma-joined string, so an empty string means that no row
        // matched.
        QCOMPARE(found.join(u','), ids);
    }

    void transactions()
    {
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE X (ID INTEGER)")});
        Connection& c = db.connection();
        // The second attachment counts only committed rows, so it shows what other connections
        // see.
        Connection other = Connection::attach(db.options());
        auto count = [&other]() {
            Cursor r = other.query(QStringLiteral("SELECT COUNT(*) FROM X"));
            r.next();
            return r.integer(0);
        };

        c.execute(QStringLiteral("INSERT INTO X VALUES (1)"));
        QCOMPARE(count(), 1); // autocommit: visible at once

        {
            Transaction t = c.begin();
            // The insert runs inside t, so the other attachment still counts 1 until a commit.
            c.prepare(QStringLiteral("INSERT INTO X VALUES (2)")).execute(t);
            QCOMPARE(count(), 1); // read committed: not yet
            Cursor mine = c.query(t, QStringLiteral("SELECT COUNT(*) FROM X"));
            QVERIFY(mine.next());
            // Inside the transaction its own uncommitted row is visible: 2 rows.
            QCOMPARE(mine.integer(0), 2);
            mine.close();
            // After rollback the transaction is no longer active, and row 2 is gone for everyone.
            t.rollback();
            QVERIFY(!t.isActive());
        }
        QCOMPARE(count(), 1);
        {
            Transaction t = c.begin();
            c.prepare(QStringLiteral("INSERT INTO X VALUES (3)")).execute(t);
            // destroyed without commit: rolled back
        }
        QCOMPARE(count(), 1);
        {
            Transaction t = c.begin();
            c.prepare(QStringLiteral("INSERT INTO X VALUES (4)")).execute(t);
            t.commit();
        }
        // Only rows 1 and 4 remain, so the count is 2.
        QCOMPARE(count(), 2);
        // A default-constructed Transaction has nothing to commit and throws AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, Transaction().commit());
    }

    void singleRowStatements()
    {
        TestDatabase db;
        // SET TERM changes the statement terminator, so the semicolon inside the procedure body
        // does not split it.
        SqlScript::run(
            db.connection(),
            QStringLiteral(
                "CREATE TABLE S (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, NOME VARCHAR(10));\n"
                "SET TERM ^ ;\n"
                "CREATE PROCEDURE DOBRO (V NUMERIC(15,2)) RETURNS (R NUMERIC(15,2)) AS\n"
                "BEGIN R = V * 2; END^\n"
                "SET TERM ; ^\n"));
        Connection& c = db.connection();
        // EXECUTE PROCEDURE gives one row of output parameters: 12.34 doubled is 24.68, and there
        // is no second row.
        Cursor p = c.query(QStringLiteral("EXECUTE PROCEDURE DOBRO(?)"), {Decimal(1234, 2)});
        QVERIFY(p.next());
        QCOMPARE(p.decimal("R").toFixed(2), QStringLiteral("24.68"));
        QVERIFY(!p.next());

        Transaction t = c.begin();
        // INSERT with RETURNING is run as a query so that the generated ID can be read; the first
        // identity value is 1.
        Cursor ret = c.query(t, QStringLiteral("INSERT INTO S (NOME) VALUES (?) RETURNING ID"),
                             {QStringLiteral("a")});
        QVERIFY(ret.next());
        QCOMPARE(ret.integer("ID"), 1);
        ret.close();
        t.commit();
    }

    void errorsCarryFirebirdText()
    {
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE E (ID INTEGER NOT NULL PRIMARY KEY)")});
        try {
            // Selecting an unknown column fails with SQLCODE -206 and SQLSTATE 42S22, and the
            // message names the column.
            db.connection().query(QStringLiteral("SELECT NOPE FROM E"));
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Column unknown")),
                     qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("NOPE")));
            QVERIFY(e.message().contains(u'\n')); // one line per status entry
            QCOMPARE(e.sqlCode(), -206);
            QVERIFY(e.gdsCode() != 0);
            QCOMPARE(e.sqlState(), QStringLiteral("42S22"));
        }
        try {
            ConnectionOptions o = db.options();
            o.database = db.folder() + QStringLiteral("/MISSING.FDB");
            // The password is set only to check that it never appears in the attach error, while
            // the database file name does.
            o.password = QStringLiteral("s3cr3t-pw");
            Connection::attach(o);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("MISSING.FDB")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("s3cr3t-pw")));
        }
    }

    void scriptSplitting()
    {
        const QString script = QStringLiteral("/* header; with a terminator */\n"
                                              "-- a comment; too\n"
                                              "CREATE TABLE A (S VARCHAR(20));\n"
                                              "INSERT INTO A VALUES ('x;y -- z /* w */');\n"
                                              "INSERT INTO A VALUES ('it''s; fine');\n"
                                              "SET TERM ^ ;\n"
                                              "CREATE PROCEDURE P RETURNS (N INTEGER) AS\n"
                                              "BEGIN\n"
                                              "  N = 1; -- one; really\n"
                                              "  SUSPEND;\n"
                                              "END^\n"
                                              "SET TERM ; ^\n"
                                              "COMMIT;\n"
                                              "SELECT * FROM P");
        // Comments, quoted semicolons, doubled quotes and SET TERM blocks must not split
        // statements, and the SET TERM lines produce no statement, which leaves six.
        const QList<SqlScript::Statement> s = SqlScript::split(script);
        QCOMPARE(s.size(), 6);
        QCOMPARE(s[0].text, QStringLiteral("CREATE TABLE A (S VARCHAR(20))"));
        // line is the script line, counted from 1, where a statement starts: CREATE TABLE on 3,
        // the procedure on 7, and the final SELECT on 14.
        QCOMPARE(s[0].line, 3);
        QCOMPARE(s[1].text, QStringLiteral("INSERT INTO A VALUES ('x;y -- z /* w */')"));
        QCOMPARE(s[2].text, QStringLiteral("INSERT INTO A VALUES ('it''s; fine')"));
        QVERIFY(s[3].text.startsWith(QStringLiteral("CREATE PROCEDURE P")));
        // The procedure body keeps its inner semicolons and ends just before the "^" terminator.
        QVERIFY(s[3].text.endsWith(QStringLiteral("SUSPEND;\nEND")));
        QCOMPARE(s[3].line, 7);
        QCOMPARE(s[4].text, QStringLiteral("COMMIT"));
        // The last statement is kept even though it has no terminator.
        QCOMPARE(s[5].text, QStringLiteral("SELECT * FROM P"));
        QCOMPARE(s[5].line, 14);
    }

    void scriptRuns()
    {
        TestDatabase db;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("schema.sql"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is written as UTF-8, and the accented text in it must arrive intact after
        // db.runScript reads it.
        f.write(QString::fromUtf8(
                    "SET SQL DIALECT 3;\n"
                    "CREATE TABLE CADCLI (CLNT1 VARCHAR(60), MEXER INTEGER);\n"
                    "INSERT INTO CADCLI VALUES ('Prefeitura de São João; RJ', 2011);\n"
                    "COMMIT;\n"
                    "SET TERM ^ ;\n"
                    "CREATE OR ALTER PROCEDURE ANOS (N INTEGER) RETURNS (ANO INTEGER) AS\n"
                    "DECLARE I INTEGER = 0;\n"
                    "BEGIN\n"
                    "  WHILE (I < N) DO BEGIN\n"
                    "    SELECT MEXER - :I FROM CADCLI INTO :ANO; I = I + 1; SUSPEND;\n"
                    "  END\n"
                    "END^\n"
                    "SET TERM ; ^\n"
                    "COMMIT WORK;\n")
                    .toUtf8());
        f.close();
        db.runScript(file);
        Cursor r = db.connection().query(
            QStringLiteral("SELECT C.CLNT1, A.ANO FROM CADCLI C CROSS JOIN ANOS(3) A"));
        QList<qint64> years;
        while (r.next()) {
            QCOMPARE(r.text(0), QString::fromUtf8("Prefeitura de São João; RJ"));
            years << r.integer(1);
        }
        // ANOS(3) suspends three times, with MEXER minus 0, 1 and 2: 2011, 2010 and 2009.
        QCOMPARE(years, (QList<qint64>{2011, 2010, 2009}));

        // The failing line is named and nothing after the last commit stays.
        try {
            SqlScript::run(db.connection(), QStringLiteral("INSERT INTO CADCLI VALUES ('a', 1);\n"
                                                           "\nINSERT INTO NOPE VALUES (1);\n"));
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("script line 3")),
                     qPrintable(e.message()));
        }
        // Only the row from the first script remains; the valid INSERT of the failing script was
        // not kept.
        Cursor n = db.connection().query(QStringLiteral("SELECT COUNT(*) FROM CADCLI"));
        QVERIFY(n.next());
        QCOMPARE(n.integer(0), 1);
    }

    void streamsManyRows()
    {
        TestDatabase db;
        constexpr int kRows = 100000;
        // One EXECUTE BLOCK inserts all 100000 rows on the server instead of sending one statement
        // per row.
        SqlScript::run(
            db.connection(),
            QStringLiteral(
                "CREATE TABLE MOV (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), DATA DATE);\n"
                "SET TERM ^ ;\n"
                "EXECUTE BLOCK AS DECLARE N INTEGER = 0; BEGIN\n"
                "  WHILE (N < %1) DO BEGIN N = N + 1;\n"
                "    INSERT INTO MOV VALUES (:N, 'Fornecedor n' || :N || ' ç€', :N * 1.25,\n"
                "      DATE '2011-01-01' + MOD(:N, 365));\n"
                "  END\n"
                "END^\n"
                "SET TERM ; ^\n")
                .arg(kRows));

        const QString sql = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM MOV");
        QElapsedTimer timer;
        timer.start();
        qint64 fetched = 0;
        // The first pass measures fetching alone; the second also converts four values per row.
        for (Cursor f = db.connection().query(sql); f.next();)
            ++fetched;
        // Each time is at least 1 ms, so the rows-per-second division never divides by zero.
        const qint64 fetchMs = qMax<qint64>(timer.elapsed(), 1);
        QCOMPARE(fetched, kRows);

        timer.restart();
        Cursor r = db.connection().query(sql);
        qint64 rows = 0;
        qint64 idSum = 0;
        Decimal total(0, 2);
        qint64 textLength = 0;
        QDate latest;
        while (r.next()) {
            ++rows;
            idSum += r.integer(0);
            textLength += r.text(1).size();
            total += r.decimal(2);
            latest = qMax(latest, r.date(3));
        }
        const qint64 ms = qMax<qint64>(timer.elapsed(), 1);
        qInfo("%lld rows: fetch only %lld ms (%lld rows/s); fetch and read 4 values %lld ms "
              "(%lld rows/s)",
              rows, fetchMs, rows * 1000 / fetchMs, ms, rows * 1000 / ms);
        QCOMPARE(rows, kRows);
        // The IDs 1 to 100000 sum to n(n+1)/2 = 5000050000.
        QCOMPARE(idSum, qint64(kRows) * (kRows + 1) / 2);
        // VALOR is N * 1.25, so the exact total is 1.25 * 5000050000 = 6250062500.00.
        QCOMPARE(total.toFixed(2), QStringLiteral("6250062500.00"));
        // MOD(N, 365) reaches 364, and 2011-01-01 plus 364 days is 2011-12-31.
        QCOMPARE(latest, QDate(2011, 12, 31));
        // Each name is "Fornecedor n" (12 characters), at least one digit and " ç€", so at least
        // 16 characters per row.
        QVERIFY(textLength > kRows * 15);
    }

    // Rows read on a thread of their own come in their order, blobs included, while the same
    // attachment answers other statements between them.
    void rowsReadOnThread()
    {
        TestDatabase db;
        db.run({QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(20), OBS BLOB SUB_TYPE TEXT)")});
        Connection& c = db.connection();
        c.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
            "INSERT INTO T VALUES (:I, 'N' || :I, 'O' || :I); I = I + 1; END END"));
        Cursor r = c.query(QStringLiteral("SELECT ID, NOME, OBS FROM T ORDER BY ID"));
        QVERIFY(r.next());
        // The thread is started after the first row has been fetched; the later rows arrive while
        // the loop reads them.
        r.readOnThread();
        qint64 expected = 1;
        do {
            QCOMPARE(r.integer(0), expected);
            QCOMPARE(r.text(1), QStringLiteral("N%1").arg(expected));
            // Every 500th row also reads the blob and runs another query on the same attachment
            // while this cursor is still open.
            if (expected % 500 == 0) {
                QCOMPARE(r.text(2), QStringLiteral("O%1").arg(expected));
                Cursor other =
                    c.query(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID <= ?"), {expected});
                QVERIFY(other.next());
                QCOMPARE(other.integer(0), expected);
            }
            ++expected;
        } while (r.next());
        // All 3000 rows were read in order, so expected ends one past the last ID.
        QCOMPARE(expected, 3001);
        QVERIFY(!r.next());
    }

    // A fetch that fails on the reading thread fails in its turn, after the rows before it.
    void errorReadOnThreadComesInTurn()
    {
        TestDatabase db;
        Cursor r = db.connection().query(QStringLiteral(
            "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1; WHILE (N <= 300) DO BEGIN "
            "SUSPEND; N = N + 1; END N = 1 / (N - 301); SUSPEND; END"));
        QVERIFY(r.next());
        r.readOnThread();
        qint64 last = r.integer(0);
        try {
            while (r.next())
                QCOMPARE(r.integer(0), ++last);
            QFAIL("the failed fetch was not reported");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("divide by zero")),
                     qPrintable(e.message()));
        }
        // The error surfaces only after rows 2 to 300 have been read, and afterwards next()
        // returns false instead of throwing again.
        QCOMPARE(last, 300);
        QVERIFY(!r.next());
    }

    // Closing a cursor whose rows are still being read stops the reading thread: the cursor goes
    // at once, and the attachment is free for the next statement.
    void cursorClosedWhileReadOnThread()
    {
        TestDatabase db;
        Connection& c = db.connection();
        const QString endless = QStringLiteral(
            "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 0; WHILE (1 = 1) DO BEGIN "
            "N = N + 1; SUSPEND; END END");
        // The loop runs twice, once closing the cursor with close() and once by assigning an empty
        // Cursor over it; both must stop the endless block.
        for (int closeWith = 0; closeWith < 2; ++closeWith) {
            Cursor r = c.query(endless);
            QVERIFY(r.next());
            r.readOnThread();
            QVERIFY(r.next());
            QCOMPARE(r.integer(0), 2);
            if (closeWith == 0)
                r.close();
            else
                r = Cursor();
            QVERIFY(!r.next());
            // RDB$DATABASE has exactly one row, so this query shows that the attachment is usable
            // again.
            Cursor after = c.query(QStringLiteral("SELECT 7 FROM RDB$DATABASE"));
            QVERIFY(after.next());
            QCOMPARE(after.integer(0), 7);
        }
    }

    // A database opened in-process gets the page cache asked for, in megabytes of its own pages;
    // later attachments share it. Servers and unreadable files are left to their own setting.
    void pageCacheInMegabytes()
    {
        TestDatabase db;
        db.close();
        const int pageSize = databasePageSize(db.path());
        // n & (n-1) is zero only for powers of two: 4096 & 4095 is 0, while 4097 & 4096 is not.
        QVERIFY2(pageSize >= 1024 && (pageSize & (pageSize - 1)) == 0,
                 qPrintable(QString::number(pageSize)));
        const auto cachePages = [](Connection& c) {
            Cursor r = c.query(QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
            r.next();
            return r.integer(0);
        };
        {
            Connection plain = Connection::attach(db.options());
            // Without cacheMegabytes, the cache stays at 2048 pages.
            QCOMPARE(cachePages(plain), 2048);
        }
        ConnectionOptions asked = db.options();
        asked.cacheMegabytes = 48;
        {
            Connection first = Connection::attach(asked);
            // The requested megabytes become pages of the database's own size: with 8192-byte
            // pages, 50331648 / 8192 = 6144.
            QCOMPARE(cachePages(first), 48 * 1024 * 1024 / pageSize);
            Connection second = first.attachAnother();
            // An attachment made with attachAnother reports the same page count as the first.
            QCOMPARE(cachePages(second), 48 * 1024 * 1024 / pageSize);
        }

        QFile notDatabase(db.folder() + QStringLiteral("/notes.txt"));
        QVERIFY(notDatabase.open(QIODevice::WriteOnly));
        notDatabase.write(QByteArray(64, 'x'));
        notDatabase.close();
        // A 64-byte text file and a missing file both give a page size of 0.
        QCOMPARE(databasePageSize(notDatabase.fileName()), 0);
        QCOMPARE(databasePageSize(db.folder() + QStringLiteral("/missing.fdb")), 0);

        // A colon marks a server only when it comes before the path. Drive letters, a colon inside
        // a Unix path and relative names are local; host:path, host/port:path, localhost:path and
        // an address prefix are remote.
        const struct {
            const char* database;
            bool local;
        } names[] = {
            {"/var/lib/vesk/VESK2011.FDB", true},
            {"relative/VESK2011.FDB", true},
            {"C:\\VESK\\VESK2011.FDB", true},
            {"/data/a:b/VESK2011.FDB", true},
            {"server:/data/VESK2011.FDB", false},
            {"server/3051:/data/VESK2011.FDB", false},
            {"localhost:C:\\VESK\\VESK2011.FDB", false},
            {"10.0.0.2:VESK2011", false},
        };
        for (const auto& name : names)
            QVERIFY2(isLocalDatabase(QString::fromLatin1(name.database)) == name.local,
                     name.database);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
