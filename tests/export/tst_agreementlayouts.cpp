// The agreement files from a small fixture, line by line.

#include "ExportFixture.h"
#include "GoldenLines.h"
#include "app/text/TextHelpers.h"

#include <QtTest>

using namespace sigfis;
using sigfis::test::ExportFixture;
using sigfis::test::pad;
using sigfis::test::RecordingObserver;
using sigfis::test::sorted;
using sigfis::test::spaces;

namespace {

// The three agreement files every test here ticks together.
const QStringList kFiles = {"Convenio.txt", "AdConv.txt", "PartConv.txt"};

// 8 + 312 = 320 characters, more than the 300 the amendment file keeps, so the cut is exercised.
const QString kLongDescription = QStringLiteral("Aditivo ") + QString(312, QLatin1Char('a'));

// Agreements: 1 dated in March on link 001/001 (three commitments, two on the same line, and
// two revenue lines of the entity); 2 dated in February on link 002/002 with amendments in
// March and April; 3 dated in March on link 003/003 whose commitment's line has a
// project/activity beginning with a letter; 4 dated in March with nothing on its link.
void addAgreements(ExportFixture& fx)
{
    fx.db().run({
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO TABPROJATIV VALUES ('2.015', 'MANUTENCAO', '2')",
        "INSERT INTO TABPROJATIV VALUES ('0.003', 'OPERACAO ESPECIAL', '3')",
        "INSERT INTO TABPROJATIV VALUES ('a.001', 'LETRA', '2')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO) VALUES "
        "(11, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.50.43.00', '0100')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO) VALUES "
        "(12, NULL, '1', '02', '02.02.001', '10', '301', '0002', '0.003', '3.3.90.39.99', '0200')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO) VALUES "
        "(13, 3, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.50.43.00', '0100')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO) VALUES "
        "(14, 2, '1', '02', '02.01.001', '12', '361', '0003', 'a.001', '3.3.90.30', '0100')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (40, 'Associação de Pais', "
        "'11.222.333/0001-81')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (41, 'Maria Souza', '123.456.789-09')",
        QStringLiteral(u"INSERT INTO CADCONV (CONVENIO, NUMCONV, EMPRESA, CODIF, NOME, ESPECIF, "
                       u"DATA, DTVENC, DTPUB, LEGISLACAONUM, VALOR, FONCODIGO, VINGRUPO, "
                       u"VINCODIGO)"
                       u" VALUES (1, '001/2011', 2, 40, 'Concedente', 'Convênio para' || "
                       u"ASCII_CHAR(13) || ASCII_CHAR(10) || 'transporte escolar', '2011-03-15', "
                       u"'2012-03-14', '2011-03-16', 'Lei 123/2011', 50000.00, '0300', '001', "
                       u"'001')"),
        "INSERT INTO CADCONV (CONVENIO, NUMCONV, EMPRESA, CODIF, NOME, ESPECIF, DATA, DTVENC, "
        "DTPUB, LEGISLACAONUM, VALOR, FONCODIGO, VINGRUPO, VINCODIGO) VALUES (2, '002/2011', 2, "
        "41, 'Convenente', 'Reforma', '2011-02-10', '2011-12-31', '2011-02-11', 'Decreto 9', "
        "1000.00, '0400', '002', '002')",
        "INSERT INTO CADCONV (CONVENIO, NUMCONV, EMPRESA, CODIF, DATA, VALOR, VINGRUPO, "
        "VINCODIGO) VALUES (3, '003/2011', 2, 41, '2011-03-20', 10.00, '003', '003')",
        "INSERT INTO CADCONV (CONVENIO, NUMCONV, EMPRESA, CODIF, DATA, VALOR, VINGRUPO, "
        "VINCODIGO) VALUES (4, '004/2011', 2, 41, '2011-03-21', 10.00, '004', '004')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (1, 11, '001', '001')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (2, 11, '001', '001')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (3, 12, '001', '001')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (4, 13, '001', '001')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (5, 11, '002', '002')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (6, 14, '002', '002')",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (7, 14, '003', '003')",
        "INSERT INTO CADCONVADITAMENTO VALUES (1, '01', 'Prazo prorrogado', '2011-03-25', "
        "'2012-06-30', 1000.00)",
        QStringLiteral("INSERT INTO CADCONVADITAMENTO VALUES (2, '01', '") + kLongDescription +
            QStringLiteral("', '2011-03-02', NULL, -500.00)"),
        "INSERT INTO CADCONVADITAMENTO VALUES (2, '02', 'Abril', '2011-04-01', NULL, 1.00)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) VALUES (21, 2, '001', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) VALUES (22, 2, '001', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) VALUES (23, 3, '001', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) VALUES (24, 2, '002', '002')",
    });
}

// The statements as shown on the "SQL dos Arquivos" page, by title.
struct SqlRecorder : RecordingObserver {
    // Statement text by the title that was current when it was logged.
    QMap<QString, QString> shown;
    // Set by titleChanged, which must come before sqlLogged for the statement to land under the
    // right title.
    QString current;
    void titleChanged(const QString& title) override { current = title; }
    void sqlLogged(const QString& lines) override
    {
        // Keeps what follows the first "\n \n" (indexOf plus its three characters) and drops the
        // final character.
        QString sql = lines.mid(lines.indexOf(QStringLiteral("\n \n")) + 3);
        sql.chop(1);
        shown.insert(current, sql);
    }
};

} // namespace

class TestAgreementLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void march()
    {
        ExportFixture fx;
        addAgreements(fx);
        fx.tickOnly(kFiles);
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

        // One line per commitment on the link: the two on line 11 are identical. The line of
        // entity 3 is left out; the line of no entity is taken.
        const QString agreement1 =
            "1234" + pad("0012011", 16) + spaces(16) + pad("CONVENIO PARATRANSPORTE ESCOLAR", 60) +
            spaces(50) + "15032011" + "14032012" + pad("LEI 1232011", 26) + spaces(8) + spaces(50) +
            "16032011" + "0000000005000000" + "1 " + spaces(30) + "201103" + "15032011";
        // ORGAO is PODER||ORGAO, so '1'||'02' gives ' 102'. The unit is CODAUDESP 7 right-aligned
        // in four characters. '2.015' becomes '2015' and CATEC '3.3.50.43.00' becomes '33504300'.
        const QString line11 = agreement1 + " 102" + "   7" + "0001" + "2" + "2015" + "33504300" +
                               "0100" + "20" + "04" + " 122" + " ";
        // Unit 02.02.001 has no CODAUDESP, so the first four characters of CODLO, '02.0', lose the
        // dot and come out as ' 020'.
        const QString line12 = agreement1 + " 102" + " 020" + "0002" + "3" + "0003" + "33903999" +
                               "0200" + "20" + "10" + " 301" + " ";
        // A project/activity beginning with a letter: no digit, a space.
        const QString agreement3 = "1234" + pad("0032011", 16) + spaces(16) + spaces(60) +
                                   spaces(50) + "20032011" + spaces(8) + spaces(26) + spaces(8) +
                                   spaces(50) + spaces(8) + "0000000000001000" + "1 " + spaces(30) +
                                   "201103" + "20032011" + " 102" + "   7" + "0003" + " " + " 001" +
                                   "  339030" + "0100" + "20" + "12" + " 361" + " ";
        bool crlf = false;
        QCOMPARE(sorted(fx.lines("Convenio.txt", &crlf)),
                 sorted({line11, line11, line12, agreement3}));
        QVERIFY(crlf);

        // One line per distinct amendment and appropriation data. The end date keeps its day
        // and month with the fiscal year; without one, four spaces. A description is cut to 300.
        const QString amendment1 = "1234" + pad("1", 16) + pad("01", 16) + spaces(16) +
                                   pad("PRAZO PRORROGADO", 300) + spaces(50) + "25032011" +
                                   "30062011" + pad("LEI 1232011", 100) + spaces(8) + spaces(50) +
                                   "16032011" + "0000000000100000" + "1 " + spaces(30) + "201103" +
                                   "25032011" + spaces(120);
        // -500.00 gives '-000000000050000'. A NULL end date gives four spaces before the year, and
        // the description is uppercased and cut to 300.
        const QString amendment2 = "1234" + pad("2", 16) + pad("01", 16) + spaces(16) +
                                   kLongDescription.toUpper().left(300) + spaces(50) + "02032011" +
                                   "    2011" + pad("DECRETO 9", 100) + spaces(8) + spaces(50) +
                                   "11022011" + "-000000000050000" + "1 " + spaces(30) + "201103" +
                                   "02032011" + spaces(120);
        QCOMPARE(sorted(fx.lines("AdConv.txt")),
                 sorted({amendment1 + " 102" + "   7" + "0001" + "2" + "2015" + "33504300" +
                             "0300" + "2011" + "04" + " 122",
                         amendment1 + " 102" + " 020" + "0002" + "3" + "0003" + "33903999" +
                             "0300" + "2011" + "10" + " 301",
                         amendment2 + " 102" + "   7" + "0001" + "2" + "2015" + "33504300" +
                             "0400" + "2011" + "04" + " 122",
                         amendment2 + " 102" + "   7" + "0003" + "A" + " 001" + "  339030" +
                             "0400" + "2011" + "12" + " 361"}));

        // Once per revenue line of the entity on the link; the CNPJ keeps its dots.
        const QString partner = pad("0012011", 16) + "1234" + "2" + "11.222.3330001" +
                                pad("ASSOCIACAO DE PAIS", 50) + "0000000005000000" + spaces(112) +
                                "201103" + pad("CONCEDENTE", 40) + "15032011" + "14032012";
        QCOMPARE(fx.lines("PartConv.txt"), QStringList({partner, partner}));

        const QMap<QString, int> lengths = {
            {"Convenio.txt", 354}, {"AdConv.txt", 805}, {"PartConv.txt", 275}};
        for (auto it = lengths.begin(); it != lengths.end(); ++it) {
            for (const QString& line : fx.lines(it.key()))
                QCOMPARE(line.size(), it.value());
            const FileStatusRow* row = fx.observer.finishedRow(it.key());
            QVERIFY2(row, qPrintable(it.key()));
            QCOMPARE(int(row->state), int(FileState::Generated));
            // The record count reported for each file equals the number of lines it holds.
            QCOMPARE(row->records, qint64(fx.lines(it.key()).size()));
        }
        QVERIFY(fx.log->isEmpty());
        QVERIFY(!outcome.HouveErro);
    }

    // A month without agreements leaves no Convenio.txt and no PartConv.txt; the amendment of
    // April is still written.
    void monthWithoutAgreements()
    {
        ExportFixture fx;
        addAgreements(fx);
        // Only the month changes: agreements 1, 3 and 4 and amendment 2/01 fall outside April,
        // leaving amendment 2/02.
        fx.parameters.monthItem = QStringLiteral("04 - Abril");
        fx.tickOnly(kFiles);
        fx.run();
        QVERIFY(!fx.exists("Convenio.txt"));
        QVERIFY(!fx.exists("PartConv.txt"));
        QCOMPARE(int(fx.observer.finishedRow("Convenio.txt")->state), int(FileState::NoData));
        QCOMPARE(int(fx.observer.finishedRow("PartConv.txt")->state), int(FileState::NoData));
        const QStringList amendments = fx.lines("AdConv.txt");
        QCOMPARE(amendments.size(), 2);
        for (const QString& line : amendments) {
            // The term starts at 4+16 = 20. The end date starts at 20+16+16+300+50+8 = 410. The
            // year-month starts at 410+8+100+8+50+8+16+2+30 = 632.
            QCOMPARE(line.mid(20, 16), pad("02", 16));
            QCOMPARE(line.mid(410, 8), QStringLiteral("    2011"));
            QCOMPARE(line.mid(632, 6), QStringLiteral("201104"));
        }
    }

    void statementsShown()
    {
        ExportFixture fx;
        // Without fixture data, the statements are still shown, with entity 2 and the March bounds
        // written in as literals.
        fx.tickOnly(kFiles);
        SqlRecorder recorder;
        fx.run(recorder);
        // The LEFT JOIN to DESPES is followed by an INNER JOIN on D.FICHA = C.FICHA, so an
        // agreement without a commitment gives no row. The two-part entity test keeps lines with
        // no entity.
        QCOMPARE(recorder.shown.value(QStringLiteral("18. CONVENIOS")),
                 QStringLiteral(
                     "SELECT   D.EMPRESA, A.NUMCONV, A.ESPECIF, A.DATA, A.DTVENC, A.LEGISLACAONUM, "
                     "A.VALOR, A.DTPUB,   EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM "
                     "A.DATA) AS MES,   (D.PODER||D.ORGAO) AS ORGAO, COALESCE(U.CODAUDESP, "
                     "SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   D.PROGRAMA, D.PROJATIV, "
                     "D.CATEC, D.FONCODIGO, D.FUNCAO, D.SUBFUNCAO FROM   CADCONV A   INNER JOIN "
                     "DESFOR B      ON B.CODIF    = A.CODIF   LEFT  JOIN DESPES C      ON "
                     "C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO   INNER JOIN DESDIS D "
                     "     ON D.FICHA    = C.FICHA   INNER JOIN TABUNIDADE U  ON U.CODLO    = "
                     "D.CODLO WHERE   (D.EMPRESA = 2 OR D.EMPRESA IS NULL)   AND (A.DATA >= "
                     "'01.03.2011' AND A.DATA <= '31.03.2011')"));
        // Unlike the agreements statement, this one joins TABPROJATIV and takes its PROJATIV.
        QCOMPARE(recorder.shown.value(QStringLiteral("2. ADITIVO DE CONVENIO")),
                 QStringLiteral(
                     "SELECT DISTINCT   DD.EMPRESA, AD.CONVENIO, AD.TERMO, AD.DESCRICAO, AD.DTLAN, "
                     "AD.DATAENCERRAMENTO,   CO.LEGISLACAONUM, CO.DTPUB, AD.VALOR,   "
                     "(DD.PODER||DD.ORGAO) AS ORGAO,   COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO "
                     "FROM 1 FOR 4)) AS UNIDADE,   DD.PROGRAMA, TP.PROJATIV,   CO.FONCODIGO, "
                     "DD.FUNCAO, DD.CATEC, DD.SUBFUNCAO,   EXTRACT(YEAR FROM AD.DTLAN) AS ANO, "
                     "EXTRACT(MONTH FROM AD.DTLAN) AS MES FROM   CADCONVADITAMENTO AD   INNER JOIN "
                     "CADCONV CO     ON CO.CONVENIO = AD.CONVENIO   INNER JOIN DESPES DP      ON "
                     "DP.VINGRUPO = CO.VINGRUPO AND DP.VINCODIGO = CO.VINCODIGO   INNER JOIN "
                     "DESDIS DD      ON DD.FICHA    = DP.FICHA   INNER JOIN TABUNIDADE TU  ON "
                     "TU.CODLO    = DD.CODLO   INNER JOIN TABPROJATIV TP ON TP.PROJATIV = "
                     "DD.PROJATIV WHERE   (DD.EMPRESA = 2 OR DD.EMPRESA IS NULL)   AND AD.DTLAN >= "
                     "'01.03.2011' AND AD.DTLAN <= '31.03.2011'"));
        // This statement filters on entity only, with no IS NULL case, and the expected text keeps
        // a trailing space.
        QCOMPARE(recorder.shown.value(QStringLiteral("44. PARTICIPANTES DE CONVENIO")),
                 QStringLiteral(
                     "SELECT   A.NUMCONV, C.EMPRESA, B.INSMF, B.NOME, A.VALOR, A.DATA,   "
                     "EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES,   "
                     "A.DTVENC, A.NOME AS FUNCAO FROM   CADCONV A   INNER JOIN DESFOR B ON A.CODIF "
                     "= B.CODIF   INNER JOIN RECDIS C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = "
                     "A.VINCODIGO WHERE  (C.EMPRESA = 2)  AND (A.DATA >= '01.03.2011' And A.DATA "
                     "<= '31.03.2011') "));
    }
};

QTEST_GUILESS_MAIN(TestAgreementLayouts)
#include "tst_agreementlayouts.moc"
