#pragma once

#include "reports/models/ModelFrame.h"

#include <QHash>
#include <QSet>

namespace sigfis {

class Connection;

// The register's pairs of the asset reports (models 11, 12 and 17) and of the stock reports
// (models 20 and 21).
QList<SignerRole> signersOfAssetModels();
QList<SignerRole> signersOfStockModels();

// The frame of an inventory report. Printed for one entity, every page shows that entity and its
// signers. Printed for every entity (entity 0), each page shows the entity of the rows printed on
// it: the frame's entity fields and signer fields are "{row:N}" placeholders, and each row
// carries `pageText(entity)` with the values they stand for.
struct InventoryFrame {
    ModelFrame frame;
    bool perRowEntity = false;
    QHash<int, QString> pageTexts;     // by entity
    QHash<int, QList<Signer>> signers; // by entity, for signature blocks inside the bands

    QString pageText(int entity) const
    {
        return perRowEntity ? pageTexts.value(entity) : QString();
    }
    QList<Signer> signersOf(int entity) const;
};

// The totals line of `columns` with its label ("A TRANSPORTAR/TOTAL") given room up to the
// first amount column, rather than the first column's width.
ReportRow inventoryTotals(const ReportColumns& columns, const QString& label,
                          ReportTotal::Scope scope);

// `entities`: the entities of the rows (used only when the context's entity is 0).
InventoryFrame loadInventoryFrame(Connection& connection, const ReportContext& context,
                                  const QSet<int>& entities, const QStringList& title,
                                  const QString& model, const QList<SignerRole>& roles);

} // namespace sigfis
