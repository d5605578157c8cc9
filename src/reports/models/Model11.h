#pragma once

#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/InventoryFrame.h"

namespace sigfis {

class Connection;

// "BENS PATRIMONIAS - ARROLAMENTO DAS EXISTÊNCIAS EM 31/12/…": the fixed assets held at the end
// of a year, by unit and sub-unit.
struct Model11Options {
    bool previousYear = true;   // 31/12 of the previous year (otherwise of the current one)
    bool newPagePerUnit = true; // "Iniciar Nova Página por Órgão/Unidade"
};

struct Model11Row {
    int entity = 0;
    int unit = 0;
    QString unitName;
    int sector = 0;
    QString sectorName;
    QString account; // classification account
    QString plate;
    QString description;
    QString measure; // "UN"
    Decimal quantity;
    Decimal unitValue;
    Decimal value; // the item's movements up to the date
    QString observations;
};

struct Model11Content {
    QString year; // of the date the list is made on
    bool newPagePerUnit = true;
    QList<Model11Row> rows;
    QSet<int> entities;
};

// "Imprimir Arrolamento das Existências em 31/12/" and the year of each choice.
QString model11OptionText(const QString& year);

// Assets acquired (a movement 'A') up to 31/12 of the year and not written off (no movement 'B')
// by then, their value the sum of their movements up to that date.
Model11Content loadModel11(Connection& connection, const ReportContext& context,
                           const Model11Options& options);
InventoryFrame loadModel11Frame(Connection& connection, const ReportContext& context,
                                const Model11Content& content);
ReportDescription buildModel11Report(const Model11Content& content, const InventoryFrame& frame);

} // namespace sigfis
