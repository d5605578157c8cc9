// The printed reports, rendered to PDF and read back with poppler's tools.

#include "export/ErrorLog.h"
#include "export/ImportSequence.h"
#include "export/SuiteRecords.h"
#include "export/UnitCheck.h"
#include "reports/ExportReports.h"
#include "reports/engine/ReportEngine.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs of blanks and line breaks become one space, so that wrapped text reads as one line.
QString flattened(const QString& text)
{
    return text.simplified();
}

struct Pdf {
    QString text; // pdftotext -layout, pages separated by form feeds
    QStringList pages;
    int pageCount = 0; // as pdfinfo reports it
    QString pageSize;  // pdfinfo's "Page size:" line
    QString fonts;     // pdffonts

    static Pdf of(const ReportDescription& report, const QString& folder, const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        Pdf pdf;
        const int painted = saveReportPdf(report, path);
        pdf.text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        pdf.pages = pdf.text.split(QLatin1Char('\f'));
        while (!pdf.pages.isEmpty() && pdf.pages.last().trimmed().isEmpty())
            pdf.pages.removeLast();
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        pdf.pageCount = pages.hasMatch() ? pages.captured(1).toInt() : -1;
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(info);
        pdf.pageSize = size.captured(1);
        pdf.fonts = run(QStringLiteral("pdffonts"), {path});
        if (painted != pdf.pageCount)
            pdf.pageCount = -painted; // makes the caller's page checks fail visibly
        return pdf;
    }
};

InstallationRecord installation()
{
    InstallationRecord record;
    record.mexer = QStringLiteral("2012");
    record.CLNT1 = QStringLiteral(u"PREFEITURA MUNICIPAL DE SÃO JOÃO DA BARRA");
    record.ENDERE = QStringLiteral(u"RUA BARÃO DE JAGUARIPE, 140 - CENTRO");
    record.CGC = QStringLiteral("29.123.456/0001-78");
    return record;
}

// 300 characters of numbered words: a missing or repeated piece shows.
QString longSolution()
{
    QString text;
    for (int i = 1; i <= 33; ++i)
        text += QStringLiteral("PASSO%1 ").arg(i, 3, 10, QLatin1Char('0'));
    return text + QStringLiteral("FIM");
}

int occurrences(const QString& text, const QRegularExpression& pattern)
{
    int count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "poppler-utils is needed");
        QVERIFY(dir_.isValid());
        // SIGFIS_KEEP_REPORTS=1 keeps the PDFs for looking at them.
        if (!qEnvironmentVariableIsEmpty("SIGFIS_KEEP_REPORTS")) {
            dir_.setAutoRemove(false);
            qInfo("reports kept in %s", qPrintable(dir_.path()));
        }
    }

    void errorReportShowsHeaderGroupsAndWholeTexts()
    {
        QCOMPARE(longSolution().size(), 300);
        ErrorLog log;
        log.ESCREVE_ERRO(15, QStringLiteral("CONTA CONTABIL"), QStringLiteral("1.1.1.1.1.01"),
                         QStringLiteral(u"CONTA SEM RELACIONAMENTO COM O PLANO DO TCE"),
                         longSolution());
        log.ESCREVE_ERRO(26, QStringLiteral("EMPENHOS"), QStringLiteral("000123"),
                         QStringLiteral(u"CREDOR SEM CPF/CNPJ"),
                         QStringLiteral(u"INFORME O DOCUMENTO NO CADASTRO DE FORNECEDORES"));
        log.ESCREVE_ERRO(26, QStringLiteral("EMPENHOS"), QStringLiteral("000124"),
                         QStringLiteral(u"DATA INVÁLIDA"), QStringLiteral(u"CORRIJA A DATA"));

        const Pdf pdf = Pdf::of(buildErrorReport(log, installation()), dir_.path(), "erros.pdf");
        QCOMPARE(pdf.pageCount, 1);
        QVERIFY2(pdf.pageSize.contains(QStringLiteral("A4")), qPrintable(pdf.pageSize));
        const QString flat = flattened(pdf.text);
        for (const QString& expected :
             {QStringLiteral(u"PREFEITURA MUNICIPAL DE SÃO JOÃO DA BARRA"),
              QStringLiteral(u"RUA BARÃO DE JAGUARIPE, 140 - CENTRO"),
              QStringLiteral("29.123.456/0001-78"), QStringLiteral(u"Exercício: 2012"),
              QStringLiteral(u"RELATORIO DE ERROS EXPORTAÇÃO SAGRES"),
              QStringLiteral(u"Página 1 de 1"),
              QStringLiteral("Tipo: CONTA CONTABIL ID: 1.1.1.1.1.01"),
              QStringLiteral("Tipo: EMPENHOS ID: 000123"),
              QStringLiteral("Tipo: EMPENHOS ID: 000124"),
              QStringLiteral(u"Erro: CONTA SEM RELACIONAMENTO COM O PLANO DO TCE"),
              QStringLiteral(u"Solução: ") + longSolution(),
              QStringLiteral(u"Erro: DATA INVÁLIDA Solução: CORRIJA A DATA")})
            QVERIFY2(flat.contains(expected), qPrintable(expected + "\n---\n" + pdf.text));
        // The groups follow the log's order.
        QVERIFY(flat.indexOf(QStringLiteral("ID: 1.1.1.1.1.01")) <
                flat.indexOf(QStringLiteral("ID: 000123")));
        QVERIFY(flat.indexOf(QStringLiteral("ID: 000123")) <
                flat.indexOf(QStringLiteral("ID: 000124")));
    }

    void errorReportOverManyPagesKeepsEachGroupTogether()
    {
        ErrorLog log;
        for (int i = 1; i <= 60; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            log.ESCREVE_ERRO(
                26, i <= 30 ? QStringLiteral("EMPENHOS") : QStringLiteral("LIQUIDACAO"),
                QStringLiteral("EMP-") + n, QStringLiteral("ERRO NUMERO ") + n,
                QStringLiteral("SOLUCAO NUMERO ") + n + QLatin1Char(' ') + longSolution());
        }
        const Pdf pdf = Pdf::of(buildErrorReport(log, installation()), dir_.path(), "muitos.pdf");
        QVERIFY2(pdf.pageCount > 1, qPrintable(QString::number(pdf.pageCount)));
        QCOMPARE(pdf.pages.size(), pdf.pageCount);
        for (int p = 0; p < pdf.pageCount; ++p) {
            const QString page = flattened(pdf.pages[p]);
            const QString number = QStringLiteral(u"Página %1 de %2").arg(p + 1).arg(pdf.pageCount);
            QVERIFY2(page.contains(number), qPrintable(number));
            QVERIFY(page.contains(QStringLiteral(u"RELATORIO DE ERROS EXPORTAÇÃO SAGRES")));
        }
        // Every group once, its header, error and whole solution on the same page.
        for (int i = 1; i <= 60; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString id = QStringLiteral("ID: EMP-") + n;
            int found = 0;
            for (const QString& raw : pdf.pages) {
                const QString page = flattened(raw);
                if (!page.contains(id))
                    continue;
                ++found;
                QVERIFY2(page.contains(QStringLiteral("Erro: ERRO NUMERO ") + n), qPrintable(id));
                QVERIFY2(page.contains(QStringLiteral(u"Solução: SOLUCAO NUMERO ") + n + ' ' +
                                       longSolution()),
                         qPrintable(id));
            }
            QCOMPARE(found, 1);
        }
    }

    void problemsReportGroupsByTipoAndChave()
    {
        UnitCheckResult result;
        const auto problem = [](const QString& chave, const QString& valor) {
            return UnitProblem{QStringLiteral("1"),
                               QStringLiteral("EMPENHO"),
                               chave,
                               valor,
                               QStringLiteral(u"CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO "
                                              u"EXERCÍCIO ATUAL"),
                               QStringLiteral("ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO "
                                              "UMA UNIDADE EXISTENTE")};
        };
        result.problems = {problem("0000457", "02.01"), problem("0000457", "02.01"),
                           problem("0000981", "07.03")};

        const Pdf pdf =
            Pdf::of(buildProblemsReport(result, installation()), dir_.path(), "problemas.pdf");
        QCOMPARE(pdf.pageCount, 1);
        const QString flat = flattened(pdf.text);
        QVERIFY(flat.contains(QStringLiteral(u"RELAÇÃO DE PROBLEMAS ENCONTRADOS")));
        QVERIFY(flat.contains(QStringLiteral(u"Exercício: 2012")));
        QVERIFY(flat.contains(QStringLiteral(u"Página 1 de 1")));
        QVERIFY2(flat.contains(QStringLiteral("Tipo: EMPENHO ID: 0000457 CAMPO: 02.01")),
                 qPrintable(pdf.text));
        QVERIFY(flat.contains(QStringLiteral("Tipo: EMPENHO ID: 0000981 CAMPO: 07.03")));
        // Two groups, three rows.
        QCOMPARE(occurrences(flat, QRegularExpression(QStringLiteral("Tipo: EMPENHO"))), 2);
        QCOMPARE(occurrences(flat, QRegularExpression(QStringLiteral(
                                       u"Erro: CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO "
                                       u"EXERCÍCIO ATUAL Solução: ALTERE O EMPENHO"))),
                 3);
    }

    void importSequenceReport_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("pages");
        QTest::newRow("two files") << QStringList{"Orgao.txt", "Empenho.txt"} << 1;
        QStringList all;
        for (const QString& row : importSequenceRows())
            all.append(row.left(19).trimmed());
        QTest::newRow("every file") << all << 2;
    }

    void importSequenceReport()
    {
        QFETCH(QStringList, present);
        QFETCH(int, pages);
        QSet<QString> names;
        for (const QString& name : present)
            names.insert(name.toLower());
        const QStringList listing =
            buildImportSequenceListing(QStringLiteral("/dados/sigfis/"), [&](const QString& name) {
                return names.contains(name.toLower());
            });

        const Pdf pdf = Pdf::of(buildImportSequenceReport(listing), dir_.path(), "sequencia.pdf");
        QCOMPARE(pdf.pageCount, pages);
        QVERIFY2(pdf.pageSize.contains(QStringLiteral("letter")), qPrintable(pdf.pageSize));
        QVERIFY2(pdf.fonts.contains(QStringLiteral("Mono")) ||
                     pdf.fonts.contains(QStringLiteral("Courier")),
                 qPrintable(pdf.fonts));
        for (int p = 0; p < pdf.pageCount; ++p) {
            const QString page = flattened(pdf.pages[p]);
            QVERIFY(page.contains(QStringLiteral(u"SEQUENCIA DE IMPORTAÇÃO")));
            QVERIFY(page.contains(QStringLiteral(u"LISTA PARA IMPORTAÇÃO SIGFIS")));
            QVERIFY2(page.contains(QStringLiteral(u"Página %1").arg(p + 1)), qPrintable(page));
        }
        // Every line of the listing, in order, then "F I M" on the last page only.
        const QString flat = flattened(pdf.text);
        qsizetype at = 0;
        for (const QString& line : listing) {
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype found = flat.indexOf(flattened(line), at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found + 1;
        }
        QVERIFY(flat.contains(QStringLiteral("/dados/sigfis/")));
        QVERIFY2(flat.indexOf(QStringLiteral("F I M"), at) > 0, qPrintable(pdf.text));
        QVERIFY(pdf.pages.last().contains(QStringLiteral("F I M")));
        QCOMPARE(occurrences(pdf.text, QRegularExpression(QStringLiteral("F I M"))), 1);
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
