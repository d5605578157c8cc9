// LiqEmp, PagEmp and Retencao: the month's settlements, payments and retentions of the chosen
// entity's commitments, each referring to its commitment by budget unit and number. No checks.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/PaymentAccounts.h"
#include "export/layouts/RunFields.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace sigfis {
namespace {

using K = FieldKind;

Layout liqEmp()
{
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_LIQEMP";
    l.file = "LiqEmp.txt";
    l.title = "34. LIQUIDAÇÃO DESPESA";
    l.runPosition = 22;
    l.choicePosition = 23;
    // The field widths 4 + 10 + 4 + 8 + 16 + 4 + 6 + 4 + 10 sum to this length.
    l.recordLength = 66;
    l.statement = [](const RunValues& run, WriterState&) {
        // The condition on C.INSMF is added only when chCNPJ is set; otherwise the text is empty.
        // The literal before it ends in spaces, so GROUP BY still follows a space in either case.
        const QString creditorFilter =
            run.parameters.chCNPJ ? QStringLiteral("AND (NOT C.INSMF IS NULL OR C.INSMF <> '')")
                                  : QString();
        // clang-format off
        return SqlText()
            << u"SELECT   COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   DESPES.NEMPG, A.DATAE, B.EMPRESA, (B.PODER||B.ORGAO) AS ORGAO,   EXTRACT(YEAR FROM A.DATAE) AS ANO,   EXTRACT(MONTH FROM A.DATAE) AS MES,   SUM(A.VADEM) AS VADEM FROM   VIEWLIQ A   INNER JOIN DESPES       ON DESPES.PKEMP =A.PKEMP   INNER JOIN DESDIS B     ON B.FICHA      = DESPES.FICHA   INNER JOIN DESFOR C     ON C.CODIF      = DESPES.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO      = B.CODLO WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.DATAE >= "
            << run.period.SDtIni
            << u" AND A.DATAE <= "
            << run.period.SDtFim
            << u") "
            << u"  AND B.EXTRA = 'N'  "
            << creditorFilter
            << u"GROUP BY "
            << u"  COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)), "
            << u"  DESPES.NEMPG, B.EMPRESA, B.PODER, B.ORGAO, A.DATAE ";
        // clang-format on
    };
    // ANO feeds both the year field and the reference month. For example, 2024 and 3 give 2024 *
    // 100 + 3 = 202403.
    l.fields = {
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Date, column("DATAE"), "Settlement date"),
        f(16, K::Amount, column("VADEM"), "Amount settled"),
        f(4, K::Num, ANO, "Year"),
        f(6, K::Num, boundedReferenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

Layout pagEmp()
{
    struct State : LayoutState {
        // Every row reads this shared object, and it is set in prepare from the writer's preloaded
        // result.
        std::shared_ptr<const PaymentAccounts> accounts; // the preload's, once it has come
        // Points at the current row's codes, or is null when the row has no commitment number.
        const PaymentAccounts::Codes* codes = nullptr;   // the row's
    };
    const Column NEMPG = column("NEMPG");
    Layout l;
    l.writer = "GERA_PAGEMP";
    l.file = "PagEmp.txt";
    l.title = "43. PAGAMENTO DE EMPENHOS";
    l.runPosition = 26;
    l.choicePosition = 31;
    // The field widths 4 + 4 + 10 + 8 + 4 + 16 + 3 × 34 + 41 + 6 + 4 + 10 sum to this length.
    l.recordLength = 209;
    l.keepsState<State>();
    // ANO is the commitment's year, taken from B.DATAE, while COMP and MES come from the payment
    // date. Only commitments with a positive VADEM are included, and lines whose CHEQN begins with
    // DESCON are excluded.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA,   COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   (C.PODER||C.ORGAO) AS ORGAO,   A.NEMPG, A.DTLAN AS \"DTPAG\", SUM(A.VALOR) AS VALOR,   EXTRACT(YEAR FROM B.DATAE) AS ANO,   EXTRACT(YEAR FROM A.DTLAN) AS COMP, EXTRACT(MONTH FROM A.DTLAN) AS MES FROM   RATEIO_PAGAMENTO A   INNER JOIN DESPES B     ON B.PKEMP = A.PKEMP   INNER JOIN DESFOR D     ON D.CODIF = B.CODIF   INNER JOIN DESDIS C     ON C.FICHA = B.FICHA   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << u"  AND (A.DTLAN >=  "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim
            << u")  "
            << u"  AND (C.EXTRA = 'N') "
            << u"  AND (B.VADEM > 0) "
            << u"  AND (NOT A.CHEQN LIKE 'DESCON%') "
            << u"GROUP BY "
            << u"C.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)), (C.PODER||C.ORGAO), A.NEMPG, A.DTLAN, B.DATAE";
        // clang-format on
    };
    // The codes are loaded on a second attachment while MovConta's long statement runs (it
    // gives a few rows after seconds of work on one core), and waited for when the first
    // payment line has come.
    l.preload = [](Connection& connection,
                   const RunValues& run) -> std::shared_ptr<const Preloaded> {
        auto accounts = std::make_shared<PaymentAccounts>();
        // Runs on the connection handed to preload, not the writer's own.
        accounts->load(connection, run);
        return accounts;
    };
    // Names the writer whose statement the preload overlaps.
    l.preloadDuring = "GERA_MOVCONTA";
    l.prepare = [](const RunValues&, WriterState& writer) {
        writer.state<State>().accounts = writer.preloaded<PaymentAccounts>();
    };
    l.beforeRow = [NEMPG](const RowContext& r) {
        // A payment line without a commitment number has no account statement to run (its
        // text would lack the number): its three codes stay empty.
        State& s = r.state<State>();
        // The column index is looked up from the cursor on each row.
        const int index = NEMPG->index(r.cursor());
        s.codes =
            r.cursor().isNull(index) ? nullptr : s.accounts->codesOf(r.cursor().integer(index));
    };
    // Cleaned when loaded: written as they are, cut to 34, what the text kind makes of them.
    auto accountCode = [](int n) -> ValueFunction {
        // n selects which of the row's three codes is written, from 0 to 2, and cleanCode also
        // receives a null codes pointer for rows without a number.
        return [n](const RowContext& r) -> FieldValue {
            const State& s = r.state<State>();
            return s.accounts->cleanCode(s.codes, n);
        };
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, NEMPG, "Commitment number"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        f(4, K::Num, column("ANO"), "Commitment year"),
        f(16, K::Amount, column("VALOR"), "Amount paid"),
        f(34, K::Alpha, accountCode(0), "Account code 1"),
        f(34, K::Alpha, accountCode(1), "Account code 2"),
        f(34, K::Alpha, accountCode(2), "Account code 3"),
        blank(41),
        f(6, K::Num, boundedReferenceMonth(column("COMP"), column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

Layout retencao()
{
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_RETENCAO";
    l.file = "Retencao.txt";
    l.title = "61. RETENÇÃO EMPENHO";
    l.runPosition = 38;
    l.choicePosition = 43;
    // The field widths 4 + 4 + 10 + 4 + 4 + 8 + 34 + 16 + 6 + 4 + 10 sum to this length.
    l.recordLength = 104;
    // GROUP BY 1 to 12 lists every selected column except the summed VAREC. The LEFT JOIN on
    // DESCON keeps retentions whose account has no DESCON row, and those rows get a NULL BALCO.
    // ANO and MES come from the launch date, and EXERCICIO comes from the commitment date.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA,   COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   B.NEMPG, A.DTLAN, B.DATAE,   B.DTPAG, P.BALCO, (C.PODER||C.ORGAO) AS ORGAO, B.TPEM,   EXTRACT(YEAR FROM A.DTLAN) AS ANO,   EXTRACT(MONTH FROM A.DTLAN) AS MES,   EXTRACT(YEAR FROM B.DATAE) AS EXERCICIO,   SUM(A.VAREC) AS \"VAREC\" FROM   RECEIT A   INNER JOIN DESPES B     ON B.PKEMP = A.PKEMP   INNER JOIN DESFOR E     ON E.CODIF = B.CODIF   INNER JOIN DESDIS C     ON C.FICHA = B.FICHA   INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO   LEFT  JOIN DESCON P     ON P.CONTA = A.CONTA WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) AND "
            << u"  (A.DTLAN >= "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim
            << u") AND "
            << u"  (C.EXTRA = 'N') "
            << u"GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12";
        // clang-format on
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number"),
        f(4, K::Num, ANO, "Year"),
        f(4, K::Num, column("EXERCICIO"), "Commitment year"),
        f(8, K::Date, column("DTPAG"), "Payment date"),
        f(34, K::Text, column("BALCO"), "Account code"),
        f(16, K::Amount, column("VAREC"), "Amount withheld"),
        f(6, K::Num, boundedReferenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

} // namespace

std::vector<Layout> settlementPaymentLayouts()
{
    // The layouts are returned in this order: LiqEmp, PagEmp, Retencao.
    return {liqEmp(), pagEmp(), retencao()};
}

} // namespace sigfis
