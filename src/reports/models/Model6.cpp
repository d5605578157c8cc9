/*
 * Produces the monthly bank reconciliation, one page group per bank account. checkModel6Options
 * validates the account choice. loadModel6 reads the accounts from DESCON and, for each one, four
 * lists of unmatched entries from the books (ORDCAI) and the bank statement (ORDCAIBANCO), plus
 * the book and statement balances, all cut at the period end. buildModel6Report turns each account
 * into a summary of balances and totals followed by four appendix lists, under the titles and
 * signers that loadModel6Frame supplies for the given day.
 */
#include "reports/models/Model6.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "printing/DisplayFormat.h"

namespace sigfis {

namespace {

// The appendix lists show a currency sign and a minus sign for negatives; the summary lines show
// plain numbers.
const QString kListPattern = QStringLiteral("$#,0.00;-$#,0.00");
const QString kLinePattern = QStringLiteral("#,0.00");

// Book entries not yet reconciled at the end of the month, and statement entries of earlier
// years booked but reconciled after it; `condition` picks debits or credits.
QString bookEntriesStatement(const QString& condition)
{
    // Parameters, in order: account, end date (reconciled after), end date (booked by), account,
    // year, end date. `condition` is spliced in before each GROUP BY, so it must start with AND
    // and end with a space. Entries named like 'Saldo de B%' are excluded; the IS NULL branch
    // keeps unnamed entries, which NOT LIKE alone would drop. UNION also merges identical rows
    // from the two halves, and the result is ordered by date and then cheque number.
    return QStringLiteral("SELECT CONTA, CAST(DTLAN AS DATE) DTLAN, CHEQN, NOME, "
                          "  SUM(CREDI) AS CREDI, SUM(DEBIT) AS DEBIT "
                          "FROM ORDCAI "
                          "WHERE CONTA = ? "
                          "  AND (DTCONCILIA IS NULL OR DTCONCILIA > ?) "
                          "  AND DTLAN <= ? "
                          "  AND ((NOME not LIKE 'Saldo de B%' ) OR (NOME IS NULL)) ") +
           condition +
           QStringLiteral("GROUP BY CONTA,DTLAN,CHEQN,NOME "
                          "UNION "
                          "SELECT CONTA, CAST(DTCONTABILIZADO AS DATE), CHEQN, NOME, "
                          "  SUM(CREDI), SUM(DEBIT) "
                          "FROM ORDCAIBANCO "
                          "WHERE CONTA = ? "
                          "  AND (DTCONCILIA IS NULL OR (EXTRACT(YEAR FROM DTCONTABILIZADO) < ? "
                          "  AND DTCONCILIA > ?)) ") +
           condition +
           QStringLiteral("GROUP BY CONTA, DTCONTABILIZADO, CHEQN, NOME "
                          "ORDER BY 2, 3");
}

// Statement entries reconciled by the end of the month but not booked by then.
QString statementEntriesStatement(const QString& condition)
{
    // Parameters: account, end date, end date. An entry counts when it was reconciled by the end
    // date and booked after it or never.
    return QStringLiteral("SELECT * FROM ORDCAIBANCO "
                          "WHERE CONTA = ? "
                          "  AND ((DTCONCILIA <= ? "
                          "  AND (DTCONTABILIZADO > ? OR DTCONTABILIZADO IS NULL ))) ") +
           condition + QStringLiteral(" ORDER BY DTCONTABILIZADO, NLANC");
}

QList<Model6ListRow> readList(Cursor rows, const char* numberColumn, const char* dateColumn,
                              const char* amountColumn, Decimal& total)
{
    QList<Model6ListRow> list;
    // A null numberColumn leaves the number empty. Column indexes are looked up once, before the
    // loop.
    const int number = numberColumn ? rows.column(numberColumn) : -1;
    const int date = rows.column(dateColumn);
    const int nature = rows.column("NOME");
    const int amount = rows.column(amountColumn);
    while (rows.next()) {
        Model6ListRow row;
        if (number >= 0)
            row.number = rows.text(number);
        row.date = rows.date(date);
        row.nature = rows.text(nature);
        row.amount = rows.decimal(amount);
        // Each amount is added to whatever the caller's total already holds; the total is not
        // reset.
        total += row.amount;
        list.append(row);
    }
    return list;
}

ReportRow line(const QString& label, const QString& value, bool bold = false)
{
    // The label starts at x 4 and spans 150 units; the value is right-aligned in the 45 units
    // after it.
    return ReportRow::line({reportText(label, 4, 150, ReportAlign::Left, 8.5, bold),
                            reportText(value, 150, 45, ReportAlign::Right, 8.5, bold)});
}

ReportSubreport appendixList(const QStringList& titles, const QList<ReportColumn>& columns,
                             const QList<QList<ReportCell>>& rows)
{
    // Titles come first, then the headings and one row per cell list, and a ruled Total line
    // closes the list.
    const ReportColumns table(columns, 8);
    ReportSubreport list;
    list.header.rows.append(ReportRow::space(3));
    for (const QString& title : titles)
        list.header.rows.append(
            ReportRow::line({reportText(title, 0, 0, ReportAlign::Center, 9, true)}, true));
    list.header.rows.append(table.header().rows);
    for (const QList<ReportCell>& cells : rows)
        list.details.append(table.row(cells));
    // Group scope totals each appendix over its own rows only.
    ReportRow total = table.totals(QStringLiteral("Total"), ReportTotal::Scope::Group);
    list.footer.rows.append(ReportRow::rule());
    list.footer.rows.append(total);
    list.keepWithMaster = false;
    return list;
}

} // namespace

std::optional<UserMessage> checkModel6Options(const Model6Options& options)
{
    // When every account is chosen, nothing else needs checking.
    if (options.allAccounts)
        return std::nullopt;
    // A single account needs both a non-blank account and an entity label for which SO_NUMEROS is
    // not empty.
    if (options.account.trimmed().isEmpty() || SO_NUMEROS(options.entityLabel).isEmpty())
        return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Warning,
                           QStringLiteral("Conta precisa ser Informada. Pesquise uma Conta!")};
    return std::nullopt;
}

UserMessage model6NoAccountMessage()
{
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Information,
                       QStringLiteral("Nenhuma Conta Encontrada para Essa Entidade!")};
}

Model6Content loadModel6(Connection& connection, const ReportContext& context,
                         const Model6Options& options)
{
    Model6Content content;
    // The month name, the year and the bracketed period end, e.g. "( 31/03/2011 )", head each
    // account page.
    content.month = NOME_MES(context.MesRef);
    content.year = context.AnoATUAL;
    content.statementDate = QStringLiteral("( ") + context.PeriodoFimBr + QStringLiteral(" )");
    const QDate lastDay = context.periodEnd();
    const int year = context.AnoATUAL.toInt();

    // WHERE 1 = 1 lets each optional filter start with AND.
    QString sql = QStringLiteral("SELECT * FROM DESCON WHERE 1 = 1");
    SqlParams params;
    // Entity 0 lists the accounts of every entity.
    if (options.entity != 0) {
        sql += QStringLiteral(" AND DESCON.EMPRESA = ?");
        params.append(SqlParam(options.entity));
    }
    if (!options.allAccounts) {
        sql += QStringLiteral(" AND DESCON.Conta = ? ");
        params.append(SqlParam(options.account.trimmed()));
    }
    sql += QStringLiteral(" ORDER BY DESCON.CONTA");
    {
        // The block ends this cursor's life before the per-account queries run on the same
        // connection.
        Cursor accounts = connection.query(sql, params);
        while (accounts.next()) {
            Model6Account account;
            account.CONTA = accounts.text("CONTA");
            account.CONTAC = accounts.text("CONTAC");
            account.BANCO = accounts.text("BANCO");
            content.accounts.append(account);
        }
    }

    const QString debits = QStringLiteral(" AND DEBIT <> 0 ");
    const QString credits = QStringLiteral(" AND CREDI <> 0 ");
    // Each account runs four list queries and two balance queries, all cut at the last day of the
    // period.
    for (Model6Account& account : content.accounts) {
        const QString& a = account.CONTA;
        // Parameter lists in placeholder order for the two statement builders. book repeats the
        // account for the UNION's second half and passes the year as a number.
        const SqlParams book{a, lastDay, lastDay, a, year, lastDay};
        const SqlParams statement{a, lastDay, lastDay};
        // Book debits not yet reconciled: cheques that the bank has not yet paid.
        account.lists[kChequesNotPresented] =
            readList(connection.query(bookEntriesStatement(debits), book), "CHEQN", "DTLAN",
                     "DEBIT", account.totals[kChequesNotPresented]);
        // Statement debits reconciled by the month end but not booked by then.
        account.lists[kDebitsNotBooked] =
            readList(connection.query(statementEntriesStatement(debits), statement), "CHEQN",
                     "DTCONTABILIZADO", "DEBIT", account.totals[kDebitsNotBooked]);
        // Book credits not yet reconciled: deposits that the statement does not yet show.
        account.lists[kDepositsNotCredited] =
            readList(connection.query(bookEntriesStatement(credits), book), "CHEQN", "DTLAN",
                     "CREDI", account.totals[kDepositsNotCredited]);
        // Statement credits reconciled by the month end but not booked by then.
        account.lists[kCreditsNotBooked] =
            readList(connection.query(statementEntriesStatement(credits), statement), "CHEQN",
                     "DTCONTABILIZADO", "CREDI", account.totals[kCreditsNotBooked]);

        // Book balance: credits minus debits of every entry up to the period end. It is left as it
        // was when no row comes back.
        Cursor books = connection.query(
            QStringLiteral("SELECT (SUM(CREDI)-SUM(DEBIT)) AS SALDO_CONT FROM ORDCAI "
                           "WHERE DTLAN <= ? AND CONTA = ?"),
            {lastDay, a});
        if (books.next())
            account.bookBalance = books.decimal(0);
        books.close();

        // Statement balance: entries from the ORDCAIBANCO procedure, from the year start to the
        // period end, that were reconciled by the end date and in this year or later, and booked
        // after the end date, never, or in an earlier year. Parameters: account, year start, end
        // date, then the end date twice and the year twice.
        Cursor bank = connection.query(
            QStringLiteral("SELECT (SUM(CREDI)-SUM(DEBIT)) AS SALDO_BANCO "
                           "FROM procedure_ORDCAIBANCO(?, ?, ?) "
                           "WHERE DTCONCILIA <= ? "
                           "  AND ((DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > ?) "
                           "  OR (EXTRACT(YEAR FROM DTCONTABILIZADO) < ?)) "
                           "  AND EXTRACT(YEAR FROM DTCONCILIA) >= ?"),
            {a, context.yearStart(), lastDay, lastDay, lastDay, year, year});
        // An empty result or a NULL sum leaves statementBalance empty, which the report prints as
        // a blank value.
        if (bank.next() && !bank.isNull(0))
            account.statementBalance = bank.decimal(0);
    }
    return content;
}

ModelFrame loadModel6Frame(Connection& connection, const ReportContext& context, int entity,
                           const QDate& today)
{
    // The frame is built with no signers and then given the model-6 signers looked up for the
    // entity on today's date.
    ModelFrame frame =
        loadModelFrame(connection, context, entity, {QStringLiteral(u"CONCILIAÇÃO BANCÁRIA")},
                       QStringLiteral("6"), {});
    frame.signers = loadSigners(connection, signersOfModel6(), entity, brDate(today));
    return frame;
}

ReportDescription buildModel6Report(const Model6Content& content, const ModelFrame& frame)
{
    ReportDescription report;
    report.title = QStringLiteral(u"CONCILIAÇÃO BANCÁRIA");
    applyModelFrame(report, frame);

    for (const Model6Account& account : content.accounts) {
        ReportGroup group;
        // Each account starts on a new page and may run over several pages.
        group.startsNewPage = true;
        group.keepTogether = false;
        group.header.rows.append(
            ReportRow::line({reportText(QStringLiteral("Banco: ") + account.BANCO, 0, 50,
                                        ReportAlign::Left, 9, true),
                             reportText(QStringLiteral("Conta: ") + account.CONTAC, 50, 70,
                                        ReportAlign::Left, 9, true),
                             reportText(QStringLiteral(u"Mês: ") + content.month +
                                            QStringLiteral(" de ") + content.year,
                                        120, 0, ReportAlign::Right, 9, true)}));
        group.header.rows.append(ReportRow::rule());

        ReportBand summary;
        // An unset statement balance prints blank rather than as zero.
        const QString statement = account.statementBalance
                                      ? formatNumber(*account.statementBalance, kLinePattern)
                                      : QString();
        summary.rows.append(
            line(QStringLiteral(u"SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ") +
                     content.statementDate,
                 statement, true));
        summary.rows.append(ReportRow::space(2));
        summary.rows.append(
            line(QStringLiteral(u"1 - Depósitos ainda não creditados no extrato - ANEXO I"),
                 formatNumber(account.totals[kDepositsNotCredited], kLinePattern)));
        summary.rows.append(
            line(QStringLiteral(u"2 - Débitos vários não contabilizados - ANEXO II"),
                 formatNumber(account.totals[kDebitsNotBooked], kLinePattern)));
        // The SOMAR, SUBTRAIR and SUB-TOTAL figures come from the account's toAdd, toSubtract and
        // subtotal.
        summary.rows.append(
            line(QStringLiteral("(SOMAR)"), formatNumber(account.toAdd(), kLinePattern), true));
        summary.rows.append(ReportRow::space(2));
        summary.rows.append(line(QStringLiteral(u"3 - Cheques emitidos e ainda não apresentados"),
                                 formatNumber(account.totals[kChequesNotPresented], kLinePattern)));
        summary.rows.append(
            line(QStringLiteral(u"4 - Créditos vários não contabilizados - ANEXO III"),
                 formatNumber(account.totals[kCreditsNotBooked], kLinePattern)));
        summary.rows.append(line(QStringLiteral("(SUBTRAIR)"),
                                 formatNumber(account.toSubtract(), kLinePattern), true));
        summary.rows.append(ReportRow::space(2));
        summary.rows.append(line(QStringLiteral("SUB-TOTAL"),
                                 formatNumber(account.subtotal(), kLinePattern), true));
        summary.rows.append(ReportRow::rule());
        // The last line shows the book balance, which the label says the sub-total must match.
        summary.rows.append(
            line(QStringLiteral(u"SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:"),
                 formatNumber(account.bookBalance, kLinePattern), true));

        const QString amount = QStringLiteral("valor");
        // Generic helper that turns each list row into cells through the lambda passed for each
        // appendix.
        auto cells = [](const QList<Model6ListRow>& rows, auto cellsOf) {
            QList<QList<ReportCell>> out;
            for (const Model6ListRow& row : rows)
                out.append(cellsOf(row));
            return out;
        };
        // The cheque list has number and value only, and no ANEXO heading.
        summary.subreports.append(appendixList(
            {QStringLiteral(u"CHEQUES  EMITIDOS E AINDA NÃO PROCESSADOS ")},
            {ReportColumn::text(QStringLiteral(u"Número"), 20, 50),
             ReportColumn::money(QStringLiteral("Valor"), 75, 40, amount, kListPattern)},
            cells(account.lists[kChequesNotPresented], [](const Model6ListRow& r) {
                return QList<ReportCell>{r.number, r.amount};
            })));
        // ANEXO I: number, value, nature and date.
        summary.subreports.append(appendixList(
            {QStringLiteral(u"DEPÓSITOS AINDA NÃO CREDITADOS NO EXTRATO"),
             QStringLiteral("ANEXO I")},
            {ReportColumn::text(QStringLiteral(u"Número"), 0, 30),
             ReportColumn::money(QStringLiteral("Valor"), 32, 35, amount, kListPattern),
             ReportColumn::text(QStringLiteral(u"Natureza do Crédito"), 72, 100),
             ReportColumn::text(QStringLiteral("Data"), 175, 22, ReportAlign::Center)},
            cells(account.lists[kDepositsNotCredited], [](const Model6ListRow& r) {
                return QList<ReportCell>{r.number, r.amount, r.nature, brDate(r.date)};
            })));
        // ANEXO II and ANEXO III share one layout: date, value and a nature column without a
        // heading.
        summary.subreports.append(appendixList(
            {QStringLiteral(u"DÉBITOS VÁRIOS NÃO CONTABILIZADOS"), QStringLiteral("ANEXO II")},
            {ReportColumn::text(QStringLiteral("Data"), 0, 22, ReportAlign::Center),
             ReportColumn::money(QStringLiteral("Valor"), 24, 35, amount, kListPattern),
             ReportColumn::text(QString(), 64, 133)},
            cells(account.lists[kDebitsNotBooked], [](const Model6ListRow& r) {
                return QList<ReportCell>{brDate(r.date), r.amount, r.nature};
            })));
        summary.subreports.append(appendixList(
            {QStringLiteral(u"CRÉDITOS VÁRIOS NÃO CONTABILIZADOS"), QStringLiteral("ANEXO III")},
            {ReportColumn::text(QStringLiteral("Data"), 0, 22, ReportAlign::Center),
             ReportColumn::money(QStringLiteral("Valor"), 24, 35, amount, kListPattern),
             ReportColumn::text(QString(), 64, 133)},
            cells(account.lists[kCreditsNotBooked], [](const Model6ListRow& r) {
                return QList<ReportCell>{brDate(r.date), r.amount, r.nature};
            })));
        // The summary band carries the four appendices as subreports after its lines.
        group.details.append(summary);
        report.groups.append(group);
    }
    return report;
}

} // namespace sigfis
