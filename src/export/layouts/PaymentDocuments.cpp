// Bilhete, Diaria, FolhaPgt and NotaFiscal: the documents behind the month's payments of
// commitments (travel tickets, per-diems, payroll, invoices). Each record refers back to its
// commitment by budget unit and commitment number.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// Makes a field value from a slice of a column's text via QString::mid, starting at `from` and
// taking up to `count` characters. A shorter text gives what remains, and a text no longer than
// `from` gives an empty string. For example "abcdefgh" with (0, 5) gives "abcde".
ValueFunction leftOf(Column source, int from, int count)
{
    return [source, from, count](const RowContext& r) -> FieldValue {
        return r.text(*source).mid(from, count);
    };
}

// The hidden option "Exportar Apenas Registros CPF/CNPJ Válido", on the creditor alias F.
QString creditorFilterF(const RunValues& run)
{
    // Returns an empty string when chCNPJ is off, leaving the statement unchanged. The fragment
    // names alias F, so only a statement that joins DESFOR as F can append it.
    return run.parameters.chCNPJ ? QStringLiteral("AND (NOT F.INSMF IS NULL OR F.INSMF <> '')")
                                 : QString();
}

// Builds Bilhete.txt from travel-ticket rows (A.TIPO = 'V') dated in the period, giving one record
// per ticket and per VIEWVAPAG row that shares its commitment key.
Layout bilhete()
{
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_BILHETE";
    l.file = "Bilhete.txt";
    l.title = "7. BILHETE PASSAGEM";
    l.runPosition = 5;
    l.choicePosition = 5;
    // The widths below add up to 589: 4 + 4 + 4 + 10 + 8 + 15 + ... + 4 + 10.
    l.recordLength = 589;
    // ANO and MES come from the ticket date DATABILH, so the year and reference month follow the
    // ticket, while DTPAG comes from the payment row. The DESFOR join is what gives
    // creditorFilterF its alias F; without it the statement fails whenever chCNPJ is set.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   EXTRACT(YEAR FROM A.DATABILH) AS ANO, EXTRACT(MONTH FROM A.DATABILH) AS MES,   B.NEMPG, B.DTPAG, A.NUMBILH, A.CNPJEMI, A.NOMEEMI, A.DATABILH, A.MOTIVO,   A.DESTINO, A.DATASAI, A.HORASAI, A.DATACHE, A.HORACHE, A.MATRICULA, A.NOMESERV,   A.VALORBILH, (C.PODER||C.ORGAO) AS ORGAO, D.SUBEM, D.TPEM FROM   DESPESAD A   INNER JOIN VIEWVAPAG B ON B.PKEMP = A.PKEMP   INNER JOIN DESPES D ON D.PKEMP = B.PKEMP   INNER JOIN DESDIS C ON C.FICHA = B.FICHA   INNER JOIN DESFOR F ON F.CODIF = B.CODIF   INNER JOIN TABUNIDADE U  ON U.CODLO     = C.CODLO WHERE   C.EMPRESA = "
            << run.entity()
            << creditorFilterF(run)
            << u"  AND (A.TIPO = 'V') "
            << u"  AND (A.DATABILH >= "
            << run.period.SDtIni
            << u" AND A.DATABILH <="
            << run.period.SDtFim
            << u") ";
        // clang-format on
    };
    // Departure and return times are cut to their first five characters by leftOf, while the dates
    // are written whole.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Num, ANO, "Year"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        f(15, K::Text, column("NUMBILH"), "Ticket number"),
        f(14, K::Text, column("CNPJEMI"), "Issuer CNPJ"),
        f(100, K::Text, column("NOMEEMI"), "Issuer name"),
        f(8, K::Date, column("DATABILH"), "Ticket date"),
        f(200, K::Line, column("MOTIVO"), "Purpose"),
        f(100, K::Text, column("DESTINO"), "Destination"),
        f(8, K::Date, column("DATASAI"), "Departure date"),
        f(5, K::Text, leftOf(column("HORASAI"), 0, 5), "Departure time"),
        f(8, K::Date, column("DATACHE"), "Return date"),
        f(5, K::Text, leftOf(column("HORACHE"), 0, 5), "Return time"),
        f(10, K::Text, column("MATRICULA"), "Staff number"),
        f(50, K::Text, column("NOMESERV"), "Staff name"),
        f(16, K::Amount, column("VALORBILH"), "Ticket value"),
        f(6, K::Num, referenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

// Builds Diaria.txt for per-diems, choosing between two statements by a flag read from CADCLI
// while the statement is built.
Layout diaria()
{
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_DIARIA";
    l.file = "Diaria.txt";
    l.title = "21. DIARIA";
    l.runPosition = 12;
    l.choicePosition = 12;
    // 4 + 4 + 10 + 8 + 10 + 4 + 50 + 100 + 200 + ... + 10 + 9 = 464, the sum of the field widths.
    l.recordLength = 464;
    // The CADCLI query runs on the writer's connection each time this lambda is called, before the
    // SQL is assembled.
    l.statement = [](const RunValues& run, WriterState& writer) {
        // The per-diem mode of the installation, read once for the file.
        QString mode;
        {
            Cursor cadcli =
                writer.connection().query(QStringLiteral("SELECT OBRIG_DIARIA_LIQ FROM CADCLI"));
            // Only the first row counts. With no row, mode stays empty and the second statement is
            // used.
            if (cadcli.next())
                mode = cadcli.text(0);
        }
        SqlText sql;
        // Only the exact text "S" selects the TCMCE_DIARIA statement. Any other value, empty
        // included, selects the DESPESAD one.
        if (mode == QLatin1String("S")) {
            // clang-format off
            sql
                << u"SELECT   C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   EXTRACT(YEAR FROM P.DTPAG) AS ANO, EXTRACT(MONTH FROM P.DTPAG) AS MES,   B.NEMPG, P.DTPAG, D.MATRICULA, D.NOME AS \"NOMESERV\", D.MOTIVO, D.DT_SAIDA AS \"DATASAI\", D.DT_CHEGADA AS \"DATACHE\",   (C.PODER||C.ORGAO) AS ORGAO, B.TPEM, SUM(P.VAPAG) AS \"VAPAG\" FROM   TCMCE_DIARIA D   INNER JOIN VIEWLIQ A    ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB   INNER JOIN DESSUB P     ON P.PKEMP = A.PKEMP AND P.NUMSUB = A.NUMSUB   INNER JOIN DESPES B     ON B.PKEMP = A.PKEMP   INNER JOIN DESDIS C     ON C.FICHA = B.FICHA   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO WHERE   (C.EMPRESA = "
                << run.entity()
                << u") ";
            // This query joins no creditor: the option filters on the commitment's creditor,
            // as the other mode does through its join.
            if (run.parameters.chCNPJ)
                sql
                    << u"AND EXISTS (SELECT 1 FROM DESFOR F WHERE F.CODIF = B.CODIF AND (NOT F.INSMF IS NULL OR F.INSMF <> '')) ";
            // In this branch ANO, MES and DTPAG all come from the sub-payment date P.DTPAG. All
            // sub-payments sharing the grouped columns are summed into one VAPAG.
            sql
                << u"  AND (P.DTPAG >=  "
                << run.period.SDtIni
                << u" AND P.DTPAG <="
                << run.period.SDtFim
                << u") "
                << u"GROUP BY "
                << u"  C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)), "
                << u"  P.DTPAG, B.NEMPG, P.DTPAG, D.MATRICULA, D.NOME, D.MOTIVO, "
                << u"  D.DT_SAIDA, D.DT_CHEGADA, (C.PODER||C.ORGAO), B.TPEM";
            // clang-format on
        } else {
            // clang-format off
            sql
                << u"SELECT   C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   EXTRACT(YEAR FROM A.DTPRESTACAO) AS ANO, EXTRACT(MONTH FROM A.DTPRESTACAO) AS MES,   B.NEMPG, B.DTPAG, A.MATRICULA, A.NOMESERV, A.MOTIVO, A.DATASAI, A.DATACHE,   (C.PODER||C.ORGAO) AS ORGAO, D.SUBEM, D.TPEM, SUM(B.VAPAG) AS \"VAPAG\" FROM   DESPESAD A   INNER JOIN VIEWVAPAG B ON B.PKEMP = A.PKEMP   INNER JOIN DESPES D ON D.PKEMP = B.PKEMP   INNER JOIN DESDIS C ON C.FICHA = B.FICHA   INNER JOIN DESFOR F ON F.CODIF = B.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO WHERE   C.EMPRESA = "
                << run.entity()
                << creditorFilterF(run)
                << u"  AND (A.TIPO = 'D') "
                << u"  AND (A.DTPRESTACAO >= "
                << run.period.SDtIni
                << u" AND A.DTPRESTACAO <="
                << run.period.SDtFim
                << u") "
                << u"GROUP BY "
                << u"  C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)), "
                << u"  A.DTPRESTACAO, B.NEMPG, B.DTPAG, A.MATRICULA, A.NOMESERV, A.MOTIVO, "
                << u"  A.DATASAI, A.DATACHE, (C.PODER||C.ORGAO), D.SUBEM, D.TPEM";
            // clang-format on
        }
        // Both branches alias their columns to the same names the fields read (UNIDADE, ANO, MES,
        // NEMPG, DTPAG, MATRICULA, NOMESERV, MOTIVO, DATASAI, DATACHE, ORGAO, VAPAG). A column
        // added to either select must also be added to that branch's GROUP BY, and if a field
        // reads it, it must exist in the other branch too.
        return sql;
    };
    // Each blank(5) follows a date, since neither branch selects a departure or return time.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        f(10, K::Text, column("MATRICULA"), "Staff number"),
        f(4, K::Num, ANO, "Year"),
        f(50, K::Text, column("NOMESERV"), "Staff name"),
        blank(100),
        f(200, K::Line, column("MOTIVO"), "Purpose"),
        f(8, K::Date, column("DATASAI"), "Departure date"),
        blank(5),
        f(8, K::Date, column("DATACHE"), "Return date"),
        blank(5),
        constant(3, K::Num, QStringLiteral("1")),
        f(16, K::Amount, column("VAPAG"), "Amount paid"),
        f(6, K::Num, referenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
        constant(9, K::Num, QStringLiteral("1")),
    };
    return l;
}

// Builds FolhaPgt.txt from the period's positive payments of commitments whose CATEC begins with
// "3.1", on appropriation lines with EXTRA = 'N'.
Layout folhaPgt()
{
    const Column ANO = column("ANO");
    const Column MES = column("MES");
    Layout l;
    l.writer = "GERA_FOLHAPGT";
    l.file = "FolhaPgt.txt";
    l.title = "31. FOLHA DE PAGAMENTO";
    l.runPosition = 19;
    l.choicePosition = 19;
    // 4 + 4 + 10 + 8 + 4 + 2 + 4 + 120 + 16 + 6 + 4 + 10 = 192.
    l.recordLength = 192;
    // ANO is the year of the commitment date D.DATAE, while COMP and MES are the payment's year
    // and month. A commitment from one year paid in the next therefore writes the earlier year in
    // both year fields and the payment year in the reference month. ORDER BY NEMPG keeps each
    // commitment's payments adjacent.
    l.statement = [](const RunValues& run, WriterState&) {
        const QString filter = run.parameters.chCNPJ
                                   ? QStringLiteral("And (Not F.INSMF Is NULL Or F.INSMF <> '')")
                                   : QString();
        // clang-format off
        return SqlText()
            << u"SELECT   B.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   A.NEMPG, A.DTPAG, EXTRACT(YEAR FROM D.DATAE) AS ANO,   EXTRACT(YEAR FROM A.DTPAG) AS COMP, EXTRACT(MONTH FROM A.DTPAG) AS MES,   D.PRODU, A.VAPAG, A.NUMSUB, A.TPEM, (B.PODER||B.ORGAO) AS ORGAO FROM   VIEWVAPAG A   INNER JOIN DESPES D ON D.PKEMP = A.PKEMP   INNER JOIN DESDIS B ON B.FICHA = A.FICHA   INNER JOIN DESFOR F ON F.CODIF = A.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.VAPAG > 0 AND B.EXTRA = 'N') "
            << u"  AND (A.DTPAG >= "
            << run.period.SDtIni
            << u" AND A.DTPAG <="
            << run.period.SDtFim
            << u") "
            << u"  AND (SUBSTRING(D.CATEC FROM 1 FOR 3) = '3.1') "
            << filter
            << u"ORDER BY A.NEMPG";
        // clang-format on
    };
    // The reference month pairs COMP with MES, not ANO, so it always follows the payment date.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        f(4, K::Num, ANO, "Commitment year"),
        f(2, K::Num, MES, "Month"),
        f(4, K::Num, ANO, "Commitment year, again"),
        f(120, K::Line, column("PRODU"), "Description"),
        f(16, K::Amount, column("VAPAG"), "Amount paid"),
        f(6, K::Num, referenceMonth(column("COMP"), MES), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

// Builds NotaFiscal.txt from invoices whose own date and payment date both fall in the period, and
// reports any row whose value is NULL.
Layout notaFiscal()
{
    const Column ANO = column("ANO");
    const Column INSMF = column("INSMF");
    const Column VALOR = column("VALOR");
    const Column NEMPG = column("NEMPG");
    Layout l;
    l.writer = "GERA_NOTAFISCAL";
    l.file = "NotaFiscal.txt";
    l.title = "37. NOTA FISCAL";
    l.runPosition = 24;
    l.choicePosition = 25;
    // The widths below sum to 291: 4 + 4 + 10 + 8 + 10 + 4 + 3 + 3 + 14 + ... + 4 + 10.
    l.recordLength = 291;
    // Here the creditor is aliased D, so the chCNPJ filter is written out instead of using
    // creditorFilterF. An invoice whose NOTA is exactly twelve zeros is left out. An invoice
    // joined to several VIEWVAPAG rows of its commitment appears once per row.
    l.statement = [](const RunValues& run, WriterState&) {
        const QString filter = run.parameters.chCNPJ
                                   ? QStringLiteral(" AND (NOT D.INSMF IS NULL OR D.INSMF <> '') ")
                                   : QString();
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   P.NEMPG, P.DTPAG, A.NOTA, EXTRACT(YEAR FROM P.DTPAG) AS ANO,   EXTRACT(MONTH FROM P.DTPAG) AS MES, A.SERIE, D.INSMF, D.NOME,   A.DTLAN, A.VALOR, E.SUBEM, E.TPEM, (C.PODER||C.ORGAO) AS ORGAO FROM   NOTA A   INNER JOIN VIEWVAPAG P  ON P.PKEMP = A.PKEMP   INNER JOIN DESPES E     ON E.PKEMP = A.PKEMP   INNER JOIN DESDIS C     ON C.FICHA = P.FICHA   INNER JOIN DESFOR D     ON D.CODIF = P.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << u"  AND (P.DTPAG >= "
            << run.period.SDtIni
            << u" AND P.DTPAG <= "
            << run.period.SDtFim
            << u" AND P.DTPAG IS NOT NULL) "
            << u"  AND (A.DTLAN >= "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim
            << u" AND P.DTPAG IS NOT NULL) "
            << u"  AND (C.EXTRA = 'N') "
            << filter
            << u"  AND A.NOTA <> '000000000000'";
        // clang-format on
    };
    // Runs per row. A non-NULL VALOR, zero included, passes silently. A NULL one is reported
    // through writer().fail, with the commitment number as its key, a message naming it, and a
    // hint for where to enter the value.
    l.beforeRow = [VALOR, NEMPG](const RowContext& r) {
        if (!r.isNull(*VALOR))
            return;
        const QString nempg = r.text(*NEMPG);
        r.writer().fail(
            QStringLiteral("NOTA FISCAL"), nempg,
            QStringLiteral(u"O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO \"") + nempg +
                QLatin1Char('"'),
            QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA "
                           "ABA \"NOTA\""));
    };
    // INSMF feeds both the CPF/CNPJ field and, through TIPO_PESSOA, the person-kind field, so the
    // two come from the same text.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, NEMPG, "Commitment number"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        // Characters 3 to 12: the first two are dropped.
        f(10, K::Text, leftOf(column("NOTA"), 2, 10), "Invoice number"),
        f(4, K::Num, ANO, "Year"),
        f(3, K::Text, column("SERIE"), "Series"),
        blank(3),
        f(14, K::Digits, INSMF, "Creditor CPF/CNPJ"),
        f(50, K::Text, column("NOME"), "Creditor name"),
        f(
            1, K::Num,
            [INSMF](const RowContext& r) -> FieldValue {
                return TIPO_PESSOA(r.text(*INSMF), QStringLiteral("1"), QStringLiteral("2"));
            },
            "Creditor person kind"),
        f(8, K::Date, column("DTLAN"), "Invoice date"),
        f(16, K::Amount, VALOR, "Invoice value"),
        blank(16),
        blank(120),
        f(6, K::Num, referenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

} // namespace

// Returns Bilhete, Diaria, FolhaPgt and NotaFiscal in that order.
std::vector<Layout> paymentDocumentLayouts()
{
    return {bilhete(), diaria(), folhaPgt(), notaFiscal()};
}

} // namespace sigfis
