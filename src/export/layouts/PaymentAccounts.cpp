#include "export/layouts/PaymentAccounts.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "export/SqlText.h"

#include <algorithm>
#include <vector>

namespace sigfis {
namespace {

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
                dense_.resize(
                    size_t(std::min(kDense, std::max(key + 1, qint64(dense_.size()) * 2))));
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

} // namespace

void PaymentAccounts::load(Connection& connection, const RunValues& run)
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
        const QString linkFilter =
            run.parameters.chContas ? QStringLiteral(" WHERE P.SEQ_TCE IS NOT NULL") : QString();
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

qint32 PaymentAccounts::intern(const QString& code)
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

QByteArray PaymentAccounts::accountKey(QByteArray account)
{
    while (account.endsWith(' '))
        account.chop(1);
    return account;
}

} // namespace sigfis
