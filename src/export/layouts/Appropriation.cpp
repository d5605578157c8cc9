// Dotacao and AltOrc: the entity's appropriation lines that enter the month and the alterations
// of appropriation lines dated in the month. No checks, no error log; rows in the order the
// database returns them.

#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// The budget unit of both files: its SIGFIS code, else the start of the suite's unit code.
const QString kUnidade = QStringLiteral("COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4))");

// Builds the Dotacao layout: one record per group of appropriation lines that share entity,
// classification, local code, action, source, function, subfunction, programme, power, organ and
// budget unit, carrying the group's summed DOTAC.
Layout dotacao()
{
    // Kept as a named column because two fields read it: the action kind derived from it and the
    // project/activity field itself.
    const Column PROJATIV = column("PROJATIV");
    Layout l;
    l.writer = "GERA_DOTACAO";
    l.file = "Dotacao.txt";
    l.title = "25. DOTAÇÃO ORÇAMENTÁRIA";
    l.runPosition = 13;
    l.choicePosition = 13;
    // The field widths below add up to 72: 4+8+4+4+1+4+4+2+4+4+16+1+6+6+4.
    l.recordLength = 72;
    l.statement = [](const RunValues& run, WriterState&) {
        // The period bounds arrive already quoted as SQL literals and are spliced straight into
        // the text, so the January test compares against a quoted string built from '01.01.' and
        // run.Mexer.
        const QString& SDtIni = run.period.SDtIni;
        const QString& SDtFim = run.period.SDtFim;
        // January sends every line existing at the end of the month, undated ones included;
        // the other months only the lines inserted during the month.
        const QString condition =
            SDtIni == QStringLiteral("'01.01.") + run.Mexer + QLatin1Char('\'')
                ? QStringLiteral(" AND ((A.DT_INSERIR <= ") + SDtFim +
                      QStringLiteral(") OR (A.DT_INSERIR IS NULL)) ")
                : QStringLiteral(" AND (A.DT_INSERIR >= ") + SDtIni +
                      QStringLiteral(" AND A.DT_INSERIR <= ") + SDtFim + QLatin1Char(')');
        // clang-format off
        return SqlText()
            << u"SELECT   A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, A.FONCODIGO,   A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, (A.PODER||A.ORGAO) AS ORGAO,   "
            << kUnidade
            << u" AS UNIDADE,   SUM(A.DOTAC) AS DOTAC FROM   DESDIS A   INNER JOIN TABUNIDADE U  ON U.CODLO = A.CODLO WHERE   A.EMPRESA = "
            << run.entity()
            << u" AND A.EXTRA = 'N' "
            << condition
            << u"GROUP BY "
            << u"    A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, A.FONCODIGO, "
            << u"    A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PODER, A.ORGAO, "
            << u"    "
            << kUnidade;
        // clang-format on
    };
    // UNIDADE is the kUnidade expression, so a unit without CODAUDESP is sent as the first four
    // characters of its CODLO. ORGAO is the concatenation of PODER and ORGAO built by the
    // statement.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Alpha, runYear(), "Year"),
        f(
            1, K::Alpha,
            [PROJATIV](const RowContext& r) -> FieldValue {
                // The kind is computed from PROJATIV after SO_NUMEROS, while the AltOrc layout
                // passes the same column through LIMPA_TEXTO instead.
                return actionKind(SO_NUMEROS(r.text(*PROJATIV)));
            },
            "Action kind"),
        f(4, K::Num, PROJATIV, "Project/activity"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        f(16, K::Amount, column("DOTAC"), "Appropriated amount"),
        constant(1, K::Const, QStringLiteral("1")),
        constant(6, K::Const, QStringLiteral("000000")),
        constant(6, K::Const, QStringLiteral("000000")),
        f(4, K::Num, column("ORGAO"), "Organ"),
    };
    return l;
}

// The alteration type of a row: by alteration kind, amount, and whether the line is an
// ordinary one (an appropriation, or not flagged special). Empty for an unknown kind.
QString alterationType(const QString& IE, const Decimal& VALOR, const Decimal& DOTAC,
                       const QString& ESPECIAL)
{
    // A line counts as ordinary when its summed DOTAC is non-zero or ESPECIAL is exactly "N". With
    // DOTAC 0 and ESPECIAL "S" it is not ordinary, so IE "1" with a positive amount yields "4"
    // rather than "6".
    const bool ordinary = !DOTAC.isZero() || ESPECIAL == QLatin1String("N");
    if (IE == QLatin1String("1")) {
        // Written as a negation so that zero sums land here as well as negative ones: VALOR 0 or
        // -300 with IE "1" gives "19", whatever the line's kind.
        if (!(VALOR > Decimal()))
            return QStringLiteral("19");
        return ordinary ? QStringLiteral("6") : QStringLiteral("4");
    }
    if (IE == QLatin1String("2"))
        return ordinary ? QStringLiteral("9") : QStringLiteral("7");
    if (IE == QLatin1String("3"))
        return ordinary ? QStringLiteral("12") : QStringLiteral("10");
    if (IE == QLatin1String("4"))
        return ordinary ? QStringLiteral("15") : QStringLiteral("13");
    // Kind "5" skips the ordinary test and gives the same code, "12", as an ordinary kind "3".
    if (IE == QLatin1String("5"))
        return QStringLiteral("12");
    // Any other IE, including empty text, yields an empty string for the two-digit field.
    return {};
}

// Builds the AltOrc layout: one record per group of alteration rows of the entity's lines whose
// DESALD date falls in the period, joined to their decree and budget unit, with VALOR and DOTAC
// summed per group.
Layout altOrc()
{
    const Column PROJATIV = column("PROJATIV");
    const Column IE = column("IE");
    const Column VALOR = column("VALOR");
    const Column DOTAC = column("DOTAC");
    const Column ESPECIAL = column("ESPECIAL");
    const Column ANO = column("ANO");
    const Column MES = column("MES");
    Layout l;
    l.writer = "GERA_ALTORC";
    l.file = "AltOrc.txt";
    l.title = "3. ALTERAÇÃO ORÇAMENTARIA";
    l.runPosition = 3;
    l.choicePosition = 3;
    l.recordLength = 226;
    // Several output columns reuse the same source values under other names. B.DTLAN feeds ALT,
    // DTLEI, ANO and MES; D.DTLAN feeds DTLAN and PUBLICACAO; B.DECRETO feeds DECRETO and LEI.
    // Each field reads its own alias.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   C.EMPRESA, C.PROJATIV, B.IE, B.DECRETO, C.CATEC, C.FONCODIGO, C.FUNCAO,   C.SUBFUNCAO, C.PROGRAMA, B.DTLAN AS ALT, D.DTLAN, D.HISTORICO, B.DECRETO AS LEI,   B.DTLAN AS DTLEI, D.DTLAN AS PUBLICACAO, (C.PODER||C.ORGAO) AS ORGAO,   "
            << kUnidade
            << u" AS UNIDADE,   EXTRACT(YEAR FROM B.DTLAN) AS ANO, EXTRACT(MONTH FROM B.DTLAN) AS MES, C.ESPECIAL,   SUM(B.VALOR) AS VALOR, SUM(C.DOTAC) AS DOTAC FROM   DESDIS C   INNER JOIN DESALD     B ON B.FICHA   = C.FICHA   INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO   INNER JOIN TABUNIDADE U ON U.CODLO   = C.CODLO WHERE  (C.EMPRESA = "
            << run.entity()
            << u") "
            << u"  AND (B.DTLAN >= "
            << run.period.SDtIni
            << u" AND B.DTLAN <= "
            << run.period.SDtFim
            << u") "
            << u"GROUP BY "
            << u"  C.EMPRESA, C.PROJATIV, B.IE, B.DECRETO, C.CATEC, C.FONCODIGO, C.FUNCAO, "
            << u"  C.SUBFUNCAO, C.PROGRAMA, B.DTLAN, D.DTLAN, D.HISTORICO, B.DECRETO, "
            << u"  B.DTLAN, C.ORGAO, C.PODER,  "
            << kUnidade
            << u", C.ESPECIAL";
        // clang-format on
    };
    // The field widths below add up to 226, the recordLength.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, PROJATIV, "Project/activity"),
        f(
            1, K::Num,
            [PROJATIV](const RowContext& r) -> FieldValue {
                return actionKind(LIMPA_TEXTO(r.text(*PROJATIV)));
            },
            "Action kind"),
        constant(1, K::Num, QStringLiteral("1"), "Record flag"),
        f(
            2, K::Num,
            [IE, VALOR, DOTAC, ESPECIAL](const RowContext& r) -> FieldValue {
                // Receives the group sums, so "ordinary" is judged on the summed DOTAC of the
                // joined lines, not on a single line.
                return alterationType(r.text(*IE), r.decimal(*VALOR), r.decimal(*DOTAC),
                                      r.text(*ESPECIAL));
            },
            "Alteration type"),
        f(16, K::Num, column("DECRETO"), "Decree"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, ANO, "Year of the alteration"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        f(8, K::Date, column("ALT"), "Alteration date"),
        f(
            16, K::Amount,
            [VALOR](const RowContext& r) -> FieldValue {
                // The sign is dropped here: a sum of -250 is written as 250. The only trace of a
                // negative amount of kind "1" is alteration type "19".
                const Decimal value = r.decimal(*VALOR);
                return value.isNegative() ? -value : value;
            },
            "Amount"),
        f(
            6, K::Num,
            [ANO, MES](const RowContext& r) -> FieldValue {
                // The month text is left-padded to two digits and appended to the year text, so
                // month 3 becomes "03" and a four-digit year yields the six digits the field
                // takes.
                return r.text(*ANO) + ZEROS_ESQUERDA(r.text(*MES), 2);
            },
            "Reference month"),
        f(8, K::Date, column("DTLAN"), "Decree date"),
        f(100, K::Line, column("HISTORICO"), "Decree text"),
        f(10, K::Text, column("LEI"), "Legal act number"),
        f(8, K::Date, column("DTLEI"), "Legal act date"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(8, K::Date, column("PUBLICACAO"), "Publication date"),
    };
    return l;
}

} // namespace

// Returns Dotacao before AltOrc. Each call builds new Layout values with their own statement and
// field lambdas.
std::vector<Layout> appropriationLayouts()
{
    return {dotacao(), altOrc()};
}

} // namespace sigfis
