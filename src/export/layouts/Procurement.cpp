// ConvLict, Cotacao, ItemLic, PartLic, Licitaca and PubLic: the procurement processes of the
// purchasing module closed or published in the month, on cost centres of the entity. For any
// entity but "1" only the cost centres of the chosen destination unit count.

#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

#include <QHash>

namespace sigfis {
namespace {

using K = FieldKind;

// Remedy text passed to fail when a supplier document is invalid. convLict uses it unchanged;
// partLic appends a closing quote and a space.
const QString kSupplierFix =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES");

// FiltroDestino: entity "1" takes every cost centre; any other only those of the destination
// typed on the form, which goes into the statement as a bound value.
SqlText destinationFilter(const RunValues& run, const char16_t* opening)
{
    // For entity "1" the filter stays empty, so nothing is added to the statement and every cost
    // centre of the entity counts.
    SqlText FiltroDestino;
    if (run.entity() == QLatin1String("1"))
        return FiltroDestino;
    FiltroDestino << opening;
    // The opening text must already end with the comparison ("destino = "), because bind supplies
    // only the value.
    FiltroDestino.bind(run.parameters.destination);
    FiltroDestino << u" ";
    // The trailing space keeps the next clause from touching the bound value.
    return FiltroDestino;
}

// Builds ConvLict: one record per supplier invited to a process that is adjudicated (DTADJ set)
// and closed (DTENC) inside the period.
Layout convLict()
{
    const Column INSMF = column("INSMF");
    const Column CODIF = column("CODIF");
    Layout l;
    l.writer = "GERA_CONVLICT";
    l.file = "ConvLict.txt";
    l.title = "19. CONVIDADOS LICITAÇÃO";
    l.runPosition = 10;
    l.choicePosition = 10;
    l.recordLength = 119;
    // The CADPRO and CADEST joins return one row per item. SELECT DISTINCT reduces them to one row
    // per distinct set of selected columns. DESDIS is a LEFT JOIN, so its EMPRESA may be NULL.
    // Rows come ordered by process number, then supplier code.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND c.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC, DESFOR.INSMF, DESFOR.NOME, CADLIC.DTPUB, DESDIS.EMPRESA,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,   DESFOR.CODIF FROM   CADPRO   INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO   INNER JOIN DESFOR ON DESFOR.CODIF  = CADPRO.CODIF   INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC   LEFT  JOIN DESDIS ON DESDIS.FICHA  = CADPRO.FICHA   INNER JOIN centrocusto C on C.codccusto = CADPRO.codccusto WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << FiltroDestino
            << u"  AND (CADLIC.DTADJ IS NOT NULL) "
            << u"  AND (CADLIC.DTENC >= "
            << run.period.SDtIni
            << u" AND CADLIC.DTENC <= "
            << run.period.SDtFim
            << u") "
            << u"ORDER BY CADLIC.PROCLIC, DESFOR.CODIF";
        // clang-format on
    };
    // The widths 36+4+1+14+50+8+6 add up to 119, the record length.
    l.fields = {
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(
            1, K::Num,
            [INSMF](const RowContext& r) -> FieldValue { return personKind(r.text(*INSMF)); },
            "Supplier person kind"),
        f(14, K::Digits, INSMF, "Supplier CPF/CNPJ"),
        f(50, K::Text, column("NOME"), "Supplier name"),
        f(8, K::Date, column("DTPUB"), "Publication date"),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
    };
    // When CPF_CNPJ_VALIDO rejects the document, the row is reported through fail under
    // "LICITACOES CONVIDADOS", keyed by the supplier code. For example, CODIF 57 gives the message
    // "CPF/CNPJ INVALIDO (COD. 57)".
    l.afterRow = [INSMF, CODIF](const RowContext& r) {
        if (CPF_CNPJ_VALIDO(r.text(*INSMF)))
            return;
        const QString codif = r.text(*CODIF);
        r.writer().fail(QStringLiteral("LICITACOES CONVIDADOS"), codif,
                        QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QLatin1Char(')'),
                        kSupplierFix);
    };
    return l;
}

// Builds Cotacao: one record per item quoted by each supplier in the processes that ConvLict
// selects. Each record carries a result code set before the row is formatted.
Layout cotacao()
{
    // Carries the current row's result code from beforeRow to the field that prints it. It is
    // overwritten on every row.
    struct State : LayoutState {
        QString result;
    };
    const Column SUBEM = column("SUBEM");
    const Column VAUN1 = column("VAUN1");
    Layout l;
    l.writer = "GERA_COTACAO";
    l.file = "Cotacao.txt";
    l.title = "20. COTAÇÃO - PARTICIPANTES DA LICITAÇÃO";
    l.runPosition = 11;
    l.choicePosition = 11;
    l.recordLength = 115;
    l.keepsState<State>();
    // SUBEM and VAUN1 are COALESCEd to 0, so NULLs reach beforeRow as "0" and a zero amount
    // instead of an empty value.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND C.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC, DESDIS.EMPRESA, DESFOR.INSMF, CADPRO.ITEM, COALESCE(CADPRO.SUBEM,0) AS SUBEM,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,   COALESCE(CADPRO.VAUN1,0) AS VAUN1 FROM   CADPRO   INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO.NUMLIC   INNER JOIN CADEST ON CADPRO.CADPRO = CADEST.CADPRO   INNER JOIN DESFOR ON DESFOR.CODIF  = CADPRO.CODIF   LEFT  JOIN DESDIS ON DESDIS.FICHA  = CADPRO.FICHA   INNER JOIN centrocusto C on C.codccusto = CADPRO.codccusto WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << FiltroDestino
            << u"  AND (CADLIC.DTADJ IS NOT NULL) "
            << u"  AND (CADLIC.DTENC >= "
            << run.period.SDtIni
            << u" AND CADLIC.DTENC <= "
            << run.period.SDtFim
            << u") "
            << u"ORDER BY CADLIC.PROCLIC, DESFOR.CODIF, CADPRO.ITEM";
        // clang-format on
    };
    // SUBEM "1" is checked first and wins. Otherwise a zero unit price gives "6" and any other
    // price gives "2". For example, SUBEM 1 with VAUN1 0 gives "1", while SUBEM 0 with VAUN1 0
    // gives "6".
    l.beforeRow = [SUBEM, VAUN1](const RowContext& r) {
        QString& result = r.state<State>().result;
        if (r.text(*SUBEM) == QLatin1String("1"))
            result = QStringLiteral("1");
        else if (r.decimal(*VAUN1).isZero())
            result = QStringLiteral("6");
        else
            result = QStringLiteral("2");
    };
    // The widths 36+4+14+6+32+1+6+16 add up to 115. The 32-character blank keeps the result code
    // at its position.
    l.fields = {
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(14, K::Digits, column("INSMF"), "Supplier CPF/CNPJ"),
        f(6, K::Num, column("ITEM"), "Item number"),
        blank(32),
        f(
            1, K::Alpha, [](const RowContext& r) -> FieldValue { return r.state<State>().result; },
            "Result code"),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(16, K::Amount, VAUN1, "Unit price quoted"),
    };
    return l;
}

// Builds ItemLic: the items of processes closed in the period. Unlike ConvLict and Cotacao, this
// needs no adjudication date.
Layout itemLic()
{
    Layout l;
    l.writer = "GERA_ITEMLIC";
    l.file = "ItemLic.txt";
    l.title = "33. ITENS LICITAÇÃO";
    l.runPosition = 21;
    l.choicePosition = 21;
    l.recordLength = 139;
    // There is no ORDER BY, so the record order is whatever the database returns.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND C.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   D.EMPRESA, L.PROCLIC AS NUMLIC, A.ITEM, E.DISC1,   L.DTENC, A.QUAN1, E.UNID1,   EXTRACT(YEAR FROM L.DTENC) AS ANO, EXTRACT(MONTH FROM L.DTENC) AS MES FROM   CADPRO A   INNER JOIN CADEST E ON E.CADPRO = A.CADPRO   INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC   LEFT  JOIN DESDIS D ON D.FICHA  = A.FICHA   INNER JOIN centrocusto C on C.codccusto = A.codccusto WHERE   (C.EMPRESA = "
            << run.entity()
            << u" OR C.EMPRESA IS NULL) "
            << FiltroDestino
            << u"  AND (L.DTENC IS NOT NULL) "
            << u"  AND (L.DTENC >= "
            << run.period.SDtIni
            << u" AND L.DTENC <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
    };
    // The widths 4+36+6+60+8+16+6+3 add up to 139. Here the year and month come from DTENC, while
    // ConvLict, Cotacao, PartLic and Licitaca use DATAE.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(6, K::Num, column("ITEM"), "Item number"),
        f(60, K::Text, column("DISC1"), "Item description"),
        f(8, K::Date, column("DTENC"), "Closing date"),
        f(16, K::Amount, column("QUAN1"), "Quantity"),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(3, K::Text, column("UNID1"), "Unit"),
    };
    return l;
}

// Builds PartLic: the PROLIC participants of processes closed in the period, with their supplier
// document checked after each row.
Layout partLic()
{
    const Column INSMF = column("INSMF");
    const Column CODIF = column("CODIF");
    const Column STATUS = column("STATUS");
    Layout l;
    l.writer = "GERA_PARTLIC";
    l.file = "PartLic.txt";
    l.title = "45. PARTICIPANTES DE LICITAÇÃO";
    l.runPosition = 28;
    l.choicePosition = 33;
    l.recordLength = 127;
    // The entity is written between quotes and must equal c.empresa, with no "OR ... IS NULL" as
    // in ConvLict, so cost centres without an entity are left out. PARTC is always '3'.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND c.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   CADLIC.PROCLIC AS NUMLIC,   DESFOR.INSMF, CAST('3' AS VARCHAR(1)) AS PARTC,   PROLIC.NOME,   EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO, EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,   PROLIC.STATUS, DESFOR.CODIF FROM    PROLIC   INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLIC.NUMLIC   INNER JOIN DESFOR ON DESFOR.CODIF= PROLIC.CODIF   INNER JOIN CADPRO D on D.NUMLIC = CADLIC.NUMLIC   INNER JOIN centrocusto C on C.codccusto = D.codccusto WHERE   (CADLIC.DTENC IS NOT NULL)   AND c.empresa = '"
            << run.entity()
            << u"' "
            << FiltroDestino
            << u"  AND (CADLIC.DTENC >= "
            << run.period.SDtIni
            << u" AND CADLIC.DTENC <= "
            << run.period.SDtFim
            << u") "
            << u"ORDER BY CADLIC.PROCLIC, DESFOR.CODIF";
        // clang-format on
    };
    // The widths 36+4+1+14+1+50+14+6+1 add up to 127, the record length.
    l.fields = {
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(
            1, K::Num,
            [INSMF](const RowContext& r) -> FieldValue { return personKind(r.text(*INSMF)); },
            "Participant person kind"),
        f(14, K::Digits, INSMF, "Participant CPF/CNPJ"),
        f(1, K::Num, column("PARTC"), "Participation type"),
        f(50, K::Text, column("NOME"), "Participant name"),
        blank(14),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(
            1, K::Alpha,
            [STATUS](const RowContext& r) -> FieldValue {
                // Only STATUS exactly "A" gives "S". Any other value, empty included, gives "N".
                return r.text(*STATUS) == QLatin1String("A") ? QStringLiteral("S")
                                                             : QStringLiteral("N");
            },
            "Participation flag"),
    };
    // Runs the same check as ConvLict, but reports under "MODULO", and the remedy gets a closing
    // quote.
    l.afterRow = [INSMF, CODIF](const RowContext& r) {
        if (CPF_CNPJ_VALIDO(r.text(*INSMF)))
            return;
        const QString codif = r.text(*CODIF);
        // This file logs the document but keeps its status.
        const QString status = r.writer().StatusArquivo;
        // StatusArquivo is read before fail and written back afterwards, so any change fail makes
        // to it is undone for this file.
        r.writer().fail(QStringLiteral("MODULO"), codif,
                        QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QLatin1Char(')'),
                        kSupplierFix + QStringLiteral("\" "));
        r.writer().StatusArquivo = status;
    };
    return l;
}

// The court's modality and judgement codes; a value outside these tables gets no code.
QString modalityCode(const QString& MODLIC)
{
    // Keys must match exactly, including case and spacing. The table is static, so it is built
    // once and shared by every call.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("CON4"), QStringLiteral("1")},
        {QStringLiteral("CON7"), QStringLiteral("2")},
        {QStringLiteral("CCO2"), QStringLiteral("5")},
        {QStringLiteral("CCO5"), QStringLiteral("6")},
        {QStringLiteral("TOM3"), QStringLiteral("10")},
        {QStringLiteral("TOM6"), QStringLiteral("12")},
        {QStringLiteral("PP01"), QStringLiteral("14")},
        {QStringLiteral("PE01"), QStringLiteral("15")},
    };
    // QHash::value returns an empty QString for a modality not in the table, and that empty text
    // goes to the two-character field. Every listed code fits in two characters.
    return codes.value(MODLIC);
}

QString judgementCode(const QString& DISCR7)
{
    // Matched exactly as well. "Menor Preco Global" gives "2", while "menor preco global" finds no
    // entry.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("Menor Preco Global"), QStringLiteral("2")},
        {QStringLiteral("Menor Preco Unitario"), QStringLiteral("3")},
        {QStringLiteral("Melhor Tecnica"), QStringLiteral("4")},
        {QStringLiteral("Tecnica e Preco"), QStringLiteral("7")},
    };
    // An unknown judgement returns an empty QString, which fills the one-character field.
    return codes.value(DISCR7);
}

// Builds Licitaca: one record per process that is adjudicated and closed in the period.
Layout licitaca()
{
    const Column MODLIC = column("MODLIC");
    const Column DISCR7 = column("DISCR7");
    Layout l;
    l.writer = "GERA_LICITACA";
    l.file = "Licitaca.txt";
    l.title = "49. PROCESSO LICITARIO";
    l.runPosition = 31;
    l.choicePosition = 22;
    l.recordLength = 605;
    // CADPRO gives one row per item, and SELECT DISTINCT over the process columns reduces these to
    // one row per process. As in PartLic, the entity is quoted and C.EMPRESA must match it
    // exactly.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND c.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.PROCLIC AS NUMLIC, A.MODLIC, A.DISCR7,A.DTENC, A.NROPUBL, A.DISCR, A.NUMPRO,   EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,   A.VALOR, A.DTHOM, A.DATAE FROM   CADPRO B   INNER JOIN cadlic A on A.numlic = B.numlic   INNER JOIN centrocusto C on C.codccusto = B.codccusto WHERE   A.DTADJ IS NOT NULL   AND C.EMPRESA = '"
            << run.entity()
            << u"' "
            << FiltroDestino
            << u"  AND A.DTENC >= "
            << run.period.SDtIni
            << u" AND A.DTENC <= "
            << run.period.SDtFim
            << u" ";
        // clang-format on
    };
    // The widths add up to 605, the record length. The blank fields keep the positions of data not
    // sent, and the constants "9" and "1" take the two characters after the judgement code.
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(8, K::Date, column("DTENC"), "Closing date"),
        blank(8),
        f(40, K::Text, column("NROPUBL"), "Publication number"),
        blank(50),
        f(300, K::Line, column("DISCR"), "Object"),
        blank(16),
        f(
            2, K::Num,
            [MODLIC](const RowContext& r) -> FieldValue { return modalityCode(r.text(*MODLIC)); },
            "Modality"),
        blank(18),
        f(16, K::Text, column("NUMPRO"), "Administrative file number"),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
        f(16, K::Amount, column("VALOR"), "Estimated value"),
        f(
            1, K::Alpha,
            [DISCR7](const RowContext& r) -> FieldValue { return judgementCode(r.text(*DISCR7)); },
            "Judgement"),
        constant(1, K::Const, QStringLiteral("9")),
        constant(1, K::Const, QStringLiteral("1")),
        blank(16),
        f(8, K::Date, column("DTHOM"), "Ratification date"),
        blank(50),
        f(8, K::Date, column("DATAE"), "Process date"),
    };
    return l;
}

// Builds PubLic: the publications of processes dated in the period, each given a running sequence
// number.
Layout publicidade()
{
    struct State : LayoutState {
        // Starts at 0 and counts the rows written so far by this writer.
        qint64 rowNumber = 0;
    };
    Layout l;
    l.writer = "GERA_PUBLIC";
    l.file = "PubLic.txt";
    l.title = "55. PUBLICIDADE LICITAÇÃO";
    l.runPosition = 35;
    l.choicePosition = 39;
    l.recordLength = 110;
    l.keepsState<State>();
    // Filters on DTPUB and requires neither adjudication nor closing. There is no ORDER BY, so the
    // sequence numbers follow the order the database returns.
    l.statement = [](const RunValues& run, WriterState&) {
        const SqlText FiltroDestino = destinationFilter(run, u"  AND c.destino = ");
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   A.PROCLIC AS NUMLIC, A.DTPUB, A.NOMPUBL,   EXTRACT(YEAR FROM A.DTPUB) AS ANO, EXTRACT(MONTH FROM A.DTPUB) AS MES FROM   CADLIC A   INNER JOIN CADPRO B on B.numlic = A.numlic   INNER JOIN centrocusto C on C.codccusto = B.codccusto WHERE   (A.DTPUB IS NOT NULL)   AND C.empresa = '"
            << run.entity()
            << u"' "
            << FiltroDestino
            << u"  AND (A.DTPUB >= "
            << run.period.SDtIni
            << u" AND A.DTPUB <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
    };
    // Raised before each row's fields are read, so the first record carries 1, the second 2, and
    // so on.
    l.beforeRow = [](const RowContext& r) { ++r.state<State>().rowNumber; };
    // The widths 36+4+8+6+50+6 add up to 110, the record length.
    l.fields = {
        f(36, K::Alpha, column("NUMLIC"), "Process number"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(8, K::Date, column("DTPUB"), "Publication date"),
        f(
            6, K::Num,
            [](const RowContext& r) -> FieldValue {
                return QString::number(r.state<State>().rowNumber);
            },
            "Sequence number"),
        f(50, K::Text, column("NOMPUBL"), "Publication medium"),
        f(6, K::Num, referenceMonth(column("ANO"), column("MES")), "Reference month"),
    };
    return l;
}

} // namespace

// Builds all six procurement layouts anew on every call, in the order listed.
std::vector<Layout> procurementLayouts()
{
    return {convLict(), cotacao(), itemLic(), partLic(), licitaca(), publicidade()};
}

} // namespace sigfis
