#pragma once

#include <QString>

class QWidget;

namespace sigfis::gui {

class TfrmGeraArquivoTXT;

// For looking at the program without a desktop (tcerj --screenshot): pictures of the whole
// screen with the export window's dialogs open over it, each closed again once saved. `form`
// has finished a run. Saves, in `folder`: the calendar of the mandate date, the folder dialog,
// the error report's preview with one of its tool tips, the print dialog, the import sequence
// and its printed preview at the second page.
void takeExportDialogScreenshots(TfrmGeraArquivoTXT& form, const QString& folder);

} // namespace sigfis::gui
