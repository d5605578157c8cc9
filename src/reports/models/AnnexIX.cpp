/*
 * Produces the report of payments made in a period. annexIXQuery turns the options into a
 * statement with bound values. loadAnnexIX runs it, drops rows of other bank accounts, sums the
 * paid and discount amounts and looks up the names of the entities found. buildAnnexIXReport lays
 * these out inside the frame from loadAnnexIXFrame, and checkPaymentDates gives the warning for a
 * missing date. The build step takes no connection, so it reads only the loaded content and the
 * frame.
 */
#include "reports/models/AnnexIX.h"

#include "app/db/Connection.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");

// Eight columns at fixed offsets and widths. The two money columns carry the keys VAPAG and DESCO,
// and the values passed to columns.row must follow this column order.
ReportColumns annexIXColumns()
{
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("Empenho"), 0, 14, ReportAlign::Right),
         ReportColumn::text(QStringLiteral("Data Emp."), 15, 16, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("Credor"), 32, 62),
         ReportColumn::money(QStringLiteral("Valor Pago"), 95, 22, QStringLiteral("VAPAG"),
                             kAmountPattern),
         ReportColumn::money(QStringLiteral("Desconto"), 118, 19, QStringLiteral("DESCO"),
                             kAmountPattern),
         ReportColumn::text(QStringLiteral("Data Pag."), 138, 16, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("Conta"), 155, 20),
         ReportColumn::text(QStringLiteral("Cheque"), 176, 21)},
        7);
}

} // namespace

std::optional<UserMessage> checkPaymentDates(const QDate& start, const QDate& end)
{
    // Both dates must be valid. A missing date gives the warning, and nothing here checks that the
    // start comes before the end.
    if (start.isValid() && end.isValid())
        return std::nullopt;
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Warning,
                       QStringLiteral("A Data Inicial e Final, devem ser devidamente "
                                      "preenchidas...")};
}

AnnexIXQuery annexIXQuery(const ReportContext& context, const AnnexIXOptions& options)
{
    AnnexIXQuery query;
    query.sql = QStringLiteral(
        "SELECT   dd.Empresa as Empresa, VW.NEMPG, DP.DATAE, VW.VAPAG, VW.DESCO, VW.DTPAG,   "
        "(SELECT FIRST 1 CONTA FROM CHEQORD WHERE CHEQORD.ORDPG=VW.ORDPG) AS CONTA,   "
        "(select first 1 CHEQN from CHEQORD where CHEQORD.ORDPG=VW.ORDPG) as NROCHEQUE,   "
        "DP.PROC, DF.NOME FROM   VIEWVAPAG_ORDPG(?, ?) VW "
        "  INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP "
        "  INNER JOIN DESDIS DD ON DD.FICHA = VW.FICHA "
        "  INNER JOIN DESFOR DF ON DF.CODIF = VW.CODIF "
        "WHERE "
        "  DD.FICHA IS NOT NULL ");
    // The view's two placeholders come first in the statement, so start and end are bound first.
    // Each later condition appends its text and then its value, which keeps placeholders and
    // values aligned. Example: entity 3, group "1", link "23" bind start, end, 3, "1%", "23%".
    query.params << options.start << options.end;
    // Entity 0 stands for all entities, so no entity condition is added.
    if (context.EntidadeRelatorio != 0) {
        query.sql += QStringLiteral(" and DD.Empresa = ?");
        query.params << context.EntidadeRelatorio;
    }
    // An empty group still leaves out the commitments that have none.
    query.sql += QStringLiteral("  and DP.vingrupo like CAST(? AS VARCHAR(10)) ");
    query.params << options.group.trimmed() + u'%';
    // The link is also matched as a prefix, and only when given; an empty link adds nothing.
    if (!options.link.trimmed().isEmpty()) {
        query.sql += QStringLiteral(" and DP.vincodigo like CAST(? AS VARCHAR(10)) ");
        query.params << options.link.trimmed() + u'%';
    }
    // Choosing exactly one kind filters on DD.extra. Choosing both or neither adds no condition,
    // so both kinds are listed.
    if (options.orcamentaria && !options.extraOrcamentaria)
        query.sql += QStringLiteral(" and DD.extra ='N' ");
    else if (options.extraOrcamentaria && !options.orcamentaria)
        query.sql += QStringLiteral(" and DD.extra ='S' ");
    // Sorted by entity, then by commitment number.
    query.sql += QStringLiteral(" ORDER BY 1,2 ");
    return query;
}

AnnexIXContent loadAnnexIX(Connection& connection, const ReportContext& context,
                           const AnnexIXOptions& options)
{
    AnnexIXContent content;
    const QString account = options.account.trimmed();
    const AnnexIXQuery query = annexIXQuery(context, options);
    {
        // The braces end the cursor before the entity names are looked up on the same connection.
        Cursor rows = connection.query(query.sql, query.params);
        rows.readOnThread();
        while (rows.next()) {
            AnnexIXRow row;
            row.CONTA = rows.text(6);
            // The account is checked after reading, as an exact match against the trimmed option.
            // A skipped row counts in no total and adds no entity.
            if (!account.isEmpty() && row.CONTA != account)
                continue;
            row.entity = int(rows.integer(0));
            row.NEMPG = rows.text(1);
            row.DATAE = rows.date(2);
            row.VAPAG = rows.decimal(3);
            row.DESCO = rows.decimal(4);
            row.DTPAG = rows.date(5);
            row.NROCHEQUE = rows.text(7);
            row.PROC = rows.text(8);
            row.NOME = rows.text(9);
            content.totalPaid += row.VAPAG;
            content.totalDiscount += row.DESCO;
            // Only the keys are gathered here. The names are filled in after all rows are read,
            // with one lookup per distinct entity.
            if (!content.entityNames.contains(row.entity))
                content.entityNames.insert(row.entity, QString());
            content.rows.append(row);
        }
    }
    for (auto it = content.entityNames.begin(); it != content.entityNames.end(); ++it)
        it.value() = Retorna_Entidade(connection, QStringLiteral("NOME"), it.key());

    content.periodLabel = QStringLiteral(u"Período: ") + brDate(options.start) +
                          QStringLiteral(u" até ") + brDate(options.end);
    // The group label carries the link text even when the link is empty. The account text is
    // appended whether or not a group was chosen, so filterLabel is empty only when neither is
    // set.
    if (!options.group.trimmed().isEmpty())
        content.filterLabel = QStringLiteral("VINGRUPO = ") + options.group.trimmed() +
                              QStringLiteral(" VINCODIGO = ") + options.link.trimmed();
    if (!account.isEmpty())
        content.filterLabel +=
            QStringLiteral(u" - CONTA BANCÁRIA: ") + account + QStringLiteral(" -");
    // Same rule as in the query: choosing both kinds or neither leaves kindLabel empty.
    if (options.orcamentaria && !options.extraOrcamentaria)
        content.kindLabel = QStringLiteral(u"ORÇAMENTÁRIA");
    else if (options.extraOrcamentaria && !options.orcamentaria)
        content.kindLabel = QStringLiteral(u"EXTRA ORÇAMENTÁRIA");
    return content;
}

ModelFrame loadAnnexIXFrame(Connection& connection, const ReportContext& context)
{
    ModelFrame frame = loadModelFrame(connection, context, context.EntidadeRelatorio,
                                      {QStringLiteral(u"RELAÇÃO DE PAGAMENTOS REALIZADOS")},
                                      QString(), signersOfModels2And5());
    frame.footer = QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Anexo IX");
    return frame;
}

ReportDescription buildAnnexIXReport(const AnnexIXContent& content, const ModelFrame& frame,
                                     const ReportContext& context)
{
    ReportDescription report;
    report.title = QStringLiteral(u"RELAÇÃO DE PAGAMENTOS REALIZADOS");
    // The signers sign under the totals, at the end, not on every page.
    ModelFrame pageFrame = frame;
    pageFrame.signers.clear();
    const bool consolidated = context.EntidadeRelatorio == 0;
    // With all entities together, the header's entity name becomes the "{row}" placeholder, and
    // each detail band carries its own entity's name as pageText.
    if (consolidated)
        pageFrame.entityName = QStringLiteral("{row}");
    applyModelFrame(report, pageFrame);

    QList<ReportText> labels{reportText(content.periodLabel, 0, 70, ReportAlign::Left, 8.5, true),
                             reportText(content.kindLabel, 140, 0, ReportAlign::Right, 8.5, true)};
    if (!content.filterLabel.isEmpty())
        labels.append(reportText(content.filterLabel, 70, 70, ReportAlign::Center, 8));
    const ReportColumns columns = annexIXColumns();
    // Before the column titles and the space under the frame.
    report.pageHeader.rows.insert(report.pageHeader.rows.size() - 1, ReportRow::line(labels));
    report.pageHeader.rows.append(columns.header().rows);

    ReportGroup group;
    // keepTogether false lets the list run across pages.
    group.keepTogether = false;
    group.details.reserve(content.rows.size());
    for (const AnnexIXRow& row : content.rows) {
        ReportBand band = columns.row({row.NEMPG, brDate(row.DATAE), row.NOME, row.VAPAG, row.DESCO,
                                       brDate(row.DTPAG), row.CONTA, row.NROCHEQUE});
        if (consolidated)
            band.pageText = content.entityNames.value(row.entity);
        group.details.append(std::move(band));
    }
    report.groups.append(group);

    // A closing rule, then report-wide totals of the money columns, a gap of 4 and the signatures
    // of the unmodified frame.
    report.finalBand.rows.append(ReportRow::rule());
    report.finalBand.rows.append(
        columns.totals(QStringLiteral("TOTAL"), ReportTotal::Scope::Report));
    report.finalBand.rows.append(ReportRow::space(4));
    report.finalBand.rows.append(signatureBlock(frame.signers));
    return report;
}

} // namespace sigfis
