#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace sigfis::gui {

// "CONCILIAÇÃO BANCÁRIA  (Modelo 6)": one bank account, found by the account search, or all.
class TFRelD200_Modelo6 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo6(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QLineEdit* edConta = nullptr;
    QToolButton* btnPesquisa = nullptr;
    QLabel* lblEntidade = nullptr;
    QCheckBox* chTodas = nullptr;

    void btnPesquisaClick();
    void btnOKClick();
    // The report entity: the list's, or the account's once one was searched.
    int reportEntity() const { return entity_; }

private:
    AnnexWindowContext context_;
    int entity_ = 0;
};

} // namespace sigfis::gui
