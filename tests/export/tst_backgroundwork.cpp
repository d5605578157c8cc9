// Work handed to a background thread on a second attachment (the run's preloads): where it runs,
// how its errors come back, and that nothing of it is left once it is gone. Also the writer's
// lookup connection, with what a layout keeps on it.

#include "TestDatabase.h"
#include "app/db/Connection.h"
#include "export/BackgroundWork.h"
#include "export/ErrorLog.h"
#include "export/ExportWriters.h"
#include "export/Layout.h"

#include <QDir>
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

// Attachments to the database, as the writer's connection sees them (its own included).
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

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobsRunInTurnOnASecondAttachment()
    {
        TestDatabase db;
        const qint64 writer = attachmentOf(db.connection());
        BackgroundWork work(db.connection());
        QList<qint64> ran;
        QList<qint64> on;
        BackgroundWork::Ticket last = 0;
        for (int i = 0; i < 3; ++i) {
            last = work.post([&ran, &on, i](BackgroundWork::Context& c) {
                ran << i;
                on << attachmentOf(c.connection());
            });
        }
        work.wait(last);
        QCOMPARE(ran, (QList<qint64>{0, 1, 2}));
        QVERIFY(work.hasOwnAttachment());
        QCOMPARE(on.size(), 3);
        QVERIFY(on.at(0) != writer);
        QCOMPARE(on.at(1), on.at(0));
        QCOMPARE(on.at(2), on.at(0));
        QCOMPARE(attachments(db.connection()), 2);
    }

    // A job's error is thrown by wait() for that job, as the database gave it; the other jobs
    // are not affected. Where no second attachment can be opened the jobs run on the writer's
    // connection, inside wait(), with the same results and errors.
    void errorsAndResultsReachTheWriter_data()
    {
        QTest::addColumn<bool>("secondAttachment");
        QTest::newRow("second attachment") << true;
        QTest::newRow("no second attachment") << false;
    }

    void errorsAndResultsReachTheWriter()
    {
        QFETCH(bool, secondAttachment);
        TestDatabase db;
        db.run({QStringLiteral("CREATE TABLE T (ID INTEGER)"),
                QStringLiteral("INSERT INTO T VALUES (42)")});
        // The writer opens the database through a link; without the link, a new attachment
        // finds nothing at that path while the writer's stays open.
        const QString link = db.folder() + QStringLiteral("/LINK.FDB");
        QVERIFY(QFile::link(db.path(), link));
        ConnectionOptions options = db.options();
        options.database = link;
        Connection connection = Connection::attach(options);
        if (!secondAttachment)
            QVERIFY(QFile::remove(link));
        const qint64 writer = attachmentOf(connection);

        BackgroundWork work(connection);
        qint64 value = 0;
        qint64 on = 0;
        const auto failing = work.post([](BackgroundWork::Context& c) {
            c.connection().query(QStringLiteral("SELECT NOPE FROM T"));
        });
        const auto reading = work.post([&](BackgroundWork::Context& c) {
            Cursor r = c.connection().query(QStringLiteral("SELECT ID FROM T"));
            r.next();
            value = r.integer(0);
            on = attachmentOf(c.connection());
        });
        work.wait(reading);
        QCOMPARE(value, 42);
        QCOMPARE(on != writer, secondAttachment);
        QCOMPARE(work.hasOwnAttachment(), secondAttachment);
        for (int i = 0; i < 2; ++i) { // waiting again gives the same error
            try {
                work.wait(failing);
                QFAIL("the job's error was not thrown");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("NOPE")), qPrintable(e.message()));
            }
        }
    }

    // The lookup connection is a second attachment, the same one each time; the layout's state
    // for the file (a statement prepared on it) goes before it closes, whether the writer's work
    // ends normally or the writer is dropped on an error.
    void lookupConnectionLastsAsLongAsTheWriter()
    {
        struct Kept : LayoutState {
            Transaction transaction;
            Statement statement;
            bool* gone = nullptr;
            ~Kept() override
            {
                if (gone)
                    *gone = true;
            }
        };
        Layout layout;
        layout.keepsState<Kept>();
        TestDatabase db;
        ErrorLog log;
        const qint64 writer = attachmentOf(db.connection());
        for (int endedBy = 0; endedBy < 2; ++endedBy) {
            bool gone = false;
            {
                std::optional<WriterState> state;
                state.emplace(layout, exportWriters().front(), log, db.connection());
                Connection& lookups = state->lookupConnection();
                QCOMPARE(&state->lookupConnection(), &lookups);
                QVERIFY(attachmentOf(lookups) != writer);
                Kept& kept = state->state<Kept>();
                kept.gone = &gone;
                kept.transaction = lookups.begin(Transaction::Access::ReadOnly);
                kept.statement =
                    lookups.prepare(kept.transaction, QStringLiteral("SELECT 5 FROM RDB$DATABASE"));
                Cursor r = kept.statement.open(kept.transaction);
                QVERIFY(r.next());
                QCOMPARE(r.integer(0), 5);
                r.close();
                QCOMPARE(attachments(db.connection()), 2);
                if (endedBy == 0) {
                    state->endWork();
                    QVERIFY(gone);
                    QCOMPARE(attachments(db.connection()), 1);
                }
            }
            QVERIFY(gone);
            QCOMPARE(attachments(db.connection()), 1);
        }
    }

    // A layout's state is made for each file and read only as the type it was made.
    void layoutStateIsPerFileAndTyped()
    {
        struct Count : LayoutState {
            int rows = 0;
        };
        struct Other : LayoutState {};
        Layout layout;
        layout.keepsState<Count>();
        TestDatabase db;
        ErrorLog log;
        WriterState first(layout, exportWriters().front(), log, db.connection());
        first.state<Count>().rows = 7;
        WriterState second(layout, exportWriters().front(), log, db.connection());
        QCOMPARE(second.state<Count>().rows, 0);
        QCOMPARE(first.state<Count>().rows, 7);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, first.state<Other>());
        WriterState none(Layout{}, exportWriters().front(), log, db.connection());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, none.state<Count>());
    }

    // Gone with a statement running and a job waiting: the statement is stopped, the waiting
    // job never runs, and the second attachment is closed.
    void destructionStopsTheWork()
    {
        TestDatabase db;
        std::atomic<bool> started{false};
        std::atomic<bool> laterJobRan{false};
        std::optional<BackgroundWork> work;
        work.emplace(db.connection());
        work->post([&](BackgroundWork::Context& c) {
            started = true;
            Cursor r = c.connection().query(kEndless);
            r.next();
        });
        work->post([&](BackgroundWork::Context&) { laterJobRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
        QThread::msleep(200); // inside the statement
        QCOMPARE(attachments(db.connection()), 2);

        QElapsedTimer clock;
        clock.start();
        work.reset();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!laterJobRan);
        QCOMPARE(attachments(db.connection()), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
