#pragma once

#include "frames/EditGridWindow.h"
#include "mapping/MappingContext.h"

namespace sigfis::gui {

// "Relacionamento das Entidades Contábeis (VESK - SIGFIS)": the SIGFIS number of each
// accounting entity.
class TFSIGFISEntidade : public EditGridWindow {
    Q_OBJECT
public:
    explicit TFSIGFISEntidade(const MappingContext& context, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    CellLook cellLook(int row, int column, bool selected) const override;
    UserMessage savedMessage() const override;
};

} // namespace sigfis::gui
