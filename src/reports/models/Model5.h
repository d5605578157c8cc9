#pragma once

#include "app/UserMessage.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

#include <optional>

namespace sigfis {

class Connection;

// "RELAÇÃO DE RESTOS A PAGAR": the payables left at the end of the year, processed or not.
struct Model5Options {
    bool processados = true;   // "SIM": the processed amount; "NÃO": the unprocessed one
    QString year;              // "Exercicio a ser Impresso: "
    bool filterByYear = false; // "Fazer Filtro por Exercicio"
};

struct Model5Row {
    int item = 0; // from 1
    QString process;
    QString creditor;
    QString group;  // the expense group: the first characters of the classification
    QString source; // the court's source code
    QString programme;
    QString commitment;
    Decimal amount;
};

struct Model5Content {
    QList<Model5Row> rows;
    bool processados = true;
};

// What the year box holds once left: "01/01/" + text read as a date, its year kept ("08" becomes
// "2008", "50" becomes "1950"); a text that cannot be read so is left as it is.
QString model5YearOnLeave(const QString& text);
// The checks of "&OK" on the year, with their messages; nothing when the year is good.
std::optional<UserMessage> checkModel5Year(const QString& text);

Model5Content loadModel5(Connection& connection, const ReportContext& context,
                         const Model5Options& options);
ModelFrame loadModel5Frame(Connection& connection, const ReportContext& context);
ReportDescription buildModel5Report(const Model5Content& content, const ModelFrame& frame);

} // namespace sigfis
