/*
 * Builds printable descriptions of three reports: the export error log, the problems found in a
 * budget unit, and the import-sequence listing. The first two share the same client header and
 * ruled footer, and group adjacent records by a key pair: each group gets a ruled header from its
 * first record and one "Erro"/"Solução" band per record. The listing report puts each text line in
 * its own band, except that a line of dashes stays with the line above it.
 */
#include "export/ExportReports.h"

#include "app/SuiteRecords.h"
#include "export/ErrorLog.h"
#include "export/UnitCheck.h"

namespace sigfis {

namespace {

// Positions and widths are in millimetres; `grows` lets the text take as many lines as it needs.
ReportText text(const QString& value, double xMm, double widthMm, bool bold = false,
                bool grows = false)
{
    ReportText t;
    t.text = value;
    t.xMm = xMm;
    t.widthMm = widthMm;
    t.bold = bold;
    t.grows = grows;
    return t;
}

// Placed by alignment and font size, not by a position.
ReportText styled(const QString& value, ReportAlign align, double pointSize, bool bold)
{
    ReportText t;
    t.text = value;
    t.align = align;
    t.pointSize = pointSize;
    t.bold = bold;
    return t;
}

// The page header both consistency reports share: who the client is, the year, the title and
// "Página N de M".
ReportBand clientHeader(const InstallationRecord& installation, const QString& title)
{
    ReportBand band;
    // The client's name is 14-point bold; the address, CGC and year lines below it are 9-point.
    band.rows.append(ReportRow::line({styled(installation.CLNT1, ReportAlign::Left, 14, true)}));
    band.rows.append(ReportRow::line({styled(installation.ENDERE, ReportAlign::Left, 9, false)}));
    band.rows.append(ReportRow::line({styled(installation.CGC, ReportAlign::Left, 9, false)}));
    band.rows.append(ReportRow::line({styled(QStringLiteral(u"Exercício: ") + installation.mexer,
                                             ReportAlign::Left, 9, false)}));
    band.rows.append(ReportRow::line(
        {styled(title, ReportAlign::Center, 11, true),
         styled(QStringLiteral(u"Página {page} de {pages}"), ReportAlign::Right, 9, false)}));
    band.rows.append(ReportRow::rule());
    band.rows.append(ReportRow::space(1));
    return band;
}

ReportBand lineFooter()
{
    ReportBand band;
    band.rows.append(ReportRow::rule());
    return band;
}

// "Erro:" and "Solução:" of one entry; both grow to as many lines as they need.
ReportBand errorDetail(const QString& erro, const QString& solucao)
{
    ReportBand band;
    band.rows.append(ReportRow::line(
        {text(QStringLiteral("Erro:"), 2, 18, true), text(erro, 21, 0, false, true)}));
    band.rows.append(ReportRow::line(
        {text(QStringLiteral(u"Solução:"), 2, 18, true), text(solucao, 21, 0, false, true)}));
    // The gap of 1.5 keeps one entry apart from the next.
    band.rows.append(ReportRow::space(1.5));
    return band;
}

} // namespace

ReportDescription buildErrorReport(const ErrorLog& log, const InstallationRecord& installation)
{
    ReportDescription report;
    report.title = QStringLiteral(u"RELATORIO DE ERROS EXPORTAÇÃO SAGRES");
    report.pageSize = ReportPageSize::A4;
    report.pageHeader = clientHeader(installation, report.title);
    report.pageFooter = lineFooter();

    // TIPO is the outer group and has no band of its own; breaking on the pair gives the same
    // ID groups in the same order.
    const auto groups = consecutiveGroups(log.entries(), [](const ErrorEntry& e) {
        return QStringList{e.TIPO, e.ID};
    });
    for (const QList<ErrorEntry>& entries : groups) {
        ReportGroup group;
        const ErrorEntry& first = entries.first();
        group.header.rows.append(ReportRow::rule());
        group.header.rows.append(ReportRow::line(
            {text(QStringLiteral("Tipo:"), 2, 12, true), text(first.TIPO, 15, 95, false, true),
             text(QStringLiteral("ID:"), 112, 8, true), text(first.ID, 121, 0, false, true)},
            true));
        group.header.rows.append(ReportRow::rule());
        // Every entry of the group gets its own detail band, in log order.
        for (const ErrorEntry& entry : entries)
            group.details.append(errorDetail(entry.ERRO, entry.SOLUCAO));
        report.groups.append(group);
    }
    return report;
}

ReportDescription buildProblemsReport(const UnitCheckResult& result,
                                      const InstallationRecord& installation)
{
    ReportDescription report;
    report.title = QStringLiteral(u"RELAÇÃO DE PROBLEMAS ENCONTRADOS");
    report.pageSize = ReportPageSize::A4;
    report.pageHeader = clientHeader(installation, report.title);
    report.pageFooter = lineFooter();

    const auto groups = consecutiveGroups(result.problems, [](const UnitProblem& p) {
        // The same adjacency grouping, keyed on TIPO and CHAVE; CAMPO in the header shows only the
        // first problem's VALOR.
        return QStringList{p.TIPO, p.CHAVE};
    });
    for (const QList<UnitProblem>& problems : groups) {
        ReportGroup group;
        const UnitProblem& first = problems.first();
        group.header.rows.append(ReportRow::rule());
        group.header.rows.append(ReportRow::line(
            {text(QStringLiteral("Tipo:"), 2, 12, true), text(first.TIPO, 15, 68, false, true),
             text(QStringLiteral("ID:"), 85, 8, true), text(first.CHAVE, 94, 44, false, true),
             text(QStringLiteral("CAMPO:"), 140, 15, true), text(first.VALOR, 156, 0, false, true)},
            true));
        group.header.rows.append(ReportRow::rule());
        for (const UnitProblem& problem : problems)
            group.details.append(errorDetail(problem.ERRO, problem.SOLUCAO));
        report.groups.append(group);
    }
    return report;
}

ReportDescription buildImportSequenceReport(const QStringList& listing)
{
    ReportDescription report;
    report.title = QStringLiteral(u"SEQUENCIA DE IMPORTAÇÃO");
    // Unlike the two reports above, this one has no client header and no page footer, and its page
    // number has no total.
    report.pageSize = ReportPageSize::Letter;

    report.pageHeader.rows.append(
        ReportRow::line({styled(report.title, ReportAlign::Center, 16, true)}));
    report.pageHeader.rows.append(ReportRow::line(
        {styled(QStringLiteral(u"LISTA PARA IMPORTAÇÃO SIGFIS"), ReportAlign::Center, 11, false),
         styled(QStringLiteral(u"Página {page}"), ReportAlign::Right, 9, false)}));
    report.pageHeader.rows.append(ReportRow::rule());
    report.pageHeader.rows.append(ReportRow::space(2));

    // Two families separated by a comma, so the second one can stand in when the first is not
    // installed.
    const QString fixedPitch = QStringLiteral("Courier New,DejaVu Sans Mono");
    // The listing flows over as many pages as it needs, one band per line, except that a file's
    // line and the dashes under it are one band: a page never opens with a stray line of dashes.
    ReportGroup body;
    // The whole listing is one group that may split across pages.
    body.keepTogether = false;
    const auto isDashes = [](const QString& line) {
        // A non-empty line made only of '-'; an empty line does not count.
        return !line.isEmpty() && line.count(QLatin1Char('-')) == line.size();
    };
    for (qsizetype i = 0; i < listing.size();) {
        // Only the next line is looked at: ["A.TXT","-----","B.TXT"] gives bands {0,1} and {2}. A
        // dash line with no line before it in the same band becomes a band of its own.
        const qsizetype end = i + 1 < listing.size() && isDashes(listing[i + 1]) ? i + 2 : i + 1;
        ReportBand band;
        for (; i < end; ++i) {
            ReportText t;
            t.text = listing[i];
            t.fontFamily = fixedPitch;
            t.pointSize = 9;
            t.grows = true;
            ReportRow row = ReportRow::line({t});
            // Zero padding stacks the lines as closely as a continuous listing.
            row.paddingMm = 0;
            band.rows.append(row);
        }
        body.details.append(band);
    }
    report.groups.append(body);

    // The final band follows every group, so "F I M" sits between two rules after the last line.
    report.finalBand.rows.append(ReportRow::space(2));
    report.finalBand.rows.append(ReportRow::rule());
    // In the listing's fixed-pitch font, so the spaced letters stay spaced.
    ReportText end = styled(QStringLiteral("F I M"), ReportAlign::Center, 11, true);
    end.fontFamily = fixedPitch;
    report.finalBand.rows.append(ReportRow::line({end}));
    report.finalBand.rows.append(ReportRow::rule());
    return report;
}

} // namespace sigfis
