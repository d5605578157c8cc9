/*
 * Checks the start-up work done on the suite database: migrateCourtCodes, which moves BALCO_TCE
 * values into COD_TCE, and prepareMainWindow, which reads the year, client and entity rows and
 * returns a MainWindowSetup for the window. Each test builds a fresh SuiteDatabase, inserts the
 * rows it needs with run, calls the code and reads columns back through the column helper.
 * prepareMainWindow gets its registry values in a RegistryValues struct, and a separate test reads
 * those values from an INI file through FileUserRegistry.
 */
#include "SuiteDatabase.h"
#include "app/CodeMigration.h"
#include "app/MainWindowSetup.h"
#include "app/db/Statement.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using sigfis::test::SuiteDatabase;

namespace {

// Collects the first column of every row as text, turning SQL NULL into "<null>" so a null can be
// told apart from an empty string in comparisons.
QStringList column(Connection& c, const QString& sql)
{
    QStringList values;
    Cursor cursor = c.query(sql);
    while (cursor.next())
        values << (cursor.isNull(0) ? QStringLiteral("<null>") : cursor.text(0));
    return values;
}

// Adds the rows prepareMainWindow reads: a CADCLI row holding the year and client, and entity 2 in
// TABEMPRESA for the multi-entity rows.
void addSuiteRows(SuiteDatabase& db)
{
    db.run(
        {QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2011', 'PREFEITURA "
                        "MUNICIPAL DE TESTE')"),
         QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')")});
}

} // namespace

class TestMainWindowSetup : public QObject {
    Q_OBJECT
private slots:
    void migrationMovesCodesOnce();
    void migrationLeavesTablesWithCodes();
    void setup_data();
    void setup();
    void registryFile();
};

void TestMainWindowSetup::migrationMovesCodesOnce()
{
    SuiteDatabase db;
    // Row 2 has an empty COD_TCE rather than NULL; the expected result shows that an empty code
    // still counts as no code and is overwritten.
    db.run({QStringLiteral("INSERT INTO DESDIS (FICHA, BALCO_TCE) VALUES (1, '31901100')"),
            QStringLiteral(
                "INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (2, '33903000', '')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (7, '11120200')")});

    // The result carries one flag per table, set when that table's values were moved; BALCO_TCE is
    // then cleared to NULL.
    const CodeMigrationResult first = migrateCourtCodes(db.connection());
    QVERIFY(first.DESDIS);
    QVERIFY(first.RECDIS);
    QCOMPARE(column(db.connection(), QStringLiteral("SELECT COD_TCE FROM DESDIS ORDER BY FICHA")),
             QStringList({QStringLiteral("31901100"), QStringLiteral("33903000")}));
    QCOMPARE(column(db.connection(), QStringLiteral("SELECT BALCO_TCE FROM DESDIS ORDER BY FICHA")),
             QStringList({QStringLiteral("<null>"), QStringLiteral("<null>")}));
    QCOMPARE(column(db.connection(), QStringLiteral("SELECT COD_TCE FROM RECDIS")),
             QStringList{QStringLiteral("11120200")});

    // A second start finds codes and changes nothing, even where BALCO_TCE was filled again.
    db.run({QStringLiteral("UPDATE DESDIS SET BALCO_TCE = 'X' WHERE FICHA = 1")});
    // After the first run COD_TCE is filled, so both tables are skipped and both flags stay false;
    // the 'X' put back into BALCO_TCE shows that nothing was copied over again.
    const CodeMigrationResult second = migrateCourtCodes(db.connection());
    QVERIFY(!second.DESDIS);
    QVERIFY(!second.RECDIS);
    QCOMPARE(
        column(db.connection(), QStringLiteral("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 1")),
        QStringList{QStringLiteral("X")});
}

void TestMainWindowSetup::migrationLeavesTablesWithCodes()
{
    // One table already migrated, the other not: only the other moves.
    SuiteDatabase db;
    db.run({QStringLiteral("INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (1, 'A', 'B')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, BALCO_TCE) VALUES (2, 'C')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (7, 'D')")});
    // DESDIS already has a row with a code, so the whole table is left alone, including row 2,
    // whose COD_TCE stays NULL; RECDIS has none and is moved.
    const CodeMigrationResult result = migrateCourtCodes(db.connection());
    QVERIFY(!result.DESDIS);
    QVERIFY(result.RECDIS);
    // COALESCE marks a NULL code with '-', so "BA" is row 1 with code B and BALCO_TCE A, and "-C"
    // is the untouched row 2.
    QCOMPARE(column(db.connection(), QStringLiteral("SELECT COALESCE(COD_TCE, '-') || BALCO_TCE "
                                                    "FROM DESDIS ORDER BY FICHA")),
             QStringList({QStringLiteral("BA"), QStringLiteral("-C")}));
}

void TestMainWindowSetup::setup_data()
{
    QTest::addColumn<QString>("mult");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<bool>("multiEntity");
    QTest::addColumn<QString>("label"); // "(design)" when the label keeps "..."
    QTest::addColumn<bool>("failed");

    QTest::newRow("no registry key") << ""
                                     << "" << false << "(design)" << false;
    QTest::newRow("single entity with a code") << "NAO"
                                               << "2" << false << "(design)" << false;
    // The label joins the entity code, a dot and a blank, then the TABEMPRESA name for that code.
    QTest::newRow("multi entity found")
        << "SIM"
        << "2" << true << QStringLiteral(u"2. CÂMARA MUNICIPAL") << false;
    // Entity 9 has no TABEMPRESA row: multiEntity comes back false and the label is an empty
    // string, set but blank, with no failure.
    QTest::newRow("multi entity missing") << "SIM"
                                          << "9" << false << "" << false;
    // An EMPRESA that is not a number is the only failing row; multiEntity is still true and no
    // label is set.
    QTest::newRow("multi entity not a number") << "SIM"
                                               << "X" << true << "(design)" << true;
}

void TestMainWindowSetup::setup()
{
    QFETCH(QString, mult);
    QFETCH(QString, empresa);
    QFETCH(bool, multiEntity);
    QFETCH(QString, label);
    QFETCH(bool, failed);

    SuiteDatabase db;
    addSuiteRows(db);
    db.run({QStringLiteral("INSERT INTO DESDIS (FICHA, BALCO_TCE) VALUES (1, '31901100')")});
    RegistryValues registry;
    registry.MULT = mult;
    registry.EMPRESA = empresa;

    const MainWindowSetup s =
        prepareMainWindow(db.connection(), registry, QStringLiteral("1.0.0.0"));
    QCOMPARE(s.multiEntity, multiEntity);
    // An unset label maps to "(design)" so the table can tell it apart from an empty one.
    QCOMPARE(s.entityLabel.has_value() ? *s.entityLabel : QStringLiteral("(design)"), label);
    QCOMPARE(s.failure.has_value(), failed);
    // EmpresaAtual() must return the registry's EMPRESA after every row, the failing one included.
    QCOMPARE(EmpresaAtual(), empresa);
    if (failed) {
        // The later steps are skipped: no panels, no caption, no migration.
        QVERIFY(s.year.isEmpty());
        QVERIFY(s.caption.isEmpty());
        // BALCO_TCE still holding its value proves the migration did not run after the failure.
        QCOMPARE(column(db.connection(), QStringLiteral("SELECT BALCO_TCE FROM DESDIS")),
                 QStringList{QStringLiteral("31901100")});
        return;
    }
    QCOMPARE(s.year, QStringLiteral("2011"));
    QCOMPARE(s.client, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
    // The caption joins a fixed title, the version string passed to prepareMainWindow and a fixed
    // suffix.
    QCOMPARE(s.caption, QStringLiteral(u"Tribunal de Contas do Estado do Rio de Janeiro - Versão: "
                                       u"1.0.0.0 - SIGFIS VERSÃO 2012"));
    QVERIFY(s.migrationRan);
}

void TestMainWindowSetup::registryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VESK8.ini"));
    // A missing key reads as two empty values and creates nothing.
    const RegistryValues none = FileUserRegistry(path).read();
    QVERIFY(none.MULT.isEmpty() && none.EMPRESA.isEmpty());
    QVERIFY(!QFile::exists(path));

    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The section and the mult key are written in lower case; reading them back shows the lookup
    // ignores case.
    f.write("[vesk8]\r\nmult=SIM\r\nEMPRESA=3\r\n");
    f.close();
    const RegistryValues values = FileUserRegistry(path).read();
    // MULT equal to SIM makes multiEntity() true.
    QVERIFY(values.multiEntity());
    QCOMPARE(values.EMPRESA, QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestMainWindowSetup)
#include "tst_mainwindowsetup.moc"
