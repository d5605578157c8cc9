#pragma once

#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/InventoryFrame.h"

namespace sigfis {

class Connection;

// "ARROLAMENTO DAS EXISTÊNCIAS EM …" of the store: the stock at the end of the month per
// destination unit, or of every unit together.
struct Model20Options {
    bool general = false; // "Geral (Consolida todas as Unidades/Setores)"
};

struct Model20Row {
    int entity = 0;
    QString destination; // "GERAL" in the general form
    QString destinationName;
    QString product;
    QString description;
    QString measure;
    Decimal quantityBefore, valueBefore;
    Decimal quantityIn, valueIn;
    Decimal quantityOut, valueOut;
    Decimal quantityNow, valueNow;
    Decimal averagePrice;
};

struct Model20Content {
    QString title; // "ARROLAMENTO DAS EXISTÊNCIAS EM 31/03/2011"
    QList<Model20Row> rows;
    QSet<int> entities;
};

Model20Content loadModel20(Connection& connection, const ReportContext& context,
                           const Model20Options& options);
InventoryFrame loadModel20Frame(Connection& connection, const ReportContext& context,
                                const Model20Content& content);
ReportDescription buildModel20Report(const Model20Content& content, const InventoryFrame& frame);

} // namespace sigfis
