/*
 * Produces the year-end list of fixed assets. loadModel11 picks the year (the current one or the
 * one before) and sums each asset's movements up to 31/12 of that year. It collects the rows and
 * the set of entities they belong to. loadModel11Frame passes that set to loadInventoryFrame.
 * buildModel11Report groups the rows, in the order the query returns them, into unit groups with
 * nested sector groups. It prints a total and a signature block at the end of each unit and a
 * grand total at the end of the report.
 */
#include "reports/models/Model11.h"

#include "app/db/Connection.h"
#include "printing/DisplayFormat.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");

// The nine cells passed to columns.row in buildModel11Report must follow this order. VALOR GLOBAL
// is the only money column, so inventoryTotals gives the totals label room up to 148 (width 147).
ReportColumns model11Columns()
{
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("CONTA"), 0, 17),
         ReportColumn::text(QStringLiteral("GRUPO"), 17.5, 11, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("PLACA"), 29, 14),
         ReportColumn::text(QStringLiteral(u"DESCRIÇÃO"), 44, 62, ReportAlign::Left, true),
         ReportColumn::text(QStringLiteral("UN"), 107, 8, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("QTDE"), 116, 10, ReportAlign::Right),
         // Not added up: a total of unit values means nothing.
         ReportColumn::text(QStringLiteral(u"VALOR UNITÁRIO"), 127, 20, ReportAlign::Right),
         ReportColumn::money(QStringLiteral("VALOR GLOBAL"), 148, 21, QStringLiteral("value"),
                             kAmountPattern),
         ReportColumn::text(QStringLiteral(u"OBSERVAÇÕES"), 171, 26, ReportAlign::Left, true)},
        6.5);
}

// Built from the year text as given, so a year of "2010" ends the title with 31/12/2010.
QString title(const QString& year)
{
    return QStringLiteral("BENS PATRIMONIAS - ") +
           QStringLiteral(u"ARROLAMENTO DAS EXISTÊNCIAS EM 31/12/") + year;
}

} // namespace

QString model11OptionText(const QString& year)
{
    return QStringLiteral(u"Imprimir Arrolamento das Existências em 31/12/") + year;
}

Model11Content loadModel11(Connection& connection, const ReportContext& context,
                           const Model11Options& options)
{
    Model11Content content;
    // previousYear subtracts one from the number in AnoATUAL, so "2011" gives "2010". Otherwise
    // AnoATUAL is used exactly as written.
    content.year =
        options.previousYear ? QString::number(context.AnoATUAL.toInt() - 1) : context.AnoATUAL;
    content.newPagePerUnit = options.newPagePerUnit;
    // Every movement dated on or before this day counts, including those on the day itself.
    const QDate date(content.year.toInt(), 12, 31);
    // One pass over the movements up to the date: each item's value, whether it was acquired and
    // whether it was written off.
    QString sql = QStringLiteral(
        "SELECT SD.EMPRESA_DES, SD.CODIGO_DES, SD.NOMEDES_DES, S.CODIGO_SET, S.NOSET_SET, "
        "  P.BALCO_PAT, P.PLACA_PAT, P.DISCR_PAT, P.UNID_PAT, P.QUAN_PAT, "
        "  CAST(T.VALOR / NULLIF(P.QUAN_PAT, 0) AS NUMERIC(18,2)), T.VALOR, P.OBS_PAT "
        "FROM (SELECT M.CODIGO_PAT_MOV, SUM(M.VALOR_MOV) AS VALOR, "
        "        SUM(IIF(M.TIPO_MOV = 'A', 1, 0)) AS ACQUIRED, "
        "        SUM(IIF(M.TIPO_MOV = 'B', 1, 0)) AS WRITTEN_OFF "
        "      FROM PT_MOVBEM M WHERE M.DATA_MOV <= ? GROUP BY M.CODIGO_PAT_MOV) T "
        "  INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = T.CODIGO_PAT_MOV "
        "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_PAT "
        "  LEFT JOIN PT_CADPATD SD ON SD.CODIGO_DES = S.CODIGO_DES_SET "
        "WHERE T.ACQUIRED > 0 AND T.WRITTEN_OFF = 0 ");
    // The first parameter is the year-end date for the inner query. A quantity of 0 makes NULLIF
    // yield null, so the unit value comes back null instead of failing the division.
    SqlParams params{SqlParam(date)};
    // Entity 0 means every entity: no filter is added, and rows of all entities come back mixed,
    // ordered by unit code.
    if (context.EntidadeRelatorio != 0) {
        sql += QStringLiteral(" AND (SD.EMPRESA_DES = ?) ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    // The unit and sector order here is the order the grouping in buildModel11Report follows.
    // P.CODIGO_PAT comes last so that rows with the same account and plate still have a fixed
    // order.
    sql += QStringLiteral(" ORDER BY SD.CODIGO_DES, S.CODIGO_SET, P.BALCO_PAT, P.PLACA_PAT, "
                          "P.CODIGO_PAT");
    Cursor rows = connection.query(sql, params);
    // Columns are read by position, so these indexes must match the SELECT list. entities collects
    // each distinct entity for the frame.
    while (rows.next()) {
        Model11Row row;
        row.entity = int(rows.integer(0));
        row.unit = int(rows.integer(1));
        row.unitName = rows.text(2);
        row.sector = int(rows.integer(3));
        row.sectorName = rows.text(4);
        row.account = rows.text(5);
        row.plate = rows.text(6);
        row.description = rows.text(7);
        row.measure = rows.text(8);
        row.quantity = rows.decimal(9);
        row.unitValue = rows.decimal(10);
        row.value = rows.decimal(11);
        row.observations = rows.text(12);
        content.entities.insert(row.entity);
        content.rows.append(row);
    }
    return content;
}

InventoryFrame loadModel11Frame(Connection& connection, const ReportContext& context,
                                const Model11Content& content)
{
    return loadInventoryFrame(connection, context, content.entities, {title(content.year)},
                              QStringLiteral("11"), signersOfAssetModels());
}

ReportDescription buildModel11Report(const Model11Content& content, const InventoryFrame& frame)
{
    ReportDescription report;
    report.title = title(content.year);
    // The signers sign where a unit ends, not on every page.
    ModelFrame pageFrame = frame.frame;
    // Only a copy is cleared, so frame.frame keeps its signers for signersOf to return in a
    // single-entity report.
    pageFrame.signers.clear();
    applyModelFrame(report, pageFrame);
    const ReportColumns columns = model11Columns();
    report.pageHeader.rows.append(columns.header().rows);

    // Rows are split by unit, then each unit by sector. The unit's number and name are taken from
    // the first row of each group.
    const auto byUnit =
        consecutiveGroups(content.rows, [](const Model11Row& row) { return row.unit; });
    for (const QList<Model11Row>& unitRows : byUnit) {
        const Model11Row& first = unitRows.first();
        ReportGroup unit;
        unit.startsNewPage = content.newPagePerUnit;
        unit.keepTogether = false;
        // The unit line is repeated on every page the unit spans, and keepTogether false lets a
        // unit break across pages.
        unit.repeatHeader = true;
        unit.header.rows.append(ReportRow::line(
            {reportText(
                QStringLiteral(u"ÓRGÃO/UNIDADE: %1 - %2").arg(first.unit).arg(first.unitName), 0, 0,
                ReportAlign::Left, 8, true)},
            true));
        const auto bySector =
            consecutiveGroups(unitRows, [](const Model11Row& row) { return row.sector; });
        for (const QList<Model11Row>& sectorRows : bySector) {
            ReportGroup sector;
            sector.keepTogether = false;
            sector.header.rows.append(
                ReportRow::line({reportText(QStringLiteral("SUB-UNIDADE: %1 - %2")
                                                .arg(sectorRows.first().sector)
                                                .arg(sectorRows.first().sectorName),
                                            2, 0, ReportAlign::Left, 7.5, true)}));
            for (const Model11Row& row : sectorRows) {
                // The cells follow model11Columns. Quantity shows up to three decimals, and the
                // unit value is formatted to text so it is not a money column. The value is passed
                // as a Decimal for VALOR GLOBAL.
                ReportBand band = columns.row(
                    {row.account, QStringLiteral("000"), row.plate, row.description, row.measure,
                     formatNumber(row.quantity, u"#,0.###"),
                     formatNumber(row.unitValue, kAmountPattern), row.value, row.observations});
                // In an all-entities report this carries the lines that the frame's "{row:N}"
                // placeholders print for this row's entity. Otherwise it is empty.
                band.pageText = frame.pageText(row.entity);
                sector.details.append(std::move(band));
            }
            unit.groups.append(sector);
        }
        unit.footer.rows.append(ReportRow::rule());
        // Group scope sums VALOR GLOBAL over this unit.
        unit.footer.rows.append(inventoryTotals(columns, QStringLiteral("A TRANSPORTAR/TOTAL"),
                                                ReportTotal::Scope::Group));
        unit.footer.rows.append(ReportRow::space(3));
        // The signers are those of the entity of the unit's first row.
        unit.footer.rows.append(signatureBlock(frame.signersOf(first.entity)));
        report.groups.append(unit);
    }
    report.finalBand.rows.append(ReportRow::rule());
    // Report scope sums VALOR GLOBAL over every unit.
    report.finalBand.rows.append(
        inventoryTotals(columns, QStringLiteral("TOTAL GERAL"), ReportTotal::Scope::Report));
    return report;
}

} // namespace sigfis
