// The appropriation files from a small fixture, line by line.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"

#include <QFile>
#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::provenStatements;
using sigfis::test::RecordingObserver;
using sigfis::test::sorted;
using sigfis::test::SqlObserver;

namespace {

// Writes a cent amount as 16 zero-padded decimal digits. For example, fichas 1 and 2 sum to
// 1500.00, which is 150000 cents, so cents(150000) gives "0000000000150000".
QString cents(qint64 value)
{
    return QStringLiteral("%1").arg(value, 16, 10, QLatin1Char('0'));
}

// Requires the file to have at least one line, CRLF line ends, and every line exactly the layout's
// width: 72 for Dotacao, 226 for AltOrc. A failed check inside this helper only returns from the
// helper, but QtTest has already marked the calling test as failed.
void verifyLengths(const ExportFixture& fx, const char* file, int length)
{
    bool crlf = false;
    const QStringList lines = fx.lines(file, &crlf);
    QVERIFY2(!lines.isEmpty(), file);
    QVERIFY2(crlf, file);
    for (const QString& line : lines)
        QCOMPARE(line.size(), length);
}

// 14 characters repeated 10 times gives 140, more than AltOrc's 100-character history field. That
// is why kD2 expects only the first 100 characters.
const QString kLongText = QStringLiteral("SUPLEMENTACAO ").repeated(10);

// Seeds three units, ten fichas, three decrees and 21 alterations, covering every case the Dotacao
// and AltOrc tests pick out. Unit 02.02.001 has no CODAUDESP, so the query falls back to the first
// four characters of its CODLO, "02.0", which the expected lines show as " 020". Ficha 5 (EXTRA
// 'S') and ficha 6 (entity 1) are excluded from Dotacao by the query's A.EMPRESA = 2 AND A.EXTRA =
// 'N' filter.
void addAppropriations(ExportFixture& fx)
{
    // Column list shared by every DESDIS insert below; each entry only appends its VALUES tuple.
    const QString desdis = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, DOTAC, EXTRA, ESPECIAL, DT_INSERIR) VALUES ");
    // Column list shared by every DESALD insert. IE is the alteration kind that, together with the
    // ficha's kind of line, decides the AltOrc type code.
    const QString desald =
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES ");
    // The statements run in list order, so the units and decrees exist before the fichas and
    // alterations that name them.
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'SEM CODIGO', NULL)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '03', '01', '03.01.001', 'SAUDE', 12)",
        // One budget line in two fichas: one inserted in January, one without a date.
        desdis + "(1, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.00', "
                 "'0100', 1000.00, 'N', 'N', '15.01.2011')",
        desdis + "(2, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.00', "
                 "'0100', 500.00, 'N', 'N', NULL)",
        desdis + "(3, 2, '1', '02', '02.02.001', '10', '301', '0003', '0.003', '3.1.90.11.00', "
                 "'0200', 250.00, 'N', 'N', '01.03.2011')",
        desdis + "(4, 2, '1', '02', '02.02.001', '10', '301', '0003', '', '4.4.90.52.00', "
                 "'0200', 0, 'N', 'S', '31.03.2011')",
        // Not budgetary: out of Dotacao, its alterations in AltOrc.
        desdis + "(5, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.00', "
                 "'0100', 100.00, 'S', 'N', '10.03.2011')",
        desdis + "(6, 1, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.00', "
                 "'0100', 100.00, 'N', 'N', '10.03.2011')",
        desdis + "(7, 2, '1', '03', '03.01.001', '04', '122', '0001', '2.015', '3.3.90.30.00', "
                 "'0100', 80.00, 'N', 'N', '31.01.2011')",
        desdis + "(8, 2, '1', '03', '03.01.001', '04', '122', '0001', '2.015', '3.3.90.36.00', "
                 "'0100', 90.00, 'N', 'N', '01.02.2011')",
        // Special lines without appropriation (one flagged 'S', one not flagged).
        desdis + "(9, 2, '1', '02', '02.01.001', '04', '122', '0001', '1.001', '3.3.90.39.00', "
                 "'0100', 0, 'N', 'S', '01.04.2011')",
        desdis + "(10, 2, '1', '02', '02.02.001', '10', '301', '0003', '0.003', '3.3.90.39.00', "
                 "'0200', 0, 'N', NULL, '01.04.2011')",

        QStringLiteral(
            u"INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES ('DEC 001/2011', "
            u"'05.03.2011', 'Abertura de crédito' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
            u"'suplementar')"),
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES ('2011/0002', '06.03.2011', '" +
            kLongText + "')",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES ('3', NULL, NULL)",

        // Same decree, kind and date on one line: summed. Another date: a line of its own.
        desald + "(1, 1, '10.03.2011', 'DEC 001/2011', '1', 300.00)",
        desald + "(2, 1, '10.03.2011', 'DEC 001/2011', '1', 200.00)",
        desald + "(3, 1, '20.03.2011', 'DEC 001/2011', '1', 50.00)",
        desald + "(4, 9, '10.03.2011', 'DEC 001/2011', '1', 300.00)",
        desald + "(5, 1, '11.03.2011', '2011/0002', '1', -500.00)",
        desald + "(6, 9, '11.03.2011', '2011/0002', '1', -100.00)",
        desald + "(7, 1, '12.03.2011', '2011/0002', '2', 10.00)",
        desald + "(8, 9, '12.03.2011', '2011/0002', '2', 10.00)",
        desald + "(9, 10, '12.03.2011', '2011/0002', '2', 10.00)",
        desald + "(10, 1, '13.03.2011', '3', '3', 10.00)",
        desald + "(11, 9, '13.03.2011', '3', '3', 10.00)",
        desald + "(12, 1, '14.03.2011', '3', '4', 10.00)",
        desald + "(13, 9, '14.03.2011', '3', '4', 10.00)",
        desald + "(14, 1, '15.03.2011', '3', '5', 10.00)",
        desald + "(15, 9, '15.03.2011', '3', '5', 10.00)",
        desald + "(16, 1, '16.03.2011', '3', '6', 10.00)",
        desald + "(17, 1, '17.03.2011', '3', NULL, 10.00)",
        desald + "(18, 1, '01.04.2011', 'DEC 001/2011', '1', 10.00)",
        desald + "(19, 6, '10.03.2011', 'DEC 001/2011', '1', 10.00)",
        desald + "(20, 5, '18.03.2011', '3', '2', 10.00)",
        desald + "(21, 4, '19.03.2011', '3', '2', 10.00)",
    });
}

// The budget-line part of an AltOrc line, as each field is written.
struct BudgetLine {
    // Fields as already formatted for the line. PROJATIV loses its dot ("2.015" becomes "2015").
    // The unit code is right-aligned in four characters ("   7"). CATEC loses its dots. Branch and
    // organ are joined and right-aligned (" 102").
    QString projativ, kind, unidade, catec, fonte, funcao, subfuncao, programa, orgao;
};

// Ficha 1's budget line, shared by ficha 5. A project/activity beginning with 2 is written as
// action kind 2.
const BudgetLine kOrdinary{"2015", "2", "   7", "33903900", "0100", "04", " 122", "0001", " 102"};
// Ficha 9: the special line flagged 'S', with project/activity 1.001 written as kind 1.
const BudgetLine kSpecial{"1001", "1", "   7", "33903900", "0100", "04", " 122", "0001", " 102"};
// Ficha 10: ESPECIAL is NULL, project/activity 0.003 is kind 3, and its unit has no code, so "
// 020" is used.
const BudgetLine kUnflagged{"0003", "3", " 020", "33903900", "0200", "10", " 301", "0003", " 102"};
// Ficha 4: the empty PROJATIV becomes four spaces with a blank action kind.
const BudgetLine kNoAction{"    ", " ", " 020", "44905200", "0200", "10", " 301", "0003", " 102"};

// number is the decree with its slash and letters gone, right-aligned in 16. date is DDMMYYYY, or
// eight spaces when NULL. text is the 100-character history. act is the decree padded or cut to
// 10.
struct Decree {
    QString number, date, text, act;
};

// The history's CR LF is dropped without a space and the text is upper-cased without accents,
// giving "ABERTURA DE CREDITOSUPLEMENTAR". For act, "DEC 001/2011" loses its slash and is cut to
// 10, giving "DEC 001201".
const Decree kD1{"         0012011", "05032011", pad("ABERTURA DE CREDITOSUPLEMENTAR", 100),
                 "DEC 001201"};
// The act "20110002" is padded to 10; the history is kLongText cut to 100.
const Decree kD2{"        20110002", "06032011", kLongText.left(100), "20110002  "};
// Decree 3 has NULL date and history, so those fields are all spaces and its number is "3"
// right-aligned.
const Decree kD3{"               3", "        ", QString(100, QLatin1Char(' ')), "3         "};

// Field widths add up to 226 (4+4+1+1+2+16+4+8+4+2+4+4+4+8+16+6+8+100+10+8+4+8). The alteration
// date (alt) and the decree date each appear twice. "201103" is fixed, matching the March run.
QString altOrcLine(const BudgetLine& b, const QString& type, const Decree& d, const QString& alt,
                   qint64 amount)
{
    return "1234" + b.projativ + b.kind + "1" + type + d.number + b.unidade + b.catec + b.fonte +
           b.funcao + "2011" + b.subfuncao + b.programa + alt + cents(amount) + "201103" + d.date +
           d.text + d.act + alt + b.orgao + d.date;
}

} // namespace

// Every test builds its own ExportFixture, so no seeded rows or output files carry from one test
// to the next.
class TestAppropriationLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the month item, the expected Dotacao lines, and the exact SQL text expected
    // between the entity/EXTRA filter and the GROUP BY list.
    void dotacao_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("condition");

        // January: every line up to the month's end, undated ones included, summed by budget
        // line.
        QTest::newRow("January")
            << QStringLiteral("01 - Janeiro")
            << QStringList{"1234" + QString("33903900") + "   7" + "2011" + "2" + "2015" + "0100" +
                               "04" + " 122" + "0001" + cents(150000) + "1" + "000000" + "000000" +
                               " 102",
                           "1234" + QString("33903000") + "  12" + "2011" + "2" + "2015" + "0100" +
                               "04" + " 122" + "0001" + cents(8000) + "1" + "000000" + "000000" +
                               " 103"}
            << QStringLiteral(" AND ((A.DT_INSERIR <= '31.01.2011') OR (A.DT_INSERIR IS NULL)) "
                              "GROUP BY ");
        // Other months: only the lines inserted in the month; a project/activity beginning with
        // 0 is action kind 3, an empty one a space; a unit without a SIGFIS code is the start of
        // its suite code.
        QTest::newRow("March")
            << QString::fromUtf8("03 - Março")
            << QStringList{"1234" + QString("31901100") + " 020" + "2011" + "3" + "0003" + "0200" +
                               "10" + " 301" + "0003" + cents(25000) + "1" + "000000" + "000000" +
                               " 102",
                           "1234" + QString("44905200") + " 020" + "2011" + " " + "    " + "0200" +
                               "10" + " 301" + "0003" + cents(0) + "1" + "000000" + "000000" +
                               " 102"}
            << QStringLiteral(" AND (A.DT_INSERIR >= '01.03.2011' AND A.DT_INSERIR <= '31.03.2011')"
                              "GROUP BY ");
    }

    // Only Dotacao.txt is ticked, so the SqlObserver's text holds just this file's query. The
    // condition is spliced in verbatim, so its spacing has to match the generated statement byte
    // for byte.
    void dotacao()
    {
        QFETCH(QString, month);
        QFETCH(QStringList, expected);
        QFETCH(QString, condition);
        ExportFixture fx;
        addAppropriations(fx);
        fx.parameters.monthItem = month;
        fx.tickOnly({"Dotacao.txt"});
        SqlObserver observer;
        const RunOutcome outcome = fx.run(observer);

        // Sorting both sides makes the check ignore line order.
        QCOMPARE(sorted(fx.lines("Dotacao.txt")), sorted(expected));
        verifyLengths(fx, "Dotacao.txt", 72);
        QCOMPARE(int(observer.finishedRow("Dotacao.txt")->state), int(FileState::Generated));
        QVERIFY(!outcome.HouveErro);
        // The captured SQL is printed on failure. The statement ends its GROUP BY list, with the
        // unit-code COALESCE, at a newline.
        QVERIFY2(
            observer.sql.contains(
                "SUM(A.DOTAC) AS DOTAC FROM   DESDIS A   INNER JOIN TABUNIDADE U  ON U.CODLO = "
                "A.CODLO WHERE   A.EMPRESA = 2 AND A.EXTRA = 'N' " +
                condition +
                "    A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, A.FONCODIGO,     A.FUNCAO, "
                "A.SUBFUNCAO, A.PROGRAMA, A.PODER, A.ORGAO,     COALESCE(U.CODAUDESP, "
                "SUBSTRING(U.CODLO FROM 1 FOR 4))\n"),
            qPrintable(observer.sql));
    }

    // Runs both month shapes: January's "up to month end or undated" filter and the single-month
    // range.
    void statementsAsProven_data()
    {
        QTest::addColumn<QString>("month");
        QTest::newRow("January") << QStringLiteral("01 - Janeiro");
        QTest::newRow("March") << QString::fromUtf8("03 - Março");
    }

    // The statements are the ones proven against the schema, to the byte.
    void statementsAsProven()
    {
        // No rows are seeded. The two statements are compared as text against the proven list, so
        // the entity value "1" becomes part of each statement.
        QFETCH(QString, month);
        ExportFixture fx;
        fx.parameters.entity = QStringLiteral("1");
        fx.parameters.monthItem = month;
        fx.tickOnly({"Dotacao.txt", "AltOrc.txt"});
        SqlObserver observer;
        fx.run(observer);
        const QStringList proven = provenStatements();
        const QStringList statements = observer.statements();
        // One statement per ticked file, even though every table is empty.
        QCOMPARE(statements.size(), 2);
        for (const QString& statement : statements) {
            // AltOrc's statement was proven for March only.
            if (month.startsWith(QLatin1String("01")) && statement.contains(u"DESALD"))
                continue;
            QVERIFY2(proven.contains(statement), qPrintable(statement));
        }
    }

    // Nothing is dated in June, and the undated ficha 2 counts only in January. Both files are
    // therefore absent and reported as NoData.
    void dotacaoWithoutLinesInTheMonth()
    {
        ExportFixture fx;
        addAppropriations(fx);
        fx.parameters.monthItem = QStringLiteral("06 - Junho");
        fx.tickOnly({"Dotacao.txt", "AltOrc.txt"});
        fx.run();
        for (const char* file : {"Dotacao.txt", "AltOrc.txt"}) {
            QVERIFY2(!fx.exists(file), file);
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
        }
    }

    // The month is left as the fixture's. The expected lines carry 201103, leave out the April
    // alteration (DESALD 18) and leave out ficha 6 (entity 1).
    void altOrc()
    {
        ExportFixture fx;
        addAppropriations(fx);
        fx.tickOnly({"AltOrc.txt"});
        const RunOutcome outcome = fx.run();

        // DESALD 1 and 2 share decree, kind and date on ficha 1: 300 + 200 = 500.00, so 50000.
        // DESALD 3 has another date and is its own 5000. The type code depends on IE and the kind
        // of line: IE 1 gives " 6" ordinary or " 4" special, IE 2 gives " 9" or " 7", IE 3 "12" or
        // "10", IE 4 "15" or "13", IE 5 "12" for both, and IE 6 or NULL gives blanks.
        const QStringList expected = {
            altOrcLine(kOrdinary, " 6", kD1, "10032011", 50000),
            altOrcLine(kOrdinary, " 6", kD1, "20032011", 5000),
            altOrcLine(kSpecial, " 4", kD1, "10032011", 30000),
            // A reduction: type 19 on both kinds of line, written without its sign.
            altOrcLine(kOrdinary, "19", kD2, "11032011", 50000),
            altOrcLine(kSpecial, "19", kD2, "11032011", 10000),
            altOrcLine(kOrdinary, " 9", kD2, "12032011", 1000),
            altOrcLine(kSpecial, " 7", kD2, "12032011", 1000),
            altOrcLine(kUnflagged, " 7", kD2, "12032011", 1000),
            altOrcLine(kOrdinary, "12", kD3, "13032011", 1000),
            altOrcLine(kSpecial, "10", kD3, "13032011", 1000),
            altOrcLine(kOrdinary, "15", kD3, "14032011", 1000),
            altOrcLine(kSpecial, "13", kD3, "14032011", 1000),
            altOrcLine(kOrdinary, "12", kD3, "15032011", 1000),
            altOrcLine(kSpecial, "12", kD3, "15032011", 1000),
            altOrcLine(kOrdinary, "  ", kD3, "16032011", 1000),
            altOrcLine(kOrdinary, "  ", kD3, "17032011", 1000),
            // The non-budgetary line's alteration is sent too.
            altOrcLine(kOrdinary, " 9", kD3, "18032011", 1000),
            altOrcLine(kNoAction, " 7", kD3, "19032011", 1000),
        };
        QCOMPARE(sorted(fx.lines("AltOrc.txt")), sorted(expected));
        // Each of the 18 lines is 226 characters, matching the widths summed in altOrcLine.
        verifyLengths(fx, "AltOrc.txt", 226);

        const auto* row = fx.observer.finishedRow("AltOrc.txt");
        QVERIFY(row);
        QCOMPARE(int(row->state), int(FileState::Generated));
        // The record count reported for the file must equal the number of lines written.
        QCOMPARE(row->records, qint64(expected.size()));
        // NULL decree dates and histories (decree 3) are written as blanks without adding any
        // error entry.
        QVERIFY(fx.log->isEmpty());
        QVERIFY(!outcome.HouveErro);
    }
};

// QtTest entry point that creates a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestAppropriationLayouts)
#include "tst_appropriationlayouts.moc"
