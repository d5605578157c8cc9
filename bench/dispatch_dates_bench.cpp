// What "Alterar Todas" and "&Salvar" of the dispatch dates form ("Fichas de Despesa") cost on a
// large city's year: N regular appropriations in a fresh suite database, measured through the
// window itself (offscreen). Each round sets every date to a new month and saves it, so every
// save writes all N rows.
//
//   sigfis_dispatch_dates_bench [--rows N] [--rounds N]

#include "SuiteDatabase.h"
#include "app/db/Connection.h"
#include "frames/UserDialogs.h"
#include "tools/gui/TFrmFichasDespesa.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

using namespace sigfis;

namespace {

// Inserts `rows` appropriations through one prepared statement inside one transaction, committed
// once at the end. FICHA runs from 1 to rows, so each row has its own number. The other columns
// cycle with i: EMPRESA 1..3; the organ "01".."20" (i=19 gives "20", i=20 gives "01"); CODLO
// "02.<organ>.001"; PROJATIV 2000..2399; CATEC "3390" plus four digits (i=7 gives "33900007");
// FONCODIGO 100..129.
void insertAppropriations(Connection& connection, int rows)
{
    Transaction transaction = connection.begin();
    Statement insert = connection.prepare(
        transaction, QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, "
                                    "FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
                                    "EXTRA) VALUES (?, ?, '02', ?, ?, '04', '122', '0001', ?, ?, "
                                    "?, 'N')"));
    for (int i = 1; i <= rows; ++i) {
        const QString organ = QString::number(1 + i % 20).rightJustified(2, u'0');
        insert.bindAll({i, 1 + i % 3, organ, QStringLiteral("02.") + organ + QStringLiteral(".001"),
                        QString::number(2000 + i % 400),
                        QStringLiteral("3390") + QString::number(i % 100).rightJustified(4, u'0'),
                        QString::number(100 + i % 30)});
        insert.execute(transaction);
    }
    transaction.commit();
}

// Takes the list by value, so sorting leaves the caller's list in its order. With an even count it
// picks the upper middle value: with 4 values it returns index 2. The lists passed here hold one
// value per round, and rounds is at least 1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    // Runs offscreen unless a platform is already set, so the window can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("appropriations"),
                                        QStringLiteral("N"), QStringLiteral("20000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("rounds"),
                                          QStringLiteral("N"), QStringLiteral("3"));
    parser.addOption(rowsOption);
    parser.addOption(roundsOption);
    parser.process(app);
    // A zero, negative or non-numeric value (toInt gives 0) becomes 1.
    const int rows = qMax(1, parser.value(rowsOption).toInt());
    const int rounds = qMax(1, parser.value(roundsOption).toInt());

    // Every message the form raises is swallowed, so no dialog waits for a click during the run.
    gui::UserDialogs::setMessageHandler([](QWidget*, const UserMessage&) {});
    test::SuiteDatabase db;
    insertAppropriations(db.connection(), rows);

    gui::TFrmFichasDespesa window(db.connection(), [] { return std::optional<DatabaseLock>(); });
    QElapsedTimer timer;
    // The opening time covers show() and the events it queues, in milliseconds (nanoseconds /
    // 1e6).
    timer.start();
    window.show();
    QApplication::processEvents();
    const double load = timer.nsecsElapsed() / 1e6;
    // Exits with status 1 unless the form lists exactly the inserted rows, so the timings below
    // never describe a partial list.
    if (window.rows().rowCount() != rows) {
        std::fprintf(stderr, "expected %d rows, the form lists %d\n", rows,
                     window.rows().rowCount());
        return 1;
    }

    QList<double> changeAll;
    QList<double> save;
    for (int round = 0; round < rounds; ++round) {
        // The date is set before the clock starts. Its month cycles from February to November:
        // round 0 gives 2011-02-01, round 9 gives 2011-11-01 and round 10 gives February again.
        // Consecutive rounds therefore always differ.
        window.edData->setDate(QDate(2011, 2 + round % 10, 1));
        timer.restart();
        // processEvents after each click puts the work queued by the click inside the measured
        // time.
        window.btnAlterarTodas->click();
        QApplication::processEvents();
        changeAll << timer.nsecsElapsed() / 1e6;

        timer.restart();
        window.saveButton()->click();
        QApplication::processEvents();
        save << timer.nsecsElapsed() / 1e6;
        // Pending changes left after the save are taken as a refused save, and the run stops with
        // status 1.
        if (window.rows().hasChanges()) {
            std::fprintf(stderr, "the save of round %d was refused\n", round + 1);
            return 1;
        }
    }
    // Counts the rows that hold the last round's date. With 3 rounds that is (3-1)%10 = 2, so
    // month 4, 2011-04-01. After a full save this count equals rows.
    Cursor check =
        db.connection().query(QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE DT_INSERIR = ?"),
                              {QDate(2011, 2 + (rounds - 1) % 10, 1)});
    check.next();
    std::printf("Fichas de Despesa, %d appropriations (median of %d rounds)\n", rows, rounds);
    std::printf("  open (statement and grid)  %8.1f ms\n", load);
    std::printf("  Alterar Todas              %8.1f ms  (best %.1f)\n", median(changeAll),
                *std::min_element(changeAll.cbegin(), changeAll.cend()));
    std::printf("  Salvar (%d updates)     %8.1f ms  (best %.1f)\n", rows, median(save),
                *std::min_element(save.cbegin(), save.cend()));
    std::printf("  rows with the last date    %8lld\n", check.integer(0));
    return 0;
}
