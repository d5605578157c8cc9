#pragma once

#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

namespace sigfis {

class Connection;

// "FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP": each asset moved in the month on a page of its
// own, with its movements.
struct Model18Options {
    bool writtenOffOnly = false; // "Somente os Baixados" (otherwise "Todos o Itens")
};

struct Model18Movement {
    QDate date;
    QString type; // 'A', 'B', 'R'
    QString typeDescription;
    QString document;
    QString history;
    Decimal value;
};

struct Model18Asset {
    int code = 0; // CODIGO_PAT
    QString plate;
    QString description;
    QString account;
    QDate acquired;
    Decimal acquisitionValue;
    QString unitName;
    QString sectorName;
    QList<Model18Movement> movements;
};

struct Model18Content {
    QString month; // "Mês de Março de 2011"
    QList<Model18Asset> assets;
    int movementCount = 0;
};

Model18Content loadModel18(Connection& connection, const ReportContext& context,
                           const Model18Options& options);
ModelFrame loadModel18Frame(Connection& connection, const ReportContext& context);
ReportDescription buildModel18Report(const Model18Content& content, const ModelFrame& frame);

} // namespace sigfis
