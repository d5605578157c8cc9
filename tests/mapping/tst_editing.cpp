// The editing mechanism every editing window shares, against a real database: the statements
// of the change log under each update rule, a save that commits, a cancel, and refusals (a
// check constraint, a foreign key, a trigger, a row changed by someone else) that commit
// nothing, keep the edits pending and say what the database said.

#include "SuiteDatabase.h"
#include "app/db/Connection.h"
#include "data/EditableTable.h"
#include "data/SaveChanges.h"
#include "mapping/EntityMapping.h"
#include "mapping/FundingSources.h"
#include "mapping/RevenueMapping.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::SuiteDatabase;

Q_DECLARE_METATYPE(sigfis::SqlParams)

namespace {

// The lock check is only made for the "database blocked" texts, which no test here raises.
const LockCheck noLockCheck = [] { return std::optional<DatabaseLock>(); };

// The message saveChanges is given to report after a commit, and the one compared against in each
// outcome.
UserMessage saved()
{
    return mapping::fundingSourceSavedMessage();
}

// Turns a bound parameter into text for comparison: strings as they are, integers in decimal, and
// any other alternative as "<null>".
QString textOf(const SqlParam& param)
{
    const auto& value = param.value();
    if (std::holds_alternative<QString>(value))
        return std::get<QString>(value);
    if (std::holds_alternative<qint64>(value))
        return QString::number(std::get<qint64>(value));
    return QStringLiteral("<null>");
}

QStringList textsOf(const SqlParams& params)
{
    QStringList texts;
    for (const SqlParam& p : params)
        texts << textOf(p);
    return texts;
}

// Rows as if read from the database: appended, then taken as the values read.
EditableTable readRows(const TableDescription& description, const QList<QVariantList>& rows)
{
    // Rows are first appended as new ones. mergeChanges then takes them as the values read, so
    // only the edits made later produce statements.
    EditableTable table(description);
    for (const QVariantList& row : rows)
        table.appendRow(row);
    table.mergeChanges();
    return table;
}

// Reads a source's TCE code straight from the database. It gives "<null>" for a null value and "?"
// when the source row does not exist.
QString sourceTce(Connection& connection, const QString& code)
{
    Cursor c = connection.query(
        QStringLiteral("SELECT FONCODIGOTCE FROM FONCODIGO WHERE FONCODIGO = ?"), {code});
    return c.next() ? (c.isNull(0) ? QStringLiteral("<null>") : c.text(0)) : QStringLiteral("?");
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

    SuiteDatabase* db_ = nullptr;

    // Source 0190 is inserted without FONCODIGOTCE, so its TCE code starts out null.
    void insertSources()
    {
        db_->run({QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, "
                                 "FONCODIGOTCE) VALUES ('0100', 'ORDINARIOS', 'O', '100')"),
                  QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, "
                                 "FONCODIGOTCE) VALUES ('0101', 'EDUCACAO', 'V', '101')"),
                  QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) "
                                 "VALUES ('0190', 'CREDITO', 'V')")});
    }

    // Ordered by FONCODIGO, so rows 0, 1 and 2 are always 0100, 0101 and 0190.
    EditableTable loadSources()
    {
        EditableTable rows(mapping::fundingSourceTable());
        rows.load(db_->connection(),
                  mapping::fundingSourceSelect() + QStringLiteral(" ORDER BY FONCODIGO"));
        return rows;
    }

private slots:
    // Each test gets a new database with the three sources. The constraints, tables and triggers
    // that single tests add therefore do not reach the others.
    void init()
    {
        db_ = new SuiteDatabase;
        insertSources();
    }
    void cleanup()
    {
        delete db_;
        db_ = nullptr;
    }

    // Each row gives the one statement a single edit should produce. The source rule matches the
    // key and the changed column's old value, using IS NULL when that value was null. The unit and
    // revenue rules match the key only, with three key columns for the unit. Clearing the entity's
    // integer binds a null new value but still compares the old 5.
    void changeStatements_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("params");

        QTest::newRow("key and the changed column's old value")
            << "source"
            << "UPDATE FONCODIGO SET FONCODIGOTCE = ? WHERE FONCODIGO = ? AND "
               "FONCODIGOTCE = ?"
            << QStringList{"102", "0100", "100"};
        QTest::newRow("an old value that was null")
            << "source null"
            << "UPDATE FONCODIGO SET FONCODIGOTCE = ? WHERE FONCODIGO = ? AND "
               "FONCODIGOTCE IS NULL"
            << QStringList{"190", "0190"};
        QTest::newRow("key only, a key of three columns")
            << "unit"
            << "UPDATE TABUNIDADE SET CODAUDESP = ? WHERE PODER = ? AND ORGAO = ? AND "
               "UNIDADE = ?"
            << QStringList{"77", "02", "01", "01"};
        QTest::newRow("key only, two changed columns")
            << "revenue"
            << "UPDATE RECDIS SET COD_TCE = ?, EXP_TCE = ? WHERE FICHA = ?"
            << QStringList{"11120200", "S", "7"};
        QTest::newRow("an integer cleared")
            << "entity"
            << "UPDATE TABEMPRESA SET CODAUDESP = ? WHERE EMPRESA = ? AND "
               "CODAUDESP = ?"
            << QStringList{"<null>", "1", "5"};
    }

    void changeStatements()
    {
        QFETCH(QString, window);
        QFETCH(QString, sql);
        QFETCH(QStringList, params);

        QList<ChangeStatement> statements;
        if (window == u"source") {
            EditableTable rows =
                readRows(mapping::fundingSourceTable(), {{"0100", "ORDINARIOS", "O", "100"}});
            rows.setValue(0, u"FONCODIGOTCE", "102");
            statements = rows.changeStatements();
        } else if (window == u"source null") {
            EditableTable rows =
                readRows(mapping::fundingSourceTable(), {{"0190", "CREDITO", "V", QVariant()}});
            rows.setValue(0, u"FONCODIGOTCE", "190");
            statements = rows.changeStatements();
        } else if (window == u"unit") {
            EditableTable rows =
                readRows(mapping::unitTable(), {{"02", "01", "01", "02.01.001", "GABINETE", 7}});
            rows.setValue(0, u"CODAUDESP", "77");
            statements = rows.changeStatements();
        } else if (window == u"revenue") {
            // The row read has EXP_TCE "N". markAll with true sets it to "S", so the statement
            // sets two columns, COD_TCE first.
            EditableTable rows = readRows(mapping::revenueTable(),
                                          {{"1.1.1.2.02.00", QVariant(), 7, "IPTU", "4111", "N"}});
            rows.setValue(0, u"COD_TCE", "11120200");
            mapping::markAll(rows, true);
            statements = rows.changeStatements();
        } else {
            EditableTable rows = readRows(mapping::entityTable(), {{1, "PREFEITURA", 5}});
            // An empty text clears the integer column, so the new value is bound as null.
            rows.setValue(0, u"CODAUDESP", "");
            statements = rows.changeStatements();
        }
        // Every case is a single edit of one row, so exactly one statement is expected.
        QCOMPARE(statements.size(), 1);
        QCOMPARE(statements.first().sql, sql);
        QCOMPARE(textsOf(statements.first().params), params);
    }

    void aValueSetBackIsNoChange()
    {
        EditableTable rows =
            readRows(mapping::fundingSourceTable(), {{"0100", "ORDINARIOS", "O", "100"}});
        rows.setValue(0, u"FONCODIGOTCE", "999");
        QVERIFY(rows.hasChanges());
        QCOMPARE(rows.state(0), EditableTable::RowState::Modified);
        // Writing back the value read, 100, returns the row to unchanged, and no statement is
        // produced.
        rows.setValue(0, u"FONCODIGOTCE", "100");
        QVERIFY(!rows.hasChanges());
        QVERIFY(rows.changeStatements().isEmpty());
    }

    // The deleted row is found by its key alone. The insert writes only the key and FONCODIGOTCE,
    // leaving out the description and TIPO. The delete comes first in the list.
    void insertAndDeleteWriteKeyAndEditableColumns()
    {
        EditableTable rows =
            readRows(mapping::fundingSourceTable(), {{"0100", "ORDINARIOS", "O", "100"}});
        rows.removeRow(0);
        rows.appendRow({"0200", "NOVA", "V", "200"});
        const QList<ChangeStatement> statements = rows.changeStatements();
        QCOMPARE(statements.size(), 2);
        QCOMPARE(statements.at(0).sql, QStringLiteral("DELETE FROM FONCODIGO WHERE FONCODIGO = ?"));
        QCOMPARE(textsOf(statements.at(0).params), QStringList{"0100"});
        QCOMPARE(statements.at(1).sql,
                 QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGOTCE) VALUES (?, ?)"));
        QCOMPARE(textsOf(statements.at(1).params), (QStringList{"0200", "200"}));
    }

    // Text that is not a whole number is refused and the old 5 stays. NOME is refused as well.
    // Surrounding spaces are trimmed, so " 42 " is stored as the integer 42. Text longer than the
    // TCE code's width is cut, so "123456" becomes "1234".
    void valuesAreConvertedOrRefused()
    {
        EditableTable rows = readRows(mapping::entityTable(), {{1, "PREFEITURA", 5}});
        QVERIFY_THROWS_EXCEPTION(AppError, rows.setValue(0, u"CODAUDESP", "12a"));
        QCOMPARE(rows.value(0, u"CODAUDESP").toLongLong(), 5);
        QVERIFY_THROWS_EXCEPTION(AppError, rows.setValue(0, u"NOME", "OUTRO"));
        rows.setValue(0, u"CODAUDESP", " 42 ");
        QCOMPARE(rows.value(0, u"CODAUDESP").typeId(), int(QMetaType::LongLong));
        QCOMPARE(rows.value(0, u"CODAUDESP").toLongLong(), 42);

        EditableTable sources =
            readRows(mapping::fundingSourceTable(), {{"0100", "ORDINARIOS", "O", "100"}});
        sources.setValue(0, u"FONCODIGOTCE", "123456");
        QCOMPARE(sources.text(0, u"FONCODIGOTCE"), QStringLiteral("1234"));
    }

    // The CODAUDESP values are 3, 1 and 3 for A, B and C. Ascending gives B, A, C, and descending
    // gives A, C, B, so the two rows with 3 keep their read order both times.
    void sortKeepsEqualRowsInOrder()
    {
        EditableTable rows = readRows(mapping::unitTable(), {{"02", "01", "01", "A", "X", 3},
                                                             {"02", "01", "02", "B", "Y", 1},
                                                             {"02", "01", "03", "C", "Z", 3}});
        const int column = rows.description().columnIndex(u"CODAUDESP");
        rows.sortBy(column, false);
        QCOMPARE(rows.text(0, u"CODLO") + rows.text(1, u"CODLO") + rows.text(2, u"CODLO"),
                 QStringLiteral("BAC"));
        rows.sortBy(column, true);
        QCOMPARE(rows.text(0, u"CODLO") + rows.text(1, u"CODLO") + rows.text(2, u"CODLO"),
                 QStringLiteral("ACB"));
    }

    // Nothing reaches the database before saveChanges. After the commit, both edited rows are
    // written, 0101 is unchanged and no edits remain pending.
    void saveCommitsEveryChangeAndOnlyThen()
    {
        EditableTable rows = loadSources();
        QCOMPARE(rows.rowCount(), 3);
        rows.setValue(0, u"FONCODIGOTCE", "110");
        rows.setValue(2, u"FONCODIGOTCE", "190");
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("100"));

        const SaveOutcome outcome = saveChanges(rows, db_->connection(), saved(), noLockCheck);
        QVERIFY(outcome.committed);
        QCOMPARE(outcome.messages, UserMessages{saved()});
        QVERIFY(!rows.hasChanges());
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("110"));
        QCOMPARE(sourceTce(db_->connection(), "0101"), QStringLiteral("101"));
        QCOMPARE(sourceTce(db_->connection(), "0190"), QStringLiteral("190"));
    }

    // Cancel restores the values read. A save with nothing pending still reports a commit and
    // leaves the database as it was.
    void cancelDropsTheEdits()
    {
        EditableTable rows = loadSources();
        rows.setValue(0, u"FONCODIGOTCE", "999");
        rows.cancelChanges();
        QCOMPARE(rows.text(0, u"FONCODIGOTCE"), QStringLiteral("100"));
        QVERIFY(!rows.hasChanges());
        QVERIFY(saveChanges(rows, db_->connection(), saved(), noLockCheck).committed);
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("100"));
    }

    // Each row adds one refusal to the database and then checks the start and end of the first
    // message. The foreign key text ends with the constraint name and a quote, and the other two
    // texts end with whatever the database said.
    void refusedChangeCommitsNothingAndStaysPending_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("endsWith");

        QTest::newRow("check constraint")
            << QStringList{"ALTER TABLE FONCODIGO ADD CONSTRAINT CHK_FONTE_TCE CHECK "
                           "(FONCODIGOTCE IS NULL OR FONCODIGOTCE <> '999')"}
            << "999"
            << "Erro"
            << "Ocorreram Problemas...\r"
            << "";
        QTest::newRow("foreign key")
            << QStringList{"CREATE TABLE TESTE_FONTE_TCE (CODIGO VARCHAR(8) NOT NULL PRIMARY KEY)",
                           "INSERT INTO TESTE_FONTE_TCE VALUES ('100')",
                           "INSERT INTO TESTE_FONTE_TCE VALUES ('101')",
                           "INSERT INTO TESTE_FONTE_TCE VALUES ('110')",
                           "ALTER TABLE FONCODIGO ADD CONSTRAINT FK_FONCODIGO_TCE FOREIGN KEY "
                           "(FONCODIGOTCE) REFERENCES TESTE_FONTE_TCE (CODIGO)"}
            << "998"
            << "Erro"
            << "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
               "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\n"
               "FK_FONCODIGO_TCE\""
            << "FK_FONCODIGO_TCE\"";
        QTest::newRow("trigger")
            << QStringList{"CREATE EXCEPTION E_FONTE_RECUSADA 'Fonte do TCE recusada'",
                           "CREATE TRIGGER TESTE_FONTE_BU FOR FONCODIGO BEFORE UPDATE AS BEGIN "
                           "IF (NEW.FONCODIGOTCE = '997') THEN EXCEPTION E_FONTE_RECUSADA; END"}
            << "997"
            << "Erro"
            << "Ocorreram Problemas...\r"
            << "";
    }

    // Row 0's "110" passes every refusal here, including the foreign key, whose table holds 110.
    // Row 1's value is the one the database refuses.
    void refusedChangeCommitsNothingAndStaysPending()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, refused);
        QFETCH(QString, title);
        QFETCH(QString, startsWith);
        QFETCH(QString, endsWith);
        db_->run(setup);

        EditableTable rows = loadSources();
        rows.setValue(0, u"FONCODIGOTCE", "110");   // accepted by the database
        rows.setValue(1, u"FONCODIGOTCE", refused); // refused
        const SaveOutcome outcome = saveChanges(rows, db_->connection(), saved(), noLockCheck);

        QVERIFY(!outcome.committed);
        QVERIFY(!outcome.messages.isEmpty());
        const UserMessage& first = outcome.messages.first();
        QCOMPARE(first.title, title);
        QVERIFY2(first.text.startsWith(startsWith), qPrintable(first.text));
        QVERIFY2(first.text.endsWith(endsWith), qPrintable(first.text));
        QVERIFY(!outcome.messages.contains(saved()));
        // Nothing of the save reached the database, the first change included.
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("100"));
        QCOMPARE(sourceTce(db_->connection(), "0101"), QStringLiteral("101"));
        // The edits are still there to be corrected.
        QVERIFY(rows.hasChanges());
        QCOMPARE(rows.text(0, u"FONCODIGOTCE"), QStringLiteral("110"));
        QCOMPARE(rows.text(1, u"FONCODIGOTCE"), refused);

        // After row 1 is set to "100", a value none of the refusals rejects, the same pending
        // edits save in full.
        rows.setValue(1, u"FONCODIGOTCE", "100");
        QVERIFY(saveChanges(rows, db_->connection(), saved(), noLockCheck).committed);
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("110"));
        QCOMPARE(sourceTce(db_->connection(), "0101"), QStringLiteral("100"));
    }

    void rowChangedMeanwhile()
    {
        // The source rule compares the old value: a change made meanwhile by someone else
        // refuses the save.
        EditableTable sources = loadSources();
        sources.setValue(0, u"FONCODIGOTCE", "120");
        db_->run({QStringLiteral("UPDATE FONCODIGO SET FONCODIGOTCE = '130' WHERE FONCODIGO = "
                                 "'0100'")});
        const SaveOutcome outcome = saveChanges(sources, db_->connection(), saved(), noLockCheck);
        QVERIFY(!outcome.committed);
        QCOMPARE(outcome.messages.size(), 1);
        QCOMPARE(outcome.messages.first().text,
                 QStringLiteral(u"Ocorreram Problemas...\rRegistro não encontrado ou alterado "
                                u"por outro usuário"));
        QCOMPARE(sourceTce(db_->connection(), "0100"), QStringLiteral("130"));

        // The unit rule finds the row by its key only: the save writes over the other change.
        db_->run({QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '01', '01', '02.01.001', "
                                 "'GABINETE', 5)")});
        // The unit row is read while its CODAUDESP is 5. It is edited to 6, and the database is
        // then changed to 9 behind it.
        EditableTable units(mapping::unitTable());
        units.load(db_->connection(), QStringLiteral("SELECT * FROM TABUNIDADE"));
        units.setValue(0, u"CODAUDESP", 6);
        db_->run({QStringLiteral("UPDATE TABUNIDADE SET CODAUDESP = 9")});
        QVERIFY(saveChanges(units, db_->connection(), mapping::unitSavedMessage(), noLockCheck)
                    .committed);
        // The saved 6 replaced the 9, because this rule matches the row by its key alone.
        Cursor c = db_->connection().query(QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE"));
        QVERIFY(c.next());
        QCOMPARE(c.integer(0), 6);
    }
};

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
