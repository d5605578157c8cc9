#pragma once

#include "export/Layout.h"

#include <vector>

namespace sigfis {

// Every SIGFIS file layout the program can write, one family per source file.
std::vector<Layout> budgetStructureLayouts();   // Orgao, UnidOrca, Programa, ProjAtv, Programappa
std::vector<Layout> classificationLayouts();    // Fonte, EspRec, EspDesp
std::vector<Layout> revenueLayouts();           // PrevRec, APrevRec, RecLanc
std::vector<Layout> appropriationLayouts();     // Dotacao, AltOrc
std::vector<Layout> accountingLayouts();        // ContaCont, MovConta, Concilia
std::vector<Layout> settlementPaymentLayouts(); // LiqEmp, PagEmp, Retencao
std::vector<Layout> contractLayouts();          // Contrato, AdCont, Fiscal
std::vector<Layout> commitmentLayouts();        // Empenho, EstorEmp
std::vector<Layout> procurementLayouts();       // ConvLict, Cotacao, ItemLic, PartLic, Licitaca...
std::vector<Layout> agreementLayouts();         // Convenio, AdConv, PartConv
std::vector<Layout> paymentDocumentLayouts();   // Bilhete, Diaria, FolhaPgt, NotaFiscal
std::vector<Layout> paymentProcessLayouts();    // Processo, Regulariza, Restosap

std::vector<Layout> allLayouts();

} // namespace sigfis
