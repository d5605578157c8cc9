#pragma once

// The ledger codes that PagEmp.txt writes for each commitment number, loaded once for the month
// in place of one statement per payment line (the tests compare the two on the same data).

#include "export/ExportRun.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace sigfis {

class Connection;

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
class PaymentAccounts : public Preloaded {
public:
    static constexpr int kCodes = 3;

    // Reads the month's payments and what they join to (see above).
    void load(Connection& connection, const RunValues& run);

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
    // A month has many payments but few accounts: each code is kept once, cleaned.
    qint32 intern(const QString& code);
    // The database compares account numbers as texts padded with spaces, byte for byte.
    static QByteArray accountKey(QByteArray account);

    QHash<qint64, Codes> byNumber_;
    QHash<QString, qint32> indexOf_;
    QStringList cleaned_; // each distinct code, cleaned once for all its lines
    QString none_;
};

} // namespace sigfis
