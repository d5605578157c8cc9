// The commitment files from a small fixture, line by line, with their error entries and options.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"
#include "export/ExportWriters.h"
#include "export/layouts/Layouts.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::sorted;
using sigfis::test::spaces;

namespace {

const QString kCreditorSolution =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ");
const QString kContractSolution =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" ");
const QString kProcessSolution = QStringLiteral("INFORME NO MODULO COMPRAS MENU \"LICITACOES\"");

// Builds one DESPES insert. Only pkemp, ficha and codif are numbers; every other argument is
// pasted in as raw SQL, so text comes already quoted ("'OR'"), NULL is the bare word, and an
// expression such as a concatenation is allowed. The chained arg calls fill %1 to %12 in turn, so
// a value that itself held a marker like %4 would be replaced by a later call; none of the callers
// pass one. dtliq defaults to NULL and only the reversals set it.
QString despes(int pkemp, const QString& nempg, const QString& pkempa, int ficha, int codif,
               const QString& datae, const QString& vadem, const QString& tpem,
               const QString& produ, const QString& contrato, const QString& proclic,
               const QString& dtliq = QStringLiteral("NULL"))
{
    return QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, PKEMPA, FICHA, CODIF, DATAE, VADEM, "
                          "TPEM, PRODU, CONTRATO, PROCLIC, DTLIQ) VALUES (%1, %2, %3, %4, %5, %6, "
                          "%7, %8, %9, %10, %11, %12)")
        .arg(pkemp)
        .arg(nempg, pkempa)
        .arg(ficha)
        .arg(codif)
        .arg(datae, vadem, tpem, produ, contrato, proclic, dtliq);
}

void addBudget(ExportFixture& fx)
{
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, EXTRA) VALUES "
        "(1, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.99', '01.00', "
        "'N')",
        // A line of no entity, on the unit without a court code.
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, EXTRA) VALUES "
        "(2, NULL, '1', '03', '02.02.001', '10', '301', '12', '0.005', '3.1.90.11', '0100', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, EXTRA) VALUES "
        "(3, 2, '1', '02', '02.01.001', '04', '122', '0001', '', '3.3.90.30', '0100', 'N')",
        // Extra-budgetary, and a line of another entity: never written.
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, PROJATIV, EXTRA) VALUES "
        "(4, 2, '1', '02', '02.01.001', '2.015', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, PROJATIV, EXTRA) VALUES "
        "(5, 1, '1', '02', '02.01.001', '2.015', 'N')",
        QStringLiteral(u"INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES "
                       u"(10, 'Construtora Água Ltda', '11.222.333/0001-81')"),
        QStringLiteral(u"INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES "
                       u"(11, 'José da Silva', '123.456.789-09')"),
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (12, 'SEM DOCUMENTO', '')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (13, 'DOCUMENTO NULO', NULL)",
        "INSERT INTO CONTRATOS (CODIGO, EMPRESA) VALUES ('001/2011', 2)",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC) VALUES (1, '0012/2011')",
    });
}

void addCommitments(ExportFixture& fx)
{
    // A quoted description of 260 characters (ten letters repeated 26 times). Commitment 102's
    // expected line shows it cut to 250, upper-cased, then padded to the 255-wide field.
    const QString cut = QStringLiteral("'") + QString(QStringLiteral("abcdefghij")).repeated(26) +
                        QStringLiteral("'");
    fx.db().run({
        despes(101, "1", "NULL", 1, 10, "'2011-03-05'", "1234.56", "'OR'",
               "'Compra de ' || 'água' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
               "'e \"materiais\" - lote'",
               "'001/2011'", "'0012/2011'"),
        despes(102, "2", "NULL", 2, 11, "'2011-03-31'", "10.00", "'GL'", cut, "NULL", "NULL"),
        // Contract and process missing from their tables, creditor without a document.
        despes(103, "3", "NULL", 3, 12, "'2011-03-15'", "0.01", "'ES'", "'TERCEIRO'", "'X-99'",
               "'9999/2011'"),
        // The same creditor again (logged once); the contract code with trailing spaces exists.
        despes(104, "4", "NULL", 3, 12, "'2011-03-16'", "5.00", "NULL", "NULL", "'001/2011  '",
               "''"),
        despes(105, "5", "NULL", 1, 13, "'2011-03-20'", "7.00", "'OR'", "'NULO'", "NULL", "NULL"),
        // Not in the file: extra-budgetary, another entity, April, no amount.
        despes(106, "6", "NULL", 4, 10, "'2011-03-05'", "1.00", "'OR'", "'X'", "NULL", "NULL"),
        despes(107, "7", "NULL", 5, 10, "'2011-03-05'", "1.00", "'OR'", "'X'", "NULL", "NULL"),
        despes(108, "8", "NULL", 1, 10, "'2011-04-01'", "1.00", "'OR'", "'X'", "NULL", "NULL"),
        despes(109, "9", "NULL", 1, 10, "'2011-03-05'", "0", "'OR'", "'X'", "NULL", "NULL"),
        // Reversals: of commitment 1, settled; of a commitment that does not exist.
        despes(201, "1", "101", 1, 10, "'2011-03-25'", "-1234.56", "'OR'",
               "'Estorno' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'parcial'", "NULL", "NULL",
               "'2011-03-10'"),
        despes(202, "NULL", "999", 2, 13, "'2011-03-01'", "-0.50", "'OR'", "NULL", "NULL", "NULL"),
        despes(203, "1", "101", 1, 10, "'2011-04-02'", "-1.00", "'OR'", "'X'", "NULL", "NULL"),
        despes(204, "6", "106", 4, 10, "'2011-03-06'", "-1.00", "'OR'", "'X'", "NULL", "NULL"),
    });
}

// The golden lines of Empenho.txt for the fixture above, by commitment number.
QString empenhoLine(int nempg, bool procurementNumbers = true)
{
    const QString tail = spaces(16) + "0";
    // Any number other than 1 to 5 returns an empty string, which never equals a 489-character
    // line.
    switch (nempg) {
    // Commitment 101, traced field by field. CODAUDESP 7 becomes '   7' and NEMPG is right-aligned
    // in ten. PROJATIV '2.015' splits into '2' and '2015', and CATEC '3.3.90.39.99' is stripped to
    // '33903999'. VADEM 1234.56 becomes sixteen digits of cents and TPEM 'OR' becomes '3'. DATAE
    // is written DDMMYYYY, the CNPJ loses its punctuation with document kind '2', and PODER||ORGAO
    // '102' is right-aligned. The last character is 'S' only while procurement numbers are
    // exported.
    case 1:
        return "1234" + QString("   7") + "         1" +
               (procurementNumbers ? pad("0012/2011", 36) : spaces(36)) + "2011" + "2" + "2015" +
               "0100" + spaces(14) + "33903999" + "0000000000123456" +
               pad("COMPRA DE AGUAE MATERIAIS LOTE", 255) + "3" + "05032011" + spaces(16) +
               pad("CONSTRUTORA AGUA LTDA", 50) + "201103" + "11222333000181" + "2" + " 102" +
               tail + "04" + " 122" + "0001" + "N" + (procurementNumbers ? "S" : "N");
    // Commitment 102: TPEM 'GL' gives '2', and PROJATIV '0.005' gives '3' and '0005'. The shorter
    // CATEC is right-aligned ('  319011'), and the 11-digit CPF is padded to fourteen with
    // document kind '1'. With no process number the 36 columns stay blank and the last flag is 'N'
    // under both option settings.
    case 2:
        return "1234" + QString(" 020") + "         2" + spaces(36) + "2011" + "3" + "0005" +
               "0100" + spaces(14) + "  319011" + "0000000000001000" +
               pad(QString("ABCDEFGHIJ").repeated(25), 255) + "2" + "31032011" + spaces(16) +
               pad("JOSE DA SILVA", 50) + "201103" + "12345678909   " + "1" + " 103" + tail + "10" +
               " 301" + "  12" + "N" + "N";
    // Commitment 103: the empty PROJATIV gives a blank kind and four blanks, TPEM 'ES' gives '1',
    // and the empty document gives fourteen blanks with kind '1'. Process 9999/2011 is still
    // written and flagged 'S' although CADLIC lacks it, because the flag depends only on the
    // number not being empty.
    case 3:
        return "1234" + QString("   7") + "         3" +
               (procurementNumbers ? pad("9999/2011", 36) : spaces(36)) + "2011" + " " + spaces(4) +
               "0100" + spaces(14) + "  339030" + "0000000000000001" + pad("TERCEIRO", 255) + "1" +
               "15032011" + spaces(16) + pad("SEM DOCUMENTO", 50) + "201103" + spaces(14) + "1" +
               " 102" + tail + "04" + " 122" + "0001" + "N" + (procurementNumbers ? "S" : "N");
    // Commitment 104: a NULL TPEM also gives '1', and a NULL description is 255 blanks. Its
    // process '' counts as no number, so the columns stay blank and the flag is 'N'.
    case 4:
        return "1234" + QString("   7") + "         4" + spaces(36) + "2011" + " " + spaces(4) +
               "0100" + spaces(14) + "  339030" + "0000000000000500" + spaces(255) + "1" +
               "16032011" + spaces(16) + pad("SEM DOCUMENTO", 50) + "201103" + spaces(14) + "1" +
               " 102" + tail + "04" + " 122" + "0001" + "N" + "N";
    // Commitment 105: creditor 13's NULL document is written the same way as the empty one. This
    // is the line the chCNPJ option removes.
    case 5:
        return "1234" + QString("   7") + "         5" + spaces(36) + "2011" + "2" + "2015" +
               "0100" + spaces(14) + "33903999" + "0000000000000700" + pad("NULO", 255) + "3" +
               "20032011" + spaces(16) + pad("DOCUMENTO NULO", 50) + "201103" + spaces(14) + "1" +
               " 102" + tail + "04" + " 122" + "0001" + "N" + "N";
    }
    return {};
}

// Reversal 201 of commitment 101. The original NEMPG '1' comes through the subselect, and PKEMP
// 201 is the reversal number. The CR LF in the description vanishes with no space left
// ('ESTORNOPARCIAL'). The negative amount is written without a sign, followed by '1' where DTLIQ
// is set.
const QString kReversalOfOne = "1234" + QString("   7") + "         1" + "2011" + "   201" +
                               "25032011" + pad("ESTORNOPARCIAL", 120) + "0000000000123456" + "1" +
                               "201103" + " 102" + "         0";
const QString kReversalOfNothing = "1234" + QString(" 020") + spaces(10) + "2011" + "   202" +
                                   "01032011" + spaces(120) + "0000000000000050" + "2" + "201103" +
                                   " 103" + "         0";

// Asserts CR LF line ends and that every line has the given width. Because these QtTest macros sit
// inside a helper, a failure only returns from here; the calling test carries on and is still
// reported as failed.
void checkLengths(const ExportFixture& fx, const char* file, int length)
{
    bool crlf = false;
    const QStringList lines = fx.lines(file, &crlf);
    QVERIFY2(crlf, file);
    for (const QString& line : lines)
        QCOMPARE(line.size(), length);
}

// Returns the SQL text a layout builds for the file, with chCNPJ set as given and the period taken
// from the fixture's month in 2011. The writer entry is found by file name, then the layout whose
// writer name is the same string. file must name a known writer, since entry is used unchecked. An
// empty string comes back if no layout matches.
QString statementOf(ExportFixture& fx, const char* file, bool chCNPJ)
{
    RunValues run;
    run.parameters = fx.parameters;
    run.parameters.chCNPJ = chCNPJ;
    run.period = periodOf(fx.parameters.monthItem, QStringLiteral("2011"));
    ErrorLog log;
    const WriterEntry* entry = findWriter(QString::fromLatin1(file));
    for (const Layout& layout : allLayouts()) {
        if (qstrcmp(layout.writer, entry->writer) == 0) {
            WriterState state(layout, *entry, log, fx.db().connection());
            return layout.statement(run, state).text();
        }
    }
    return {};
}

} // namespace

class TestCommitmentLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commitmentsAndTheirErrors()
    {
        ExportFixture fx;
        addBudget(fx);
        addCommitments(fx);
        fx.tickOnly({"Empenho.txt", "EstorEmp.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

        // In commitment order.
        QCOMPARE(fx.lines("Empenho.txt"),
                 (QStringList{empenhoLine(1), empenhoLine(2), empenhoLine(3), empenhoLine(4),
                              empenhoLine(5)}));
        // 489 columns per line, as the pieces of each expected line add up to.
        checkLengths(fx, "Empenho.txt", 489);
        // Positions 356-360 stay blank after a description cut to 250.
        QCOMPARE(fx.lines("Empenho.txt").at(1).mid(355, 5), spaces(5));

        // The file is written but marked GeneratedWithErrors because the lookups logged errors;
        // records counts the five commitment lines.
        const FileStatusRow* row = fx.observer.finishedRow("Empenho.txt");
        QVERIFY(row);
        QCOMPARE(int(row->state), int(FileState::GeneratedWithErrors));
        QCOMPARE(row->records, qint64(5));

        // Commitment 3 gives three entries; the creditor of commitment 4 was already logged.
        QCOMPARE(fx.log->entries().size(), 4);
        // Entries come in commitment order, and within one commitment as creditor, then contract,
        // then process. A creditor's ID is its bare CODIF, while contract and process IDs carry
        // the code and the commitment number.
        const QList<QStringList> expected{
            {"12", "CPF/CNPJ INVALIDO (COD. 12)", kCreditorSolution},
            {"COD. X-99 - EMP. 3", "NUMERO DO CONTRATO NAO ENCONTRADO (COD. X-99 - EMP. 3)",
             kContractSolution},
            {"COD. 9999/2011 - EMP. 3",
             "NUMERO DA LICITACAO NAO ENCONTRADO (COD. 9999/2011 - EMP. 3)", kProcessSolution},
            {"13", "CPF/CNPJ INVALIDO (COD. 13)", kCreditorSolution},
        };
        for (int i = 0; i < expected.size(); ++i) {
            const ErrorEntry& e = fx.log->entries().at(i);
            // All four entries share SEQ 26, status E and type EMPENHOS, whichever check raised
            // them.
            QCOMPARE(e.SEQ, 26);
            QCOMPARE(e.STATUS, QStringLiteral("E"));
            QCOMPARE(e.TIPO, QStringLiteral("EMPENHOS"));
            QCOMPARE(e.ID, expected[i][0]);
            QCOMPARE(e.ERRO, expected[i][1]);
            QCOMPARE(e.SOLUCAO, expected[i][2]);
        }
        // The logged errors also set the run's HouveErro, even though the run itself Finished.
        QVERIFY(outcome.HouveErro);

        // Reversals: no order, no checks.
        QCOMPARE(sorted(fx.lines("EstorEmp.txt")), sorted({kReversalOfOne, kReversalOfNothing}));
        checkLengths(fx, "EstorEmp.txt", 193);
        // EstorEmp is plain Generated even though reversal 202 points at no commitment, because
        // reversals are not checked.
        QCOMPARE(int(fx.observer.finishedRow("EstorEmp.txt")->state), int(FileState::Generated));
    }

    void procurementNumbersNotExported()
    {
        // "Não Exportar Nº de Licitação nos Empenhos": no number, flag N, no process lookup.
        ExportFixture fx;
        addBudget(fx);
        addCommitments(fx);
        // With the option set, commitment 103's process is not looked up, so only the two creditor
        // errors and the contract error remain. The process columns of commitments 1 and 3 go
        // blank and their last flag turns 'N'.
        fx.parameters.chLicitacao = true;
        fx.tickOnly({"Empenho.txt"});
        fx.run();
        QCOMPARE(fx.lines("Empenho.txt"),
                 (QStringList{empenhoLine(1, false), empenhoLine(2, false), empenhoLine(3, false),
                              empenhoLine(4, false), empenhoLine(5, false)}));
        QStringList ids;
        for (const ErrorEntry& e : fx.log->entries())
            ids << e.ID;
        QCOMPARE(ids, (QStringList{"12", "COD. X-99 - EMP. 3", "13"}));
    }

    void onlyCreditorsWithDocument()
    {
        // The hidden option leaves out the creditors whose document is NULL.
        ExportFixture fx;
        addBudget(fx);
        addCommitments(fx);
        // chCNPJ adds NOT C.INSMF IS NULL OR C.INSMF <> '' to both statements. Creditor 13 (NULL)
        // fails both parts, while creditor 12 ('') passes the first. So only commitment 105 drops
        // from Empenho, and only reversal 202 from EstorEmp.
        fx.parameters.chCNPJ = true;
        fx.tickOnly({"Empenho.txt", "EstorEmp.txt"});
        fx.run();
        QCOMPARE(fx.lines("Empenho.txt"),
                 (QStringList{empenhoLine(1), empenhoLine(2), empenhoLine(3), empenhoLine(4)}));
        QCOMPARE(fx.lines("EstorEmp.txt"), QStringList{kReversalOfOne});
    }

    void statements()
    {
        ExportFixture fx;
        // The expected Empenho SELECT, compared character for character with its whitespace; the
        // dates appear as DD.MM.YYYY for March 2011, the fixture's month.
        const QString empenho =
            "SELECT   B.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,"
            "   A.NEMPG, A.PROCLIC AS NUMLIC,   B.PROJATIV, B.FONCODIGO, B.CATEC, A.VADEM, A.PRODU,"
            " A.TPEM, A.DATAE,   A.CONTRATO, C.NOME, EXTRACT(YEAR FROM A.DATAE) AS ANO,"
            " EXTRACT(MONTH FROM A.DATAE) AS MES,   C.INSMF, (B.PODER||B.ORGAO) AS ORGAO, B.FUNCAO,"
            " B.SUBFUNCAO, B.PROGRAMA, C.CODIF FROM   DESPES A   INNER JOIN DESDIS B     ON"
            " B.FICHA = A.FICHA   INNER JOIN DESFOR C     ON C.CODIF = A.CODIF   INNER JOIN"
            " TABUNIDADE U ON U.CODLO = B.CODLO WHERE   (B.EMPRESA = 2 OR B.EMPRESA IS NULL)"
            "   AND (A.VADEM > 0) AND (B.EXTRA = 'N')   AND (A.DATAE >= '01.03.2011' AND"
            " A.DATAE <= '31.03.2011') ";
        QCOMPARE(statementOf(fx, "Empenho.txt", false), empenho + "ORDER BY A.NEMPG");
        // The document filter is appended right after the month filter and meets ORDER BY with no
        // space between them.
        QCOMPARE(statementOf(fx, "Empenho.txt", true),
                 empenho + "AND (NOT C.INSMF IS NULL OR C.INSMF <> '')ORDER BY A.NEMPG");

        // EstorEmp gets the original commitment number through a subselect on PKEMPA, selects
        // VADEM < 0 and has no ORDER BY. With chCNPJ its document filter comes before the month
        // filter, not after it.
        const QString estorEmp =
            "SELECT   B.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,"
            "   (SELECT DD.NEMPG FROM DESPES DD WHERE DD.PKEMP = A.PKEMPA) AS NEMPG,   EXTRACT(YEAR"
            " FROM A.DATAE) ANO,   A.PKEMP AS NUMEST, A.DATAE, A.PRODU, A.VADEM,   A.DTLIQ,"
            " EXTRACT(MONTH FROM A.DATAE) AS MES, (B.PODER||B.ORGAO) AS ORGAO FROM   DESPES A"
            "   INNER JOIN DESDIS B     ON B.FICHA = A.FICHA   INNER JOIN DESFOR C     ON C.CODIF"
            " = A.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO WHERE   (B.EMPRESA = 2 OR"
            " B.EMPRESA IS NULL)   AND A.VADEM < 0 AND B.EXTRA = 'N' ";
        const QString month = "  AND (A.DATAE >= '01.03.2011' AND A.DATAE <= '31.03.2011')";
        QCOMPARE(statementOf(fx, "EstorEmp.txt", false), estorEmp + month);
        QCOMPARE(statementOf(fx, "EstorEmp.txt", true),
                 estorEmp + "AND (NOT C.INSMF IS NULL OR C.INSMF <> '')" + month);
    }

    void existenceLookups_data()
    {
        // Each row runs existenceLookups once, with chLicitacao off and then on.
        QTest::addColumn<bool>("chLicitacao");
        QTest::newRow("procurement numbers exported") << false;
        QTest::newRow("chLicitacao ticked") << true;
    }

    void existenceLookups()
    {
        // Codes match as the database compares them: trailing spaces do not count, case and
        // leading spaces do, NULL never matches, an apostrophe is just a character.
        QFETCH(bool, chLicitacao);
        ExportFixture fx;
        addBudget(fx);
        fx.db().run({
            "INSERT INTO CONTRATOS (CODIGO) VALUES ('C2  ')",
            "INSERT INTO CONTRATOS (CODIGO) VALUES ('ABC')",
            "INSERT INTO CONTRATOS (CODIGO) VALUES ('O''BRIEN')",
            "INSERT INTO CADLIC (NUMLIC, PROCLIC) VALUES (2, 'P2  ')",
            "INSERT INTO CADLIC (NUMLIC, PROCLIC) VALUES (3, NULL)",
        });
        struct Case {
            const char* contract;
            const char* process;
        };
        const QList<Case> cases{
            {"'001/2011'", "'0012/2011 '"}, // 11: both found
            {"'001/2011   '", "'P2'"},      // 12: found
            {"'C2'", "NULL"},               // 13: found
            {"' 001/2011'", "'p2'"},        // 14: both missing
            {"'abc'", "'   '"},             // 15: both missing
            {"'O''BRIEN'", "''"},           // 16: found; an empty number is not looked up
            {"NULL", "' 0012/2011'"},       // 17: no contract; process missing
            {"''", "NULL"},                 // 18: nothing to look up
            {"'   '", "NULL"},              // 19: spaces are a code, and none matches
        };
        QStringList inserts;
        for (int i = 0; i < cases.size(); ++i) {
            const int nempg = 11 + i;
            inserts << despes(300 + nempg, QString::number(nempg), "NULL", 1, 10, "'2011-03-10'",
                              "1.00", "'OR'", "'X'", cases[i].contract, cases[i].process);
        }
        fx.db().run(inserts);
        fx.parameters.chLicitacao = chLicitacao;
        fx.tickOnly({"Empenho.txt"});
        fx.run();

        QStringList ids;
        for (const ErrorEntry& e : fx.log->entries())
            ids << e.ID;
        // Expected IDs in commitment order, contract before process. The contract lookups run
        // either way, but process entries appear only while procurement numbers are exported. Case
        // 15's process '   ' is looked up and logged with its three spaces, while case 16's '' is
        // not looked up.
        QStringList expected{"COD.  001/2011 - EMP. 14"};
        if (!chLicitacao)
            expected << "COD. p2 - EMP. 14";
        expected << "COD. abc - EMP. 15";
        if (!chLicitacao)
            expected << "COD. " + spaces(3) + " - EMP. 15"
                     << "COD.  0012/2011 - EMP. 17";
        expected << "COD. " + spaces(3) + " - EMP. 19";
        QCOMPARE(ids, expected);

        // Position 489: "S" for a number that is not empty, found or not, unless the option
        // is ticked; positions 19-54 then stay blank.
        const QStringList lines = fx.lines("Empenho.txt");
        QCOMPARE(lines.size(), cases.size());
        // Without the option the flag is 'S' for cases 11, 12, 14, 15 and 17, the ones whose
        // process is neither NULL nor ''. Three spaces count as a number here.
        const QString flags = chLicitacao ? "NNNNNNNNN" : "SSNSSNSNN";
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].size(), 489);
            QCOMPARE(lines[i].at(488), flags.at(i));
            if (chLicitacao)
                QCOMPARE(lines[i].mid(18, 36), spaces(36));
        }
        // Case 12 writes its own 'P2' in the process columns when numbers are exported.
        QCOMPARE(lines[1].mid(18, 36), chLicitacao ? spaces(36) : pad("P2", 36));
    }

    void monthWithoutCommitments()
    {
        ExportFixture fx;
        addBudget(fx);
        addCommitments(fx);
        // May has no commitments or reversals in the fixture, so neither file is created. Each
        // still gets a NoData row without final values, and the run reports no error.
        fx.parameters.monthItem = QStringLiteral("05 - Maio");
        fx.tickOnly({"Empenho.txt", "EstorEmp.txt"});
        const RunOutcome outcome = fx.run();
        for (const char* file : {"Empenho.txt", "EstorEmp.txt"}) {
            QVERIFY(!fx.exists(file));
            const FileStatusRow* row = fx.observer.finishedRow(file);
            QVERIFY2(row, file);
            QCOMPARE(int(row->state), int(FileState::NoData));
            QVERIFY(!row->hasFinalValues);
        }
        QVERIFY(!outcome.HouveErro);
    }
};

QTEST_GUILESS_MAIN(TestCommitmentLayouts)
#include "tst_commitmentlayouts.moc"
