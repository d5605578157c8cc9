#pragma once

#include "app/UserMessage.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

#include <optional>

namespace sigfis {

class Connection;

// "QUADRO A - CONSOLIDADO": the credit decrees of a period with their amounts by kind of
// resource, and the summary from the initial budget to the final one.
struct QuadroARow {
    QString LEI;
    QString DECRETO;
    QDate DATAPUB;
    QString TIPO; // credit type of the lines: "S" supplementary, "E" special, "Ex" extraordinary
    Decimal SUPERAVIT;
    Decimal EXCESSO_CONVENIOS;
    Decimal EXCESSO_OUTROS;
    Decimal ANULACAO;
    Decimal OP_CREDITO;

    bool allZero() const;
};

struct QuadroASummaryRow {
    QString description;
    std::optional<Decimal> value; // "(B) Alterações" has none
};

struct QuadroAContent {
    QDate start;
    QDate end;
    QList<QuadroARow> decrees; // rows whose five amounts are all 0 left out
    QList<QuadroASummaryRow> summary;
    Decimal finalBudget; // "(D) ORÇAMENTO FINAL APURADO (A+B-C)"
};

// The period: both dates when both are given; otherwise the month of the list (an item
// "03 - Março" or "03") in `year`. Without either: "Escolha o Mês de Referência ou Informe um
// Período !".
struct QuadroAPeriod {
    QDate start;
    QDate end;
    std::optional<UserMessage> message;
};
QuadroAPeriod quadroAPeriod(const QDate& start, const QDate& end, const QString& month,
                            const QString& year);

QuadroAContent loadQuadroA(Connection& connection, const QDate& start, const QDate& end);
ModelFrame loadQuadroAFrame(Connection& connection, const ReportContext& context,
                            const QDate& start, const QDate& end);
ReportDescription buildQuadroAReport(const QuadroAContent& content, const ModelFrame& frame);
// "Suplementar", "Especial", "Extraordinário" for the type codes.
QString quadroACreditTypeName(const QString& type);

} // namespace sigfis
