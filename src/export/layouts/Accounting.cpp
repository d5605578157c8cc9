// ContaCont, MovConta and Concilia: the chosen entity's chart of accounts, the month's movement
// per account and the open items of the month-end bank reconciliation.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/RunFields.h"

#include <QHash>
#include <memory>
#include <vector>

namespace sigfis {
namespace {

using K = FieldKind;

Layout contaCont()
{
    const Column BALCO = column("BALCO");
    const Column SEQ_TCE = column("SEQ_TCE");
    const Column D_C = column("D_C");
    Layout l;
    l.writer = "GERA_CONTACONT";
    l.file = "ContaCont.txt";
    l.title = "15. CONTA CONTÁBIL";
    l.runPosition = 7;
    l.choicePosition = 7;
    l.recordLength = 178;
    l.statement = [](const RunValues& run, WriterState&) {
        QString filter1;
        QString filter2;
        if (run.parameters.ChRelaciona) {
            filter1 = QStringLiteral(
                " AND ((CONPLA_VESK.SEQ_TCE <> '') AND (NOT CONPLA_VESK.SEQ_TCE IS NULL)) ");
            filter2 =
                QStringLiteral(" AND ((CONPLA.SEQ_TCE <> '') AND (NOT CONPLA.SEQ_TCE IS NULL)) ");
        }
        // clang-format off
        return SqlText()
            << u"SELECT DISTINCT   CONPLA_VESK.BALCO,   CONPLA_VESK.CODIGO_TCE,   CONPLA_VESK.SEQ_TCE,   CONPLA_VESK.TITCO,   CONPLA_VESK.D_C,   SUBSTRING(CONPLA_VESK.BALCO FROM 5 FOR 2) AS ESCRITURADA,   SUBSTRING(CONPLA_VESK.BALCO FROM 1 FOR 1) AS CONTABIL,   DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON.FONCODIGO FROM   CONPLA_VESK   INNER JOIN CONDIA ON CONDIA.BALCO = CONPLA_VESK.BALCO AND CONDIA.EMPRESA = CONPLA_VESK.EMPRESA   LEFT  JOIN DESCON ON DESCON.BALCO = CONPLA_VESK.BALCO WHERE   (CONPLA_VESK.EMPRESA = "
            << run.entity()
            << u" OR CONPLA_VESK.EMPRESA IS NULL) "
            << filter1
            << u" "
            << u"UNION "
            << u" "
            << u"SELECT DISTINCT "
            << u"  CONPLA.BALCO, "
            << u"  CONPLA.CODIGO_TCE, "
            << u"  CONPLA.SEQ_TCE, "
            << u"  CONPLA.TITCO, "
            << u"  CONPLA.D_C, "
            << u"  SUBSTRING(CONPLA.BALCO FROM 5 FOR 2) AS ESCRITURADA, "
            << u"  SUBSTRING(CONPLA.BALCO FROM 1 FOR 1) AS CONTABIL, "
            << u"  DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON.FONCODIGO "
            << u"FROM "
            << u"  CONPLA "
            << u"  LEFT JOIN DESCON ON DESCON.BALCO = CONPLA.BALCO "
            << u"WHERE "
            << u"  SUBSTRING(CONPLA.BALCO FROM 5 FOR 2) = '00' "
            << filter2
            << u"ORDER BY 1";
        // clang-format on
    };
    l.fields = {
        f(4, K::Num, runYear(), "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(34, K::Text, BALCO, "Account"),
        f(
            1, K::Num,
            [BALCO](const RowContext& r) -> FieldValue { return CLASSE_CONTA(r.text(*BALCO)); },
            "Account class"),
        f(
            6, K::Num,
            [](const RowContext& r) -> FieldValue { return r.run().year() + r.run().month(); },
            "Reference month"),
        blank(34),
        f(4, K::Text, SEQ_TCE, "Court's sequence number"),
        blank(4),
        f(50, K::Text, column("TITCO"), "Title"),
        blank(4),
        f(
            1, K::Alpha,
            [D_C](const RowContext& r) -> FieldValue {
                const QString nature = r.text(*D_C);
                if (nature == QLatin1String("C") || nature == QLatin1String("D"))
                    return nature;
                return QStringLiteral("M");
            },
            "Nature"),
        constant(1, K::Const, QStringLiteral("1")),
        f(4, K::Num, column("BANCO"), "Bank"),
        f(12, K::Text, column("AGENCIA"), "Branch"),
        f(10, K::Text, column("CONTA"), "Bank account"),
        constant(1, K::Const, QStringLiteral("N")),
        f(4, K::Num, column("FONCODIGO"), "Funding source"),
    };
    l.afterRow = [BALCO, SEQ_TCE](const RowContext& r) {
        // Only NULL or the empty text is unrelated; a text of spaces counts as related.
        if (!r.text(*SEQ_TCE).isEmpty())
            return;
        const QString account = r.text(*BALCO);
        r.writer().fail(
            QStringLiteral("CONTA CONTABIL"), account,
            QStringLiteral(u"INFORMAÇÃO DE RELACIONAMENTO DE CODIGO DO TCE INVÁLIDO "
                           u"(CONTA. ") +
                account + QLatin1Char(')'),
            QStringLiteral("INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS TABELAS\" - "
                           "\"RELACIONAMENTO DO PLANO DE CONTAS\""));
    };
    return l;
}

Layout movConta()
{
    const Column ANO = column("ANO");
    const Column MES = column("MES");
    Layout l;
    l.writer = "GERA_MOVCONTA";
    l.file = "MovConta.txt";
    l.title = "35. MOVIMENTO CONTABIL MENSAL";
    l.runPosition = 23;
    l.choicePosition = 24;
    l.recordLength = 81;
    l.statement = [](const RunValues& run, WriterState&) {
        const QString filter =
            run.parameters.chContas ? QStringLiteral(" AND (B.SEQ_TCE IS NOT NULL) ") : QString();
        // clang-format off
        return SqlText()
            << u"SELECT   A.BALCO,   CASE   WHEN (A.IE IN (1,2)) THEN '1'   WHEN (A.IE IN (35,36)) THEN '2'   ELSE '3' END AS IE,   EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,   SUM(A.DEBIT) AS DEBIT, SUM(A.CREDI) AS CREDI FROM   CONDIA A   INNER JOIN CONPLA_VESK B ON B.BALCO = A.BALCO AND B.EMPRESA = A.EMPRESA WHERE   (A.DATAE >= "
            << run.period.SDtIni
            << u" AND A.DATAE <= "
            << run.period.SDtFim
            << u") "
            << u"  AND (A.EMPRESA = "
            << run.entity()
            << u" OR A.EMPRESA IS NULL) "
            << filter
            << u"GROUP BY  1,2,3,4 "
            << u"ORDER BY 3,2 ";
        // clang-format on
    };
    // The largest file of the run: each value is read straight from its column, once.
    l.fields = {
        f(4, K::Num, ANO, "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(34, K::Digits, column("BALCO"), "Account"),
        f(1, K::Alpha, column("IE"), "Entry group"),
        f(6, K::Num, boundedReferenceMonth(ANO, MES), "Reference month"),
        f(16, K::Amount, column("DEBIT"), "Debits"),
        f(16, K::Amount, column("CREDI"), "Credits"),
    };
    return l;
}

// The posting number of a reconciliation item: "the highest REG of ORDCAI (or NLANC of
// ORDCAIBANCO) with this cheque number on this date". The statement is prepared once per writer
// and run once per distinct cheque and date, the cheque bound as the text the item carries.
class PostingNumbers {
public:
    // `statement` takes the cheque number and the date, and returns the number (0 for none).
    explicit PostingNumbers(const char* statement) : text_(statement) {}

    qint64 find(Connection& connection, const QString& cheque, const QDate& date)
    {
        const Key key{cheque, date.toJulianDay()};
        const auto it = numbers_.constFind(key);
        if (it != numbers_.cend())
            return *it;
        if (!statement_.isValid()) {
            transaction_ = connection.begin(Transaction::Access::ReadOnly);
            statement_ = connection.prepare(transaction_, QString::fromLatin1(text_));
        }
        statement_.bind(0, cheque);
        statement_.bind(1, date);
        Cursor c = statement_.open(transaction_);
        const qint64 number = c.next() ? c.integer(0) : 0;
        numbers_.insert(key, number);
        return number;
    }

private:
    using Key = std::pair<QString, qint64>;

    const char* text_;
    // Held until the lookups end: one read-only transaction for all the lookups of the file.
    Transaction transaction_;
    Statement statement_;
    QHash<Key, qint64> numbers_;
};

// Both lookups, kept with the connection that runs them.
struct PostingLookups {
    // The cheque goes as text of no character set, as a literal of the statement text did
    // (and a text longer than the column matches nothing instead of failing).
    PostingNumbers cash{"SELECT COALESCE(MAX(ORDCAI.REG), 0) AS LANC FROM ORDCAI"
                        " WHERE ORDCAI.CHEQN = CAST(? AS VARCHAR(8000))"
                        " AND ORDCAI.DTLAN = ?"};
    PostingNumbers bank{"SELECT COALESCE( MAX(ORDCAIBANCO.NLANC), 0) AS LANC  FROM ORDCAIBANCO"
                        " WHERE ORDCAIBANCO.CHEQN = CAST(? AS VARCHAR(8000))"
                        " AND ORDCAIBANCO.DTCONTABILIZADO = ?"};
};

// The item group code of a reconciliation group: 0 "3", 1 "1", 2 "4", 3 "5", 4 "2", else empty.
QString itemGroupCode(qint64 grupo)
{
    static const char* const codes[] = {"3", "1", "4", "5", "2"};
    return grupo >= 0 && grupo <= 4 ? QString::fromLatin1(codes[grupo]) : QString();
}

Layout concilia()
{
    // Kept by the writer until the file ends, with the lookups' statements.
    struct State : LayoutState {
        QString itemDate; // ddmmyyyy
        QString groupCode;
        qint64 postingNumber = 0;
        // Run on the writer's lookup connection while the items are fetched on another thread.
        PostingLookups lookups;
    };
    const Column GRUPO = column("GRUPO");
    const Column DTLAN = column("DTLAN");
    const Column CHEQN = column("CHEQN");
    const Column VALOR = column("VALOR");
    const Column SALDO = column("SALDO");
    const Column ORIGEM = column("ORIGEM_LANCAMENTO");
    Layout l;
    l.writer = "GERA_CONCILIA";
    l.file = "Concilia.txt";
    l.title = "13. CONCILIAÇÃO";
    l.runPosition = 6;
    l.choicePosition = 6;
    l.recordLength = 182;
    l.keepsState<State>();
    l.statement = [](const RunValues& run, WriterState&) {
        const QString filter = run.parameters.chContas
                                   ? QStringLiteral("        AND P.SEQ_TCE IS NOT NULL")
                                   : QString();
        // clang-format off
        return SqlText()
            << u"SELECT   B.BALCO, A.GRUPO, A.NOME, A.DTLAN, A.CHEQN, (COALESCE(A.CREDI,0)+ COALESCE(A.DEBIT,0)) AS VALOR, A.SALDO,   B.EMPRESA, A.ORIGEM_LANCAMENTO FROM   CONCILIA("
            << run.period.SDtFim
            << u") A "
            << u"  INNER JOIN DESCON      B ON B.CONTA = A.CONTA "
            << u"  INNER JOIN CONPLA_VESK P ON P.BALCO = B.BALCO AND P.EMPRESA = B.EMPRESA "
            << u"WHERE "
            << u"  (B.EMPRESA = "
            << run.entity()
            << u" OR B.EMPRESA IS NULL) "
            << u"  AND (A.GRUPO < 5) "
            << u"  AND (B.BALCO NOT LIKE '3111%') "
            << u"  AND (CAST(A.SALDO AS NUMERIC(14,2)) <> 0) "
            << filter;
        // clang-format on
    };
    l.beforeRow = [GRUPO, DTLAN, CHEQN, ORIGEM](const RowContext& r) {
        State& s = r.state<State>();
        const QDate date = r.date(*DTLAN);
        s.itemDate = DATA_VALIDA(date) ? FORMATA_DATA(date) : SO_NUMEROS(r.run().period.SDtFim);
        s.groupCode = itemGroupCode(r.cursor().integer(GRUPO->index(r.cursor())));
        // The posting number: 0 without lookup for groups "3" and "5", an item without origin
        // or without cheque; else looked up by its cheque and its date (an item without a date
        // on the zero date), in the cash book for origin "O", else in the bank book.
        s.postingNumber = 0;
        if (s.groupCode == QLatin1String("3") || s.groupCode == QLatin1String("5"))
            return;
        const QString origin = r.text(*ORIGEM);
        const QString cheque = r.text(*CHEQN);
        if (origin.isEmpty() || cheque.isEmpty())
            return;
        PostingNumbers& numbers = origin == QLatin1String("O") ? s.lookups.cash : s.lookups.bank;
        s.postingNumber = numbers.find(r.writer().lookupConnection(), cheque, date);
    };
    l.fields = {
        f(
            4, K::Num,
            [](const RowContext& r) -> FieldValue { return r.state<State>().itemDate.mid(4, 4); },
            "Year"),
        f(4, K::Num, runManagingUnit(), "Managing unit"),
        f(34, K::Digits, column("BALCO"), "Account"),
        f(
            6, K::Num,
            [](const RowContext& r) -> FieldValue {
                const QString& d = r.state<State>().itemDate;
                return d.mid(4, 4) + d.mid(2, 2);
            },
            "Reference month"),
        constant(1, K::Const, QStringLiteral("0")),
        f(
            1, K::Num, [](const RowContext& r) -> FieldValue { return r.state<State>().groupCode; },
            "Item group"),
        f(100, K::Text, column("NOME"), "Description"),
        f(
            8, K::Alpha,
            [](const RowContext& r) -> FieldValue { return r.state<State>().itemDate; },
            "Item date"),
        f(
            16, K::Amount,
            [GRUPO, VALOR, SALDO](const RowContext& r) -> FieldValue {
                const bool moved = r.cursor().integer(GRUPO->index(r.cursor())) > 0;
                return r.decimal(moved ? *VALOR : *SALDO);
            },
            "Amount"),
        f(
            8, K::Num,
            [](const RowContext& r) -> FieldValue {
                return QString::number(r.state<State>().postingNumber);
            },
            "Posting number"),
    };
    return l;
}

} // namespace

std::vector<Layout> accountingLayouts()
{
    return {contaCont(), movConta(), concilia()};
}

} // namespace sigfis
