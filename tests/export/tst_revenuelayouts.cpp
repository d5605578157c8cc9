// The revenue files from a small fixture, line by line, with the revenue item check.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"

#include <QFile>
#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::provenStatements;
using sigfis::test::RecordingObserver;
using sigfis::test::sorted;
using sigfis::test::SqlObserver;

namespace {

// fx.lines() sets crlf. The file must exist with at least one line, end its lines with CRLF, and
// have every line exactly length characters long.
void verifyLengths(const ExportFixture& fx, const char* file, int length)
{
    bool crlf = false;
    const QStringList lines = fx.lines(file, &crlf);
    QVERIFY2(!lines.isEmpty(), file);
    QVERIFY2(crlf, file);
    for (const QString& line : lines)
        QCOMPARE(line.size(), length);
}

// Revenue lines of entity 2 (and a few that must stay out), with forecasts, forecast updates
// and collections in February, March and April 2011.
void addRevenue(ExportFixture& fx)
{
    // Trace key: RECALP amounts feed APrevRec (ficha 1's 150.00 becomes 15000) and RECEIT amounts
    // feed RecLanc. Dates are day.month.year. The expected lines carry 201103, so the fixture's
    // default month is March.
    fx.db().run({
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 2, '1.1.1.2.02.00', "
        "1000.00, 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (2, 2, '1.1.1.2.02.00', "
        "500.50, 'N')",
        // Forecasts that cancel out: no PrevRec line.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (3, 2, '1.7.2.1', "
        "1000.00, 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (4, 2, '1.7.2.1', "
        "-1000.00, 'N')",
        // A deduction: a negative forecast written positive.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (5, 2, '9.1.1.2', "
        "-250.00, 'N')",
        // Not budgetary: out of PrevRec, in APrevRec and RecLanc.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (6, 2, '1.9.9.9', 300.00, "
        "'S')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (7, 1, '1.3.2.5', 800.00, "
        "'N')",
        // Of no entity: only APrevRec takes it.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (8, NULL, '1.3.2.5', "
        "100.00, 'N')",
        // Fewer than eight digits.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (9, 2, '1.2.1', 70.00, "
        "'N')",
        // A heading item of the court's table, and a longer code that reduces to it.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (10, 2, '17200000', "
        "400.00, 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (11, 2, '17200000.01', "
        "10.00, 'N')",
        // Not in the table; its nearest item is a heading, so the code itself stays and passes.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (12, 2, '1113.99.00', "
        "60.00, 'N')",

        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (1, 1, '10.03.2011', 150.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (2, 3, '15.03.2011', -300.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (3, 9, '31.03.2011', 0)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (4, 8, '01.03.2011', 20.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (5, 7, '10.03.2011', 99.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (6, 1, '01.04.2011', 99.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (7, 1, '28.02.2011', 99.00)",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (8, 6, '20.03.2011', 5.00)",

        // Collections: February's stay out of March.
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1, 1, '02.03.2011', 200.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (2, 1, '20.03.2011', 50.25)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (3, 2, '31.03.2011', 100.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (4, 1, '15.02.2011', 999.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (5, 3, '05.03.2011', -80.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (6, 5, '05.03.2011', -120.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (7, 6, '06.03.2011', 10.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (8, 7, '06.03.2011', 77.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (9, 9, '07.03.2011', 30.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (10, 9, '08.03.2011', -30.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (11, 10, '09.03.2011', 40.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (12, 11, '09.03.2011', 5.00)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (13, 12, '09.03.2011', 6.00)",
    });
    // Items are code|flag. The two codes the comments above call headings, 17200000 and 11130000,
    // carry 0, and 1999 is ficha 6's code with its dots removed.
    fx.revenueItems = {"11120200|1", "17200000|0", "11130000|0", "1999|1"};
}

// Every logged invalid code must carry this solution text, whether PrevRec logs it under SEQ 47 or
// RecLanc under SEQ 56.
const QString kSolucao = QStringLiteral(
    "INFORME NO MODULO CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - \"MANUTENCAO DAS FICHAS\", "
    "ORCAMENTARIO");

} // namespace

class TestRevenueLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // PrevRec lines are 32 characters: the prefix (8), the code's digits left-justified in 8, and
    // the total in cents in 16 digits. Fichas 1 and 2 share a code and add up: 1000.00 + 500.50 =
    // 1500.50 gives ...150050. Fichas 3 and 4 cancel out, and fichas 6 (EXTRA 'S'), 7 (entity 1)
    // and 8 (no entity) are left out. Fichas 10 and 11 reduce to the same code yet stay separate
    // lines.
    void prevRec()
    {
        ExportFixture fx;
        addRevenue(fx);
        fx.tickOnly({"PrevRec.txt"});
        fx.run();

        QCOMPARE(sorted(fx.lines("PrevRec.txt")),
                 sorted({"20111234" + QString("11120200") + "0000000000150050",
                         "20111234" + QString("9112    ") + "0000000000025000",
                         "20111234" + QString("121     ") + "0000000000007000",
                         "20111234" + QString("17200000") + "0000000000040000",
                         "20111234" + QString("17200000") + "0000000000001000",
                         "20111234" + QString("11139900") + "0000000000006000"}));
        verifyLengths(fx, "PrevRec.txt", 32);

        const auto* row = fx.observer.finishedRow("PrevRec.txt");
        QVERIFY(row);
        // Invalid codes are still written: all six records are counted, and the row is marked as
        // generated with errors.
        QCOMPARE(int(row->state), int(FileState::GeneratedWithErrors));
        QCOMPARE(row->records, qint64(6));

        // The heading item exactly, and the longer code that reduces to it.
        QCOMPARE(fx.log->entries().size(), 2);
        QMap<QString, ErrorEntry> byId;
        for (const ErrorEntry& e : fx.log->entries())
            byId.insert(e.ID, e);
        // Both the exact heading and the longer code that reduces to it are logged under their own
        // text. 11139900 is not logged, because its nearest item is a heading.
        for (const QString& id : {QStringLiteral("17200000"), QStringLiteral("17200000.01")}) {
            QVERIFY2(byId.contains(id), qPrintable(id));
            const ErrorEntry& e = byId[id];
            QCOMPARE(e.SEQ, 47);
            QCOMPARE(e.STATUS, QStringLiteral("E"));
            QCOMPARE(e.TIPO, QStringLiteral("PREVEISAO DA RECEITA"));
            QCOMPARE(e.ERRO, "PREVEISAO DA RECEITA == CODIGO INVALIDO (" + id + ")");
            QCOMPARE(e.SOLUCAO, kSolucao);
        }
    }

    // APrevRec lines are 39 characters: prefix 8, code 8, a flag 1, value 16 and year-month 6.
    // Only March updates count: id 7 (February), id 6 (April) and id 5 (entity 1) are left out,
    // while id 4 (no entity) and id 8 (extra ficha 6) are kept. Here 150.00 gives flag 1, and
    // -300.00 gives flag 2 with the minus sign kept inside the value. The zero update of ficha 9
    // also carries flag 2.
    void aPrevRec()
    {
        ExportFixture fx;
        addRevenue(fx);
        fx.tickOnly({"APrevRec.txt"});
        const RunOutcome outcome = fx.run();

        QCOMPARE(sorted(fx.lines("APrevRec.txt")),
                 sorted({"20111234" + QString("11120200") + "1" + "0000000000015000" + "201103",
                         "20111234" + QString("1721    ") + "2" + "-000000000030000" + "201103",
                         "20111234" + QString("121     ") + "2" + "0000000000000000" + "201103",
                         "20111234" + QString("1325    ") + "1" + "0000000000002000" + "201103",
                         "20111234" + QString("1999    ") + "1" + "0000000000000500" + "201103"}));
        verifyLengths(fx, "APrevRec.txt", 39);
        QCOMPARE(int(fx.observer.finishedRow("APrevRec.txt")->state), int(FileState::Generated));
        // Nothing is logged, although 1721, 121 and 1325 are not among the revenue items.
        QVERIFY(fx.log->isEmpty());
        QVERIFY(!outcome.HouveErro);
    }

    // The statements are the ones proven against the schema, to the byte.
    void statementsAsProven()
    {
        ExportFixture fx;
        // Entity "1" with no revenue rows added: only the SQL sent matters, as recorded by the
        // SqlObserver passed to run().
        fx.parameters.entity = QStringLiteral("1");
        fx.tickOnly({"PrevRec.txt", "APrevRec.txt", "RecLanc.txt"});
        SqlObserver observer;
        fx.run(observer);
        const QStringList proven = provenStatements();
        const QStringList statements = observer.statements();
        // The three ticked files together send exactly three statements, and each must match a
        // proven text byte for byte.
        QCOMPARE(statements.size(), 3);
        for (const QString& statement : statements)
            QVERIFY2(proven.contains(statement), qPrintable(statement));
    }

    // No RECALP or RECEIT row falls in May, so neither file is created, and each row reports
    // NoData instead of an empty file.
    void monthWithoutUpdatesLeavesNoFile()
    {
        ExportFixture fx;
        addRevenue(fx);
        fx.parameters.monthItem = QStringLiteral("05 - Maio");
        fx.tickOnly({"APrevRec.txt", "RecLanc.txt"});
        fx.run();
        for (const char* file : {"APrevRec.txt", "RecLanc.txt"}) {
            QVERIFY2(!fx.exists(file), file);
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
        }
    }

    // RecLanc lines are 35 characters: prefix 4, sign flag 1, code 8, year-month 6, value 16.
    // Fichas 1 and 2 share a code: 200.00 + 50.25 + 100.00 = 350.25, which gives 35025, and
    // February's 999.00 stays out. '1.1.1.2.02.00' cut to ten characters is '1.1.1.2.02', hence
    // 111202. Ficha 9's 30.00 and -30.00 net to zero and leave no line. Ficha 7 (entity 1) is left
    // out, while the extra ficha 6 is kept.
    void recLanc()
    {
        ExportFixture fx;
        addRevenue(fx);
        fx.tickOnly({"RecLanc.txt"});
        fx.run();

        // Codes cut to ten characters before their digits are taken.
        QCOMPARE(sorted(fx.lines("RecLanc.txt")),
                 sorted({"1234" + QString("1") + "111202  " + "201103" + "0000000000035025",
                         "1234" + QString("2") + "1721    " + "201103" + "0000000000008000",
                         "1234" + QString("1") + "9112    " + "201103" + "0000000000012000",
                         "1234" + QString("1") + "1999    " + "201103" + "0000000000001000",
                         "1234" + QString("1") + "17200000" + "201103" + "0000000000004000",
                         "1234" + QString("1") + "17200000" + "201103" + "0000000000000500",
                         "1234" + QString("1") + "11139900" + "201103" + "0000000000000600"}));
        verifyLengths(fx, "RecLanc.txt", 35);
        QCOMPARE(int(fx.observer.finishedRow("RecLanc.txt")->state),
                 int(FileState::GeneratedWithErrors));

        QCOMPARE(fx.log->entries().size(), 2);
        QMap<QString, ErrorEntry> byId;
        for (const ErrorEntry& e : fx.log->entries())
            byId.insert(e.ID, e);
        // '17200000.01' cut to ten characters is '17200000.0', and it is logged under that cut
        // key. In RecLanc the ERRO text lacks the PREVEISAO prefix PrevRec uses.
        for (const QString& id : {QStringLiteral("17200000"), QStringLiteral("17200000.0")}) {
            QVERIFY2(byId.contains(id), qPrintable(id));
            const ErrorEntry& e = byId[id];
            QCOMPARE(e.SEQ, 56);
            QCOMPARE(e.TIPO, QStringLiteral("PREVEISAO DA RECEITA"));
            QCOMPARE(e.ERRO, "CODIGO INVALIDO (" + id + ")");
            QCOMPARE(e.SOLUCAO, kSolucao);
        }
    }

    // The value is written without its sign in all four rows, and the flag carries the sign: 1 and
    // 2 for a positive and a negative ordinary code, the reverse for the 9.x deduction code.
    void deductionSigns_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("line");
        QTest::newRow("ordinary, positive")
            << "1.1.2"
            << "12.50"
            << "1234" + QString("1") + "112     201103" + "0000000000001250";
        QTest::newRow("ordinary, negative")
            << "1.1.2"
            << "-12.50"
            << "1234" + QString("2") + "112     201103" + "0000000000001250";
        QTest::newRow("deduction, negative")
            << "9.1.2"
            << "-12.50"
            << "1234" + QString("1") + "912     201103" + "0000000000001250";
        QTest::newRow("deduction, positive")
            << "9.1.2"
            << "12.50"
            << "1234" + QString("2") + "912     201103" + "0000000000001250";
    }

    void deductionSigns()
    {
        QFETCH(QString, code);
        QFETCH(QString, posted);
        QFETCH(QString, line);
        ExportFixture fx;
        // The forecast is zero, so the only amount is the posted collection spliced into the SQL.
        fx.db().run({"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 2, '" +
                         code + "', 0, 'N')",
                     "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1, 1, '15.03.2011', " +
                         posted + ")"});
        fx.tickOnly({"RecLanc.txt"});
        fx.run();
        QCOMPARE(fx.lines("RecLanc.txt"), QStringList{line});
    }

    void januaryReferenceMonth()
    {
        ExportFixture fx;
        fx.db().run({
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 2, '1.1.2', 0, "
            "'N')",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1, 1, '31.01.2011', 7.00)",
            "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (1, 1, '01.01.2011', 3.00)",
        });
        // January bounds: a collection on the 31st and an update on the 1st both fall in the
        // month, and the lines carry 201101.
        fx.parameters.monthItem = QStringLiteral("01 - Janeiro");
        fx.tickOnly({"RecLanc.txt", "APrevRec.txt"});
        fx.run();
        QCOMPARE(fx.lines("RecLanc.txt"),
                 QStringList{"1234" + QString("1") + "112     " + "201101" + "0000000000000700"});
        QCOMPARE(fx.lines("APrevRec.txt"), QStringList{"20111234" + QString("112     ") + "1" +
                                                       "0000000000000300" + "201101"});
    }

    // PrevRec runs first: a code it logged is not logged again by RecLanc, whose file still
    // shows its errors; a longer code is cut in RecLanc and so logged under its own key.
    void oneEntryPerCode()
    {
        ExportFixture fx;
        addRevenue(fx);
        fx.tickOnly({"PrevRec.txt", "RecLanc.txt", "APrevRec.txt"});
        const RunOutcome outcome = fx.run();

        // PrevRec logs 17200000 and 17200000.01 under 47. RecLanc skips 17200000, already logged,
        // but logs its cut key 17200000.0 under 56, so the log holds three entries.
        QStringList keys;
        for (const ErrorEntry& e : fx.log->entries())
            keys << QString::number(e.SEQ) + " " + e.ID;
        QCOMPARE(sorted(keys), (QStringList{"47 17200000", "47 17200000.01", "56 17200000.0"}));
        QCOMPARE(int(fx.observer.finishedRow("PrevRec.txt")->state),
                 int(FileState::GeneratedWithErrors));
        QCOMPARE(int(fx.observer.finishedRow("RecLanc.txt")->state),
                 int(FileState::GeneratedWithErrors));
        // The skipped entry does not clear RecLanc's own error state: its row still carries the
        // error note.
        QCOMPARE(fx.observer.finishedRow("RecLanc.txt")->note, QStringLiteral("COM ERROS!"));
        QCOMPARE(int(fx.observer.finishedRow("APrevRec.txt")->state), int(FileState::Generated));
        // HouveErro is set because the log has entries, even though APrevRec itself came out
        // clean.
        QVERIFY(outcome.HouveErro);
    }
};

QTEST_GUILESS_MAIN(TestRevenueLayouts)
#include "tst_revenuelayouts.moc"
