// The printed reports, rendered to PDF and read back with poppler's tools.

#include "app/SuiteRecords.h"
#include "export/ErrorLog.h"
#include "export/ExportReports.h"
#include "export/ImportSequence.h"
#include "export/UnitCheck.h"
#include "frames/ReportEngine.h"
#include "printing/DisplayFormat.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Runs an external tool and returns its standard output decoded as UTF-8. A tool that fails to
// start, runs longer than 60 seconds or exits with a nonzero code yields an empty string, so the
// caller's text checks fail instead of the test hanging.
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
    // Form feeds count as blanks too, so flattened text also loses the page breaks; per-page
    // checks must flatten one entry of Pdf::pages at a time.
    return text.simplified();
}

// Holds what poppler's tools read back from one rendered report, so that the tests compare what
// was actually printed rather than the engine's internal layout.
struct Pdf {
    QString text; // pdftotext -layout, pages separated by form feeds
    // pdftotext ends each page with a form feed, so a plain split leaves an empty last piece;
    // Pdf::of drops trailing blank pieces so that pages.size() matches the page count.
    QStringList pages;
    int pageCount = 0; // as pdfinfo reports it
    QString pageSize;  // pdfinfo's "Page size:" line
    QString fonts;     // pdffonts

    static Pdf of(const ReportDescription& report, const QString& folder, const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        Pdf pdf;
        // The engine's own count of the pages it painted, compared below with the count pdfinfo
        // reads from the file.
        const int painted = saveReportPdf(report, path);
        pdf.text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        pdf.pages = pdf.text.split(QLatin1Char('\f'));
        while (!pdf.pages.isEmpty() && pdf.pages.last().trimmed().isEmpty())
            pdf.pages.removeLast();
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        // -1 when pdfinfo printed no "Pages:" line, for example because the file is missing or
        // unreadable.
        pdf.pageCount = pages.hasMatch() ? pages.captured(1).toInt() : -1;
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(info);
        // Empty when there is no match, so a later contains("A4") or contains("letter") check
        // fails.
        pdf.pageSize = size.captured(1);
        pdf.fonts = run(QStringLiteral("pdffonts"), {path});
        // When the engine and the file disagree, the engine's count is stored negated. For
        // example, 3 painted against 4 in the file gives -3, so QCOMPARE(pageCount, 1) and the ">
        // 1" and ">= 3" checks all fail.
        if (painted != pdf.pageCount)
            pdf.pageCount = -painted; // makes the caller's page checks fail visibly
        return pdf;
    }
};

// The installation data used for the report headers; the error and problem reports are checked for
// these texts and for "Exercício: 2012".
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
    // 33 words of 9 characters each ("PASSO001 " to "PASSO033 ") make 297 characters, and "FIM"
    // brings the total to the 300 that the error test checks first.
    for (int i = 1; i <= 33; ++i)
        text += QStringLiteral("PASSO%1 ").arg(i, 3, 10, QLatin1Char('0'));
    return text + QStringLiteral("FIM");
}

// Counts non-overlapping matches by stepping the global match iterator to its end.
int occurrences(const QString& text, const QRegularExpression& pattern)
{
    int count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// A simple page header with the page number, and a line at the foot of each page.
ReportDescription plainReport(const QString& title)
{
    // Page header: the title on the left and the page field on the right, with a rule beneath.
    // Page footer: a rule. The {page} and {pages} fields are filled in only inside these page
    // bands.
    ReportDescription report;
    report.title = title;
    ReportText heading;
    heading.text = title;
    heading.bold = true;
    heading.pointSize = 11;
    ReportText page;
    page.text = QStringLiteral(u"Página {page} de {pages}");
    page.align = ReportAlign::Right;
    report.pageHeader.rows.append(ReportRow::line({heading, page}));
    report.pageHeader.rows.append(ReportRow::rule());
    report.pageFooter.rows.append(ReportRow::rule());
    return report;
}

// Text placed at xMm from the left edge, 2 mm by default; widthMm stays 0 unless given.
ReportText label(const QString& value, double xMm = 2, double widthMm = 0)
{
    ReportText t;
    t.text = value;
    t.xMm = xMm;
    t.widthMm = widthMm;
    return t;
}

// A figure right-aligned in the amount column.
ReportText figure(const ReportTotal& total)
{
    // Same position and width as the VALOR money column of documents(), so totals line up under
    // the amounts.
    ReportText t;
    t.xMm = 140;
    t.widthMm = 50;
    t.align = ReportAlign::Right;
    t.total = total;
    return t;
}

// Aborts the whole run with qFatal on unparseable test data, so a typo in an amount can never turn
// into a silent value.
Decimal amount(const QString& text)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value)
        qFatal("bad amount %s", qPrintable(text));
    return *value;
}

// The documents of a master row's sub-report: "DOC-<master>-<n>".
ReportSubreport documents(const QString& master, const QList<Decimal>& amounts,
                          bool keepWithMaster = true)
{
    // Three columns: DOCUMENTO at 2 mm (40 wide), HISTÓRICO at 45 mm (90 wide) and the money
    // column VALOR at 140 mm (50 wide). The header row and the totals row come from the same
    // column set, so they share the layout of the details.
    const ReportColumns columns(
        {ReportColumn::text(QStringLiteral("DOCUMENTO"), 2, 40),
         ReportColumn::text(QStringLiteral(u"HISTÓRICO"), 45, 90),
         ReportColumn::money(QStringLiteral("VALOR"), 140, 50, QStringLiteral("VALOR"))});
    ReportSubreport sub;
    sub.keepWithMaster = keepWithMaster;
    sub.header = columns.header();
    // Each amount becomes one detail row with a 1-based, three-digit id; for example the first
    // amount of master "M02" prints as "DOC-M02-001".
    for (int i = 0; i < amounts.size(); ++i)
        sub.details.append(columns.row(
            {QStringLiteral("DOC-%1-%2").arg(master).arg(i + 1, 3, 10, QLatin1Char('0')),
             QStringLiteral(u"PAGAMENTO DE FORNECEDOR"), amounts[i]}));
    // Group scope limits the sum to this sub-report's rows. For example, 150 rows of 0.10 print as
    // "TOTAL M02 15,00".
    sub.footer.rows.append(
        columns.totals(QStringLiteral("TOTAL ") + master, ReportTotal::Scope::Group));
    return sub;
}

ReportBand masterRow(const QString& master, ReportSubreport sub)
{
    // One line naming the master, followed by its sub-report. The sub-report is taken by value and
    // moved into the band.
    ReportBand band;
    band.rows.append(ReportRow::line({label(QStringLiteral("MESTRE ") + master)}, true));
    band.subreports.append(std::move(sub));
    return band;
}

// The page (0-based) each match of `pattern` is on, in document order.
QList<QPair<int, QString>> matchesByPage(const QStringList& pages,
                                         const QRegularExpression& pattern)
{
    // Pages are scanned in order and matches within a page in text order, so the list follows the
    // document; each entry pairs a 0-based page index with the matched text.
    QList<QPair<int, QString>> found;
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = pattern.globalMatch(pages[p]); it.hasNext();)
            found.append({p, it.next().captured(0)});
    }
    return found;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only pdftotext is looked up here, although pdfinfo and pdffonts are also run by Pdf::of.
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
        // Checks the helper first, so that a later failure points at the report rather than at the
        // test data.
        QCOMPARE(longSolution().size(), 300);
        ErrorLog log;
        // The first group's solution is the 300-character text, long enough to wrap over several
        // printed lines.
        log.ESCREVE_ERRO(15, QStringLiteral("CONTA CONTABIL"), QStringLiteral("1.1.1.1.1.01"),
                         QStringLiteral(u"CONTA SEM RELACIONAMENTO COM O PLANO DO TCE"),
                         longSolution());
        log.ESCREVE_ERRO(26, QStringLiteral("EMPENHOS"), QStringLiteral("000123"),
                         QStringLiteral(u"CREDOR SEM CPF/CNPJ"),
                         QStringLiteral(u"INFORME O DOCUMENTO NO CADASTRO DE FORNECEDORES"));
        log.ESCREVE_ERRO(26, QStringLiteral("EMPENHOS"), QStringLiteral("000124"),
                         QStringLiteral(u"DATA INVÁLIDA"), QStringLiteral(u"CORRIJA A DATA"));

        // All three groups are expected to fit on one A4 page.
        const Pdf pdf = Pdf::of(buildErrorReport(log, installation()), dir_.path(), "erros.pdf");
        QCOMPARE(pdf.pageCount, 1);
        QVERIFY2(pdf.pageSize.contains(QStringLiteral("A4")), qPrintable(pdf.pageSize));
        // Flattening joins the wrapped solution back into one run, so "Solução: " followed by the
        // whole 300-character text must match exactly. A dropped or repeated wrapped line breaks
        // the numbered PASSO sequence.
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
        // The two EMPENHOS entries must stay in log order within their type.
        QVERIFY(flat.indexOf(QStringLiteral("ID: 000123")) <
                flat.indexOf(QStringLiteral("ID: 000124")));
    }

    void errorReportOverManyPagesKeepsEachGroupTogether()
    {
        ErrorLog log;
        // 60 entries, each with a solution of more than 300 characters, force several pages.
        // Entries 1 to 30 are EMPENHOS and 31 to 60 are LIQUIDACAO.
        for (int i = 1; i <= 60; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            log.ESCREVE_ERRO(
                26, i <= 30 ? QStringLiteral("EMPENHOS") : QStringLiteral("LIQUIDACAO"),
                QStringLiteral("EMP-") + n, QStringLiteral("ERRO NUMERO ") + n,
                QStringLiteral("SOLUCAO NUMERO ") + n + QLatin1Char(' ') + longSolution());
        }
        const Pdf pdf = Pdf::of(buildErrorReport(log, installation()), dir_.path(), "muitos.pdf");
        QVERIFY2(pdf.pageCount > 1, qPrintable(QString::number(pdf.pageCount)));
        // Holds only because Pdf::of drops the empty piece after the last form feed.
        QCOMPARE(pdf.pages.size(), pdf.pageCount);
        // Every page carries its own "Página p de N", with N the final total, and the report
        // title.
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
            // Exactly one page holds the group; a group split over two pages or printed twice
            // gives a different count.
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
        // Two identical problems for 0000457 and one for 0000981: duplicates are expected to stay
        // as separate rows under one group header.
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
        // Two present files are expected to fit on one page; the full list is expected to need
        // two.
        QTest::newRow("two files") << QStringList{"Orgao.txt", "Empenho.txt"} << 1;
        QStringList all;
        // Takes each row's first 19 characters, trimmed, as the file name, so that every name in
        // the sequence counts as present.
        for (const QString& row : importSequenceRows())
            all.append(row.left(19).trimmed());
        QTest::newRow("every file") << all << 2;
    }

    void importSequenceReport()
    {
        QFETCH(QStringList, present);
        QFETCH(int, pages);
        // Names are lowercased on both sides, so the existence check passed to the listing builder
        // ignores case.
        QSet<QString> names;
        for (const QString& name : present)
            names.insert(name.toLower());
        const QStringList listing =
            buildImportSequenceListing(QStringLiteral("/dados/sigfis/"), [&](const QString& name) {
                return names.contains(name.toLower());
            });

        const Pdf pdf = Pdf::of(buildImportSequenceReport(listing), dir_.path(), "sequencia.pdf");
        QCOMPARE(pdf.pageCount, pages);
        // The sequence report is expected on letter paper in a monospaced font; pdffonts lists
        // either a "Mono" or a "Courier" face.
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
        // Each non-blank listing line must appear after the previous one's position, which checks
        // both presence and order. Blank lines are skipped because an empty flattened line would
        // match anywhere.
        qsizetype at = 0;
        for (const QString& line : listing) {
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype found = flat.indexOf(flattened(line), at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found + 1;
        }
        QVERIFY(flat.contains(QStringLiteral("/dados/sigfis/")));
        // A file's line keeps its line of dashes on its page: a page never opens with dashes.
        for (int p = 1; p < pdf.pageCount; ++p) {
            QStringList body = pdf.pages[p].split(QLatin1Char('\n'));
            while (!body.isEmpty() && !body.first().contains(QStringLiteral(u"Página")))
                body.removeFirst();
            QVERIFY(!body.isEmpty());
            body.removeFirst();
            while (!body.isEmpty() && body.first().trimmed().isEmpty())
                body.removeFirst();
            QVERIFY(!body.isEmpty());
            QVERIFY2(!body.first().trimmed().startsWith(QStringLiteral("---")),
                     qPrintable(pdf.pages[p]));
        }
        // "F I M" must come after the last listing line, appear on the last page and appear only
        // once.
        QVERIFY2(flat.indexOf(QStringLiteral("F I M"), at) > 0, qPrintable(pdf.text));
        QVERIFY(pdf.pages.last().contains(QStringLiteral("F I M")));
        QCOMPARE(occurrences(pdf.text, QRegularExpression(QStringLiteral("F I M"))), 1);
    }

    // A master row whose documents run over several pages: every document once and in order,
    // the column titles again at the top of each page they continue on, the totals exact.
    void subreportFlowsOverPages()
    {
        // Master M01 gets 3 documents of 1234.56, M02 gets 150 of 0.10, and M03 gets 10.00 at i ==
        // 70 plus -10.01 at the end. The expected totals are therefore 3.703,68, 15,00 and -0,01.
        ReportDescription report = plainReport(QStringLiteral("MESTRE E DETALHE"));
        ReportGroup body;
        // Without this the body group would be kept on one page, and M02's 150 documents could not
        // flow over pages.
        body.keepTogether = false;
        // The documents come as one dataset, mixed, and are fed to their masters by key.
        QList<QPair<QString, Decimal>> rows;
        for (int i = 0; i < 150; ++i) {
            rows.append({QStringLiteral("M02"), amount("0.10")});
            if (i < 3)
                rows.append({QStringLiteral("M01"), amount("1234.56")});
            if (i == 70)
                rows.append({QStringLiteral("M03"), amount("10.00")});
        }
        rows.append({QStringLiteral("M03"), amount("-10.01")});
        // Splits the mixed dataset by master key. Within each key the rows are expected in dataset
        // order, which is what the DOC-M03-001/002 sequence and its -0,01 total rely on.
        const auto byMaster = rowsByKey(rows, [](const auto& row) { return row.first; });
        // The masters print in this fixed order, whatever order their rows had in the dataset.
        for (const QString master : {"M01", "M02", "M03"}) {
            QList<Decimal> amounts;
            for (const auto& row : byMaster.value(master))
                amounts.append(row.second);
            body.details.append(masterRow(master, documents(master, amounts)));
        }
        report.groups.append(body);
        // Counts master rows only: the documents are the sub-reports' own.
        report.finalBand.rows.append(
            ReportRow::line({label(QStringLiteral("MESTRES:")),
                             figure(ReportTotal::count(ReportTotal::Scope::Report))}));

        const Pdf pdf = Pdf::of(report, dir_.path(), "mestre_detalhe.pdf");
        QVERIFY2(pdf.pageCount >= 3, qPrintable(QString::number(pdf.pageCount)));
        QCOMPARE(pdf.pages.size(), pdf.pageCount);
        for (int p = 0; p < pdf.pageCount; ++p) {
            const QString number = QStringLiteral(u"Página %1 de %2").arg(p + 1).arg(pdf.pageCount);
            QVERIFY2(flattened(pdf.pages[p]).contains(number), qPrintable(number));
        }

        // Comparing the full list catches a document that is missing, out of order, or printed
        // again on a continuation page.
        const auto docs =
            matchesByPage(pdf.pages, QRegularExpression(QStringLiteral("DOC-M\\d\\d-\\d{3}")));
        QStringList expected;
        for (int i = 1; i <= 3; ++i)
            expected << QStringLiteral("DOC-M01-%1").arg(i, 3, 10, QLatin1Char('0'));
        for (int i = 1; i <= 150; ++i)
            expected << QStringLiteral("DOC-M02-%1").arg(i, 3, 10, QLatin1Char('0'));
        for (int i = 1; i <= 2; ++i)
            expected << QStringLiteral("DOC-M03-%1").arg(i, 3, 10, QLatin1Char('0'));
        QStringList printed;
        for (const auto& doc : docs)
            printed << doc.second;
        QCOMPARE(printed, expected);

        // On every page with documents the titles come first.
        QSet<int> pagesWithDocs;
        for (const auto& doc : docs)
            pagesWithDocs.insert(doc.first);
        QVERIFY(pagesWithDocs.size() >= 3);
        // On every page with documents, the repeated column titles must sit above the first
        // document. "DOCUMENTO" never matches the "DOC-M" search because its fourth character is
        // not a dash.
        for (int p : pagesWithDocs) {
            const QString& page = pdf.pages[p];
            const qsizetype titles = page.indexOf(QStringLiteral("DOCUMENTO"));
            QVERIFY2(titles >= 0 && titles < page.indexOf(QStringLiteral("DOC-M")),
                     qPrintable(QStringLiteral("page %1").arg(p + 1)));
            QVERIFY(page.indexOf(QStringLiteral(u"HISTÓRICO")) <
                    page.indexOf(QStringLiteral("DOC-M")));
        }

        const QString flat = flattened(pdf.text);
        // Amounts print with a dot for thousands and a comma for decimals: 3 × 1234.56 = 3.703,68.
        QVERIFY2(flat.contains(QStringLiteral("TOTAL M01 3.703,68")), qPrintable(pdf.text));
        QVERIFY(flat.contains(QStringLiteral("TOTAL M02 15,00")));
        QVERIFY(flat.contains(QStringLiteral("TOTAL M03 -0,01")));
        // The sub-report's total follows its last document and comes before the next master's
        // line.
        QVERIFY(flat.indexOf(QStringLiteral("DOC-M02-150")) <
                flat.indexOf(QStringLiteral("TOTAL M02")));
        QVERIFY(flat.indexOf(QStringLiteral("TOTAL M02")) <
                flat.indexOf(QStringLiteral("MESTRE M03")));
        QVERIFY(flat.contains(QStringLiteral("MESTRES: 3")));
        // The final band is printed on the last page.
        QVERIFY(pdf.pages.last().contains(QStringLiteral("MESTRES:")));
    }

    // Masters with short sub-reports, many of them, so that page breaks fall inside them.
    void subreportKeptWithMaster_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept with master") << true;
        QTest::newRow("free to break") << false;
    }

    void subreportKeptWithMaster()
    {
        QFETCH(bool, keep);
        ReportDescription report = plainReport(QStringLiteral("CONTAS"));
        ReportGroup body;
        body.keepTogether = false;
        // 40 masters, each with 4 documents of 1 to 4, are enough for page breaks to fall inside
        // some of them.
        for (int m = 1; m <= 40; ++m) {
            const QString master = QStringLiteral("K%1").arg(m, 2, 10, QLatin1Char('0'));
            body.details.append(masterRow(
                master,
                documents(master, {amount("1.00"), amount("2.00"), amount("3.00"), amount("4.00")},
                          keep)));
        }
        report.groups.append(body);

        const Pdf pdf = Pdf::of(report, dir_.path(), "contas.pdf");
        QVERIFY(pdf.pageCount >= 3);
        int split = 0;
        for (int m = 1; m <= 40; ++m) {
            const QString master = QStringLiteral("K%1").arg(m, 2, 10, QLatin1Char('0'));
            const auto parts = matchesByPage(
                pdf.pages,
                QRegularExpression(QStringLiteral("(MESTRE |DOC-|TOTAL )%1").arg(master)));
            QCOMPARE(parts.size(), 6);
            // A master counts as split when its first and last pieces are on different pages.
            if (parts.first().first != parts.last().first)
                ++split;
        }
        if (keep)
            QCOMPARE(split, 0);
        else
            QVERIFY(split > 0);
        // 1 + 2 + 3 + 4 = 10,00.
        QVERIFY(flattened(pdf.text).contains(QStringLiteral("TOTAL K40 10,00")));
    }

    // Sums per inner group, per outer group and for the report, and counts, from amounts that
    // a double adds up wrong.
    void groupAndReportTotals_data()
    {
        QTest::addColumn<QStringList>("rows"); // "unit|sector|amount"
        QTest::addColumn<QStringList>("expected");

        // Adding 0.10 ten times in double precision does not give exactly 1, so "1,00" shows an
        // exact decimal sum. "SETOR U1/S1 10 REGISTROS" checks the per-sector count.
        QStringList tenths;
        for (int i = 0; i < 10; ++i)
            tenths << QStringLiteral("U1|S1|0.10");
        QTest::newRow("ten tenths")
            << tenths
            << QStringList{"TOTAL SETOR U1/S1 1,00", "TOTAL UNIDADE U1 1,00", "TOTAL GERAL 1,00",
                           "REGISTROS 10", "SETOR U1/S1 10 REGISTROS"};
        // Sector S1: 1234.56 - 1234.57 = -0,01. Sector S2: 0.30 - 0.10 - 0.20 = 0,00. Unit U1 is
        // therefore -0,01, and the overall total with U2 is -1.000.000,02.
        QTest::newRow("negatives and cents")
            << QStringList{"U1|S1|1234.56", "U1|S1|-1234.57", "U1|S2|0.30",
                           "U1|S2|-0.10",   "U1|S2|-0.20",    "U2|S1|-1000000.01"}
            << QStringList{"TOTAL SETOR U1/S1 -0,01",
                           "TOTAL SETOR U1/S2 0,00",
                           "TOTAL UNIDADE U1 -0,01",
                           "TOTAL SETOR U2/S1 -1.000.000,01",
                           "TOTAL UNIDADE U2 -1.000.000,01",
                           "TOTAL GERAL -1.000.000,02",
                           "REGISTROS 6"};
        // Beyond 2^53 cents a double cannot hold every cent, and a half cent of three-place
        // values is where binary rounding goes the wrong way.
        QTest::newRow("large and half cents")
            << QStringList{"U1|S1|90071992547409.93", "U1|S1|0.01", "U2|S1|0.335", "U2|S1|0.670"}
            << QStringList{"TOTAL SETOR U1/S1 90.071.992.547.409,94", "TOTAL UNIDADE U2 1,01",
                           "TOTAL GERAL 90.071.992.547.410,95"};
    }

    void groupAndReportTotals()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);

        // The unit key is the first field. The sector key is the first two fields, so "S1" under
        // U1 and "S1" under U2 are different sectors.
        const auto unitOf = [](const QString& row) { return row.section(QLatin1Char('|'), 0, 0); };
        const auto sectorOf = [](const QString& row) {
            return row.section(QLatin1Char('|'), 0, 1);
        };
        const auto footer = [](const QString& text, ReportTotal total) {
            ReportBand band;
            band.rows.append(ReportRow::line({label(text), figure(total)}));
            return band;
        };

        ReportDescription report = plainReport(QStringLiteral("TOTAIS"));
        int item = 0;
        // Only adjacent rows with the same key form a group, so the data rows must already be in
        // unit and sector order.
        for (const QStringList& unitRows : consecutiveGroups(rows, unitOf)) {
            ReportGroup unit;
            const QString unitName = unitOf(unitRows.first());
            unit.header.rows.append(
                ReportRow::line({label(QStringLiteral("UNIDADE ") + unitName)}, true));
            for (const QStringList& sectorRows : consecutiveGroups(unitRows, sectorOf)) {
                ReportGroup sector;
                // "U1|S1" is shown as "U1/S1".
                const QString sectorName = sectorOf(sectorRows.first()).replace('|', '/');
                for (const QString& row : sectorRows) {
                    ReportBand band;
                    // A running report-scope count placed in a narrow left column numbers each row
                    // by print order.
                    ReportText number = figure(ReportTotal::count(ReportTotal::Scope::Report));
                    number.xMm = 2;
                    number.widthMm = 10;
                    // The printed value is the raw text. The totals read only the decimal stored
                    // in band.amounts under "VALOR", parsed from the same field.
                    ReportText value = label(row.section(QLatin1Char('|'), 2), 100, 40);
                    band.rows.append(ReportRow::line(
                        {number, label(QStringLiteral("ITEM %1").arg(++item), 20, 30), value}));
                    band.amounts.insert(QStringLiteral("VALOR"),
                                        amount(row.section(QLatin1Char('|'), 2)));
                    sector.details.append(band);
                }
                sector.footer = footer(QStringLiteral("TOTAL SETOR ") + sectorName,
                                       ReportTotal::sum(QStringLiteral("VALOR")));
                // This `rows` exists only inside the sector loop; the check at the end of the
                // method uses the fetched list. count() with no scope counts this sector's rows:
                // 10 in the "ten tenths" case.
                ReportText rows = figure(ReportTotal::count());
                rows.xMm = 40;
                rows.widthMm = 10;
                sector.footer.rows.append(
                    ReportRow::line({label(QStringLiteral("SETOR ") + sectorName, 2, 35), rows,
                                     label(QStringLiteral("REGISTROS"), 52, 30)}));
                unit.groups.append(sector);
            }
            unit.footer = footer(QStringLiteral("TOTAL UNIDADE ") + unitName,
                                 ReportTotal::sum(QStringLiteral("VALOR")));
            report.groups.append(unit);
        }
        // Report-scope sum and count of every detail row, printed once in the final band.
        report.finalBand.rows.append(ReportRow::line(
            {label(QStringLiteral("TOTAL GERAL")),
             figure(ReportTotal::sum(QStringLiteral("VALOR"), ReportTotal::Scope::Report))}));
        report.finalBand.rows.append(
            ReportRow::line({label(QStringLiteral("REGISTROS")),
                             figure(ReportTotal::count(ReportTotal::Scope::Report))}));

        const Pdf pdf = Pdf::of(report, dir_.path(), "totais.pdf");
        QCOMPARE(pdf.pageCount, 1);
        const QString flat = flattened(pdf.text);
        for (const QString& line : expected)
            QVERIFY2(flat.contains(line), qPrintable(line + "\n---\n" + pdf.text));
        // The running count numbers the rows from 1 in print order.
        for (int i = 1; i <= rows.size(); ++i)
            QVERIFY2(flat.contains(QStringLiteral("%1 ITEM %1 ").arg(i)), qPrintable(pdf.text));
    }

    // "TOTAL / TRANSPORTE" at the foot of each page, the page's own sum, and the sum carried
    // over at the head of the next page.
    void pageTotalsCarryOver()
    {
        ReportDescription report = plainReport(QStringLiteral("TRANSPORTE"));
        // The page header shows the report sum of the rows already printed on earlier pages: 0,00
        // on the first page.
        report.pageHeader.rows.append(ReportRow::line(
            {label(QStringLiteral("TRANSPORTADO")),
             figure(ReportTotal::sum(QStringLiteral("VALOR"), ReportTotal::Scope::Report))}));
        report.pageFooter.rows.append(ReportRow::line(
            {label(QStringLiteral(u"TOTAL DA PÁGINA")),
             figure(ReportTotal::sum(QStringLiteral("VALOR"), ReportTotal::Scope::Page))}));
        // The same running sum at the foot, with negatives in parentheses. For example, -7,07
        // prints as (7,07).
        report.pageFooter.rows.append(ReportRow::line(
            {label(QStringLiteral("TOTAL / TRANSPORTE")),
             figure(ReportTotal::sum(QStringLiteral("VALOR"), ReportTotal::Scope::Report,
                                     QStringLiteral("#,0.00;(#,0.00)")))}));
        ReportGroup body;
        body.keepTogether = false;
        const int count = 200;
        // Row n is worth n * 1,01, or its negative for every seventh row.
        const auto centsOf = [](int n) { return qint64(n) * 101 * (n % 7 == 0 ? -1 : 1); };
        for (int n = 1; n <= count; ++n) {
            ReportBand band;
            band.rows.append(ReportRow::line(
                {label(QStringLiteral("LINHA-%1").arg(n, 3, 10, QLatin1Char('0'))),
                 label(formatNumber(Decimal::fromCents(centsOf(n)), u"#,0.00;-#,0.00"), 140, 50)}));
            band.amounts.insert(QStringLiteral("VALOR"), Decimal::fromCents(centsOf(n)));
            body.details.append(band);
        }
        report.groups.append(body);

        const Pdf pdf = Pdf::of(report, dir_.path(), "transporte.pdf");
        QVERIFY(pdf.pageCount >= 3);
        const QRegularExpression line(QStringLiteral("LINHA-(\\d{3})"));
        // Rebuilds each page's sum from the LINHA numbers actually found on it, then checks the
        // head value (before this page), the page sum, and the foot value (after this page).
        qint64 carried = 0;
        int seen = 0;
        for (int p = 0; p < pdf.pageCount; ++p) {
            qint64 page = 0;
            for (auto it = line.globalMatch(pdf.pages[p]); it.hasNext();) {
                const int n = it.next().captured(1).toInt();
                // Rows must run from 1 with none skipped or repeated across pages.
                QCOMPARE(n, ++seen);
                page += centsOf(n);
            }
            const QString text = flattened(pdf.pages[p]);
            const auto money = [](qint64 cents, const char16_t* pattern) {
                return formatNumber(Decimal::fromCents(cents), pattern);
            };
            const QString atHead =
                QStringLiteral("TRANSPORTADO ") + money(carried, u"#,0.00;-#,0.00");
            QVERIFY2(text.contains(atHead), qPrintable(atHead + "\n" + text));
            const QString pageSum =
                QStringLiteral(u"TOTAL DA PÁGINA ") + money(page, u"#,0.00;-#,0.00");
            QVERIFY2(text.contains(pageSum), qPrintable(pageSum + "\n" + text));
            carried += page;
            const QString atFoot =
                QStringLiteral("TOTAL / TRANSPORTE ") + money(carried, u"#,0.00;(#,0.00)");
            QVERIFY2(text.contains(atFoot), qPrintable(atFoot + "\n" + text));
        }
        QCOMPARE(seen, count);
    }

    // One entity per page, as the advances report prints them: each group starts a page, and a
    // group that goes on to further pages shows its header again on each.
    void groupsStartPagesAndRepeatHeaders()
    {
        ReportDescription report = plainReport(QStringLiteral("ADIANTAMENTOS"));
        // 5 + 150 + 2 = 157 rows. E1 fills page 0, E2 needs three or more pages and E3 gets its
        // own, so at least 5 pages in all.
        const QList<QPair<QString, int>> entities = {
            {QStringLiteral("E1"), 5}, {QStringLiteral("E2"), 150}, {QStringLiteral("E3"), 2}};
        for (const auto& [entity, rows] : entities) {
            ReportGroup group;
            // Each group starts a new page, repeats its header on every page it continues to, and
            // may break.
            group.startsNewPage = true;
            group.repeatHeader = true;
            group.keepTogether = false;
            group.header.rows.append(
                ReportRow::line({label(QStringLiteral("ENTIDADE ") + entity)}, true));
            for (int i = 1; i <= rows; ++i) {
                ReportBand band;
                band.rows.append(ReportRow::line({label(
                    QStringLiteral("ADT-%1-%2").arg(entity).arg(i, 3, 10, QLatin1Char('0')))}));
                group.details.append(band);
            }
            group.footer.rows.append(ReportRow::line(
                {label(QStringLiteral("FIM ") + entity), figure(ReportTotal::count())}));
            report.groups.append(group);
        }

        const Pdf pdf = Pdf::of(report, dir_.path(), "entidades.pdf");
        QVERIFY2(pdf.pageCount >= 5, qPrintable(QString::number(pdf.pageCount)));
        const auto rows =
            matchesByPage(pdf.pages, QRegularExpression(QStringLiteral("ADT-(E\\d)-\\d{3}")));
        QCOMPARE(rows.size(), 157);
        QMap<QString, QSet<int>> pagesOf;
        for (const auto& row : rows)
            pagesOf[row.second.mid(4, 2)].insert(row.first);
        // No page holds two entities, and each entity's rows start a page.
        QCOMPARE(pagesOf.value("E1"), QSet<int>{0});
        QVERIFY(pagesOf.value("E2").size() >= 3);
        // E2 starts on page 1, right after E1's single page.
        QCOMPARE(*std::min_element(pagesOf.value("E2").cbegin(), pagesOf.value("E2").cend()), 1);
        QCOMPARE(pagesOf.value("E3").size(), 1);
        QVERIFY(!pagesOf.value("E2").contains(*pagesOf.value("E3").cbegin()));
        for (const auto& [entity, rows] : entities) {
            for (int p : pagesOf.value(entity)) {
                const QString& page = pdf.pages[p];
                // The entity header, original or repeated, must come before the first row on each
                // of that entity's pages.
                const qsizetype header = page.indexOf(QStringLiteral("ENTIDADE ") + entity);
                QVERIFY2(header >= 0 && header < page.indexOf(QStringLiteral("ADT-")),
                         qPrintable(QStringLiteral("%1 page %2").arg(entity).arg(p + 1)));
            }
            // The group footer counts that group's rows only, for example "FIM E2 150".
            QVERIFY(
                flattened(pdf.text).contains(QStringLiteral("FIM %1 %2").arg(entity).arg(rows)));
        }
    }

    // Page numbers are filled in page headers and footers only, never in the rows' own texts.
    void pageFieldsOnlyInPageBands()
    {
        ReportDescription report = plainReport(QStringLiteral("CAMPOS"));
        ReportGroup body;
        ReportBand band;
        // Placeholders in a detail row must print literally, while the page header's copy is
        // filled in as "Página 1 de 1".
        band.rows.append(ReportRow::line({label(QStringLiteral("HISTORICO {page} DE {pages}"))}));
        body.details.append(band);
        report.groups.append(body);
        const Pdf pdf = Pdf::of(report, dir_.path(), "campos.pdf");
        const QString flat = flattened(pdf.text);
        QVERIFY(flat.contains(QStringLiteral(u"Página 1 de 1")));
        QVERIFY2(flat.contains(QStringLiteral("HISTORICO {page} DE {pages}")),
                 qPrintable(pdf.text));
    }

private:
    // Holds every rendered PDF; it is removed with the test object unless SIGFIS_KEEP_REPORTS is
    // set.
    QTemporaryDir dir_;
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
