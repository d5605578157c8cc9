// The chart of accounts, the month's movement and the bank reconciliation files from a small
// fixture, line by line, with and without the options that leave unrelated accounts out.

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

// Builds the right-aligned numeric field used for bank, source and posting numbers from the same
// two text helpers, both given the width n. An empty text therefore comes out however those
// helpers treat it.
QString num(const QString& s, int n)
{
    return COMPLETA_ESPACOS(n, NUMERO_ALINHADO(s, n));
}

// Entity 2's chart, the general chart, bank accounts, journal lines and the cash and bank
// entries behind the reconciliation of 31/03/2011.
void addAccounting(ExportFixture& fx)
{
    fx.db().run({
        // BALCO, TITCO, D_C, SEQ_TCE
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(2, '11110100', 'Banco do Brasil - Movimento', 'D', '111101', '7')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(2, '15100000', 'Estoques', NULL, NULL, NULL)",
        QStringLiteral(u"INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                       u"VALUES (2, '31110000', 'Receita Tributária', 'C', '311100', '12')"),
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(2, '21100000', 'Fornecedores', 'X', NULL, '')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(2, '22110000', 'Consignacoes', 'C', NULL, '  ')",
        // No journal line: not listed.
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(2, '21200000', 'Sem Movimento', 'C', NULL, '20')",
        // Another entity's account; entity 2's journal line on it does not join.
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "(1, '41110000', 'Outra Entidade', 'C', NULL, '30')",

        // The general chart: "00" in positions 5-6 are listed; 31110000 is the same row as the
        // entity's and comes out once.
        QStringLiteral(u"INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
                       u"('11200000', 'Créditos', 'D', '112', '3')"),
        "INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
        "('11210100', 'Nao Listada', 'D', '112101', '4')",
        QStringLiteral(u"INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
                       u"('31110000', 'Receita Tributária', 'C', '311100', '12')"),
        QStringLiteral(u"INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) VALUES "
                       u"('12100000', 'Realizável', 'D', NULL, NULL)"),

        // Bank accounts: one on 11110100, two on 15100000, one on a 3111 account.
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, FONCODIGO) VALUES "
        "('12345-6', 2, '001', '1234-5', '11110100', '0100')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, FONCODIGO) VALUES "
        "('777-1', 2, '104', '0001', '15100000', '0200')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, FONCODIGO) VALUES "
        "('777-2', 2, '104', '0001', '15100000', '0200')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, FONCODIGO) VALUES "
        "('999-9', 2, '237', '0002', '31110000', '0300')",

        // Journal: ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(1, 2, '11110100', '2011-03-05', 1, 100.00, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(2, 2, '11110100', '2011-03-20', 2, 50.25, 10.00)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(3, 2, '11110100', '2011-03-31', 10, 0, 30.00)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(4, 2, '31110000', '2011-03-10', 35, 0, 500.00)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(5, 2, '31110000', '2011-03-11', 36, 0, 0.10)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(6, 2, '31110000', '2011-03-12', 10, -20.00, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(7, 2, '31110000', '2011-04-01', 10, 9.99, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(8, 2, '31110000', '2011-02-28', 10, 8.88, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(9, 2, '15100000', '2011-03-15', 10, 1.50, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(10, 2, '21100000', '2011-03-15', 10, 2.00, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(11, 2, '22110000', '2011-01-10', 10, 3.00, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(12, 1, '41110000', '2011-03-10', 10, 4.00, 0)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(13, 2, '41110000', '2011-03-10', 10, 5.00, 0)",

        // Cash and bank entries: REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(5, '12345-6', '1899-12-30', '55', 'Sem data', 0, 7.00, NULL)",
        QStringLiteral(
            u"INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) "
            u"VALUES (10, '12345-6', '2011-03-02', 'DEP000001', 'Depósito', 1000.00, 0, "
            u"'2011-03-03')"),
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(12, '12345-6', '2011-03-15', '123', 'Cheque 123', 0, 200.00, NULL)",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(40, '12345-6', '2011-03-15', '123', 'Cheque 123 compensado', 0, 50.00, '2011-03-16')",
        // The same cheque typed with a trailing space: the database finds it with '123'.
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(41, '12345-6', '2011-03-15', '123 ', 'Cheque 123 com espaco', 0, 10.00, '2011-03-16')",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(90, '12345-6', '2011-03-16', '123', 'Outro dia', 0, 1.00, '2011-03-17')",
        QStringLiteral(
            u"INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) "
            u"VALUES (15, '12345-6', '2011-03-20', 'DEP000002', 'Depósito aberto', 300.00, "
            u"0, NULL)"),
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(16, '12345-6', '2011-03-21', NULL, 'Sem cheque', 0, 20.00, NULL)",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(17, '12345-6', '2011-03-22', '', 'Cheque vazio', 0, 30.00, NULL)",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(18, '12345-6', '2011-04-02', '999', 'Abril', 0, 5.00, NULL)",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(20, '777-1', '2011-03-10', '321', 'Cheque estoque', 0, 12.34, NULL)",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
        "(30, '999-9', '2011-03-05', '1', 'Conta 3111', 0, 5.00, NULL)",
        // NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA, DTCONTABILIZADO
        "INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA, "
        "DTCONTABILIZADO) VALUES (70, '12345-6', '2011-03-30', 'REN03', 'Rendimento', 45.67, 0, "
        "'2011-03-30', NULL)",
        "INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA, "
        "DTCONTABILIZADO) VALUES (77, '12345-6', '2011-02-28', 'REN03', 'Rendimento anterior', 10, "
        "0, "
        "'2011-02-28', '2011-03-30')",
        "INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA, "
        "DTCONTABILIZADO) VALUES (71, '12345-6', '2011-03-31', 'TAR03', 'Tarifa', 0, 15.00, "
        "'2011-03-31', NULL)",
        "INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA, "
        "DTCONTABILIZADO) VALUES (79, '12345-6', '2011-03-01', 'TAR03', 'Tarifa contabilizada', 0, "
        "1, "
        "'2011-03-01', '2011-03-31')",
    });
}

QString contaContLine(const QString& balco, const QString& classe, const QString& seq,
                      const QString& title, const QString& nature, const QString& bank = {},
                      const QString& branch = {}, const QString& account = {},
                      const QString& source = {})
{
    // Fields in order, with widths: year 4, the fixed '1234' 4, account 34, class 1, '201103' 6,
    // blank 34, sequence 4 (offset 83, which contaContWithoutUnrelatedAccounts reads), blank 4,
    // title 50, blank 4, nature 1, '1' 1, bank 4, branch 12, account 10, 'N' 1, source 4. That
    // sums to 178, the width checkLengths expects. An account with no bank account leaves the four
    // bank-related fields at whatever pad and num give for an empty text.
    return "2011" + QString("1234") + pad(balco, 34) + classe + "201103" + spaces(34) +
           pad(seq, 4) + spaces(4) + pad(title, 50) + spaces(4) + nature + "1" + num(bank, 4) +
           pad(branch, 12) + pad(account, 10) + "N" + num(source, 4);
}

QString movContaLine(const QString& balco, const QString& group, const QString& debit,
                     const QString& credit)
{
    // Fields in order: year 4, '1234' 4, account 34, group 1 (offset 42), '201103' 6, debit 16,
    // credit 16, for 81 characters in all. Amounts are passed in already formatted, so the caller
    // fixes the sign and zero padding.
    return "2011" + QString("1234") + pad(balco, 34) + group + "201103" + debit + credit;
}

QString conciliaLine(const QString& balco, const QString& groupCode, const QString& name,
                     const QString& date, const QString& amount, const QString& posting)
{
    // date is ddMMyyyy, so mid(4,4) is the year and mid(2,2) the month; '31032011' gives '2011'
    // and '03'. Widths: 4+4+34+4+2+1+1, then name 100 (offset 50), date 8, amount 16 and posting 8
    // (the last eight characters). That totals 182, and conciliaManyItemsMatchTheStatements slices
    // its lines at exactly these offsets.
    return date.mid(4, 4) + QString("1234") + pad(balco, 34) + date.mid(4, 4) + date.mid(2, 2) +
           "0" + groupCode + pad(name, 100) + date + amount + num(posting, 8);
}

// What the sequence field holds after pad("", 4), i.e. an account with no SEQ_TCE. This is the
// marker used to drop unrelated accounts from the expected list.
const QString kNoSeq = spaces(4);

QStringList allContaContLines()
{
    // 15100000 appears once per bank account ('777-1', '777-2'). 31110000 appears once although
    // both charts hold it. 21200000, 41110000 and 11210100 do not appear at all. Dashes leave the
    // branch and account ('1234-5' gives '12345', '12345-6' gives '123456'). Accents and the ' - '
    // leave the titles. A D_C of NULL or 'X' comes out as nature 'M'.
    return {
        contaContLine("11110100", "3", "7", "BANCO DO BRASIL MOVIMENTO", "D", "001", "12345",
                      "123456", "0100"),
        contaContLine("11200000", "9", "3", "CREDITOS", "D"),
        contaContLine("12100000", "2", "", "REALIZAVEL", "D"),
        contaContLine("15100000", "2", "", "ESTOQUES", "M", "104", "0001", "7771", "0200"),
        contaContLine("15100000", "2", "", "ESTOQUES", "M", "104", "0001", "7772", "0200"),
        contaContLine("21100000", "9", "", "FORNECEDORES", "M"),
        contaContLine("22110000", "3", "", "CONSIGNACOES", "C"),
        contaContLine("31110000", "1", "12", "RECEITA TRIBUTARIA", "C", "237", "0002", "9999",
                      "0300"),
    };
}

void checkLengths(const ExportFixture& fx, const QString& file, int length)
{
    const QStringList lines = fx.lines(file);
    // An empty or missing file fails here, so the loop cannot pass by having nothing to check.
    QVERIFY2(!lines.isEmpty(), qPrintable(file));
    for (const QString& line : lines)
        QVERIFY2(line.size() == length, qPrintable(file + ": " + line));
}

// What the statement a reconciliation item would have run returns (the number it replaces).
qint64 postingNumberByStatement(ExportFixture& fx, const QString& origin, const QString& cheque,
                                const QString& date)
{
    // Origin 'O' looks in ORDCAI by entry date. Any other origin looks in ORDCAIBANCO by booking
    // date, not entry date. The date must already be in dd.MM.yyyy form, as the data rows pass it.
    const QString sql =
        origin == "O"
            ? "SELECT COALESCE(MAX(ORDCAI.REG), 0) AS LANC FROM ORDCAI WHERE ORDCAI.CHEQN = '" +
                  cheque + "' AND ORDCAI.DTLAN = '" + date + "'"
            : "SELECT COALESCE( MAX(ORDCAIBANCO.NLANC), 0) AS LANC  FROM ORDCAIBANCO WHERE "
              "ORDCAIBANCO.CHEQN = '" +
                  cheque + "' AND ORDCAIBANCO.DTCONTABILIZADO = '" + date + "'";
    Cursor c = fx.db().connection().query(sql);
    // MAX under COALESCE always yields one row, 0 when nothing matches. -1 is therefore only
    // reached if the query returns no row at all.
    return c.next() ? c.integer(0) : -1;
}

} // namespace

class TestAccountingLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contaCont()
    {
        ExportFixture fx;
        addAccounting(fx);
        fx.tickOnly({"ContaCont.txt"});
        const RunOutcome outcome = fx.run();

        bool crlf = false;
        const QStringList lines = fx.lines("ContaCont.txt", &crlf);
        QCOMPARE(sorted(lines), sorted(allContaContLines()));
        QVERIFY(crlf);
        // The account field is characters 8 to 41: year 4 plus '1234' 4 gives offset 8.
        QStringList accounts; // ORDER BY 1
        for (const QString& line : lines)
            accounts << line.mid(8, 34);
        QCOMPARE(accounts, sorted(accounts));
        checkLengths(fx, "ContaCont.txt", 178);

        const FileStatusRow* row = fx.observer.finishedRow("ContaCont.txt");
        QVERIFY(row);
        // The file is still written with all 8 lines; unrelated accounts are logged rather than
        // dropped, so the state is GeneratedWithErrors, not a failure.
        QCOMPARE(int(row->state), int(FileState::GeneratedWithErrors));
        QCOMPARE(row->records, qint64(8));

        // One entry per unrelated account, the account with two bank accounts once; the text of
        // spaces counts as related.
        QStringList ids;
        for (const ErrorEntry& e : fx.log->entries()) {
            ids << e.ID;
            QCOMPARE(e.SEQ, 15);
            QCOMPARE(e.TIPO, QStringLiteral("CONTA CONTABIL"));
            QCOMPARE(e.SOLUCAO,
                     QStringLiteral("INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS "
                                    "TABELAS\" - \"RELACIONAMENTO DO PLANO DE CONTAS\""));
        }
        // 12100000 (NULL) and 21100000 ('') are logged as unrelated, while 22110000's '  ' counts
        // as related. 15100000 is logged once although it has two lines. The list is in account
        // order, so at(1) below is 15100000.
        QCOMPARE(ids, QStringList({"12100000", "15100000", "21100000"}));
        QCOMPARE(fx.log->entries().at(1).ERRO,
                 QStringLiteral(u"INFORMAÇÃO DE RELACIONAMENTO DE CODIGO DO TCE INVÁLIDO (CONTA. "
                                u"15100000)"));
        QVERIFY(outcome.HouveErro);
    }

    void contaContWithoutUnrelatedAccounts()
    {
        ExportFixture fx;
        addAccounting(fx);
        fx.parameters.ChRelaciona = true;
        fx.tickOnly({"ContaCont.txt"});
        const RunOutcome outcome = fx.run();

        // The database takes a text of spaces for the empty text: 22110000 goes too.
        QStringList expected;
        for (const QString& line : allContaContLines()) {
            // Keeps only lines whose sequence field at offset 83 is not blank. That leaves
            // 11110100 (7), 11200000 (3) and 31110000 (12).
            if (line.mid(83, 4) != kNoSeq)
                expected << line;
        }
        QCOMPARE(expected.size(), 3);
        QCOMPARE(sorted(fx.lines("ContaCont.txt")), sorted(expected));
        // With the option ticked, nothing unrelated is written, so nothing is logged and the state
        // is plain Generated.
        QCOMPARE(int(fx.observer.finishedRow("ContaCont.txt")->state), int(FileState::Generated));
        QVERIFY(fx.log->isEmpty());
        QVERIFY(!outcome.HouveErro);
    }

    void movConta_data()
    {
        // Each row runs movConta once, with chContas off and then on.
        QTest::addColumn<bool>("chContas");
        QTest::newRow("every account") << false;
        QTest::newRow("linked accounts only") << true;
    }

    void movConta()
    {
        QFETCH(bool, chContas);
        ExportFixture fx;
        addAccounting(fx);
        fx.parameters.chContas = chContas;
        fx.tickOnly({"MovConta.txt"});
        fx.run();

        // Amounts are cents in 16 characters. 150.25 (100.00 + 50.25) gives '0000000000015025';
        // -20.00 gives '-000000000002000', the sign taking the first position.
        const QString zero(16, QLatin1Char('0'));
        QStringList expected = {
            // Kinds 1 and 2 summed into group 1; kind 10 in group 3.
            movContaLine("11110100", "1", "0000000000015025", "0000000000001000"),
            movContaLine("11110100", "3", zero, "0000000000003000"),
            // Kinds 35 and 36 in group 2; a negative debit keeps its sign.
            movContaLine("31110000", "2", zero, "0000000000050010"),
            movContaLine("31110000", "3", "-000000000002000", zero),
            // An empty SEQ_TCE is not NULL: kept with the option ticked.
            movContaLine("21100000", "3", "0000000000000200", zero),
        };
        if (!chContas)
            expected << movContaLine("15100000", "3", "0000000000000150", zero);

        const QStringList lines = fx.lines("MovConta.txt");
        QCOMPARE(sorted(lines), sorted(expected));
        checkLengths(fx, "MovConta.txt", 81);
        // ORDER BY year, then group.
        QStringList groups;
        for (const QString& line : lines)
            groups << line.mid(42, 1);
        QCOMPARE(groups, sorted(groups));
        QCOMPARE(int(fx.observer.finishedRow("MovConta.txt")->state), int(FileState::Generated));
    }

    void concilia_data()
    {
        // Each row runs concilia once, with chContas off and then on.
        QTest::addColumn<bool>("chContas");
        QTest::newRow("every account") << false;
        QTest::newRow("linked accounts only") << true;
    }

    void concilia()
    {
        QFETCH(bool, chContas);
        ExportFixture fx;
        addAccounting(fx);
        fx.parameters.chContas = chContas;
        fx.tickOnly({"Concilia.txt"});
        fx.run();

        QStringList expected = {
            // Group 0: the balance, on the last day, never numbered.
            conciliaLine("11110100", "3", "SALDO CONTABIL", "31032011", "0000000000098200", "0"),
            // No valid date: the last day of the month; still looked up on 30.12.1899.
            conciliaLine("11110100", "1", "SEM DATA", "31032011", "0000000000000700", "5"),
            // The highest REG of the cheque on that day, reconciled entries and the cheque
            // typed with a trailing space included.
            conciliaLine("11110100", "1", "CHEQUE 123", "15032011", "0000000000020000", "41"),
            conciliaLine("11110100", "1", "SEM CHEQUE", "21032011", "0000000000002000", "0"),
            conciliaLine("11110100", "1", "CHEQUE VAZIO", "22032011", "0000000000003000", "0"),
            conciliaLine("11110100", "4", "DEPOSITO ABERTO", "20032011", "0000000000030000", "15"),
            // Group 3 gives "5": never numbered, though TAR03 was booked on that day.
            conciliaLine("11110100", "5", "TARIFA", "31032011", "0000000000001500", "0"),
            // Another origin: the bank entry booked on the item's date.
            conciliaLine("11110100", "2", "RENDIMENTO", "30032011", "0000000000004567", "77"),
        };
        // Account 15100000's SEQ_TCE is NULL, so its balance and its open cheque drop out when
        // chContas is on. The cheque on the 31110000 bank account appears in neither case.
        if (!chContas) {
            expected << conciliaLine("15100000", "3", "SALDO CONTABIL", "31032011",
                                     "-000000000001234", "0")
                     << conciliaLine("15100000", "1", "CHEQUE ESTOQUE", "10032011",
                                     "0000000000001234", "20");
        }
        QCOMPARE(sorted(fx.lines("Concilia.txt")), sorted(expected));
        // Entries reconciled by 31/03 (REG 10, 40, 41, 90), the April entry (REG 18) and bank
        // entries 77 and 79 produce no line, which is why only these items are expected.
        checkLengths(fx, "Concilia.txt", 182);
        QCOMPARE(int(fx.observer.finishedRow("Concilia.txt")->state), int(FileState::Generated));
    }

    // A cheque number with a quote is looked up as it stands (the value is bound, not pasted).
    void conciliaChequeWithAQuote()
    {
        ExportFixture fx;
        addAccounting(fx);
        // 'O''1' is SQL for the cheque number O'1. The expected posting number 95 shows the lookup
        // matched it exactly.
        fx.db().run({
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) VALUES "
            "(95, '12345-6', '2011-03-23', 'O''1', 'Aspas', 0, 1.00, NULL)",
        });
        fx.tickOnly({"Concilia.txt"});
        fx.run();
        QVERIFY(fx.lines("Concilia.txt")
                    .contains(conciliaLine("11110100", "1", "ASPAS", "23032011", "0000000000000100",
                                           "95")));
    }

    // The numbers above are those the per-item statements give on the same data.
    void conciliaNumbersMatchTheStatements_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("number");
        // REG 12, 40 and 41 share cheque '123' on 15/03 ('123 ' matching too), so the highest, 41,
        // wins. REG 90 is on another day. 'REN03' on 28.02.2011 gives 0 because the bank lookup
        // uses DTCONTABILIZADO, which is 30/03 for that entry. 'dep000002' gives 0 because the
        // comparison keeps case.
        QTest::newRow("cash, reconciled and padded entries") << "O"
                                                             << "123"
                                                             << "15.03.2011" << 41LL;
        QTest::newRow("cash, zero date") << "O"
                                         << "55"
                                         << "30.12.1899" << 5LL;
        QTest::newRow("cash, own entry") << "O"
                                         << "DEP000002"
                                         << "20.03.2011" << 15LL;
        QTest::newRow("cash, other account") << "O"
                                             << "321"
                                             << "10.03.2011" << 20LL;
        QTest::newRow("bank, booked that day") << "B"
                                               << "REN03"
                                               << "30.03.2011" << 77LL;
        QTest::newRow("bank, nothing booked") << "B"
                                              << "REN03"
                                              << "28.02.2011" << 0LL;
        QTest::newRow("case matters") << "O"
                                      << "dep000002"
                                      << "20.03.2011" << 0LL;
    }

    void conciliaNumbersMatchTheStatements()
    {
        QFETCH(QString, origin);
        QFETCH(QString, cheque);
        QFETCH(QString, date);
        QFETCH(qint64, number);
        ExportFixture fx;
        addAccounting(fx);
        // Only the lookup itself is run here; no export takes place.
        QCOMPARE(postingNumberByStatement(fx, origin, cheque, date), number);
    }

    // Many items, their numbers looked up on a second attachment while the next items are read
    // on another thread: each is the number the item's own statement gives, whatever its place
    // in the file.
    void conciliaManyItemsMatchTheStatements()
    {
        ExportFixture fx;
        addAccounting(fx);
        struct Item {
            QString cheque;
            QDate date;
        };
        QList<Item> items;
        QStringList inserts;
        // Item i is REG 1000+i with cheque CH(i%40) on 1, 2 or 3 March by i%3. Items 120 apart
        // therefore share cheque and day: items 1, 121 and 241 all use CH1 on 2 March. Odd items
        // are credits of 1.00 and even items debits of 2.00.
        for (int i = 0; i < 300; ++i) {
            // Cheques repeat on several days; every seventh item has none.
            const Item item{i % 7 == 0 ? QString() : QStringLiteral("CH%1").arg(i % 40),
                            QDate(2011, 3, 1).addDays(i % 3)};
            items << item;
            const QString cheque =
                item.cheque.isEmpty() ? QStringLiteral("NULL") : "'" + item.cheque + "'";
            const QString date = "'" + item.date.toString(Qt::ISODate) + "'";
            inserts << QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, "
                                      "DEBIT, DTCONCILIA) VALUES (%1, '12345-6', %2, %3, "
                                      "'ITEM %4', %5, %6, NULL)")
                           .arg(1000 + i)
                           .arg(date, cheque)
                           .arg(i)
                           .arg(i % 2 ? "1.00" : "0", i % 2 ? "0" : "2.00");
            // A reconciled entry of the same cheque and day: not an item, but its number counts.
            if (i % 10 == 1) {
                // REG 5000+i is reconciled on 5 March, so it is not an item, but it joins its
                // item's lookup. Item 1's expected number is therefore 5241, the highest of 5001,
                // 5121 and 5241.
                inserts << QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, "
                                          "CREDI, DEBIT, DTCONCILIA) VALUES (%1, '12345-6', %2, "
                                          "%3, 'CONCILIADO', 0, 1.00, '2011-03-05')")
                               .arg(5000 + i)
                               .arg(date, cheque);
            }
        }
        fx.db().run(inserts);
        fx.tickOnly({"Concilia.txt"});
        fx.run();

        int checked = 0;
        int numbered = 0;
        for (const QString& line : fx.lines("Concilia.txt")) {
            // The name field starts at offset 50. 'ITEM n' gives the index back into items, so
            // lines are matched whatever order the file has.
            const QString name = line.mid(50, 100).trimmed();
            if (!name.startsWith(QStringLiteral("ITEM ")))
                continue;
            const Item& item = items.at(name.mid(5).toInt());
            const qint64 expected =
                item.cheque.isEmpty()
                    ? 0
                    : postingNumberByStatement(fx, "O", item.cheque,
                                               item.date.toString(QStringLiteral("dd.MM.yyyy")));
            // The posting number is the last eight characters. Items without a cheque expect 0
            // without running a lookup.
            QCOMPARE(line.right(8).trimmed().toLongLong(), expected);
            // Item REGs run only from 1000 to 1299, so any number above 1299 can only come from a
            // reconciled 5000-range entry.
            numbered += expected > 1299 ? 1 : 0;
            ++checked;
        }
        // Every item is open (DTCONCILIA NULL) and dated in March, so all 300 must appear.
        QCOMPARE(checked, 300);
        QVERIFY(numbered > 0); // some numbers come from the reconciled entries
    }

    void noRowsLeaveNoFiles()
    {
        ExportFixture fx;
        // No fixture data is added, so every statement returns no rows.
        fx.tickOnly({"ContaCont.txt", "MovConta.txt", "Concilia.txt"});
        fx.run();
        for (const char* file : {"ContaCont.txt", "MovConta.txt", "Concilia.txt"}) {
            QVERIFY2(!fx.exists(file), file);
            // An empty result leaves the file absent and the state NoData, not Generated with zero
            // records.
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
        }
    }

    // Each statement, written for entity 1 in March 2011, has the words of the one proven
    // against the schema.
    void statements_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("ContaCont") << "ContaCont.txt"
                                   << "ContaCont.txt main query" << false;
        QTest::newRow("ContaCont related")
            << "ContaCont.txt"
            << QString::fromUtf8("ContaCont.txt main query (\"Não Exportar Contas sem "
                                 "Relacionamento\" ticked)")
            << true;
        QTest::newRow("MovConta") << "MovConta.txt"
                                  << "MovConta.txt main query" << false;
        QTest::newRow("MovConta linked")
            << "MovConta.txt"
            << "MovConta.txt main query (\"Ignorar Contas Sem Relacionamento\" ticked)" << true;
        QTest::newRow("Concilia") << "Concilia.txt"
                                  << "Concilia.txt main query" << false;
        QTest::newRow("Concilia linked")
            << "Concilia.txt"
            << "Concilia.txt main query (\"Ignorar Contas Sem Relacionamento\" ticked)" << true;
    }

    void statements()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(bool, ticked);
        ExportFixture fx;
        // Entity 1 and the fixture's default month make the statements comparable with the proven
        // ones listed under each label.
        fx.parameters.entity = QStringLiteral("1");
        // Both options take the row's flag, so one flag covers ContaCont's option and the other
        // two files' option.
        fx.parameters.ChRelaciona = ticked;
        fx.parameters.chContas = ticked;
        fx.tickOnly({file});
        SqlObserver observer;
        fx.run(observer);
        const QString proven = provenStatement(label);
        QVERIFY(!proven.isEmpty());
        // The statement the run logged for this file is compared with the proven one through
        // words() on both sides.
        QCOMPARE(words(loggedStatement(observer.sql, file)), words(proven));
    }

    void demoWorkspaceRun()
    {
        // Each pair is a file of the demo workspace and the line width expected for it, the same
        // widths checked above.
        checkDemoRun({{"ContaCont.txt", 178}, {"MovConta.txt", 81}, {"Concilia.txt", 182}});
    }
};

QTEST_GUILESS_MAIN(TestAccountingLayouts)
#include "tst_accountinglayouts.moc"
