#pragma once

#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

#include <QDate>

namespace sigfis {

class Connection;

// "DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS": every advance (commitment of type 'AD') of
// every entity, whatever the entity and month chosen, one entity per page.
struct Model2Row {
    int entity = 0;
    QString entityName;
    QString responsible; // the creditor
    Decimal amount;
    QString process;
    QDate date;
    QDate deadline; // commitment date + 60 days
    QDate proofDate;
    QDate approval;
    QString observations;
};

struct Model2Content {
    QList<Model2Row> rows; // by entity name, then commitment date
    QString city;
    QString year;
};

Model2Content loadModel2(Connection& connection, const ReportContext& context);
ReportDescription buildModel2Report(const Model2Content& content, const ModelFrame& frame);
// The frame of model 2 (title, footer, signers).
ModelFrame loadModel2Frame(Connection& connection, const ReportContext& context);

} // namespace sigfis
