#pragma once

#include "app/db/SqlParam.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/ModelFrame.h"

namespace sigfis {

class Connection;

// "Relação de Pagamentos Realizados da Educação": the payments of a period on the education
// lines (function 12), optionally only those of the education fund (types FM and FO).
struct EducationOptions {
    QDate start;
    QDate end;
    bool educationOnly = true; // "FUNÇÃO 12 - EDUCAÇÃO"
    bool fundebOnly = false;   // "SOMENTE FUNDEB"
    bool orcamentaria = true;
    bool extraOrcamentaria = false;
};

struct EducationRow {
    QString NEMPG;
    QDate DATAE;
    QDate DTPAG;
    QString NOME;
    QString PRODU;
    QString PROGRAMA;
    QString PROGRAMA_NOME;
    QString FONCODIGO;
    QString FONCODIGODESC;
    Decimal VADEM;
    Decimal VAPAG;
};

struct EducationContent {
    QList<EducationRow> rows;
    QString filterLabel; // "Função = 12  - Empresa = 1 - Tipo = \"FM\",\"FO\""
    QString periodLabel;
    Decimal totalCommitted;
    Decimal totalPaid;
    // The accountant and the mayor of the installation record, for the page footer.
    QString CONN;
    QString CON;
    QString PREN;
    QString PRE;
};

struct EducationQuery {
    QString sql;
    SqlParams params;
    QString filterLabel;
};
EducationQuery educationQuery(const ReportContext& context, const EducationOptions& options);

EducationContent loadEducationPayments(Connection& connection, const ReportContext& context,
                                       const EducationOptions& options);
ModelFrame loadEducationFrame(Connection& connection, const ReportContext& context);
ReportDescription buildEducationReport(const EducationContent& content, const ModelFrame& frame);

} // namespace sigfis
