#pragma once

#include "data/Table.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"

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

// The grid of the page: the short columns as wide as their texts, the error and its solution
// sharing the rest and wrapping, each row as tall as its texts; nothing is edited.
class ErrorLogGrid : public GridView {
    Q_OBJECT
public:
    explicit ErrorLogGrid(QWidget* parent = nullptr);

    void append(const ErrorEntry& entry) { model_->append(entry); }
    void clear() { model_->clear(); }
    int entryCount() const { return model_->rowCount(); }
    // Sizes columns and rows for the width the page has; call once it is on screen.
    void fitToPage();

private:
    ErrorLogModel* model_;
};

} // namespace sigfis::gui
