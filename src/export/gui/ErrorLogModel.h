#pragma once

#include "app/gui/TableModel.h"
#include "data/Table.h"

namespace sigfis {
struct ErrorEntry;
}

namespace sigfis::gui {

// The grid of the page "Log de Erros": the entries of the run as they are logged, in the list
// colours, the chosen row light yellow. The solution is shown cut to its first 250 characters
// (CORRIGIR); its tool tip has it whole, and the other texts' tool tips theirs, where a narrow
// column cannot show them.
class ErrorLogModel : public TableModel {
    Q_OBJECT
public:
    enum Column { ColStatus, ColSeq, ColTipo, ColId, ColErro, ColCorrigir };

    explicit ErrorLogModel(QObject* parent = nullptr);

    void append(const ErrorEntry& entry);
    void clear();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Table entries_;
};

} // namespace sigfis::gui
