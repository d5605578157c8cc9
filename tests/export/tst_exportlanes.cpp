// Files written two at a time: the same files, log and status rows as one at a time, and a file
// written ahead of its turn never shows when the run stops before reaching it.

#include "ExportFixture.h"
#include "app/AppError.h"
#include "app/db/Connection.h"
#include "demo/DemoWorkspace.h"
#include "export/ExportRun.h"
#include "export/ExportWriters.h"
#include "export/layouts/Layouts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace sigfis;

namespace {

// Everything a run shows, in the order it shows it.
struct Transcript : ExportObserver {
    QStringList events;
    void titleChanged(const QString& title) override { events << QStringLiteral("title ") + title; }
    void fileStarted(const FileStatusRow& row) override
    {
        events << QStringLiteral("started ") + row.file;
    }
    void fileFinished(const FileStatusRow& row) override
    {
        events << QStringLiteral("finished %1 %2 %3 %4 %5")
                      .arg(row.file)
                      .arg(int(row.state))
                      .arg(row.records)
                      .arg(row.size, row.note);
    }
    void overallProgress(int done, int total) override
    {
        events << QStringLiteral("overall %1/%2").arg(done).arg(total);
    }
    void errorLogged(const ErrorEntry& e) override
    {
        events << QStringLiteral("error %1|%2|%3|%4|%5")
                      .arg(e.SEQ)
                      .arg(e.TIPO, e.ID, e.ERRO, e.SOLUCAO);
    }
    void sqlLogged(const QString& lines) override { events << QStringLiteral("sql ") + lines; }
    void message(const UserMessage& m) override { events << QStringLiteral("message ") + m.text; }
    // Progress is left out: how often it comes depends on the timing.
};

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestExportLanes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    demo::DemoResult demo_;

    ExportParameters parametersFor(const QString& out) const
    {
        ExportParameters p;
        p.monthItem = QStringLiteral(u"03 - Março");
        p.entity = QStringLiteral("1");
        p.responsibleName = QStringLiteral("JOSE DA SILVA");
        p.cpf = QStringLiteral("123.456.789-09");
        p.managingUnit = QStringLiteral("1");
        p.outputFolder = out + QLatin1Char('/');
        return p;
    }

    RunSettings settingsFor(const QString& out, int lanes) const
    {
        RunSettings settings;
        settings.Mexer = QStringLiteral("2011");
        settings.refbasFolder = demo_.refbasFolder;
        settings.errorLogPath = out + QStringLiteral("/LOG_ERROS.XML");
        settings.lanes = lanes;
        return settings;
    }

    Connection attach() const
    {
        ConnectionOptions options;
        options.database = demo_.databaseFile;
        return Connection::attach(options);
    }

    QString freshFolder(const QString& name) const
    {
        const QString path = dir_.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        demo::DemoOptions options;
        options.dir = dir_.filePath(QStringLiteral("ws"));
        demo_ = demo::buildDemoWorkspace(options);
    }

    // The demo month of entity 1 fills most files and logs errors from several of them; two
    // lanes must give the very same files, log and everything the user sees as one lane.
    void twoLanesWriteWhatOneLaneWrites()
    {
        Connection db = attach();
        QMap<int, Transcript> seen;
        QMap<int, QList<ErrorEntry>> logs;
        for (int lanes : {1, 2}) {
            const QString out = freshFolder(QStringLiteral("lanes%1").arg(lanes));
            ExportRun run(db, seen[lanes]);
            const RunOutcome outcome = run.run(parametersFor(out), settingsFor(out, lanes));
            QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
            logs[lanes] = run.log().entries();
        }
        QSet<int> sequences;
        for (const ErrorEntry& e : std::as_const(logs[1]))
            sequences.insert(e.SEQ);
        QVERIFY2(sequences.size() >= 2, "the month should log errors from several files");

        QCOMPARE(seen[2].events, seen[1].events);
        QCOMPARE(logs[2].size(), logs[1].size());
        const QDir one(dir_.filePath(QStringLiteral("lanes1")));
        const QDir two(dir_.filePath(QStringLiteral("lanes2")));
        const QStringList files = one.entryList(QDir::Files, QDir::Name);
        QVERIFY(files.size() > 30);
        QCOMPARE(two.entryList(QDir::Files, QDir::Name), files);
        for (const QString& file : files)
            QVERIFY2(contentsOf(two.filePath(file)) == contentsOf(one.filePath(file)),
                     qPrintable(file));
    }

    // The second file is under way while the first is still being written: the first
    // writer's statement waits for the second's to begin (ten seconds at most, which one lane
    // alone would spend waiting in vain).
    void twoFilesAreWrittenAtOnce()
    {
        Connection db = attach();
        const QString out = freshFolder(QStringLiteral("atonce"));
        std::vector<Layout> layouts = allLayouts();
        const auto writers = exportWriters();
        std::atomic<bool> secondBegun{false};
        bool firstSawSecond = false;
        for (Layout& layout : layouts) {
            auto original = layout.statement;
            if (qstrcmp(layout.writer, writers[0].writer) == 0) {
                layout.statement = [&, original](const RunValues& run, WriterState& writer) {
                    QElapsedTimer clock;
                    clock.start();
                    while (!secondBegun && clock.elapsed() < 10000)
                        QThread::msleep(1);
                    firstSawSecond = secondBegun;
                    return original(run, writer);
                };
            } else if (qstrcmp(layout.writer, writers[1].writer) == 0) {
                layout.statement = [&, original](const RunValues& run, WriterState& writer) {
                    secondBegun = true;
                    return original(run, writer);
                };
            }
        }
        Transcript transcript;
        ExportRun run(db, transcript, layouts);
        const RunOutcome outcome = run.run(parametersFor(out), settingsFor(out, 2));
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        QVERIFY(firstSawSecond);
    }

    // A writer that fails ends the run there: the files before it are written, it keeps what
    // it had (nothing, here), and the files after it, though written ahead on the other lane,
    // never replace their former versions and leave nothing half-made behind.
    void aFailureHidesTheFilesWrittenAhead()
    {
        Connection db = attach();
        const QString out = freshFolder(QStringLiteral("failure"));
        std::vector<Layout> layouts = allLayouts();
        const auto writers = exportWriters();
        const int failing = 3;
        for (Layout& layout : layouts) {
            if (qstrcmp(layout.writer, writers[failing].writer) == 0) {
                layout.statement = [](const RunValues&, WriterState&) -> SqlText {
                    throw AppError(QStringLiteral("falha de teste"));
                };
            }
        }
        for (size_t i = failing + 1; i < writers.size(); ++i) {
            QFile former(out + QLatin1Char('/') + QString::fromLatin1(writers[i].file));
            QVERIFY(former.open(QIODevice::WriteOnly));
            former.write("ANTERIOR\r\n");
        }
        Transcript transcript;
        ExportRun run(db, transcript, layouts);
        const RunOutcome outcome = run.run(parametersFor(out), settingsFor(out, 2));
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
        QVERIFY2(outcome.finalMessage.text.startsWith(QStringLiteral("falha de teste")),
                 qPrintable(outcome.finalMessage.text));

        QStringList started;
        for (const QString& event : std::as_const(transcript.events)) {
            if (event.startsWith(QStringLiteral("started ")))
                started << event.mid(8);
        }
        QCOMPARE(started.last(), QString::fromLatin1(writers[failing].file));
        for (size_t i = failing + 1; i < writers.size(); ++i) {
            const QString file = QString::fromLatin1(writers[i].file);
            QVERIFY2(contentsOf(out + QLatin1Char('/') + file) == "ANTERIOR\r\n", qPrintable(file));
        }
        for (const QString& file : QDir(out).entryList(QDir::Files))
            QVERIFY2(!file.endsWith(QStringLiteral(".parcial")), qPrintable(file));
    }
};

QTEST_GUILESS_MAIN(TestExportLanes)
#include "tst_exportlanes.moc"
