#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace sigfis::gui {

// "RELAÇÃO DE RESTOS A PAGAR  (Modelo 5)": processed or not, and the year.
class TFRelD200_Modelo5 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo5(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbSim = nullptr;
    QRadioButton* rbNao = nullptr;
    QLineEdit* edAno = nullptr;
    QCheckBox* chFiltro = nullptr;

    void edAnoExit();
    void chFiltroClick();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
