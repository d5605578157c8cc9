#pragma once

#include "reports/models/gui/AnnexWindows.h"

class QComboBox;
class QDateEdit;

namespace sigfis::gui {

// "QUADRO A - CONSOLIDADO": by period (two dates) or by the month of the list.
class TFRelD200_QuadroA : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_QuadroA(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QDateEdit* edDataIni = nullptr; // empty until a date is typed
    QDateEdit* edDataFim = nullptr;
    QComboBox* cboMes = nullptr;

    void btnImprimirClick();

private:
    AnnexWindowContext context_;
};

// A date box with a calendar that starts empty (its minimum date shows as blank).
QDateEdit* emptyDateEdit(QWidget* parent, const QDate& date = QDate());
QDate dateOf(const QDateEdit* edit);

} // namespace sigfis::gui
