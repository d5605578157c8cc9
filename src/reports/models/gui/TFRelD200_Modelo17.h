#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QPlainTextEdit;

namespace sigfis::gui {

// "BENS PATRIMONIAIS - Termo de Baixa Definitiva (Modelo 17)": the "Tendo em vista:" text, kept
// in the year's data folder, and the term of the month's write-offs.
class TFRelD200_Modelo17 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo17(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* mmTexto = nullptr;
    QPushButton* btnSalvar = nullptr;

    void btnSalvarClick();
    void btnImprimirClick();

private:
    QStringList lines() const;

    AnnexWindowContext context_;
};

} // namespace sigfis::gui
