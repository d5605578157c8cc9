// The writer's lookup connection, with what a layout keeps on it, and the layout's state per file.

#include "TestDatabase.h"
#include "app/db/Connection.h"
#include "export/ErrorLog.h"
#include "export/ExportWriters.h"
#include "export/Layout.h"

#include <QDir>
#include <QtTest>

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

} // namespace

class TestWriterState : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
};

QTEST_GUILESS_MAIN(TestWriterState)
#include "tst_writerstate.moc"
