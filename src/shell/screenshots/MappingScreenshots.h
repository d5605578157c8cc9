#pragma once

#include <QString>

namespace sigfis::gui {

class TFrmPrincipalRJ;

// Opens every mapping window and court-item consult from the main window as the menu does, and
// saves a picture of each (and of the F2 lookups over their windows) into `folder`, plus the
// printed revenue item table as a PDF. For looking at the program without a desktop.
void takeMappingScreenshots(TFrmPrincipalRJ& main, const QString& folder);

} // namespace sigfis::gui
