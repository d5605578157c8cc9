/*
 * Declares the annex IX options window. Its widgets and handlers are public, so code outside the
 * class can reach them. It keeps its own copy of the context, whose connection pointer it does not
 * own.
 */
#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace sigfis::gui {

// "Relação de Pagamentos Realizados" (annex IX).
class TFAnexo_IX : public ReportOptionsWindow {
    Q_OBJECT
public:
    // parent defaults to none, so the window can be built on its own.
    TFAnexo_IX(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QLineEdit* edGrupo = nullptr;
    QLineEdit* edVinculo = nullptr;
    QToolButton* btnVinculo = nullptr;
    QLineEdit* edConta = nullptr;
    QToolButton* btnConta = nullptr;
    QLabel* lblRecurso = nullptr;
    QDateEdit* edDataIni = nullptr;
    QDateEdit* edDataFim = nullptr;
    QCheckBox* chOrcamentaria = nullptr;
    QCheckBox* chExtra = nullptr;

    void btnVinculoClick();
    void btnContaClick();
    void edContaExit();
    void btnImprimirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A copy made at construction; the connection it points to must stay open while the window can
    // print.
    AnnexWindowContext context_;
};

} // namespace sigfis::gui
