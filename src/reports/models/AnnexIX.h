#pragma once

#include "app/UserMessage.h"
#include "app/db/SqlParam.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

#include <QHash>
#include <optional>

namespace sigfis {

class Connection;

// "Relação de Pagamentos Realizados" (annex IX): the payments of a period, by entity and
// commitment, optionally of one resource link and one bank account.
struct AnnexIXOptions {
    QString group;   // "Selecione o Vínculo (Opcional)": the link's group
    QString link;    // and the link
    QString account; // "Selecione a Conta:"
    QDate start;     // "Data Inicial:"
    QDate end;       // "Data Final:"
    bool orcamentaria = true;
    bool extraOrcamentaria = false;
};

struct AnnexIXRow {
    int entity = 0;
    QString NEMPG;
    QDate DATAE;
    Decimal VAPAG;
    Decimal DESCO;
    QDate DTPAG;
    QString CONTA;
    QString NROCHEQUE;
    QString PROC;
    QString NOME;
};

struct AnnexIXContent {
    QList<AnnexIXRow> rows;
    QHash<int, QString> entityNames; // of the rows' entities, for the consolidated page header
    QString periodLabel;             // "Período: 01/03/2011 até 31/03/2011"
    QString filterLabel;             // empty: no group and no account
    QString kindLabel;               // "ORÇAMENTÁRIA", "EXTRA ORÇAMENTÁRIA" or empty
    Decimal totalPaid;
    Decimal totalDiscount;
};

// "A Data Inicial e Final, devem ser devidamente preenchidas..." when a date is missing.
std::optional<UserMessage> checkPaymentDates(const QDate& start, const QDate& end);

// The statement's conditions after its fixed part, with their values (the entity as a checked
// whole number, the rest bound).
struct AnnexIXQuery {
    QString sql;
    SqlParams params;
};
AnnexIXQuery annexIXQuery(const ReportContext& context, const AnnexIXOptions& options);

AnnexIXContent loadAnnexIX(Connection& connection, const ReportContext& context,
                           const AnnexIXOptions& options);
ModelFrame loadAnnexIXFrame(Connection& connection, const ReportContext& context);
ReportDescription buildAnnexIXReport(const AnnexIXContent& content, const ModelFrame& frame,
                                     const ReportContext& context);

} // namespace sigfis
