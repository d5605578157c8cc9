#pragma once

#include "reports/models/Model21.h"
#include "reports/models/gui/AnnexWindows.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace sigfis::gui {

// "BENS EM ALMOXARIFADO - Demonst. Mensal das Operações  (Modelo 21)": the type, the month's
// amounts (editable, kept in MODELO21_RJ.XML) and their sums.
class TFRelD200_Modelo21 : public ReportOptionsWindow {
    Q_OBJECT
public:
    TFRelD200_Modelo21(const AnnexWindowContext& context, QWidget* parent = nullptr);

    QRadioButton* rbConsumo = nullptr;
    QRadioButton* rbPermanente = nullptr;
    QRadioButton* rbAmbos = nullptr;
    QLineEdit* edSaldoAnterior = nullptr;
    QLineEdit* edCompras = nullptr;
    QLineEdit* edDoacoes = nullptr;
    QLineEdit* edTransferencias = nullptr;
    QLineEdit* edDevolucoes = nullptr;
    QLineEdit* edRequisicao = nullptr;
    QLineEdit* edBaixas = nullptr;
    QLabel* lblEntradas = nullptr;
    QLabel* lblSaidas = nullptr;
    QLabel* lblEstoque = nullptr;
    QPushButton* btnSalvar = nullptr;

    Model21Type type() const { return type_; }
    const Model21Row& row() const { return row_; }

    void tipoClick(Model21Type type);
    void btnSalvarClick();
    void btnImprimirClick();

private:
    void showRow();
    void amountChanged();

    AnnexWindowContext context_;
    Model21Type type_ = Model21Type::None;
    Model21Row row_;
    bool filling_ = false;
};

// The text of an amount box and back ("1.234,56"); a text that is not an amount reads as 0.
QString model21AmountText(const Decimal& amount);
Decimal model21AmountValue(const QString& text);

} // namespace sigfis::gui
