/*
 * Shows the court's chart of accounts so one can be chosen for a line of the suite's chart. Each
 * search loads the chart file again and applies a filter built by courtAccountFilter from prefix_,
 * the search text and the checkbox. A missing or unreadable file empties the grid and shows an
 * error. Rows whose TIPO is "N" get their own colours. Choosing from the grid accepts only a row
 * whose TIPO is "S" and otherwise shows the refusal message. After exec, choice() gives the caller
 * the current row's CONTA, TIPO and SEQ.
 */
#include "mapping/gui/TFLTCE.h"

#include "app/AppError.h"
#include "data/ReferenceTables.h"
#include "frames/GridView.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace sigfis::gui {

namespace {

LookupSetup chartLookupSetup(const QString& title)
{
    LookupSetup setup;
    setup.caption = QStringLiteral("SIGFIS - Elenco de Contas TCE - RJ");
    setup.heading = title;
    setup.columns = {
        shownColumn(QStringLiteral("CONTA"), FieldType::Text, 20, QStringLiteral("CONTA")),
        shownColumn(QStringLiteral("DESCRICAO"), FieldType::Text, 120,
                    QStringLiteral(u"DESCRIÇÃO")),
        shownColumn(QStringLiteral("TIPO"), FieldType::Text, 1, QStringLiteral(u"LANÇ."), false,
                    ColumnAlign::Center),
        shownColumn(QStringLiteral("SEQ"), FieldType::Text, 10, QStringLiteral("SEQ.")),
    };
    setup.searchBox = true;
    return setup;
}

} // namespace

TFLTCE::TFLTCE(const MappingContext& context, const QString& prefix, const QString& title,
               QWidget* parent)
    : LookupWindow(chartLookupSetup(title), parent), context_(context), prefix_(prefix)
{
    setObjectName(QStringLiteral("FLTCE"));
    // The fixed-size hint keeps the dialog from being resized by its frame on Windows.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    chFiltro_ = new QCheckBox(QStringLiteral("Usar Filtro (Conta)"), this);
    chFiltro_->setObjectName(QStringLiteral("chFiltro"));
    // Beside the search box.
    if (auto* row = qobject_cast<QHBoxLayout*>(searchBox()->parentWidget()->layout()))
        row->addWidget(chFiltro_);

    // The box takes capitals only.
    connect(searchBox(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText below fires textChanged again with the uppercase text. That nested call finds
        // nothing to change and runs the search. The outer call returns, so each keystroke
        // searches once. Example: typing "a" sets "A", which searches with "A".
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the position is saved and put back to let
            // the user go on typing mid-text.
            const int cursor = searchBox()->cursorPosition();
            searchBox()->setText(upper);
            searchBox()->setCursorPosition(cursor);
            return;
        }
        search(mapping::courtAccountFilter(prefix_, text, chFiltro_->isChecked(), false));
    });
    connect(chFiltro_, &QCheckBox::toggled, this, [this](bool ticked) {
        // The checkbox uses the box's current text, so ticking and unticking filters what is
        // already typed.
        search(mapping::courtAccountFilter(prefix_, searchBox()->text(), ticked, true));
    });
    // Enter in the search box goes through chooseFromGrid, so the same TIPO "S" rule applies as
    // for the grid.
    connect(searchBox(), &QLineEdit::returnPressed, this, &TFLTCE::chooseFromGrid);
    // The filter below lets Up and Down leave the box for the neighbouring widgets.
    searchBox()->installEventFilter(this);
}

void TFLTCE::FormShow()
{
    // The first search uses an empty filter rather than one from courtAccountFilter, so the
    // checkbox has no effect until the text or the box changes.
    search(QString());
    searchBox()->setFocus();
}

void TFLTCE::search(const QString& filter)
{
    const QString path = reference::filePath(context_.refbasFolder, reference::PLANO_CONTAS);
    try {
        std::shared_ptr<const Table> chart =
            context_.courtTables->load(path, QStringLiteral("CONTA"), mapping::courtChartFields());
        // A null table from load means the file could not be opened. Throwing here sends it
        // through the same catch as a parse error.
        if (!chart)
            throw AppError(QStringLiteral(u"Não foi possível abrir o arquivo \"%1\".").arg(path));
        showTable(chart, filter);
    } catch (const AppError& error) {
        showTable(nullptr, QString());
        showMessage(attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

mapping::CourtAccountChoice TFLTCE::choice() const
{
    mapping::CourtAccountChoice chosen;
    // With no current position every field stays empty, so chooseFromGrid's TIPO test fails and
    // the refusal is shown.
    if (currentPosition()) {
        chosen.CONTA = currentValue(u"CONTA").value_or(QString());
        chosen.TIPO = currentValue(u"TIPO").value_or(QString());
        chosen.SEQ = currentValue(u"SEQ").value_or(QString());
    }
    return chosen;
}

CellLook TFLTCE::cellLook(const Table& table, int position, int row, bool selected) const
{
    // For rows of type N, the selection changes only the second colour, from white to light
    // yellow. All other rows use the plain list look.
    if (table.text(position, u"TIPO") == u"N")
        return CellLook{colours::teal, selected ? colours::lightYellow : colours::white};
    return listCellLook(ListStyle::List, row, selected);
}

void TFLTCE::chooseFromGrid()
{
    if (choice().TIPO == u"S") {
        accept();
        return;
    }
    showMessage(mapping::postingRefusedMessage());
}

bool TFLTCE::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchBox() && event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was checked as KeyPress.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    // All other keys and watched objects go to the base class.
    return LookupWindow::eventFilter(watched, event);
}

} // namespace sigfis::gui
