// Empenho and EstorEmp: the month's commitments of the entity and their reversals, with the keys
// (managing unit, budget unit, commitment number, year) that the later expenditure files use.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/ExistingCodes.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

#include <QSet>

namespace sigfis {
namespace {

using K = FieldKind;

// "Exportar Apenas Registros CPF/CNPJ Válido" (hidden, unticked).
QString creditorFilter(const RunValues& run)
{
    // When the flag is set, appends a clause on the creditor's INSMF to the WHERE. Otherwise it
    // adds nothing, and the statement keeps only its other conditions.
    return run.parameters.chCNPJ ? QStringLiteral("AND (NOT C.INSMF IS NULL OR C.INSMF <> '')")
                                 : QString();
}

// Builds the Empenho layout: one record per positive-amount commitment of the period on lines of
// the entity (or with no entity) that are not extra, in commitment-number order. Each row then has
// its creditor document, contract and procurement process checked.
Layout empenho()
{
    // Per-run state: options and code sets filled in prepare, plus values of the current row that
    // beforeRow computes once for several fields and for afterRow.
    struct State : LayoutState {
        bool procurementNumbers = true; // chLicitacao unticked
        ExistingCodes contracts;
        ExistingCodes processes;
        // The row's values, read once.
        QString NUMLIC;
        QString documentDigits; // of INSMF
        QString PROJATIV;
        QString actionKind;
        QString typeCode;
        QString procurementFlag;
    };
    const Column NUMLIC = column("NUMLIC");
    const Column PROJATIV = column("PROJATIV");
    const Column TPEM = column("TPEM");
    const Column INSMF = column("INSMF");
    const Column CODIF = column("CODIF");
    const Column CONTRATO = column("CONTRATO");
    const Column NEMPG = column("NEMPG");
    const Column ANO = column("ANO");
    const Column MES = column("MES");

    Layout l;
    l.writer = "GERA_EMPENHO";
    l.file = "Empenho.txt";
    l.title = "26. EMPENHOS";
    l.runPosition = 14;
    l.choicePosition = 14;
    // The field widths below add up to 489.
    l.recordLength = 489;
    l.keepsState<State>();
    // VADEM > 0 keeps only commitments proper. Rows with a negative VADEM are selected by EstorEmp
    // instead, so a row lands in at most one of the two files.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   B.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   A.NEMPG, A.PROCLIC AS NUMLIC,   B.PROJATIV, B.FONCODIGO, B.CATEC, A.VADEM, A.PRODU, A.TPEM, A.DATAE,   A.CONTRATO, C.NOME, EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,   C.INSMF, (B.PODER||B.ORGAO) AS ORGAO, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, C.CODIF FROM   DESPES A   INNER JOIN DESDIS B     ON B.FICHA = A.FICHA   INNER JOIN DESFOR C     ON C.CODIF = A.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.VADEM > 0) AND (B.EXTRA = 'N') "
            << u"  AND (A.DATAE >= "
            << run.period.SDtIni
            << u" AND A.DATAE <= "
            << run.period.SDtFim
            << u") "
            << creditorFilter(run)
            << u"ORDER BY A.NEMPG";
        // clang-format on
    };
    l.prepare = [](const RunValues& run, WriterState& writer) {
        State& s = writer.state<State>();
        // The existence checks of contracts and procurement processes, loaded once instead of
        // one statement per commitment.
        s.procurementNumbers = !run.parameters.chLicitacao;
        // Contracts are always loaded, since the contract check in afterRow does not depend on
        // chLicitacao.
        s.contracts.load(writer.connection(),
                         QStringLiteral("SELECT CONTRATOS.CODIGO FROM CONTRATOS"));
        // Cleared before the conditional load so that, when the load is skipped, the set holds no
        // codes.
        s.processes.clear();
        if (s.procurementNumbers)
            s.processes.load(writer.connection(),
                             QStringLiteral("SELECT CADLIC.PROCLIC AS NUMLIC FROM CADLIC"));
    };
    // The field lambdas below read these members instead of the columns, so each member they use
    // has to be refilled here for every row.
    l.beforeRow = [NUMLIC, PROJATIV, TPEM, INSMF](const RowContext& r) {
        State& s = r.state<State>();
        s.NUMLIC = r.text(*NUMLIC);
        // The document's digits serve its field, its person kind and its check.
        s.documentDigits = SO_NUMEROS(r.text(*INSMF));
        s.PROJATIV = r.text(*PROJATIV);
        // The first digit of the number, "3" for a 0; empty without digits.
        static const QString kinds[] = {
            QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
            QStringLiteral("8"), QStringLiteral("9")};
        s.actionKind.clear();
        for (QChar c : std::as_const(s.PROJATIV)) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                // Indexes by digit value: PROJATIV "2015" gives "2" and "0012" gives "3". A text
                // with no digit leaves the kind empty, since it was cleared above.
                s.actionKind = kinds[c.unicode() - u'0'];
                break;
            }
        }
        const QString tpem = r.text(*TPEM);
        // Maps TPEM "OR" to "3" and "GL" to "2"; every other value, empty included, gives "1".
        s.typeCode = tpem == QLatin1String("OR")   ? QStringLiteral("3")
                     : tpem == QLatin1String("GL") ? QStringLiteral("2")
                                                   : QStringLiteral("1");
        // Set to "S" only when process numbers are exported and the row has one. The same test
        // gates the process check in afterRow.
        s.procurementFlag =
            s.procurementNumbers && !s.NUMLIC.isEmpty() ? QStringLiteral("S") : QStringLiteral("N");
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, NEMPG, "Commitment number"),
        f(
            36, K::Alpha,
            [](const RowContext& r) -> FieldValue {
                const State& s = r.state<State>();
                // With chLicitacao ticked, the 36-character process field stays empty even when
                // the commitment has a process number.
                return s.procurementNumbers ? s.NUMLIC : QString();
            },
            "Procurement process number"),
        f(4, K::Num, ANO, "Commitment year"),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().actionKind; },
            "Action kind"),
        f(
            4, K::Num, [](const RowContext& r) -> FieldValue { return r.state<State>().PROJATIV; },
            "Project/activity"),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
        blank(14),
        f(8, K::Num, column("CATEC"), "Expense classification"),
        f(16, K::Amount, column("VADEM"), "Commitment amount"),
        // Without line breaks, cleaned, cut to 250, then five spaces up to 255.
        f(250, K::Line, column("PRODU"), "Description"),
        blank(5),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().typeCode; },
            "Commitment type"),
        f(8, K::Date, column("DATAE"), "Commitment date"),
        blank(16),
        f(50, K::Text, column("NOME"), "Creditor name"),
        f(6, K::Num, boundedReferenceMonth(ANO, MES), "Reference month"),
        f(
            14, K::Digits,
            [](const RowContext& r) -> FieldValue { return r.state<State>().documentDigits; },
            "Creditor CPF/CNPJ"),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue {
                return TIPO_PESSOA(r.state<State>().documentDigits, QStringLiteral("1"),
                                   QStringLiteral("2"));
            },
            "Creditor person kind"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        blank(16),
        constant(1, K::Const, QStringLiteral("0")),
        f(2, K::Num, column("FUNCAO"), "Function"),
        f(4, K::Num, column("SUBFUNCAO"), "Subfunction"),
        f(4, K::Num, column("PROGRAMA"), "Programme"),
        constant(1, K::Const, QStringLiteral("N")),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().procurementFlag; },
            "Procurement flag"),
    };
    // Three independent checks, each reporting its own failure, so one row can produce up to three
    // entries.
    l.afterRow = [CODIF, CONTRATO, NEMPG](const RowContext& r) {
        const State& s = r.state<State>();
        const QString TIPO = QStringLiteral("EMPENHOS");
        // Runs on the digits kept in beforeRow, the same ones written to the CPF/CNPJ field.
        if (!CPF_CNPJ_VALIDO(s.documentDigits)) {
            const QString codif = r.text(*CODIF);
            r.writer().fail(
                TIPO, codif, QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QLatin1Char(')'),
                QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - "
                               "\"FORNECEDORES\" "));
        }
        const QString contrato = r.text(*CONTRATO);
        // An empty CONTRATO is skipped; a non-empty one is looked up in the set loaded in prepare.
        // Example key: contract "12" on commitment "345" gives "COD. 12 - EMP. 345".
        if (!contrato.isEmpty() && !s.contracts.contains(contrato)) {
            const QString key =
                QStringLiteral("COD. ") + contrato + QStringLiteral(" - EMP. ") + r.text(*NEMPG);
            r.writer().fail(
                TIPO, key,
                QStringLiteral("NUMERO DO CONTRATO NAO ENCONTRADO (") + key + QLatin1Char(')'),
                QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - "
                               "\"CONTRATOS\" "));
        }
        // Mirrors the procurement flag's condition, so only rows flagged "S" are looked up in the
        // process set.
        if (s.procurementNumbers && !s.NUMLIC.isEmpty() && !s.processes.contains(s.NUMLIC)) {
            const QString key =
                QStringLiteral("COD. ") + s.NUMLIC + QStringLiteral(" - EMP. ") + r.text(*NEMPG);
            r.writer().fail(TIPO, key,
                            QStringLiteral("NUMERO DA LICITACAO NAO ENCONTRADO (") + key +
                                QLatin1Char(')'),
                            QStringLiteral("INFORME NO MODULO COMPRAS MENU \"LICITACOES\""));
        }
    };
    return l;
}

// Builds the EstorEmp layout: one record per negative-amount reversal dated in the period,
// pointing back to the commitment it reverses.
Layout estorEmp()
{
    struct State : LayoutState {
        QString reversalKind;
    };
    const Column ANO = column("ANO");
    Layout l;
    l.writer = "GERA_ESTOREMP";
    l.file = "EstorEmp.txt";
    l.title = "19. ESTORNO DE EMPENHOS";
    l.runPosition = 18;
    l.choicePosition = 17;
    // The widths add up to 193, ending with a ten-character zero constant.
    l.recordLength = 193;
    l.keepsState<State>();
    // NEMPG comes from a subquery on the row whose PKEMP equals this row's PKEMPA, giving the
    // number of the reversed commitment. NUMEST is the reversal's own PKEMP. The statement has no
    // ORDER BY.
    l.statement = [](const RunValues& run, WriterState&) {
        // clang-format off
        return SqlText()
            << u"SELECT   B.EMPRESA, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS UNIDADE,   (SELECT DD.NEMPG FROM DESPES DD WHERE DD.PKEMP = A.PKEMPA) AS NEMPG,   EXTRACT(YEAR FROM A.DATAE) ANO,   A.PKEMP AS NUMEST, A.DATAE, A.PRODU, A.VADEM,   A.DTLIQ, EXTRACT(MONTH FROM A.DATAE) AS MES, (B.PODER||B.ORGAO) AS ORGAO FROM   DESPES A   INNER JOIN DESDIS B     ON B.FICHA = A.FICHA   INNER JOIN DESFOR C     ON C.CODIF = A.CODIF   INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO WHERE   (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND A.VADEM < 0 AND B.EXTRA = 'N' "
            << creditorFilter(run)
            << u"  AND (A.DATAE >= "
            << run.period.SDtIni
            << u" AND A.DATAE <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
    };
    // When DATA_VALIDA accepts DTLIQ the reversal kind is "1", otherwise "2". It is stored per row
    // in state for the reversal kind field.
    l.beforeRow = [DTLIQ = column("DTLIQ")](const RowContext& r) {
        r.state<State>().reversalKind =
            DATA_VALIDA(r.date(*DTLIQ)) ? QStringLiteral("1") : QStringLiteral("2");
    };
    l.fields = {
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(4, K::Num, column("UNIDADE"), "Budget unit"),
        f(10, K::Num, column("NEMPG"), "Commitment number reversed"),
        f(4, K::Num, ANO, "Year"),
        f(6, K::Num, column("NUMEST"), "Reversal number"),
        f(8, K::Date, column("DATAE"), "Reversal date"),
        f(120, K::Line, column("PRODU"), "Description"),
        f(
            16, K::Amount,
            [VADEM = column("VADEM")](const RowContext& r) -> FieldValue {
                // VADEM is negative for every selected row, so negating it writes a positive
                // amount: -120 becomes 120.
                return -r.decimal(*VADEM);
            },
            "Amount reversed"),
        f(
            1, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().reversalKind; },
            "Reversal kind"),
        f(6, K::Num, boundedReferenceMonth(ANO, column("MES")), "Reference month"),
        f(4, K::Num, column("ORGAO"), "Organ"),
        constant(10, K::Num, QStringLiteral("0")),
    };
    return l;
}

} // namespace

// Returns Empenho before EstorEmp.
std::vector<Layout> commitmentLayouts()
{
    return {empenho(), estorEmp()};
}

} // namespace sigfis
