#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QRadioButton;

namespace sigfis::gui {

// "BENS PATRIMONIAS - Demonstrativo de Movimentação (Modelo 12)": analytic or synthetic.
class TFRelD200_Modelo12 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo12(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbAnalitico = nullptr;
    QRadioButton* rbSintetico = nullptr;
    QCheckBox* chNovaPagina = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
