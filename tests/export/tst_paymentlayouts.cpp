// The settlement, payment and retention files from a small fixture, line by line; the ledger
// codes of the payments against the statement they replace.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "demo/DemoWorkspace.h"
#include "export/ExportWriters.h"

#include <QDir>
#include <QTemporaryDir>

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace sigfis;
using sigfis::test::checkDemoRun;
using sigfis::test::ExportFixture;
using sigfis::test::loggedStatement;
using sigfis::test::pad;
using sigfis::test::provenStatement;
using sigfis::test::sorted;
using sigfis::test::spaces;
using sigfis::test::SqlObserver;
using sigfis::test::words;

namespace {

// Shapes s into an n-character field with NUMERO_ALINHADO and then COMPLETA_ESPACOS. The unit and
// commitment fields of the expected lines are built through it.
QString num(const QString& s, int n)
{
    return COMPLETA_ESPACOS(n, NUMERO_ALINHADO(s, n));
}

// The ten-character tail every layout here ends with: nine blanks and a 0.
const QString kZeroTail = spaces(9) + "0";

// Commitments of entity 2 on two budget units, with their settlements, payments from several
// bank accounts and retentions, in March 2011 and around it.
void addPayments(ExportFixture& fx)
{
    // Ficha 3 is extra-budgetary, ficha 4 belongs to entity 1 and ficha 5 to no entity. Creditor 2
    // has a null document and creditor 3 an empty one. Commitment 107 has a PKEMPA and a negative
    // value. Account 333-3 points at a code absent from the chart, and among the chart entries
    // only 15100000 has a null SEQ_TCE.
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        // FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(1, 2, '1', '02', '02.01.001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(2, 2, '1', '02', '02.02.001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(3, 2, '1', '02', '02.01.001', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(4, 1, '1', '02', '02.01.001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
        "(5, NULL, '1', '02', '02.01.001', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR A', '12.345.678/0001-95')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'SEM DOCUMENTO', NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'DOCUMENTO VAZIO', '')",
        // PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(100, 100, 1, 1, '2011-03-01', 1000.00, 'OR', '2011-03-25')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(101, 101, 2, 2, '2010-12-15', 500.00, 'GL', '2011-03-10')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(102, 102, 3, 1, '2011-03-01', 70.00, 'OR', '2011-03-05')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(103, 103, 5, 3, '2011-02-01', 300.00, 'OR', NULL)",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(104, 104, 4, 1, '2011-03-01', 90.00, 'OR', '2011-03-05')",
        // A commitment without a number.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, DTPAG) VALUES "
        "(106, NULL, 1, 1, '2011-03-02', 50.00, 'OR', '2011-03-15')",
        // A reversal: its payments are left out.
        "INSERT INTO DESPES (PKEMP, NEMPG, PKEMPA, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES "
        "(107, 107, 100, 1, 1, '2011-03-06', -10.00, 'OR')",

        // Settlements: PKEMP, NUMSUB, DTLIQ, VALIQ
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (100, 1, '2011-03-10', 400.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (100, 2, '2011-03-10', 100.50)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (100, 3, '2011-03-20', 200.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (100, 4, '2011-04-01', 1.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (101, 1, '2011-03-05', 500.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (102, 1, '2011-03-05', 70.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (103, 1, '2011-03-07', 300.00)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (104, 1, '2011-03-07', 90.00)",

        // Entity 2's chart and its bank accounts; 333-3 points to no account of the chart.
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, SEQ_TCE) VALUES (2, '11110100', 'BB', "
        "'7')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, SEQ_TCE) VALUES (2, '15100000', 'X', "
        "NULL)",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, SEQ_TCE) VALUES (2, '11120200', 'CEF', "
        "'9')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, SEQ_TCE) VALUES (2, '1.1.1.3.03', 'IT', "
        "'10')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('12345-6', 2, '11110100')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('777-1', 2, '15100000')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('555-5', 2, '11120200')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('444-4', 2, '1.1.1.3.03')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('333-3', 2, '99999999')",

        // Payments: ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(1, 100, 100, '2011-03-10', 100.00, '001', '777-1')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(2, 100, 100, '2011-03-10', 50.00, '002', '12345-6')",
        // Left out of the file, but its account is one of the commitment's.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(3, 100, 100, '2011-03-25', 25.00, 'DESCON-1', '555-5')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(4, 100, 100, '2011-03-25', 10.00, '003', '12345-6')",
        // A null cheque number is left out as well.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(5, 100, 100, '2011-03-25', 5.00, NULL, '444-4')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(6, 100, 100, '2011-04-02', 1.00, '009', '444-4')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(7, 101, 101, '2011-03-12', 80.00, '004', '12345-6')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(8, 103, 103, '2011-03-14', 30.00, '005', '333-3')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(9, 103, 103, '2011-03-14', 20.00, '006', '444-4')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(10, 106, NULL, '2011-03-15', 40.00, '007', '12345-6')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(11, 102, 102, '2011-03-15', 70.00, '008', '12345-6')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(12, 107, 107, '2011-03-15', 10.00, '010', '12345-6')",

        // Retentions: REG, PKEMP, DTLAN, VAREC, CONTA
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (1, 100, '2011-03-25', 15.00, "
        "'12345-6')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (2, 100, '2011-03-25', 5.00, "
        "'12345-6')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (3, 100, '2011-03-25', 3.00, "
        "'XXX')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (4, 101, '2011-03-12', 8.00, "
        "'444-4')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (5, NULL, '2011-03-12', 9.00, "
        "'12345-6')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (6, 102, '2011-03-12', 7.00, "
        "'12345-6')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES (7, 100, '2011-04-01', 6.00, "
        "'12345-6')",
    });
}

// Fails if the file has no lines. Any line not exactly length characters long fails with the file
// name and that line in the message.
void checkLengths(const ExportFixture& fx, const QString& file, int length)
{
    const QStringList lines = fx.lines(file);
    QVERIFY2(!lines.isEmpty(), qPrintable(file));
    for (const QString& line : lines)
        QVERIFY2(line.size() == length, qPrintable(file + ": " + line));
}

// 66 characters: unit 4, number 10, the fixed 1234, date 8, amount 16, year 4, month 6, " 102" and
// the 10-character tail.
QString liqEmpLine(const QString& unit, const QString& number, const QString& date,
                   const QString& amount)
{
    return num(unit, 4) + num(number, 10) + "1234" + date + amount + "2011" + "201103" + " 102" +
           kZeroTail;
}

// 209 characters: 46 of header, three 34-character code slots, 41 blanks, then month, " 102" and
// the tail. codes.value(i) gives an empty string past the list's end, so missing codes become
// blank slots.
QString pagEmpLine(const QString& unit, const QString& number, const QString& date,
                   const QString& year, const QString& amount, const QStringList& codes)
{
    QString line = "1234" + num(unit, 4) + num(number, 10) + date + year + amount;
    for (int i = 0; i < 3; ++i)
        line += pad(codes.value(i), 34);
    return line + spaces(41) + "201103" + " 102" + kZeroTail;
}

// What the per-payment statement returns for a commitment number: its first three codes.
QStringList codesByStatement(ExportFixture& fx, int number, bool linkedOnly)
{
    // The statement is fixed to entity 2 and March 2011. With linkedOnly it also requires a
    // SEQ_TCE, matching what chContas selects. Rows come in the database's order with repeats
    // kept.
    const QString sql =
        "SELECT     E.BALCO      FROM RATEIO_PAGAMENTO A          INNER JOIN DESPES      B ON "
        "B.PKEMP = A.PKEMP          INNER JOIN DESFOR      D ON D.CODIF = B.CODIF          INNER "
        "JOIN DESDIS      C ON C.FICHA = B.FICHA          INNER JOIN DESCON      E ON E.CONTA = "
        "A.CONTA          INNER JOIN CONPLA_VESK P ON P.BALCO = E.BALCO AND P.EMPRESA = E.EMPRESA "
        "        WHERE                 (C.EMPRESA = 2 OR C.EMPRESA IS NULL)             AND "
        "(A.NEMPG = " +
        QString::number(number) +
        ")             AND (A.DTLAN >= '01.03.2011' AND A.DTLAN <= '31.03.2011')             AND "
        "(C.EXTRA = 'N')             AND (NOT D.INSMF IS NULL OR D.INSMF <> '')             AND "
        "(B.VADEM > 0)" +
        (linkedOnly ? QStringLiteral("            AND P.SEQ_TCE IS NOT NULL") : QString());
    Cursor c = fx.db().connection().query(sql);
    QStringList codes;
    // Stops at three, the number of code slots in a PagEmp line, and passes each code through
    // LIMPA_TEXTO.
    while (c.next() && codes.size() < 3)
        codes << LIMPA_TEXTO(c.text(0));
    return codes;
}

} // namespace

class TestPaymentLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void liqEmp_data()
    {
        QTest::addColumn<bool>("chCNPJ");
        QTest::newRow("every creditor") << false;
        QTest::newRow("creditors with a document") << true;
    }

    void liqEmp()
    {
        QFETCH(bool, chCNPJ);
        ExportFixture fx;
        addPayments(fx);
        fx.parameters.chCNPJ = chCNPJ;
        fx.tickOnly({"LiqEmp.txt"});
        fx.run();

        // On 10 March, 400.00 and 100.50 sum to 500.50, written in cents as 50050. The April
        // settlement is outside the month. Commitment 103's settlement of 7 March appears even
        // though its ficha has no entity. Commitments 102 (extra-budgetary) and 104 (entity 1)
        // give no line.
        QStringList expected = {
            // Two entries on one day summed; another day, another line.
            liqEmpLine("7", "100", "10032011", "0000000000050050"),
            liqEmpLine("7", "100", "20032011", "0000000000020000"),
            // An appropriation of no entity; the empty document passes the filter.
            liqEmpLine("7", "103", "07032011", "0000000000030000"),
        };
        // A unit without a court code: the first four characters of its code.
        if (!chCNPJ)
            expected << liqEmpLine("02.0", "101", "05032011", "0000000000050000");
        // lines() reports through crlf whether lines end in CR LF, and the file is expected to use
        // them.
        bool crlf = false;
        QCOMPARE(sorted(fx.lines("LiqEmp.txt", &crlf)), sorted(expected));
        QVERIFY(crlf);
        checkLengths(fx, "LiqEmp.txt", 66);
        QCOMPARE(int(fx.observer.finishedRow("LiqEmp.txt")->state), int(FileState::Generated));
        // No error entry may be logged for this file.
        QVERIFY(fx.log->isEmpty());
    }

    void pagEmp_data()
    {
        QTest::addColumn<bool>("chContas");
        QTest::newRow("every account") << false;
        QTest::newRow("linked accounts only") << true;
    }

    void pagEmp()
    {
        QFETCH(bool, chContas);
        ExportFixture fx;
        addPayments(fx);
        // chContas keeps only accounts whose chart entry has a SEQ_TCE.
        fx.parameters.chContas = chContas;
        fx.parameters.chCNPJ = true; // does not filter this file
        fx.tickOnly({"PagEmp.txt"});
        fx.run();

        // The accounts of every payment of the number in the month, in the database's order,
        // repeats kept, the DESCON cheque's included; the first three.
        const QStringList codes100 = chContas ? QStringList{"11110100", "11120200", "11110100"}
                                              : QStringList{"15100000", "11110100", "11120200"};
        // On 10 March the amount is 100 + 50 = 150.00 (15000 cents); on 25 March only cheque 003's
        // 10.00 counts. Commitments 102, 104 and the reversal 107 have no line. The 2 April
        // payment falls outside the month.
        const QStringList expected = {
            pagEmpLine("7", "100", "10032011", "2011", "0000000000015000", codes100),
            // The DESCON and the null cheques are left out of the amount of this day.
            pagEmpLine("7", "100", "25032011", "2011", "0000000000001000", codes100),
            // The creditor has no document: no account. Committed in the year before.
            pagEmpLine("02.0", "101", "12032011", "2010", "0000000000008000", {}),
            // One account in the chart, one outside it.
            pagEmpLine("7", "103", "14032011", "2011", "0000000000005000", {"1.1.1.3.03"}),
            // No commitment number: no account statement, the codes stay empty.
            pagEmpLine("7", "", "15032011", "2011", "0000000000004000", {}),
        };
        QCOMPARE(sorted(fx.lines("PagEmp.txt")), sorted(expected));
        checkLengths(fx, "PagEmp.txt", 209);
        QCOMPARE(int(fx.observer.finishedRow("PagEmp.txt")->state), int(FileState::Generated));

        // The codes are those the per-payment statement gives.
        for (int number : {100, 101, 103})
            QCOMPARE(codesByStatement(fx, number, chContas), number == 100 ? codes100
                                                             : number == 103
                                                                 ? QStringList{"1.1.1.3.03"}
                                                                 : QStringList{});
    }

    // A code is cleaned when looked up and again as the line's text field: three blanks and
    // a hyphen end as one blank.
    void pagEmpCodesCleanedTwice()
    {
        ExportFixture fx;
        addPayments(fx);
        // Both tables are updated so DESCON still joins the chart on the new code.
        fx.db().run({QStringLiteral("UPDATE CONPLA_VESK SET BALCO = '1.1.1   3-03' WHERE BALCO = "
                                    "'1.1.1.3.03'"),
                     QStringLiteral("UPDATE DESCON SET BALCO = '1.1.1   3-03' WHERE BALCO = "
                                    "'1.1.1.3.03'")});
        fx.tickOnly({"PagEmp.txt"});
        fx.run();
        // "1.1.1   3-03" ends as "1.1.1 303" in the file.
        QVERIFY(fx.lines("PagEmp.txt")
                    .contains(pagEmpLine("7", "103", "14032011", "2011", "0000000000005000",
                                         {"1.1.1 303"})));
        checkLengths(fx, "PagEmp.txt", 209);
    }

    // The codes of payments whose bank account is typed with a trailing space or in another
    // case, and of a commitment whose appropriation line appears twice, are those the
    // per-payment statement gives.
    void pagEmpCodesMatchTheStatement_data()
    {
        QTest::addColumn<bool>("chContas");
        QTest::newRow("every account") << false;
        QTest::newRow("linked accounts only") << true;
    }

    void pagEmpCodesMatchTheStatement()
    {
        QFETCH(bool, chContas);
        ExportFixture fx;
        addPayments(fx);
        // Commitment 108 uses ficha 6, and 109's payments carry account texts that differ from
        // DESCON by case, by trailing blanks or by being null. 110 and 111 test that unusual key
        // values still join.
        fx.db().run({
            // Appropriation line 6 twice for the entity, once extra-budgetary.
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
            "(6, 2, '1', '02', '02.01.001', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
            "(6, 2, '1', '02', '02.01.001', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, EXTRA) VALUES "
            "(6, 2, '1', '02', '02.01.001', 'S')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('ab-1', 2, '11110100')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES "
            "(108, 108, 6, 1, '2011-03-01', 100.00, 'OR')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES "
            "(109, 109, 1, 1, '2011-03-01', 100.00, 'OR')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(20, 108, 108, '2011-03-18', 10.00, '020', '444-4')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(21, 109, 109, '2011-03-18', 10.00, '021', 'AB-1')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(22, 109, 109, '2011-03-18', 10.00, '022', NULL)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(23, 109, 109, '2011-03-18', 10.00, '023', '12345-6 ')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(24, 109, 109, '2011-03-19', 10.00, '024', '777-1')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(25, 109, 109, '2011-03-19', 10.00, '025', '555-5  ')",
            // Keys far from the usual ones: a large creditor code and commitment key, and a
            // negative commitment key.
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (9000000, 'FORNECEDOR G', "
            "'12.345.678/0001-95')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES "
            "(5000000, 110, 1, 9000000, '2011-03-01', 100.00, 'OR')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES "
            "(-7, 111, 1, 1, '2011-03-01', 100.00, 'OR')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(26, 5000000, 110, '2011-03-20', 10.00, '026', '444-4')",
            "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
            "(27, -7, 111, '2011-03-20', 10.00, '027', '12345-6')",
        });
        fx.parameters.chContas = chContas;
        fx.tickOnly({"PagEmp.txt"});
        fx.run();

        // Commitment 108's one payment meets two non-extra DESDIS rows of ficha 6, so its code
        // appears twice. For 109, a null account never joins. Without chContas the first three
        // codes are 11110100, 15100000, 11120200; with it 15100000 drops out.
        const QMap<int, QStringList> expected = {
            {108, {"1.1.1.3.03", "1.1.1.3.03"}},
            {109, chContas ? QStringList{"11110100", "11120200"}
                           : QStringList{"11110100", "15100000", "11120200"}},
            {110, {"1.1.1.3.03"}},
            {111, {"11110100"}},
        };
        int checked = 0;
        for (const QString& line : fx.lines("PagEmp.txt")) {
            // The commitment number sits at offset 8 and code slot i at 46 + 34*i. Blank slots are
            // skipped so the lists compare without padding.
            const int number = line.mid(8, 10).trimmed().toInt();
            if (!expected.contains(number))
                continue;
            QStringList codes;
            for (int i = 0; i < 3; ++i) {
                const QString code = line.mid(46 + 34 * i, 34).trimmed();
                if (!code.isEmpty())
                    codes << code;
            }
            QCOMPARE(codes, expected.value(number));
            QCOMPARE(codesByStatement(fx, number, chContas), codes);
            ++checked;
        }
        QCOMPARE(checked, 5); // 108 on one day, 109 on two, 110 and 111
    }

    // When the account codes cannot be read the run ends with the database's error, as it would
    // have at the statement of the first payment, and the writer's second attachment goes with
    // it.
    void pagEmpLookupErrorEndsTheRun()
    {
        ExportFixture fx;
        addPayments(fx);
        // With the chart table gone, the account lookup fails on the first payment read.
        fx.db().run({"DROP TABLE CONPLA_VESK"});
        fx.tickOnly({"PagEmp.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
        QCOMPARE(int(outcome.finalMessage.icon), int(UserMessage::Icon::Error));
        QVERIFY2(outcome.finalMessage.text.contains(QStringLiteral("CONPLA_VESK")),
                 qPrintable(outcome.finalMessage.text));
        // MON$ATTACHMENTS with MON$SYSTEM_FLAG = 0 counts user attachments in Firebird. A count of
        // one means only the test's own connection is still open after the failed run.
        Cursor c = fx.db().connection().query(
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        QVERIFY(c.next());
        QCOMPARE(c.integer(0), 1);
    }

    void retencao()
    {
        ExportFixture fx;
        addPayments(fx);
        fx.tickOnly({"Retencao.txt"});
        fx.run();

        // The retention header: unit 7, commitment 100, the year 2011, the commitment's year, then
        // the date of 25 March.
        const QString head100 =
            "1234" + num("7", 4) + num("100", 10) + "2011" + "2011" + "25032011";
        const QString tail = "201103" + QString(" 102") + kZeroTail;
        // REG 1 and 2 on 12345-6 sum to 20.00 (2000 cents) under 11110100, and REG 3 on 'XXX'
        // keeps its own line. REG 5 (no commitment), REG 6 (extra-budgetary 102) and REG 7 (April)
        // give none. Each line is 104 characters.
        const QStringList expected = {
            head100 + pad("11110100", 34) + "0000000000002000" + tail,
            // An account missing from DESCON: no ledger code.
            head100 + spaces(34) + "0000000000000300" + tail,
            // Committed in 2010, withheld in March 2011.
            "1234" + num("02.0", 4) + num("101", 10) + "2011" + "2010" + "10032011" +
                pad("1.1.1.3.03", 34) + "0000000000000800" + tail,
        };
        QCOMPARE(sorted(fx.lines("Retencao.txt")), sorted(expected));
        checkLengths(fx, "Retencao.txt", 104);
        QCOMPARE(int(fx.observer.finishedRow("Retencao.txt")->state), int(FileState::Generated));
    }

    void noRowsLeaveNoFiles()
    {
        // No rows are added here, so each file ends as NoData and none is created.
        ExportFixture fx;
        fx.tickOnly({"LiqEmp.txt", "PagEmp.txt", "Retencao.txt"});
        fx.run();
        for (const char* file : {"LiqEmp.txt", "PagEmp.txt", "Retencao.txt"}) {
            QVERIFY2(!fx.exists(file), file);
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
        }
    }

    // label names the proven statement to compare against. The documents row reruns LiqEmp with
    // the option ticked, since the option changes that file's statement.
    void statements_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("LiqEmp") << "LiqEmp.txt"
                                << "LiqEmp.txt main query" << false;
        QTest::newRow("LiqEmp documents")
            << "LiqEmp.txt"
            << QString::fromUtf8("LiqEmp.txt main query (\"Exportar Apenas Registros CPF/CNPJ "
                                 "Válido\" ticked)")
            << true;
        QTest::newRow("PagEmp") << "PagEmp.txt"
                                << "PagEmp.txt main query" << false;
        QTest::newRow("Retencao") << "Retencao.txt"
                                  << "Retencao.txt main query" << false;
    }

    // Each statement, written for entity 1 in March 2011, has the words of the one proven
    // against the schema.
    void statements()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(bool, ticked);
        ExportFixture fx;
        // The database stays empty: only the SQL text recorded by the observer is compared, not
        // any rows.
        fx.parameters.entity = QStringLiteral("1");
        fx.parameters.chCNPJ = ticked;
        fx.tickOnly({file});
        SqlObserver observer;
        fx.run(observer);
        const QString proven = provenStatement(label);
        QVERIFY(!proven.isEmpty());
        // loggedStatement picks this file's statement out of everything the observer recorded.
        QCOMPARE(words(loggedStatement(observer.sql, file)), words(proven));
    }

    void demoWorkspaceRun()
    {
        // Runs the demo workspace and checks each file against the line length established by the
        // layout tests above.
        checkDemoRun({{"LiqEmp.txt", 66}, {"PagEmp.txt", 209}, {"Retencao.txt", 104}});
    }
};

QTEST_GUILESS_MAIN(TestPaymentLayouts)
#include "tst_paymentlayouts.moc"
