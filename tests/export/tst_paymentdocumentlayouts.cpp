// Bilhete, Diaria, FolhaPgt and NotaFiscal from a small fixture, line by line.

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

// Entity 2, March 2011. Fichas: 1 entity 2 unit 7; 2 no entity, unit without court code;
// 3 entity 2 extra-budgetary; 4 entity 3; 5 entity 2 payroll. Creditors: 1 a company, 2 a
// person, 3 without document.
void addPayments(ExportFixture& fx)
{
    // Builds a DESPES commitment row with a fixed value of 1000 and type 'OR'. produ is spliced
    // into the SQL as it stands, so callers pass a quoted literal or an expression. The default
    // leaves PRODU null.
    const auto despes = [](int pkemp, int nempg, int ficha, int codif, const char* datae,
                           const char* catec, const QString& produ = QStringLiteral("NULL")) {
        return QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, "
                              "CATEC, SUBEM, PRODU) VALUES (%1, %2, %3, %4, '%5', 1000, 'OR', "
                              "'%6', '01', %7)")
            .arg(pkemp)
            .arg(nempg)
            .arg(ficha)
            .arg(codif)
            .arg(QLatin1String(datae))
            .arg(QLatin1String(catec))
            .arg(produ);
    };
    // Builds a DESSUB sub-entry whose settled and paid values are both vapag, since %4 is used
    // twice. Without dtliq the settlement date stays NULL.
    const auto paid = [](int pkemp, int numsub, const char* dtpag, const char* vapag,
                         const char* dtliq = nullptr) {
        return QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ, DTPAG, VAPAG) "
                              "VALUES (%1, %2, %3, %4, '%5', %4)")
            .arg(pkemp)
            .arg(numsub)
            .arg(dtliq ? QStringLiteral("'%1'").arg(QLatin1String(dtliq)) : QStringLiteral("NULL"))
            .arg(QLatin1String(vapag))
            .arg(QLatin1String(dtpag));
    };
    // Every test below starts from this one data set and ticks only the files it checks, so a row
    // added here can change the expected lines of several tests at once.
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) VALUES "
        "(1, 2, '1', '02', '02.01.001', '3.3.90.30.00', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) VALUES "
        "(2, NULL, '1', '02', '02.02.001', '3.1.90.13.00', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) VALUES "
        "(3, 2, '1', '02', '02.01.001', '3.1.90.11.00', 'S')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) VALUES "
        "(4, 3, '1', '02', '02.01.001', '3.3.90.30.00', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) VALUES "
        "(5, 2, '1', '02', '02.01.001', '3.1.90.11.00', 'N')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'EMPRESA AEREA LTDA', "
        "'12.345.678/0001-95')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOAO DA SILVA', '123.456.789-09')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'SEM DOCUMENTO', NULL)",

        // Tickets. Commitment 100 is paid in March and in February: its March ticket is
        // written once per payment.
        despes(10, 100, 1, 1, "2011-02-01", "3.3.90.33.00"),
        paid(10, 1, "2011-03-10", "400"),
        paid(10, 2, "2011-02-20", "600"),
        QStringLiteral(
            u"INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, CNPJEMI, NOMEEMI, DATABILH, "
            u"MOTIVO, DESTINO, DATASAI, HORASAI, DATACHE, HORACHE, MATRICULA, NOMESERV, "
            u"VALORBILH) VALUES (1, 10, 'V', 'BIL-001', '12.345.678/0001-95', "
            u"'Viação Águia', '2011-03-05', 'Reunião' || ASCII_CHAR(13) || ASCII_CHAR(10) "
            u"|| 'em Brasília', 'Brasília', '2011-03-07', '08:30:00', '2011-03-09', "
            u"'18:45', '12345', 'Maria Souza', 1234.56)"),
        // A ticket of another month, a per-diem record, a ticket of a commitment never paid,
        // a ticket of a line of no entity and one of another entity: none is written.
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH) VALUES (2, 10, 'V', 'X1', "
        "'2011-02-28')",
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH) VALUES (3, 10, 'D', 'X2', "
        "'2011-03-05')",
        despes(11, 101, 1, 1, "2011-03-01", "3.3.90.33.00"),
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH) VALUES (4, 11, 'V', 'X3', "
        "'2011-03-05')",
        despes(12, 102, 2, 1, "2011-03-01", "3.3.90.33.00"),
        paid(12, 1, "2011-03-10", "10"),
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH) VALUES (5, 12, 'V', 'X4', "
        "'2011-03-05')",
        despes(14, 104, 4, 1, "2011-03-01", "3.3.90.33.00"),
        paid(14, 1, "2011-03-10", "10"),
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH) VALUES (6, 14, 'V', 'X5', "
        "'2011-03-05')",
        // A ticket whose creditor has no document: left out when the option is ticked.
        despes(13, 103, 1, 3, "2011-03-01", "3.3.90.33.00"),
        paid(13, 1, "2011-03-12", "80"),
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, NUMBILH, DATABILH, VALORBILH) VALUES "
        "(7, 13, 'V', 'B2', '2011-03-11', 80)",

        // Per-diems. Commitment 200 (creditor 2): a detail record accounted in March, paid
        // twice on 15 February and once on 18 March; the 18 March sub-entry also has a
        // per-diem recorded at settlement.
        despes(20, 200, 1, 2, "2011-02-01", "3.3.90.14.00"),
        paid(20, 1, "2011-02-15", "300", "2011-02-14"),
        paid(20, 2, "2011-02-15", "200", "2011-02-14"),
        paid(20, 3, "2011-03-18", "50", "2011-03-01"),
        QStringLiteral(
            u"INSERT INTO DESPESAD (ID, PKEMP, TIPO, MATRICULA, NOMESERV, MOTIVO, DATASAI, "
            u"DATACHE, DTPRESTACAO) VALUES (10, 20, 'D', '777', 'José', 'Curso', "
            u"'2011-02-10', '2011-02-12', '2011-03-02')"),
        "INSERT INTO TCMCE_DIARIA (ID, PKEMP, NUMSUB, MATRICULA, NOME, MOTIVO, DT_SAIDA, "
        "DT_CHEGADA) "
        "VALUES (1, 20, 3, '777', 'JOSE', 'CURSO', '2011-03-10', '2011-03-12')",
        // Commitment 201 (creditor without document): both kinds of record.
        despes(21, 201, 1, 3, "2011-03-01", "3.3.90.14.00"),
        paid(21, 1, "2011-03-20", "150", "2011-03-01"),
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, MATRICULA, NOMESERV, MOTIVO, DATASAI, DATACHE, "
        "DTPRESTACAO) VALUES (11, 21, 'D', '888', 'ANA', 'VIAGEM', '2011-03-03', '2011-03-04', "
        "'2011-03-25')",
        "INSERT INTO TCMCE_DIARIA (ID, PKEMP, NUMSUB, MATRICULA, NOME, MOTIVO, DT_SAIDA, "
        "DT_CHEGADA) "
        "VALUES (2, 21, 1, '888', 'ANA', 'VIAGEM', '2011-03-03', '2011-03-04')",

        // Payroll: 300 committed in 2010 and paid in March (a zero payment is left out); 299 on
        // a line of no entity, creditor without document; 301 extra-budgetary; 302 not 3.1.
        despes(30, 300, 5, 2, "2010-12-20", "3.1.90.11.00",
               QStringLiteral(u"'Folha' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'de março'")),
        paid(30, 1, "2011-03-05", "4000"),
        paid(30, 2, "2011-03-06", "0"),
        despes(31, 299, 2, 3, "2011-03-01", "3.1.90.13.00", QStringLiteral("'Encargos'")),
        paid(31, 1, "2011-03-05", "100"),
        despes(32, 301, 3, 2, "2011-03-01", "3.1.90.11.00"),
        paid(32, 1, "2011-03-05", "100"),
        despes(33, 302, 1, 2, "2011-03-01", "3.3.90.30.00"),
        paid(33, 1, "2011-03-05", "100"),

        // Invoices. 400: two payments in March, one invoice in March (written twice), one
        // numbered with twelve zeros and one of February (never written).
        despes(40, 400, 1, 1, "2011-03-01", "3.3.90.30.00"),
        paid(40, 1, "2011-03-10", "100"),
        paid(40, 2, "2011-03-25", "200"),
        "INSERT INTO NOTA (ID, PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
        "(1, 40, '001234567890', 'A1', '2011-03-08', 300)",
        "INSERT INTO NOTA (ID, PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
        "(2, 40, '000000000000', 'A1', '2011-03-08', 300)",
        "INSERT INTO NOTA (ID, PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
        "(3, 40, 'NF0000000099', 'A1', '2011-02-28', 300)",
        // 401: an invoice without value, paid twice: two lines, one error entry.
        despes(41, 401, 1, 2, "2011-03-01", "3.3.90.30.00"),
        paid(41, 1, "2011-03-15", "50"),
        paid(41, 2, "2011-03-16", "50"),
        "INSERT INTO NOTA (ID, PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
        "(4, 41, '99ABC-12', NULL, '2011-03-14', NULL)",
        // 402: a line of no entity, creditor without document.
        despes(42, 402, 2, 3, "2011-03-01", "3.3.90.30.00"),
        paid(42, 1, "2011-03-11", "10"),
        "INSERT INTO NOTA (ID, PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES "
        "(5, 42, '000000000077', '1', '2011-03-09', 10)",
    });
}

// The expected line of ticket BIL-001, which varies only in the payment date. The text comes out
// cleaned: "BIL-001" becomes "BIL001", and the CNPJ loses its slash and hyphen and is cut to 14
// characters. Accents and CR LF are dropped and letters are upper-cased. "08:30:00" ends as
// "08:30", and 1234.56 is written in cents on 16 digits. The widths add up to 589, with the
// commitment number at offset 12.
QString bilheteLine(const QString& dtpag)
{
    return "1234" + QString("   7") + "2011" + "       100" + dtpag + pad("BIL001", 15) +
           "12.345.6780001" + pad("VIACAO AGUIA", 100) + "05032011" +
           pad("REUNIAOEM BRASILIA", 200) + pad("BRASILIA", 100) + "07032011" + "08:30" +
           "09032011" + "18:45" + pad("12345", 10) + pad("MARIA SOUZA", 50) + "0000000000123456" +
           "201103" + " 102" + "         0";
}

// Ticket B2 of commitment 103, whose creditor has no document. Only the commitment, payment date,
// ticket number, ticket date and value are filled; 80 becomes 8000 cents. Every text and time
// field is blank, and the line is still 589 characters.
const QString kBilheteWithoutDocument =
    "1234" + QString("   7") + "2011" + "       103" + "12032011" + pad("B2", 15) + spaces(14) +
    spaces(100) + "11032011" + spaces(200) + spaces(100) + spaces(8) + spaces(5) + spaces(8) +
    spaces(5) + spaces(10) + spaces(50) + "0000000000008000" + "201103" + " 102" + "         0";

// Builds an expected Diaria line of 464 characters. The fixed "  1" sits at offset 416 and the
// closing "        1" at offset 455. The department field is always 100 blanks, and ano and mes
// default to March 2011.
QString diariaLine(const char* nempg, const char* dtpag, const char* matricula, const char* nome,
                   const char* motivo, const char* saida, const char* chegada, const char* valor,
                   const char* ano = "2011", const char* mes = "201103")
{
    return "1234" + QString("   7") + QString(nempg) + dtpag + pad(matricula, 10) + ano +
           pad(nome, 50) + spaces(100) + pad(motivo, 200) + saida + spaces(5) + chegada +
           spaces(5) + "  1" + valor + mes + " 102" + "         0" + "        1";
}

// Commitment 300 was committed in 2010, so both year fields read 2010. PRODU loses its CR LF and
// "março" becomes "MARCO". Only the 4000 payment counts (400000 cents), because the zero payment
// on 6 March is left out.
const QString kFolha300 = "1234" + QString("   7") + "       300" + "05032011" + "2010" + " 3" +
                          "2010" + pad("FOLHADE MARCO", 120) + "0000000000400000" + "201103" +
                          " 102" + "         0";
const QString kFolha299 = "1234" + QString(" 020") + "       299" + "05032011" + "2011" + " 3" +
                          "2011" + pad("ENCARGOS", 120) + "0000000000010000" + "201103" + " 102" +
                          "         0";

// Builds an expected NotaFiscal line of 291 characters, with the commitment number at offset 8.
// kind is "2" for the company creditor and "1" for the other two in this data. unidade defaults to
// court code 7.
QString notaLine(const char* nempg, const char* dtpag, const char* nota, const char* serie,
                 const QString& insmf, const char* nome, const char* kind, const char* dtlan,
                 const QString& valor, const char* unidade = "   7")
{
    return "1234" + QString(unidade) + nempg + dtpag + pad(nota, 10) + "2011" + pad(serie, 3) +
           spaces(3) + pad(insmf, 14) + pad(nome, 50) + kind + dtlan + valor + spaces(16) +
           spaces(120) + "201103" + " 102" + "         0";
}

} // namespace

// Runs the four payment-document layouts against the same data and compares whole lines, line
// lengths and each file's final state.
class TestPaymentDocumentLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bilhete()
    {
        ExportFixture fx;
        addPayments(fx);
        // Only Bilhete.txt is ticked, so no other layout writes lines or logs errors into this
        // run.
        fx.tickOnly({"Bilhete.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // The file's order isn't asserted, so both sides are sorted. Commitment 100 yields two
        // lines, one per payment date, though one payment is in February. Tickets X1 to X5 yield
        // none.
        QCOMPARE(
            sorted(fx.lines("Bilhete.txt")),
            sorted({bilheteLine("10032011"), bilheteLine("20022011"), kBilheteWithoutDocument}));
        checkFile(fx, "Bilhete.txt", 589, FileState::Generated);
        // No error entry is expected here, unlike NotaFiscal.
        QVERIFY(!outcome.HouveErro);
    }

    // Each row sets OBRIG_DIARIA_LIQ and chCNPJ and lists the lines expected in any order.
    // Commitment 200's detail record is accounted on 2 March, so its February payments still
    // count.
    void diaria_data()
    {
        QTest::addColumn<QString>("mode"); // OBRIG_DIARIA_LIQ; "NULL" for none
        QTest::addColumn<bool>("chCNPJ");
        QTest::addColumn<QStringList>("expected");

        // Detail records: the month is that of the accounting date; payments of the same
        // date are summed.
        const QString detail200Feb = diariaLine("       200", "15022011", "777", "JOSE", "CURSO",
                                                "10022011", "12022011", "0000000000050000");
        // The 300 and 200 paid on 15 February sum to 500.00 (50000 cents). The 18 March payment of
        // 50 is another date, so it gets its own line (5000 cents). Both lines keep the detail
        // record's February dates.
        const QString detail200Mar = diariaLine("       200", "18032011", "777", "JOSE", "CURSO",
                                                "10022011", "12022011", "0000000000005000");
        const QString detail201 = diariaLine("       201", "20032011", "888", "ANA", "VIAGEM",
                                             "03032011", "04032011", "0000000000015000");
        // Recorded at settlement: the month is that of the payment.
        const QString settled200 = diariaLine("       200", "18032011", "777", "JOSE", "CURSO",
                                              "10032011", "12032011", "0000000000005000");
        // Commitment 201's settlement record holds the same data as its detail record, so both
        // modes give the same line.
        const QString settled201 = detail201;

        // NULL and 'N' both select the detail records.
        QTest::newRow("details (NULL)")
            << "NULL" << false << QStringList{detail200Feb, detail200Mar, detail201};
        QTest::newRow("details (N)")
            << "'N'" << false << QStringList{detail200Feb, detail200Mar, detail201};
        // Commitment 201's creditor has no document, so only commitment 200's lines remain.
        QTest::newRow("details, valid documents only")
            << "'N'" << true << QStringList{detail200Feb, detail200Mar};
        // 'S' reads TCMCE_DIARIA instead. The dates become 10 and 12 March, and for commitment 200
        // only sub-entry 3's payment appears.
        QTest::newRow("at settlement") << "'S'" << false << QStringList{settled200, settled201};
        QTest::newRow("at settlement, valid documents only")
            << "'S'" << true << QStringList{settled200};
    }
    void diaria()
    {
        QFETCH(QString, mode);
        QFETCH(bool, chCNPJ);
        QFETCH(QStringList, expected);
        ExportFixture fx;
        addPayments(fx);
        // mode is spliced into the SQL as it stands, which is why the data rows quote 'N' and 'S'
        // and pass NULL bare.
        fx.db().run({"UPDATE CADCLI SET OBRIG_DIARIA_LIQ = " + mode});
        fx.parameters.chCNPJ = chCNPJ;
        fx.tickOnly({"Diaria.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        QCOMPARE(sorted(fx.lines("Diaria.txt")), sorted(expected));
        checkFile(fx, "Diaria.txt", 464, FileState::Generated);
        // Offsets 416 and 455 follow from the widths summed in diariaLine.
        for (const QString& line : fx.lines("Diaria.txt")) {
            QCOMPARE(line.mid(416, 3), QStringLiteral("  1"));
            QCOMPARE(line.mid(455, 9), QStringLiteral("        1"));
        }
    }

    void diariaWithoutInstallationRecord()
    {
        // No CADCLI row: the mode is empty, so the detail records are read.
        ExportFixture fx;
        addPayments(fx);
        // Three lines are expected, the same count as the "details (NULL)" row.
        fx.db().run({"DELETE FROM CADCLI"});
        fx.tickOnly({"Diaria.txt"});
        fx.run();
        QCOMPARE(fx.lines("Diaria.txt").size(), 3);
    }

    void folhaPgt_data()
    {
        QTest::addColumn<bool>("chCNPJ");
        QTest::addColumn<QStringList>("expected");
        // In commitment-number order; March is a space and 3 in positions 31-32.
        QTest::newRow("all") << false << QStringList{kFolha299, kFolha300};
        // Commitment 299's creditor has no document, so only 300 is left.
        QTest::newRow("valid documents only") << true << QStringList{kFolha300};
    }
    void folhaPgt()
    {
        QFETCH(bool, chCNPJ);
        QFETCH(QStringList, expected);
        ExportFixture fx;
        addPayments(fx);
        fx.parameters.chCNPJ = chCNPJ;
        fx.tickOnly({"FolhaPgt.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // Not sorted: the order by commitment number is itself checked, so 299 must come before
        // 300. Commitment 301 (extra-budgetary) and 302 (category 3.3) are absent.
        QCOMPARE(fx.lines("FolhaPgt.txt"), expected);
        checkFile(fx, "FolhaPgt.txt", 192, FileState::Generated);
    }

    void notaFiscal()
    {
        ExportFixture fx;
        addPayments(fx);
        fx.tickOnly({"NotaFiscal.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        const QString zero = "0000000000000000";
        // Invoice 1 gives one line per March payment of commitment 400. Each line carries the
        // invoice's full 300 (30000 cents), not the payment. The all-zero invoice and the February
        // one give nothing. "001234567890" appears as "1234567890", "99ABC-12" as "ABC12" and
        // "000000000077" as "0000000077". A null series becomes blanks and a null value zeros.
        QCOMPARE(sorted(fx.lines("NotaFiscal.txt")),
                 sorted({notaLine("       400", "10032011", "1234567890", "A1", "12345678000195",
                                  "EMPRESA AEREA LTDA", "2", "08032011", "0000000000030000"),
                         notaLine("       400", "25032011", "1234567890", "A1", "12345678000195",
                                  "EMPRESA AEREA LTDA", "2", "08032011", "0000000000030000"),
                         notaLine("       401", "15032011", "ABC12", "", "12345678909",
                                  "JOAO DA SILVA", "1", "14032011", zero),
                         notaLine("       401", "16032011", "ABC12", "", "12345678909",
                                  "JOAO DA SILVA", "1", "14032011", zero),
                         notaLine("       402", "11032011", "0000000077", "1", "", "SEM DOCUMENTO",
                                  "1", "09032011", "0000000000001000", " 020")}));
        // Invoice 4's null value leaves the file marked as generated with errors, and the finished
        // row carries the note checked next.
        checkFile(fx, "NotaFiscal.txt", 291, FileState::GeneratedWithErrors);
        QCOMPARE(fx.observer.finishedRow("NotaFiscal.txt")->note, QStringLiteral("COM ERROS!"));

        // One entry for the commitment, however many lines it has.
        QCOMPARE(fx.log->entries().size(), 1);
        const ErrorEntry& e = fx.log->entries().first();
        QCOMPARE(e.SEQ, 37);
        QCOMPARE(e.STATUS, QStringLiteral("E"));
        QCOMPARE(e.TIPO, QStringLiteral("NOTA FISCAL"));
        QCOMPARE(e.ID, QStringLiteral("401"));
        QCOMPARE(e.ERRO,
                 QStringLiteral(u"O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO \"401\""));
        QCOMPARE(e.SOLUCAO, QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", "
                                           "\"EMPENHOS\", NA ABA \"NOTA\""));
        // The logged entry is reflected in HouveErro.
        QVERIFY(outcome.HouveErro);
    }

    void creditorOption_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("nempgAt"); // start of the commitment number (0-based)
        QTest::addColumn<QString>("dropped");
        QTest::newRow("Bilhete") << "Bilhete.txt" << 12 << "       103";
        QTest::newRow("NotaFiscal") << "NotaFiscal.txt" << 8 << "       402";
    }
    void creditorOption()
    {
        // "Exportar Apenas Registros CPF/CNPJ Válido" leaves out exactly the lines of creditors
        // without a document.
        QFETCH(QString, file);
        QFETCH(int, nempgAt);
        QFETCH(QString, dropped);
        ExportFixture fx;
        addPayments(fx);
        fx.tickOnly({file});
        // The first run, without the option, gives the reference lines. The same database is
        // reused for the second run.
        fx.run();
        QStringList expected;
        for (const QString& line : fx.lines(file)) {
            // nempgAt follows from the layouts' widths: offset 12 in Bilhete and offset 8 in
            // NotaFiscal.
            if (line.mid(nempgAt, 10) != dropped)
                expected << line;
        }
        // Makes sure the dropped commitment really had lines, so the comparison below can't pass
        // with nothing removed.
        QVERIFY(expected.size() < fx.lines(file).size());

        // With the option ticked, the file is expected to lose exactly the lines filtered out
        // above.
        fx.parameters.chCNPJ = true;
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        QCOMPARE(sorted(fx.lines(file)), sorted(expected));
    }

    void monthWithoutDocumentsLeavesNoFiles()
    {
        ExportFixture fx;
        addPayments(fx);
        // May has no ticket, per-diem, payroll or invoice in this data.
        fx.parameters.monthItem = QStringLiteral("05 - Maio");
        fx.tickOnly({"Bilhete.txt", "Diaria.txt", "FolhaPgt.txt", "NotaFiscal.txt"});
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        for (const char* file : {"Bilhete.txt", "Diaria.txt", "FolhaPgt.txt", "NotaFiscal.txt"}) {
            // A month with no rows writes no file at all, not an empty one, and each file's row
            // ends as NoData.
            QVERIFY2(!fx.exists(file), file);
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
        }
    }
};

QTEST_GUILESS_MAIN(TestPaymentDocumentLayouts)
#include "tst_paymentdocumentlayouts.moc"
