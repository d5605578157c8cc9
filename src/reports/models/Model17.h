#pragma once

#include "app/UserMessage.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/InventoryFrame.h"

namespace sigfis {

class Connection;

// "TERMO DE BAIXA DEFINITIVA": the assets written off in the month, by unit and sub-unit.
struct Model17Row {
    int entity = 0;
    int unit = 0;
    QString unitName;
    int sector = 0;
    QString sectorName;
    QString account;
    QString plate;
    QString description;
    QDate date;    // of the write-off
    Decimal value; // the item's write-off movements of the month
};

struct Model17Content {
    QString month;       // "Mês de Março de 2011"
    QString declaration; // "Tendo em vista: " and the text
    QList<Model17Row> rows;
    QSet<int> entities;
};

// "TCERJMODELO17.txt" of the year's data folder (which ends with a separator).
QString model17TextPath(const QString& dataFolder);
// The lines of the "Tendo em vista:" text; none when the file is missing.
QStringList loadModel17Text(const QString& path);
// Replaces the file with `lines` as a whole (code page 1252, CR LF): a failed save leaves the
// previous file as it was. The message to show either way.
UserMessage saveModel17Text(const QString& path, const QStringList& lines);
// "Tendo em vista: " and the lines joined without separator, trimmed.
QString model17Declaration(const QStringList& lines);

Model17Content loadModel17(Connection& connection, const ReportContext& context,
                           const QStringList& text);
InventoryFrame loadModel17Frame(Connection& connection, const ReportContext& context,
                                const Model17Content& content);
ReportDescription buildModel17Report(const Model17Content& content, const InventoryFrame& frame);

} // namespace sigfis
