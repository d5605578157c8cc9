/*
 * Builds the frame shared by the inventory reports. It holds the fixed signer roles of the asset
 * and stock models, a totals line sized for those reports, and per-entity page texts for a report
 * that covers every entity. loadInventoryFrame first loads the ordinary model frame for the
 * context's entity and returns it unchanged when that entity is not 0. For entity 0 it builds, for
 * each entity of the rows, a newline-joined text of name, address, CNPJ and each signer's three
 * fields. It then rewrites the frame's entity and signer fields as "{row:N}" placeholders that
 * index those lines, and pageText and signersOf return the per-entity values.
 */
#include "reports/models/InventoryFrame.h"

#include "app/db/Connection.h"

#include <QStringList>

namespace sigfis {

namespace {

constexpr int kFirstSignerLine = 3; // after name, address and CNPJ

QString placeholder(int line)
{
    return QStringLiteral("{row:%1}").arg(line);
}

} // namespace

QList<SignerRole> signersOfAssetModels()
{
    return {{QStringLiteral("Elaborado por"), QStringLiteral("ELABORADO"),
             QStringLiteral(u"RESPONSÁVEL PELOS BENS")},
            {QStringLiteral("Conferido por"), QStringLiteral("CONFERIDO"),
             QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO")},
            {QStringLiteral("Visto"), QStringLiteral("VISTO"),
             QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")}};
}

QList<SignerRole> signersOfStockModels()
{
    return {{QStringLiteral("Elaborado por"), QStringLiteral("ELABORADO"),
             QStringLiteral("RESP. PELOS BENS ALMOXARIFADO")},
            {QStringLiteral("Conferido por"), QStringLiteral("CONFERIDO"),
             QStringLiteral("COORD. GERAL ALMOXARIFADO")},
            {QStringLiteral("Visto"), QStringLiteral("VISTO"),
             QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")}};
}

// Finds the x position of the first column, in column order, that has an amount key, and stretches
// the label so it ends 1 mm before that column. Example: a label at 0 with the first amount at 148
// gets width 147. If no column has an amount, firstAmount stays 0 and the width is left as
// columns.totals set it.
ReportRow inventoryTotals(const ReportColumns& columns, const QString& label,
                          ReportTotal::Scope scope)
{
    ReportRow row = columns.totals(label, scope);
    double firstAmount = 0;
    for (const ReportColumn& column : columns.columns()) {
        if (!column.amount.isEmpty()) {
            firstAmount = column.xMm;
            break;
        }
    }
    // An empty row, or a label that starts at or past the first amount column, keeps its width.
    if (!row.texts.isEmpty() && firstAmount > row.texts.first().xMm)
        row.texts.first().widthMm = firstAmount - row.texts.first().xMm - 1;
    return row;
}

// For a single-entity report every entity gets the frame's own signers. In a per-row report, an
// entity missing from the hash gets an empty list.
QList<Signer> InventoryFrame::signersOf(int entity) const
{
    return perRowEntity ? signers.value(entity) : frame.signers;
}

InventoryFrame loadInventoryFrame(Connection& connection, const ReportContext& context,
                                  const QSet<int>& entities, const QStringList& title,
                                  const QString& model, const QList<SignerRole>& roles)
{
    InventoryFrame inventory;
    // The frame is loaded for the context's entity even when it is 0. The size of its signer list
    // then sets how many signer placeholders the loop at the end writes.
    inventory.frame =
        loadModelFrame(connection, context, context.EntidadeRelatorio, title, model, roles);
    if (context.EntidadeRelatorio != 0)
        return inventory;

    inventory.perRowEntity = true;
    for (const int entity : entities) {
        QStringList lines{Retorna_Entidade(connection, QStringLiteral("NOME"), entity),
                          Retorna_Entidade(connection, QStringLiteral("ENDERECO"), entity),
                          Retorna_Entidade(connection, QStringLiteral("CNPJ"), entity)};
        const QList<Signer> signers = loadSigners(connection, roles, entity, context.DataRef);
        for (const Signer& signer : signers)
            lines << signer.NOME << signer.MATRICULA << signer.CARGO;
        // A line break inside a value would shift the lines after it.
        for (QString& line : lines)
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The page text and the signer list are stored under the same entity key; pageText and
        // signersOf read them back by that key.
        inventory.pageTexts.insert(entity, lines.join(QLatin1Char('\n')));
        inventory.signers.insert(entity, signers);
    }
    ModelFrame& frame = inventory.frame;
    frame.entityName = placeholder(0);
    frame.entityAddress = placeholder(1);
    frame.entityCnpj = placeholder(2);
    for (qsizetype i = 0; i < frame.signers.size(); ++i) {
        const int line = kFirstSignerLine + int(i) * 3;
        frame.signers[i].NOME = placeholder(line);
        frame.signers[i].MATRICULA = placeholder(line + 1);
        frame.signers[i].CARGO = placeholder(line + 2);
    }
    return inventory;
}

} // namespace sigfis
