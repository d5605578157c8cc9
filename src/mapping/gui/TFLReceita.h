#pragma once

#include "frames/LookupWindow.h"
#include "mapping/CourtItems.h"
#include "mapping/MappingContext.h"

namespace sigfis::gui {

// The court's revenue or expense specification items: a consult from the main menu, or the
// lookup of the revenue mapping (F2), which starts filtered on the record's classification.
class TFLReceita : public LookupWindow {
    Q_OBJECT
public:
    TFLReceita(const MappingContext& context, const mapping::ItemWindowSetup& setup,
               QWidget* parent = nullptr);

    const mapping::ItemWindowSetup& setup() const { return setup_; }
    // "Imprimir": the preview of the rows shown.
    void imprimir();

protected:
    void FormShow() override;
    CellLook cellLook(const Table& table, int position, int row, bool selected) const override;
    void chooseFromGrid() override;

private:
    // Reads the file again (only parsed when it changed) and filters on the search text.
    void search(bool reportMissing);

    MappingContext context_;
    mapping::ItemWindowSetup setup_;
};

} // namespace sigfis::gui
