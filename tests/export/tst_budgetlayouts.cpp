// The budget structure and classification files from a small fixture, line by line.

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

// Seeds organs, units, programs, project/activities, budget-law lines (DESORC), execution lines
// (DESDIS) and one PPA program with its action values. Program 0001 totals 1500.00 in DESORC and
// 1750.00 in DESDIS, which is why Programa gets two lines. Program 0002 has no TABPROGRAMA row and
// produces no line.
void addBudget(ExportFixture& fx)
{
    fx.db().run({
        // Two organs of branch 1; only 02 has a line of entity 2, both are listed. Branch 2 has
        // a line of entity 1 only.
        "INSERT INTO TABORGAO VALUES ('1', '02', 'SECRETARIA DE OBRAS')",
        QStringLiteral(u"INSERT INTO TABORGAO VALUES ('1', '03', 'Secretaria de Saúde')"),
        "INSERT INTO TABORGAO VALUES ('2', '01', 'CAMARA')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '02', '02.02.001', 'UNIDADE SEM CODIGO', NULL)",
        "INSERT INTO TABPROGRAMA VALUES ('0001', 'GESTAO ADMINISTRATIVA')",
        "INSERT INTO TABPROJATIV VALUES ('2.015', 'MANUTENCAO DA SECRETARIA', '4')",
        "INSERT INTO TABPROJATIV VALUES ('1.001', 'CONSTRUCAO DE ESCOLA', '5')",
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, DOTAC) VALUES "
        "(1, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '33903900', '0100', 1500.00)",
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, DOTAC) VALUES "
        "(2, 2, '1', '02', '02.02.001', '04', '122', '0002', '9.999', '33903900', '0100', 10.00)",
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, FONCODIGO, DOTAC) VALUES "
        "(3, 1, '2', '01', '01.01.001', '01', '031', '0002', '9.999', '33903900', '0100', 99.00)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, DOTAC, EXTRA) VALUES "
        "(1, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', '3.3.90.39.99', 1750.00, "
        "'N')",
        // A line of no entity: taken by ProjAtv only because its DOTAC is 0 and it is budgetary.
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, DOTAC, EXTRA) VALUES "
        "(2, NULL, '1', '02', '02.01.001', '10', '301', '0003', '1.001', '3.3.90.39.99', 0, 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, DOTAC, EXTRA) VALUES "
        "(3, 2, '1', '02', '02.01.001', '04', '122', '0002', '9.999', '3.3.90.30.00', 10, 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, CATEC, DOTAC, EXTRA) VALUES "
        "(4, 2, '1', '02', '02.01.001', '04', '122', '0002', '9.999', '3.1.90.11', 10, 'N')",
        "INSERT INTO PPAPROG VALUES (1, 2010, '0001', 'GESTAO', 'Objetivo' || ASCII_CHAR(13) || "
        "ASCII_CHAR(10) || 'de duas linhas')",
        "INSERT INTO PPAACOES (ID, CODIGO, ANO, VALOR01, VALOR02, VALOR03, VALOR04) VALUES "
        "(1, 1, 2010, 100, 200, 300, 400)",
    });
}

// Adds sources with a TCE code, one NULL and one blank; revenue specifications with their COD_TCE;
// and expense elements. This gives each classification file one row that cannot be related.
void addClassification(ExportFixture& fx)
{
    fx.db().run({
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
        "('01.00', 'RECURSOS ORDINARIOS', '1', '0100')",
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
        "('02.00', 'SEM RELACIONAMENTO', '1', NULL)",
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
        "('03.00', 'ESPACOS CONTAM', '1', '  ')",
        "INSERT INTO RECTAB VALUES ('1.1.1.2.02.00', 'IPTU')",
        "INSERT INTO RECTAB VALUES ('1.7.2.1', 'FPM')",
        "INSERT INTO RECTAB VALUES ('1.9.9.9', 'OUTRAS RECEITAS')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (1, 2, '1.1.1.2.02.00', "
        "'N', '11120200')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (2, 2, '1.7.2.1', 'N', "
        "'17210000')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (3, 2, '1.9.9.9', 'N', "
        "'1.9.9.9')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (4, 2, '1.9.9.9', 'S', "
        "'EXTRA')",
        "INSERT INTO TABCATEC VALUES ('3.3.90.39.99', 'OUTROS SERVICOS')",
        "INSERT INTO TABCATEC VALUES ('3.3.90.30.00', 'MATERIAL DE CONSUMO')",
        "INSERT INTO TABCATEC VALUES ('3.1.90.11', 'VENCIMENTOS')",
    });
    fx.revenueItems = {"11120200|1", "17210000|0", "1999|1"};
    fx.expenseItems = {"33903900|1", "33903000|1", "33900000|0"};
}

} // namespace

// Both budget tests seed the same data, so the structure checks run alongside the classification
// errors without being affected by them.
class TestBudgetLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing is ticked only, so every layout runs, including the classification files that log
    // errors.
    void budgetStructure()
    {
        ExportFixture fx;
        addBudget(fx);
        addClassification(fx);
        // The run still finishes; classification errors only mark files and the outcome.
        const RunOutcome outcome = fx.run();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

        bool crlf = false;
        // The accented organ name is upper-cased and stripped of accents. Branch 2's organ does
        // not appear, since its only line belongs to entity 1.
        QCOMPARE(sorted(fx.lines("Orgao.txt", &crlf)),
                 sorted({"20111234 102" + pad("SECRETARIA DE OBRAS", 50) + "000000" +
                             "12345678909" + "1" + "15032009" + "1",
                         "20111234 103" + pad("SECRETARIA DE SAUDE", 50) + "000000" +
                             "12345678909" + "1" + "15032009" + "1"}));
        QVERIFY(crlf);
        // Unlike Dotacao, a unit without CODAUDESP is written here as four spaces, not as the
        // CODLO fallback.
        QCOMPARE(sorted(fx.lines("UnidOrca.txt")),
                 sorted({"20111234   7" + pad("UNIDADE DE OBRAS", 50) + "000000" + " 102",
                         "20111234    " + pad("UNIDADE SEM CODIGO", 50) + "000000" + " 102"}));
        // Budget-law and execution totals differ: two lines.
        const QString programa = "0001" + QString("00") + pad("GESTAO ADMINISTRATIVA", 50) +
                                 "1234" + "2011" + spaces(120);
        // The lines are sorted first, so the order of the two totals does not matter.
        QCOMPARE(sorted(fx.lines("Programa.txt")),
                 sorted({programa + "0000000000150000", programa + "0000000000175000"}));
        // TIPO 4 is action kind 3; TIPO 5 has none (a space). The line of no entity comes in
        // through the second half only.
        QCOMPARE(sorted(fx.lines("ProjAtv.txt")),
                 sorted({"201112343" + QString("2015") + pad("MANUTENCAO DA SECRETARIA", 255) +
                             spaces(120) + "000000" + "04" + " 122" + "0001" + spaces(240),
                         "20111234 " + QString("1001") + pad("CONSTRUCAO DE ESCOLA", 255) +
                             spaces(120) + "000000" + "10" + " 301" + "0003" + spaces(240)}));
        // The objective's CR LF is removed without a space and the text is upper-cased. Only
        // VALOR01 (100) is written. The years 2010 and 2013 span the four values from ANO.
        QCOMPARE(fx.lines("Programappa.txt"),
                 QStringList{"0001" + spaces(2) + pad("GESTAO", 50) + "1234" + spaces(4) +
                             pad("OBJETIVODE DUAS LINHAS", 120) + "0000000000100000" + "2010" +
                             "2013"});

        // Every structure file must be Generated, with its reported record count equal to its
        // written lines.
        for (const char* file :
             {"Orgao.txt", "UnidOrca.txt", "Programa.txt", "ProjAtv.txt", "Programappa.txt"}) {
            const FileStatusRow* row = fx.observer.finishedRow(file);
            QVERIFY2(row, file);
            QCOMPARE(int(row->state), int(FileState::Generated));
            QCOMPARE(row->records, qint64(fx.lines(file).size()));
        }
    }

    // Checks both the lines written and the one error entry logged per classification file.
    void classification()
    {
        ExportFixture fx;
        addBudget(fx);
        addClassification(fx);
        const RunOutcome outcome = fx.run();

        // Code '02.00' is written as "0200". A NULL and a blank FONCODIGOTCE both become four
        // spaces, but only the NULL one is logged as an error.
        QCOMPARE(
            sorted(fx.lines("Fonte.txt")),
            sorted({"1234" + QString("0100") + "0100" + pad("RECURSOS ORDINARIOS", 80) + "2011",
                    "1234" + spaces(4) + "0200" + pad("SEM RELACIONAMENTO", 80) + "2011",
                    "1234" + spaces(4) + "0300" + pad("ESPACOS CONTAM", 80) + "2011"}));
        // Ficha 4 is extra-budgetary ('S') and is not listed.
        QCOMPARE(sorted(fx.lines("EspRec.txt")),
                 sorted({"1234" + QString("11120200") + pad("IPTU", 50) + "11120200" + "2011" + "1",
                         "1234" + QString("    1721") + pad("FPM", 50) + "17210000" + "2011" + "2",
                         "1234" + QString("    1999") + pad("OUTRAS RECEITAS", 50) + "1.9.9.9 " +
                             "2011" + "1"}));
        QCOMPARE(sorted(fx.lines("EspDesp.txt")),
                 sorted({"1234" + QString("33903999") + "33903900" + pad("OUTROS SERVICOS", 100) +
                             "2011" + "1",
                         "1234" + QString("33903000") + "33903000" +
                             pad("MATERIAL DE CONSUMO", 100) + "2011" + "1",
                         "1234" + QString("  319011") + "319011  " + pad("VENCIMENTOS", 100) +
                             "2011" + "1"}));

        // A file with a logged row is still written, with the GeneratedWithErrors state and the
        // "COM ERROS!" note.
        for (const char* file : {"Fonte.txt", "EspRec.txt", "EspDesp.txt"}) {
            const FileStatusRow* row = fx.observer.finishedRow(file);
            QVERIFY2(row, file);
            QCOMPARE(int(row->state), int(FileState::GeneratedWithErrors));
            QCOMPARE(row->note, QStringLiteral("COM ERROS!"));
        }

        // Exactly one entry per classification file. Keying by TIPO keeps each file's entry.
        QCOMPARE(fx.log->entries().size(), 3);
        QMap<QString, ErrorEntry> byTipo;
        for (const ErrorEntry& e : fx.log->entries())
            byTipo.insert(e.TIPO, e);
        const ErrorEntry source = byTipo.value(QStringLiteral("FONTE DE RECURSO"));
        // The expected SEQ value differs between the three files' entries.
        QCOMPARE(source.SEQ, 32);
        QCOMPARE(source.ID, QStringLiteral("02.00"));
        QCOMPARE(source.ERRO,
                 QStringLiteral(u"NÃO EXISTE RELACIONAMENTO ENTRE OS COGIDOS DO \"VESK\" "
                                u"COM O \"SIGFIS\" ( COD. \"02.00\""));
        const ErrorEntry revenue = byTipo.value(QStringLiteral("ESPECIFICACAO DA RECEITA"));
        QCOMPARE(revenue.SEQ, 28);
        QCOMPARE(revenue.ID, QStringLiteral("1.9.9.9"));
        QCOMPARE(revenue.ERRO, QStringLiteral("CODIGO INVALIDO (1.9.9.9)"));
        QCOMPARE(revenue.SOLUCAO,
                 QStringLiteral(u"INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS "
                                u"TABELAS\", \"RELACIONAMENTO DA RECEITA ORÇAMENTÁRIA"));
        const ErrorEntry expense = byTipo.value(QStringLiteral(u"ESPECIFICAÇÃO DA DESPESA"));
        QCOMPARE(expense.SEQ, 27);
        QCOMPARE(expense.ID, QStringLiteral("3.1.90.11"));

        // Any logged error sets HouveErro and turns the final message into a warning pointing at
        // the error view.
        QVERIFY(outcome.HouveErro);
        QCOMPARE(
            outcome.finalMessage.text,
            QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
        QCOMPARE(int(outcome.finalMessage.icon), int(UserMessage::Icon::Warning));
    }

    // Entity 3 owns no lines, so the entity-filtered files are not created, while Programappa's
    // query ignores the entity.
    void entityWithoutLinesLeavesNoFile()
    {
        ExportFixture fx;
        addBudget(fx);
        fx.parameters.entity = QStringLiteral("3");
        fx.tickOnly({"Orgao.txt", "UnidOrca.txt", "Programappa.txt"});
        const RunOutcome outcome = fx.run();
        QVERIFY(!fx.exists("Orgao.txt"));
        QVERIFY(!fx.exists("UnidOrca.txt"));
        QVERIFY(fx.exists("Programappa.txt")); // its query ignores the entity
        // A NoData file has no final values to report.
        QCOMPARE(int(fx.observer.finishedRow("Orgao.txt")->state), int(FileState::NoData));
        QVERIFY(!fx.observer.finishedRow("Orgao.txt")->hasFinalValues);
        // One finished row for each ticked file, whether written or not.
        QCOMPARE(fx.observer.finished.size(), 3);
        QVERIFY(!outcome.HouveErro);
        // With no errors the success message still names the output folder, even though only one
        // file was written.
        QCOMPARE(outcome.finalMessage.text,
                 QStringLiteral(u"Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") +
                     fx.outputFolder());
    }
};

// QtTest entry point that creates a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestBudgetLayouts)
#include "tst_budgetlayouts.moc"
