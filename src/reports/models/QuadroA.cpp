/*
 * Reads the credit decrees published in a period, and the budget summary, for "QUADRO A -
 * CONSOLIDADO", and lays them out as a report. quadroAPeriod settles the period first, from two
 * dates or from a month. loadQuadroA then runs one grouped query for the decree rows and a few
 * single-sum queries for the summary. loadQuadroAFrame builds a page frame without signers, and
 * buildQuadroAReport places the decree table and then the summary into the report. The decree
 * query and the summary's credit sums share the kCreditType expression, so both classify
 * appropriation lines the same way.
 */
#include "reports/models/QuadroA.h"

#include "app/db/Connection.h"
#include "printing/DisplayFormat.h"
#include "reports/models/ReportContext.h"

namespace sigfis {

namespace {

// The pattern has a positive section and a negative section, so negative amounts, such as the (C)
// line of the summary, print with a leading minus.
const QString kPattern = QStringLiteral("#,0.00;-#,0.00");

// The credit type of an appropriation line F.
const char* const kCreditType =
    "CASE WHEN COALESCE(F.DOTAC, 0) <> 0 "
    "       OR (COALESCE(F.DOTAC, 0) = 0 AND F.CREDITO = 'OR') THEN 'S' "
    "     WHEN F.CREDITO IS NULL OR F.CREDITO = 'ES' THEN 'E' "
    "     WHEN F.CREDITO = 'EX' THEN 'Ex' END";

// Reads the first column of the first row. When the query returns no row at all, the result is a
// default Decimal.
Decimal single(Connection& connection, const QString& sql, const SqlParams& params)
{
    Cursor row = connection.query(sql, params);
    return row.next() ? row.decimal(0) : Decimal();
}

} // namespace

bool QuadroARow::allZero() const
{
    // A row counts as empty only when all five of its amounts are zero.
    return SUPERAVIT.isZero() && EXCESSO_CONVENIOS.isZero() && EXCESSO_OUTROS.isZero() &&
           ANULACAO.isZero() && OP_CREDITO.isZero();
}

QString quadroACreditTypeName(const QString& type)
{
    if (type == QLatin1String("S"))
        return QStringLiteral("Suplementar");
    if (type == QLatin1String("E"))
        return QStringLiteral("Especial");
    if (type == QLatin1String("Ex"))
        return QStringLiteral(u"Extraordinário");
    // Any other code, including an empty one from a line that the CASE does not classify, is
    // printed as it stands.
    return type;
}

QuadroAPeriod quadroAPeriod(const QDate& start, const QDate& end, const QString& month,
                            const QString& year)
{
    QuadroAPeriod period;
    // Two valid dates take priority over the month. A single valid date is not enough and falls
    // through to the month.
    if (start.isValid() && end.isValid()) {
        period.start = start;
        period.end = end;
        return period;
    }
    // Entity 0 is passed because only the period fields of the context are used here.
    const ReportContext context = reportContextFor(year, month, 0);
    // reportContextFor leaves PeriodoIni empty when the month or year does not parse, or when the
    // month is outside 1 to 12. That is the sign here that no usable month was chosen.
    if (context.PeriodoIni.isEmpty()) {
        period.message =
            UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Information,
                        QStringLiteral(u"Escolha o Mês de Referência ou Informe um Período !")};
        return period;
    }
    period.start = context.periodStart();
    period.end = context.periodEnd();
    return period;
}

QuadroAContent loadQuadroA(Connection& connection, const QDate& start, const QDate& end)
{
    QuadroAContent content;
    content.start = start;
    content.end = end;
    // The same classification feeds the decree query and the credit sums below, so line types
    // agree between the table and the summary.
    const QString type = QString::fromLatin1(kCreditType);
    // Each amount counts the decree's alterations dated in the period on lines of the row's type.
    auto amount = [](const char* condition) {
        return QStringLiteral("SUM(CASE WHEN A.DTLAN BETWEEN ? AND ? AND (") +
               QString::fromLatin1(condition) + QStringLiteral(") THEN A.VALOR ELSE 0 END)");
    };
    // Grouping by the first four columns gives one row per decree and credit type. A decree whose
    // lines are of two types becomes two rows, ordered by decree number and then by publication
    // date.
    const QString sql =
        QStringLiteral("SELECT D.LEI, D.DECRETO, D.DATAPUB, ") + type +
        QStringLiteral(" AS TIPO, ") + amount("A.IE IN ('3', '5')") +
        QStringLiteral(" AS SUPERAVIT, ") +
        amount("A.IE = '2' AND A.VALOR > 0 AND F.FONGRUPO IN ('02', '05')") +
        QStringLiteral(" AS EXCESSO_CONVENIOS, ") +
        amount("A.IE = '2' AND A.VALOR > 0 AND (F.FONGRUPO IS NULL OR F.FONGRUPO NOT IN "
               "('02', '05'))") +
        QStringLiteral(" AS EXCESSO_OUTROS, ") + amount("A.IE = '1' AND A.VALOR > 0") +
        QStringLiteral(" AS ANULACAO, ") + amount("A.IE = '4'") +
        QStringLiteral(" AS OP_CREDITO "
                       "FROM CADDECRETO D "
                       "  INNER JOIN DESALD A ON A.DECRETO = D.DECRETO "
                       "  INNER JOIN DESDIS F ON F.FICHA = A.FICHA "
                       "WHERE D.DATAPUB BETWEEN ? AND ? "
                       "GROUP BY 1, 2, 3, 4 "
                       "ORDER BY 2, 3");
    // Each of the five amount columns takes the period's two dates, and the WHERE clause takes its
    // own pair after them. That makes 5 × 2 + 2 = 12 parameters, in the order they appear in the
    // text.
    SqlParams params;
    for (int i = 0; i < 5; ++i)
        params << start << end;
    params << start << end;
    {
        Cursor rows = connection.query(sql, params);
        while (rows.next()) {
            QuadroARow row;
            row.LEI = rows.text(0);
            row.DECRETO = rows.text(1);
            row.DATAPUB = rows.date(2);
            // Trimmed before quadroACreditTypeName compares it with the exact codes "S", "E" and
            // "Ex".
            row.TIPO = rows.text(3).trimmed();
            row.SUPERAVIT = rows.decimal(4);
            row.EXCESSO_CONVENIOS = rows.decimal(5);
            row.EXCESSO_OUTROS = rows.decimal(6);
            row.ANULACAO = rows.decimal(7);
            row.OP_CREDITO = rows.decimal(8);
            // Decrees with no alteration amount in the period are dropped from the table.
            if (!row.allZero())
                content.decrees.append(row);
        }
    }

    // The initial budget is the DOTAC total over every appropriation line, whatever the period.
    const Decimal initial = single(connection, QStringLiteral("SELECT SUM(DOTAC) FROM DESDIS"), {});
    // credits(kind) sums positive alterations dated in the period on lines whose kCreditType
    // classification equals kind.
    auto credits = [&](const char* kind) {
        return single(connection,
                      QStringLiteral("SELECT SUM(A.VALOR) FROM DESALD A "
                                     "  INNER JOIN DESDIS F ON F.FICHA = A.FICHA "
                                     "WHERE A.IE >= '1' AND A.VALOR > 0 "
                                     "  AND A.DTLAN BETWEEN ? AND ? AND ") +
                          type + QStringLiteral(" = ?"),
                      {start, end, QString::fromLatin1(kind)});
    };
    // Negated so that adding up every summary value subtracts the annulments. For example,
    // annulments of 100 print as -100.00 under (C).
    const Decimal annulled = -single(connection,
                                     QStringLiteral("SELECT SUM(A.VALOR) FROM DESALD A "
                                                    "WHERE A.IE = '1' AND A.VALOR > 0 "
                                                    "  AND A.DTLAN BETWEEN ? AND ?"),
                                     {start, end});
    // The order of this list is the printed order of the summary.
    content.summary = {
        {QStringLiteral(u"(A) Orçamento Inicial - LOA"), initial},
        {QStringLiteral(u"(B) Alterações"), std::nullopt},
        {QStringLiteral(u"        Créditos Extraordinários"), credits("Ex")},
        {QStringLiteral(u"        Créditos Suplementares"), credits("S")},
        {QStringLiteral(u"        Créditos Especiais"), credits("E")},
        {QStringLiteral(u"(C) Anulação de Dotação (deduzir)"), annulled},
    };
    // Rows without a value, here only "(B) Alterações", are skipped. With an initial budget of
    // 1000, extraordinary 0, supplementary 200, special 50 and annulments of 100, the final budget
    // is 1000 + 0 + 200 + 50 - 100 = 1150.
    for (const QuadroASummaryRow& row : content.summary) {
        if (row.value)
            content.finalBudget += *row.value;
    }
    return content;
}

ModelFrame loadQuadroAFrame(Connection& connection, const ReportContext& context,
                            const QDate& start, const QDate& end)
{
    // There is no model number and no signer role, so the page footer gets no signature block. The
    // footer text is then replaced with the Quadro A deliberation.
    ModelFrame frame = loadModelFrame(connection, context, context.EntidadeRelatorio,
                                      {QStringLiteral("QUADRO A - CONSOLIDADO"),
                                       QStringLiteral(u"REFERÊNTE AO PERÍODO DE ") + brDate(start) +
                                           QStringLiteral(u" ATÉ ") + brDate(end)},
                                      QString(), {});
    frame.footer = QStringLiteral(u"Deliberação TCE-RJ Nº 199");
    return frame;
}

ReportDescription buildQuadroAReport(const QuadroAContent& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral("QUADRO A - CONSOLIDADO");
    applyModelFrame(report, frame);
    // The columns end at 175 + 22.3 = 197.3 mm, the full content width left by applyModelFrame's
    // margins.
    const ReportColumns columns(
        {ReportColumn::text(QStringLiteral("Lei"), 0, 20),
         ReportColumn::text(QStringLiteral("Decreto"), 21, 20),
         ReportColumn::text(QStringLiteral(u"Publicação"), 42, 16, ReportAlign::Center),
         ReportColumn::text(QStringLiteral(u"Crédito"), 59, 20),
         ReportColumn::money(QStringLiteral(u"Superávit"), 80, 23, QStringLiteral("superavit"),
                             kPattern),
         ReportColumn::money(QStringLiteral(u"Excesso Convênios"), 104, 23,
                             QStringLiteral("convenios"), kPattern),
         ReportColumn::money(QStringLiteral("Excesso Outros"), 128, 23, QStringLiteral("outros"),
                             kPattern),
         ReportColumn::money(QStringLiteral(u"Anulação"), 152, 22, QStringLiteral("anulacao"),
                             kPattern),
         ReportColumn::money(QStringLiteral(u"Operação de Crédito"), 175, 22.3,
                             QStringLiteral("credito"), kPattern)},
        7);
    ReportGroup group;
    // With keepTogether off, the decree list can run over several pages, and the column header is
    // repeated on each page.
    group.keepTogether = false;
    group.repeatHeader = true;
    group.header = columns.header();
    // Values are given in the column order above. The date goes through brDate and the type code
    // is replaced by its name.
    for (const QuadroARow& row : content.decrees)
        group.details.append(
            columns.row({row.LEI, row.DECRETO, brDate(row.DATAPUB), quadroACreditTypeName(row.TIPO),
                         row.SUPERAVIT, row.EXCESSO_CONVENIOS, row.EXCESSO_OUTROS, row.ANULACAO,
                         row.OP_CREDITO}));
    group.footer.rows.append(ReportRow::rule());
    // The totals row sums the money columns over the decree group.
    group.footer.rows.append(columns.totals(QStringLiteral("TOTAIS"), ReportTotal::Scope::Group));
    report.groups.append(group);

    // The summary, kept on one page, then the three signature lines.
    ReportGroup summary;
    // The summary, its final line and the signature lines move as one block and are not split
    // across a page.
    summary.keepTogether = true;
    summary.header.rows.append(ReportRow::space(6));
    summary.header.rows.append(ReportRow::line(
        {reportText(QStringLiteral("RESUMO"), 20, 160, ReportAlign::Center, 9, true)}, true));
    for (const QuadroASummaryRow& row : content.summary) {
        ReportBand band;
        band.rows.append(
            ReportRow::line({reportText(row.description, 20, 120, ReportAlign::Left, 8.5),
                             reportText(row.value ? formatNumber(*row.value, kPattern) : QString(),
                                        140, 40, ReportAlign::Right, 8.5)}));
        summary.details.append(band);
    }
    summary.footer.rows.append(ReportRow::rule());
    summary.footer.rows.append(
        ReportRow::line({reportText(QStringLiteral(u"(D) ORÇAMENTO FINAL APURADO (A+B-C)"), 20, 120,
                                    ReportAlign::Left, 8.5, true),
                         reportText(formatNumber(content.finalBudget, kPattern), 140, 40,
                                    ReportAlign::Right, 8.5, true)}));
    // 18 mm of space is left above the three underlines. Their 65 mm columns at 0, 66 and 132 mm
    // end at 197 mm.
    summary.footer.rows.append(ReportRow::space(18));
    summary.footer.rows.append(ReportRow::line(
        {reportText(QStringLiteral("______________________________"), 0, 65, ReportAlign::Center),
         reportText(QStringLiteral("______________________________"), 66, 65, ReportAlign::Center),
         reportText(QStringLiteral("______________________________"), 132, 65,
                    ReportAlign::Center)}));
    summary.footer.rows.append(ReportRow::line(
        {reportText(QStringLiteral("Assinatura do Prefeito"), 0, 65, ReportAlign::Center),
         reportText(QStringLiteral("Assinatura do Contador - CRC/RJ"), 66, 65, ReportAlign::Center),
         reportText(QStringLiteral("Assinatura do Controle Interno"), 132, 65,
                    ReportAlign::Center)}));
    report.groups.append(summary);
    return report;
}

} // namespace sigfis
