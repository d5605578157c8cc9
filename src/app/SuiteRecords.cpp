/*
 * Reads the installation, entity and destination-unit records of the suite's database and turns
 * each row into a plain struct. Every query without a caller's transaction gets its own, handed to
 * the returned Cursor. Values that come from callers are bound as parameters rather than written
 * into the SQL. pickDestination combines findDestination and destinationsOf with the remembered
 * choice to settle a run's destination unit. chooseEntity maps an entity row onto what the export
 * form fills in, leaving blank fields unset.
 */
#include "app/SuiteRecords.h"

#include "app/db/Connection.h"
#include "app/db/TypedText.h"
#include "app/text/TextHelpers.h"

namespace sigfis {
namespace {

// Columns are read by position, so the select list in kEntityColumns must keep the order EMPRESA,
// NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID.
EntityRow entityFrom(const Cursor& c)
{
    return EntityRow{c.text(0), c.text(1), c.text(2), c.text(3), c.text(4)};
}

// Read by position: both destination queries select cod, desti, empresa in this order.
DestinationRow destinationFrom(const Cursor& c)
{
    return DestinationRow{c.text(0), c.text(1), c.text(2)};
}

// The trailing space lets a "where" or "order by" clause be appended directly.
const QString kEntityColumns =
    QStringLiteral("select EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID from TABEMPRESA ");

} // namespace

InstallationRecord readInstallation(Connection& connection)
{
    // Columns are read by name below, so the column order of CADCLI does not matter; only the
    // first row is used.
    Cursor c = connection.query(QStringLiteral("SELECT * FROM CADCLI"));
    InstallationRecord record;
    if (c.next()) {
        record.mexer = c.text(u"MEXER");
        record.CLNT1 = c.text(u"CLNT1");
        record.ENDERE = c.text(u"ENDERE");
        record.CGC = c.text(u"CGC");
    }
    c.close();
    return record;
}

std::optional<EntityRow> findEntity(Connection& connection, const QString& code)
{
    bool ok = false;
    // A code that does not convert to a whole number, such as "1a" or an empty string, returns
    // nothing without querying.
    const qint64 number = code.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Bound as a number, so "007" finds entity 7.
    Cursor c = connection.query(kEntityColumns + QStringLiteral("where empresa = ?"), {number});
    std::optional<EntityRow> row;
    if (c.next())
        row = entityFrom(c);
    c.close();
    return row;
}

QList<EntityRow> allEntities(Connection& connection)
{
    Cursor c = connection.query(kEntityColumns + QStringLiteral("order by NOME"));
    QList<EntityRow> rows;
    while (c.next())
        rows << entityFrom(c);
    return rows;
}

std::optional<DestinationRow> findDestination(Connection& connection, const QString& entity,
                                              const QString& code)
{
    // A code longer than the column matches nothing instead of failing with a truncation error.
    const BoundCondition typed = typedTextCondition(QStringLiteral("Cod"), TextMatch::Equals, code);
    // The entity is bound first and typed.params after it, matching the placeholder order:
    // "empresa = ?" comes before typed.sql.
    Cursor c = connection.query(
        QStringLiteral("select cod, desti, empresa from destino where empresa = ? and ") +
            typed.sql,
        SqlParams{entity} + typed.params);
    std::optional<DestinationRow> row;
    if (c.next())
        row = destinationFrom(c);
    c.close();
    return row;
}

QList<DestinationRow> destinationsOf(Connection& connection, const QString& entity)
{
    // Sorted by code, then by name.
    Cursor c = connection.query(
        QStringLiteral(
            "SELECT   COD, DESTI, EMPRESA FROM   DESTINO WHERE   EMPRESA = ? order by 1,2 "),
        {entity});
    QList<DestinationRow> rows;
    while (c.next())
        rows << destinationFrom(c);
    return rows;
}

bool needsDestination(const QString& entity)
{
    // Compared as text, so "01" needs a destination here, although pickDestination treats "01" and
    // "1" as the same entity.
    return entity != QLatin1String("1");
}

QString DestinationPick::note() const
{
    // Given and None yield an empty note, because a given code was typed by the user and None took
    // no unit.
    switch (source) {
    case Source::Remembered:
        return QStringLiteral(u"Unidade Destino %1 - %2 (a última escolhida para a entidade)")
            .arg(code, name);
    case Source::OnlyOne:
        return QStringLiteral(u"Unidade Destino %1 - %2 (a única da entidade)").arg(code, name);
    case Source::Given:
    case Source::None:
        break;
    }
    return {};
}

DestinationPick pickDestination(Connection& connection, const QString& entity,
                                const std::optional<QString>& given,
                                const QString& rememberedEntity,
                                const QString& rememberedDestination)
{
    DestinationPick pick;
    // Records the source and the row's code and name; a caller may overwrite the code afterwards.
    auto take = [&](const DestinationRow& row, DestinationPick::Source source) {
        pick.source = source;
        pick.code = row.COD;
        pick.name = row.DESTI;
    };
    if (given) {
        // Given blank, the run goes without one, as the form's empty box does.
        if (given->trimmed().isEmpty()) {
            // The blank text is kept as the code, the source stays None and no lookup is made.
            pick.code = *given;
            return pick;
        }
        if (const auto row = findDestination(connection, entity, *given)) {
            take(*row, DestinationPick::Source::Given);
            pick.code = *given; // as typed, as the form's box keeps it
        } else {
            pick.problem = QStringLiteral(u"Unidade Destino não encontrada para a entidade %1: %2")
                               .arg(entity, *given);
        }
        return pick;
    }
    // The remembered entity is compared as a number: "01" in the file is entity 1.
    bool rememberedOk = false;
    bool entityOk = false;
    // Both sides are trimmed before conversion; for example remembered "01" and entity "1" both
    // give 1 and count as the same entity.
    const qint64 remembered = rememberedEntity.trimmed().toLongLong(&rememberedOk);
    const qint64 current = entity.trimmed().toLongLong(&entityOk);
    if (rememberedOk && entityOk && remembered == current &&
        !rememberedDestination.trimmed().isEmpty()) {
        // A remembered code that the entity no longer has falls through to the only-one rule, with
        // no problem set.
        if (const auto row = findDestination(connection, entity, rememberedDestination)) {
            take(*row, DestinationPick::Source::Remembered);
            return pick;
        }
    }
    // With zero or several destination units, and always for entity "1", the pick stays None with
    // an empty code and no problem.
    if (needsDestination(entity)) {
        const QList<DestinationRow> rows = destinationsOf(connection, entity);
        if (rows.size() == 1)
            take(rows.first(), DestinationPick::Source::OnlyOne);
    }
    return pick;
}

EntityChoice chooseEntity(const EntityRow& row)
{
    EntityChoice choice;
    choice.name = row.NOME;
    // Each optional is left unset when E_VAZIO reports its field, so the caller keeps what it had.
    if (!E_VAZIO(row.NOME_AUTORID))
        choice.responsibleName = row.NOME_AUTORID;
    if (!E_VAZIO(row.CPF_AUTORID))
        choice.cpf = SO_NUMEROS(row.CPF_AUTORID);
    if (!E_VAZIO(row.CODAUDESP))
        choice.managingUnit = row.CODAUDESP;
    return choice;
}

} // namespace sigfis
