#pragma once

#include "frames/EditGridWindow.h"
#include "mapping/MappingContext.h"

#include <memory>

class QComboBox;

namespace sigfis {
class Table;
}

namespace sigfis::gui {

// "Relacionamento da Receita Orçamentária": the court's revenue item of each regular revenue
// record, for every entity or one; F2 opens the court's items filtered on the record's
// classification.
class TFM9 : public EditGridWindow {
    Q_OBJECT
public:
    explicit TFM9(const MappingContext& context, QWidget* parent = nullptr);

    QComboBox* entityList() const { return cbEntidade_; }
    QPushButton* applyButton() const { return btnAplicar_; }
    const Table* courtItems() const { return court_.get(); }

    // "Aplicar": the records of the chosen entity (all with "<CONSOLIDADO>").
    void aplicar();
    // "Marcar Todos os Itens" / "Desmarcar Todos os Itens", then a save.
    void marcarTodos(bool mark);

protected:
    void FormShow() override;
    CellLook cellLook(int row, int column, bool selected) const override;
    QString descriptionText(int row) const override;
    UserMessage savedMessage() const override;
    QString countText(int count) const override;
    void functionKey(int key) override;

private:
    MappingContext context_;
    std::shared_ptr<const Table> court_;
    QComboBox* cbEntidade_ = nullptr;
    QPushButton* btnAplicar_ = nullptr;
};

} // namespace sigfis::gui
