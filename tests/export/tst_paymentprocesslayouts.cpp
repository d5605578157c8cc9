// Processo, Regulariza and Restosap from a small fixture, line by line.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::checkFile;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::sorted;
using sigfis::test::spaces;

namespace {

// Two units of organ 02 under power 1: 02.01.001 carries CODAUDESP 7, which Processo writes
// right-aligned as "   7", and 02.02.001 has none. Both suppliers are stored with punctuation, and
// Processo expects their documents as bare digits: 14 for the company and 11 for the person.
void addUnits(ExportFixture& fx)
{
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'EMPRESA AEREA LTDA', "
        "'12.345.678/0001-95')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOAO DA SILVA', '123.456.789-09')",
    });
}

void addPaymentOrders(ExportFixture& fx)
{
    // Units and suppliers come from addUnits. Each test here calls only one of addPaymentOrders
    // and addCarriedOver on its fixture, so these rows are inserted once.
    addUnits(fx);
    // Commitments: 500 (ficha 1, the company, 1000), 499 (ficha 2, no entity, the person), 498 (a
    // negative value on ficha 1) and 497 (ficha 3, EXTRA 'S'). Only payments on 500 and 499 reach
    // Processo. OP-10's three March rows on C1 give two lines: 100+50 summed for sub-entry 1, and
    // 70 for sub-entry 2.
    fx.db().run({
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(1, 2, '1', '02', '02.01.001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(2, NULL, '1', '02', '02.02.001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(3, 2, '1', '02', '02.01.001', 'S')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C1', 2, '1111101')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (50, 500, 1, 1, "
        "'2011-03-01', 1000)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (51, 499, 2, 2, "
        "'2011-03-01', 500)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (52, 498, 1, 1, "
        "'2011-03-01', -100)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (53, 497, 3, 1, "
        "'2011-03-01', 100)",
        // Order OP-10 pays two sub-entries of 500 on the same date; sub-entry 1 in two parts.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(1, 50, 500, 1, 'OP-10', '2011-03-15', 100, 'C1')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(2, 50, 500, 1, 'OP-10', '2011-03-15', 50, 'C1')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(3, 50, 500, 2, 'OP-10', '2011-03-15', 70, 'C1')",
        // An account missing from DESCON, and a payment of February: left out.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(4, 50, 500, 3, 'OP-10', '2011-03-15', 999, 'ZZ')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(5, 50, 500, 1, 'OP-09', '2011-02-28', 10, 'C1')",
        // A line of no entity (written), a reversal and an extra-budgetary line (left out).
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(6, 51, 499, 1, 'OP-11', '2011-03-20', 500, 'C1')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(7, 52, 498, 1, 'OP-12', '2011-03-20', 5, 'C1')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES "
        "(8, 53, 497, 1, 'OP-13', '2011-03-20', 5, 'C1')",
    });
}

void addBankEntries(ExportFixture& fx)
{
    // Builds one ORDCAI insert with CREDI 0 and CONCILIADO 'S'. cheqn is spliced in as SQL text,
    // so callers pass it already quoted, as NULL, or as '' for an empty document. A null
    // dtconcilia becomes SQL NULL, as on the C5 rows, which are never written but still count when
    // the greatest entry number is looked up.
    const auto ordcai = [](int reg, const char* conta, const char* dtlan, const QString& cheqn,
                           const char* nome, const char* debit, const char* dtconcilia) {
        return QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                              "CONCILIADO, DTCONCILIA) VALUES (%1, '%2', '%3', %4, '%5', 0, %6, "
                              "'S', %7)")
            .arg(reg)
            .arg(QLatin1String(conta))
            .arg(QLatin1String(dtlan))
            .arg(cheqn)
            .arg(QLatin1String(nome))
            .arg(QLatin1String(debit))
            .arg(dtconcilia ? QStringLiteral("'%1'").arg(QLatin1String(dtconcilia))
                            : QStringLiteral("NULL"));
    };
    // C1 and C5 share ledger code 1111101 but belong to entities 2 and 3. Entries on C5 still
    // supply the entry numbers that C1 lines take: 40, 18 and 21 in the expected Regulariza lines.
    fx.db().run({
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C1', 2, '1111101')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C2', 2, '3111001')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C3', 2, '1111999')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C5', 3, '1111101')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO) VALUES (2, '1111101')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO) VALUES (2, '3111001')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO) VALUES (3, '1111101')",
        // Two entries of one document and date, summed; the same document and date on another
        // entity's account gives the greater entry number.
        ordcai(10, "C1", "2011-02-15", "'000123'", "Fornecedor A", "250.50", "2011-03-10"),
        ordcai(11, "C1", "2011-02-15", "'000123'", "Fornecedor A", "100", "2011-03-10"),
        ordcai(40, "C5", "2011-02-15", "'000123'", "Outro", "1", nullptr),
        // Dated in the month itself: never written.
        ordcai(12, "C1", "2011-03-02", "'000124'", "Mesmo mes", "1", "2011-03-10"),
        // A 3111 ledger code, and a ledger code missing from the chart: never written.
        ordcai(13, "C2", "2011-02-10", "'000125'", "Conta 3111", "1", "2011-03-05"),
        ordcai(14, "C3", "2011-02-10", "'000126'", "Fora do plano", "1", "2011-03-05"),
        // No document: looked up as the empty document, which no entry of 20 January has...
        ordcai(15, "C1", "2011-01-20", "NULL", "Tarifa", "5", "2011-03-31"),
        // ...while on 25 January an entry with an empty document exists.
        ordcai(17, "C1", "2011-01-25", "NULL", "Tarifa B", "7", "2011-03-31"),
        ordcai(18, "C5", "2011-01-25", "''", "Vazio", "1", nullptr),
        // A quote in the document; the same document with a trailing space counts as equal.
        ordcai(19, "C1", "2011-02-20", "'O''BRIEN 1'", "Aspas", "10", "2011-03-15"),
        ordcai(21, "C5", "2011-02-20", "'O''BRIEN 1 '", "Aspas", "1", nullptr),
        // The greatest entry number is not positive.
        ordcai(0, "C1", "2011-02-05", "'777'", "Zero", "1", "2011-03-01"),
        // Reconciled in April.
        ordcai(20, "C1", "2011-02-21", "'555'", "Abril", "3", "2011-04-02"),
    });
}

QString regularizaLine(const char* dtlan, const char* dtconcilia, const char* lanc,
                       const char* nome, const char* valor, const char* mes = "201103")
{
    // Turns the ddmmyyyy entry date into yyyymm: for "15022011", mid(4,4) gives "2011" and
    // mid(2,2) gives "02", so "201102".
    const QString entryMonth = QString(dtlan).mid(4, 4) + QString(dtlan).mid(2, 2);
    return "2011" + QString("1234") + pad("1111101", 34) + entryMonth + "04" + dtlan + dtconcilia +
           lanc + mes + pad(nome, 100) + valor;
}

// Unlike addPaymentOrders, these DESDIS rows carry RPROC and BALCO. Those two columns decide which
// amount column a line uses and whether a 3111 line is left out.
void addCarriedOver(ExportFixture& fx)
{
    addUnits(fx);
    // Formats a DESPES insert with CODIF fixed at 1. vadem is spliced in as SQL text, so a
    // negative value such as "-123.45" stays a number.
    const auto despes = [](int pkemp, int nempg, int ficha, const char* datae, const char* vadem) {
        return QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) "
                              "VALUES (%1, %2, %3, 1, '%4', %5)")
            .arg(pkemp)
            .arg(nempg)
            .arg(ficha)
            .arg(QLatin1String(datae))
            .arg(QLatin1String(vadem));
    };
    // Fichas 10 to 14 are, in turn: processed, non-processed, no entity, a 3111 ledger code, and
    // RPROC NULL. Payable 600's 300 and 200 on one date give 500.00 in the processed column, while
    // 601's 800 lands in the other column.
    fx.db().run({
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(10, 2, '02.01.001', 'S', '3211001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(11, 2, '02.02.001', 'N', '3211002', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(12, NULL, '02.01.001', 'N', '3211003', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(13, 2, '02.01.001', 'S', '3111001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(14, 2, '02.01.001', NULL, '3211001', 'N')",
        // A processed payable paid twice on 10 March (one line, summed) and a non-processed one.
        despes(60, 600, 10, "2009-05-01", "1000"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (60, 1, '2011-03-10', 300)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (60, 2, '2011-03-10', 200)",
        despes(61, 601, 11, "2010-01-01", "800"),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (61, 1, '2011-03-12', 800)",
        // Cancellations: non-processed, processed, on a line of no entity.
        despes(62, 602, 11, "2011-03-15", "-123.45"),
        despes(63, 603, 10, "2011-03-20", "-50"),
        despes(64, 604, 12, "2011-03-21", "-10"),
        // Left out: a 3111 line, a line that is no carried-over payable, February.
        despes(65, 605, 13, "2011-03-21", "-10"),
        despes(66, 606, 14, "2011-03-21", "-10"),
        despes(67, 607, 10, "2011-02-10", "-5"),
    });
}

// Sixteen zeros fill whichever of the two amount columns a Restosap line leaves unused.
const QString kZero = QStringLiteral("0000000000000000");

// Builds an expected Restosap line of 4+4+10+4+4+8+6+1+16+16 = 73 characters. tipo is P for a
// payment and C for a cancellation. A negative amount keeps its sign in the first of its 16
// characters, so -123.45 becomes "-000000000012345".
QString restosapLine(const char* nempg, const char* date, const char* tipo,
                     const QString& processed, const QString& other)
{
    return "1234" + QString("2011") + nempg + " 020" + " 020" + date + "201103" + tipo + processed +
           other;
}

} // namespace

// Each slot fills a fresh ExportFixture, ticks only the files it checks and compares the written
// lines. Regulariza runs twice, for March and then April. The year test builds its ExportRun
// directly instead of going through fx.run.
class TestPaymentProcessLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void processo()
    {
        ExportFixture fx;
        addPaymentOrders(fx);
        fx.tickOnly({"Processo.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // Supplier block: the document's digits padded to 20, then the name padded to 50.
        const QString company = pad("12345678000195", 20) + pad("EMPRESA AEREA LTDA", 50);
        // Prefix shared by OP-10's two lines: unit code "   7", commitment 500 right-aligned in
        // 10, the payment date as ddmmyyyy, the order number without its hyphen padded to 20, the
        // year, and person kind 2 for the 14-digit document. The payment date is repeated after 50
        // blanks.
        const QString op10 = "1234" + QString("   7") + "       500" + "15032011" +
                             pad("OP10", 20) + "2011" + "2" + company + spaces(50) + "15032011";
        // OP-11 sits on ficha 2, which has no entity, yet it is written. Its person kind is 1 for
        // the 11-digit document, and its 500 is written in cents, 16 digits wide.
        const QString first = "1234" + QString(" 020") + "       499" + "20032011" +
                              pad("OP11", 20) + "2011" + "1" + pad("12345678909", 20) +
                              pad("JOAO DA SILVA", 50) + spaces(50) + "20032011" +
                              "0000000000050000" + "201103" + " 102" + "         0";
        const QStringList lines = fx.lines("Processo.txt");
        // Sorting both sides checks the set of lines without fixing the order of OP-10's two
        // lines. Its 150.00 line shows that rows 1 and 2 of sub-entry 1 are summed into one.
        QCOMPARE(sorted(lines),
                 sorted({first, op10 + "0000000000015000" + "201103" + " 102" + "         0",
                         op10 + "0000000000007000" + "201103" + " 102" + "         0"}));
        QCOMPARE(lines.first(), first); // in commitment-number order
        // 215 is the width of the lines built above: 4+4+10+8+20+4+1+20+50+50+8+16+6+4+10.
        checkFile(fx, "Processo.txt", 215);
        // The payment run must finish without having logged any error.
        QVERIFY(!outcome.HouveErro);
    }

    void regulariza()
    {
        ExportFixture fx;
        addBankEntries(fx);
        fx.tickOnly({"Regulariza.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // Each line traces back to addBankEntries. On C1, 250.50+100 gives 350.50, and 40 is the
        // greatest entry number with document 000123 on 15 February, taken from C5. Tarifa gets 0,
        // Tarifa B gets 18 from the empty-document entry, Aspas gets 21 from the document with a
        // trailing space, and Zero keeps 0 with its 1.00 written as 100.
        QCOMPARE(
            sorted(fx.lines("Regulariza.txt")),
            sorted(
                {regularizaLine("15022011", "10032011", "      40", "FORNECEDOR A",
                                "0000000000035050"),
                 regularizaLine("20012011", "31032011", "       0", "TARIFA", "0000000000000500"),
                 regularizaLine("25012011", "31032011", "      18", "TARIFA B", "0000000000000700"),
                 regularizaLine("20022011", "15032011", "      21", "ASPAS", "0000000000001000"),
                 regularizaLine("05022011", "01032011", "       0", "ZERO", "0000000000000100")}));
        // 196 is the width built by regularizaLine.
        checkFile(fx, "Regulariza.txt", 196);
        // Offset 48 is 4+4+34+6, the field right after the entry month.
        for (const QString& line : fx.lines("Regulariza.txt"))
            QCOMPARE(line.mid(48, 2), QStringLiteral("04"));

        // An entry of February reconciled in April belongs to April's file.
        fx.parameters.monthItem = QStringLiteral("04 - Abril");
        // The same fixture and ticks run again with April selected. Only entry 20, reconciled on 2
        // April, is written, with reference month 201104.
        fx.run();
        QCOMPARE(fx.lines("Regulariza.txt"),
                 QStringList{regularizaLine("21022011", "02042011", "      20", "ABRIL",
                                            "0000000000000300", "201104")});
    }

    void restosap()
    {
        ExportFixture fx;
        addCarriedOver(fx);
        fx.tickOnly({"Restosap.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // Five lines: two payments and three cancellations, while 65, 66 and 67 stay out. Payable
        // 604's ficha has no entity and RPROC 'N', so its -10 goes to the non-processed column,
        // while 603's -50 on processed ficha 10 takes the processed one.
        QCOMPARE(sorted(fx.lines("Restosap.txt")),
                 sorted({restosapLine("       600", "10032011", "P", "0000000000050000", kZero),
                         restosapLine("       601", "12032011", "P", kZero, "0000000000080000"),
                         restosapLine("       602", "15032011", "C", kZero, "-000000000012345"),
                         restosapLine("       603", "20032011", "C", "-000000000005000", kZero),
                         restosapLine("       604", "21032011", "C", kZero, "-000000000001000")}));
        // 73 is the width built by restosapLine.
        checkFile(fx, "Restosap.txt", 73);
    }

    // 2008 is the last year in which Restosap does nothing; 2009 is the first in which it runs.
    void restosapOnlyAfter2008_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("runs");
        QTest::newRow("2008") << "2008" << false;
        QTest::newRow("2009") << "2009" << true;
    }
    void restosapOnlyAfter2008()
    {
        // Up to 2008 the writer does nothing at all, even ticked: no status row, no file.
        QFETCH(QString, year);
        QFETCH(bool, runs);
        ExportFixture fx;
        addCarriedOver(fx);
        // The row's year goes into CADCLI.MEXER here and into RunSettings below, so the data and
        // the run settings agree.
        fx.db().run({"UPDATE CADCLI SET MEXER = '" + year + "'"});
        fx.tickOnly({"Processo.txt", "Restosap.txt"});
        // This test drives ExportRun itself, with settings carrying the row's year, and writes the
        // reference tables before building it.
        fx.writeReferenceTables();
        test::RecordingObserver observer;
        ExportRun run(fx.db().connection(), observer);
        RunSettings settings{year, fx.refbasFolder(),
                             fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // Processo finishes in both years, which shows the run itself went ahead even in 2008.
        QCOMPARE(observer.finishedRow("Processo.txt") != nullptr, true);
        const FileStatusRow* row = observer.finishedRow("Restosap.txt");
        QCOMPARE(row != nullptr, runs);
        // Every started row is scanned for Restosap, so a 2008 run that only reports a start still
        // fails the test.
        bool started = false;
        for (const FileStatusRow& r : observer.started)
            started = started || r.file == QLatin1String("Restosap.txt");
        QCOMPARE(started, runs);
        if (runs) // the fixture's dates are of 2011: nothing in March 2009
            QCOMPARE(int(row->state), int(FileState::NoData));
        // No file in either year: in 2008 the writer never starts, and in 2009 it finds no data.
        QVERIFY(!fx.exists("Restosap.txt"));
    }
};

QTEST_GUILESS_MAIN(TestPaymentProcessLayouts)
#include "tst_paymentprocesslayouts.moc"
