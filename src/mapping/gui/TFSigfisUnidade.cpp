/*
 * Edits the SIGFIS number of budget units in the shared editable grid window. On show it reads the
 * installation record, asks the mapping layer which unit codes the year's data uses, and loads
 * only those units. Cell colours and the saved message come from the mapping layer.
 */
#include "mapping/gui/TFSigfisUnidade.h"

#include "app/AppError.h"
#include "app/SuiteRecords.h"
#include "mapping/EntityMapping.h"

namespace sigfis::gui {

namespace {

EditWindowSetup unitSetup()
{
    EditWindowSetup setup;
    setup.caption = QStringLiteral(u"Relacionamento das Unidades Orçamentárias (VESK - SIGIFS)");
    setup.heading =
        QStringLiteral(u"  Relacionamento das Unidades Orçamentárias [Númeração Livre]");
    return setup;
}

} // namespace

TFSigfisUnidade::TFSigfisUnidade(const MappingContext& context, QWidget* parent)
    : EditGridWindow(unitSetup(), mapping::unitTable(), context.connection, context.lockCheck,
                     parent)
{
    setObjectName(QStringLiteral("FSigfisUnidade"));
    resize(760, 480);
}

void TFSigfisUnidade::FormShow()
{
    QStringList codes;
    try {
        const InstallationRecord installation = readInstallation(connection());
        // trimmed().toInt() gives 0 for an empty or non-numeric value, and that 0 then goes to
        // usedUnitCodes.
        codes = mapping::usedUnitCodes(connection(), installation.mexer.trimmed().toInt());
    } catch (const AppError& error) {
        // On a read error nothing is loaded.
        showError(error);
        return;
    }
    // With no unit codes in use the window says so instead of loading an empty grid.
    if (codes.isEmpty()) {
        showMessages({mapping::noUnitsMessage()});
        return;
    }
    loadRows([&](EditableTable& rows) { mapping::loadUnits(rows, connection(), codes); });
}

CellLook TFSigfisUnidade::cellLook(int row, int column, bool selected) const
{
    // The look depends only on the row and the selection, so every cell of a row shares one look.
    Q_UNUSED(column);
    return mapping::unitCellLook(row, selected);
}

UserMessage TFSigfisUnidade::savedMessage() const
{
    return mapping::unitSavedMessage();
}

} // namespace sigfis::gui
