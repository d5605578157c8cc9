#pragma once

class QCoreApplication;

namespace sigfis::gui {

// The program speaks Brazilian Portuguese whatever the machine's locale: Qt's own texts (the
// file, folder and print dialogs, the print preview, the context menus) from Qt's Portuguese
// translation, and dates, month and day names and numbers in the pt_BR locale. Call once,
// before the first window is made. False when Qt's translation is not installed (the dialogs
// then speak English; everything else still works).
bool installPortuguese(QCoreApplication& app);

} // namespace sigfis::gui
