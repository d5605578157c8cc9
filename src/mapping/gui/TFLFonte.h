#pragma once

#include "frames/LookupWindow.h"
#include "mapping/MappingContext.h"

namespace sigfis::gui {

// "SIGFIS - Fonte de Recurso": the court's funding sources, to choose one.
class TFLFonte : public LookupWindow {
    Q_OBJECT
public:
    explicit TFLFonte(const MappingContext& context, QWidget* parent = nullptr);

protected:
    void FormShow() override;

private:
    MappingContext context_;
};

} // namespace sigfis::gui
