/*
 * Lists every advance (a commitment of type 'AD') and prints one page group per entity. loadModel2
 * runs a single query that takes neither the chosen entity nor the period as a parameter. It sorts
 * the rows by entity and derives a deadline 60 days after each commitment date. buildModel2Report
 * splits adjacent rows that share an entity into groups. Each group's header repeats the entity
 * name with the city and year, which are read once for the whole report. loadModel2Frame supplies
 * the title and the signers shared by models 2 and 5.
 */
#include "reports/models/Model2.h"

#include "app/db/Connection.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");

ReportColumns model2Columns()
{
    // Eight columns, each given as title, x offset and width; the amount column reads its value
    // under the key "amount".
    return ReportColumns(
        {ReportColumn::text(QStringLiteral(u"RESPONSÁVEL"), 0, 45),
         ReportColumn::money(QStringLiteral("VALOR CONCEDIDO"), 45, 22, QStringLiteral("amount"),
                             kAmountPattern),
         ReportColumn::text(QStringLiteral(u"Nº PROCESSO"), 69, 18),
         ReportColumn::text(QStringLiteral("DATA EMPENHO"), 88, 16, ReportAlign::Center, true),
         ReportColumn::text(QStringLiteral(u"DATA LIMITE PARA APLICAÇÃO"), 105, 18,
                            ReportAlign::Center, true),
         ReportColumn::text(QStringLiteral(u"DATA PRESTAÇÃO DE CONTAS"), 124, 19,
                            ReportAlign::Center, true),
         ReportColumn::text(QStringLiteral(u"APROVAÇÃO"), 144, 16, ReportAlign::Center, true),
         ReportColumn::text(QStringLiteral(u"OBSERVAÇÕES"), 161, 36, ReportAlign::Left, true)},
        7);
}

} // namespace

Model2Content loadModel2(Connection& connection, const ReportContext& context)
{
    Model2Content content;
    content.year = context.AnoATUAL;
    // Read once and printed in every entity's header.
    content.city = Retorna_Entidade(connection, QStringLiteral("CIDADE"), 0);
    // Sorting by E.NOME and then E.EMPRESA keeps each entity's rows adjacent even when two
    // entities share a name. Only DESPESAD rows of TIPO 'A' are joined, and as a left join, so a
    // commitment without one still appears with empty proof, approval and observations.
    Cursor rows = connection.query(
        QStringLiteral("SELECT E.EMPRESA, E.NOME AS ENTIDADE, F.NOME, P.VADEM, P.PROC, P.DATAE, "
                       "  A.DTPRESTACAO, A.DTAPROVACAO, A.OBS "
                       "FROM DESPES P "
                       "  INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                       "  INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                       "  LEFT JOIN DESPESAD A ON A.PKEMP = P.PKEMP AND A.TIPO = 'A' "
                       "  LEFT JOIN DESFOR F ON F.CODIF = P.CODIF "
                       "WHERE P.TPEM = 'AD' "
                       "ORDER BY E.NOME, E.EMPRESA, P.DATAE, P.NEMPG"));
    while (rows.next()) {
        Model2Row row;
        row.entity = int(rows.integer(0));
        row.entityName = rows.text(1);
        row.responsible = rows.text(2);
        row.amount = rows.decimal(3);
        row.process = rows.text(4);
        row.date = rows.date(5);
        // For example, 10/03/2011 plus 60 days gives 09/05/2011. An invalid commitment date gives
        // an invalid deadline, because QDate::addDays returns a null date in that case.
        row.deadline = row.date.addDays(60);
        row.proofDate = rows.date(6);
        row.approval = rows.date(7);
        row.observations = rows.text(8);
        content.rows.append(row);
    }
    return content;
}

ModelFrame loadModel2Frame(Connection& connection, const ReportContext& context)
{
    return loadModelFrame(connection, context, context.EntidadeRelatorio,
                          {QStringLiteral("DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS")},
                          QStringLiteral("2"), signersOfModels2And5());
}

ReportDescription buildModel2Report(const Model2Content& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral("DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS");
    applyModelFrame(report, frame);
    const ReportColumns columns = model2Columns();
    // Groups only adjacent rows with the same entity code, which depends on the query's ORDER BY.
    const auto byEntity =
        consecutiveGroups(content.rows, [](const Model2Row& row) { return row.entity; });
    for (const QList<Model2Row>& rows : byEntity) {
        ReportGroup group;
        group.startsNewPage = true;
        group.keepTogether = false;
        group.repeatHeader = true;
        // Every row in the group has the same entity, so the first row supplies the name.
        group.header.rows.append(ReportRow::line(
            {reportText(QStringLiteral(u"Órgão / Entidade / Fundo: ") + rows.first().entityName, 0,
                        0, ReportAlign::Left, 8.5, true)}));
        group.header.rows.append(
            ReportRow::line({reportText(QStringLiteral(u"Município: ") + content.city, 0, 120,
                                        ReportAlign::Left, 8.5),
                             reportText(QStringLiteral(u"Exercício: ") + content.year, 120, 0,
                                        ReportAlign::Right, 8.5)}));
        group.header.rows.append(ReportRow::space(1));
        group.header.rows.append(columns.header().rows);
        for (const Model2Row& row : rows) {
            // Values in column order; the four dates are formatted by brDate.
            group.details.append(columns.row(
                {row.responsible, row.amount, row.process, brDate(row.date), brDate(row.deadline),
                 brDate(row.proofDate), brDate(row.approval), row.observations}));
        }
        // The footer holds only a rule; this model prints no totals.
        group.footer.rows.append(ReportRow::rule());
        report.groups.append(group);
    }
    return report;
}

} // namespace sigfis
