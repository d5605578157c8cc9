#pragma once

#include "app/UserMessage.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

#include <array>
#include <optional>

namespace sigfis {

class Connection;

// "CONCILIAÇÃO BANCÁRIA": per bank account, the statement balance at the end of the month, the
// four appendix lists of what the books and the statement do not share yet, and the balance
// that must agree with the books.
struct Model6Options {
    int entity = 0;           // the report entity (the account's, once one was searched)
    QString account;          // "Selecione a Conta:"
    QString entityLabel;      // "Cód. Entidade: " and the account's entity, once searched
    bool allAccounts = false; // "Imprimir Todas as Contas Bancárias"
};

struct Model6ListRow {
    QString number; // cheque or document number
    QDate date;
    QString nature; // NOME
    Decimal amount;
};

// Appendix lists, in the order the report numbers them.
enum Model6List {
    kChequesNotPresented = 0, // 1: "CHEQUES  EMITIDOS E AINDA NÃO PROCESSADOS "
    kDepositsNotCredited = 1, // 2: "DEPÓSITOS AINDA NÃO CREDITADOS NO EXTRATO", "ANEXO I"
    kDebitsNotBooked = 2,     // 3: "DÉBITOS VÁRIOS NÃO CONTABILIZADOS", "ANEXO II"
    kCreditsNotBooked = 3,    // 4: "CRÉDITOS VÁRIOS NÃO CONTABILIZADOS", "ANEXO III"
};

struct Model6Account {
    QString CONTA;
    QString CONTAC;
    QString BANCO;
    std::array<QList<Model6ListRow>, 4> lists;
    std::array<Decimal, 4> totals; // T1 … T4
    Decimal bookBalance;           // "SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:"
    std::optional<Decimal> statementBalance; // none when the statement query gave no figure

    Decimal toAdd() const { return totals[1] + totals[2]; }      // T2 + T3
    Decimal toSubtract() const { return totals[0] + totals[3]; } // T1 + T4
    Decimal subtotal() const { return toAdd() - toSubtract(); }
};

struct Model6Content {
    QList<Model6Account> accounts;
    QString month; // "Março"
    QString year;
    QString statementDate; // "( 31/03/2011 )"
};

// The check of "&OK" before anything is read: an account (found by the search) unless all are
// printed. "Conta precisa ser Informada. Pesquise uma Conta!"
std::optional<UserMessage> checkModel6Options(const Model6Options& options);
// "Nenhuma Conta Encontrada para Essa Entidade!"
UserMessage model6NoAccountMessage();

Model6Content loadModel6(Connection& connection, const ReportContext& context,
                         const Model6Options& options);
// Signers dated `today` (the reconciliation is signed when it is printed).
ModelFrame loadModel6Frame(Connection& connection, const ReportContext& context, int entity,
                           const QDate& today);
ReportDescription buildModel6Report(const Model6Content& content, const ModelFrame& frame);

} // namespace sigfis
