// The background worker on a real database: its attachment, the order of its jobs, their results
// and errors, progress, cancel, and that nothing runs once it is gone.

#include "TestDatabase.h"
#include "app/db/Connection.h"
#include "app/db/Worker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <optional>

using namespace sigfis;
using sigfis::test::TestDatabase;

namespace {

qint64 attachmentOf(Connection& connection)
{
    Cursor c = connection.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    c.next();
    return c.integer(0);
}

qint64 attachments(Connection& connection)
{
    Cursor c = connection.query(
        QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    c.next();
    return c.integer(0);
}

// A statement that takes far longer than any test waits.
const QString kEndless =
    QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D");

template <typename R> QString errorOf(const Worker::Ticket<R>& ticket)
{
    try {
        ticket.wait();
    } catch (const DbError& e) {
        return QStringLiteral("DbError: ") + e.message();
    } catch (const Worker::Cancelled&) {
        return QStringLiteral("Cancelled");
    } catch (...) {
        return QStringLiteral("other");
    }
    return {};
}

enum class Source { Options, Caller, CallerRunInWait, Lent };

} // namespace

Q_DECLARE_METATYPE(Source)

class TestWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Jobs run in the order posted, on the attachment the worker was given or opened, with their
    // results and errors handed back to whoever waits; an error leaves the other jobs alone.
    // Where no attachment can be opened, the jobs fail with the attach's error, or run on the
    // caller's connection inside wait() when the caller asked for that.
    void jobsResultsAndErrors_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("canAttach");
        QTest::addColumn<int>("expectedAttachments"); // while the worker lives
        QTest::addColumn<bool>("onCallers");          // the jobs run on the caller's attachment
        QTest::newRow("options") << Source::Options << true << 2 << false;
        QTest::newRow("another of the caller's") << Source::Caller << true << 2 << false;
        QTest::newRow("lent") << Source::Lent << true << 1 << true;
        QTest::newRow("no attachment: run in wait")
            << Source::CallerRunInWait << false << 1 << true;
        QTest::newRow("no attachment: fail") << Source::Caller << false << 1 << false;
        QTest::newRow("no attachment from options") << Source::Options << false << 1 << false;
    }

    void jobsResultsAndErrors()
    {
        QFETCH(Source, source);
        QFETCH(bool, canAttach);
        QFETCH(int, expectedAttachments);
        QFETCH(bool, onCallers);
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE T (ID INTEGER)"),
                QStringLiteral("INSERT INTO T VALUES (42)")});
        // The caller opens the database through a link; without the link, a new attachment
        // finds nothing at that path while the caller's stays open.
        const QString link = db.folder() + QStringLiteral("/LINK.FDB");
        QVERIFY(QFile::link(db.path(), link));
        ConnectionOptions options = db.options();
        options.database = link;
        Connection caller = Connection::attach(options);
        if (!canAttach)
            QVERIFY(QFile::remove(link));
        const qint64 callers = attachmentOf(caller);

        std::unique_ptr<Worker> worker;
        switch (source) {
        case Source::Options:
            worker = std::make_unique<Worker>(options);
            break;
        case Source::Caller:
            worker = std::make_unique<Worker>(caller);
            break;
        case Source::CallerRunInWait:
            worker = std::make_unique<Worker>(caller, Worker::Fallback::RunInWait);
            break;
        case Source::Lent:
            worker = Worker::onLent(caller);
            break;
        }
        QCOMPARE(worker->waitReady(), canAttach);
        QCOMPARE(attachments(db.connection()), expectedAttachments + 1);

        QList<int> order;
        const auto failing = worker->post([&order](Worker::Context& c) {
            order << 0;
            c.connection().query(QStringLiteral("SELECT NOPE FROM T"));
        });
        const auto reading = worker->post([&order](Worker::Context& c) {
            order << 1;
            Cursor r = c.connection().query(QStringLiteral("SELECT ID FROM T"));
            r.next();
            return std::pair(r.integer(0), attachmentOf(c.connection()));
        });
        const auto last = worker->post([&order](Worker::Context&) { order << 2; });

        if (!canAttach && !onCallers) {
            // Every job fails with the reason the attachment could not be opened.
            for (const QString& error : {errorOf(failing), errorOf(reading), errorOf(last)})
                QVERIFY2(error.startsWith(QStringLiteral("DbError: ")), qPrintable(error));
            QVERIFY(order.isEmpty());
            return;
        }
        const auto [value, on] = reading.get();
        last.wait();
        QCOMPARE(order, (QList<int>{0, 1, 2}));
        QCOMPARE(value, 42);
        QCOMPARE(on == callers, onCallers);
        for (int i = 0; i < 2; ++i) { // waiting again gives the same error
            const QString error = errorOf(failing);
            QVERIFY2(error.startsWith(QStringLiteral("DbError: ")) &&
                         error.contains(QStringLiteral("NOPE")),
                     qPrintable(error));
        }
        worker.reset();
        // The worker's own attachment is closed with it; a lent one is left to its owner.
        QCOMPARE(attachments(db.connection()), 2);
        QVERIFY(caller.isOpen());
    }

    // Progress goes to the handler on the worker's thread, in the job's order; the cancel flag
    // is down for a job that starts after a cancel.
    void progressAndCancelFlag()
    {
        TestDatabase db;
        QList<qint64> seen;
        std::atomic<Qt::HANDLE> reportedOn{nullptr};
        Worker worker(db.connection(), Worker::Fallback::Fail, [&](qint64 done, qint64 total) {
            seen << done << total;
            reportedOn = QThread::currentThreadId();
        });
        Qt::HANDLE jobOn = nullptr;
        bool cancelledAtStart = true;
        worker
            .post([&](Worker::Context& c) {
                jobOn = QThread::currentThreadId();
                cancelledAtStart = c.cancelled();
                c.progress(1, 3);
                c.progress(3, 3);
            })
            .wait();
        QCOMPARE(seen, (QList<qint64>{1, 3, 3, 3}));
        QCOMPARE(reportedOn.load(), jobOn);
        QVERIFY(jobOn != QThread::currentThreadId());
        QVERIFY(!cancelledAtStart);
    }

    // Cancel stops the statement running (its job fails with the engine's "cancelled"), drops
    // the jobs not started, and the worker takes new jobs on the same attachment afterwards.
    void cancelInterruptsTheRunningStatement()
    {
        TestDatabase db;
        Worker worker(db.connection());
        std::atomic<bool> started{false};
        std::atomic<bool> flagSeen{false};
        const auto endless = worker.post([&](Worker::Context& c) {
            started = true;
            try {
                Cursor r = c.connection().query(kEndless);
                r.next();
            } catch (...) {
                flagSeen = c.cancelled();
                throw;
            }
        });
        std::atomic<bool> queuedRan{false};
        const auto queued = worker.post([&](Worker::Context&) { queuedRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
        QThread::msleep(200); // inside the statement

        QElapsedTimer clock;
        clock.start();
        worker.cancel();
        const QString error = errorOf(endless);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(error.contains(QStringLiteral("cancel"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(flagSeen);
        QCOMPARE(errorOf(queued), QStringLiteral("Cancelled"));
        QVERIFY(!queuedRan);

        const auto after =
            worker.post([](Worker::Context& c) { return attachmentOf(c.connection()); });
        QVERIFY(after.get() != attachmentOf(db.connection()));
    }

    // Gone with a statement running and a job waiting: the statement is stopped, the waiting
    // job never runs, its ticket says so, and the attachment is closed.
    void destructionStopsTheWork()
    {
        TestDatabase db;
        std::atomic<bool> started{false};
        std::atomic<bool> laterJobRan{false};
        std::optional<Worker> worker;
        worker.emplace(db.connection());
        worker->post([&](Worker::Context& c) {
            started = true;
            Cursor r = c.connection().query(kEndless);
            r.next();
        });
        const auto later = worker->post([&](Worker::Context&) { laterJobRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
        QThread::msleep(200);
        QCOMPARE(attachments(db.connection()), 2);

        QElapsedTimer clock;
        clock.start();
        worker.reset();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!laterJobRan);
        QCOMPARE(errorOf(later), QStringLiteral("Cancelled"));
        QCOMPARE(attachments(db.connection()), 1);
    }
};

QTEST_GUILESS_MAIN(TestWorker)
#include "tst_worker.moc"
