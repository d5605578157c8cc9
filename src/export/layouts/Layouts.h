#pragma once

#include "export/Layout.h"

#include <vector>

namespace sigfis {

// Every SIGFIS file layout the program can write, one family per source file.
std::vector<Layout> budgetStructureLayouts();   // Orgao, UnidOrca, Programa, ProjAtv, Programappa
std::vector<Layout> classificationLayouts();    // Fonte, EspRec, EspDesp
std::vector<Layout> procurementLayouts();       // ConvLict, Cotacao, ItemLic, PartLic, Licitaca...
std::vector<Layout> agreementLayouts();         // Convenio, AdConv, PartConv

std::vector<Layout> allLayouts();

} // namespace sigfis
