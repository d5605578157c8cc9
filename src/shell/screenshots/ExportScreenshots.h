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

// Call before the run starts: saves the export window in the middle of writing a large file
// (2 048 rows or more) as 03-export-running.png; a workspace without such a file gives none.
void watchRunForScreenshot(TfrmGeraArquivoTXT& form, QWidget& window, const QString& folder);

} // namespace sigfis::gui
