// Fonte, EspRec and EspDesp: how the suite's funding sources, revenue items and expense
// classifications correspond to the court's codes, checked on the way.

#include "app/text/TextHelpers.h"
#include "data/ReferenceTables.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/ReferenceCodes.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// Builds the Fonte layout: one 96-character record per row of the FONCODIGO table, pairing the
// suite's source code with the court's, and reports each row whose court code is missing.
Layout fonte()
{
    const Column FONCODIGO = column("FONCODIGO");
    const Column FONCODIGOTCE = column("FONCODIGOTCE");
    Layout l;
    l.writer = "GERA_FONTE";
    l.file = "Fonte.txt";
    l.title = "32. FONTE DE RECURSO";
    l.runPosition = 20;
    l.choicePosition = 20;
    l.recordLength = 96;
    l.statement = [](const RunValues&, WriterState&) {
        // No filter: every funding source of the table is sent, whatever the entity or period.
        return SqlText(u"SELECT * FROM FONCODIGO");
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, FONCODIGOTCE, "Court's funding source"),
        f(4, K::Num, FONCODIGO, "Suite's funding source"),
        f(80, K::Text, column("FONCODIGODESC"), "Description"),
        f(4, K::Num, runYear(), "Year"),
    };
    // The suite's code is reported both as the failure key and inside the message.
    l.afterRow = [FONCODIGO, FONCODIGOTCE](const RowContext& r) {
        // A text of spaces counts as related; only NULL or the empty text fails.
        if (!r.text(*FONCODIGOTCE).isEmpty())
            return;
        const QString code = r.text(*FONCODIGO);
        r.writer().fail(
            QStringLiteral("FONTE DE RECURSO"), code,
            QStringLiteral(u"NÃO EXISTE RELACIONAMENTO ENTRE OS COGIDOS DO \"VESK\" COM O "
                           u"\"SIGFIS\" ( COD. \"") +
                code + QLatin1Char('"'),
            QStringLiteral("INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS TABELAS\", "
                           "\"RELACIONAMENTO DAS FONTES DE RECURSO\""));
    };
    return l;
}

// Builds the EspRec layout: one 75-character record per distinct revenue code of the entity's
// non-extra lines, with the court's item and an item kind looked up in the court's revenue table.
Layout espRec()
{
    // Per-run state: the reference table, loaded once in prepare, and the current row's item kind,
    // set in beforeRow and read by the last field.
    struct State : LayoutState {
        std::shared_ptr<const ReferenceCodes> table;
        QString itemKind;
    };
    const Column COD_TCE = column("COD_TCE");
    Layout l;
    l.writer = "GERA_ESPREC";
    l.file = "EspRec.txt";
    l.title = "28. ESPECIFICAÇÕES RECEITA";
    l.runPosition = 16;
    l.choicePosition = 16;
    l.recordLength = 75;
    l.keepsState<State>();
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.CODRE, B.NOMRE, A.COD_TCE FROM   RECDIS A   INNER JOIN RECTAB B ON B.CODRE = A.CODRE WHERE   A.EXTRA='N'   AND A.EMPRESA = "
            << run.entity();
        // clang-format on
    };
    l.courtTables = {reference::ESP_RECEITA};
    // Loads the table once per run rather than once per row. beforeRow and afterRow dereference
    // it, so they rely on prepare having run first.
    l.prepare = [](const RunValues& run, WriterState& w) {
        w.state<State>().table = ReferenceCodes::ofRun(run, reference::ESP_RECEITA);
    };
    l.beforeRow = [COD_TCE](const RowContext& r) {
        State& s = r.state<State>();
        // The lookup uses the first eight characters of COD_TCE after SO_NUMEROS. A tipo of "1"
        // gives kind "1"; any other tipo, or a code not in the table, gives "2".
        const auto tipo = s.table->tipo(SO_NUMEROS(r.text(*COD_TCE).left(8)));
        s.itemKind =
            tipo && *tipo == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Num, column("CODRE"), "Suite's revenue code"),
        f(50, K::Text, column("NOMRE"), "Revenue name"),
        f(8, K::Alpha, COD_TCE, "Court's revenue item"),
        f(4, K::Num, runYear(), "Year"),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().itemKind; },
            "Item kind"),
    };
    l.afterRow = [COD_TCE](const RowContext& r) {
        // The check looks up the code as stored, punctuation and all.
        const QString code = r.text(*COD_TCE);
        if (r.state<State>().table->contains(code))
            return;
        r.writer().fail(
            QStringLiteral("ESPECIFICACAO DA RECEITA"), code,
            QStringLiteral("CODIGO INVALIDO (") + code + QLatin1Char(')'),
            QStringLiteral(u"INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS TABELAS\", "
                           u"\"RELACIONAMENTO DA RECEITA ORÇAMENTÁRIA"));
    };
    return l;
}

// Builds the EspDesp layout: one 125-character record per distinct expense classification of the
// entity, with the court's item derived by CODIGO_TABELA from the court's expense table.
Layout espDesp()
{
    struct State : LayoutState {
        std::shared_ptr<const ReferenceCodes> table;
        QString item;
    };
    const Column CATEC = column("CATEC");
    Layout l;
    l.writer = "GERA_ESPDESP";
    l.file = "EspDesp.txt";
    l.title = "27. ESPECIFICAÇÃO DESPESA";
    l.runPosition = 15;
    l.choicePosition = 15;
    l.recordLength = 125;
    l.keepsState<State>();
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.CATEC, B.NOME FROM   DESDIS A   INNER JOIN TABCATEC B ON A.CATEC = B.CATEC WHERE   A.EMPRESA ="
            << run.entity();
        // clang-format on
    };
    l.courtTables = {reference::ESP_DESPESA};
    l.prepare = [](const RunValues& run, WriterState& w) {
        w.state<State>().table = ReferenceCodes::ofRun(run, reference::ESP_DESPESA);
    };
    l.beforeRow = [CATEC](const RowContext& r) {
        State& s = r.state<State>();
        // CODIGO_TABELA receives the table's tipo lookup as a callback, so the court's item
        // depends on the table loaded in prepare. The result is kept for both the third field and
        // the check.
        s.item = CODIGO_TABELA(r.text(*CATEC),
                               [&](const QString& codigo) { return s.table->tipo(codigo); });
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Num, CATEC, "Suite's classification"),
        f(
            8, K::Alpha, [](const RowContext& r) -> FieldValue { return r.state<State>().item; },
            "Court's expense item"),
        f(100, K::Text, column("NOME"), "Classification name"),
        f(4, K::Num, runYear(), "Year"),
        constant(1, K::Const, QStringLiteral("1")),
    };
    l.afterRow = [CATEC](const RowContext& r) {
        const State& s = r.state<State>();
        // The check tests the court item computed in beforeRow, cut to eight characters and passed
        // through SO_NUMEROS. The failure, however, reports the suite's CATEC as its key and in
        // its message.
        if (s.table->contains(SO_NUMEROS(s.item.left(8))))
            return;
        const QString code = r.text(*CATEC);
        r.writer().fail(
            QStringLiteral(u"ESPECIFICAÇÃO DA DESPESA"), code,
            QStringLiteral("CODIGO INVALIDO (") + code + QLatin1Char(')'),
            QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\""
                           " - \"MANUTENCAO DAS FICHAS\", ORCAMENTARIO"));
    };
    return l;
}

} // namespace

// Returns Fonte, EspRec and EspDesp in that order.
std::vector<Layout> classificationLayouts()
{
    return {fonte(), espRec(), espDesp()};
}

} // namespace sigfis
