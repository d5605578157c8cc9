// The desktop program under SIGTERM and SIGINT: it quits by itself, idle or in the middle of an
// export, and the export's files keep only whole records.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");
const QString kTcerj = QStringLiteral(SIGFIS_BINARY_DIR "/src/tcerj");

} // namespace

class TestStopSignals : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString settings_;

    // The program with its own registry file, on the offscreen platform.
    void start(QProcess& process, const QStringList& more = {})
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(kTcerj, QStringList{"-platform", "offscreen", "--settings", settings_,
                                          "--registry", dir_.filePath("registry.ini")} +
                                  more);
        QVERIFY(process.waitForStarted());
    }

    static void stop(QProcess& process, int signal)
    {
        ::kill(pid_t(process.processId()), signal);
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        QVERIFY2(ended, "the program did not quit on the signal");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess demo;
        demo.start(kSigfis, {"demo", "--dir", dir_.filePath("ws")});
        QVERIFY(demo.waitForFinished(180000));
        QCOMPARE(demo.exitCode(), 0);
        settings_ = dir_.filePath("ws/vesk.ini");
    }

    void idleProgramQuits_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void idleProgramQuits()
    {
        QFETCH(int, signal);
        QProcess process;
        start(process);
        QThread::msleep(2500); // the main window is up
        QCOMPARE(process.state(), QProcess::Running);
        stop(process, signal);
        QCOMPARE(process.exitCode(), 1);
    }

    // The screenshot mode runs an export of the whole month: a signal during it interrupts the
    // run (or, on a fast machine, comes after it) and the program quits.
    void programQuitsDuringAnExport()
    {
        const QString out = dir_.filePath("out");
        QDir().mkpath(out);
        QProcess process;
        start(process, {"--screenshot", dir_.filePath("pictures"), "--month", "03", "--entity", "1",
                        "--out", out});
        // Wait for the run's first file.
        for (int i = 0; i < 600 && QDir(out).entryList({"*.txt"}, QDir::Files).isEmpty(); ++i)
            QThread::msleep(10);
        if (process.state() == QProcess::Running)
            stop(process, SIGTERM);
        else
            process.waitForFinished();
        QVERIFY2(process.exitCode() == 0 || process.exitCode() == 1, process.readAll().constData());
        for (const QFileInfo& f : QDir(out).entryInfoList({"*.txt"}, QDir::Files)) {
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const qint64 line = file.readLine().size();
            if (line > 0)
                QCOMPARE(f.size() % line, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestStopSignals)
#include "tst_stopsignals.moc"
