// Contrato, AdCont and Fiscal: the entity's contracts and their amendments, one line per
// appropriation line their commitments charge, and the works inspectors. No checks.

#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// Translates a TIPOCO code into the two-character value of the "Contract type" field. The six
// listed codes map through the table. Any other text, empty included, gives "17". For example "6"
// yields "4" and "5" yields "17". The lookup is exact, so " 6" or "06" also give "17".
QString contractType(const QString& TIPOCO)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("1"), QStringLiteral("2")},  {QStringLiteral("2"), QStringLiteral("14")},
        {QStringLiteral("3"), QStringLiteral("15")}, {QStringLiteral("4"), QStringLiteral("9")},
        {QStringLiteral("6"), QStringLiteral("4")},  {QStringLiteral("8"), QStringLiteral("3")},
    };
    return codes.value(TIPOCO, QStringLiteral("17"));
}

// Builds the Contrato.txt layout. One statement picks the period's contracts with their
// appropriation lines, beforeRow derives three values per row into State, and the field list turns
// each row into a fixed-width record.
Layout contrato()
{
    // Per-row values computed in beforeRow and read back by the field lambdas, so INSMF is fetched
    // once yet serves two fields.
    struct State : LayoutState {
        QString INSMF;
        QString actionKind;
        QString contractType;
    };
    // Kept as locals because each is used in more than one place: ANO by two fields, and PROJATIV
    // by beforeRow and a field.
    const Column ANO = column("ANO");
    const Column PROJATIV = column("PROJATIV");
    Layout l;
    l.writer = "GERA_CONTRATO";
    l.file = "Contrato.txt";
    l.title = "16. CONTRATOS";
    l.runPosition = 8;
    l.choicePosition = 8;
    // Equals the sum of the field widths below (4 + 36 + 16 + ... + 1 + 1 = 419). Changing a width
    // or adding a field changes that total.
    l.recordLength = 419;
    l.keepsState<State>();
    // Keeps contracts whose start of validity VIGENI lies in the run's period, one row per
    // distinct combination of contract and the appropriation line of a commitment charged to it.
    // ANO and MES come from VIGENI, not from the signature date, so the year and reference month
    // fields follow the start of validity.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.EMPRESA, A.NPROLI, A.CODIGO, A.OBJETO, B.INSMF, B.NOME, A.DTASSI,   A.VIGENF, A.VEICPUB, A.DTPUBL, A.VALCON, A.VIGENI, A.TIPOCO, A.FLEGAL,   (D.PODER||D.ORGAO) AS ORGAO,COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   D.PROGRAMA, D.PROJATIV, D.ELEMENTO, D.FONCODIGO, D.FUNCAO, D.SUBFUNCAO,   EXTRACT(YEAR FROM A.VIGENI) AS ANO, EXTRACT(MONTH FROM A.VIGENI) AS MES FROM   CONTRATOS A   INNER JOIN DESFOR B      ON B.CODIF    = A.CODIF   LEFT  JOIN DESPES C      ON C.CONTRATO = A.CODIGO   LEFT  JOIN DESDIS D      ON D.FICHA    = C.FICHA   INNER JOIN TABUNIDADE U  ON U.CODLO    = D.CODLO WHERE   (A.EMPRESA = "
            << run.entity()
            << u" OR D.EMPRESA IS NULL) "
            << u"  AND (A.VIGENI >= "
            << run.period.SDtIni
            << u" AND A.VIGENI <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
    };
    // Fills State for each row before the field lambdas read it. The init-captures bind INSMF and
    // TIPOCO, which no field names directly.
    l.beforeRow = [PROJATIV, INSMF = column("INSMF"),
                   TIPOCO = column("TIPOCO")](const RowContext& r) {
        State& s = r.state<State>();
        s.INSMF = r.text(*INSMF);
        // PROJATIV is cleaned by LIMPA_TEXTO before actionKind sees it, while the
        // "Project/activity" field still writes the raw column.
        s.actionKind = actionKind(LIMPA_TEXTO(r.text(*PROJATIV)));
        s.contractType = contractType(r.text(*TIPOCO));
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(36, K::Text, column("NPROLI"), "Procurement process number"),
        f(16, K::Alpha, column("CODIGO"), "Contract code"),
        constant(2, K::Num, QStringLiteral("1")),
        f(100, K::Text, column("OBJETO"), "Object"),
        f(
            1, K::Text,
            [](const RowContext& r) -> FieldValue {
                // Reading INSMF from State rather than the row means this field and the CPF/CNPJ
                // field below are derived from the same text.
                return TIPO_PESSOA(r.state<State>().INSMF, QStringLiteral("1"),
                                   QStringLiteral("2"));
            },
            "Contractor person kind"),
        f(
            14, K::Digits, [](const RowContext& r) -> FieldValue { return r.state<State>().INSMF; },
            "Contractor CPF/CNPJ"),
        f(50, K::Text, column("NOME"), "Contractor name"),
        f(8, K::Date, column("DTASSI"), "Signature date"),
        f(8, K::Date, column("VIGENF"), "End of validity"),
        f(50, K::Text, column("VEICPUB"), "Publication vehicle"),
        f(8, K::Date, column("DTPUBL"), "Publication date"),
        f(16, K::Amount, column("VALCON"), "Contract value"),
        f(6, K::Num, referenceMonth(ANO, column("MES")), "Reference month"),
        blank(30),
        f(8, K::Date, column("VIGENI"), "Start of validity"),
        blank(16),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        f(
            1, K::Num,
            [](const RowContext& r) -> FieldValue { return r.state<State>().actionKind; },
            "Action kind"),
        blank(1),
        f(4, K::Num, PROJATIV, "Project/activity"),
        blank(1),
        f(8, K::Num, column("ELEMENTO"), "Expense element"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        f(4, K::Num, ANO, "Year"),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        constant(1, K::Const, QStringLiteral("2")),
        f(
            2, K::Num,
            [](const RowContext& r) -> FieldValue { return r.state<State>().contractType; },
            "Contract type"),
        constant(1, K::Const, QStringLiteral("N")),
        constant(1, K::Const, QStringLiteral("N")),
    };
    return l;
}

// Builds the AdCont.txt layout for amendments dated in the period. As in contrato, beforeRow
// stores one derived value that a field lambda reads back.
Layout adCont()
{
    struct State : LayoutState {
        QString kind;
    };
    const Column ANO = column("ANO");
    const Column PROJATIV = column("PROJATIV");
    const Column DTLAN = column("DTLAN");
    Layout l;
    l.writer = "GERA_ADCONT";
    l.file = "AdCont.txt";
    l.title = "1. ADITIVO DE CONTRATO";
    l.runPosition = 1;
    l.choicePosition = 1;
    // Matches the field widths below: 4 + 26 + 16 + 50 + 50 + ... + 8 + 4 = 460.
    l.recordLength = 460;
    l.keepsState<State>();
    // Every join is INNER, so an amendment appears only when its contract is charged by a
    // commitment whose appropriation line, unit and project/activity all exist. Each such line
    // gives its own row after DISTINCT. The period applies to DTLAN, which also yields ANO and
    // MES.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT    DD.EMPRESA, AD.CONTRATO, AD.TERMO, AD.DESCRICAO, AD.DTLAN, AD.DATAENCERRAMENTO,    CO.VEICPUB, CO.DTPUBL, COALESCE(AD.VALOR, 0) AS \"VALOR\",   (DD.PODER||DD.ORGAO) AS ORGAO,    COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO FROM 1 FOR 4)) AS UNIDADE,    DD.PROGRAMA, TP.PROJATIV,    CO.FLEGAL,    DD.ACAO, DD.FUNCAO, DD.CATEC, DD.SUBFUNCAO,    EXTRACT(YEAR FROM AD.DTLAN) AS ANO, EXTRACT(MONTH FROM AD.DTLAN) AS MES FROM   CONTRATOSADITAMENTO AD   INNER JOIN CONTRATOS      CO ON CO.CODIGO = AD.CONTRATO   INNER JOIN DESPES DP      ON DP.CONTRATO  = CO.CODIGO   INNER JOIN DESDIS DD      ON DD.FICHA     = DP.FICHA   INNER JOIN TABUNIDADE TU  ON TU.CODLO     = DD.CODLO   INNER JOIN TABPROJATIV TP ON TP.PROJATIV  = DD.PROJATIV WHERE   (DD.EMPRESA = "
            << run.entity()
            << u" OR DD.EMPRESA IS NULL) "
            << u"  AND AD.DTLAN >= "
            << run.period.SDtIni
            << u" AND AD.DTLAN <= "
            << run.period.SDtFim;
        // clang-format on
    };
    l.beforeRow = [PROJATIV](const RowContext& r) {
        // Same derivation as in contrato: actionKind of the cleaned PROJATIV text, overwritten for
        // every row.
        r.state<State>().kind = actionKind(LIMPA_TEXTO(r.text(*PROJATIV)));
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(26, K::Alpha, column("CONTRATO"), "Contract code"),
        f(16, K::Text, column("TERMO"), "Amendment number"),
        f(50, K::Text, column("DESCRICAO"), "Description"),
        blank(50),
        f(8, K::Date, DTLAN, "Amendment date"),
        f(8, K::Date, column("DATAENCERRAMENTO"), "End date"),
        f(50, K::Text, column("VEICPUB"), "Publication vehicle"),
        f(8, K::Date, column("DTPUBL"), "Publication date"),
        f(16, K::Amount, column("VALOR"), "Amendment value"),
        blank(120),
        f(6, K::Alpha, referenceMonth(ANO, column("MES")), "Reference month"),
        f(8, K::Date, DTLAN, "Amendment date"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Text, column("PROGRAMA"), "Programme"),
        f(
            1, K::Alpha, [](const RowContext& r) -> FieldValue { return r.state<State>().kind; },
            "Action kind"),
        f(4, K::Text, PROJATIV, "Project/activity"),
        f(50, K::Text, column("FLEGAL"), "Legal basis"),
        constant(1, K::Const, QStringLiteral("S")),
        f(4, K::Alpha, ANO, "Year"),
        constant(4, K::Const, QStringLiteral("00  ")),
        f(2, K::Text, column("FUNCAO"), "Function"),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(4, K::Text, column("SUBFUNCAO"), "Subfunction"),
    };
    return l;
}

// Builds Fiscal.txt from every row of CADFISCAL, with no entity or period filter, so each run
// writes the whole table. No State is kept because every field maps a column directly.
Layout fiscal()
{
    Layout l;
    l.writer = "GERA_FISCAL";
    l.file = "Fiscal.txt";
    l.title = "30. FISCAL DE OBRA";
    l.runPosition = 17;
    l.choicePosition = 18;
    // 4 + 10 + 50 + 16 + 20 = 100, the sum of the field widths below.
    l.recordLength = 100;
    l.statement = [](const RunValues&, WriterState&) {
        return SqlText(u"SELECT * FROM CADFISCAL");
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(10, K::Text, column("CODIGO"), "Inspector code"),
        f(50, K::Text, column("NOME"), "Name"),
        f(16, K::Text, column("CREA"), "Professional registration"),
        f(20, K::Digits, column("CPF"), "CPF"),
    };
    return l;
}

} // namespace

// Returns the three layouts in the order Contrato, AdCont, Fiscal, and allLayouts keeps that order
// within this family.
std::vector<Layout> contractLayouts()
{
    return {contrato(), adCont(), fiscal()};
}

} // namespace sigfis
