/*
 * Produces the report of payments made for education spending. educationQuery builds the
 * statement, its bound values and a label of the filters. loadEducationPayments runs it, sums the
 * committed and paid amounts, and reads four texts from the first CADCLI row. buildEducationReport
 * lays the rows out inside the frame from loadEducationFrame and adds its own page footer with
 * those texts under two signature lines. Rows are grouped per commitment, payment date and the
 * other selected fields, so one commitment can give several rows.
 */
#include "reports/models/EducationPayments.h"

#include "app/db/Connection.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");

} // namespace

EducationQuery educationQuery(const ReportContext& context, const EducationOptions& options)
{
    EducationQuery query;
    // The label always begins with the function 12 text, whatever educationOnly says. The entity
    // number and the TIPO values are appended only when they filter.
    query.filterLabel = QStringLiteral(u"Função = 12 ");
    // Conditions are gathered apart because they must go between the fixed WHERE and the GROUP BY.
    QString conditions;
    if (context.EntidadeRelatorio != 0) {
        conditions += QStringLiteral(" AND (D.EMPRESA = ?) ");
        query.params << context.EntidadeRelatorio;
        query.filterLabel +=
            QStringLiteral(" - Empresa = ") + QString::number(context.EntidadeRelatorio);
    }
    if (options.educationOnly)
        conditions += QStringLiteral(" AND (D.FUNCAO = 12) ");
    // Both sides are compared in upper case, so "fm" or "Fo" also match.
    if (options.fundebOnly) {
        conditions += QStringLiteral(" AND ((UPPER(D.TIPO) = UPPER('FM')) "
                                     "   OR (UPPER(D.TIPO) = UPPER('FO'))) ");
        query.filterLabel += QStringLiteral(" - Tipo = \"FM\",\"FO\"");
    }
    // Choosing exactly one kind filters on D.EXTRA. Choosing both or neither adds no condition.
    if (options.orcamentaria && !options.extraOrcamentaria)
        conditions += QStringLiteral(" AND (D.EXTRA ='N') ");
    else if (options.extraOrcamentaria && !options.orcamentaria)
        conditions += QStringLiteral(" AND (D.EXTRA ='S') ");

    query.sql = QStringLiteral("SELECT   P.NEMPG, E.DATAE, P.DTPAG, F.NOME, E.PRODU,   "
                               "D.PROGRAMA, M.NOME AS PROGRAMA_NOME,   "
                               "D.FONGRUPO, G.FONGRUPODESC, D.FONCODIGO, C.FONCODIGODESC,   "
                               "D.VINGRUPO, D.VINCODIGO, V.VINCODIGONOME,   "
                               "SUM(E.VADEM) AS VADEM,   SUM(P.VAPAG) AS VAPAG "
                               "FROM VIEWVAPAG_ORDPG(?, ?) P "
                               "  INNER JOIN DESPES E ON E.PKEMP = P.PKEMP "
                               "  INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                               "  INNER JOIN DESFOR F ON F.CODIF = P.CODIF "
                               "  LEFT JOIN TABPROGRAMA M ON M.PROGRAMA = D.PROGRAMA "
                               "  LEFT JOIN FONGRUPO G ON G.FONGRUPO = D.FONGRUPO "
                               "  LEFT JOIN FONCODIGO C ON C.FONCODIGO = D.FONCODIGO "
                               "  LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO "
                               "    AND V.VINCODIGO = D.VINCODIGO "
                               "WHERE     (D.FICHA IS NOT NULL)") +
                conditions +
                QStringLiteral(" GROUP BY P.NEMPG, E.DATAE, P.DTPAG, F.NOME, E.PRODU, D.PROGRAMA, "
                               "M.NOME, D.FONGRUPO, G.FONGRUPODESC, D.FONCODIGO, C.FONCODIGODESC, "
                               "D.VINGRUPO, D.VINCODIGO, V.VINCODIGONOME "
                               " ORDER BY 1,2 ");
    // The view's two placeholders come before the conditions in the text, so the dates are put in
    // front of any entity value. With entity 7 the values are start, end, 7.
    query.params.prepend(options.end);
    query.params.prepend(options.start);
    return query;
}

EducationContent loadEducationPayments(Connection& connection, const ReportContext& context,
                                       const EducationOptions& options)
{
    EducationContent content;
    const EducationQuery query = educationQuery(context, options);
    content.filterLabel = query.filterLabel;
    content.periodLabel = QStringLiteral(u"Período: ") + brDate(options.start) +
                          QStringLiteral(u" até ") + brDate(options.end);
    {
        Cursor rows = connection.query(query.sql, query.params);
        while (rows.next()) {
            EducationRow row;
            // Columns are read by name, matching the aliases in the select list.
            row.NEMPG = rows.text("NEMPG");
            row.DATAE = rows.date("DATAE");
            row.DTPAG = rows.date("DTPAG");
            row.NOME = rows.text("NOME");
            row.PRODU = rows.text("PRODU");
            row.PROGRAMA = rows.text("PROGRAMA");
            row.PROGRAMA_NOME = rows.text("PROGRAMA_NOME");
            row.FONCODIGO = rows.text("FONCODIGO");
            row.FONCODIGODESC = rows.text("FONCODIGODESC");
            row.VADEM = rows.decimal("VADEM");
            row.VAPAG = rows.decimal("VAPAG");
            content.totalCommitted += row.VADEM;
            content.totalPaid += row.VAPAG;
            content.rows.append(row);
        }
    }
    // Only the first CADCLI row is read. If there is none, the four texts stay empty and the
    // signature lines print without names.
    Cursor installation =
        connection.query(QStringLiteral("SELECT FIRST 1 CONN, CON, PREN, PRE FROM CADCLI"));
    if (installation.next()) {
        content.CONN = installation.text(0);
        content.CON = installation.text(1);
        content.PREN = installation.text(2);
        content.PRE = installation.text(3);
    }
    return content;
}

ModelFrame loadEducationFrame(Connection& connection, const ReportContext& context)
{
    ModelFrame frame =
        loadModelFrame(connection, context, context.EntidadeRelatorio,
                       {QStringLiteral(u"RELAÇÃO DE PAGAMENTOS REALIZADOS")}, QString(), {});
    // The frame's footer is cleared, since buildEducationReport sets its own page footer.
    frame.footer.clear();
    return frame;
}

ReportDescription buildEducationReport(const EducationContent& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral(u"RELAÇÃO DE PAGAMENTOS REALIZADOS");
    applyModelFrame(report, frame);
    // Nine columns at fixed offsets. The values passed to columns.row follow this order, so the
    // payee's name goes second.
    const ReportColumns columns(
        {ReportColumn::text(QStringLiteral("Empenho"), 0, 13, ReportAlign::Right),
         ReportColumn::text(QStringLiteral("Favorecido"), 14, 40),
         ReportColumn::text(QStringLiteral("Data Emp."), 55, 14, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("Objeto"), 70, 40),
         ReportColumn::text(QStringLiteral("Programa"), 111, 12, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("Fonte"), 124, 12, ReportAlign::Center),
         ReportColumn::money(QStringLiteral("Empenhado"), 137, 20, QStringLiteral("VADEM"),
                             kAmountPattern),
         ReportColumn::money(QStringLiteral("Pago"), 158, 20, QStringLiteral("VAPAG"),
                             kAmountPattern),
         ReportColumn::text(QStringLiteral("Data Pag."), 179, 18, ReportAlign::Center)},
        6.5);
    // The period and filter labels go before the frame's last header row, so they sit above the
    // column titles appended next.
    report.pageHeader.rows.insert(
        report.pageHeader.rows.size() - 1,
        ReportRow::line({reportText(content.periodLabel, 0, 80, ReportAlign::Left, 8.5, true),
                         reportText(content.filterLabel, 80, 0, ReportAlign::Right, 8)}));
    report.pageHeader.rows.append(columns.header().rows);

    ReportGroup group;
    // keepTogether false lets the details break across pages.
    group.keepTogether = false;
    for (const EducationRow& row : content.rows)
        group.details.append(
            columns.row({row.NEMPG, row.NOME, brDate(row.DATAE), row.PRODU, row.PROGRAMA,
                         row.FONCODIGO, row.VADEM, row.VAPAG, brDate(row.DTPAG)}));
    report.groups.append(group);
    report.finalBand.rows.append(ReportRow::rule());
    report.finalBand.rows.append(
        columns.totals(QStringLiteral("Total Geral"), ReportTotal::Scope::Report));

    // The accountant and the mayor of the installation record, on every page.
    ReportBand footer;
    // A gap of 10, then two signature lines at offsets 10 and 107, each 80 wide. The first texts
    // are printed in bold under them, and the second texts below that.
    footer.rows.append(ReportRow::space(10));
    footer.rows.append(ReportRow::line(
        {reportText(QStringLiteral("______________________________"), 10, 80, ReportAlign::Center),
         reportText(QStringLiteral("______________________________"), 107, 80,
                    ReportAlign::Center)}));
    footer.rows.append(
        ReportRow::line({reportText(content.CONN, 10, 80, ReportAlign::Center, 8, true),
                         reportText(content.PREN, 107, 80, ReportAlign::Center, 8, true)}));
    footer.rows.append(ReportRow::line({reportText(content.CON, 10, 80, ReportAlign::Center, 8),
                                        reportText(content.PRE, 107, 80, ReportAlign::Center, 8)}));
    footer.rows.append(ReportRow::rule());
    // The page number uses the {page} and {pages} placeholders, since the page count is known only
    // after the layout pass.
    footer.rows.append(ReportRow::line(
        {reportText(QStringLiteral(u"Página {page} de {pages}"), 0, 0, ReportAlign::Right, 7)}));
    // This replaces any page footer that applyModelFrame set.
    report.pageFooter = footer;
    return report;
}

} // namespace sigfis
