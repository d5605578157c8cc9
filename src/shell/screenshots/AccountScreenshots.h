#pragma once

#include <QString>

namespace sigfis::gui {

class TFrmPrincipalRJ;

// Opens the chart-of-accounts mapping and the spreadsheet tool from the main window as their
// menu items do and saves pictures of them (the mapping with its F2 lookup, filtered and not,
// and its view of unrelated accounts) into `folder`, numbered from 20. Nothing is saved to the
// database.
void takeAccountScreenshots(TFrmPrincipalRJ& main, const QString& folder);

} // namespace sigfis::gui
