#pragma once

#include "export/ExportRun.h"

#include <QTreeWidget>

class QHBoxLayout;

namespace sigfis::gui {

// The status list of a run: one row per file as it begins, its state icon (the status code)
// and, once written, its records, date, size and note; a file generated with errors on a light
// red background.
class FileStatusList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { ColFile, ColTitle, ColRecords, ColDate, ColSize, ColStatus, ColBlank };

    explicit FileStatusList(QWidget* parent = nullptr);

    // A row for a file that begins, made current and scrolled to.
    void fileStarted(const FileStatusRow& row);
    // The final state and values of the last row, when it is that file's (false: it is not).
    bool fileFinished(const FileStatusRow& row);

    static FileState stateOf(const QTreeWidgetItem* item);
    static QIcon stateIcon(FileState state);
};

// The strip of the five states with their icons, shown below the list.
QHBoxLayout* fileStateLegend(QWidget* parent);

} // namespace sigfis::gui
