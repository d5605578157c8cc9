#pragma once

#include "frames/EditGridWindow.h"
#include "mapping/MappingContext.h"

#include <memory>

namespace sigfis {
class Table;
}

namespace sigfis::gui {

// "(VESK - SIGFIS)": the court's code of each of the suite's funding sources; F2 opens the
// court's list.
class TFFonte : public EditGridWindow {
    Q_OBJECT
public:
    explicit TFFonte(const MappingContext& context, QWidget* parent = nullptr);

    // The court's list as last read; null when its file is missing.
    const Table* courtSources() const { return court_.get(); }

protected:
    void FormShow() override;
    CellLook cellLook(int row, int column, bool selected) const override;
    QString descriptionText(int row) const override;
    UserMessage savedMessage() const override;
    void functionKey(int key) override;

private:
    void readCourtSources();

    MappingContext context_;
    std::shared_ptr<const Table> court_;
};

} // namespace sigfis::gui
