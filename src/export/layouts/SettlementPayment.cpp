// LiqEmp, PagEmp and Retencao: the month's settlements, payments and retentions of the chosen
// entity's commitments, each referring to its commitment by budget unit and number. No checks.

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/ExportRun.h"
#include "export/layouts/Layouts.h"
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
    l.recordLength = 66;
    l.statement = [](const RunValues& run, WriterState&) {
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

// Small counts by integer key, as the load below keeps them for every creditor, appropriation
// line and commitment of the year: a flat array for the keys such tables use (0 up to a few
// million), a hash for any other key. A key never set counts 0.
class CountsByKey {
public:
    quint8 value(qint64 key) const
    {
        if (key >= 0 && key < qint64(dense_.size()))
            return dense_[size_t(key)];
        if (key >= 0 && key < kDense)
            return 0;
        return sparse_.value(key);
    }
    void set(qint64 key, quint8 count)
    {
        if (key >= 0 && key < kDense) {
            if (key >= qint64(dense_.size()))
                dense_.resize(size_t(std::min(kDense, std::max(key + 1, qint64(dense_.size()) * 2))));
            dense_[size_t(key)] = count;
        } else {
            sparse_.insert(key, count);
        }
    }

private:
    static constexpr qint64 kDense = qint64(1) << 22;
    std::vector<quint8> dense_;
    QHash<qint64, quint8> sparse_;
};

// The ledger codes of the bank accounts that paid each commitment number in the month: the
// first three rows of the account statement for that number, in the order the database returns
// them, repeats included. Loaded once per writer instead of one statement per payment line.
//
// The statement walks the month's payments (by their date) and joins each, by its key, to its
// bank account and chart entry, its commitment, creditor and appropriation line. Only the walk is
// left to the database here: the creditors with a document, the entity's budgetary appropriation
// lines, the bank accounts with their chart entries and the positive commitments are each read
// once with the statement's own conditions and matched to the payments by key (the payments in
// the order of the walk). A payment gives each of its account's codes once per creditor and
// appropriation line that pass, as the statement's joins give them.
class PaymentAccounts {
public:
    static constexpr int kCodes = 3;

    void load(Connection& connection, const RunValues& run)
    {
        // Keys that are integers match as integers; NULL matches nothing. A payment gives at
        // most kCodes codes, so every count stops there.
        const auto countIn = [](CountsByKey& counts, qint64 key) {
            counts.set(key, quint8(std::min(counts.value(key) + 1, kCodes)));
        };
        CountsByKey creditors;
        CountsByKey lines;
        QHash<QByteArray, QList<qint32>> codesOfAccount;
        {
            Cursor c = connection.query(QStringLiteral(
                "SELECT D.CODIF FROM DESFOR D WHERE (NOT D.INSMF IS NULL OR D.INSMF <> '')"));
            while (c.next()) {
                if (!c.isNull(0))
                    countIn(creditors, c.integer(0));
            }
        }
        {
            // clang-format off
            const SqlText sql = SqlText()
                << u"SELECT C.FICHA FROM DESDIS C WHERE (C.EMPRESA = "
                << run.entity()
                << u" OR C.EMPRESA IS NULL) AND (C.EXTRA = 'N')";
            // clang-format on
            Cursor c = connection.query(sql.text(), sql.params());
            while (c.next()) {
                if (!c.isNull(0))
                    countIn(lines, c.integer(0));
            }
        }
        {
            const QString linkFilter = run.parameters.chContas
                                           ? QStringLiteral(" WHERE P.SEQ_TCE IS NOT NULL")
                                           : QString();
            Cursor c = connection.query(
                QStringLiteral("SELECT E.CONTA, E.BALCO FROM DESCON E INNER JOIN CONPLA_VESK P"
                               " ON P.BALCO = E.BALCO AND P.EMPRESA = E.EMPRESA") +
                linkFilter);
            while (c.next())
                codesOfAccount[accountKey(c.bytes(0))].append(intern(c.text(1)));
        }

        // The positive commitments by key (one row each), with the rows their creditor and line
        // give: read in one pass rather than looked up once per payment.
        CountsByKey repeatsOf;
        {
            Cursor c = connection.query(
                QStringLiteral("SELECT B.PKEMP, B.CODIF, B.FICHA FROM DESPES B WHERE B.VADEM > 0"));
            while (c.next()) {
                if (c.isNull(0) || c.isNull(1) || c.isNull(2))
                    continue;
                const int repeats = creditors.value(c.integer(1)) * lines.value(c.integer(2));
                if (repeats > 0)
                    repeatsOf.set(c.integer(0), quint8(std::min(repeats, kCodes)));
            }
        }

        // clang-format off
        const SqlText sql = SqlText()
            << u"SELECT A.PKEMP, A.NEMPG, A.CONTA FROM RATEIO_PAGAMENTO A WHERE (A.DTLAN >= "
            << run.period.SDtIni
            << u" AND A.DTLAN <= "
            << run.period.SDtFim
            << u")";
        // clang-format on
        Cursor c = connection.query(sql.text(), sql.params());
        while (c.next()) {
            // A payment without a commitment number matches no number; one without a commitment
            // or an account, no row of the statement.
            if (c.isNull(0) || c.isNull(1) || c.isNull(2))
                continue;
            const int repeats = repeatsOf.value(c.integer(0));
            if (repeats == 0)
                continue;
            const auto account = codesOfAccount.constFind(accountKey(c.bytes(2)));
            if (account == codesOfAccount.cend())
                continue;
            Codes& codes = byNumber_[c.integer(1)];
            for (qint32 code : *account) {
                for (int i = 0; i < repeats && codes.count < kCodes; ++i)
                    codes.index[codes.count++] = code;
            }
        }
    }

    struct Codes {
        std::array<qint32, kCodes> index{};
        int count = 0;
    };

    // The codes of a commitment number; null when it has none.
    const Codes* codesOf(qint64 number) const
    {
        const auto it = byNumber_.constFind(number);
        return it == byNumber_.cend() ? nullptr : &*it;
    }
    // The n-th code (0-based) of `codes` as it goes into the line; empty when there is none.
    const QString& cleanCode(const Codes* codes, int n) const
    {
        if (!codes || n >= codes->count)
            return none_;
        return cleaned_.at(codes->index[n]);
    }

private:

    // A month has many payments but few accounts: each code is kept once.
    qint32 intern(const QString& code)
    {
        const auto it = indexOf_.constFind(code);
        if (it != indexOf_.cend())
            return *it;
        // Cleaned when looked up and again as a text field: a run of three or more blanks
        // comes out as one, not two.
        cleaned_.append(LIMPA_TEXTO(LIMPA_TEXTO(code)));
        indexOf_.insert(code, qint32(cleaned_.size() - 1));
        return qint32(cleaned_.size() - 1);
    }

    // The database compares account numbers as texts padded with spaces, byte for byte.
    static QByteArray accountKey(QByteArray account)
    {
        while (account.endsWith(' '))
            account.chop(1);
        return account;
    }

    QHash<qint64, Codes> byNumber_;
    QHash<QString, qint32> indexOf_;
    QStringList cleaned_; // each distinct code, cleaned once for all its lines
    QString none_;
};

Layout pagEmp()
{
    struct State {
        std::shared_ptr<const PaymentAccounts> accounts; // the preload's, once it has come
        const PaymentAccounts::Codes* codes = nullptr;   // the row's
    };
    auto state = std::make_shared<State>();
    const Column NEMPG = column("NEMPG");
    Layout l;
    l.writer = "GERA_PAGEMP";
    l.recordLength = 209;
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
    l.preload = [](Connection& connection, const RunValues& run) -> std::shared_ptr<void> {
        auto accounts = std::make_shared<PaymentAccounts>();
        accounts->load(connection, run);
        return accounts;
    };
    l.preloadDuring = "GERA_MOVCONTA";
    l.prepare = [state](const RunValues&, WriterState& writer) {
        state->accounts = std::static_pointer_cast<const PaymentAccounts>(writer.preloaded());
        state->codes = nullptr;
    };
    l.beforeRow = [state, NEMPG](const RowContext& r) {
        // A payment line without a commitment number has no account statement to run (its
        // text would lack the number): its three codes stay empty.
        State& s = *state;
        const int index = NEMPG->index(r.cursor());
        s.codes =
            r.cursor().isNull(index) ? nullptr : s.accounts->codesOf(r.cursor().integer(index));
    };
    // Cleaned when loaded: written as they are, cut to 34, what the text kind makes of them.
    auto accountCode = [state](int n) -> ValueFunction {
        return [state, n](const RowContext&) -> FieldValue {
            const State& s = *state;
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
    l.recordLength = 104;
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
    return {liqEmp(), pagEmp(), retencao()};
}

} // namespace sigfis
