// The asset and stock reports (models 11, 12, 17, 18, 20 and 21) on a small year with known
// sums: their contents, the files of models 17 and 21, and each report rendered to PDF and read
// back.

#include "PdfText.h"
#include "ReadOnlyFolder.h"
#include "SuiteDatabase.h"
#include "data/Table.h"
#include "frames/ReportEngine.h"
#include "reports/models/Model11.h"
#include "reports/models/Model12.h"
#include "reports/models/Model17.h"
#include "reports/models/Model18.h"
#include "reports/models/Model20.h"
#include "reports/models/Model21.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using sigfis::test::Pdf;
using sigfis::test::ReadOnlyFolder;
using sigfis::test::SuiteDatabase;

namespace {

// Parses amounts written in dot notation, such as "1300.00" or "20.0000", which is the form the
// expected totals in the data rows use.
Decimal money(const char* text)
{
    // The result is dereferenced directly, so every literal passed here must be a valid amount.
    return *Decimal::parse(QString::fromLatin1(text));
}

// Two entities; three sectors of two units; seven assets whose movements give known balances
// (worked out beside the tests); a store with three products at three destinations.
void addYear(SuiteDatabase& db)
{
    // Inserts the whole fixture in one call to db.run. initTestCase calls this once, so every slot
    // reads the same data.
    db.run({
        QStringLiteral(u"INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CID, EMPRESA, ESTOQUE_SETOR) "
                       u"VALUES ('2011', 'PREFEITURA MUNICIPAL DE TESTE', 'RUA DA MATRIZ, 10', "
                       u"'TESTÓPOLIS', 1, '0')"),
        QStringLiteral(
            u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (1, 'PREFEITURA', 'N')"),
        QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES "
                       u"(2, 'CÂMARA MUNICIPAL', 'T', 'PRAÇA DA CÂMARA, 1', '22.222.222/0001-22')"),
        QStringLiteral(u"INSERT INTO CONPLA (BALCO, TITCO) VALUES ('33110000', 'BENS MÓVEIS')"),
        QStringLiteral(
            u"INSERT INTO CONPLA (BALCO, TITCO) VALUES ('33110101', 'MÓVEIS E UTENSÍLIOS')"),
        QStringLiteral(u"INSERT INTO PT_TIPOMOV VALUES ('A', 'AQUISIÇÃO')"),
        QStringLiteral(u"INSERT INTO PT_TIPOMOV VALUES ('B', 'BAIXA')"),
        QStringLiteral(u"INSERT INTO PT_TIPOMOV VALUES ('R', 'REAVALIAÇÃO')"),
        QStringLiteral(u"INSERT INTO PT_CADPATD VALUES (1, 'SECRETARIA DE ADMINISTRAÇÃO', 1)"),
        QStringLiteral(u"INSERT INTO PT_CADPATD VALUES (2, 'CÂMARA MUNICIPAL', 2)"),
        QStringLiteral(u"INSERT INTO PT_CADPATS VALUES (10, 'GABINETE', 1, 1)"),
        QStringLiteral(u"INSERT INTO PT_CADPATS VALUES (11, 'PROTOCOLO', 1, 1)"),
        QStringLiteral(u"INSERT INTO PT_CADPATS VALUES (20, 'PLENÁRIO', 2, 2)"),
        // 1: held since 2010, revalued in February. 2: written off in March. 3: bought in March.
        // 4: written off in 2010. 5: four chairs bought in January. 7: bought and written off in
        // 2010, so its account has four amounts of 0 in 2011.
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT, OBS_PAT) "
                       u"VALUES (1, '000001', 'MESA DE REUNIÃO', '33110101', 10, '2010-05-10', "
                       u"1000.00, 1, 'UN', 'SALA 1')"),
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT) VALUES "
                       u"(2, '000002', 'CADEIRA GIRATÓRIA', '33110101', 10, '2010-06-01', 300.00, "
                       u"1, 'UN')"),
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT) VALUES "
                       u"(3, '000003', 'COMPUTADOR', '33110102', 11, '2011-03-05', 2500.00, 1, "
                       u"'UN')"),
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT) VALUES "
                       u"(4, '000004', 'ARMÁRIO', '33110101', 20, '2009-01-10', 800.00, 1, 'UN')"),
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT) VALUES "
                       u"(5, '000005', 'CADEIRAS DO PLENÁRIO', '33110101', 20, '2011-01-15', "
                       u"1200.00, 4, 'UN')"),
        QStringLiteral(u"INSERT INTO PT_CADPAT (CODIGO_PAT, PLACA_PAT, DISCR_PAT, BALCO_PAT, "
                       u"CODIGO_SET_PAT, DTAQUI_PAT, VALAQUI_PAT, QUAN_PAT, UNID_PAT) VALUES "
                       u"(7, '000007', 'GRAMPEADOR', '33110104', 11, '2010-03-01', 100.00, 1, "
                       u"'UN')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (1, 1, 10, 'A', '2010-05-10', 'NF 1', "
                       "'AQUISIÇÃO', 1000.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (2, 1, 10, 'R', '2011-02-20', 'LAUDO 1', "
                       "'REAVALIAÇÃO', 50.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (3, 2, 10, 'A', '2010-06-01', 'NF 2', "
                       "'AQUISIÇÃO', 300.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (4, 2, 10, 'B', '2011-03-15', 'TERMO 3/2011', "
                       "'BAIXA POR INSERVIBILIDADE', -300.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (5, 3, 11, 'A', '2011-03-05', 'NF 3', "
                       "'AQUISIÇÃO', 2500.00, '33110102')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (6, 4, 20, 'A', '2009-01-10', 'NF 4', "
                       "'AQUISIÇÃO', 800.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (7, 4, 20, 'B', '2010-12-20', 'TERMO 9/2010', "
                       "'BAIXA', -800.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (8, 5, 20, 'A', '2011-01-15', 'NF 5', "
                       "'AQUISIÇÃO', 1200.00, '33110101')"),
        QStringLiteral("INSERT INTO PT_MOVBEM VALUES (9, 7, 11, 'A', '2010-03-01', 'NF 7', "
                       "'AQUISIÇÃO', 100.00, '33110104')"),
        QStringLiteral(
            "INSERT INTO PT_MOVBEM VALUES (10, 7, 11, 'B', '2010-04-01', 'TERMO 4/2010', "
            "'BAIXA', -100.00, '33110104')"),
        // Signers: the asset and stock pairs of the city hall, one of the council.
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 1, 'BRUNO DOS BENS', '201', "
                       u"'CHEFE DO PATRIMÔNIO', 'ELABORADO', 'RESPONSÁVEL PELOS BENS')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 2, 'CARLA COORDENADORA', '202', "
                       u"'COORDENADORA', 'CONFERIDO', 'COORDENADOR GERAL PATRIMÔNIO')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 3, 'SÉRGIO ADMINISTRADOR', '203', "
                       u"'SECRETÁRIO', 'VISTO', 'SECRETÁRIO DE ADMINISTRAÇÃO')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (1, 4, 'ALMIR ALMOXARIFE', '204', "
                       u"'ALMOXARIFE', 'ELABORADO', 'RESP. PELOS BENS ALMOXARIFADO')"),
        QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                       u"TIPO_RELAT, TIPO_RESP) VALUES (2, 6, 'DÉBORA DA CÂMARA', '301', "
                       u"'PATRIMÔNIO', 'ELABORADO', 'RESPONSÁVEL PELOS BENS')"),
        // The store: paper and pens are consumption material; the third product's account
        // (331…) makes it permanent material, left out of the consumption sums.
        QStringLiteral("INSERT INTO CADEST VALUES ('P001', 'PAPEL A4', 'RESMA', '33903016')"),
        QStringLiteral("INSERT INTO CADEST VALUES ('P002', 'CANETA AZUL', 'UN', NULL)"),
        QStringLiteral("INSERT INTO CADEST VALUES ('P003', 'ESTANTE DE AÇO', 'UN', '33110101')"),
        QStringLiteral("INSERT INTO DESTINO VALUES (1, '01', 'ALMOXARIFADO CENTRAL')"),
        QStringLiteral(u"INSERT INTO DESTINO VALUES (1, '02', 'ALMOXARIFADO DA EDUCAÇÃO')"),
        QStringLiteral(u"INSERT INTO DESTINO VALUES (2, '01', 'ALMOXARIFADO DA CÂMARA')"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (1, 'P001', 1, '01', '2011-02-10', 'E', 10, "
                       "200.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (2, 'P001', 1, '01', '2011-03-05', 'E', 5, "
                       "100.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (3, 'P001', 1, '01', '2011-03-20', 'S', 8, "
                       "160.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (4, 'P002', 1, '02', '2011-03-02', 'E', 100, "
                       "50.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (5, 'P002', 2, '01', '2011-01-05', 'E', 20, "
                       "10.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (6, 'P003', 1, '01', '2011-03-03', 'E', 1, "
                       "999.00)"),
        QStringLiteral("INSERT INTO MOVESTOQUE VALUES (7, 'P001', 1, '01', '2011-04-02', 'E', 5, "
                       "100.00)"),
    });
}

// Context for March 2011. Entity 0 covers both entities: the 2011 Model 11 row for 0 lists the
// council's chairs alongside the city hall's assets.
ReportContext march(int entity)
{
    return reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), entity);
}

} // namespace

// All slots share db_, filled once in initTestCase. Every PDF is written into dir_ and then read
// back as text by Pdf::of.
class InventoryModelsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The temporary directory must exist before any slot writes PDFs into it.
        QVERIFY(dir_.isValid());
        addYear(db_);
    }

    void model11_data()
    {
        QTest::addColumn<int>("entity");
        QTest::addColumn<bool>("previousYear");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<QString>("total");
        // 31/12/2010: 1 and 2 held; 4 was written off in December. 31/12/2011: 2 was written off
        // in March; 1 with its revaluation, 3 and 5 bought in the year.
        QTest::newRow("2010") << 0 << true << QStringList{"000001", "000002"} << "1300.00";
        QTest::newRow("2011") << 0 << false << QStringList{"000001", "000003", "000005"}
                              << "4750.00";
        // Entity 2 sees only sector 20, so only the chairs remain.
        QTest::newRow("2011, the council") << 2 << false << QStringList{"000005"} << "1200.00";
    }
    void model11()
    {
        QFETCH(int, entity);
        QFETCH(bool, previousYear);
        QFETCH(QStringList, plates);
        QFETCH(QString, total);
        Model11Options options;
        options.previousYear = previousYear;
        const Model11Content content = loadModel11(db_.connection(), march(entity), options);
        QStringList seen;
        Decimal sum;
        for (const Model11Row& row : content.rows) {
            seen.append(row.plate);
            sum += row.value;
        }
        QCOMPARE(seen, plates);
        // The expected total travels as a QString column and is converted to Latin-1 for money.
        QCOMPARE(sum, money(total.toLatin1().constData()));
    }

    void model11Pdf()
    {
        Model11Options options;
        options.previousYear = false;
        const ReportContext context = march(0);
        const Model11Content content = loadModel11(db_.connection(), context, options);
        // The chairs come last in the rows. Their quantity is 4 with three decimals, and the unit
        // value is 1200 / 4 = 300.
        const Model11Row& chairs = content.rows.last();
        QCOMPARE(chairs.quantity, Decimal(4000, 3));
        QCOMPARE(chairs.unitValue, money("300.00"));
        // The set of entities in the rows decides whose headings and signers the frame loads.
        QCOMPARE(content.entities, (QSet<int>{1, 2}));
        const Pdf pdf = Pdf::of(
            buildModel11Report(content, loadModel11Frame(db_.connection(), context, content)),
            dir_.filePath(QStringLiteral("modelo11.pdf")));
        // A page per unit; each names the entity of its rows and ends with its signers.
        QCOMPARE(pdf.pageCount, 2);
        pdf.expect({QStringLiteral(u"BENS PATRIMONIAS - ARROLAMENTO DAS EXISTÊNCIAS EM 31/12/2011"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 11"),
                    QStringLiteral("TOTAL GERAL 4.750,00")});
        QVERIFY(pdf.pages[0].contains(QStringLiteral("PREFEITURA MUNICIPAL DE TESTE")));
        QVERIFY(pdf.pages[0].contains(
            QStringLiteral(u"ÓRGÃO/UNIDADE: 1 - SECRETARIA DE ADMINISTRAÇÃO")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("SUB-UNIDADE: 11 - PROTOCOLO")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("33110101 000 000001 MESA DE REUNIÃO UN 1 "
                                                     "1.050,00 1.050,00 SALA 1")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("A TRANSPORTAR/TOTAL 3.550,00")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("BRUNO DOS BENS")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral(u"SÉRGIO ADMINISTRADOR")));
        QVERIFY(!pdf.pages[0].contains(QStringLiteral(u"DÉBORA")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"CÂMARA MUNICIPAL")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("CNPJ: 22.222.222/0001-22")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral("UN 4 300,00 1.200,00")));
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"DÉBORA DA CÂMARA")));
        QVERIFY(!pdf.pages[1].contains(QStringLiteral("BRUNO")));
        // No unreplaced row placeholder may be left in the rendered text.
        QVERIFY(!pdf.text.contains(QStringLiteral("{row")));
    }

    void model12_data()
    {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<int>("entity");
        QTest::addColumn<QStringList>("lines"); // sector/account: previous in out current
        // Gabinete: 1 and 2 held before 2011 (1.300), 1 revalued (+50), 2 written off (-300).
        // Protocolo: 3 bought in March; the stapler's account (33110104) nets 0 and is left out.
        // Plenário: 4 written off in 2010, 5 bought in January.
        QTest::newRow("analytic") << true << 0
                                  << QStringList{"10/33110101 1300.00 50.00 -300.00 1050.00",
                                                 "11/33110102 0.00 2500.00 0.00 2500.00",
                                                 "20/33110101 0.00 1200.00 0.00 1200.00"};
        QTest::newRow("analytic, the council")
            << true << 2 << QStringList{"20/33110101 0.00 1200.00 0.00 1200.00"};
        QTest::newRow("synthetic") << false << 0
                                   << QStringList{"0/33110101 1300.00 1250.00 -300.00 2250.00",
                                                  "0/33110102 0.00 2500.00 0.00 2500.00"};
    }
    void model12()
    {
        QFETCH(bool, analytic);
        QFETCH(int, entity);
        QFETCH(QStringList, lines);
        Model12Options options;
        options.analytic = analytic;
        const Model12Content content = loadModel12(db_.connection(), march(entity), options);
        QStringList seen;
        // Each row is flattened into the same "sector/account previous in out current" form the
        // data rows use.
        for (const Model12Row& row : content.rows)
            seen.append(QStringLiteral("%1/%2 %3 %4 %5 %6")
                            .arg(row.sector)
                            .arg(row.BALCO, row.SALDO_ANTERIOR.toFixed(2), row.ENTRADAS0.toFixed(2),
                                 row.SAIDAS.toFixed(2), row.SALDO_ATUAL.toFixed(2)));
        QCOMPARE(seen, lines);
    }

    void model12Pdf()
    {
        const ReportContext context = march(0);
        Model12Options options;
        // Default options give the analytic content, since the rows below are per sector.
        const Model12Content analytic = loadModel12(db_.connection(), context, options);
        QCOMPARE(analytic.rows[0].TITCO, QStringLiteral(u"MÓVEIS E UTENSÍLIOS"));
        // Account 33110102 has no title of its own, so SEM DENOMINAÇÃO is expected. The group
        // heading code 331100 takes the title stored for 33110000.
        QCOMPARE(analytic.rows[1].TITCO, QStringLiteral(u"SEM DENOMINAÇÃO"));
        QCOMPARE(analytic.rows[1].BALCOTITULO, QStringLiteral("331100"));
        QCOMPARE(analytic.rows[1].TITULO, QStringLiteral(u"BENS MÓVEIS"));
        QCOMPARE(analytic.rows[0].DESCR_UNIDADE, QStringLiteral("PREFEITURA"));
        // Both headings follow from the report year 2011: the previous balance is dated the last
        // day of 2010.
        QCOMPARE(analytic.previousHeading, QStringLiteral("Saldo Anterior em 31/12/2010"));
        QCOMPARE(analytic.currentHeading, QStringLiteral("Saldo em 31/12/2011"));
        const Pdf pdf = Pdf::of(
            buildModel12Report(analytic, loadModel12Frame(db_.connection(), context, analytic)),
            dir_.filePath(QStringLiteral("modelo12.pdf")));
        QCOMPARE(pdf.pageCount, 2); // a page per unit
        // The grand total is 1300 previous, 50 + 2500 + 1200 = 3750 in, -300 out, and 4750
        // current.
        pdf.expect({QStringLiteral(u"DEMONSTRATIVO DA MOVIMENTAÇÃO DE 01/01/2011 A 31/12/2011"),
                    QStringLiteral("31/12/2010"), QStringLiteral(u"331100 BENS MÓVEIS"),
                    QStringLiteral(u"33110101 MÓVEIS E UTENSÍLIOS 1.300,00 50,00 -300,00 1.050,00"),
                    QStringLiteral("A TRANSPORTAR/TOTAL 1.300,00 50,00 -300,00 1.050,00"),
                    QStringLiteral("TOTAL GERAL 1.300,00 3.750,00 -300,00 4.750,00"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 12")});
        // The stapler's account, netting 0 in 2011, is absent from the PDF as well as from the
        // rows.
        QVERIFY(!pdf.text.contains(QStringLiteral("33110104")));
        // Each sector's totals are signed by its entity's signers.
        QCOMPARE(pdf.pages[0].count(QStringLiteral("BRUNO DOS BENS")), 2);
        QVERIFY(pdf.pages[1].contains(QStringLiteral(u"DÉBORA DA CÂMARA")));

        options.analytic = false;
        const Model12Content synthetic = loadModel12(db_.connection(), context, options);
        const Pdf summary = Pdf::of(
            buildModel12Report(synthetic, loadModel12Frame(db_.connection(), context, synthetic)),
            dir_.filePath(QStringLiteral("modelo12-resumo.pdf")));
        // The synthetic summary fits on one page and keeps the same grand total as the analytic
        // report.
        QCOMPARE(summary.pageCount, 1);
        summary.expect(
            {QStringLiteral(u"DEMONSTRATIVO DA MOVIMENTAÇÃO (RESUMO) DE 01/01/2011 A 31/12/2011"),
             QStringLiteral("TOTAL GERAL 1.300,00 3.750,00 -300,00 4.750,00"),
             QStringLiteral("BRUNO DOS BENS")});
    }

    void model17()
    {
        const ReportContext context = march(0);
        // Each line is trimmed, and the lines are joined with single spaces after the "Tendo em
        // vista: " prefix.
        const QStringList text{QStringLiteral(u"  o laudo da comissão "),
                               QStringLiteral(u"de inventário  ")};
        QCOMPARE(model17Declaration(text),
                 QStringLiteral(u"Tendo em vista: o laudo da comissão de inventário"));
        const Model17Content content = loadModel17(db_.connection(), context, text);
        // In March 2011 only the chair's write-off qualifies. The council has none, and February's
        // movement is a revaluation, so both of those contexts give no rows.
        QCOMPARE(content.rows.size(), 1);
        QCOMPARE(content.rows[0].plate, QStringLiteral("000002"));
        QCOMPARE(content.rows[0].value, money("-300.00"));
        QCOMPARE(content.rows[0].date, QDate(2011, 3, 15));
        QCOMPARE(content.month, QStringLiteral(u"Mês de Março de 2011"));
        QVERIFY(loadModel17(db_.connection(), march(2), text).rows.isEmpty());
        QVERIFY(loadModel17(db_.connection(),
                            reportContextFor(QStringLiteral("2011"), QStringLiteral("02"), 0), text)
                    .rows.isEmpty());

        const Pdf pdf = Pdf::of(
            buildModel17Report(content, loadModel17Frame(db_.connection(), context, content)),
            dir_.filePath(QStringLiteral("modelo17.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        pdf.expect({QStringLiteral("TERMO DE BAIXA DEFINITIVA"),
                    QStringLiteral(u"Mês de Março de 2011"),
                    QStringLiteral(u"Tendo em vista: o laudo da comissão de inventário"),
                    QStringLiteral(u"SUB-UNIDADE: 10 - GABINETE"),
                    QStringLiteral(u"33110101 000002 CADEIRA GIRATÓRIA 15/03/2011 -300,00"),
                    QStringLiteral("TOTAL -300,00"), QStringLiteral("CARLA COORDENADORA"),
                    QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 17")});
    }

    void model17Text()
    {
        QTemporaryDir folder;
        // The folder is passed with a trailing slash, and the file name is fixed.
        const QString path = model17TextPath(folder.path() + u'/');
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("TCERJMODELO17.txt"));
        // A file that does not exist yet loads as an empty list.
        QVERIFY(loadModel17Text(path).isEmpty());
        const QStringList lines{QStringLiteral(u"a decisão nº 5,"), QStringLiteral(u"de março")};
        const UserMessage saved = saveModel17Text(path, lines);
        QCOMPARE(saved.text, QStringLiteral("Arquivo Salvo Com Sucesso!"));
        QCOMPARE(saved.title, QStringLiteral(u"ATENÇÃO"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines are written as single-byte characters, each ended by CRLF, including the last.
        QCOMPARE(file.readAll(), QByteArray("a decis\xe3o n\xba 5,\r\nde mar\xe7o\r\n"));
        file.close();
        QCOMPARE(loadModel17Text(path), lines);

        // A save that cannot be written keeps the text saved before.
        ReadOnlyFolder readOnly(folder.path());
        // When the platform does not block the write, the failure branch cannot be reached, and
        // the rest is skipped.
        if (!readOnly.ok)
            QSKIP("nothing here stops a write to a folder");
        const UserMessage failed = saveModel17Text(path, {QStringLiteral("outro texto")});
        QCOMPARE(failed.text, QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!"));
        // The failure title differs in case from the success title checked above.
        QCOMPARE(failed.title, QStringLiteral(u"Atenção"));
        QCOMPARE(failed.icon, UserMessage::Icon::Error);
        QCOMPARE(loadModel17Text(path), lines);
    }

    void model18_data()
    {
        QTest::addColumn<bool>("writtenOffOnly");
        QTest::addColumn<int>("entity");
        QTest::addColumn<QStringList>("movements"); // asset: type value
        QTest::addColumn<int>("pages");
        // March: the chair written off, the computer bought.
        QTest::newRow("every item")
            << false << 0 << QStringList{"1: B -300.00", "2: A 2500.00"} << 2;
        QTest::newRow("written off only") << true << 0 << QStringList{"1: B -300.00"} << 1;
        // The council has no March movements, so pages is 0 and no PDF is built.
        QTest::newRow("the council") << false << 2 << QStringList{} << 0;
    }
    void model18()
    {
        QFETCH(bool, writtenOffOnly);
        QFETCH(int, entity);
        QFETCH(QStringList, movements);
        QFETCH(int, pages);
        Model18Options options;
        options.writtenOffOnly = writtenOffOnly;
        const ReportContext context = march(entity);
        const Model18Content content = loadModel18(db_.connection(), context, options);
        QStringList seen;
        for (const Model18Asset& asset : content.assets) {
            for (const Model18Movement& movement : asset.movements)
                seen.append(QStringLiteral("%1: %2 %3")
                                .arg(seen.size() + 1)
                                .arg(movement.type, movement.value.toFixed(2)));
        }
        QCOMPARE(seen, movements);
        if (pages == 0)
            return;
        const Pdf pdf =
            Pdf::of(buildModel18Report(content, loadModel18Frame(db_.connection(), context)),
                    dir_.filePath(QStringLiteral("modelo18.pdf")));
        // In both runs the first page is the chair, whose write-off comes first in the rows.
        QCOMPARE(pdf.pageCount, pages); // one page per asset
        QVERIFY(pdf.pages[0].contains(QStringLiteral(u"Placa: 000002")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral(
            u"15/03/2011 B - BAIXA TERMO 3/2011 BAIXA POR INSERVIBILIDADE -300,00")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral(u"Valor de Aquisição: 300,00")));
        pdf.expect({QStringLiteral("FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 18")});
        // Model 18 carries no signature block.
        QVERIFY(!pdf.text.contains(QStringLiteral("Elaborado por")));
        if (pages == 2)
            QVERIFY(pdf.pages[1].contains(QStringLiteral(u"05/03/2011 A - AQUISIÇÃO NF 3")));
    }

    void model20()
    {
        const ReportContext context = march(0);
        const Model20Content content = loadModel20(db_.connection(), context, {});
        QStringList seen;
        for (const Model20Row& row : content.rows)
            seen.append(QStringLiteral("%1/%2 %3 %4 %5 %6")
                            .arg(row.entity)
                            .arg(row.destination, row.product, row.valueBefore.toFixed(2),
                                 row.valueOut.toFixed(2), row.valueNow.toFixed(2)));
        // By destination, then by product name.
        QCOMPARE(seen, (QStringList{"1/01 P003 0.00 0.00 999.00", "1/01 P001 200.00 160.00 140.00",
                                    "1/02 P002 0.00 0.00 50.00", "2/01 P002 10.00 0.00 10.00"}));
        // The average price is 140 / 7 = 20, kept with four decimals.
        QCOMPARE(content.rows[1].averagePrice, money("20.0000"));
        QCOMPARE(content.title, QStringLiteral(u"ARROLAMENTO DAS EXISTÊNCIAS EM 31/03/2011"));
        QCOMPARE(loadModel20(db_.connection(), march(2), {}).rows.size(), 1);

        const Pdf pdf = Pdf::of(
            buildModel20Report(content, loadModel20Frame(db_.connection(), context, content)),
            dir_.filePath(QStringLiteral("modelo20.pdf")));
        QCOMPARE(pdf.pageCount, 3); // a page per destination
        QVERIFY(
            pdf.pages[0].contains(QStringLiteral("UNIDADE / SETOR: 01 - ALMOXARIFADO CENTRAL")));
        // Destination 01's total is 999 + 140 = 1139.
        QVERIFY(pdf.pages[0].contains(QStringLiteral("TOTAL DO VALOR ATUAL 1.139,00")));
        QVERIFY(pdf.pages[0].contains(QStringLiteral("ALMIR ALMOXARIFE")));
        // The paper line reads, in order: quantity and value before (10, 200), in (5, 100), out
        // (8, 160), now (7, 140), then the average price.
        QVERIFY(pdf.pages[0].contains(
            QStringLiteral("P001 - PAPEL A4 RESMA 10 200,00 5 100,00 8 160,00 7 140,00 20,0000")));
        QVERIFY(pdf.pages[2].contains(QStringLiteral(u"CÂMARA MUNICIPAL")));
        // Page 2 is the council's destination, signed by its own people, not the city hall's stock
        // signer.
        QVERIFY(!pdf.pages[2].contains(QStringLiteral("ALMIR")));
        pdf.expect({QStringLiteral(u"ARROLAMENTO DAS EXISTÊNCIAS EM 31/03/2011"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 20")});

        Model20Options general;
        general.general = true;
        // The general report merges destinations and entities into one row per product. Pens give
        // 50 + 10 = 60 and quantity 100 + 20 = 120.
        const Model20Content all = loadModel20(db_.connection(), context, general);
        QCOMPARE(all.rows.size(), 3);
        QCOMPARE(all.rows[0].product, QStringLiteral("P002"));
        QCOMPARE(all.rows[0].valueNow, money("60.00"));
        QCOMPARE(all.rows[0].quantityNow, Decimal(120000, 3));
        const Pdf geral =
            Pdf::of(buildModel20Report(all, loadModel20Frame(db_.connection(), context, all)),
                    dir_.filePath(QStringLiteral("modelo20-geral.pdf")));
        QCOMPARE(geral.pageCount, 1);
        // The general total is 999 + 140 + 60 = 1199.
        geral.expect({QStringLiteral("UNIDADE / SETOR: GERAL"),
                      QStringLiteral("TOTAL DO VALOR ATUAL 1.199,00")});
    }

    void model21_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("entity");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("purchases");
        QTest::addColumn<QString>("requisitions");
        QTest::addColumn<QString>("stock");
        // Consumption: paper 200 before, 100 in, 160 out; pens 50 in (city hall) and 10 before
        // (council); the shelf (331…) left out. Permanent: the revaluation of February (50) and
        // the chairs of January (1.200) before; the computer (2.500) bought; the chair written
        // off (300).
        QTest::newRow("consumption") << int(Model21Type::Consumo) << 0 << "210.00"
                                     << "150.00"
                                     << "160.00"
                                     << "200.00";
        QTest::newRow("consumption, city hall") << int(Model21Type::Consumo) << 1 << "200.00"
                                                << "150.00"
                                                << "160.00"
                                                << "190.00";
        // Permanent: January's 1200 and February's 50 precede March, giving 1250; the 2500
        // computer is bought; the 300 chair is written off. Stock is 1250 + 2500 - 300 = 3450.
        QTest::newRow("permanent") << int(Model21Type::Permanente) << 0 << "1250.00"
                                   << "2500.00"
                                   << "300.00"
                                   << "3450.00";
        // Both is the sum of the two types: 210 + 1250, 150 + 2500, 160 + 300, and stock 200 +
        // 3450.
        QTest::newRow("both") << int(Model21Type::Ambos) << 0 << "1460.00"
                              << "2650.00"
                              << "460.00"
                              << "3650.00";
    }
    void model21()
    {
        QFETCH(int, type);
        QFETCH(int, entity);
        QFETCH(QString, previous);
        QFETCH(QString, purchases);
        QFETCH(QString, requisitions);
        QFETCH(QString, stock);
        const Model21Row row = computeModel21(db_.connection(), march(entity), Model21Type(type));
        QCOMPARE(row.Empresa, entity);
        QCOMPARE(row.SALDO_ANTERIOR, money(previous.toLatin1().constData()));
        QCOMPARE(row.COMPRAS, money(purchases.toLatin1().constData()));
        QCOMPARE(row.REQUISICAO_USO, money(requisitions.toLatin1().constData()));
        // With the user's amounts still zero, the entries equal previous plus purchases and the
        // exits equal the requisitions.
        QCOMPARE(row.SOMA_ENTRADAS, row.SALDO_ANTERIOR + row.COMPRAS);
        QCOMPARE(row.SOMA_SAIDAS, row.REQUISICAO_USO);
        QCOMPARE(row.VALORES_ESTOQUE, money(stock.toLatin1().constData()));
        QVERIFY(row.DOACOES.isZero() && row.TRANSFERENCIAS.isZero() && row.DEVOLUCOES.isZero() &&
                row.BAIXAS.isZero());
    }

    void model21FileAndPdf()
    {
        const ReportContext context = march(0);
        // Type None yields a message; a chosen type yields an empty optional.
        QCOMPARE(checkModel21Type(Model21Type::None)->text,
                 QStringLiteral("Escolha um Tipo antes de Prosseguir!"));
        QVERIFY(!checkModel21Type(Model21Type::Ambos));
        Model21Row row = computeModel21(db_.connection(), context, Model21Type::Ambos);
        // The sentence carries the stock formatted with separators and read by the amount-in-words
        // code.
        QCOMPARE(row.VALOREXTENSO,
                 QStringLiteral(u"Declaro que o estoque em 31/03/2011 de Material de Consumo, "
                                u"importa em R$ 3.650,00 ( TRÊS MIL, SEISCENTOS E CINQUENTA "
                                u"REAIS )"));
        // The user's amounts: a donation and a write-off.
        row.DOACOES = money("1000.50");
        row.BAIXAS = money("0.50");
        // applySums recomputes from the user's amounts. Entries: 1460 + 2650 + 1000.50 = 5110.50.
        // Exits: 460 + 0.50 = 460.50. Stock: 4650.00. It also rewrites the sentence in words for
        // the period end date.
        row.applySums(context.PeriodoFimBr);
        QCOMPARE(row.SOMA_ENTRADAS, money("5110.50"));
        QCOMPARE(row.SOMA_SAIDAS, money("460.50"));
        QCOMPARE(row.VALORES_ESTOQUE, money("4650.00"));

        QTemporaryDir folder;
        const QString path = model21Path(folder.path() + u'/');
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("MODELO21_RJ.XML"));
        // The row is saved as an XML data packet of one record, which Table reads back.
        QCOMPARE(saveModel21(path, row).text, QStringLiteral("Arquivo Gravado com Sucesso!"));
        Table stored;
        stored.load(path);
        QCOMPARE(stored.recordCount(), 1);
        // Amounts are stored as text with two decimals.
        QCOMPARE(stored.text(0, u"DOACOES"), QStringLiteral("1000.50"));
        const Model21Row back = model21FromTable(stored);
        QCOMPARE(back.VALORES_ESTOQUE, money("4650.00"));
        QCOMPARE(back.BAIXAS, money("0.50"));
        QCOMPARE(back.VALOREXTENSO, row.VALOREXTENSO);
        QFile xml(path);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QByteArray packet = xml.readAll();
        // The packet declares its field types: amounts as r8, and the sentence as a 255-wide
        // string.
        QVERIFY(packet.contains("attrname=\"VALORES_ESTOQUE\" fieldtype=\"r8\""));
        QVERIFY(packet.contains("attrname=\"VALOREXTENSO\" fieldtype=\"string\" WIDTH=\"255\""));
        xml.close();

        // A save that cannot be written keeps the row saved before.
        {
            ReadOnlyFolder readOnly(folder.path());
            if (readOnly.ok) {
                Model21Row other = row;
                // A changed amount makes any overwrite detectable: the reload must still show the
                // first row's purchases.
                other.COMPRAS = money("1.00");
                const UserMessage failed = saveModel21(path, other);
                QCOMPARE(failed.text,
                         QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!"));
                QCOMPARE(failed.icon, UserMessage::Icon::Error);
                Table again;
                again.load(path);
                QCOMPARE(model21FromTable(again).COMPRAS, row.COMPRAS);
            }
        }

        // The PDF uses the row with the user's amounts, so it shows 4.650,00 and its words, not
        // the computed 3.650,00.
        const Pdf pdf = Pdf::of(buildModel21Report(row, Model21Type::Ambos, context,
                                                   loadModel21Frame(db_.connection(), context)),
                                dir_.filePath(QStringLiteral("modelo21.pdf")));
        QCOMPARE(pdf.pageCount, 1);
        pdf.expect({QStringLiteral(u"BENS EM ALMOXARIFADO - DEMONSTRATIVO MENSAL DAS OPERAÇÕES"),
                    QStringLiteral("( X ) Consumo"), QStringLiteral("( X ) Permanente"),
                    QStringLiteral(u"Saldo do Mês Anterior 1.460,00"),
                    QStringLiteral(u"Doações 1.000,50"),
                    QStringLiteral("Saldo das Entradas 5.110,50"),
                    QStringLiteral(u"Saldo das Saídas 460,50"),
                    QStringLiteral("VALORES EM ESTOQUE 4.650,00"),
                    QStringLiteral(u"importa em R$ 4.650,00 ( QUATRO MIL, SEISCENTOS E CINQUENTA "
                                   u"REAIS )"),
                    QStringLiteral("ALMIR ALMOXARIFE"), QStringLiteral("31/03/2011"),
                    QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo 21")});
    }

private:
    // Holds every PDF the slots write.
    QTemporaryDir dir_;
    // The fixture database shared by all slots.
    SuiteDatabase db_;
};

QTEST_MAIN(InventoryModelsTest)
#include "tst_inventorymodels.moc"
