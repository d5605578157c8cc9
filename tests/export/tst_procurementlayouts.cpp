// The procurement files from a small purchasing fixture, line by line, for an entity with a
// destination unit and for entity 1.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"
#include "export/ExportWriters.h"
#include "export/layouts/Layouts.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::RecordingObserver;
using sigfis::test::sorted;
using sigfis::test::spaces;

namespace {

// The six procurement files, ticked together so that one run writes all of them from the same
// fixture.
const QStringList kFiles = {"ConvLict.txt", "Cotacao.txt",  "ItemLic.txt",
                            "PartLic.txt",  "Licitaca.txt", "PubLic.txt"};

// Cost centres: 1 entity 2 / destination 01, 2 entity 2 / destination 02, 3 no entity /
// destination 01, 4 and 5 entity 1 on other destinations.
// Processes (PROCLIC): 001 awarded, closed in March; 002 closed in March, not awarded;
// 003 awarded, closed in February, published in March; 004 awarded, closed in March, with a
// modality and judgement outside the court's tables; 005 on destination 02; 006 of entity 1.
void addPurchasing(ExportFixture& fx)
{
    // Supplier 20's document 123.456.789-00 and supplier 30's missing one are the two the entity-2
    // run logs as CPF/CNPJ INVALIDO. Process 001's DISCR holds a CR LF built with ASCII_CHAR, and
    // Licitaca drops it, writing "MATERIALDE". In Cotacao, prices go out in cents: 12.34 as 1234
    // and 4.50 as 450.
    fx.db().run({
        "INSERT INTO CENTROCUSTO VALUES (1, 'OBRAS', 2, '01')",
        "INSERT INTO CENTROCUSTO VALUES (2, 'SAUDE', 2, '02')",
        "INSERT INTO CENTROCUSTO VALUES (3, 'SEM ENTIDADE', NULL, '01')",
        "INSERT INTO CENTROCUSTO VALUES (4, 'GABINETE', 1, '09')",
        "INSERT INTO CENTROCUSTO VALUES (5, 'CAMARA', 1, NULL)",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('MAT1', 'Papel A4 - resma', 'RESMA')",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('MAT2', 'Caneta azul', 'UN')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'Fornecedor Um Ltda', "
        "'11.222.333/0001-81')",
        QStringLiteral(u"INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (20, 'João da Silva', "
                       u"'123.456.789-00')"),
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (30, 'Sem Documento', NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (1, 2)",
        "INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (2, 1)",
        QStringLiteral(u"INSERT INTO CADLIC (NUMLIC, PROCLIC, EMPRESA, MODLIC, DISCR7, DISCR, "
                       u"NUMPRO, DATAE, DTPUB, NOMPUBL, NROPUBL, DTENC, DTADJ, DTHOM, VALOR) "
                       u"VALUES "
                       u"(100, '001/2011', 2, 'CON4', 'Menor Preco Global', 'Aquisição de "
                       u"material'"
                       u" || ASCII_CHAR(13) || ASCII_CHAR(10) || 'de escritório', 'PA-123/2011', "
                       u"'2011-02-15', '2011-03-05', 'Diário Oficial', '12/2011', '2011-03-10', "
                       u"'2011-03-11', '2011-03-12', 12345.67)"),
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DATAE, DTPUB, NOMPUBL, DTENC) VALUES "
        "(101, '002/2011', 'CON7', '2011-03-05', '2011-03-20', 'Jornal da Cidade', '2011-03-20')",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DATAE, DTPUB, DTENC, DTADJ) VALUES "
        "(102, '003/2011', 'CON4', '2011-01-10', '2011-03-01', '2011-02-25', '2011-02-26')",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DISCR7, DATAE, DTENC, DTADJ) VALUES "
        "(103, '004/2011', 'PE02', 'menor preco global', '2011-03-01', '2011-03-31', "
        "'2011-03-31')",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DISCR7, DATAE, DTENC, DTADJ) VALUES "
        "(104, '005/2011', 'CCO2', 'Tecnica e Preco', '2011-03-01', '2011-03-15', '2011-03-16')",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DISCR7, DATAE, DTPUB, NOMPUBL, DTENC, "
        "DTADJ) "
        "VALUES (105, '006/2011', 'TOM3', 'Melhor Tecnica', '2011-03-02', '2011-03-03', 'DOM', "
        "'2011-03-18', '2011-03-18')",
        // ID, item, process, supplier, appropriation line, cost centre, item number, quantity,
        // unit price, result
        "INSERT INTO CADPRO VALUES (1, 'MAT1', 100, 10, 1, 1, 1, 10.5, 12.34, 1)",
        "INSERT INTO CADPRO VALUES (2, 'MAT1', 100, 20, 1, 1, 1, 10.5, NULL, 1)",
        "INSERT INTO CADPRO VALUES (3, 'MAT2', 100, 20, 1, 1, 2, 3, NULL, NULL)",
        "INSERT INTO CADPRO VALUES (4, 'MAT2', 100, 10, 1, 1, 2, 3, 5.00, 0)",
        "INSERT INTO CADPRO VALUES (5, 'MAT2', 100, 30, 1, 3, 2, 3, 4.50, 2)",
        "INSERT INTO CADPRO VALUES (6, 'MAT1', 101, 10, 1, 1, 1, 2, 1.00, 1)",
        "INSERT INTO CADPRO VALUES (7, 'MAT1', 102, 10, 1, 1, 1, 2, 1.00, 1)",
        "INSERT INTO CADPRO VALUES (8, 'MAT1', 103, 20, 1, 1, 1, 1, 9.99, 1)",
        "INSERT INTO CADPRO VALUES (9, 'MAT2', 104, 10, 1, 2, 1, 1, 1.00, 1)",
        "INSERT INTO CADPRO VALUES (10, 'MAT1', 105, 10, 2, 4, 1, 7, 2.00, 1)",
        "INSERT INTO CADPRO VALUES (11, 'MAT2', 105, 20, 2, 5, 2, 8, 3.00, 1)",
        "INSERT INTO PROLIC VALUES (100, 10, 'Fornecedor Um - Matriz', 'A')",
        "INSERT INTO PROLIC VALUES (100, 20, 'Joao da Silva', 'D')",
        "INSERT INTO PROLIC VALUES (100, 30, 'Sem Documento', NULL)",
        "INSERT INTO PROLIC VALUES (101, 10, 'Fornecedor Um', 'A')",
        "INSERT INTO PROLIC VALUES (102, 10, 'Fornecedor Um', 'A')",
        "INSERT INTO PROLIC VALUES (104, 10, 'Fornecedor Um', 'A')",
    });
}

// Process numbers padded to 36, the width of the process field in every procurement line.
const QString kProcess1 = pad("001/2011", 36);
const QString kProcess2 = pad("002/2011", 36);
const QString kProcess4 = pad("004/2011", 36);
// Supplier documents reduced to digits and padded to 14. kBadCpf, supplier 20's document, is
// written even though it is also logged as invalid.
const QString kCnpj = pad("11222333000181", 14);
const QString kBadCpf = pad("12345678900", 14);

// The statements as shown on the "SQL dos Arquivos" page, by file.
struct SqlRecorder : RecordingObserver {
    // The last statement recorded under each writer title. A later statement with the same title
    // replaces the earlier one.
    QMap<QString, QString> shown;
    // The title last announced through titleChanged. sqlLogged files its statement under this
    // title, so the title must arrive first.
    QString current;
    void titleChanged(const QString& title) override { current = title; }
    // Keeps only the statement part of the logged text: whatever follows the first "\n \n", minus
    // the final character. If that separator is missing, indexOf gives -1 and the copy starts at
    // offset 2.
    void sqlLogged(const QString& lines) override
    {
        const qsizetype start = lines.indexOf(QStringLiteral("\n \n")) + 3;
        QString sql = lines.mid(start);
        sql.chop(1);
        shown.insert(current, sql);
    }
};

// Maps a file name to its writer through findWriter, whose result is dereferenced, so the file
// must be known. Returns the statement recorded under that writer's title, or an empty string if
// none was recorded.
QString shownFor(const SqlRecorder& r, const char* file)
{
    return r.shown.value(QString::fromUtf8(findWriter(QString::fromLatin1(file))->title));
}

} // namespace

// Slots vary only the entity and destination parameters over the same purchasing fixture.
// destinationIsBound builds the statements without running them.
class TestProcurementLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs with the fixture's entity 2 and March 2011, as the statements in statementsShown show.
    // Process 005's absence shows that only cost centres of destination 01 are taken.
    void entityWithDestination()
    {
        ExportFixture fx;
        addPurchasing(fx);
        fx.tickOnly(kFiles);
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

        // Ordered by process and supplier; 004 has no publication date; the supplier without a
        // document is person kind 1 with 14 spaces.
        bool crlf = false;
        // Processes 002 (not awarded), 003 (closed in February), 005 (destination 02) and 006
        // (entity 1) give no line. The date field is DTPUB, while the month comes from DATAE,
        // hence 201102 for 001 and 201103 for 004.
        QCOMPARE(fx.lines("ConvLict.txt", &crlf),
                 QStringList({kProcess1 + "1234" + "2" + kCnpj + pad("FORNECEDOR UM LTDA", 50) +
                                  "05032011" + "201102",
                              kProcess1 + "1234" + "1" + kBadCpf + pad("JOAO DA SILVA", 50) +
                                  "05032011" + "201102",
                              kProcess1 + "1234" + "1" + spaces(14) + pad("SEM DOCUMENTO", 50) +
                                  "05032011" + "201102",
                              kProcess4 + "1234" + "1" + kBadCpf + pad("JOAO DA SILVA", 50) +
                                  spaces(8) + "201103"}));
        // ConvLict's lines end with CR LF.
        QVERIFY(crlf);

        // SUBEM 1 wins even without a price; no price otherwise is 6; a price is 2.
        QCOMPARE(fx.lines("Cotacao.txt"),
                 QStringList({kProcess1 + "1234" + kCnpj + "     1" + spaces(32) + "1" + "201102" +
                                  "0000000000001234",
                              kProcess1 + "1234" + kCnpj + "     2" + spaces(32) + "2" + "201102" +
                                  "0000000000000500",
                              kProcess1 + "1234" + kBadCpf + "     1" + spaces(32) + "1" +
                                  "201102" + "0000000000000000",
                              kProcess1 + "1234" + kBadCpf + "     2" + spaces(32) + "6" +
                                  "201102" + "0000000000000000",
                              kProcess1 + "1234" + spaces(14) + "     2" + spaces(32) + "2" +
                                  "201102" + "0000000000000450",
                              kProcess4 + "1234" + kBadCpf + "     1" + spaces(32) + "1" +
                                  "201103" + "0000000000000999"}));

        // Closed in March, awarded or not; the reference month is the closing date's.
        QCOMPARE(sorted(fx.lines("ItemLic.txt")),
                 sorted({"1234" + kProcess1 + "     1" + pad("PAPEL A4 RESMA", 60) + "10032011" +
                             "0000000000001050" + "201103" + "RES",
                         "1234" + kProcess1 + "     2" + pad("CANETA AZUL", 60) + "10032011" +
                             "0000000000000300" + "201103" + "UN ",
                         "1234" + kProcess2 + "     1" + pad("PAPEL A4 RESMA", 60) + "20032011" +
                             "0000000000000200" + "201103" + "RES",
                         "1234" + kProcess4 + "     1" + pad("PAPEL A4 RESMA", 60) + "31032011" +
                             "0000000000000100" + "201103" + "RES"}));

        // The participant's name as registered for the process; "S" only for status A.
        QCOMPARE(fx.lines("PartLic.txt"),
                 QStringList({kProcess1 + "1234" + "2" + kCnpj + "3" +
                                  pad("FORNECEDOR UM MATRIZ", 50) + spaces(14) + "201102" + "S",
                              kProcess1 + "1234" + "1" + kBadCpf + "3" + pad("JOAO DA SILVA", 50) +
                                  spaces(14) + "201102" + "N",
                              kProcess1 + "1234" + "1" + spaces(14) + "3" +
                                  pad("SEM DOCUMENTO", 50) + spaces(14) + "201102" + "N",
                              kProcess2 + "1234" + "2" + kCnpj + "3" + pad("FORNECEDOR UM", 50) +
                                  spaces(14) + "201103" + "S"}));

        // CON4 is a space and 1; a modality or judgement outside the tables gets no code.
        QCOMPARE(
            sorted(fx.lines("Licitaca.txt")),
            sorted({"1234" + kProcess1 + "10032011" + spaces(8) + pad("122011", 40) + spaces(50) +
                        pad("AQUISICAO DE MATERIALDE ESCRITORIO", 300) + spaces(16) + " 1" +
                        spaces(18) + pad("PA1232011", 16) + "201102" + "0000000001234567" + "2" +
                        "9" + "1" + spaces(16) + "12032011" + spaces(50) + "15022011",
                    "1234" + kProcess4 + "31032011" + spaces(8) + spaces(40) + spaces(50) +
                        spaces(300) + spaces(16) + spaces(2) + spaces(18) + spaces(16) + "201103" +
                        "0000000000000000" + " " + "9" + "1" + spaces(16) + spaces(8) + spaces(50) +
                        "01032011"}));

        // Numbered 1 to n across the file, in the order read.
        const QStringList publications = fx.lines("PubLic.txt");
        // Three publications fall in March: 001 and 002, and 003, which closed in February but was
        // published on 1 March. 004 has no DTPUB, 005 lies on destination 02 and 006 belongs to
        // entity 1.
        QCOMPARE(publications.size(), 3);
        QStringList numbers;
        QStringList withoutNumbers;
        for (const QString& line : publications) {
            // The six-character sequence number sits at offset 48, after the 36-character process,
            // the four-character code and the eight-character date.
            numbers << line.mid(48, 6);
            // The line without its number, so the other fields can be compared in any order.
            withoutNumbers << line.left(48) + line.mid(54);
        }
        // Numbers follow the order written, so they are checked in file order even though the rest
        // is compared sorted.
        QCOMPARE(numbers, QStringList({"     1", "     2", "     3"}));
        QCOMPARE(sorted(withoutNumbers),
                 sorted({kProcess1 + "1234" + "05032011" + pad("DIARIO OFICIAL", 50) + "201103",
                         kProcess2 + "1234" + "20032011" + pad("JORNAL DA CIDADE", 50) + "201103",
                         pad("003/2011", 36) + "1234" + "01032011" + spaces(50) + "201103"}));

        // Fixed line widths per file; ConvLict's 119, for instance, is 36+4+1+14+50+8+6.
        const QMap<QString, int> lengths = {{"ConvLict.txt", 119}, {"Cotacao.txt", 115},
                                            {"ItemLic.txt", 139},  {"PartLic.txt", 127},
                                            {"Licitaca.txt", 605}, {"PubLic.txt", 110}};
        // Every written line must have its file's width, and each file's finished row must count
        // exactly the lines written.
        for (auto it = lengths.begin(); it != lengths.end(); ++it) {
            for (const QString& line : fx.lines(it.key()))
                QCOMPARE(line.size(), it.value());
            const FileStatusRow* row = fx.observer.finishedRow(it.key());
            // A file with no finished row fails here, named in the message, before its row is
            // dereferenced.
            QVERIFY2(row, qPrintable(it.key()));
            QCOMPARE(row->records, qint64(fx.lines(it.key()).size()));
        }

        // ConvLict turns to "with errors"; PartLic logs the same suppliers and stays generated.
        QCOMPARE(int(fx.observer.finishedRow("ConvLict.txt")->state),
                 int(FileState::GeneratedWithErrors));
        // The other five files end Generated, Cotacao among them, even though it writes supplier
        // 20's document and supplier 30's blank one.
        for (const char* file :
             {"Cotacao.txt", "ItemLic.txt", "PartLic.txt", "Licitaca.txt", "PubLic.txt"})
            QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::Generated));

        // The solution text shared by all four expected entries; the MODULO entries append a
        // closing quote and a space to it.
        const QString convFix =
            QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - "
                           "\"FORNECEDORES");
        // The expected log, in order: ConvLict's entries for suppliers 20 and 30, then the two
        // MODULO entries for the same suppliers. Supplier 10 gets no entry.
        QList<ErrorEntry> expected;
        for (const char* id : {"20", "30"}) {
            expected << ErrorEntry{19,
                                   "E",
                                   "LICITACOES CONVIDADOS",
                                   id,
                                   QStringLiteral("CPF/CNPJ INVALIDO (COD. %1)").arg(id),
                                   convFix};
        }
        for (const char* id : {"20", "30"}) {
            expected << ErrorEntry{45,
                                   "E",
                                   "MODULO",
                                   id,
                                   QStringLiteral("CPF/CNPJ INVALIDO (COD. %1)").arg(id),
                                   convFix + QStringLiteral("\" ")};
        }
        // Checking the size first makes a missing or extra entry fail before the field-by-field
        // comparison, which goes by position.
        QCOMPARE(fx.log->entries().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const ErrorEntry& e = fx.log->entries().at(i);
            QCOMPARE(e.SEQ, expected[i].SEQ);
            QCOMPARE(e.STATUS, expected[i].STATUS);
            QCOMPARE(e.TIPO, expected[i].TIPO);
            QCOMPARE(e.ID, expected[i].ID);
            QCOMPARE(e.ERRO, expected[i].ERRO);
            QCOMPARE(e.SOLUCAO, expected[i].SOLUCAO);
        }
        // The logged entries set HouveErro even though the run still finishes.
        QVERIFY(outcome.HouveErro);
    }

    void otherDestination()
    {
        ExportFixture fx;
        addPurchasing(fx);
        // Destination 02 leaves only process 005, whose single item sits on cost centre 2.
        fx.parameters.destination = QStringLiteral("02");
        fx.tickOnly(kFiles);
        fx.run();
        QCOMPARE(fx.lines("Licitaca.txt").size(), 1);
        // Offset 4 is the process field, after the four-character code.
        QCOMPARE(fx.lines("Licitaca.txt").first().mid(4, 36), pad("005/2011", 36));
        // Offset 462 is 4+36+8+8+40+50+300+16, the two-character modality field, where CCO2 gives
        // " 5". For 004 in the entity-2 run this field is blank.
        QCOMPARE(fx.lines("Licitaca.txt").first().mid(462, 2), QStringLiteral(" 5"));
        // Offset 520 is the one-character judgement field, where "Tecnica e Preco" gives 7. For
        // 004, whose judgement is written in lower case, it stays blank.
        QCOMPARE(fx.lines("Licitaca.txt").first().mid(520, 1), QStringLiteral("7"));
        // Process 005 has no DTPUB, so the date is eight spaces, and its month 201103 comes from
        // DATAE.
        QCOMPARE(fx.lines("ConvLict.txt"),
                 QStringList{pad("005/2011", 36) + "1234" + "2" + kCnpj +
                             pad("FORNECEDOR UM LTDA", 50) + spaces(8) + "201103"});
        QCOMPARE(fx.lines("PartLic.txt").size(), 1);
        // With no publication for 005, PubLic is not created, and its row reports NoData.
        QVERIFY(!fx.exists("PubLic.txt"));
        QCOMPARE(int(fx.observer.finishedRow("PubLic.txt")->state), int(FileState::NoData));
        // Suppliers 20 and 30 take no part in 005, so nothing is logged.
        QVERIFY(fx.log->isEmpty());
    }

    void entityOneTakesEveryCostCentre()
    {
        ExportFixture fx;
        addPurchasing(fx);
        fx.parameters.entity = QStringLiteral("1");
        fx.parameters.destination = QStringLiteral("01"); // not consulted for entity 1
        fx.tickOnly(kFiles);
        // Records each shown statement by title, for the checks below.
        SqlRecorder recorder;
        fx.run(recorder);

        // Cost centres 4 (destination 09) and 5 (no destination) both count; the cost centre
        // of no entity brings process 001's item of supplier 30 into the files that allow it.
        QCOMPARE(fx.lines("ConvLict.txt"),
                 QStringList({kProcess1 + "1234" + "1" + spaces(14) + pad("SEM DOCUMENTO", 50) +
                                  "05032011" + "201102",
                              pad("006/2011", 36) + "1234" + "2" + kCnpj +
                                  pad("FORNECEDOR UM LTDA", 50) + "03032011" + "201103",
                              pad("006/2011", 36) + "1234" + "1" + kBadCpf +
                                  pad("JOAO DA SILVA", 50) + "03032011" + "201103"}));
        // Licitaca filters on C.EMPRESA = '1' with no no-entity alternative, so 001's item on cost
        // centre 3 adds nothing here and only 006 remains.
        const QStringList processes = fx.lines("Licitaca.txt");
        QCOMPARE(processes.size(), 1);
        QCOMPARE(processes.first().mid(4, 36), pad("006/2011", 36));
        QCOMPARE(processes.first().mid(462, 2), QStringLiteral("10")); // TOM3
        // "Melhor Tecnica" gives 4 in the judgement field.
        QCOMPARE(processes.first().mid(520, 1), QStringLiteral("4"));
        // PubLic also compares the entity alone, so 001's March publication is left out and 006 is
        // numbered 1, with publisher DOM padded to 50.
        QCOMPARE(fx.lines("PubLic.txt"), QStringList{pad("006/2011", 36) + "1234" + "03032011" +
                                                     "     1" + pad("DOM", 50) + "201103"});
        // Three items: 006's items 1 and 2, plus 001's item 2, reached through cost centre 3.
        QCOMPARE(sorted(fx.lines("ItemLic.txt")).size(), 3);

        // For entity 1, each file's shown statement must exist and leave the destination out
        // entirely.
        for (const char* file : {"ConvLict.txt", "Cotacao.txt", "ItemLic.txt", "PartLic.txt",
                                 "Licitaca.txt", "PubLic.txt"}) {
            const QString sql = shownFor(recorder, file);
            QVERIFY2(!sql.isEmpty(), file);
            QVERIFY2(!sql.contains(QStringLiteral("destino"), Qt::CaseInsensitive), file);
        }
        // Compared with the entity-2 Licitaca statement in statementsShown, the destination
        // condition is gone and the entity is written as '1'.
        QCOMPARE(shownFor(recorder, "Licitaca.txt"),
                 QStringLiteral(
                     "SELECT DISTINCT   A.PROCLIC AS NUMLIC, A.MODLIC, A.DISCR7,A.DTENC, "
                     "A.NROPUBL, "
                     "A.DISCR, A.NUMPRO,   EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM "
                     "A.DATAE) AS MES,   A.VALOR, A.DTHOM, A.DATAE FROM   CADPRO B   INNER JOIN "
                     "cadlic A on A.numlic = B.numlic   INNER JOIN centrocusto C on C.codccusto = "
                     "B.codccusto WHERE   A.DTADJ IS NOT NULL   AND C.EMPRESA = '1'   AND A.DTENC "
                     ">= '01.03.2011' AND A.DTENC <= '31.03.2011' "));
    }

    // The statements as the "SQL dos Arquivos" page shows them, destination written in.
    void statementsShown_data()
    {
        // Each row pairs a file with the statement its title shows when the destination is D'01.
        // The value appears quoted with the apostrophe doubled, as 'D''01', and every statement
        // limits dates to 01.03.2011 through 31.03.2011.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sql");
        // ConvLict takes cost centres of entity 2 or of no entity, requires DTADJ, filters DTENC
        // to March, and orders by process and then supplier.
        QTest::newRow("ConvLict")
            << "ConvLict.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC, DESFOR.INSMF, DESFOR.NOME, "
                   "CADLIC.DTPUB, "
                   "DESDIS.EMPRESA,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, EXTRACT(MONTH FROM "
                   "CADLIC.DATAE) AS MES,   DESFOR.CODIF FROM   CADPRO   INNER JOIN CADEST ON "
                   "CADPRO.CADPRO "
                   "= CADEST.CADPRO   INNER JOIN DESFOR ON DESFOR.CODIF  = CADPRO.CODIF   INNER "
                   "JOIN "
                   "CADLIC "
                   "ON CADLIC.NUMLIC = CADPRO.NUMLIC   LEFT  JOIN DESDIS ON DESDIS.FICHA  = "
                   "CADPRO.FICHA   "
                   "INNER JOIN centrocusto C on C.codccusto = CADPRO.codccusto WHERE   (C.EMPRESA "
                   "= 2 OR "
                   "C.EMPRESA IS NULL)   AND c.destino = 'D''01'   AND (CADLIC.DTADJ IS NOT NULL)  "
                   " AND "
                   "(CADLIC.DTENC >= '01.03.2011' AND CADLIC.DTENC <= '31.03.2011') ORDER BY "
                   "CADLIC.PROCLIC, DESFOR.CODIF");
        // Cotacao adds the item to the ordering and turns a missing SUBEM or VAUN1 into 0 within
        // the statement itself.
        QTest::newRow("Cotacao")
            << "Cotacao.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC, DESDIS.EMPRESA, DESFOR.INSMF, "
                   "CADPRO.ITEM, "
                   "COALESCE(CADPRO.SUBEM,0) AS SUBEM,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, "
                   "EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,   COALESCE(CADPRO.VAUN1,0) AS VAUN1 "
                   "FROM   "
                   "CADPRO   INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC   INNER JOIN "
                   "CADEST ON "
                   "CADPRO.CADPRO = CADEST.CADPRO   INNER JOIN DESFOR ON DESFOR.CODIF  = "
                   "CADPRO.CODIF   "
                   "LEFT  JOIN DESDIS ON DESDIS.FICHA  = CADPRO.FICHA   INNER JOIN centrocusto C "
                   "on "
                   "C.codccusto = CADPRO.codccusto WHERE   (C.EMPRESA = 2 OR C.EMPRESA IS NULL)   "
                   "AND "
                   "C.destino = 'D''01'   AND (CADLIC.DTADJ IS NOT NULL)   AND (CADLIC.DTENC >= "
                   "'01.03.2011' AND CADLIC.DTENC <= '31.03.2011') ORDER BY CADLIC.PROCLIC, "
                   "DESFOR.CODIF, "
                   "CADPRO.ITEM");
        // ItemLic requires DTENC rather than DTADJ, which is why unawarded process 002 appears in
        // it. Its year and month come from DTENC.
        QTest::newRow("ItemLic")
            << "ItemLic.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   D.EMPRESA, L.PROCLIC AS NUMLIC, A.ITEM, E.DISC1,   L.DTENC, "
                   "A.QUAN1, "
                   "E.UNID1,   EXTRACT(YEAR FROM L.DTENC) AS ANO, EXTRACT(MONTH FROM L.DTENC) AS "
                   "MES "
                   "FROM   "
                   "CADPRO A   INNER JOIN CADEST E ON E.CADPRO = A.CADPRO   INNER JOIN CADLIC L ON "
                   "L.NUMLIC "
                   "= A.NUMLIC   LEFT  JOIN DESDIS D ON D.FICHA  = A.FICHA   INNER JOIN "
                   "centrocusto C on "
                   "C.codccusto = A.codccusto WHERE   (C.EMPRESA = 2 OR C.EMPRESA IS NULL)   AND "
                   "C.destino "
                   "= 'D''01'   AND (L.DTENC IS NOT NULL)   AND (L.DTENC >= '01.03.2011' AND "
                   "L.DTENC <= "
                   "'31.03.2011')");
        // PartLic starts from PROLIC, so the name is the one registered for the process and the
        // participant kind is fixed at '3'. It compares c.empresa to '2' with no no-entity
        // alternative.
        QTest::newRow("PartLic")
            << "PartLic.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC,   DESFOR.INSMF, CAST('3' AS "
                   "VARCHAR(1)) "
                   "AS "
                   "PARTC,   PROLIC.NOME,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, EXTRACT(MONTH "
                   "FROM "
                   "CADLIC.DATAE) AS MES,   PROLIC.STATUS, DESFOR.CODIF FROM    PROLIC   INNER "
                   "JOIN "
                   "CADLIC "
                   "ON CADLIC.NUMLIC = PROLIC.NUMLIC   INNER JOIN DESFOR ON DESFOR.CODIF= "
                   "PROLIC.CODIF   "
                   "INNER JOIN CADPRO D on D.NUMLIC = CADLIC.NUMLIC   INNER JOIN centrocusto C on "
                   "C.codccusto = D.codccusto WHERE   (CADLIC.DTENC IS NOT NULL)   AND c.empresa = "
                   "'2'   "
                   "AND c.destino = 'D''01'   AND (CADLIC.DTENC >= '01.03.2011' AND CADLIC.DTENC "
                   "<= "
                   "'31.03.2011') ORDER BY CADLIC.PROCLIC, DESFOR.CODIF");
        // Licitaca requires DTADJ and compares the entity as the text '2'. The trailing space is
        // part of the expected text.
        QTest::newRow("Licitaca")
            << "Licitaca.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   A.PROCLIC AS NUMLIC, A.MODLIC, A.DISCR7,A.DTENC, A.NROPUBL, "
                   "A.DISCR, "
                   "A.NUMPRO,   EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS "
                   "MES,   "
                   "A.VALOR, A.DTHOM, A.DATAE FROM   CADPRO B   INNER JOIN cadlic A on A.numlic = "
                   "B.numlic   INNER JOIN centrocusto C on C.codccusto = B.codccusto WHERE   "
                   "A.DTADJ IS "
                   "NOT NULL   AND C.EMPRESA = '2'   AND c.destino = 'D''01'   AND A.DTENC >= "
                   "'01.03.2011' AND A.DTENC <= '31.03.2011' ");
        // PubLic filters and dates by DTPUB instead of DTENC, which is what brings in process 003.
        QTest::newRow("PubLic")
            << "PubLic.txt"
            << QStringLiteral(
                   "SELECT DISTINCT   A.PROCLIC AS NUMLIC, A.DTPUB, A.NOMPUBL,   EXTRACT(YEAR FROM "
                   "A.DTPUB) AS ANO, EXTRACT(MONTH FROM A.DTPUB) AS MES FROM   CADLIC A   INNER "
                   "JOIN "
                   "CADPRO B on B.numlic = A.numlic   INNER JOIN centrocusto C on C.codccusto = "
                   "B.codccusto WHERE   (A.DTPUB IS NOT NULL)   AND C.empresa = '2'   AND "
                   "c.destino = "
                   "'D''01'   AND (A.DTPUB >= '01.03.2011' AND A.DTPUB <= '31.03.2011')");
    }

    void statementsShown()
    {
        QFETCH(QString, file);
        QFETCH(QString, sql);
        ExportFixture fx;
        addPurchasing(fx);
        // A typed apostrophe is data, not statement text: the run finds nothing and goes on.
        fx.parameters.destination = QStringLiteral("D'01");
        // Ticking one file per row gives each statement its own run and recorder.
        fx.tickOnly({file});
        SqlRecorder recorder;
        const RunOutcome outcome = fx.run(recorder);
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        // qPrintable turns the row's file name into the char pointer that shownFor takes.
        QCOMPARE(shownFor(recorder, qPrintable(file)), sql);
        // No cost centre has destination D'01, so the file ends NoData instead of the run failing.
        QCOMPARE(int(recorder.finishedRow(file)->state), int(FileState::NoData));
    }

    // What goes to the database: the destination is a bound value; each file starts with an
    // empty filter.
    void destinationIsBound()
    {
        ExportFixture fx;
        // RunValues are built by hand: entity 2, destination 01, and the period of March 2011
        // taken from the month item and the year.
        RunValues run;
        run.parameters.entity = QStringLiteral("2");
        run.parameters.destination = QStringLiteral("01");
        run.period = periodOf(QStringLiteral(u"03 - Março"), QStringLiteral("2011"));
        ErrorLog log;
        // Every procurement layout is checked, with its writer looked up by name.
        for (const Layout& layout : procurementLayouts()) {
            const WriterEntry* entry = writerNamed(layout.writer);
            QVERIFY(entry);
            // A new WriterState for each statement built, so the one used for entity 2 carries
            // nothing into the entity-1 statement.
            WriterState state(layout, *entry, log, fx.db().connection());
            const SqlText sql = layout.statement(run, state);
            // The text holds a placeholder where the shown statement holds the quoted value, and
            // the literal '01' never appears.
            QVERIFY2(sql.text().contains(QStringLiteral("destino = ? ")), layout.writer);
            QVERIFY2(!sql.text().contains(QStringLiteral("'01'")), layout.writer);
            // The destination is the only bound value; the entity is written into the text.
            QCOMPARE(sql.params().size(), 1);

            run.parameters.entity = QStringLiteral("1");
            WriterState first(layout, *entry, log, fx.db().connection());
            // With entity 1 the destination is not consulted, so no value is bound.
            QCOMPARE(layout.statement(run, first).params().size(), 0);
            // Restores entity 2 for the next layout.
            run.parameters.entity = QStringLiteral("2");
        }
    }

    // The destination goes to the database as a value of the cost centres' column: one longer
    // than the column is refused by the database and the run ends with its message.
    void destinationLongerThanTheColumn()
    {
        ExportFixture fx;
        addPurchasing(fx);
        fx.parameters.destination = QStringLiteral("0123456789012345");
        fx.tickOnly(kFiles);
        const RunOutcome outcome = fx.run();
        // The run ends Failed rather than Finished, and its final message carries the database's
        // own error text under an error icon.
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
        QCOMPARE(int(outcome.finalMessage.icon), int(UserMessage::Icon::Error));
        QVERIFY(outcome.finalMessage.text.contains(QStringLiteral("string right truncation")));
    }
};

QTEST_GUILESS_MAIN(TestProcurementLayouts)
#include "tst_procurementlayouts.moc"
