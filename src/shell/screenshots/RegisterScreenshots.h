#pragma once

#include <QString>

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

class TFrmPrincipalRJ;

// Opens the register of responsible persons and the dispatch dates form from the main window as
// their menu items do, and the account and link searches as the reports will, and saves
// pictures of them (30-39) into `folder`. Nothing is saved to the database.
void takeRegisterScreenshots(TFrmPrincipalRJ& main, Connection& connection, const QString& folder);

} // namespace sigfis::gui
