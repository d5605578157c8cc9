// Processo, Regulariza and Restosap: the payment orders of the month, the bank entries of
// earlier months reconciled in the month, and the payments and cancellations of payables
// carried over from earlier years. No checks, no error log.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

#include <QHash>
#include <algorithm>

namespace sigfis {
namespace {

using K = FieldKind;

// Builds the Processo layout. Each record is one group of payment allocation rows
// (RATEIO_PAGAMENTO) dated inside the run's period, with their VALOR added up. The settings are
// fixed here, and the lambdas run later, once per run or once per row.
Layout processo()
{
    // Columns used by more than one field or lambda are made once and captured by value. DTLAN
    // fills two date fields, and INSMF feeds both the person kind and the document field.
    const Column INSMF = column("INSMF");
    const Column DTLAN = column("DTLAN");
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_PROCESSO";
    l.file = "Processo.txt";
    l.title = "48. PROCESSO PAGAMENTO";
    l.runPosition = 30;
    l.choicePosition = 35;
    l.recordLength = 215;
    // Only non-extra allotments (C.EXTRA = 'N') of commitments with a positive VADEM are kept.
    // UNIDADE is CODAUDESP, or the first four characters of CODLO when CODAUDESP is NULL. The
    // GROUP BY lists every selected column except VALOR, so allocations that share the order,
    // date, sub-commitment and creditor are summed into one record.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA, A.NEMPG, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   B.DATAE, A.ORDPG, D.INSMF, D.NOME, EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES,   A.NUMSUB, A.DTLAN, B.TPEM, (C.PODER||C.ORGAO) AS ORGAO, SUM(A.VALOR) AS VALOR FROM   RATEIO_PAGAMENTO A   INNER JOIN DESPES B     ON B.PKEMP = A.PKEMP   INNER JOIN DESFOR D     ON D.CODIF = B.CODIF   INNER JOIN DESDIS C     ON C.FICHA = B.FICHA   INNER JOIN DESCON E     ON E.CONTA = A.CONTA   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << u"  AND (A.DTLAN >= "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim
            << u") "
            << u"  AND (C.EXTRA = 'N') "
            << u"  AND (B.VADEM > 0) "
            << u"GROUP BY "
            << u"  C.EMPRESA, A.NEMPG, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)), "
            << u"  B.DATAE, A.ORDPG, D.INSMF, D.NOME, A.NUMSUB, A.DTLAN, B.TPEM, (C.PODER||C.ORGAO) "
            << u"ORDER BY A.NEMPG";
        // clang-format on
    };
    // The widths 4+4+10+8+20+4+1+20+50+50+8+16+6+4+10 add up to 215, the record length, so
    // changing a width means changing recordLength too. The reference month is built from the ANO
    // and MES that the statement extracts from DTLAN.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(8, K::Date, DTLAN, "Payment date"),
        f(20, K::Text, column("ORDPG"), "Payment order number"),
        f(4, K::Num, ANO, "Year"),
        f(
            1, K::Alpha,
            [INSMF](const RowContext& r) -> FieldValue {
                // The one-character kind comes from TIPO_PESSOA applied to the raw INSMF text,
                // with "1" and "2" as the codes it is given to choose between.
                return TIPO_PESSOA(r.text(*INSMF), QStringLiteral("1"), QStringLiteral("2"));
            },
            "Creditor person kind"),
        f(20, K::Digits, INSMF, "Creditor CPF/CNPJ"),
        f(50, K::Text, column("NOME"), "Creditor name"),
        blank(50),
        f(8, K::Date, DTLAN, "Payment date, again"),
        f(16, K::Amount, column("VALOR"), "Amount paid"),
        f(6, K::Alpha, referenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

// The greatest ORDCAI.REG per document number and date, for the entry numbers of Regulariza.
// The database compares the document numbers ignoring trailing spaces, so the key drops them.
struct EntryNumbers : LayoutState {
    // Example: document "0045  " gives "0045", then '|', then the ISO form of the date. That is
    // the same key as "0045" on the same date. The '|' keeps the document and the date apart.
    static QString key(const QString& document, const QDate& date)
    {
        QString trimmed = document;
        // Only spaces are removed, and only at the end. Leading spaces and other whitespace stay
        // part of the key.
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        return trimmed + QLatin1Char('|') + date.toString(Qt::ISODate);
    }
    // Keyed by key(). Filled once by prepare, then read by the entry number field of each row.
    QHash<QString, qint64> greatest;
};

// Builds the Regulariza layout. It covers bank entries dated before the period start and
// reconciled inside the period, each with an entry number taken from EntryNumbers.
Layout regulariza()
{
    const Column DTLAN = column("DTLAN");
    const Column DTCONCILIA = column("DTCONCILIA");
    const Column CHEQN = column("CHEQN");
    Layout l;
    l.writer = "GERA_REGULARIZA";
    l.file = "Regulariza.txt";
    l.title = "58. REGULARIZAÇÃO";
    l.runPosition = 37;
    l.choicePosition = 41;
    l.recordLength = 196;
    // Gives the writer an EntryNumbers state. prepare fills it and the entry number field reads it
    // through r.state.
    l.keepsState<EntryNumbers>();
    // Accounts under BALCO 3111% are left out. GROUP BY 1,2,3,4,5,6,7,8 covers every selected
    // column except the sum, so entries identical in those columns add their CREDI+DEBIT into one
    // record.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   A.DTLAN, A.CHEQN, A.NOME, A.CONCILIADO, A.DTCONCILIA, B.BALCO, B.EMPRESA, A.CONTA,   SUM(A.CREDI+A.DEBIT) AS VALOR FROM   ORDCAI A   INNER JOIN DESCON      B ON B.CONTA = A.CONTA   INNER JOIN CONPLA_VESK P ON P.BALCO = B.BALCO AND P.EMPRESA = B.EMPRESA WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (B.BALCO NOT LIKE '3111%') "
            << u"  AND (A.DTLAN < "
            << run.period.SDtIni
            << u") "
            << u"  AND (A.DTCONCILIA >= "
            << run.period.SDtIni
            << u" And A.DTCONCILIA <= "
            << run.period.SDtFim
            << u") "
            << u"GROUP BY 1,2,3,4,5,6,7,8";
        // clang-format on
    };
    // Replaces the per-row "SELECT COALESCE(MAX(ORDCAI.REG), 0) ... WHERE CHEQN = .. AND DTLAN =
    // ..": one query over the documents and dates of the month's rows (chosen as the main query
    // chooses them; a NULL document asks for the empty one), matched by the database's own
    // comparison.
    l.prepare = [](const RunValues& run, WriterState& writer) {
        // The map lives in the writer's state, so the lookups below see what this query stored.
        EntryNumbers& numbers = writer.state<EntryNumbers>();
        // clang-format off
        const SqlText sql =
            SqlText()
                << u"SELECT K.CHEQN, K.DTLAN, MAX(O.REG) AS LANC FROM   (SELECT DISTINCT COALESCE(A.CHEQN, '') AS CHEQN, A.DTLAN FROM ORDCAI A     INNER JOIN DESCON B ON B.CONTA = A.CONTA     INNER JOIN CONPLA_VESK P ON P.BALCO = B.BALCO AND P.EMPRESA = B.EMPRESA   WHERE (B.EMPRESA = "
                << run.entity()
                << u" OR B.EMPRESA IS NULL)     AND (B.BALCO NOT LIKE '3111%')"
                << u"     AND (A.DTLAN < "
                << run.period.SDtIni
                << u")"
                << u"     AND (A.DTCONCILIA >= "
                << run.period.SDtIni
                << u" AND A.DTCONCILIA <= "
                << run.period.SDtFim
                << u")) K   INNER JOIN ORDCAI O ON O.CHEQN = K.CHEQN AND O.DTLAN = K.DTLAN GROUP BY K.CHEQN, K.DTLAN";
        // clang-format on
        Cursor cursor = writer.connection().query(sql.text(), sql.params());
        while (cursor.next()) {
            // QHash::operator[] inserts 0 for a new key, so best starts at 0. If two result rows
            // fold into the same key, for example documents that differ only in trailing spaces,
            // the greater MAX(REG) is kept.
            qint64& best = numbers.greatest[EntryNumbers::key(cursor.text(0), cursor.date(1))];
            // Because best starts at 0, a key whose MAX(REG) is negative is stored as 0.
            best = std::max(best, cursor.integer(2));
        }
    };
    // The widths 4+4+34+6+2+8+8+8+6+100+16 add up to 196, the record length. The fixed "04" takes
    // the two characters right after the entry month.
    l.fields = {
        f(
            4, K::Alpha, [](const RowContext& r) -> FieldValue { return r.run().Mexer; },
            "Fiscal year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(34, K::Text, column("BALCO"), "Account code"),
        f(6, K::Num, referenceMonthOf(DTLAN), "Entry month"),
        constant(2, K::Num, QStringLiteral("04")),
        f(8, K::Date, DTLAN, "Entry date"),
        f(8, K::Date, DTCONCILIA, "Reconciliation date"),
        f(
            8, K::Num,
            [CHEQN, DTLAN](const RowContext& r) -> FieldValue {
                // A row whose document and date prepare did not return gets 0 from value()'s
                // default.
                const qint64 lanc = r.state<EntryNumbers>().greatest.value(
                    EntryNumbers::key(r.text(*CHEQN), r.date(*DTLAN)), 0);
                // A negative number is printed as 0, so this numeric field never carries a sign.
                return QString::number(lanc > 0 ? lanc : 0);
            },
            "Entry number"),
        f(6, K::Num, referenceMonthOf(DTCONCILIA), "Reference month"),
        f(100, K::Text, column("NOME"), "Name"),
        f(16, K::Amount, column("VALOR"), "Amount"),
    };
    return l;
}

// Builds Restosap from payables on BALCO 3211%. It covers cancellations (commitments with a
// negative VADEM) and payments, each split by RPROC into processed and non-processed.
Layout restosap()
{
    const Column ANO = column("ANO");
    const Column CODLO = column("CODLO");
    const Column VADEM = column("VADEM");
    const Column PROCESSADO = column("PROCESSADO");
    Layout l;
    l.writer = "GERA_RESTOSAP";
    l.file = "Restosap.txt";
    l.title = "68. RESTOS A PAGAR - PAGAMENTOS / CANCELAMENTOS";
    l.runPosition = 40;
    l.choicePosition = 42;
    l.recordLength = 73;
    // Carried-over payables are only sent for years after 2008.
    l.runs = [](const RunValues& run) { return run.Mexer.trimmed().toInt() > 2008; };
    // The statement is four SELECTs joined by UNION ALL: processed cancellations, non-processed
    // cancellations, then the two payment SELECTs built by the loop. A UNION takes its column
    // names from the first SELECT, so the payment rows' DTPAG and summed VAPAG are read below
    // through the DATAE and VADEM columns.
    l.statement = [](const RunValues& run, WriterState&) {
        const QString& e = run.entity();
        const QString& ini = run.period.SDtIni;
        const QString& fim = run.period.SDtFim;
        SqlText sql;
        // Cancellations of processed payables.
        // clang-format off
        sql
            << u"SELECT   B.EMPRESA, B.CODLO, A.NEMPG, A.DATAE,   EXTRACT(YEAR FROM A.DATAE) AS ANO,   EXTRACT(MONTH FROM A.DATAE) AS MES,   A.VADEM, CAST('C' AS VARCHAR(1)) AS \"TIPO\", CAST('S' AS VARCHAR(1)) AS \"PROCESSADO\" FROM   DESPES A   INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE    (B.RPROC = 'S')   AND (B.EMPRESA = "
            << e
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.DATAE >= "
            << ini
            << u" AND A.DATAE <= "
            << fim
            << u") "
            << u"  AND (B.BALCO LIKE '3211%') "
            << u"  AND (A.VADEM < 0) ";
        // The separator has spaces on both sides, so the SELECTs around it never run together.
        sql
            << u" "
            << u"UNION ALL "
            << u" ";
        // Cancellations of non-processed payables.
        sql
            << u"SELECT "
            << u"  B.EMPRESA, B.CODLO, A.NEMPG, A.DATAE, "
            << u"  EXTRACT(YEAR FROM A.DATAE) AS ANO, "
            << u"  EXTRACT(MONTH FROM A.DATAE) AS MES, "
            << u"  A.VADEM, CAST('C' AS VARCHAR(1)) AS \"TIPO\", CAST('N' AS VARCHAR(1)) AS \"PROCESSADO\" "
            << u"FROM "
            << u"  DESPES A "
            << u"  INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
            << u"WHERE "
            << u"  (B.RPROC = 'N') "
            << u"  AND (B.EMPRESA = "
            << e
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.DATAE >= "
            << ini
            << u" AND A.DATAE <= "
            << fim
            << u") "
            << u"  AND (B.BALCO LIKE '3211%') "
            << u"  AND (A.VADEM < 0) ";
        // The second separator links the cancellations to the first payment SELECT.
        sql
            << u" "
            << u"UNION ALL "
            << u" ";
        // clang-format on
        // Payments of processed, then of non-processed payables.
        for (const bool processed : {true, false}) {
            // clang-format off
            sql
                << u"SELECT "
                << u"  C.EMPRESA, C.CODLO, A.NEMPG, A.DTPAG, "
                << u"  EXTRACT(YEAR FROM A.DTPAG) AS ANO, "
                << u"  EXTRACT(MONTH FROM A.DTPAG) AS MES, "
                << (processed ? u"  SUM(A.VAPAG) AS VALOR, CAST('P' AS VARCHAR(1)) AS \"TIPO\", CAST('S' AS VARCHAR(1)) AS \"PROCESSADO\" " : u"  SUM(A.VAPAG) AS VALOR, CAST('P' AS VARCHAR(1)) AS \"TIPO\", CAST('N' AS VARCHAR(1)) AS \"PROCESSADO\" ")
                << u"FROM "
                << u"  VIEWVAPAG A "
                << u"  INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                << u"  INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                << u"  INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                << (processed ? u"WHERE " : u"WHERE")
                << (processed ? u"  (C.RPROC = 'S') " : u"  (C.RPROC = 'N') ")
                << u"  AND (C.EMPRESA =  "
                << e
                << u" OR C.EMPRESA IS NULL) "
                << u"  AND (A.DTPAG >= "
                << ini
                << u" AND A.DTPAG <= "
                << fim
                << u") "
                << u"  AND (C.BALCO LIKE '3211%') "
                << u"  AND (B.VADEM > 0) "
                << u"GROUP BY C.EMPRESA, C.CODLO, A.NEMPG, A.DTPAG ";
            // Only the processed pass appends UNION ALL. The statement therefore ends with the
            // non-processed payments and has no trailing separator.
            if (processed)
                sql
                    << u" "
                    << u"UNION ALL "
                    << u" ";
            // clang-format on
        }
        // The UNION ALL as a whole has no ORDER BY, so the file's record order is whatever the
        // database returns.
        return sql;
    };
    // Takes the first four characters of CODLO; for example "02010" gives "0201". Shorter text is
    // used whole. The same value fills both budget unit fields.
    const auto budgetUnit = [CODLO](const RowContext& r) -> FieldValue {
        return r.text(*CODLO).left(4);
    };
    // Any value other than exactly "S", including empty text, counts as non-processed.
    const auto isProcessed = [PROCESSADO](const RowContext& r) {
        return r.text(*PROCESSADO) == QLatin1String("S");
    };
    // The widths 4+4+10+4+4+8+6+1+16+16 add up to 73, the record length. TIPO is 'C' for
    // cancellation rows and 'P' for payment rows.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, ANO, "Year"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(4, K::Num, budgetUnit, "Budget unit"),
        f(4, K::Num, budgetUnit, "Budget unit, again"),
        f(8, K::Date, column("DATAE"), "Date"),
        f(6, K::Num, referenceMonth(ANO, column("MES")), "Reference month"),
        f(1, K::Alpha, column("TIPO"), "Movement type"),
        f(
            16, K::Amount,
            [VADEM, isProcessed](const RowContext& r) -> FieldValue {
                // Each row fills exactly one of the two amount columns, and the other gets a
                // default Decimal(). For example, a processed cancellation of -150.00 goes in this
                // column and leaves the next one empty.
                return isProcessed(r) ? r.decimal(*VADEM) : Decimal();
            },
            "Processed amount"),
        f(
            16, K::Amount,
            [VADEM, isProcessed](const RowContext& r) -> FieldValue {
                return isProcessed(r) ? Decimal() : r.decimal(*VADEM);
            },
            "Non-processed amount"),
    };
    return l;
}

} // namespace

// Builds fresh Layout values on every call, in the order Processo, Regulariza, Restosap.
std::vector<Layout> paymentProcessLayouts()
{
    return {processo(), regulariza(), restosap()};
}

} // namespace sigfis
