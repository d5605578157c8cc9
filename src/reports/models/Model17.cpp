/*
 * Produces the definitive write-off term for a month. It lists each asset with a write-off
 * movement ('B') in the context's period, with its latest write-off date and the sum of those
 * movements, under a declaration text kept in a file the user can edit. loadModel17Text and
 * saveModel17Text read and write that file as Windows-1252 lines with CRLF endings. loadModel17
 * turns the lines into the declaration and queries the rows. buildModel17Report prints the month
 * and declaration in every page header and one group per unit and sector, each starting a new page
 * with its own total.
 */
#include "reports/models/Model17.h"

#include "app/db/Connection.h"
#include "app/text/Cp1252.h"
#include "app/text/FileHelpers.h"
#include "app/text/TextHelpers.h"

#include <QFile>

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00;-#,0.00");
const QString kTitle = QStringLiteral("TERMO DE BAIXA DEFINITIVA");

// The five cells in buildModel17Report follow this order. VALOR is the only money column, so
// inventoryTotals gives the label room up to 168 (width 167).
ReportColumns model17Columns()
{
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("CONTA"), 0, 22),
         ReportColumn::text(QStringLiteral("PLACA"), 23, 18),
         ReportColumn::text(QStringLiteral(u"DESCRIÇÃO"), 42, 100, ReportAlign::Left, true),
         ReportColumn::text(QStringLiteral("DATA DA BAIXA"), 143, 24, ReportAlign::Center),
         ReportColumn::money(QStringLiteral("VALOR"), 168, 29, QStringLiteral("value"),
                             kAmountPattern)},
        7.5);
}

} // namespace

// dataFolder is joined as is, so it must already end with a path separator.
QString model17TextPath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("TCERJMODELO17.txt");
}

// A file that cannot be opened gives an empty list, which leaves the declaration as the prefix
// alone. CRLF becomes LF before the split, and one trailing empty line is dropped, so "a\r\nb\r\n"
// gives ["a", "b"].
QStringList loadModel17Text(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = cp1252::decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line, the last included, is followed by CRLF; loadModel17Text drops the empty line this
// leaves at the end. The result is returned as a message for the caller to show.
UserMessage saveModel17Text(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        cp1252::appendEncoded(bytes, line);
        bytes += "\r\n";
    }
    if (!saveWholeFile(path, bytes, nullptr))
        return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Error,
                           QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!")};
    return UserMessage{QStringLiteral(u"ATENÇÃO"), UserMessage::Icon::Information,
                       QStringLiteral("Arquivo Salvo Com Sucesso!")};
}

QString model17Declaration(const QStringList& lines)
{
    // Lines are joined with nothing between them, so ["a ", "b"] gives "Tendo em vista: a b",
    // while ["a", "b"] would give "ab". Only the outer whitespace is trimmed.
    return QStringLiteral("Tendo em vista: ") + lines.join(QString()).trimmed();
}

Model17Content loadModel17(Connection& connection, const ReportContext& context,
                           const QStringList& text)
{
    Model17Content content;
    // The month name comes from MesRef and the year from AnoATUAL, independently of the period
    // bounds used in the query.
    content.month = QStringLiteral(u"Mês de ") + NOME_MES(context.MesRef) + QStringLiteral(" de ") +
                    context.AnoATUAL;
    content.declaration = model17Declaration(text);
    QString sql = QStringLiteral(
        "SELECT SD.EMPRESA_DES, SD.CODIGO_DES, SD.NOMEDES_DES, S.CODIGO_SET, S.NOSET_SET, "
        "  P.BALCO_PAT, P.PLACA_PAT, P.DISCR_PAT, MAX(M.DATA_MOV), SUM(M.VALOR_MOV) "
        "FROM PT_MOVBEM M "
        "  INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
        "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
        "  LEFT JOIN PT_CADPATD SD ON SD.CODIGO_DES = S.CODIGO_DES_SET "
        "WHERE M.TIPO_MOV = 'B' AND M.DATA_MOV BETWEEN ? AND ? ");
    // Both period bounds are inclusive under BETWEEN. The entity parameter, when present, follows
    // them, as its placeholder does.
    SqlParams params{SqlParam(context.periodStart()), SqlParam(context.periodEnd())};
    if (context.EntidadeRelatorio != 0) {
        sql += QStringLiteral(" AND (SD.EMPRESA_DES = ?) ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    // Grouping includes P.CODIGO_PAT, so different assets with the same plate and description stay
    // on separate rows. An asset written off more than once in the period gets one row with the
    // latest date and the summed value.
    sql += QStringLiteral(
        " GROUP BY SD.EMPRESA_DES, SD.CODIGO_DES, SD.NOMEDES_DES, S.CODIGO_SET, S.NOSET_SET, "
        "   P.CODIGO_PAT, P.BALCO_PAT, P.PLACA_PAT, P.DISCR_PAT "
        " ORDER BY SD.CODIGO_DES, S.CODIGO_SET, P.PLACA_PAT, P.CODIGO_PAT");
    Cursor rows = connection.query(sql, params);
    while (rows.next()) {
        Model17Row row;
        row.entity = int(rows.integer(0));
        row.unit = int(rows.integer(1));
        row.unitName = rows.text(2);
        row.sector = int(rows.integer(3));
        row.sectorName = rows.text(4);
        row.account = rows.text(5);
        row.plate = rows.text(6);
        row.description = rows.text(7);
        row.date = rows.date(8);
        row.value = rows.decimal(9);
        content.entities.insert(row.entity);
        content.rows.append(row);
    }
    return content;
}

InventoryFrame loadModel17Frame(Connection& connection, const ReportContext& context,
                                const Model17Content& content)
{
    return loadInventoryFrame(connection, context, content.entities, {kTitle}, QStringLiteral("17"),
                              signersOfAssetModels());
}

ReportDescription buildModel17Report(const Model17Content& content, const InventoryFrame& frame)
{
    ReportDescription report;
    report.title = kTitle;
    // The full frame is applied, so the signers print on every page, unlike model 11 and the
    // analytic form of model 12.
    applyModelFrame(report, frame.frame);
    const ReportColumns columns = model17Columns();
    ReportText month = reportText(content.month, 0, 0, ReportAlign::Center, 9, true);
    report.pageHeader.rows.append(ReportRow::line({month}));
    ReportText declaration = reportText(content.declaration, 0, 0, ReportAlign::Left, 8.5);
    // The declaration may take as many lines as its text needs in each page header.
    declaration.grows = true;
    report.pageHeader.rows.append(ReportRow::line({declaration}));
    report.pageHeader.rows.append(ReportRow::space(1));
    report.pageHeader.rows.append(columns.header().rows);

    // Groups are keyed on unit and sector together, and each starts a new page, so every sector of
    // a unit begins its own page with both header lines.
    const auto bySector = consecutiveGroups(
        content.rows, [](const Model17Row& row) { return qMakePair(row.unit, row.sector); });
    for (const QList<Model17Row>& rows : bySector) {
        const Model17Row& first = rows.first();
        ReportGroup group;
        group.startsNewPage = true;
        group.keepTogether = false;
        group.repeatHeader = true;
        group.header.rows.append(ReportRow::line(
            {reportText(
                QStringLiteral(u"ÓRGÃO/UNIDADE: %1 - %2").arg(first.unit).arg(first.unitName), 0, 0,
                ReportAlign::Left, 8, true)},
            true));
        group.header.rows.append(ReportRow::line({reportText(
            QStringLiteral("SUB-UNIDADE: %1 - %2").arg(first.sector).arg(first.sectorName), 0, 0,
            ReportAlign::Left, 8, true)}));
        for (const Model17Row& row : rows) {
            ReportBand band =
                columns.row({row.account, row.plate, row.description, brDate(row.date), row.value});
            // In an all-entities report this carries the lines the frame's placeholders print for
            // this row's entity.
            band.pageText = frame.pageText(row.entity);
            group.details.append(std::move(band));
        }
        group.footer.rows.append(ReportRow::rule());
        // The total covers one unit and sector group; the report has no grand total.
        group.footer.rows.append(
            inventoryTotals(columns, QStringLiteral("TOTAL"), ReportTotal::Scope::Group));
        report.groups.append(group);
    }
    return report;
}

} // namespace sigfis
