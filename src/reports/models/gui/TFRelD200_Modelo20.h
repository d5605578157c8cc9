#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QRadioButton;

namespace sigfis::gui {

// " BENS EM ALMOXARIFADO - Arrolamento das Existências  (Modelo 20)": per unit or general.
class TFRelD200_Modelo20 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo20(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbUnidade = nullptr;
    QRadioButton* rbGeral = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
