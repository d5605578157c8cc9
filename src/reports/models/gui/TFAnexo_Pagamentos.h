/*
 * Declares the education-payments options window, with public widgets and print handler and its
 * own copy of the context.
 */
#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QDateEdit;

namespace sigfis::gui {

// "Relação de Pagamentos Realizados da Educação".
class TFAnexo_Pagamentos : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFAnexo_Pagamentos(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QDateEdit* edDataIni = nullptr;
    QDateEdit* edDataFim = nullptr;
    QCheckBox* chEducacao = nullptr;
    QCheckBox* chFundeb = nullptr;
    QCheckBox* chOrcamentaria = nullptr;
    QCheckBox* chExtra = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
