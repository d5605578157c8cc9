#pragma once

#include "printing/ReportDescription.h"

#include <QStringList>

namespace sigfis {

class ErrorLog;
struct InstallationRecord;
struct UnitCheckResult;

// The error log printed from the page "Log de Erros": A4, grouped by TIPO then ID.
ReportDescription buildErrorReport(const ErrorLog& log, const InstallationRecord& installation);

// What "Verificar Unidade Orçamentária" found: grouped by TIPO then CHAVE.
ReportDescription buildProblemsReport(const UnitCheckResult& result,
                                      const InstallationRecord& installation);

// The import-sequence listing on Letter paper, in a fixed-pitch font, ending with "F I M".
ReportDescription buildImportSequenceReport(const QStringList& listing);

} // namespace sigfis
