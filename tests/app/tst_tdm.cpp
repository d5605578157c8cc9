/*
 * Tests Tdm, which finds the year's database from a settings file, together with the free
 * functions TESTA_CONEXAO and yearDatabaseFileName. Each test writes a local-mode settings file
 * into a temporary folder and wraps it in a PathContext that uses '/'. It then either runs the
 * trial connection or builds a Tdm, which connects only on its first Conexao() call and shares
 * that connection afterwards. For missing databases, ConexaoBeforeConnect must return a
 * program-ending message, and Conexao must throw ProgramEndingError carrying that same message.
 */
#include "TestDatabase.h"
#include "app/Tdm.h"

#include <QFile>
#include <QtTest>

using namespace sigfis;
using sigfis::test::TestDatabase;

namespace {

// A settings file in local mode whose database folder is `base` (ending with "/").
QString writeSettings(const QString& folder, const QString& base, const QString& ano,
                      const QString& extra = {})
{
    // Lines end in CRLF. `extra` comes after the empty DLL= entry, so a caller can add keys or a
    // second DLL= line.
    const QString path = folder + QStringLiteral("/vesk.ini");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(QStringLiteral("[VESK]\r\nAno=%1\r\nCaminho_Base_Dados=%2\r\nDLL=\r\n%3")
                .arg(ano, base, extra)
                .toUtf8());
    return path;
}

PathContext contextFor(const QString& settingsFile)
{
    PathContext c;
    c.settingsFile = settingsFile;
    c.localSeparator = u'/';
    return c;
}

} // namespace

class TestTdm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectsToTheYearsDatabase()
    {
        // Creates ARQ2011/VESK2011.FDB under its folder, which is the layout the settings lead to
        // for year 2011.
        TestDatabase db(QStringLiteral("WIN1252"), QStringLiteral("ARQ2011/VESK2011.FDB"));
        db.run({QStringLiteral("CREATE TABLE CADCLI (MEXER INTEGER, CLNT1 VARCHAR(60))"),
                QString::fromUtf8("INSERT INTO CADCLI VALUES (2011, 'Prefeitura de Niterói')")});
        db.close();
        const QString ini = writeSettings(db.folder(), db.folder() + u'/', QStringLiteral("2011"));
        const PathContext context = contextFor(ini);

        // The trial connection succeeds for both folder kinds, "D" and "B", when the file exists.
        QVERIFY(TESTA_CONEXAO(QStringLiteral("VESK2011.FDB"), QStringLiteral("D"), context));
        QVERIFY(TESTA_CONEXAO(QStringLiteral("VESK2011.FDB"), QStringLiteral("B"), context));

        Tdm dm(context);
        QVERIFY(!dm.isConnected()); // not before first use
        Cursor r = dm.Conexao().query(QStringLiteral("SELECT CLNT1, CURRENT_USER FROM CADCLI"));
        QVERIFY(dm.isConnected());
        QCOMPARE(dm.databaseString(), db.path());
        // An empty DLL= entry yields this client library name.
        QCOMPARE(dm.clientLibrary(), QStringLiteral("gds32.DLL"));
        QVERIFY(r.next());
        QCOMPARE(r.text(0), QString::fromUtf8("Prefeitura de Niterói"));
        QCOMPARE(r.text(1).trimmed(), QStringLiteral("ORBUSER8"));
        r.close();
        // Every call returns the same object, so all callers share one attachment.
        QCOMPARE(&dm.Conexao(), &dm.Conexao()); // one shared connection
    }

    void userComesFromTheSettings()
    {
        TestDatabase db(QStringLiteral("WIN1252"), QStringLiteral("ARQ2012/VESK2012.FDB"));
        db.close();
        // Usuario_BD replaces the default user, as CURRENT_USER shows.
        const QString ini = writeSettings(db.folder(), db.folder() + u'/', QStringLiteral("2012"),
                                          QStringLiteral("Usuario_BD=CONTADOR\r\nDLL=fb.so\r\n"));
        Tdm dm(contextFor(ini));
        Cursor r = dm.Conexao().query(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
        QVERIFY(r.next());
        QCOMPARE(r.text(0).trimmed(), QStringLiteral("CONTADOR"));
    }

    void missingDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::newRow("no file for the year") << "2011";
        QTest::newRow("empty year") << "";
    }
    void missingDatabaseEndsTheProgram()
    {
        QFETCH(QString, ano);
        QTemporaryDir dir;
        const QString ini = writeSettings(dir.path(), dir.path() + u'/', ano);
        const PathContext context = contextFor(ini);
        // The empty folder holds no database, so the trial fails for a year-named file and for the
        // empty-year name alike.
        QVERIFY(!TESTA_CONEXAO(yearDatabaseFileName(ano), QStringLiteral("D"), context));

        Tdm dm(context);
        const std::optional<UserMessage> m = dm.ConexaoBeforeConnect();
        QVERIFY(m.has_value());
        QCOMPARE(m->title, QStringLiteral("Erro na Base de Dados"));
        QCOMPARE(m->text,
                 QString::fromUtf8(
                     "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
        QCOMPARE(m->icon, UserMessage::Icon::Error);
        QVERIFY(m->endsProgram);
        // Once the message says the program ends, Conexao throws the same message and leaves no
        // connection open.
        try {
            dm.Conexao();
            QFAIL("connected to a missing database");
        } catch (const ProgramEndingError& e) {
            QCOMPARE(e.userMessage(), *m);
        }
        QVERIFY(!dm.isConnected());
    }

    void emptyYearNamesVeskFdb()
    {
        QCOMPARE(yearDatabaseFileName(QString()), QStringLiteral("VESK.FDB"));
        // Local mode: the folder of kind "B" is the base followed by "ARQ", the empty year and
        // a separator.
        TestDatabase db(QStringLiteral("WIN1252"), QStringLiteral("ARQ/VESK.FDB"));
        db.close();
        // The empty year gives the folder <base>ARQ/ and the file VESK.FDB, which exists here, so
        // no message is raised.
        const QString ini = writeSettings(db.folder(), db.folder() + u'/', QString());
        Tdm dm(contextFor(ini));
        QVERIFY(!dm.ConexaoBeforeConnect().has_value());
        QCOMPARE(dm.databaseString(), db.folder() + QStringLiteral("/ARQ/VESK.FDB"));
    }

    void trialFailsOnAMissingSettingsFile()
    {
        QTemporaryDir dir;
        const PathContext context = contextFor(dir.filePath(QStringLiteral("absent.ini")));
        // A missing settings file makes the trial return false rather than throw.
        QVERIFY(!TESTA_CONEXAO(QStringLiteral("VESK.FDB"), QStringLiteral("D"), context));
    }
};

QTEST_GUILESS_MAIN(TestTdm)
#include "tst_tdm.moc"
