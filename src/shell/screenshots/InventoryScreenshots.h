#pragma once

#include <QString>
#include <QStringList>

namespace sigfis {
class Connection;
struct ReportContext;
} // namespace sigfis

namespace sigfis::gui {

class TFrmPrincipalRJ;

// Writes the PDF of each asset and stock report (models 11, 12 analytic and synthetic, 17, 18,
// 20 and 21) for `context` into `folder`, as their windows print them with their default options
// (model 21 with both types; model 17 with the text kept in `dataFolder`). Returns the files.
QStringList writeInventoryReportPdfs(Connection& connection, const ReportContext& context,
                                     const QString& folder, const QString& dataFolder);

// Saves pictures of the asset and stock report windows and of the first page of four of their
// previews into `folder` (60 onwards), on March of the year. Nothing is written to the year's
// data folder.
void takeInventoryScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder);

} // namespace sigfis::gui
