/*
 * Produces the year's statement of asset movements by classification account. loadModel12 builds
 * the title and the two balance headings from the context. In one query it sums each account's
 * balance before the year, the year's entries and write-offs, and the closing balance: per entity
 * and sector in the analytic form, across everything in the synthetic form. buildModel12Report
 * prints either one flat list with the signers on every page, or units and sectors with totals and
 * a signature block per sector. In both forms appendAccounts inserts a heading line whenever an
 * account's four-character group changes.
 */
#include "reports/models/Model12.h"

#include "app/db/Connection.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");

// The two balance captions come from the content, so they follow the context's year.
// appendAccounts must pass its six cells in this order. The first money column starts at 94, so
// inventoryTotals gives the label width 93.
ReportColumns model12Columns(const Model12Content& content)
{
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("CONTA"), 0, 20),
         ReportColumn::text(QStringLiteral(u"DESCRIÇÃO"), 21, 72, ReportAlign::Left, true),
         ReportColumn::money(content.previousHeading, 94, 25, QStringLiteral("previous"),
                             kAmountPattern),
         ReportColumn::money(QStringLiteral("Entradas"), 120, 25, QStringLiteral("in"),
                             kAmountPattern),
         ReportColumn::money(QStringLiteral(u"Saídas"), 146, 25, QStringLiteral("out"),
                             kAmountPattern),
         ReportColumn::money(content.currentHeading, 172, 25, QStringLiteral("current"),
                             kAmountPattern)},
        7);
}

// The account's heading (its first four characters and "00") as a line of its own.
ReportBand headingBand(const Model12Row& row, const QString& pageText)
{
    // The heading band gets the same page text as the account bands that follow it.
    ReportBand band;
    band.rows.append(
        ReportRow::line({reportText(row.BALCOTITULO, 0, 20, ReportAlign::Left, 7, true),
                         reportText(row.TITULO, 21, 0, ReportAlign::Left, 7, true)}));
    band.pageText = pageText;
    return band;
}

// Emits a heading band before the first row and whenever BALCOTITULO differs from the previous
// row's, then one band per account. Example: accounts 123401, 123402 and 123501 give heading
// 123400, two rows, heading 123500 and one row. Headings appear only once per group because the
// query orders by BALCO within each sector, which keeps equal prefixes adjacent.
void appendAccounts(QList<ReportBand>& bands, const QList<Model12Row>& rows,
                    const ReportColumns& columns, const InventoryFrame& frame)
{
    QString heading;
    // first forces a heading for the first row even when its BALCOTITULO is empty and so equals
    // the initial heading.
    bool first = true;
    for (const Model12Row& row : rows) {
        const QString pageText = frame.pageText(row.entity);
        if (first || row.BALCOTITULO != heading)
            bands.append(headingBand(row, pageText));
        first = false;
        heading = row.BALCOTITULO;
        ReportBand band = columns.row(
            {row.BALCO, row.TITCO, row.SALDO_ANTERIOR, row.ENTRADAS0, row.SAIDAS, row.SALDO_ATUAL});
        band.pageText = pageText;
        bands.append(std::move(band));
    }
}

} // namespace

Model12Content loadModel12(Connection& connection, const ReportContext& context,
                           const Model12Options& options)
{
    Model12Content content;
    content.analytic = options.analytic;
    content.newPagePerUnit = options.newPagePerUnit;
    QString from = context.DataJan;
    QString to = context.DataDez;
    // DataJan and DataDez are used as text, with dots turned into slashes, only for the title.
    from.replace(QLatin1Char('.'), QLatin1Char('/'));
    to.replace(QLatin1Char('.'), QLatin1Char('/'));
    content.title =
        (options.analytic ? QStringLiteral(u"DEMONSTRATIVO DA MOVIMENTAÇÃO DE ")
                          : QStringLiteral(u"DEMONSTRATIVO DA MOVIMENTAÇÃO (RESUMO) DE ")) +
        from + QStringLiteral(" A ") + to;
    // The previous-balance caption uses AnoATUAL minus one; the current caption uses AnoATUAL as
    // written.
    content.previousHeading =
        QStringLiteral("Saldo Anterior em 31/12/") + QString::number(context.AnoATUAL.toInt() - 1);
    content.currentHeading = QStringLiteral("Saldo em 31/12/") + context.AnoATUAL;

    // The four amounts of each account (and sector, in the analytic form) in one pass over the
    // movements up to the end of the year; titles are joined afterwards.
    const QString sector = options.analytic ? QStringLiteral("SD.EMPRESA_DES, M.CODIGO_SET_MOV, ")
                                            : QStringLiteral("1, 0, ");
    // The synthetic form selects the constants 1 and 0 as entity and sector, so each account is
    // summed over all sectors and every row has entity 1. A movement without an account gets BALCO
    // '000000' and BALCOTITULO '00000'; otherwise BALCOTITULO is the first four characters plus
    // '00', so 123456 gives 123400. SALDO_ATUAL sums every movement up to the year end. It equals
    // SALDO_ANTERIOR + ENTRADAS0 + SAIDAS only when all of the year's movements are of type A, R
    // or B.
    QString inner =
        QStringLiteral("SELECT ") + sector +
        QStringLiteral(
            "  COALESCE(M.BALCO_MOV, '000000') AS BALCO, "
            "  COALESCE((SUBSTRING(M.BALCO_MOV FROM 1 FOR 4) || '00'), '00000') AS BALCOTITULO, "
            "  SUM(IIF(M.DATA_MOV < ?, M.VALOR_MOV, 0)) AS SALDO_ANTERIOR, "
            "  SUM(IIF(M.DATA_MOV >= ? AND M.TIPO_MOV IN ('A', 'R'), M.VALOR_MOV, 0)) AS "
            "ENTRADAS0, "
            "  SUM(IIF(M.DATA_MOV >= ? AND M.TIPO_MOV = 'B', M.VALOR_MOV, 0)) AS SAIDAS, "
            "  SUM(M.VALOR_MOV) AS SALDO_ATUAL, "
            "  SUM(IIF(M.VALOR_MOV <> 0 AND M.TIPO_MOV IN ('A', 'B'), 1, 0)) AS KEPT "
            "FROM PT_MOVBEM M "
            "  INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
            "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
            "  LEFT JOIN PT_CADPATD SD ON SD.CODIGO_DES = S.CODIGO_DES_SET "
            "WHERE M.DATA_MOV <= ? ");
    const QDate jan = context.yearStart();
    // The three yearStart parameters bind the three date tests in the SELECT list, in order, and
    // yearEnd binds the WHERE. The entity parameter, when present, comes last, matching where its
    // placeholder is appended.
    SqlParams params{SqlParam(jan), SqlParam(jan), SqlParam(jan), SqlParam(context.yearEnd())};
    if (context.EntidadeRelatorio != 0) {
        inner += QStringLiteral(" AND SD.EMPRESA_DES = ? ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    // This GROUP BY is positional. The analytic form groups on entity, sector, BALCO and
    // BALCOTITULO; the synthetic form groups only on BALCO and BALCOTITULO.
    inner += options.analytic ? QStringLiteral(" GROUP BY 1, 2, 3, 4")
                              : QStringLiteral(" GROUP BY 3, 4");
    // The synthetic form lists the accounts that had an acquisition or a write-off of some value.
    const QString kept = options.analytic ? QString() : QStringLiteral(" AND G.KEPT > 0 ");
    // The derived table's column list renames the inner columns by position, so the synthetic 1
    // and 0 become EMPRESA_DES and CODIGO_SET_MOV. TITULO is the title of the first chart account
    // with the same first four characters and '00' in positions 5–6. Rows whose four amounts are
    // all zero are dropped. Ordering by the unit name (column 2) right after entity keeps each
    // unit's sectors together for the grouping in buildModel12Report.
    const QString sql =
        QStringLiteral(
            "SELECT G.EMPRESA_DES, E.NOME, G.CODIGO_SET_MOV, S.NOSET_SET, G.BALCO, "
            "  COALESCE(C.TITCO, 'SEM DENOMINAÇÃO'), G.BALCOTITULO, "
            "  COALESCE((SELECT FIRST 1 T.TITCO FROM CONPLA T "
            "    WHERE SUBSTRING(T.BALCO FROM 1 FOR 4) = SUBSTRING(G.BALCO FROM 1 FOR 4) "
            "      AND SUBSTRING(T.BALCO FROM 5 FOR 2) = '00' ORDER BY T.BALCO), "
            "    'SEM DENOMINAÇÃO'), "
            "  G.SALDO_ANTERIOR, G.ENTRADAS0, G.SAIDAS, G.SALDO_ATUAL "
            "FROM (") +
        inner +
        QStringLiteral(") G (EMPRESA_DES, CODIGO_SET_MOV, BALCO, BALCOTITULO, SALDO_ANTERIOR, "
                       "     ENTRADAS0, SAIDAS, SALDO_ATUAL, KEPT) "
                       "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = G.CODIGO_SET_MOV "
                       "  LEFT JOIN TABEMPRESA E ON E.EMPRESA = S.EMPRESA_SET "
                       "  LEFT JOIN CONPLA C ON C.BALCO = G.BALCO "
                       "WHERE ((G.SALDO_ANTERIOR <> 0) OR (G.ENTRADAS0 <> 0) OR (G.SAIDAS <> 0) "
                       "    OR (G.SALDO_ATUAL <> 0)) ") +
        kept + QStringLiteral(" ORDER BY G.EMPRESA_DES, 2, G.CODIGO_SET_MOV, G.BALCO");
    Cursor rows = connection.query(sql, params);
    // Columns are read by position in the outer SELECT list.
    while (rows.next()) {
        Model12Row row;
        row.entity = int(rows.integer(0));
        row.DESCR_UNIDADE = rows.text(1);
        row.sector = int(rows.integer(2));
        row.DESCR_SUBUNIDADE = rows.text(3);
        row.BALCO = rows.text(4);
        row.TITCO = rows.text(5);
        row.BALCOTITULO = rows.text(6);
        row.TITULO = rows.text(7);
        row.SALDO_ANTERIOR = rows.decimal(8);
        row.ENTRADAS0 = rows.decimal(9);
        row.SAIDAS = rows.decimal(10);
        row.SALDO_ATUAL = rows.decimal(11);
        content.entities.insert(row.entity);
        content.rows.append(row);
    }
    return content;
}

InventoryFrame loadModel12Frame(Connection& connection, const ReportContext& context,
                                const Model12Content& content)
{
    return loadInventoryFrame(connection, context, content.entities, {content.title},
                              QStringLiteral("12"), signersOfAssetModels());
}

ReportDescription buildModel12Report(const Model12Content& content, const InventoryFrame& frame)
{
    ReportDescription report;
    report.title = content.title;
    const ReportColumns columns = model12Columns(content);
    if (!content.analytic) {
        // Synthetic: the signers at the foot of every page, the totals at the end.
        applyModelFrame(report, frame.frame);
        report.pageHeader.rows.append(columns.header().rows);
        // A single group holds every account, so the synthetic form has no subtotals, only the
        // grand total in the final band.
        ReportGroup group;
        group.keepTogether = false;
        appendAccounts(group.details, content.rows, columns, frame);
        report.groups.append(group);
        report.finalBand.rows.append(ReportRow::rule());
        report.finalBand.rows.append(
            inventoryTotals(columns, QStringLiteral("TOTAL GERAL"), ReportTotal::Scope::Report));
        return report;
    }

    // Analytic: the signers sign each sector's totals.
    ModelFrame pageFrame = frame.frame;
    // Only a copy is cleared, so no signers print per page while frame.frame keeps them for
    // signersOf.
    pageFrame.signers.clear();
    applyModelFrame(report, pageFrame);
    report.pageHeader.rows.append(columns.header().rows);
    // Units are split on entity and unit name together, so a change in either one starts a new
    // unit.
    const auto byUnit = consecutiveGroups(content.rows, [](const Model12Row& row) {
        return qMakePair(row.entity, row.DESCR_UNIDADE);
    });
    for (const QList<Model12Row>& unitRows : byUnit) {
        ReportGroup unit;
        unit.startsNewPage = content.newPagePerUnit;
        unit.keepTogether = false;
        unit.repeatHeader = true;
        unit.header.rows.append(ReportRow::line(
            {reportText(QStringLiteral("UNIDADE: ") + unitRows.first().DESCR_UNIDADE, 0, 0,
                        ReportAlign::Left, 8, true)},
            true));
        const auto bySector =
            consecutiveGroups(unitRows, [](const Model12Row& row) { return row.sector; });
        for (const QList<Model12Row>& sectorRows : bySector) {
            ReportGroup sector;
            sector.keepTogether = false;
            sector.header.rows.append(
                ReportRow::line({reportText(QStringLiteral("SETOR: %1 - %2")
                                                .arg(sectorRows.first().sector)
                                                .arg(sectorRows.first().DESCR_SUBUNIDADE),
                                            2, 0, ReportAlign::Left, 7.5, true)}));
            // Each sector repeats a heading band whenever its account group changes, independently
            // of the other sectors.
            appendAccounts(sector.details, sectorRows, columns, frame);
            sector.footer.rows.append(ReportRow::rule());
            sector.footer.rows.append(inventoryTotals(
                columns, QStringLiteral("A TRANSPORTAR/TOTAL"), ReportTotal::Scope::Group));
            sector.footer.rows.append(ReportRow::space(2));
            // Each sector ends with its total, then the signers of that sector's entity, with a
            // space of 2 above and 3 below.
            sector.footer.rows.append(signatureBlock(frame.signersOf(sectorRows.first().entity)));
            sector.footer.rows.append(ReportRow::space(3));
            unit.groups.append(sector);
        }
        report.groups.append(unit);
    }
    report.finalBand.rows.append(ReportRow::rule());
    // Report scope sums the four amount columns over all sectors.
    report.finalBand.rows.append(
        inventoryTotals(columns, QStringLiteral("TOTAL GERAL"), ReportTotal::Scope::Report));
    return report;
}

} // namespace sigfis
