/*
 * Edits the funding-source table in a grid and checks each row's court code against the court's
 * funding-source file in the reference folder. FormShow loads the rows first and then the court
 * list. The court list is kept in court_ and passed to the cell colouring and description
 * functions, which get null when the file could not be read. F2 posts any open edit and opens the
 * court's list. After it is accepted, the file is read again and the chosen CODIGO is written into
 * the current row's FONCODIGOTCE.
 */
#include "mapping/gui/TFFonte.h"

#include "app/AppError.h"
#include "data/ReferenceTables.h"
#include "frames/EditableTableModel.h"
#include "mapping/CourtTables.h"
#include "mapping/FundingSources.h"
#include "mapping/gui/TFLFonte.h"

namespace sigfis::gui {

namespace {

EditWindowSetup sourceSetup()
{
    EditWindowSetup setup;
    setup.caption = QStringLiteral("(VESK - SIGFIS)");
    setup.heading =
        QStringLiteral(u"  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SIGFIS");
    setup.hints = {QStringLiteral("F2 - Localizar o Código da Fonte de Recurso")};
    setup.descriptionPanel = true;
    return setup;
}

} // namespace

TFFonte::TFFonte(const MappingContext& context, QWidget* parent)
    : EditGridWindow(sourceSetup(), mapping::fundingSourceTable(), context.connection,
                     context.lockCheck, parent),
      context_(context)
{
    setObjectName(QStringLiteral("FFonte"));
    resize(820, 520);
}

void TFFonte::readCourtSources()
{
    // A load error resets court_, so the colouring and the description never use a table from an
    // earlier read; the error is shown and the window stays open.
    try {
        court_ = context_.courtTables->load(
            reference::filePath(context_.refbasFolder, reference::FONTE_RECURSO),
            QStringLiteral("CODIGO"), mapping::courtSourceFields());
    } catch (const AppError& error) {
        court_.reset();
        showError(error);
    }
    // The grid is repainted after every read, whether or not it worked, because each cell's look
    // depends on court_.
    model()->repaintAll();
    refreshDescription();
}

void TFFonte::FormShow()
{
    loadRows(mapping::fundingSourceSelect());
    // Without the court's file the window goes on: codes are then not checked.
    readCourtSources();
}

CellLook TFFonte::cellLook(int row, int column, bool selected) const
{
    return mapping::fundingSourceCellLook(rows(), row, column, selected, court_.get());
}

QString TFFonte::descriptionText(int row) const
{
    return mapping::fundingSourceDescription(rows().text(row, u"FONCODIGOTCE"), court_.get());
}

UserMessage TFFonte::savedMessage() const
{
    return mapping::fundingSourceSavedMessage();
}

void TFFonte::functionKey(int key)
{
    if (key != Qt::Key_F2)
        return;
    // The edit is posted before the modal list opens, so the value typed into the open cell
    // reaches the model first.
    postPendingEdit();
    TFLFonte lookup(context_, this);
    if (lookup.exec() != QDialog::Accepted)
        return;
    // Reading again refreshes court_, and with it the colours and description, before the chosen
    // code goes into the row.
    readCourtSources();
    const std::optional<QString> chosen = lookup.currentValue(u"CODIGO");
    const int row = currentRow();
    // Nothing is written when no row is current or the list gave no CODIGO.
    if (row >= 0 && chosen)
        model()->setValue(row, u"FONCODIGOTCE", *chosen);
}

} // namespace sigfis::gui
