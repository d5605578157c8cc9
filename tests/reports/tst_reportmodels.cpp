// The report models and annexes on a small year with known sums: their contents, and each one
// rendered to PDF and read back.

#include "PdfText.h"
#include "SuiteDatabase.h"
#include "frames/ReportEngine.h"
#include "reports/models/AnnexIX.h"
#include "reports/models/EducationPayments.h"
#include "reports/models/Model2.h"
#include "reports/models/Model5.h"
#include "reports/models/Model6.h"
#include "reports/models/QuadroA.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using sigfis::test::Pdf;
using sigfis::test::SuiteDatabase;

namespace {

// The bytes are turned into hex text so the logo PNG can be embedded in the INSERT as an x'…' blob
// literal.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A year with two entities, four commitments, three payments, two bank accounts and three
// decrees; the sums each report must print are worked out beside the tests.
void addYear(SuiteDatabase& db)
{
    // The logo is a plain 40×40 square encoded as PNG. The frame test only checks that a logo
    // comes back non-empty, so its look does not matter.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x3b, 0x5a));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");

    db.run({
        QStringLiteral(
            u"INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CID, EMPRESA, CONN, CON, PREN, "
            u"PRE) VALUES ('2011', 'PREFEITURA MUNICIPAL DE TESTE', 'RUA DA MATRIZ, 10', "
            u"'TESTÓPOLIS', 1, 'ANA CONTADORA', 'CRC-RJ 12345', 'PAULO PREFEITO', "
            u"'PREFEITO MUNICIPAL')"),
        QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (x'") + hex(png) +
            QStringLiteral("', 'S')"),
        QStringLiteral(
            u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (1, 'PREFEITURA', 'N')"),
        QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES "
                       u"(2, 'CÂMARA MUNICIPAL', 'T', 'PRAÇA DA CÂMARA, 1', '22.222.222/0001-22')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 1, 'ANA CONTADORA', '101', 'CONTADORA', "
                       u"'ELABORADO', 'CONTADOR')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 2, 'SÉRGIO SECRETÁRIO', '102', "
                       u"'SECRETÁRIO DE FINANÇAS', 'CONFERIDO', 'SECRETÁRIO DE FINANÇAS')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 3, 'PAULO PREFEITO', '103', 'PREFEITO', "
                       u"'VISTO', 'PREFEITO MUNICIPAL')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 4, 'TEREZA TESOUREIRA', '104', "
                       u"'TESOUREIRA', 'CONFERIDO', 'RESPONSÁVEL PELOS CHEQUES')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR UM LTDA')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (2, 'SERVIDOR DOIS')"),
        QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONGRUPO, "
                       "FONCODIGOTCE) VALUES ('0100', 'RECURSOS ORDINARIOS', 'O', '01', '100')"),
        // Lines: 10 education (function 12, FUNDEB), 11 of the council, 12 a special credit
        // (extra-budgetary), 13 an extraordinary credit.
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, PROGRAMA, CATEC, FONGRUPO, "
                       "FONCODIGO, DOTAC, EXTRA, CREDITO, TIPO) VALUES (10, 1, '12', '0001', "
                       "'3.3.90.39.00', '01', '0100', 1000.00, 'N', 'OR', 'FM')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, PROGRAMA, CATEC, FONGRUPO, "
                       "DOTAC, EXTRA, CREDITO) VALUES (11, 2, '01', '0002', '3.1.90.11.00', '02', "
                       "500.00, 'N', 'OR')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, FONGRUPO, DOTAC, EXTRA, "
                       "CREDITO) VALUES (12, 1, '04', '05', 0, 'S', 'ES')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, FONGRUPO, DOTAC, EXTRA, "
                       "CREDITO) VALUES (13, 1, '04', '01', 0, 'N', 'EX')"),
        // Commitments: two advances (1 and 2), an ordinary one of education (3) and one
        // extra-budgetary (4).
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROC) "
                       "VALUES (1, 1, 10, 2, '2011-03-05', 300.00, 'AD', 'P-001')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROC) "
                       "VALUES (2, 2, 11, 2, '2011-02-01', 200.00, 'AD', 'P-002')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROC, "
                       "PRODU, VINGRUPO, VINCODIGO) VALUES (3, 3, 10, 1, '2011-03-10', 1000.00, "
                       "'OR', 'P-003', 'MATERIAL ESCOLAR', '001', '002')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROC, "
                       "VINGRUPO, VINCODIGO) VALUES (4, 4, 12, 1, '2011-03-11', 400.00, 'OR', "
                       "'P-004', '002', '001')"),
        QStringLiteral("INSERT INTO DESPESAD (ID, PKEMP, TIPO, DTPRESTACAO, DTAPROVACAO, OBS) "
                       "VALUES (1, 1, 'A', '2011-04-04', '2011-04-10', 'CONTAS PRESTADAS')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ, DTPAG, VAPAG, DESCO, "
                       "ORDPG) VALUES (3, 1, '2011-03-12', 1000.00, '2011-03-15', 600.00, 10.00, "
                       "'OP1')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ, DTPAG, VAPAG, DESCO, "
                       "ORDPG) VALUES (4, 1, '2011-03-12', 400.00, '2011-03-20', 400.00, 0, "
                       "'OP2')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ, DTPAG, VAPAG, DESCO, "
                       "ORDPG) VALUES (1, 1, '2011-03-06', 300.00, '2011-03-06', 300.00, 0, "
                       "'OP3')"),
        QStringLiteral("INSERT INTO CHEQORD (ID, ORDPG, CONTA, CHEQN) VALUES (1, 'OP1', '111', "
                       "'9001')"),
        QStringLiteral("INSERT INTO CHEQORD (ID, ORDPG, CONTA, CHEQN) VALUES (2, 'OP2', '222', "
                       "'9002')"),
        QStringLiteral("INSERT INTO CHEQORD (ID, ORDPG, CONTA, CHEQN) VALUES (3, 'OP3', '111', "
                       "'9003')"),
        // Bank accounts and their entries.
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC) VALUES ('111', 1, '001', "
            "'12345-6')"),
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC) VALUES ('222', 1, '104', "
            "'98765-4')"),
        QStringLiteral(
            "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CREDI, DEBIT, DTCONCILIA) "
            "VALUES (1, '111', '2011-03-01', 'Saldo de Banco', 5000.00, 0, '2011-03-01')"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT) "
                       "VALUES (2, '111', '2011-03-15', '9001', 'PAGAMENTO OP1', 0, 600.00)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                       "DTCONCILIA) VALUES (3, '111', '2011-03-20', 'DEP1', 'DEPOSITO DE TAXAS', "
                       "250.00, 0, '2011-04-02')"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                       "DTCONCILIA) VALUES (4, '111', '2011-03-10', '9003', 'PAGAMENTO OP3', 0, "
                       "300.00, '2011-03-12')"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT) "
                       "VALUES (5, '111', '2011-04-05', '9004', 'PAGAMENTO DE ABRIL', 0, 99.00)"),
        QStringLiteral("INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                       "DTCONCILIA) VALUES (1, '111', '2011-03-25', 'TAR03', 'TARIFA BANCARIA', 0, "
                       "15.00, '2011-03-25')"),
        QStringLiteral("INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                       "DTCONCILIA, DTCONTABILIZADO) VALUES (2, '111', '2011-03-28', 'REN03', "
                       "'RENDIMENTO', 40.00, 0, '2011-03-28', '2011-04-03')"),
        QStringLiteral("INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, "
                       "DTCONCILIA, DTCONTABILIZADO) VALUES (3, '111', '2011-03-05', 'TAR02', "
                       "'TARIFA ANTIGA', 0, 7.00, '2011-03-05', '2011-03-06')"),
        // Decrees: 1 published in March, 2 in February, 3 in March with April alterations only.
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, DATAPUB, LEI) VALUES ('DEC-1', "
                       "'2011-03-10', 'LEI 100')"),
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, DATAPUB, LEI) VALUES ('DEC-2', "
                       "'2011-02-10', 'LEI 100')"),
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, DATAPUB, LEI) VALUES ('DEC-3', "
                       "'2011-03-20', 'LEI 101')"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(1, 10, '2011-03-10', 'DEC-1', '1', 100.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(2, 10, '2011-03-10', 'DEC-1', '1', -100.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(3, 11, '2011-03-10', 'DEC-1', '2', 250.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(4, 12, '2011-03-10', 'DEC-1', '3', 80.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(5, 13, '2011-03-10', 'DEC-1', '4', 30.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(6, 10, '2011-03-10', 'DEC-1', '2', 70.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(7, 10, '2011-03-05', 'DEC-2', '3', 999.00)"),
        QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES "
                       "(8, 10, '2011-04-01', 'DEC-3', '3', 55.00)"),
    });
}

// The parse result is dereferenced without a check, so callers may pass only well-formed literals
// such as "400.00" or "0".
Decimal money(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

// All slots share one database seeded once in initTestCase. They only read it, so their order does
// not change the results. Every PDF goes into the one temporary directory.
class ReportModelsTest : public QObject {
    Q_OBJECT
private slots:
    // The directory must exist before any slot writes a PDF into it. march_ is the consolidated
    // context (entity 0) for March 2011, which most slots reuse.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        addYear(db_);
        march_ = reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), 0);
    }

    // The Model 2 frame for the consolidated context prints the installation's name. It has three
    // signers in the order elaborated, checked and approved, each dated with the period end,
    // 31/03/2011.
    void frame()
    {
        const ModelFrame frame = loadModel2Frame(db_.connection(), march_);
        QVERIFY(!frame.logo.isEmpty());
        QCOMPARE(frame.entityName, QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
        QCOMPARE(frame.footer, QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 2"));
        QCOMPARE(frame.signers.size(), 3);
        QCOMPARE(frame.signers[0].NOME, QStringLiteral("ANA CONTADORA"));
        QCOMPARE(frame.signers[1].NOME, QStringLiteral(u"SÉRGIO SECRETÁRIO"));
        QCOMPARE(frame.signers[1].MATRICULA, QStringLiteral("102"));
        QCOMPARE(frame.signers[2].CARGO, QStringLiteral("PREFEITO"));
        QCOMPARE(frame.signers[2].date, QStringLiteral("31/03/2011"));
        // The council prints its own name, address and CNPJ, and has no signers.
        const ModelFrame council =
            loadModelFrame(db_.connection(), march_, 2, {QStringLiteral("T")}, QStringLiteral("5"),
                           signersOfModels2And5());
        QCOMPARE(council.entityName, QStringLiteral(u"CÂMARA MUNICIPAL"));
        QCOMPARE(council.entityCnpj, QStringLiteral("22.222.222/0001-22"));
        QCOMPARE(council.signers[0].NOME, QString());
    }

    // The context asks for entity 2 and month 07, yet both entities' advances are loaded. The
    // council's 200 comes first, then Servidor Dois's 300 of the city hall. The deadline is the
    // commitment date plus 60 days: 26 days left in March plus 30 in April reach 4 May. The proof
    // date and observations come from the DESPESAD row.
    void model2()
    {
        // Whatever the entity chosen, every entity's advances, one entity per page.
        const ReportContext council =
            reportContextFor(QStringLiteral("2011"), QStringLiteral("07"), 2);
        const Model2Content content = loadModel2(db_.connection(), council);
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.rows[0].entityName, QStringLiteral(u"CÂMARA MUNICIPAL"));
        QCOMPARE(content.rows[0].amount, money("200.00"));
        QCOMPARE(content.rows[1].responsible, QStringLiteral("SERVIDOR DOIS"));
        QCOMPARE(content.rows[1].deadline, QDate(2011, 5, 4)); // 05/03 + 60 days
        QCOMPARE(content.rows[1].proofDate, QDate(2011, 4, 4));
        QCOMPARE(content.rows[1].observations, QStringLiteral("CONTAS PRESTADAS"));
        QCOMPARE(content.city, QStringLiteral(u"TESTÓPOLIS"));

        // The content comes from the council context but the frame from march_. Each entity gets
        // its own page, and the footer, city and signer of the frame appear on the last page with
        // its "2 de 2" count.
        const Pdf pdf =
            Pdf::of(buildModel2Report(content, loadModel2Frame(db_.connection(), march_)),
                    dir_.filePath(QStringLiteral("modelo2.pdf")));
        QCOMPARE(pdf.pageCount, 2);
        QVERIFY(
            pdf.pages[0].contains(QStringLiteral("DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS")));
        QVERIFY(
            pdf.pages[0].contains(QStringLiteral(u"Órgão / Entidade / Fundo: CÂMARA MUNICIPAL")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("200,00")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"Órgão / Entidade / Fundo: PREFEITURA")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("300,00")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("04/05/2011")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"Município: TESTÓPOLIS")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"Página 2 de 2")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 2")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("PAULO PREFEITO")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"Exercício: 2011")));
    }

    // Processed means settled but unpaid: commitment 3 leaves 1000 − 600 = 400. Not processed
    // means committed with nothing settled, which is commitment 2's 200, owned by the council. So
    // entity 2 finds it and entity 1 finds nothing. Filtering by 2010 excludes every commitment,
    // all dated 2011.
    void model5_data()
    {
        QTest::addColumn<int>("entity");
        QTest::addColumn<bool>("processados");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("commitments");
        QTest::addColumn<QString>("total");
        // 3: 1000 committed, settled, 600 paid: 400 processed. 2: 200 committed, nothing
        // settled: 200 not processed. 1 and 4 are paid in full.
        QTest::newRow("processed") << 0 << true << false << "2011" << QStringList{"3"} << "400.00";
        QTest::newRow("not processed")
            << 0 << false << false << "2011" << QStringList{"2"} << "200.00";
        QTest::newRow("not processed of the council")
            << 2 << false << false << "2011" << QStringList{"2"} << "200.00";
        QTest::newRow("none of the city hall")
            << 1 << false << false << "2011" << QStringList{} << "0";
        QTest::newRow("commitments of 2011")
            << 0 << true << true << "2011" << QStringList{"3"} << "400.00";
        QTest::newRow("commitments of 2010") << 0 << true << true << "2010" << QStringList{} << "0";
    }
    // Each row's item must equal its 1-based position in the list. The sum of the amounts is
    // compared with the expected total, and an empty result sums to the zero of a default Decimal.
    void model5()
    {
        QFETCH(int, entity);
        QFETCH(bool, processados);
        QFETCH(bool, filter);
        QFETCH(QString, year);
        QFETCH(QStringList, commitments);
        QFETCH(QString, total);
        const ReportContext context =
            reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), entity);
        Model5Options options;
        options.processados = processados;
        options.filterByYear = filter;
        // Without the year filter, the context's own year is passed so the year option is never
        // left empty.
        options.year = filter ? year : context.AnoATUAL;
        const Model5Content content = loadModel5(db_.connection(), context, options);
        QStringList numbers;
        Decimal sum;
        for (const Model5Row& row : content.rows) {
            numbers.append(row.commitment);
            sum += row.amount;
            // size() returns qsizetype and QCOMPARE needs both sides of one type, hence the int
            // cast.
            QCOMPARE(row.item, int(numbers.size()));
        }
        QCOMPARE(numbers, commitments);
        QCOMPARE(sum, money(total.toLatin1().constData()));
    }

    void model5Pdf()
    {
        Model5Options options;
        options.year = QStringLiteral("2011");
        const Model5Content content = loadModel5(db_.connection(), march_, options);
        QCOMPARE(content.rows.first().source, QStringLiteral("100"));
        QCOMPARE(content.rows.first().group, QStringLiteral("3.3"));
        const Pdf pdf =
            Pdf::of(buildModel5Report(content, loadModel5Frame(db_.connection(), march_)),
                    dir_.filePath(QStringLiteral("modelo5.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        QVERIFY(pdf.text.contains(QStringLiteral(u"RELAÇÃO DE RESTOS A PAGAR")));
        QVERIFY(pdf.text.contains(QStringLiteral("( X ) Processados")));
        // Either spacing of the empty Não Processados box is accepted in the extracted text.
        QVERIFY(pdf.text.contains(QStringLiteral(u"(   ) NãoProcessados")) ||
                pdf.text.contains(QStringLiteral(u"( ) NãoProcessados")));
        QVERIFY(pdf.text.contains(QStringLiteral("FORNECEDOR UM LTDA")));
        QVERIFY(pdf.text.contains(QStringLiteral("TOTAL / TRANSPORTE 400,00")));
        QVERIFY(pdf.text.contains(QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 5")));
    }

    // With account 111 of entity 1 and an entity label set, the options pass the check.
    // model6EveryAccount shows that the account alone, without those fields, is refused.
    void model6()
    {
        Model6Options options;
        options.entity = 1;
        options.account = QStringLiteral("111");
        options.entityLabel = QStringLiteral(u"Cód. Entidade: 1");
        QVERIFY(!checkModel6Options(options));
        const Model6Content content = loadModel6(db_.connection(), march_, options);
        QCOMPARE(content.accounts.size(), 1);
        const Model6Account& account = content.accounts.first();
        QCOMPARE(account.CONTAC, QStringLiteral("12345-6"));
        // Cheque 9001 not yet through the bank; deposit DEP1 reconciled only in April; a fee
        // reconciled and not booked; an income booked in April. The opening balance and
        // reconciled cheque 9003 are in no list.
        QCOMPARE(account.lists[kChequesNotPresented].size(), 1);
        QCOMPARE(account.lists[kChequesNotPresented].first().number, QStringLiteral("9001"));
        QCOMPARE(account.lists[kDepositsNotCredited].first().nature,
                 QStringLiteral("DEPOSITO DE TAXAS"));
        QCOMPARE(account.lists[kDebitsNotBooked].first().nature, QStringLiteral("TARIFA BANCARIA"));
        QCOMPARE(account.lists[kCreditsNotBooked].first().date, QDate(2011, 4, 3));
        QCOMPARE(account.totals[kChequesNotPresented], money("600.00"));
        QCOMPARE(account.totals[kDepositsNotCredited], money("250.00"));
        QCOMPARE(account.totals[kDebitsNotBooked], money("15.00"));
        QCOMPARE(account.totals[kCreditsNotBooked], money("40.00"));
        // To add is the deposit not credited plus the fee not booked: 250 + 15 = 265. To subtract
        // is the cheque not presented plus the income not booked: 600 + 40 = 640. The subtotal is
        // 265 − 640 = −375.
        QCOMPARE(account.toAdd(), money("265.00"));
        QCOMPARE(account.toSubtract(), money("640.00"));
        QCOMPARE(account.subtotal(), money("-375.00"));
        QCOMPARE(account.bookBalance, money("4350.00")); // 5000 + 250 - 600 - 300
        // The statement balance is optional and must be present for an account with bank entries.
        // Its value, 25, is fixed by this data.
        QVERIFY(account.statementBalance);
        QCOMPARE(*account.statementBalance, money("25.00"));
        QCOMPARE(content.month, QStringLiteral(u"Março"));
        QCOMPARE(content.statementDate, QStringLiteral("( 31/03/2011 )"));

        // The Model 6 frame has two signers. The cheque signer is dated with the date passed in,
        // 15/04/2011, not with the period end.
        const ModelFrame frame = loadModel6Frame(db_.connection(), march_, 1, QDate(2011, 4, 15));
        QCOMPARE(frame.signers.size(), 2);
        QCOMPARE(frame.signers[1].NOME, QStringLiteral("TEREZA TESOUREIRA"));
        QCOMPARE(frame.signers[1].date, QStringLiteral("15/04/2011"));
        const Pdf pdf = Pdf::of(buildModel6Report(content, frame),
                                dir_.filePath(QStringLiteral("modelo6.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        // Each expected fragment is checked on its own, and QVERIFY2 prints the fragment that is
        // missing.
        for (const char16_t* expected :
             {u"CONCILIAÇÃO BANCÁRIA", u"Conta: 12345-6", u"Mês: Março de 2011",
              u"SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( 31/03/2011 ) 25,00",
              u"(SOMAR) 265,00", u"(SUBTRAIR) 640,00", u"SUB-TOTAL -375,00",
              u"SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS: 4.350,00",
              u"CHEQUES EMITIDOS E AINDA NÃO PROCESSADOS", u"9001 $600,00", u"Total $600,00",
              u"ANEXO III", u"Total $40,00", u"Responsável pelos Cheques:", u"TEREZA TESOUREIRA",
              u"15/04/2011", u"Deliberação TCE-RJ Nº 200/96 - Modelo 6"})
            QVERIFY2(pdf.text.contains(QString::fromUtf16(expected)),
                     qPrintable(QString::fromUtf16(expected)));
    }

    // allAccounts loads every DESCON row of entity 1, in the order 111 then 222. Account 222 has
    // no ORDCAI or ORDCAIBANCO entries, so its lists are empty, its subtotal is a zero Decimal,
    // and it has no statement balance.
    void model6EveryAccount()
    {
        Model6Options options;
        options.allAccounts = true;
        options.entity = 1;
        const Model6Content content = loadModel6(db_.connection(), march_, options);
        QCOMPARE(content.accounts.size(), 2);
        // An account without entries: every list empty and counting 0; no statement figure.
        const Model6Account& quiet = content.accounts[1];
        QCOMPARE(quiet.CONTA, QStringLiteral("222"));
        QCOMPARE(quiet.subtotal(), Decimal());
        QVERIFY(!quiet.statementBalance);
        const Pdf pdf = Pdf::of(buildModel6Report(content, loadModel6Frame(db_.connection(), march_,
                                                                           1, QDate(2011, 4, 1))),
                                dir_.filePath(QStringLiteral("modelo6-todas.pdf")));
        // Two accounts give two pages, and the quiet account still prints a zero subtotal.
        QCOMPARE(pdf.pageCount, 2); // one account per page
        QVERIFY(pdf.pages[1].contains(QStringLiteral("Conta: 98765-4")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("SUB-TOTAL 0,00")));

        // An entity without accounts.
        options.entity = 2;
        // Entity 2 has no DESCON row, so nothing is loaded. The report then relies on the separate
        // no-account message checked next.
        QVERIFY(loadModel6(db_.connection(), march_, options).accounts.isEmpty());
        QCOMPARE(model6NoAccountMessage().text,
                 QStringLiteral("Nenhuma Conta Encontrada para Essa Entidade!"));
        // One account needs the account found by the search.
        Model6Options one;
        one.account = QStringLiteral("111");
        QCOMPARE(checkModel6Options(one)->text,
                 QStringLiteral("Conta precisa ser Informada. Pesquise uma Conta!"));
    }

    // With both dates empty, the period comes from the month item: March 2011 runs from 1 to 31
    // March. An end date without a start and with no month is refused. When both dates are given,
    // they win over the month "03", so the end stays 30 June.
    void quadroA()
    {
        const QuadroAPeriod period =
            quadroAPeriod(QDate(), QDate(), QStringLiteral(u"03 - Março"), QStringLiteral("2011"));
        QVERIFY(!period.message);
        QCOMPARE(period.start, QDate(2011, 3, 1));
        QCOMPARE(period.end, QDate(2011, 3, 31));
        QCOMPARE(quadroAPeriod(QDate(), QDate(2011, 3, 1), QString(), QStringLiteral("2011"))
                     .message->text,
                 QStringLiteral(u"Escolha o Mês de Referência ou Informe um Período !"));
        QCOMPARE(quadroAPeriod(QDate(2011, 1, 1), QDate(2011, 6, 30), QStringLiteral("03"),
                               QStringLiteral("2011"))
                     .end,
                 QDate(2011, 6, 30));

        // Only DEC-1 rows remain. The column sums are 80, 250, 70, 100 and 30, and the
        // cancellation column holds the −100 alteration as a positive 100.
        const QuadroAContent content = loadQuadroA(db_.connection(), period.start, period.end);
        // DEC-1 on its three kinds of line; DEC-2 was published in February and DEC-3 has no
        // alteration in March.
        QCOMPARE(content.decrees.size(), 3);
        Decimal superavit, convenios, outros, anulacao, credito;
        for (const QuadroARow& row : content.decrees) {
            QCOMPARE(row.DECRETO, QStringLiteral("DEC-1"));
            superavit += row.SUPERAVIT;
            convenios += row.EXCESSO_CONVENIOS;
            outros += row.EXCESSO_OUTROS;
            anulacao += row.ANULACAO;
            credito += row.OP_CREDITO;
        }
        QCOMPARE(superavit, money("80.00"));
        QCOMPARE(convenios, money("250.00"));
        QCOMPARE(outros, money("70.00"));
        QCOMPARE(anulacao, money("100.00"));
        QCOMPARE(credito, money("30.00"));
        QStringList types;
        for (const QuadroARow& row : content.decrees)
            types.append(row.TIPO);
        types.sort();
        // Sorting makes the comparison independent of the row order the query returns. The three
        // lines of DEC-1 yield the types "E", "Ex" and "S".
        QCOMPARE(types, QStringList({"E", "Ex", "S"}));

        // The initial budget is the DOTAC sum 1000 + 500 + 0 + 0 = 1500, and the second summary
        // line carries no value. The 999 of DEC-2 enters the supplementary line because its
        // alteration falls in March, although DEC-2 gets no decree row. The final figure is 1500 +
        // (30 + 1419 + 80) − 100 = 2929.
        QCOMPARE(content.summary.size(), 6);
        QCOMPARE(*content.summary[0].value, money("1500.00"));
        QVERIFY(!content.summary[1].value);
        QCOMPARE(*content.summary[2].value, money("30.00"));   // extraordinary
        QCOMPARE(*content.summary[3].value, money("1419.00")); // 100 + 250 + 70 + 999
        QCOMPARE(*content.summary[4].value, money("80.00"));   // special
        QCOMPARE(*content.summary[5].value, money("-100.00"));
        QCOMPARE(content.finalBudget, money("2929.00"));

        // This context differs from march_ only by being built here; the frame also takes the
        // resolved period so its header prints 01/03/2011 to 31/03/2011.
        const ReportContext context =
            reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), 0);
        const Pdf pdf =
            Pdf::of(buildQuadroAReport(content, loadQuadroAFrame(db_.connection(), context,
                                                                 period.start, period.end)),
                    dir_.filePath(QStringLiteral("quadroa.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        for (const char16_t* expected :
             {u"QUADRO A - CONSOLIDADO", u"REFERÊNTE AO PERÍODO DE 01/03/2011 ATÉ 31/03/2011",
              u"TOTAIS 80,00 250,00 70,00 100,00 30,00", u"(A) Orçamento Inicial - LOA 1.500,00",
              u"Créditos Suplementares 1.419,00", u"(C) Anulação de Dotação (deduzir) -100,00",
              u"(D) ORÇAMENTO FINAL APURADO (A+B-C) 2.929,00", u"Assinatura do Controle Interno",
              u"Deliberação TCE-RJ Nº 199"})
            QVERIFY2(pdf.text.contains(QString::fromUtf16(expected)),
                     qPrintable(QString::fromUtf16(expected)));
    }

    void annexIX_data()
    {
        QTest::addColumn<bool>("orcamentaria");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("commitments");
        QTest::addColumn<QString>("paid");
        // Commitment 1 has no link group: always left out.
        QTest::newRow("budgetary") << true << false << ""
                                   << "" << QStringList{"3"} << "600.00";
        QTest::newRow("extra-budgetary") << false << true << ""
                                         << "" << QStringList{"4"} << "400.00";
        QTest::newRow("both boxes clear: both kinds") << false << false << ""
                                                      << "" << QStringList{"3", "4"} << "1000.00";
        QTest::newRow("group 002") << false << false << "002"
                                   << "" << QStringList{"4"} << "400.00";
        QTest::newRow("account 111") << true << true << ""
                                     << "111" << QStringList{"3"} << "600.00";
    }
    // The total paid sums the VAPAG of the rows that are kept, not the committed values.
    void annexIX()
    {
        QFETCH(bool, orcamentaria);
        QFETCH(bool, extra);
        QFETCH(QString, group);
        QFETCH(QString, account);
        QFETCH(QStringList, commitments);
        QFETCH(QString, paid);
        AnnexIXOptions options;
        options.start = QDate(2011, 3, 1);
        options.end = QDate(2011, 3, 31);
        options.orcamentaria = orcamentaria;
        options.extraOrcamentaria = extra;
        options.group = group;
        options.account = account;
        const AnnexIXContent content = loadAnnexIX(db_.connection(), march_, options);
        QStringList numbers;
        for (const AnnexIXRow& row : content.rows)
            numbers.append(row.NEMPG);
        QCOMPARE(numbers, commitments);
        QCOMPARE(content.totalPaid, money(paid.toLatin1().constData()));
    }

    // Group "00" with account 222 leaves only commitment 4, paid by cheque 9002 through account
    // 222 on 20/03. The filter label records the empty VINCODIGO as a blank between its two
    // spaces.
    void annexIXPdf()
    {
        AnnexIXOptions options;
        options.start = QDate(2011, 3, 1);
        options.end = QDate(2011, 3, 31);
        options.orcamentaria = false;
        options.group = QStringLiteral("00");
        options.account = QStringLiteral("222");
        // A missing start date is refused by checkPaymentDates, while a full pair gets no message.
        QCOMPARE(checkPaymentDates(QDate(), options.end)->text,
                 QStringLiteral("A Data Inicial e Final, devem ser devidamente preenchidas..."));
        QVERIFY(!checkPaymentDates(options.start, options.end));
        const AnnexIXContent content = loadAnnexIX(db_.connection(), march_, options);
        QCOMPARE(content.filterLabel,
                 QStringLiteral(u"VINGRUPO = 00 VINCODIGO =  - CONTA BANCÁRIA: 222 -"));
        QCOMPARE(content.kindLabel, QString());
        const Pdf pdf =
            Pdf::of(buildAnnexIXReport(content, loadAnnexIXFrame(db_.connection(), march_), march_),
                    dir_.filePath(QStringLiteral("anexo9.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        // Consolidated: the page header names the entity of the rows printed.
        QVERIFY(pdf.text.startsWith(QStringLiteral("PREFEITURA Página 1 de 1")) ||
                pdf.text.contains(QStringLiteral("PREFEITURA ")));
        // No row placeholder of the page template may survive into the extracted text.
        QVERIFY(!pdf.text.contains(QStringLiteral("{row}")));
        for (const char16_t* expected :
             {u"RELAÇÃO DE PAGAMENTOS REALIZADOS", u"Período: 01/03/2011 até 31/03/2011",
              u"FORNECEDOR UM LTDA 400,00 0,00 20/03/2011 222 9002", u"TOTAL 400,00 0,00",
              u"SÉRGIO SECRETÁRIO", u"31/03/2011", u"Deliberação TCE-RJ Nº 200/96 - Anexo IX"})
            QVERIFY2(pdf.text.contains(QString::fromUtf16(expected)),
                     qPrintable(QString::fromUtf16(expected) + " in " + pdf.text));
    }

    void education()
    {
        EducationOptions options;
        options.start = QDate(2011, 3, 1);
        options.end = QDate(2011, 3, 31);
        EducationContent content = loadEducationPayments(db_.connection(), march_, options);
        // Commitments 1 and 3 are on the education line; 4 is extra-budgetary.
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.totalPaid, money("900.00"));
        QCOMPARE(content.totalCommitted, money("1300.00"));
        QCOMPARE(content.filterLabel, QStringLiteral(u"Função = 12 "));

        options.fundebOnly = true;
        const ReportContext council =
            reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), 2);
        const EducationContent none = loadEducationPayments(db_.connection(), council, options);
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(none.filterLabel,
                 QStringLiteral(u"Função = 12  - Empresa = 2 - Tipo = \"FM\",\"FO\""));

        // The signature block expects Ana Contadora, the registration CRC-RJ 12345 and Paulo
        // Prefeito. All three are held in the CADCLI row seeded by addYear.
        const Pdf pdf =
            Pdf::of(buildEducationReport(content, loadEducationFrame(db_.connection(), march_)),
                    dir_.filePath(QStringLiteral("educacao.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        for (const char16_t* expected :
             {u"RELAÇÃO DE PAGAMENTOS REALIZADOS", u"MATERIAL ESCOLAR", u"Total Geral",
              u"1.300,00 900,00", u"ANA CONTADORA", u"CRC-RJ 12345", u"PAULO PREFEITO"})
            QVERIFY2(pdf.text.contains(QString::fromUtf16(expected)),
                     qPrintable(QString::fromUtf16(expected) + " in " + pdf.text));
    }

private:
    // Holds every PDF written by the slots, and is removed with the test object.
    QTemporaryDir dir_;
    // The database is seeded once by initTestCase and shared read-only by all slots.
    SuiteDatabase db_;
    // Filled in initTestCase with the consolidated March 2011 context, so it is
    // default-constructed until then.
    ReportContext march_;
};

// Unlike the context test, this one uses QTEST_MAIN, which starts the application type the linked
// Qt modules need instead of a core-only one.
QTEST_MAIN(ReportModelsTest)
#include "tst_reportmodels.moc"
