#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace sigfis {

class Connection;

// The installation record (qrCliente: SELECT * FROM CADCLI).
struct InstallationRecord {
    QString mexer;  // fiscal year
    QString CLNT1;  // client name
    QString ENDERE; // address
    QString CGC;    // tax number
};
// The first row of CADCLI; an empty record when the table is empty.
InstallationRecord readInstallation(Connection& connection);

// A row of the entity lookup (TABEMPRESA).
struct EntityRow {
    QString EMPRESA;
    QString NOME;
    QString CODAUDESP;
    QString NOME_AUTORID;
    QString CPF_AUTORID;
};
// The entity with this code, or nothing. The code must be a whole number (checked by the
// caller); it is bound, never written into the statement.
std::optional<EntityRow> findEntity(Connection& connection, const QString& code);
// Every entity, by name, for the entity lookup window.
QList<EntityRow> allEntities(Connection& connection);

// A destination unit of an entity (DESTINO).
struct DestinationRow {
    QString COD;
    QString DESTI;
    QString EMPRESA;
};
std::optional<DestinationRow> findDestination(Connection& connection, const QString& entity,
                                              const QString& code);
QList<DestinationRow> destinationsOf(Connection& connection, const QString& entity);

// Every entity but "1" must name a destination unit before it runs.
bool needsDestination(const QString& entity);

// The destination unit of a run started without the export form: the code given, else the one
// the form remembers (TCERJPARAM.INI) when it remembers this same entity, else, when the entity
// needs a destination, its only destination unit. A remembered code the entity no longer has is
// passed over; a given code it does not have is a problem.
struct DestinationPick {
    enum class Source { Given, Remembered, OnlyOne, None };
    Source source = Source::None;
    QString code; // empty with Source::None: the run goes without a destination
    QString name;
    std::optional<QString> problem;
    // Says which unit was taken when it was not given; empty otherwise.
    QString note() const;
};
DestinationPick pickDestination(Connection& connection, const QString& entity,
                                const std::optional<QString>& given,
                                const QString& rememberedEntity,
                                const QString& rememberedDestination);

// What the export form does with an entity it found: the name, the responsible person and CPF
// when the entity has them, and the managing unit when the entity has a SIGFIS code (otherwise
// the unit is kept and the warning is due).
struct EntityChoice {
    QString name;
    std::optional<QString> responsibleName;
    std::optional<QString> cpf;          // digits only
    std::optional<QString> managingUnit; // empty: keep the current unit, show the warning
};
EntityChoice chooseEntity(const EntityRow& row);

} // namespace sigfis
