// The desktop program where nobody answers a dialog (a run that writes its files and quits, the
// offscreen platform): when the year's database cannot be opened it ends at once with a non-zero
// status and says why on stderr. A database another process holds open is said to be in use,
// not missing.

#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using sigfis::test::TestDatabase;

namespace {

const QString kTcerj = QStringLiteral(SIGFIS_BINARY_DIR "/src/tcerj");

} // namespace

class TestUnattendedStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void databaseThatCannotBeOpenedEndsTheRun_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("mode");
        QTest::addColumn<QString>("said");
        const QString inUse = QString::fromUtf8("está em uso por outro programa");
        const QString missing = QString::fromUtf8(
            "Erro na Base de Dados: Base de Dados do sistema não encontrada !!! O Sistema será "
            "finalizado.");
        const QStringList pdfs{"--reports-pdf", "{out}", "--month", "03", "--entity", "1"};
        QTest::newRow("reports, database held by this test") << "2011" << pdfs << inUse;
        QTest::newRow("desktop offscreen, database held by this test")
            << "2011" << QStringList() << inUse;
        QTest::newRow("reports, no database for the year") << "2012" << pdfs << missing;
    }
    void databaseThatCannotBeOpenedEndsTheRun()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, mode);
        QFETCH(QString, said);
        // This process keeps the year's database open (the embedded engine), as the desktop
        // program does while it runs.
        TestDatabase db(QStringLiteral("WIN1252"), QStringLiteral("ARQ2011/VESK2011.FDB"));
        db.run({QStringLiteral("CREATE TABLE CADCLI (MEXER INTEGER)")});
        const QString settings = db.folder() + QStringLiteral("/vesk.ini");
        QFile ini(settings);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[VESK]\r\nAno=%1\r\nCaminho_Base_Dados=%2/\r\n")
                      .arg(year, db.folder())
                      .toUtf8());
        ini.close();
        const QString out = db.folder() + QStringLiteral("/pdf");
        QVERIFY(QDir().mkpath(out));
        mode.replaceInStrings(QStringLiteral("{out}"), out);

        QProcess tcerj;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tcerj.setProcessEnvironment(environment);
        tcerj.start(kTcerj, QStringList{"--settings", settings, "--registry",
                                        db.folder() + QStringLiteral("/registry.ini")} +
                                mode);
        QVERIFY(tcerj.waitForStarted());
        const bool ended = tcerj.waitForFinished(60000);
        if (!ended) {
            tcerj.kill();
            tcerj.waitForFinished();
        }
        QVERIFY2(ended, "tcerj waits for somebody to close a dialog");
        const QString stderrText = QString::fromUtf8(tcerj.readAllStandardError());
        QCOMPARE(tcerj.exitStatus(), QProcess::NormalExit);
        QVERIFY2(tcerj.exitCode() != 0, qPrintable(stderrText));
        QVERIFY2(stderrText.contains(said), qPrintable(stderrText));
        if (said.contains(QStringLiteral("em uso")))
            QVERIFY2(stderrText.contains(db.path()), qPrintable(stderrText));
        QVERIFY(QDir(out).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUnattendedStart)
#include "tst_unattendedstart.moc"
