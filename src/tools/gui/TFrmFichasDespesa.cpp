/*
 * Window for setting the month in which each regular appropriation is sent to SIGFIS, built on
 * EditGridWindow with the table description and select from DispatchDates. FormShow loads the rows
 * and sizes the columns. A panel below the grid holds a date box and the Alterar Todas button,
 * which sets every row's date in memory through changeAllDates inside a model change bracket. Cell
 * colours and the save confirmation come from DispatchDates; loading, editing and saving belong to
 * the base window.
 */
#include "tools/gui/TFrmFichasDespesa.h"

#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "tools/DispatchDates.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace sigfis::gui {

namespace {

// Captions and button texts handed to the base window; "&" marks the keyboard shortcut letter.
EditWindowSetup dispatchSetup()
{
    EditWindowSetup setup;
    setup.caption = QStringLiteral("Fichas de Despesa");
    setup.heading = QStringLiteral(u"   Relação de Fichas de Despesa [Dotação Orçamentária]");
    setup.saveText = QStringLiteral("&Salvar");
    setup.closeText = QStringLiteral("&Voltar");
    return setup;
}

// This is both the earliest date the box accepts and its initial value, so the box shows the
// special text "00/00/0000" and chosenDate maps the value to a null QDate.
const QDate kNoDate(1899, 12, 30);

} // namespace

TFrmFichasDespesa::TFrmFichasDespesa(Connection& connection, LockCheck lockCheck, QWidget* parent)
    : EditGridWindow(dispatchSetup(), tools::dispatchDatesTable(), &connection,
                     std::move(lockCheck), parent)
{
    setObjectName(QStringLiteral("FrmFichasDespesa"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlReferencia"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* label =
        new QLabel(QStringLiteral(u"Selecione a Referência que Deseja Importar no SIGFIS"), panel);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(label);
    edData = new QDateEdit(panel);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    // The lowest date stands for the empty box.
    edData->setMinimumDate(kNoDate);
    edData->setSpecialValueText(QStringLiteral("00/00/0000"));
    edData->setDate(kNoDate);
    layout->addWidget(edData);
    auto* note = new QGroupBox(panel);
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->addWidget(new QLabel(
        QStringLiteral(u"Altere a Coluna Data de Acordo com a Refêrencia que\nDeseja que a Ficha "
                       u"seja Exportada para o SIGFIS."),
        note));
    layout->addWidget(note);
    btnAlterarTodas = new QPushButton(QStringLiteral("Alterar Todas"), panel);
    btnAlterarTodas->setObjectName(QStringLiteral("btnAlterarTodas"));
    btnAlterarTodas->setAutoDefault(false);
    layout->addWidget(btnAlterarTodas);
    layout->addStretch();
    setWidgetBelowGrid(panel);
    connect(btnAlterarTodas, &QPushButton::clicked, this, &TFrmFichasDespesa::alterarTodas);
    resize(900, 560);
}

QDate TFrmFichasDespesa::chosenDate() const
{
    const QDate date = edData->date();
    // Returning a null date is what makes changeAllDates refuse the change with its invalid-date
    // warning.
    return date == kNoDate ? QDate() : date;
}

void TFrmFichasDespesa::FormShow()
{
    // The rows are reloaded each time the form is shown, before the widths are computed from their
    // contents.
    loadRows(tools::dispatchDatesSelect());
    // The form's widths, in characters (DATA, EMP., CATEC, CODLO, PROJATIV, FONCODIGO,
    // SUBFUNCAO, FUNCAO, PROGRAMA, ORGAO), widened where a code or title needs more.
    static const int widths[] = {14, 5, 12, 8, 8, 10, 11, 7, 10, 6};
    // Widths are scaled by the font's average character width, so they follow the grid's font.
    const int character = grid()->fontMetrics().averageCharWidth();
    QHeaderView* header = grid()->horizontalHeader();
    // The loop is capped at 10 because widths has ten entries; any further model columns keep
    // their default width.
    for (int column = 0; column < model()->columnCount() && column < 10; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        grid()->resizeColumnToContents(column);
        grid()->setColumnWidth(
            column, qMax(grid()->columnWidth(column) + 8, widths[column] * character + 12));
    }
}

void TFrmFichasDespesa::alterarTodas()
{
    // An edit still open in a cell is applied first, so its value is in the rows before every row
    // is changed.
    postPendingEdit();
    // changeAllDates works on rows() directly, so the model is told about the change around the
    // call; endChange runs even when the change is refused.
    model()->beginChange();
    const std::optional<UserMessage> refused = tools::changeAllDates(rows(), chosenDate());
    model()->endChange();
    // On refusal the warning is shown and focus returns to the date box, so the user can enter a
    // date.
    if (refused) {
        showMessages({*refused});
        edData->setFocus();
        return;
    }
    // After a successful change the last row is selected; with no rows, no row is selected.
    if (rows().rowCount() > 0)
        selectRow(rows().rowCount() - 1);
}

CellLook TFrmFichasDespesa::cellLook(int row, int column, bool selected) const
{
    // A cell counts as focused only when it is selected and lies in the grid column of the current
    // index; gridColumn turns the table column into the grid's column.
    const bool focusedCell =
        selected && grid()->currentIndex().column() == model()->gridColumn(column);
    return tools::dispatchDateCellLook(rows(), row, column, focusedCell);
}

UserMessage TFrmFichasDespesa::savedMessage() const
{
    return tools::datesSavedMessage();
}

} // namespace sigfis::gui
