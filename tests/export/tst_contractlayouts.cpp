// The contract files from a small fixture, line by line.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::sorted;
using sigfis::test::spaces;

namespace {

// Builds one CONTRATOS insert. The template quotes codigo; every other argument is raw SQL, quoted
// by the caller or NULL. rest must hold the eight values for the listed columns as one SQL
// fragment, and empty means all eight are NULL. A single multi-argument arg fills %1 to %6 in one
// pass, so no value's text is substituted again.
QString contract(const QString& codigo, const QString& empresa, const QString& codif,
                 const QString& vigeni, const QString& tipoco, const QString& rest = {})
{
    // rest: NPROLI, OBJETO, DTASSI, VIGENF, VEICPUB, DTPUBL, VALCON, FLEGAL
    const QString more =
        rest.isEmpty() ? QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") : rest;
    return QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, VIGENI, TIPOCO, NPROLI, "
                          "OBJETO, DTASSI, VIGENF, VEICPUB, DTPUBL, VALCON, FLEGAL) VALUES ('%1', "
                          "%2, %3, %4, %5, %6)")
        .arg(codigo, empresa, codif, vigeni, tipoco, more);
}

// Builds a commitment of the given contract on a budget line. %1 fills both PKEMP and NEMPG; the
// creditor is 10, the amount 1, and the date January 2011. As the tests show, that January date
// does not keep a contract out of the March or April file. What decides is the contract's own
// VIGENI month, and it needs at least one commitment.
QString commitment(int pkemp, const QString& contrato, int ficha)
{
    return QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CONTRATO) "
                          "VALUES (%1, %1, %2, 10, '2011-01-10', 1, '%3')")
        .arg(pkemp)
        .arg(ficha)
        .arg(contrato);
}

void addContracts(ExportFixture& fx)
{
    // Contracts differ by VIGENI month, entity, creditor and TIPOCO, and T1 to T8 exist only to
    // check how each TIPOCO is written. Budget lines carry PROJATIV '1.002', '0.005' and 'a.001',
    // so each form shows up in a line. CONTRATOSADITAMENTO and CADFISCAL are filled by position.
    // Amendment values run: contract, number, description, start, end, value.
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1.002', 'CONSTRUCAO')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('0.005', 'ENCARGOS')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('a.001', 'COM LETRA')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, ELEMENTO, CATEC, FONCODIGO, EXTRA) VALUES (1, 2, '1', '02', '02.01.001', '04', "
        "'122', '12', '1.002', '3.3.90.39', '3.3.90.39.99', '0100', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, ELEMENTO, CATEC, FONCODIGO, EXTRA) VALUES (2, 2, '1', '02', '02.02.001', '10', "
        "'301', '0020', '0.005', '3.1.90.11', '3.1.90.11.00', '0200', 'N')",
        // A line of no entity: its contracts come in whatever their own entity.
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, ELEMENTO, CATEC, FONCODIGO, EXTRA) VALUES (3, NULL, '1', '02', '02.01.001', "
        "'04', '122', '0001', 'a.001', '3.3.90.30', '3.3.90.30.00', '0100', 'N')",
        QStringLiteral(u"INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES "
                       u"(10, 'Construtora Água Ltda', '11.222.333/0001-81')"),
        QStringLiteral(u"INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES "
                       u"(11, 'José da Silva', '123.456.789-09')"),
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (12, 'SEM DOCUMENTO', '')",
        contract("CT-01", "2", "10", "'2011-03-02'", "'6'",
                 QStringLiteral(u"'0012/2011', 'Obra da escola', '2011-03-01', '2011-12-31', "
                                u"'Diário Oficial', '2011-03-03', 150000.00, 'Lei 8.666/93'")),
        // Valid in the month but without commitments: not written.
        contract("CT-02", "2", "10", "'2011-03-05'", "'5'"),
        contract("CT-03", "1", "11", "'2011-03-31'", "NULL",
                 QStringLiteral(u"NULL, 'Serviço', '2011-03-30', NULL, NULL, NULL, 999.99, NULL")),
        contract("CT-04", "2", "10", "'2011-04-01'", "'1'"),
        contract("CT-05", "2", "12", "'2011-03-15'", "''"),
        contract("T1", "2", "10", "'2011-03-10'", "'1'"),
        contract("T2", "2", "10", "'2011-03-10'", "'2'"),
        contract("T3", "2", "10", "'2011-03-10'", "'3'"),
        contract("T4", "2", "10", "'2011-03-10'", "'4'"),
        contract("T7", "2", "10", "'2011-03-10'", "'7'"),
        contract("T8", "2", "10", "'2011-03-10'", "'8'"),
        // Two commitments of CT-01 on the same line give one line.
        commitment(1, "CT-01", 1),
        commitment(2, "CT-01", 1),
        commitment(3, "CT-01", 2),
        commitment(4, "CT-03", 3),
        commitment(5, "CT-04", 1),
        commitment(6, "CT-05", 1),
        commitment(11, "T1", 1),
        commitment(12, "T2", 1),
        commitment(13, "T3", 1),
        commitment(14, "T4", 1),
        commitment(17, "T7", 1),
        commitment(18, "T8", 1),
        "INSERT INTO CONTRATOSADITAMENTO VALUES ('CT-01', 'T-01/2011', "
        "'Prorrogação de prazo', '2011-03-10', '2012-03-10', NULL)",
        "INSERT INTO CONTRATOSADITAMENTO VALUES ('CT-03', '2', "
        "'Acréscimo', '2011-03-20', NULL, 500.50)",
        // Another month; a contract without commitments.
        "INSERT INTO CONTRATOSADITAMENTO VALUES ('CT-01', '3', 'X', '2011-04-10', NULL, 1)",
        "INSERT INTO CONTRATOSADITAMENTO VALUES ('CT-02', '1', 'X', '2011-03-10', NULL, 1)",
        QStringLiteral(u"INSERT INTO CADFISCAL VALUES ('F1', 'João Engenheiro', 'CREA-RJ 12345', "
                       u"'123.456.789-09')"),
        "INSERT INTO CADFISCAL VALUES ('F2', 'MARIA', NULL, NULL)",
    });
}

// Start of both CT-01 lines. NPROLI '0012/2011' loses its slash, and the CNPJ loses its
// punctuation with person kind '2'. Names and the publication vehicle are upper-cased without
// accents. VALCON 150000.00 becomes sixteen digits of cents, and VIGENI comes near the end as
// 02032011.
const QString kCt01Head = "1234" + pad("00122011", 36) + pad("CT-01", 16) + " 1" +
                          pad("OBRA DA ESCOLA", 100) + "2" + "11222333000181" +
                          pad("CONSTRUTORA AGUA LTDA", 50) + "01032011" + "31122011" +
                          pad("DIARIO OFICIAL", 50) + "03032011" + "0000000015000000" + "201103" +
                          spaces(30) + "02032011" + spaces(16);

} // namespace

class TestContractLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contracts()
    {
        ExportFixture fx;
        addContracts(fx);
        fx.tickOnly({"Contrato.txt"});
        fx.run();

        bool crlf = false;
        const QStringList lines = fx.lines("Contrato.txt", &crlf);
        QVERIFY(crlf);
        for (const QString& line : lines)
            QCOMPARE(line.size(), 419);
        QCOMPARE(int(fx.observer.finishedRow("Contrato.txt")->state), int(FileState::Generated));

        // Lines of T1 to T8 are set aside: columns 41 to 56 hold the contract code, and only the
        // type field of those lines is checked below.
        QStringList golden;
        for (const QString& line : lines) {
            if (!line.mid(40, 16).startsWith(QLatin1Char('T')))
                golden << line;
        }
        // Contract type 6 is " 4"; 1.002 is action kind 1, 0.005 kind 3, a letter a space.
        // TIPOCO empty or NULL is 17; a document of 11 digits or none is person kind 1.
        QCOMPARE(
            sorted(golden),
            sorted({kCt01Head + " 102" + "   7" + "  12" + "1" + " " + "1002" + " " + "  339039" +
                        "0100" + "2011" + "04" + " 122" + "2" + " 4" + "NN",
                    kCt01Head + " 102" + " 020" + "0020" + "3" + " " + "0005" + " " + "  319011" +
                        "0200" + "2011" + "10" + " 301" + "2" + " 4" + "NN",
                    "1234" + spaces(36) + pad("CT-03", 16) + " 1" + pad("SERVICO", 100) + "1" +
                        "12345678909   " + pad("JOSE DA SILVA", 50) + "30032011" + spaces(8) +
                        spaces(50) + spaces(8) + "0000000000099999" + "201103" + spaces(30) +
                        "31032011" + spaces(16) + " 102" + "   7" + "0001" + " " + " " + " 001" +
                        " " + "  339030" + "0100" + "2011" + "04" + " 122" + "2" + "17" + "NN",
                    "1234" + spaces(36) + pad("CT-05", 16) + " 1" + spaces(100) + "1" + spaces(14) +
                        pad("SEM DOCUMENTO", 50) + spaces(8) + spaces(8) + spaces(50) + spaces(8) +
                        "0000000000000000" + "201103" + spaces(30) + "15032011" + spaces(16) +
                        " 102" + "   7" + "  12" + "1" + " " + "1002" + " " + "  339039" + "0100" +
                        "2011" + "04" + " 122" + "2" + "17" + "NN"}));

        // Collects the two-column type field (columns 416 and 417) of each T contract, keyed by
        // its trimmed code.
        QMap<QString, QString> types;
        for (const QString& line : lines) {
            const QString code = line.mid(40, 16).trimmed();
            if (code.startsWith(QLatin1Char('T')))
                types.insert(code, line.mid(415, 2));
        }
        // TIPOCO '1' to '4', '7' and '8' as written. '6' is covered by CT-01, and '5' by CT-02,
        // which has no commitment and is not written.
        const QMap<QString, QString> expected{{"T1", " 2"}, {"T2", "14"}, {"T3", "15"},
                                              {"T4", " 9"}, {"T7", "17"}, {"T8", " 3"}};
        QCOMPARE(types, expected);
    }

    void amendments()
    {
        ExportFixture fx;
        addContracts(fx);
        fx.tickOnly({"AdCont.txt"});
        fx.run();

        bool crlf = false;
        const QStringList lines = fx.lines("AdCont.txt", &crlf);
        QVERIFY(crlf);
        for (const QString& line : lines)
            QCOMPARE(line.size(), 460);
        // CT-01's amendment: number 'T-01/2011' loses its hyphen and slash, the NULL value becomes
        // sixteen zeros, and the publication data repeat the contract's. Like the contract, it is
        // written once per budget line with commitments.
        const QString ct01 = "1234" + pad("CT-01", 26) + pad("T012011", 16) +
                             pad("PRORROGACAO DE PRAZO", 50) + spaces(50) + "10032011" +
                             "10032012" + pad("DIARIO OFICIAL", 50) + "03032011" +
                             "0000000000000000" + spaces(120) + "201103" + "10032011" + " 102";
        // FLEGAL 'Lei 8.666/93' comes out as 'LEI 8.66693', with the slash gone and the dot kept.
        // CT-03's NULL FLEGAL is 50 blanks, and its budget line turns 'a.001' into 'A.00'.
        const QString law = pad("LEI 8.66693", 50) + "S" + "2011" + "00  ";
        // A programme 12 is "12  "; the project/activity is cleaned and cut: 1.002 gives 1.00.
        QCOMPARE(
            sorted(lines),
            sorted({ct01 + "   7" + "12  " + "1" + "1.00" + law + "04" + "33903999" + "122 ",
                    ct01 + " 020" + "0020" + "3" + "0.00" + law + "10" + "31901100" + "301 ",
                    "1234" + pad("CT-03", 26) + pad("2", 16) + pad("ACRESCIMO", 50) + spaces(50) +
                        "20032011" + spaces(8) + spaces(50) + spaces(8) + "0000000000050050" +
                        spaces(120) + "201103" + "20032011" + " 102" + "   7" + "0001" + "A" +
                        "A.00" + spaces(50) + "S" + "2011" + "00  " + "04" + "33903000" + "122 "}));
        // The April amendment and the one for CT-02, which has no commitments, are not in the
        // file.
        QCOMPARE(int(fx.observer.finishedRow("AdCont.txt")->state), int(FileState::Generated));
    }

    void inspectors()
    {
        ExportFixture fx;
        addContracts(fx);
        fx.parameters.monthItem = QStringLiteral("07 - Julho"); // every inspector, any month
        fx.tickOnly({"Fiscal.txt"});
        fx.run();
        bool crlf = false;
        // The registration 'CREA-RJ 12345' loses its hyphen but keeps its space. The CPF is
        // stripped to 11 digits and padded to 20, and F2's NULL registration and document are
        // blanks.
        QCOMPARE(sorted(fx.lines("Fiscal.txt", &crlf)),
                 sorted({"1234" + pad("F1", 10) + pad("JOAO ENGENHEIRO", 50) +
                             pad("CREARJ 12345", 16) + "12345678909" + spaces(9),
                         "1234" + pad("F2", 10) + pad("MARIA", 50) + spaces(16) + spaces(20)}));
        QVERIFY(crlf);
    }

    void monthsWithOneContractOrNone()
    {
        {
            // April: one contract, so a one-line file.
            ExportFixture fx;
            addContracts(fx);
            fx.parameters.monthItem = QStringLiteral("04 - Abril");
            fx.tickOnly({"Contrato.txt"});
            fx.run();
            const QStringList lines = fx.lines("Contrato.txt");
            // CT-04 is the only contract starting in April. Its TIPOCO '1' gives ' 2', as for T1,
            // and the status row counts one record.
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first().mid(40, 16), pad("CT-04", 16));
            QCOMPARE(lines.first().mid(415, 2), QStringLiteral(" 2"));
            QCOMPARE(fx.observer.finishedRow("Contrato.txt")->records, qint64(1));
        }
        {
            ExportFixture fx;
            addContracts(fx);
            // May has no contract or amendment, so neither file is created, each gets NoData, and
            // the run reports no error.
            fx.parameters.monthItem = QStringLiteral("05 - Maio");
            fx.tickOnly({"Contrato.txt", "AdCont.txt"});
            const RunOutcome outcome = fx.run();
            for (const char* file : {"Contrato.txt", "AdCont.txt"}) {
                QVERIFY(!fx.exists(file));
                QCOMPARE(int(fx.observer.finishedRow(file)->state), int(FileState::NoData));
            }
            QVERIFY(!outcome.HouveErro);
        }
    }
};

QTEST_GUILESS_MAIN(TestContractLayouts)
#include "tst_contractlayouts.moc"
