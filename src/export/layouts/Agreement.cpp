// Convenio, AdConv and PartConv: the agreements of the entity dated in the month, their
// amendments and their partners, tied to the budget through the agreement's resource link.
// No checks, no error log; rows in the order the database returns them.

#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

namespace sigfis {
namespace {

using K = FieldKind;

// Builds the Convenio.txt layout, which writes one 354-character record for each row the statement
// returns. A row needs a DESFOR entry, a DESDIS allocation reached through DESPES and a TABUNIDADE
// unit, because the joins to those three are inner.
Layout convenio()
{
    // These are held as handles because two fields read each of them: PROJATIV feeds the action
    // kind and the project field, and DATA feeds both agreement-date fields.
    const Column PROJATIV = column("PROJATIV");
    const Column DATA = column("DATA");
    Layout l;
    l.writer = "GERA_CONVENIO";
    l.file = "Convenio.txt";
    l.title = "18. CONVENIOS";
    // The run position and the choice position are equal here, but each is set on its own, as
    // partConv shows.
    l.runPosition = 9;
    l.choicePosition = 9;
    l.recordLength = 354;
    // The entity test is in parentheses, so rows with a NULL D.EMPRESA pass it and still have to
    // meet the date bounds. Both SDtIni and SDtFim are inside the bounds.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   D.EMPRESA, A.NUMCONV, A.ESPECIF, A.DATA, A.DTVENC, A.LEGISLACAONUM, A.VALOR, A.DTPUB,   EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES,   (D.PODER||D.ORGAO) AS ORGAO, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   D.PROGRAMA, D.PROJATIV, D.CATEC, D.FONCODIGO, D.FUNCAO, D.SUBFUNCAO FROM   CADCONV A   INNER JOIN DESFOR B      ON B.CODIF    = A.CODIF   LEFT  JOIN DESPES C      ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO   INNER JOIN DESDIS D      ON D.FICHA    = C.FICHA   INNER JOIN TABUNIDADE U  ON U.CODLO    = D.CODLO WHERE   (D.EMPRESA = "
            << run.entity()
            << u" OR D.EMPRESA IS NULL) "
            << u"  AND (A.DATA >= "
            << run.period.SDtIni
            << u" AND A.DATA <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
    };
    // The widths add up to 354, the recordLength above. Keep recordLength in step with any width
    // you change here.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(16, K::Text, column("NUMCONV"), "Agreement number"),
        blank(16),
        f(60, K::Line, column("ESPECIF"), "Object"),
        blank(50),
        f(8, K::Date, DATA, "Agreement date"),
        f(8, K::Date, column("DTVENC"), "Expiry date"),
        f(26, K::Text, column("LEGISLACAONUM"), "Legal act number"),
        blank(8),
        blank(50),
        f(8, K::Date, column("DTPUB"), "Publication date"),
        f(16, K::Amount, column("VALOR"), "Agreement value"),
        constant(2, K::Const, QStringLiteral("1")),
        blank(30),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(8, K::Date, DATA, "Agreement date again"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        f(
            1, K::Num,
            [PROJATIV](const RowContext& r) -> FieldValue {
                // The one-digit kind is taken from PROJATIV after LIMPA_TEXTO. The next field
                // writes the column as it was read, four digits wide.
                return actionKind(LIMPA_TEXTO(r.text(*PROJATIV)));
            },
            "Action kind"),
        f(4, K::Num, PROJATIV, "Project/activity"),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        f(2, K::Num, column("ANO"), "Year (its first two digits)"),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        blank(1),
    };
    return l;
}

// Builds AdConv.txt, one 805-character record for each amendment row. DISTINCT drops the repeated
// rows that the joins can produce. Every join is inner, so an amendment is written only when its
// agreement reaches a DESDIS allocation, a unit and a TABPROJATIV entry.
Layout adConv()
{
    const Column PROJATIV = column("PROJATIV");
    const Column DTLAN = column("DTLAN");
    const Column DATAENCERRAMENTO = column("DATAENCERRAMENTO");
    Layout l;
    l.writer = "GERA_ADCONV";
    l.file = "AdConv.txt";
    l.title = "2. ADITIVO DE CONVENIO";
    l.runPosition = 2;
    l.choicePosition = 2;
    l.recordLength = 805;
    // The date bounds have no parentheses around them. They still apply to every row because AND
    // binds tighter than OR and the entity OR has its own parentheses.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   DD.EMPRESA, AD.CONVENIO, AD.TERMO, AD.DESCRICAO, AD.DTLAN, AD.DATAENCERRAMENTO,   CO.LEGISLACAONUM, CO.DTPUB, AD.VALOR,   (DD.PODER||DD.ORGAO) AS ORGAO,   COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO FROM 1 FOR 4)) AS UNIDADE,   DD.PROGRAMA, TP.PROJATIV,   CO.FONCODIGO, DD.FUNCAO, DD.CATEC, DD.SUBFUNCAO,   EXTRACT(YEAR FROM AD.DTLAN) AS ANO, EXTRACT(MONTH FROM AD.DTLAN) AS MES FROM   CADCONVADITAMENTO AD   INNER JOIN CADCONV CO     ON CO.CONVENIO = AD.CONVENIO   INNER JOIN DESPES DP      ON DP.VINGRUPO = CO.VINGRUPO AND DP.VINCODIGO = CO.VINCODIGO   INNER JOIN DESDIS DD      ON DD.FICHA    = DP.FICHA   INNER JOIN TABUNIDADE TU  ON TU.CODLO    = DD.CODLO   INNER JOIN TABPROJATIV TP ON TP.PROJATIV = DD.PROJATIV WHERE   (DD.EMPRESA = "
            << run.entity()
            << u" OR DD.EMPRESA IS NULL) "
            << u"  AND AD.DTLAN >= "
            << run.period.SDtIni
            << u" AND AD.DTLAN <= "
            << run.period.SDtFim;
        // clang-format on
    };
    // The widths add up to 805, the recordLength. The 120-character blank after the repeated
    // amendment date is part of that total.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(16, K::Text, column("CONVENIO"), "Agreement"),
        f(16, K::Text, column("TERMO"), "Amendment number"),
        blank(16),
        f(300, K::Text, column("DESCRICAO"), "Description"),
        blank(50),
        f(8, K::Date, DTLAN, "Amendment date"),
        f(
            8, K::Alpha,
            [DATAENCERRAMENTO](const RowContext& r) -> FieldValue {
                // The day and month of the end date, with the fiscal year in place of its own.
                const QString date = FORMATA_DATA(r.date(*DATAENCERRAMENTO));
                // FORMATA_DATA gives ddmmyyyy, so an end date of 15 March becomes "1503" and Mexer
                // is appended to it.
                return COMPLETA_ESPACOS(4, date.left(4)) + r.run().Mexer;
            },
            "End date"),
        f(100, K::Text, column("LEGISLACAONUM"), "Legal act number"),
        blank(8),
        blank(50),
        f(8, K::Date, column("DTPUB"), "Publication date"),
        f(16, K::Amount, column("VALOR"), "Amendment value"),
        constant(2, K::Const, QStringLiteral("1")),
        blank(30),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(8, K::Date, DTLAN, "Amendment date again"),
        blank(120),
        f(4, K::Num, column("ORGAO"), "Organ"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        f(
            1, K::Alpha,
            [PROJATIV](const RowContext& r) -> FieldValue {
                // The kind is derived the same way as in convenio, but this field is declared
                // Alpha instead of Num.
                return actionKind(LIMPA_TEXTO(r.text(*PROJATIV)));
            },
            "Action kind"),
        f(4, K::Num, PROJATIV, "Project/activity"),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        f(4, K::Num, column("ANO"), "Year"),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
    };
    return l;
}

// Builds PartConv.txt, one 275-character record for each agreement row. The partner is the
// agreement's DESFOR entry, found by CODIF, and the tie to the entity goes through RECDIS rather
// than DESPES and DESDIS.
Layout partConv()
{
    const Column INSMF = column("INSMF");
    Layout l;
    l.writer = "GERA_PARTCONV";
    l.file = "PartConv.txt";
    l.title = "44. PARTICIPANTES DE CONVENIO";
    l.runPosition = 27;
    // Its place in the file choice (32) differs from its position in the run (27).
    l.choicePosition = 32;
    l.recordLength = 275;
    // This entity test has no OR IS NULL branch, unlike the other two layouts, so rows whose
    // RECDIS EMPRESA is NULL are left out.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   A.NUMCONV, C.EMPRESA, B.INSMF, B.NOME, A.VALOR, A.DATA,   EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES,   A.DTVENC, A.NOME AS FUNCAO FROM   CADCONV A   INNER JOIN DESFOR B ON A.CODIF = B.CODIF   INNER JOIN RECDIS C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO WHERE  (C.EMPRESA = "
            << run.entity()
            << u") "
            << u" AND (A.DATA >= "
            << run.period.SDtIni
            << u" And A.DATA <= "
            << run.period.SDtFim
            << u") ";
        // clang-format on
    };
    // The widths are 16+4+1+14+50+16+112+6+40+8+8, which makes 275. The agreement number comes
    // first in this record, ahead of the managing unit.
    l.fields = {
        f(16, K::Text, column("NUMCONV"), "Agreement number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(
            1, K::Num,
            [INSMF](const RowContext& r) -> FieldValue {
                // Chooses "1" or "2" from the INSMF text. The next field writes that same text, so
                // both values come from one column.
                return TIPO_PESSOA(r.text(*INSMF), QStringLiteral("1"), QStringLiteral("2"));
            },
            "Person kind"),
        f(14, K::Text, INSMF, "Partner CPF/CNPJ"),
        f(50, K::Text, column("NOME"), "Partner name"),
        f(16, K::Amount, column("VALOR"), "Agreement value"),
        blank(112),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(40, K::Text, column("FUNCAO"), "Role"),
        f(8, K::Date, column("DATA"), "Agreement date"),
        f(8, K::Date, column("DTVENC"), "Expiry date"),
    };
    return l;
}

} // namespace

// Returns the three agreement layouts, each one built anew on every call.
std::vector<Layout> agreementLayouts()
{
    return {convenio(), adConv(), partConv()};
}

} // namespace sigfis
