/*
 * Lists each product's stock for the period, with the opening amount, entries, exits and current
 * amount, plus the average price. loadModel20 chooses one of two queries on
 * BALANCETE_COMPRAS_DESTINO. One gives a row per entity, destination and product; the other sums
 * every destination per product. Both keep the set of entities found. loadModel20Frame hands that
 * set to loadInventoryFrame. buildModel20Report prints the column titles in the page header and
 * one group per entity and destination. Each detail band carries the page text for its row's
 * entity, and each group ends with the total of current values.
 */
#include "reports/models/Model20.h"

#include "app/db/Connection.h"
#include "printing/DisplayFormat.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");
// Quantities show up to three decimals, and unused decimal places are dropped.
const QString kQuantityPattern = QStringLiteral("#,0.###;-#,0.###");

ReportColumns model20Columns()
{
    // Quantities are formatted into text before they reach the row, so their columns are
    // right-aligned text columns. The values are money columns with a key; the footer totals the
    // "now" key.
    auto quantity = [](const QString& title, double x) {
        return ReportColumn::text(title, x, 13, ReportAlign::Right, true);
    };
    auto value = [](const QString& title, double x, const QString& amount) {
        return ReportColumn::money(title, x, 17, amount, kAmountPattern);
    };
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("PRODUTO"), 0, 40, ReportAlign::Left, true),
         ReportColumn::text(QStringLiteral("UN"), 40.5, 8, ReportAlign::Center),
         quantity(QStringLiteral("QTD. ANT."), 49),
         value(QStringLiteral("VALOR ANT."), 63, QStringLiteral("before")),
         quantity(QStringLiteral("QTD. ENT."), 81),
         value(QStringLiteral("VALOR ENT."), 95, QStringLiteral("in")),
         quantity(QStringLiteral(u"QTD. SAÍDA"), 113),
         value(QStringLiteral(u"VALOR SAÍDA"), 127, QStringLiteral("out")),
         quantity(QStringLiteral("QTD. ATUAL"), 145),
         value(QStringLiteral("VALOR ATUAL"), 159, QStringLiteral("now")),
         ReportColumn::text(QStringLiteral(u"P. MÉDIO"), 177, 20, ReportAlign::Right)},
        6);
}

} // namespace

Model20Content loadModel20(Connection& connection, const ReportContext& context,
                           const Model20Options& options)
{
    Model20Content content;
    // Per the header's example, PeriodoFimBr "31/03/2011" gives "ARROLAMENTO DAS EXISTÊNCIAS EM
    // 31/03/2011".
    content.title = QStringLiteral(u"ARROLAMENTO DAS EXISTÊNCIAS EM ") + context.PeriodoFimBr;
    SqlParams params{SqlParam(context.periodStart()), SqlParam(context.periodEnd())};
    QString condition;
    // Neither query has a WHERE of its own, so this is the only one. In the general query it comes
    // before GROUP BY, which means rows are filtered first and summed afterwards.
    if (context.EntidadeRelatorio != 0) {
        condition = QStringLiteral("  where  (d.empresa = ?) ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    QString sql;
    if (options.general) {
        // Every destination of a product together.
        sql = QStringLiteral(
                  "SELECT 0, 'GERAL', 'GERAL', d.CADPRO, d.DISC1, d.UNID1, "
                  "  SUM(d.QTD_ANTERIOR), SUM(d.VALOR_ANTERIOR), SUM(d.QTD_ENTRADA), "
                  "  SUM(d.VALOR_ENTRADA), SUM(d.QTD_SAIDA), SUM(d.VALOR_SAIDA), "
                  "  SUM(d.QTD_ATUAL), SUM(d.VALOR_ATUAL), "
                  "  CAST(IIF(SUM(d.QTD_ATUAL) <> 0, SUM(d.VALOR_ATUAL) / SUM(d.QTD_ATUAL), 0) "
                  "    AS NUMERIC(18,4)) "
                  "FROM BALANCETE_COMPRAS_DESTINO(?, ?) d ") +
              condition +
              QStringLiteral(" GROUP BY d.CADPRO, d.DISC1, d.UNID1 ORDER BY d.DISC1, d.CADPRO");
    } else {
        // One row per entity, destination and product. The destination's name comes from a left
        // join and is empty when DESTINO has no match. Sorting by entity and then destination
        // keeps each group adjacent.
        sql = QStringLiteral(
                  "SELECT d.EMPRESA, d.DESTINO, T.DESTI, d.CADPRO, d.DISC1, d.UNID1, "
                  "  d.QTD_ANTERIOR, d.VALOR_ANTERIOR, d.QTD_ENTRADA, d.VALOR_ENTRADA, "
                  "  d.QTD_SAIDA, d.VALOR_SAIDA, d.QTD_ATUAL, d.VALOR_ATUAL, "
                  "  d.PRECO_MEDIO "
                  "FROM BALANCETE_COMPRAS_DESTINO(?, ?) d "
                  "  LEFT JOIN DESTINO T ON T.EMPRESA = d.EMPRESA AND T.COD = d.DESTINO ") +
              condition + QStringLiteral(" ORDER BY d.EMPRESA, d.DESTINO, d.DISC1, d.CADPRO");
    }
    Cursor rows = connection.query(sql, params);
    while (rows.next()) {
        Model20Row row;
        // The general query returns a constant 0 as its entity, so each row takes the report's
        // entity instead. That leaves a single entity in the set and a single "GERAL" group.
        row.entity = options.general ? context.EntidadeRelatorio : int(rows.integer(0));
        row.destination = rows.text(1);
        row.destinationName = rows.text(2);
        row.product = rows.text(3);
        row.description = rows.text(4);
        row.measure = rows.text(5);
        row.quantityBefore = rows.decimal(6);
        row.valueBefore = rows.decimal(7);
        row.quantityIn = rows.decimal(8);
        row.valueIn = rows.decimal(9);
        row.quantityOut = rows.decimal(10);
        row.valueOut = rows.decimal(11);
        row.quantityNow = rows.decimal(12);
        row.valueNow = rows.decimal(13);
        row.averagePrice = rows.decimal(14);
        // The set removes duplicates, so each entity is kept once however many rows it has.
        content.entities.insert(row.entity);
        content.rows.append(row);
    }
    return content;
}

InventoryFrame loadModel20Frame(Connection& connection, const ReportContext& context,
                                const Model20Content& content)
{
    // The frame receives every entity that appears in the rows, so that each band can look up its
    // own entity's page text.
    return loadInventoryFrame(connection, context, content.entities, {content.title},
                              QStringLiteral("20"), signersOfStockModels());
}

ReportDescription buildModel20Report(const Model20Content& content, const InventoryFrame& frame)
{
    ReportDescription report;
    report.title = content.title;
    applyModelFrame(report, frame.frame);
    const ReportColumns columns = model20Columns();
    // The column titles go in the page header, so they appear on every page rather than once per
    // group.
    report.pageHeader.rows.append(columns.header().rows);
    // The key pairs entity and destination, so the same destination code under two entities forms
    // separate groups.
    const auto byDestination = consecutiveGroups(
        content.rows, [](const Model20Row& row) { return qMakePair(row.entity, row.destination); });
    for (const QList<Model20Row>& rows : byDestination) {
        const Model20Row& first = rows.first();
        ReportGroup group;
        group.startsNewPage = true;
        group.keepTogether = false;
        group.repeatHeader = true;
        // The name is appended only when it is present and differs from the code. In the general
        // form "GERAL" equals "GERAL", so the line reads just "UNIDADE / SETOR: GERAL".
        group.header.rows.append(
            ReportRow::line({reportText(QStringLiteral("UNIDADE / SETOR: ") + first.destination +
                                            (first.destinationName.isEmpty() ||
                                                     first.destinationName == first.destination
                                                 ? QString()
                                                 : QStringLiteral(" - ") + first.destinationName),
                                        0, 0, ReportAlign::Left, 8, true)},
                            true));
        for (const Model20Row& row : rows) {
            ReportBand band =
                columns.row({row.product + QStringLiteral(" - ") + row.description, row.measure,
                             formatNumber(row.quantityBefore, kQuantityPattern), row.valueBefore,
                             formatNumber(row.quantityIn, kQuantityPattern), row.valueIn,
                             formatNumber(row.quantityOut, kQuantityPattern), row.valueOut,
                             formatNumber(row.quantityNow, kQuantityPattern), row.valueNow,
                             formatNumber(row.averagePrice, u"#,0.0000;-#,0.0000")});
            band.pageText = frame.pageText(row.entity);
            group.details.append(std::move(band));
        }
        group.footer.rows.append(ReportRow::rule());
        // x 159 and width 17 match the VALOR ATUAL column, so the group's sum of "now" prints
        // directly under it.
        ReportText total = reportText(QString(), 159, 17, ReportAlign::Right, 6.5, true);
        total.total =
            ReportTotal::sum(QStringLiteral("now"), ReportTotal::Scope::Group, kAmountPattern);
        group.footer.rows.append(ReportRow::line({reportText(QStringLiteral("TOTAL DO VALOR ATUAL"),
                                                             0, 157, ReportAlign::Right, 7, true),
                                                  total}));
        report.groups.append(group);
    }
    return report;
}

} // namespace sigfis
