#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QRadioButton;

namespace sigfis::gui {

// " FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP (Modelo 18)": every movement of the month, or
// only the write-offs.
class TFRelD200_Modelo18 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo18(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbBaixados = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
