/*
 * Shows the court's funding-source file as a list to choose from, loaded again through the shared
 * court-table loader at each show. A load error empties the grid and shows the error text. A null
 * result gives an empty grid and the missing-sources message. The caller reads the chosen row once
 * exec returns Accepted.
 */
#include "mapping/gui/TFLFonte.h"

#include "app/AppError.h"
#include "data/ReferenceTables.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"
#include "mapping/FundingSources.h"

namespace sigfis::gui {

namespace {

LookupSetup sourceLookupSetup()
{
    LookupSetup setup;
    setup.caption = QStringLiteral("SIGFIS - Fonte de Recurso");
    setup.heading = QStringLiteral(" FONTE DE RECURSO TCE - RJ");
    setup.columns = mapping::courtSourceColumns();
    return setup;
}

} // namespace

TFLFonte::TFLFonte(const MappingContext& context, QWidget* parent)
    : LookupWindow(sourceLookupSetup(), parent), context_(context)
{
    setObjectName(QStringLiteral("FLFonte"));
}

void TFLFonte::FormShow()
{
    std::shared_ptr<const Table> sources;
    try {
        sources = context_.courtTables->load(
            reference::filePath(context_.refbasFolder, reference::FONTE_RECURSO),
            QStringLiteral("CODIGO"), mapping::courtSourceFields());
    } catch (const AppError& error) {
        // The grid is emptied before the error is shown, so no rows from an earlier show stay
        // visible.
        showTable(nullptr, QString());
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    showTable(sources, QString());
    if (!sources)
        showMessage(mapping::missingCourtSourcesMessage());
}

} // namespace sigfis::gui
