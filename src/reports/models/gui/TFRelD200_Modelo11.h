#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QRadioButton;

namespace sigfis::gui {

// "BENS PATRIMONIAIS - Arrolamento das Existências (Modelo 11)": the year and the page breaks.
class TFRelD200_Modelo11 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo11(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbAnterior = nullptr; // 31/12 of the previous year
    QRadioButton* rbAtual = nullptr;
    QCheckBox* chNovaPagina = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
