#pragma once

#include "printing/ReportDescription.h"
#include "reports/models/ReportContext.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sigfis {

class Connection;

// One column of a signature block: who signs it, looked up in the register by signature type
// and responsibility type.
struct SignerRole {
    QString heading;    // "Elaborado por"
    QString TipoAssina; // "ELABORADO"
    QString TipoResp;   // "CONTADOR"
};

// A signer as printed.
struct Signer {
    QString heading;
    QString date;
    QString NOME;
    QString MATRICULA;
    QString CARGO;
};

// The register's pairs of each report.
QList<SignerRole> signersOfModels2And5(); // also annex IX
QList<SignerRole> signersOfModel6();

// The signers of `roles` in `entity` (0: the installation's own), each dated `date`.
QList<Signer> loadSigners(Connection& connection, const QList<SignerRole>& roles, int entity,
                          const QString& date);

// What every report model prints around its bands: in the page header the logo, the entity's
// name, address and CNPJ, "Exercício:" and the year, the page count and the title; in the page
// footer the signature block and "Deliberação TCE-RJ Nº 200/96 - Modelo " with the number.
struct ModelFrame {
    QByteArray logo; // LOGO of table logo; empty: none
    QString entityName;
    QString entityAddress;
    QString entityCnpj;
    QString year;
    QStringList title; // one line each, centred
    QString footer;    // "Deliberação TCE-RJ Nº 200/96 - Modelo 2"
    QList<Signer> signers;
};

// The picture of table logo ("select * from logo"), or nothing.
QByteArray loadLogo(Connection& connection);

// The frame of a model printed for `entity`: logo, entity fields through Retorna_Entidade, year,
// "Deliberação TCE-RJ Nº 200/96 - Modelo " + `model`, and the signers of `roles` dated DataRef.
ModelFrame loadModelFrame(Connection& connection, const ReportContext& context, int entity,
                          const QStringList& title, const QString& model,
                          const QList<SignerRole>& roles);

// The page header and footer of `frame` on `report` (A4, portrait).
void applyModelFrame(ReportDescription& report, const ModelFrame& frame);

// The signature block alone: three (or two) columns with the rows "Data", "Nome", "Matrícula",
// "Cargo" and "Assinatura".
QList<ReportRow> signatureBlock(const QList<Signer>& signers);

// Small helpers the models share for their bands.
ReportText reportText(const QString& text, double xMm, double widthMm,
                      ReportAlign align = ReportAlign::Left, double pointSize = 8,
                      bool bold = false);
// "dd/mm/yyyy", empty for no date.
QString brDate(const QDate& date);

} // namespace sigfis
