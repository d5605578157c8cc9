/*
 * Builds the list of payables left at the end of the year. model5YearOnLeave tidies the year box
 * and checkModel5Year validates it. loadModel5 reads one row per commitment from the
 * CALCULA_APAGAR procedure for that year, and buildModel5Report lays the rows out under the frame
 * from loadModel5Frame. The processed or unprocessed choice is copied from Model5Options into
 * Model5Content so that the page header can mark it.
 */
#include "reports/models/Model5.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

namespace sigfis {

namespace {

// Negative amounts print inside parentheses instead of with a minus sign.
const QString kAmountPattern = QStringLiteral("#,0.00;(#,0.00)");

ReportColumns model5Columns()
{
    // Each column starts one or two units after the previous one ends (ITEM ends at 10, PROCESSO
    // starts at 12). VALOR's key "amount" is the field that the page-footer total in
    // buildModel5Report sums.
    return ReportColumns(
        {ReportColumn::text(QStringLiteral("ITEM"), 0, 10, ReportAlign::Right),
         ReportColumn::text(QStringLiteral("PROCESSO"), 12, 20),
         ReportColumn::text(QStringLiteral("CREDOR"), 33, 62),
         ReportColumn::text(QStringLiteral("GRUPO"), 96, 12, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("FONTE"), 109, 14, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("PROGRAMA"), 124, 16, ReportAlign::Center),
         ReportColumn::text(QStringLiteral("EMPENHO"), 141, 18, ReportAlign::Right),
         ReportColumn::money(QStringLiteral("VALOR"), 160, 37, QStringLiteral("amount"),
                             kAmountPattern)},
        7.5);
}

} // namespace

QString model5YearOnLeave(const QString& text)
{
    // The trimmed copy is parsed, but every rejection returns the original text, spaces included.
    const QString digits = text.trimmed();
    bool ok = false;
    const int value = digits.toInt(&ok);
    // toInt alone would accept "+8" or "-08", so any sign rules the text out.
    if (!ok || digits.contains(QLatin1Char('-')) || digits.contains(QLatin1Char('+')))
        return text;
    // Four digits are kept only if QDate accepts that year. QDate has no year 0, so "0000" comes
    // back unchanged.
    if (digits.size() == 4)
        return QDate(value, 1, 1).isValid() ? digits : text;
    // Two digits pivot at 30: "08" gives 2008, "29" gives 2029, "30" gives 1930 and "50" gives
    // 1950. Any other length, such as "208", is returned as typed.
    if (digits.size() == 2)
        return QString::number(value < 30 ? 2000 + value : 1900 + value);
    return text;
}

std::optional<UserMessage> checkModel5Year(const QString& text)
{
    const QString year = text.trimmed();
    // A blank or all-space box gets its own message before the format check.
    if (year.isEmpty())
        return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Warning,
                           QStringLiteral("Informe um Ano de Exercicio antes de Prosseguir!")};
    // Only two or four characters, each passing E_DIGITO, count as a year; "2k" or "123" fail
    // here.
    bool digits = year.size() == 4 || year.size() == 2;
    for (const QChar c : year)
        digits = digits && E_DIGITO(c);
    int value = digits ? year.toInt() : 0;
    // The pivot here is 50: "51" becomes 1951 and "50" becomes 2050.
    if (digits && year.size() == 2)
        value += value > 50 ? 1900 : 2000;
    // Text that is not all digits skips toInt and keeps the value 0, which QDate rejects, so every
    // format failure ends in the same message.
    if (!digits || !QDate(value, 1, 1).isValid())
        return UserMessage{
            QStringLiteral(u"Atenção"), UserMessage::Icon::Warning,
            QStringLiteral(u"Informe um Ano de Exercicio Válido antes de Prosseguir!")};
    return std::nullopt;
}

Model5Content loadModel5(Connection& connection, const ReportContext& context,
                         const Model5Options& options)
{
    Model5Content content;
    content.processados = options.processados;
    // A blank year falls back to the context's current year.
    const QString year =
        options.year.trimmed().isEmpty() ? context.AnoATUAL : options.year.trimmed();
    // The same column feeds VALOR and is filtered with > 0, so only commitments with a positive
    // amount of the chosen kind are listed.
    const QString amount =
        options.processados ? QStringLiteral("A.PROCESSADO") : QStringLiteral("A.NPROCESSADO");
    QString sql = QStringLiteral("SELECT D.PROC, F.NOME, B.CATEC, C.FONCODIGOTCE, B.PROGRAMA, "
                                 "  A.NEMPG, ") +
                  amount +
                  QStringLiteral(" AS VALOR "
                                 "FROM CALCULA_APAGAR(?) A "
                                 "  INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "  INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
                                 "  INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
                                 "  LEFT JOIN FONCODIGO C ON C.FONCODIGO = B.FONCODIGO "
                                 "WHERE ") +
                  amount +
                  QStringLiteral(" > 0 "
                                 "  AND (B.EXTRA = 'N' OR B.BALCO LIKE '3211%') ");
    // Parameters are appended in the order their placeholders appear: the procedure's date (31
    // December of the year, e.g. 2010-12-31 for "2010"), then the entity, then the year.
    // year.toInt() gives 0 for non-numeric text, so the year is expected to have passed
    // checkModel5Year.
    SqlParams params{SqlParam(QDate(year.toInt(), 12, 31))};
    // Entity 0 applies no entity filter.
    if (context.EntidadeRelatorio != 0) {
        sql += QStringLiteral(" AND B.EMPRESA = ?");
        params.append(SqlParam(context.EntidadeRelatorio));
    }
    if (options.filterByYear) {
        // Compares the first four characters of DATAE with the year text, so only commitments
        // dated in that year remain.
        sql += QStringLiteral("  and Substring(d.datae from 1 for 4) = ? ");
        params.append(SqlParam(year));
    }
    // Ordering by NEMPG and then PKEMP fixes the sequence that the item numbers follow.
    sql += QStringLiteral(" ORDER BY A.NEMPG, A.PKEMP");
    Cursor rows = connection.query(sql, params);
    int item = 0;
    while (rows.next()) {
        Model5Row row;
        // Items are numbered 1, 2, 3 and so on, in query order.
        row.item = ++item;
        row.process = rows.text(0);
        row.creditor = rows.text(1);
        // Only the first three characters of the classification are kept.
        row.group = rows.text(2).left(3);
        row.source = rows.text(3);
        row.programme = rows.text(4);
        row.commitment = rows.text(5);
        row.amount = rows.decimal(6);
        content.rows.append(row);
    }
    return content;
}

ModelFrame loadModel5Frame(Connection& connection, const ReportContext& context)
{
    // Model number "5" and the signer set shared with model 2 go into the common frame.
    return loadModelFrame(connection, context, context.EntidadeRelatorio,
                          {QStringLiteral(u"RELAÇÃO DE RESTOS A PAGAR")}, QStringLiteral("5"),
                          signersOfModels2And5());
}

ReportDescription buildModel5Report(const Model5Content& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral(u"RELAÇÃO DE RESTOS A PAGAR");
    applyModelFrame(report, frame);
    const ReportColumns columns = model5Columns();

    // Which kind the list holds, marked with an "X", under the title on every page.
    const QString yes = QStringLiteral("( X )");
    const QString no = QStringLiteral("(   )");
    report.pageHeader.rows.append(ReportRow::line(
        {reportText((content.processados ? yes : no) + QStringLiteral(" Processados"), 40, 50,
                    ReportAlign::Left, 8.5, true),
         reportText((content.processados ? no : yes) + QStringLiteral(u" NãoProcessados"), 110, 60,
                    ReportAlign::Left, 8.5, true)}));
    // The column headings follow the marks, so they also repeat on every page.
    report.pageHeader.rows.append(columns.header().rows);

    ReportGroup group;
    // All rows sit in one group that may split across pages.
    group.keepTogether = false;
    for (const Model5Row& row : content.rows)
        group.details.append(
            columns.row({QString::number(row.item), row.process, row.creditor, row.group,
                         row.source, row.programme, row.commitment, row.amount}));
    report.groups.append(group);

    // The running total at the foot of every page: what the page carries to the next.
    ReportText total = reportText(QString(), 160, 37, ReportAlign::Right, 8, true);
    // Report scope makes the total run on across pages instead of restarting, so each page shows
    // the amount carried forward.
    total.total =
        ReportTotal::sum(QStringLiteral("amount"), ReportTotal::Scope::Report, kAmountPattern);
    report.pageFooter.rows.prepend(ReportRow::line(
        {reportText(QStringLiteral("TOTAL / TRANSPORTE"), 100, 58, ReportAlign::Right, 8, true),
         total}));
    // Because it is prepended after the total line, the rule ends up above that line. Both come
    // before any rows the frame already put in the footer.
    report.pageFooter.rows.prepend(ReportRow::rule());
    return report;
}

} // namespace sigfis
