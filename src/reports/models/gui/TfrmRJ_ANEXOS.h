#pragma once

#include "app/Paths.h"
#include "reports/models/ReportContext.h"

#include <QWidget>

class QComboBox;
class QTreeWidget;

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

// The annex list of Deliberação 200/96: the month and entity the documents are for, and the
// documents, each printed from the database or opened from the court's template.
class TfrmRJ_ANEXOS : public QWidget {
    Q_OBJECT
public:
    TfrmRJ_ANEXOS(Connection& connection, PathContext paths, QWidget* parent = nullptr);

    QComboBox* cboMes = nullptr;
    QComboBox* cboEntidade = nullptr;
    QTreeWidget* lvAnexos = nullptr;

    // The report context as the last click left it.
    const ReportContext& context() const { return context_; }
    // A click on entry `index` of the list.
    void lvAnexosClick(int index);
    // 1 until the entry has been opened, then 2.
    int entryState(int index) const;

private:
    void FormShow();
    void cboEntidadeChange();

    Connection& connection_;
    PathContext paths_;
    ReportContext context_;
};

} // namespace sigfis::gui
