/*
 * Lists the court's revenue or expense items from the file picked by setup_.kind, filtered on the
 * search box's text. The constructor puts setup_.searchText into the box before it connects
 * textChanged, so that text does not start a search of its own. FormShow then runs the first
 * search, which reports a missing or unreadable file. Later searches started by typing stay silent
 * on failure. The print button previews a report of the rows currently shown.
 */
#include "mapping/gui/TFLReceita.h"

#include "app/AppError.h"
#include "data/ReferenceTables.h"
#include "frames/ReportEngine.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"

#include <QLineEdit>
#include <QPushButton>

namespace sigfis::gui {

namespace {

LookupSetup itemLookupSetup(const mapping::ItemWindowSetup& setup)
{
    LookupSetup lookup;
    lookup.caption = setup.caption;
    lookup.heading = setup.heading;
    lookup.columns = mapping::itemColumns();
    lookup.searchBox = true;
    lookup.searchHint = QStringLiteral("(Digite o Código para Localizar o Item)");
    lookup.printButton = true;
    return lookup;
}

} // namespace

TFLReceita::TFLReceita(const MappingContext& context, const mapping::ItemWindowSetup& setup,
                       QWidget* parent)
    : LookupWindow(itemLookupSetup(setup), parent), context_(context), setup_(setup)
{
    setObjectName(QStringLiteral("FLReceita"));
    // This has to come before the connect below; otherwise setting the text would run a search
    // before the window is shown.
    searchBox()->setText(setup_.searchText);
    connect(searchBox(), &QLineEdit::textChanged, this, [this] { search(false); });
    connect(printButton(), &QPushButton::clicked, this, &TFLReceita::imprimir);
}

void TFLReceita::FormShow()
{
    search(true);
}

void TFLReceita::search(bool reportMissing)
{
    const QString path =
        reference::filePath(context_.refbasFolder, mapping::itemFileName(setup_.kind));
    std::shared_ptr<const Table> items;
    try {
        items = context_.courtTables->load(path, QStringLiteral("CODIGO"),
                                           mapping::itemFields(setup_.kind));
        // A null table counts as an error only on the first search. While typing, it just leaves
        // the grid empty.
        if (!items && reportMissing)
            throw AppError(QStringLiteral(u"Não foi possível abrir o arquivo \"%1\".").arg(path));
    } catch (const AppError& error) {
        showTable(nullptr, QString());
        if (reportMissing)
            showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    // The filter is rebuilt from the kind and the box's current text on every search, so clearing
    // the box gives the unfiltered filter for that kind.
    showTable(items, mapping::itemFilter(setup_.kind, searchBox()->text()));
}

CellLook TFLReceita::cellLook(const Table& table, int position, int row, bool selected) const
{
    return mapping::itemCellLook(table.text(position, u"TIPO"), row, selected);
}

void TFLReceita::chooseFromGrid()
{
    // Choosing from the grid closes the dialog as Accepted only when setup_.lookup is set; as a
    // consult, the window stays open.
    if (setup_.lookup)
        accept();
}

void TFLReceita::imprimir()
{
    // With no table shown, rows() is null and nothing is printed.
    if (const Table* shown = rows())
        previewReport(mapping::itemTableReport(*shown, setup_.kind), this);
}

} // namespace sigfis::gui
