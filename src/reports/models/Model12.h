#pragma once

#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/InventoryFrame.h"

namespace sigfis {

class Connection;

// "DEMONSTRATIVO DA MOVIMENTAÇÃO": the year's asset movements by account, analytic (by unit and
// sector) or synthetic.
struct Model12Options {
    bool analytic = true; // the first item of " Opções de Impressão "
    bool newPagePerUnit = true;
};

struct Model12Row {
    int entity = 0; // "Empresa": the unit's entity (1 in the synthetic form)
    QString DESCR_UNIDADE;
    int sector = 0;
    QString DESCR_SUBUNIDADE;
    QString BALCO;
    QString TITCO;
    QString BALCOTITULO;
    QString TITULO;
    Decimal SALDO_ANTERIOR;
    Decimal ENTRADAS0;
    Decimal SAIDAS;
    Decimal SALDO_ATUAL;
};

struct Model12Content {
    bool analytic = true;
    bool newPagePerUnit = true;
    QString title;           // "DEMONSTRATIVO DA MOVIMENTAÇÃO DE 01/01/2011 A 31/12/2011"
    QString previousHeading; // "Saldo Anterior em 31/12/2010"
    QString currentHeading;  // "Saldo em 31/12/2011"
    QList<Model12Row> rows;  // accounts whose four amounts are all 0 left out
    QSet<int> entities;
};

Model12Content loadModel12(Connection& connection, const ReportContext& context,
                           const Model12Options& options);
InventoryFrame loadModel12Frame(Connection& connection, const ReportContext& context,
                                const Model12Content& content);
ReportDescription buildModel12Report(const Model12Content& content, const InventoryFrame& frame);

} // namespace sigfis
