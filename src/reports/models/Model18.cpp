/*
 * Loads the movements of the reporting period as one entry per asset, each holding its own
 * movements, and then prints each asset as a report group on a page of its own. loadModel18 runs a
 * single query sorted by asset code, so rows that share a code add to the last asset instead of
 * starting a new one. buildModel18Report walks the assets in that order. It puts the asset's data
 * and the column titles in the group header, adds one detail band per movement and ends with a
 * group total. loadModel18Frame builds the model 18 frame for the report's entity with no signers,
 * and applyModelFrame copies it onto the report.
 */
#include "reports/models/Model18.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "printing/DisplayFormat.h"
#include "reports/models/InventoryFrame.h"

namespace sigfis {

namespace {

// Separate positive and negative sections, each with digit grouping and two decimals.
const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");
const QString kTitle = QStringLiteral("FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP");

// Five columns, each given as title, x offset and width; the money column reads its amount under
// the key "value".
ReportColumns model18Columns()
{
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("DATA"), 0, 18, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("TIPO"), 19, 32),
         ReportColumn::text(QStringLiteral("DOCUMENTO"), 52, 32),
         ReportColumn::text(QStringLiteral(u"HISTÓRICO"), 85, 80, ReportAlign::Left, true),
         ReportColumn::money(QStringLiteral("VALOR"), 166, 31, QStringLiteral("value"),
                             kAmountPattern)},
        7.5);
}

// The label is bold and 32 units wide at size 8. The value starts right after it at x + 32, so
// every field lines up on the same value edge.
ReportRow field(const QString& label, const QString& value, double x = 0, double width = 0)
{
    return ReportRow::line({reportText(label, x, 32, ReportAlign::Left, 8, true),
                            reportText(value, x + 32, width, ReportAlign::Left, 8)});
}

} // namespace

Model18Content loadModel18(Connection& connection, const ReportContext& context,
                           const Model18Options& options)
{
    Model18Content content;
    // Per the header's example, month 3 of "2011" gives "Mês de Março de 2011".
    content.month = QStringLiteral(u"Mês de ") + NOME_MES(context.MesRef) + QStringLiteral(" de ") +
                    context.AnoATUAL;
    // The asset is an inner join, so a movement without an asset is dropped. Sector, destination
    // and type are left joins, so their texts may be missing. BETWEEN includes both period ends.
    QString sql =
        QStringLiteral("SELECT P.CODIGO_PAT, P.PLACA_PAT, P.DISCR_PAT, P.BALCO_PAT, P.DTAQUI_PAT, "
                       "  P.VALAQUI_PAT, D.NOMEDES_DES, S.NOSET_SET, M.DATA_MOV, M.TIPO_MOV, "
                       "  T.DESCRICAO_TIPOMOV, M.DOCUMENTO_MOV, M.HISTORICO_MOV, M.VALOR_MOV "
                       "FROM PT_MOVBEM M "
                       "  INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
                       "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
                       "  LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                       "  LEFT JOIN PT_TIPOMOV T ON T.CODIGO_TIPOMOV = M.TIPO_MOV "
                       "WHERE M.DATA_MOV BETWEEN ? AND ? ");
    // Only write-offs ('B') when writtenOffOnly is set, otherwise types 'A', 'B' and 'R';
    // movements of any other type never show.
    sql += options.writtenOffOnly ? QStringLiteral(" AND M.TIPO_MOV = 'B' ")
                                  : QStringLiteral(" AND M.TIPO_MOV IN ('A', 'B', 'R') ");
    SqlParams params{SqlParam(context.periodStart()), SqlParam(context.periodEnd())};
    // Entity 0 means every entity. Otherwise the test on the left-joined D also drops movements
    // whose sector has no destination, since NULL = ? is never true.
    if (context.EntidadeRelatorio != 0) {
        sql += QStringLiteral(" AND (D.EMPRESA_DES = ?) ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    // Sorting by asset code first is what the loop below depends on to group rows. Date and then
    // movement code put each asset's movements in time order.
    sql += QStringLiteral(" ORDER BY P.CODIGO_PAT, M.DATA_MOV, M.CODIGO_MOV");
    Cursor rows = connection.query(sql, params);
    while (rows.next()) {
        const int code = int(rows.integer(0));
        // A new asset starts only when the code differs from the last one. Its unit and sector
        // come from the sector of the first movement in the period, not from the asset record
        // itself.
        if (content.assets.isEmpty() || content.assets.last().code != code) {
            Model18Asset asset;
            asset.code = code;
            asset.plate = rows.text(1);
            asset.description = rows.text(2);
            asset.account = rows.text(3);
            asset.acquired = rows.date(4);
            asset.acquisitionValue = rows.decimal(5);
            asset.unitName = rows.text(6);
            asset.sectorName = rows.text(7);
            content.assets.append(asset);
        }
        Model18Movement movement;
        movement.date = rows.date(8);
        movement.type = rows.text(9);
        movement.typeDescription = rows.text(10);
        movement.document = rows.text(11);
        movement.history = rows.text(12);
        movement.value = rows.decimal(13);
        content.assets.last().movements.append(movement);
        // Counts movements across all assets, not the number of assets.
        ++content.movementCount;
    }
    return content;
}

ModelFrame loadModel18Frame(Connection& connection, const ReportContext& context)
{
    return loadModelFrame(connection, context, context.EntidadeRelatorio, {kTitle},
                          QStringLiteral("18"), {});
}

ReportDescription buildModel18Report(const Model18Content& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = kTitle;
    applyModelFrame(report, frame);
    report.pageHeader.rows.append(
        ReportRow::line({reportText(content.month, 0, 0, ReportAlign::Center, 9, true)}));
    const ReportColumns columns = model18Columns();
    for (const Model18Asset& asset : content.assets) {
        ReportGroup group;
        // Each asset starts a new page, and its header is repeated when its movements spill onto
        // further pages.
        group.startsNewPage = true;
        group.keepTogether = false;
        group.repeatHeader = true;
        ReportBand& header = group.header;
        header.rows.append(
            ReportRow::line({reportText(QStringLiteral(u"Código: %1").arg(asset.code), 0, 60,
                                        ReportAlign::Left, 9, true),
                             reportText(QStringLiteral("Placa: ") + asset.plate, 60, 0,
                                        ReportAlign::Left, 9, true)},
                            true));
        // texts[1] is the value half of the field, so only the description may grow to more lines.
        ReportRow description = field(QStringLiteral(u"Descrição:"), asset.description);
        description.texts[1].grows = true;
        header.rows.append(description);
        header.rows.append(field(QStringLiteral(u"Conta:"), asset.account));
        header.rows.append(field(QStringLiteral(u"Unidade:"), asset.unitName));
        header.rows.append(field(QStringLiteral(u"Setor:"), asset.sectorName));
        header.rows.append(field(QStringLiteral(u"Data de Aquisição:"), brDate(asset.acquired)));
        header.rows.append(field(QStringLiteral(u"Valor de Aquisição:"),
                                 formatNumber(asset.acquisitionValue, kAmountPattern)));
        header.rows.append(ReportRow::space(2));
        // The column titles sit inside the group header, so they repeat together with it on each
        // continuation page.
        header.rows.append(columns.header().rows);
        for (const Model18Movement& movement : asset.movements) {
            // Values follow the column order, for example "B - " plus the type description in the
            // TIPO column.
            group.details.append(
                columns.row({brDate(movement.date),
                             movement.type + QStringLiteral(" - ") + movement.typeDescription,
                             movement.document, movement.history, movement.value}));
        }
        group.footer.rows.append(ReportRow::rule());
        // The total is scoped to the group, so it adds up only this asset's movements.
        group.footer.rows.append(
            inventoryTotals(columns, QStringLiteral("TOTAL"), ReportTotal::Scope::Group));
        report.groups.append(group);
    }
    return report;
}

} // namespace sigfis
