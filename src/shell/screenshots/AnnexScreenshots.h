#pragma once

#include <QString>

namespace sigfis {
class Connection;
struct ReportContext;
} // namespace sigfis

namespace sigfis::gui {

class TFrmPrincipalRJ;

// Writes the PDF of every report of the annex list that prints from the database (models 2, 5,
// 6, Quadro A, annex IX and the education payments) for `context` into `folder`, as their
// windows print them with their default options. Returns the files written.
QStringList writeAnnexReportPdfs(Connection& connection, const ReportContext& context,
                                 const QString& folder);

// Opens the annex list from the main window as "ANEXOS" does and saves pictures of it, of each
// report window and of the first page of each report's preview into `folder` (40 onwards).
void takeAnnexScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder);

} // namespace sigfis::gui
