/*
 * Shows the entity-to-SIGFIS code table in the shared editable grid window. The base window gets
 * the caption, the table, the connection and the lock check. FormShow fills it from the entity
 * query, and each cell's colours and the message after a save come from the mapping layer.
 */
#include "mapping/gui/TFSIGFISEntidade.h"

#include "mapping/EntityMapping.h"

namespace sigfis::gui {

namespace {

EditWindowSetup entitySetup()
{
    EditWindowSetup setup;
    setup.caption = QStringLiteral(u"Relacionamento das Entidades Contábeis (VESK - SIGFIS)");
    setup.heading =
        QStringLiteral(u"  Relacionamento do Códigos da Entidade com os Códigos SIGFIS");
    return setup;
}

} // namespace

TFSIGFISEntidade::TFSIGFISEntidade(const MappingContext& context, QWidget* parent)
    : EditGridWindow(entitySetup(), mapping::entityTable(), context.connection, context.lockCheck,
                     parent)
{
    setObjectName(QStringLiteral("FSIGFISEntidade"));
    resize(720, 420);
}

void TFSIGFISEntidade::FormShow()
{
    loadRows(mapping::entitySelect());
}

// Unlike the unit window, the loaded rows are passed along with the row, the column and the
// selection.
CellLook TFSIGFISEntidade::cellLook(int row, int column, bool selected) const
{
    return mapping::entityCellLook(rows(), row, column, selected);
}

UserMessage TFSIGFISEntidade::savedMessage() const
{
    return mapping::entitySavedMessage();
}

} // namespace sigfis::gui
