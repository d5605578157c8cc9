#pragma once

#include "reports/models/AnnexList.h"
#include "reports/models/gui/AnnexWindows.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace sigfis::gui {

// What choosing an entry does: prints the report or opens its window over `parent`, or opens
// the court's template. Errors are thrown as AppError for the list to show.
using AnnexOpener = std::function<void(const AnnexWindowContext& context, QWidget* parent)>;

struct AnnexEntry {
    QString caption;
    QString description;
    int picture = kAnnexPictureReport;
    QString templateFile; // "Modelo.01.doc" for the templates, empty for the reports
    AnnexOpener open;
};

// The documents of Deliberação 200/96, in the list's order. A new report model is its own
// files and one entry here.
const QList<AnnexEntry>& annexEntries();

// Copies the court's template to the user's folder the first time and opens the copy.
void openAnnexTemplate(const AnnexWindowContext& context, QWidget* parent, const QString& fileName);

} // namespace sigfis::gui
