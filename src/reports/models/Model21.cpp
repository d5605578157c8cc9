/*
 * Computes the monthly statement of stock operations, saves it to an XML file, reads it back and
 * prints it. computeModel21 adds the consumption stock sums, the sums of permanent assets in
 * accounts starting with 331, or both. All of them go into the opening balance, purchases and
 * requisitions. applySums then derives the entry and exit totals, the stock value and the
 * declaration. model21Table and model21FromTable convert a row to and from a one-record Table,
 * with field names and order taken from kAmounts. saveModel21 writes that table and returns the
 * message to show. buildModel21Report prints one band. checkModel21Type returns a warning for
 * Model21Type::None, and computeModel21 adds nothing for that type.
 */
#include "reports/models/Model21.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "data/Table.h"
#include "printing/DisplayFormat.h"
#include "reports/models/AmountInWords.h"

namespace sigfis {

namespace {

const QString kAmountPattern = QStringLiteral("#,0.00");
const QString kTitle = QStringLiteral(u"DEMONSTRATIVO MENSAL DAS OPERAÇÕES");

// The amounts in the file's order, with their names.
struct AmountField {
    const char* name;
    Decimal Model21Row::*member;
};
// Sets both the field order after Empresa and the names used when reading. computeModel21 never
// assigns DOACOES, TRANSFERENCIAS, DEVOLUCOES or BAIXAS.
const AmountField kAmounts[] = {
    {"SALDO_ANTERIOR", &Model21Row::SALDO_ANTERIOR},
    {"COMPRAS", &Model21Row::COMPRAS},
    {"DOACOES", &Model21Row::DOACOES},
    {"TRANSFERENCIAS", &Model21Row::TRANSFERENCIAS},
    {"DEVOLUCOES", &Model21Row::DEVOLUCOES},
    {"SOMA_ENTRADAS", &Model21Row::SOMA_ENTRADAS},
    {"REQUISICAO_USO", &Model21Row::REQUISICAO_USO},
    {"BAIXAS", &Model21Row::BAIXAS},
    {"SOMA_SAIDAS", &Model21Row::SOMA_SAIDAS},
    {"VALORES_ESTOQUE", &Model21Row::VALORES_ESTOQUE},
};

// Takes the first column of the first row, or a default Decimal when the query returns no row.
Decimal sumOf(Connection& connection, const QString& sql, const SqlParams& params)
{
    Cursor row = connection.query(sql, params);
    return row.next() ? row.decimal(0) : Decimal();
}

// The stock procedure's sums of the month: previous, entry, exit and current values.
struct StockSums {
    Decimal before, in, out;
};

// When CADCLI's first ESTOQUE_SETOR, trimmed, is "1", the sums come from BALANCETE_COMPRAS with no
// entity filter. Otherwise they come from BALANCETE_COMPRAS_DESTINO, filtered by the report's
// entity when one is chosen.
StockSums consumption(Connection& connection, const ReportContext& context)
{
    bool perSector = false;
    {
        Cursor installation =
            connection.query(QStringLiteral("SELECT FIRST 1 ESTOQUE_SETOR FROM CADCLI"));
        perSector = installation.next() && installation.text(0).trimmed() == QLatin1String("1");
    }
    SqlParams params{SqlParam(context.periodStart()), SqlParam(context.periodEnd())};
    QString sql = QStringLiteral(
        "SELECT SUM(B.VALOR_ANTERIOR), SUM(B.VALOR_ENTRADA), SUM(B.VALOR_SAIDA) FROM ");
    sql += perSector ? QStringLiteral("BALANCETE_COMPRAS(?, ?) B ")
                     : QStringLiteral("BALANCETE_COMPRAS_DESTINO(?, ?) B ");
    // Accounts starting with 331 are left to permanent(). NULL BALCO is kept by an explicit test,
    // because NOT LIKE on NULL is not true.
    sql += QStringLiteral("WHERE (B.BALCO IS NULL OR B.BALCO NOT LIKE '331%') ");
    if (!perSector && context.EntidadeRelatorio != 0) {
        sql += QStringLiteral(" AND (B.EMPRESA = ?) ");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    Cursor row = connection.query(sql, params);
    StockSums sums;
    if (row.next()) {
        sums.before = row.decimal(0);
        sums.in = row.decimal(1);
        sums.out = row.decimal(2);
    }
    return sums;
}

// Assets of accounts starting with 331: the balance of the year's earlier months of the items
// still held, the acquisitions of the month and the book value of the items written off in it.
StockSums permanent(Connection& connection, const ReportContext& context)
{
    // Sector and destination are left joins. When an entity is chosen, the test on SD also drops
    // assets without a destination.
    const QString from =
        QStringLiteral(" FROM PT_CADPAT P "
                       "  LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_PAT "
                       "  LEFT JOIN PT_CADPATD SD ON SD.CODIGO_DES = S.CODIGO_DES_SET ");
    QString entity;
    SqlParams entityParam;
    if (context.EntidadeRelatorio != 0) {
        entity = QStringLiteral(" AND (SD.EMPRESA_DES = ?) ");
        entityParam.append(SqlParam(context.EntidadeRelatorio));
    }
    const QDate start = context.periodStart();
    const QDate end = context.periodEnd();
    StockSums sums;
    // Sums the movements from the start of the year up to, but not including, the period start,
    // for assets with no write-off before the period. For a March report that means movements
    // dated 01/01 to 28/02. An asset written off on 10/02 is left out, while one written off on
    // 05/03 is still counted. The parameters follow the order of the placeholders: yearStart,
    // start, start, then the entity.
    sums.before = sumOf(
        connection,
        QStringLiteral("SELECT SUM(M.VALOR_MOV)") + from +
            QStringLiteral(" INNER JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = P.CODIGO_PAT "
                           "WHERE P.BALCO_PAT LIKE '331%' "
                           "  AND M.DATA_MOV >= ? AND M.DATA_MOV < ? "
                           "  AND NOT EXISTS (SELECT 1 FROM PT_MOVBEM B "
                           "    WHERE B.CODIGO_PAT_MOV = P.CODIGO_PAT AND B.TIPO_MOV = 'B' "
                           "      AND B.DATA_MOV < ?) ") +
            entity,
        SqlParams{SqlParam(context.yearStart()), SqlParam(start), SqlParam(start)} + entityParam);
    // Uses the asset's own acquisition value and date, both ends included, rather than its
    // movements.
    sums.in = sumOf(connection,
                    QStringLiteral("SELECT SUM(P.VALAQUI_PAT)") + from +
                        QStringLiteral("WHERE P.BALCO_PAT LIKE '331%' "
                                       "  AND P.DTAQUI_PAT BETWEEN ? AND ? ") +
                        entity,
                    SqlParams{SqlParam(start), SqlParam(end)} + entityParam);
    // Sums every non-'B' movement, of any date, of the assets written off within the period.
    // Movements of 1000 and -200 give 800.
    sums.out =
        sumOf(connection,
              QStringLiteral("SELECT SUM(M.VALOR_MOV)") + from +
                  QStringLiteral(" INNER JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = P.CODIGO_PAT "
                                 "WHERE P.BALCO_PAT LIKE '331%' AND M.TIPO_MOV <> 'B' "
                                 "  AND EXISTS (SELECT 1 FROM PT_MOVBEM B "
                                 "    WHERE B.CODIGO_PAT_MOV = P.CODIGO_PAT AND B.TIPO_MOV = 'B' "
                                 "      AND B.DATA_MOV BETWEEN ? AND ?) ") +
                  entity,
              SqlParams{SqlParam(start), SqlParam(end)} + entityParam);
    return sums;
}

// The label starts at 20 + indent and narrows by the same indent, so its right edge stays at 130,
// where the 45-wide amount begins.
ReportRow amountLine(const QString& label, const Decimal& value, double indent = 0,
                     bool bold = false)
{
    return ReportRow::line(
        {reportText(label, 20 + indent, 110 - indent, ReportAlign::Left, 9, bold),
         reportText(formatNumber(value, kAmountPattern), 130, 45, ReportAlign::Right, 9, bold)});
}

} // namespace

// Includes the opening balance, so "Saldo das Entradas" is the previous balance plus the month's
// entries.
Decimal Model21Row::entries() const
{
    return SALDO_ANTERIOR + COMPRAS + DOACOES + TRANSFERENCIAS + DEVOLUCOES;
}

Decimal Model21Row::exits() const
{
    return REQUISICAO_USO + BAIXAS;
}

// For example, an opening balance of 1000, purchases of 500 and requisitions of 300 give
// SOMA_ENTRADAS 1500 and SOMA_SAIDAS 300. VALOREXTENSO is built from VALORES_ESTOQUE, so it is set
// last.
void Model21Row::applySums(const QString& PeriodoFimBr)
{
    SOMA_ENTRADAS = entries();
    SOMA_SAIDAS = exits();
    VALORES_ESTOQUE = stock();
    VALOREXTENSO = model21Declaration(PeriodoFimBr, VALORES_ESTOQUE);
}

QString model21Declaration(const QString& PeriodoFimBr, const Decimal& stock)
{
    return QStringLiteral("Declaro que o estoque em ") + PeriodoFimBr +
           QStringLiteral(" de Material de Consumo, importa em R$ ") +
           formatNumber(stock, kAmountPattern) + QStringLiteral(" ( ") + amountInWords(stock) +
           QStringLiteral(" )");
}

// Returns no message when a type is chosen; None gets the warning to show.
std::optional<UserMessage> checkModel21Type(Model21Type type)
{
    if (type != Model21Type::None)
        return std::nullopt;
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Warning,
                       QStringLiteral("Escolha um Tipo antes de Prosseguir!")};
}

Model21Row computeModel21(Connection& connection, const ReportContext& context, Model21Type type)
{
    Model21Row row;
    row.Empresa = context.EntidadeRelatorio;
    // Ambos adds both sources into the same three fields. Exits of either source go to
    // REQUISICAO_USO, never to BAIXAS.
    if (type == Model21Type::Consumo || type == Model21Type::Ambos) {
        const StockSums sums = consumption(connection, context);
        row.SALDO_ANTERIOR += sums.before;
        row.COMPRAS += sums.in;
        row.REQUISICAO_USO += sums.out;
    }
    if (type == Model21Type::Permanente || type == Model21Type::Ambos) {
        const StockSums sums = permanent(connection, context);
        row.SALDO_ANTERIOR += sums.before;
        row.COMPRAS += sums.in;
        row.REQUISICAO_USO += sums.out;
    }
    // The stock value is entries less exits, the rule the window and "Salvar" keep too.
    row.applySums(context.PeriodoFimBr);
    return row;
}

QString model21Path(const QString& dataFolder)
{
    // Joined with no separator, so dataFolder must already end with one.
    return dataFolder + QStringLiteral("MODELO21_RJ.XML");
}

Table model21Table(const Model21Row& row)
{
    // Empresa is an integer field. Each amount is a text field carrying "r8", and VALOREXTENSO is
    // text limited to 255.
    Fields fields{Field{QStringLiteral("Empresa"), FieldType::Integer, 0, {}}};
    for (const AmountField& amount : kAmounts)
        fields.append(
            Field{QString::fromLatin1(amount.name), FieldType::Text, 0, QStringLiteral("r8")});
    fields.append(Field{QStringLiteral("VALOREXTENSO"), FieldType::Text, 255, {}});
    Table table(fields);
    // Values in the same order as the fields; amounts are written as text with two decimals.
    QVariantList values{qint64(row.Empresa)};
    for (const AmountField& amount : kAmounts)
        values.append((row.*amount.member).toFixed(2));
    values.append(row.VALOREXTENSO);
    table.append(values);
    return table;
}

Model21Row model21FromTable(const Table& table)
{
    if (table.recordCount() == 0)
        throw AppError(QStringLiteral("MODELO21_RJ.XML: nenhum registro"));
    Model21Row row;
    row.Empresa = int(table.value(0, u"Empresa").toLongLong());
    for (const AmountField& amount : kAmounts) {
        const QString text = table.text(0, QString::fromLatin1(amount.name)).trimmed();
        row.*amount.member = text.isEmpty() ? Decimal() : Decimal::fromDouble(text.toDouble());
    }
    row.VALOREXTENSO = table.text(0, u"VALOREXTENSO");
    return row;
}

// Only AppError from saveXml becomes the error message; any other exception propagates to the
// caller.
UserMessage saveModel21(const QString& path, const Model21Row& row)
{
    try {
        model21Table(row).saveXml(path);
    } catch (const AppError&) {
        return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Error,
                           QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!")};
    }
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Information,
                       QStringLiteral("Arquivo Gravado com Sucesso!")};
}

ModelFrame loadModel21Frame(Connection& connection, const ReportContext& context)
{
    ModelFrame frame = loadModelFrame(connection, context, context.EntidadeRelatorio,
                                      {QStringLiteral("BENS EM ALMOXARIFADO - ") + kTitle},
                                      QStringLiteral("21"), signersOfStockModels());
    // Every signer is dated at the end of the period.
    for (Signer& signer : frame.signers)
        signer.date = context.PeriodoFimBr;
    return frame;
}

ReportDescription buildModel21Report(const Model21Row& row, Model21Type type,
                                     const ReportContext& context, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral("BENS EM ALMOXARIFADO - ") + kTitle;
    applyModelFrame(report, frame);
    auto mark = [](bool on) { return on ? QStringLiteral("( X ) ") : QStringLiteral("(   ) "); };
    // Ambos marks both boxes, and None marks neither.
    const bool consumo = type == Model21Type::Consumo || type == Model21Type::Ambos;
    const bool permanente = type == Model21Type::Permanente || type == Model21Type::Ambos;

    ReportGroup group;
    ReportBand band;
    QList<ReportRow>& rows = band.rows;
    // For example, month 3 of "2011" gives "Mês de Março de 2011".
    rows.append(ReportRow::line({reportText(QStringLiteral(u"Mês de ") + NOME_MES(context.MesRef) +
                                                QStringLiteral(" de ") + context.AnoATUAL,
                                            0, 0, ReportAlign::Center, 10, true)}));
    rows.append(ReportRow::line(
        {reportText(mark(consumo) + QStringLiteral("Consumo"), 50, 45, ReportAlign::Left, 9, true),
         reportText(mark(permanente) + QStringLiteral("Permanente"), 110, 50, ReportAlign::Left, 9,
                    true)}));
    rows.append(ReportRow::space(4));
    rows.append(amountLine(QStringLiteral(u"Saldo do Mês Anterior"), row.SALDO_ANTERIOR, 0, true));
    rows.append(ReportRow::space(2));
    rows.append(ReportRow::line(
        {reportText(QStringLiteral("ENTRADAS"), 20, 100, ReportAlign::Left, 9, true)}, true));
    rows.append(amountLine(QStringLiteral("Compras"), row.COMPRAS, 6));
    rows.append(amountLine(QStringLiteral(u"Doações"), row.DOACOES, 6));
    rows.append(amountLine(QStringLiteral(u"Transferências"), row.TRANSFERENCIAS, 6));
    rows.append(amountLine(QStringLiteral(u"Devoluções"), row.DEVOLUCOES, 6));
    rows.append(amountLine(QStringLiteral("Saldo das Entradas"), row.SOMA_ENTRADAS, 0, true));
    rows.append(ReportRow::space(2));
    rows.append(ReportRow::line(
        {reportText(QStringLiteral(u"SAÍDAS"), 20, 100, ReportAlign::Left, 9, true)}, true));
    rows.append(amountLine(QStringLiteral(u"Requisições para Uso"), row.REQUISICAO_USO, 6));
    rows.append(amountLine(QStringLiteral("Baixas"), row.BAIXAS, 6));
    rows.append(amountLine(QStringLiteral(u"Saldo das Saídas"), row.SOMA_SAIDAS, 0, true));
    rows.append(ReportRow::space(2));
    rows.append(ReportRow::rule());
    rows.append(amountLine(QStringLiteral("VALORES EM ESTOQUE"), row.VALORES_ESTOQUE, 0, true));
    rows.append(ReportRow::rule());
    rows.append(ReportRow::space(6));
    // The declaration is written again from the stock value: the stored text is cut at the
    // file's 255 characters, and a large amount in words is longer than that.
    ReportText declaration =
        reportText(model21Declaration(context.PeriodoFimBr, row.VALORES_ESTOQUE), 10, 177,
                   ReportAlign::Left, 10);
    declaration.grows = true;
    rows.append(ReportRow::line({declaration}));
    group.details.append(band);
    report.groups.append(group);
    return report;
}

} // namespace sigfis
