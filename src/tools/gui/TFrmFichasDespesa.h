#pragma once

#include "frames/EditGridWindow.h"

class QDateEdit;

namespace sigfis::gui {

// "Fichas de Despesa": the month in which each regular appropriation is sent to SIGFIS (its
// DT_INSERIR), changed one by one in the grid or all at once, saved by appropriation number.
class TFrmFichasDespesa : public EditGridWindow {
    Q_OBJECT
public:
    TFrmFichasDespesa(Connection& connection, LockCheck lockCheck, QWidget* parent = nullptr);

    // "Alterar Todas": every row takes the date of the box (nothing is written yet); an empty
    // box is refused with "Data Inválida!".
    void alterarTodas();
    // The date box, empty ("00/00/0000") at first.
    QDateEdit* edData = nullptr;
    QPushButton* btnAlterarTodas = nullptr;
    // The date chosen, or a null date when the box is empty.
    QDate chosenDate() const;

protected:
    void FormShow() override;
    CellLook cellLook(int row, int column, bool selected) const override;
    UserMessage savedMessage() const override;
};

} // namespace sigfis::gui
