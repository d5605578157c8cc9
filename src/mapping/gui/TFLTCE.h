#pragma once

#include "frames/LookupWindow.h"
#include "mapping/AccountMapping.h"
#include "mapping/MappingContext.h"

class QCheckBox;

namespace sigfis::gui {

// "SIGFIS - Elenco de Contas TCE - RJ": the court's chart of accounts, searched by description
// and, with "Usar Filtro (Conta)", kept to the accounts that start with the caller's prefix.
// Enter and a double click take only accounts that can receive postings; "&OK" takes the
// current row as it is.
class TFLTCE : public LookupWindow {
    Q_OBJECT
public:
    // `prefix`: the first character of the mapped account; `title`: the heading line.
    TFLTCE(const MappingContext& context, const QString& prefix, const QString& title,
           QWidget* parent = nullptr);

    QCheckBox* filterBox() const { return chFiltro_; }
    const QString& prefix() const { return prefix_; }
    // The current row of the list; every value empty when the list has none.
    mapping::CourtAccountChoice choice() const;

protected:
    void FormShow() override;
    CellLook cellLook(const Table& table, int position, int row, bool selected) const override;
    void chooseFromGrid() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the file again (parsed only when it changed) and filters it.
    void search(const QString& filter);

    MappingContext context_;
    QString prefix_;
    QCheckBox* chFiltro_ = nullptr;
};

} // namespace sigfis::gui
