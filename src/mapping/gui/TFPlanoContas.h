#pragma once

#include "app/UserMessage.h"
#include "mapping/AccountMapping.h"
#include "mapping/MappingContext.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace sigfis::gui {

class AccountMappingModel;
class GridView;

// "Relacionamento do Plano de Contas": the court's account and sequence of every account of
// the suite's charts, chosen with F2 from the court's chart, saved account by account, and
// exported to or imported from an exchange file.
class TFPlanoContas : public QDialog {
    Q_OBJECT
public:
    explicit TFPlanoContas(const MappingContext& context, QWidget* parent = nullptr);
    ~TFPlanoContas() override;

    mapping::AccountMapping& mapping() { return mapping_; }
    AccountMappingModel* model() const { return model_; }
    GridView* grid() const { return grid_; }
    QLabel* headingLabel() const { return heading_; }
    QLabel* descriptionLabel() const { return description_; }
    QLabel* statusLabel() const { return status_; }
    QCheckBox* unrelatedBox() const { return chSemRelacionamento_; }
    QPushButton* saveButton() const { return btnSalvar_; }
    QPushButton* closeButton() const { return btnFechar_; }
    QPushButton* importButton() const { return btnImportar_; }
    QPushButton* exportButton() const { return btnExportar_; }

    int currentRow() const;
    void selectRow(int row);
    void postPendingEdit();

    // "&Salvar", with the wait window and its bar.
    void salvar();
    // "Exportar Relacionamento" / "Importar Relacionamento".
    void exportar();
    void importar();
    // F2 in the grid.
    void localizarConta();
    // "Mostrar Itens sem Relacionamento" ticked or cleared.
    void mostrarSemRelacionamento(bool only);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void refreshDescription();
    void refreshStatus();
    void showMessages(const UserMessages& messages);
    void showError(const QString& text);
    bool courtChartExists() const;

    MappingContext context_;
    mapping::AccountMapping mapping_;
    AccountMappingModel* model_ = nullptr;
    GridView* grid_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* chSemRelacionamento_ = nullptr;
    QPushButton* btnSalvar_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
    QPushButton* btnImportar_ = nullptr;
    QPushButton* btnExportar_ = nullptr;
    bool shown_ = false;
};

} // namespace sigfis::gui
