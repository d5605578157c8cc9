// Orgao, UnidOrca, Programa, ProjAtv and Programappa: the structure of the year's budget of the
// chosen entity. No checks, no error log; rows in the order the database returns them.

#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// Builds the Orgao layout: one 89-character record per distinct organ (power and organ codes
// concatenated) whose power appears in any DESORC row of the entity.
Layout orgao()
{
    Layout l;
    l.writer = "GERA_ORGAO";
    l.file = "Orgao.txt";
    l.title = "42. ORGÃO";
    l.runPosition = 25;
    l.choicePosition = 30;
    l.recordLength = 89;
    // The join matches on PODER alone, so every organ of a power that has budget rows for the
    // entity is listed, not only the organs those rows name.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   (A.PODER||A.ORGAO) AS ORGAO, A.NOME FROM   TABORGAO A   INNER JOIN DESORC B ON B.PODER = A.PODER WHERE   (B.EMPRESA = "
            << run.entity()
            << u") ";
        // clang-format on
    };
    // The widths add up to 89. The CPF and mandate start come from the run parameters, so every
    // record of the file carries the same values in those fields.
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(50, K::Text, column("NOME"), "Organ name"),
        constant(6, K::Const, QStringLiteral("000000")),
        f(
            11, K::Digits, [](const RowContext& r) -> FieldValue { return r.run().parameters.cpf; },
            "Responsible person's CPF"),
        constant(1, K::Const, QStringLiteral("1")),
        f(
            8, K::Digits,
            [](const RowContext& r) -> FieldValue {
                // An untouched date box shows its empty mask.
                const QString& typed = r.run().parameters.mandateStart;
                // An empty parameter becomes the mask text "00/00/0000" before the 8-wide Digits
                // field formats it.
                return typed.isEmpty() ? QStringLiteral("00/00/0000") : typed;
            },
            "Mandate start date"),
        constant(1, K::Const, QStringLiteral("1")),
    };
    return l;
}

// Builds the UnidOrca layout: one 72-character record per distinct budget unit, by its CODAUDESP,
// that has DESORC rows of the entity.
Layout unidOrca()
{
    Layout l;
    l.writer = "GERA_UNIDORCA";
    l.file = "UnidOrca.txt";
    l.title = "67. UNIDADE ORÇAMENTARIA";
    l.runPosition = 39;
    l.choicePosition = 44;
    l.recordLength = 72;
    // Unlike the COALESCE used by the appropriation and commitment statements, UNIDADE here is
    // CODAUDESP alone with no fallback to CODLO, so a unit lacking it yields NULL.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.CODAUDESP AS UNIDADE, A.NOME, (A.PODER||A.ORGAO) AS ORGAO FROM   TABUNIDADE A   INNER JOIN DESORC B ON B.CODLO = A.CODLO WHERE   (B.EMPRESA = "
            << run.entity()
            << u") ";
        // clang-format on
    };
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(50, K::Text, column("NOME"), "Unit name"),
        constant(6, K::Zeros, QStringLiteral("0")),
        f(4, K::Num, column("ORGAO"), "Organ"),
    };
    return l;
}

// Builds the Programa layout: one 200-character record per programme row returned by a union of
// its DESORC totals and its DESDIS totals.
Layout programa()
{
    Layout l;
    l.writer = "GERA_PROGRAMA";
    l.file = "Programa.txt";
    l.title = "51. PROGRAMA";
    l.runPosition = 33;
    l.choicePosition = 37;
    l.recordLength = 200;
    // UNION drops only rows that are identical in all three columns. A programme whose DESORC and
    // DESDIS sums agree appears once; one whose sums differ appears twice, once per total.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   A.PROGRAMA, A.NOME, SUM(COALESCE(B.DOTAC,0)) AS VALOR FROM   TABPROGRAMA A   INNER JOIN DESORC B ON A.PROGRAMA = B.PROGRAMA WHERE   B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL "
            << u"GROUP BY A.PROGRAMA, A.NOME "
            << u" "
            << u"UNION "
            << u" "
            << u"SELECT "
            << u"  A.PROGRAMA, A.NOME, SUM(B.DOTAC) AS VALOR "
            << u"FROM "
            << u"  TABPROGRAMA A "
            << u"  INNER JOIN DESDIS B ON A.PROGRAMA = B.PROGRAMA "
            << u"WHERE "
            << u"  B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL "
            << u"GROUP BY  A.PROGRAMA, A.NOME";
        // clang-format on
    };
    // The widths add up to 200, including a 120-character blank before the total.
    l.fields = {
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        constant(1, K::Const, QStringLiteral("0")),
        constant(1, K::Const, QStringLiteral("0")),
        f(50, K::Text, column("NOME"), "Programme name"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, runYear(), "Year"),
        blank(120),
        // A programme whose execution lines all lack an amount sums to NULL: written as zero.
        f(16, K::Amount, column("VALOR"), "Appropriated total"),
    };
    return l;
}

// Builds the ProjAtv layout: one 644-character record per project/activity, with the function,
// subfunction and programme of the budget or execution lines that use it.
Layout projAtv()
{
    Layout l;
    l.writer = "GERA_PROJATV";
    l.file = "ProjAtv.txt";
    l.title = "53. PROJETO ATIVIDADE";
    l.runPosition = 34;
    l.choicePosition = 38;
    l.recordLength = 644;
    // TIPOATIV folds the table's TIPO: "1" stays "1", "2" stays "2", "3" and "4" both become "3",
    // and any other value gives NULL for the 1-digit kind field.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   CASE     WHEN A.TIPO  = '1' THEN '1'     WHEN A.TIPO = '2' THEN '2'     WHEN A.TIPO IN ('3', '4') THEN '3'   END AS TIPOATIV,   A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA FROM   TABPROJATIV A   INNER JOIN DESORC B ON B.PROJATIV = A.PROJATIV WHERE   B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL "
            << u" "
            << u"UNION "
            << u" "
            << u"SELECT "
            << u"  CASE "
            << u"    WHEN A.TIPO  = '1' THEN '1' "
            << u"    WHEN A.TIPO = '2' THEN '2' "
            << u"    WHEN A.TIPO IN ('3', '4') THEN '3' "
            << u"  END AS TIPOATIV, "
            << u"  A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA "
            << u"FROM "
            << u"  TABPROJATIV A "
            << u"  INNER JOIN DESDIS B ON B.PROJATIV = A.PROJATIV "
            << u"WHERE "
            << u"  B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL "
            << u"  AND B.DOTAC = 0  AND B.EXTRA = 'N' "
            << u"GROUP BY A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, "
            << u"  CASE "
            << u"    WHEN A.TIPO  = '1' THEN '1' "
            << u"    WHEN A.TIPO = '2' THEN '2' "
            << u"    WHEN A.TIPO IN ('3', '4') THEN '3' "
            << u"  END ";
        // clang-format on
    };
    // The widths add up to 644, three of them 120-character blanks around the six-zero constant
    // and the function, subfunction and programme codes.
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(1, K::Num, column("TIPOATIV"), "Action kind"),
        f(4, K::Num, column("PROJATIV"), "Project/activity"),
        f(255, K::Text, column("NOME"), "Name"),
        blank(120),
        constant(6, K::Const, QStringLiteral("000000")),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        blank(120),
        blank(120),
    };
    return l;
}

// Builds the Programappa layout: one 208-character record per plan programme and starting year,
// with the four yearly values of its actions summed.
Layout programappa()
{
    Layout l;
    l.writer = "GERA_PROGRAMAPPA";
    l.file = "Programappa.txt";
    l.title = "50. PROGRAMAS PPA";
    l.runPosition = 32;
    l.choicePosition = 36;
    l.recordLength = 208;
    // Takes no run values: the statement reads every plan programme of every year, with no entity
    // or period filter.
    l.statement = [](const RunValues&, WriterState&) {
        // clang-format off
        return SqlText(
            u"SELECT   A.CODDISCRI, A.DISCRI, A.OBJET, A.ANO, (A.ANO + 3) AS ANO_FINAL,   (COALESCE(SUM(B.VALOR01),0) + COALESCE(SUM(B.VALOR02),0) + COALESCE(SUM(B.VALOR03),0) + COALESCE(SUM(B.VALOR04),0)) AS VALOR FROM   PPAPROG A   INNER JOIN PPAACOES B ON B.CODIGO = A.CODIGO AND B.ANO = A.ANO GROUP BY A.CODDISCRI, A.DISCRI, A.OBJET, A.ANO");
        // clang-format on
    };
    l.fields = {
        f(4, K::Num, column("CODDISCRI"), "Programme"),
        blank(2),
        f(50, K::Text, column("DISCRI"), "Programme name"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        blank(4),
        f(120, K::Line, column("OBJET"), "Objective"),
        f(16, K::Amount, column("VALOR"), "Four-year total"),
        f(4, K::Num, column("ANO"), "First year"),
        f(4, K::Num, column("ANO_FINAL"), "Last year"),
    };
    return l;
}

} // namespace

// Returns the five layouts in the order Orgao, UnidOrca, Programa, ProjAtv, Programappa.
std::vector<Layout> budgetStructureLayouts()
{
    return {orgao(), unidOrca(), programa(), projAtv(), programappa()};
}

} // namespace sigfis
