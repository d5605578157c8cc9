// PrevRec, APrevRec and RecLanc: the entity's revenue forecast, its updates in the month and the
// revenue collected in the month. Revenue codes go out as the suite keeps them, reduced to their
// digits; PrevRec and RecLanc check each code against the court's revenue table.

#include "app/text/TextHelpers.h"
#include "data/ReferenceTables.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/ReferenceCodes.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// The message kind shared by the PrevRec and RecLanc code checks.
const QString kRevenueTipo = QStringLiteral("PREVEISAO DA RECEITA");
const QString kRevenueSolucao = QStringLiteral(
    "INFORME NO MODULO CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - \"MANUTENCAO DAS FICHAS\","
    " ORCAMENTARIO");

// A revenue code is wrong for the court when its nearest item in the table is a heading: the
// item is looked up after the reduction, and a code that reduces to no item passes.
bool isHeadingItem(const ReferenceCodes& table, const QString& CODRE)
{
    // CODIGO_TABELA receives the table's own tipo lookup, so the code is mapped against the same
    // loaded table that the check below reads.
    const QString mapped =
        CODIGO_TABELA(CODRE, [&](const QString& codigo) { return table.tipo(codigo); });
    // Only the first 8 characters of the mapped code are looked up, and only after reduction to
    // digits.
    const auto tipo = table.tipo(SO_NUMEROS(mapped.left(8)));
    // A code fails only when the item exists and its TIPO is not "1". A TIPO of "1" passes, and so
    // does an item that is absent, because the optional is empty.
    return tipo && *tipo != QLatin1String("1");
}

Layout prevRec()
{
    // prepare fills table once, and afterRow reads it for every row of the writer.
    struct State : LayoutState {
        std::shared_ptr<const ReferenceCodes> table;
    };
    const Column CODRE = column("CODRE");
    Layout l;
    l.writer = "GERA_PREVREC";
    l.file = "PrevRec.txt";
    l.title = "47. PREVISÃO DE RECEITA";
    l.runPosition = 29;
    l.choicePosition = 34;
    // The field widths 4 + 4 + 8 + 16 sum to this length.
    l.recordLength = 32;
    l.keepsState<State>();
    // The second SELECT negates the groups whose sum is below zero, so both halves give positive
    // totals, and groups that sum to zero are dropped. For example, a code summing to -150 goes
    // out as 150.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   B.EMPRESA, B.CODRE, SUM(B.TOTOR) AS TOTOR FROM   RECDIS B WHERE   B.EMPRESA = "
            << run.entity()
            << u" AND B.EXTRA = 'N' "
            << u"GROUP BY B.EMPRESA, B.CODRE "
            << u"  HAVING SUM(B.TOTOR) > 0 "
            << u" "
            << u"UNION "
            << u" "
            << u"SELECT "
            << u"  B.EMPRESA, B.CODRE, (SUM(B.TOTOR)*-1) AS TOTOR "
            << u"FROM "
            << u"  RECDIS B "
            << u"WHERE "
            << u"  B.EMPRESA = "
            << run.entity()
            << u" AND B.EXTRA = 'N' "
            << u"GROUP BY B.EMPRESA, B.CODRE "
            << u"  HAVING SUM(B.TOTOR) < 0";
        // clang-format on
    };
    l.courtTables = {reference::ESP_RECEITA};
    l.prepare = [](const RunValues& run, WriterState& w) {
        // afterRow dereferences this pointer, so prepare must run before any row is checked.
        w.state<State>().table = ReferenceCodes::ofRun(run, reference::ESP_RECEITA);
    };
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Digits, CODRE, "Revenue code"),
        f(16, K::Amount, column("TOTOR"), "Forecast total"),
    };
    // Runs once each row's fields are done. Rows with a heading item are passed to the writer's
    // fail with the code inside the message, while other codes return early.
    l.afterRow = [CODRE](const RowContext& r) {
        const QString code = r.text(*CODRE);
        if (!isHeadingItem(*r.state<State>().table, code))
            return;
        r.writer().fail(kRevenueTipo, code,
                        QStringLiteral("PREVEISAO DA RECEITA == CODIGO INVALIDO (") + code +
                            QLatin1Char(')'),
                        kRevenueSolucao);
    };
    return l;
}

Layout aPrevRec()
{
    const Column VALOR = column("VALOR");
    const Column ANO = column("ANO");
    const Column MES = column("MES");
    Layout l;
    l.writer = "GERA_APREVREC";
    l.file = "APrevRec.txt";
    l.title = "5. ATUALIZAÇÃO PREVISTA RECEITA";
    l.runPosition = 4;
    l.choicePosition = 4;
    // The field widths 4 + 4 + 8 + 1 + 16 + 6 sum to this length.
    l.recordLength = 39;
    // Rows whose entity is NULL are kept as well, and the launch date is bounded by the run's
    // SDtIni and SDtFim.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   A.DTLAN, A.VALOR, B.EMPRESA, B.CODRE,   EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES FROM   RECALP A   INNER JOIN RECDIS B ON A.FICHA = B.FICHA WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND A.DTLAN >= "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim;
        // clang-format on
    };
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Digits, column("CODRE"), "Revenue code"),
        // A zero (or missing) update counts as a reduction.
        f(
            1, K::Alpha,
            [VALOR](const RowContext& r) -> FieldValue {
                // Only a strictly positive VALOR is kind 1.
                return r.decimal(*VALOR) > Decimal() ? QStringLiteral("1") : QStringLiteral("2");
            },
            "Update kind"),
        f(16, K::Amount, VALOR, "Amount"),
        f(
            6, K::Num,
            [ANO, MES](const RowContext& r) -> FieldValue {
                // The month is padded to two digits, so ANO "2024" and MES "3" give "202403".
                return r.text(*ANO) + ZEROS_ESQUERDA(r.text(*MES), 2);
            },
            "Reference month"),
    };
    return l;
}

Layout recLanc()
{
    // beforeRow fills kind and amount for each row before the fields read them, and table is set
    // once by prepare.
    struct State : LayoutState {
        std::shared_ptr<const ReferenceCodes> table;
        QString kind;
        Decimal amount;
    };
    const Column CODRE = column("CODRE");
    const Column DOTAC = column("DOTAC");
    Layout l;
    l.writer = "GERA_RECLANC";
    l.file = "RecLanc.txt";
    l.title = "56. RECEITA ARRECADADA";
    l.runPosition = 36;
    l.choicePosition = 40;
    // The field widths 4 + 1 + 8 + 6 + 16 sum to this length.
    l.recordLength = 35;
    l.keepsState<State>();
    // Codes are cut to 10 characters and grouped. Groups whose code begins with '9' come from the
    // second SELECT with their sum negated, and zero sums are left out. For example, a '9' code
    // summing to 200 arrives as DOTAC -200.
    l.statement = [](const RunValues& run, WriterState&) {
        const QString& SDtIni = run.period.SDtIni;
        const QString& SDtFim = run.period.SDtFim;
        // clang-format off
        return SqlText()
            << u"SELECT   SUBSTRING(RECDIS.CODRE FROM 1 FOR 10) AS CODRE,   SUM(RECEITA_NIVEL.MES) AS DOTAC FROM   RECEITA_NIVEL("
            << SDtIni
            << u","
            << SDtFim
            << u") "
            << u"  INNER JOIN RECDIS ON RECEITA_NIVEL.FICHA = RECDIS.FICHA "
            << u"WHERE "
            << u"  RECDIS.EMPRESA = "
            << run.entity()
            << u"  AND SUBSTRING(RECDIS.CODRE FROM 1 FOR 1) <> '9' "
            << u"GROUP BY "
            << u"  SUBSTRING(RECDIS.CODRE FROM 1 FOR 10) "
            << u"  HAVING SUM(RECEITA_NIVEL.MES) <> 0 "
            << u" "
            << u"UNION "
            << u" "
            << u"SELECT "
            << u"  SUBSTRING(RECDIS.CODRE FROM 1 FOR 10) AS CODRE, "
            << u"  (SUM(RECEITA_NIVEL.MES)*-1) AS DOTAC "
            << u"FROM "
            << u"  RECEITA_NIVEL("
            << SDtIni
            << u","
            << SDtFim
            << u") "
            << u"  INNER JOIN RECDIS ON RECEITA_NIVEL.FICHA = RECDIS.FICHA "
            << u"WHERE "
            << u"  RECDIS.EMPRESA = "
            << run.entity()
            << u"  AND SUBSTRING(RECDIS.CODRE FROM 1 FOR 1) = '9' "
            << u"GROUP BY "
            << u"  SUBSTRING(RECDIS.CODRE FROM 1 FOR 10) "
            << u"  HAVING SUM(RECEITA_NIVEL.MES) <> 0";
        // clang-format on
    };
    l.courtTables = {reference::ESP_RECEITA};
    l.prepare = [](const RunValues& run, WriterState& w) {
        w.state<State>().table = ReferenceCodes::ofRun(run, reference::ESP_RECEITA);
    };
    l.beforeRow = [DOTAC](const RowContext& r) {
        State& s = r.state<State>();
        const Decimal value = r.decimal(*DOTAC);
        // Zero is not positive and would become kind 2 with amount 0, though the HAVING clauses
        // exclude zero sums.
        const bool positive = value > Decimal();
        s.kind = positive ? QStringLiteral("1") : QStringLiteral("2");
        // The amount is always written as a magnitude, and kind carries the sign. DOTAC -200
        // becomes kind "2" with amount 200.
        s.amount = positive ? value : -value;
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(
            1, K::Alpha, [](const RowContext& r) -> FieldValue { return r.state<State>().kind; },
            "Collection kind"),
        f(8, K::Digits, CODRE, "Revenue code"),
        f(
            6, K::Num,
            [](const RowContext& r) -> FieldValue { return r.run().year() + r.run().month(); },
            "Reference month"),
        f(
            16, K::Amount,
            [](const RowContext& r) -> FieldValue { return r.state<State>().amount; }, "Amount"),
    };
    // This is the same check as PrevRec, with a shorter message text.
    l.afterRow = [CODRE](const RowContext& r) {
        const QString code = r.text(*CODRE);
        if (!isHeadingItem(*r.state<State>().table, code))
            return;
        r.writer().fail(kRevenueTipo, code,
                        QStringLiteral("CODIGO INVALIDO (") + code + QLatin1Char(')'),
                        kRevenueSolucao);
    };
    return l;
}

} // namespace

std::vector<Layout> revenueLayouts()
{
    // The layouts are returned in this order: PrevRec, APrevRec, RecLanc.
    return {prevRec(), aPrevRec(), recLanc()};
}

} // namespace sigfis
