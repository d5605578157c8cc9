#pragma once

#include "export/Layout.h"

#include <vector>

namespace sigfis {

// Every SIGFIS file layout the program can write, one family per source file.
std::vector<Layout> budgetStructureLayouts();   // Orgao, UnidOrca, Programa, ProjAtv, Programappa
std::vector<Layout> classificationLayouts();    // Fonte, EspRec, EspDesp
std::vector<Layout> paymentDocumentLayouts();   // Bilhete, Diaria, FolhaPgt, NotaFiscal
std::vector<Layout> paymentProcessLayouts();    // Processo, Regulariza, Restosap

std::vector<Layout> allLayouts();

} // namespace sigfis
