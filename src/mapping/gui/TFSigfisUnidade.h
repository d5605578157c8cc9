#pragma once

#include "frames/EditGridWindow.h"
#include "mapping/MappingContext.h"

namespace sigfis::gui {

// "Relacionamento das Unidades Orçamentárias (VESK - SIGFIS)": the SIGFIS number of each
// budget unit the year's data uses.
class TFSigfisUnidade : public EditGridWindow {
    Q_OBJECT
public:
    explicit TFSigfisUnidade(const MappingContext& context, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    CellLook cellLook(int row, int column, bool selected) const override;
    UserMessage savedMessage() const override;
};

} // namespace sigfis::gui
