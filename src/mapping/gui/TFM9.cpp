/*
 * Edits the revenue mapping, where each regular revenue record gets a court item code in COD_TCE.
 * FormShow reads the court's revenue specification file into court_ and fills the entity combo
 * from the database. It then loads the rows. "Aplicar" reloads the rows for the chosen entity.
 * court_ feeds the cell looks and the description panel, and both get null when the file is
 * missing. F2 opens the court's items for the current record's CODRE and NOMRE and writes the
 * chosen CODIGO into COD_TCE. The grid's context menu marks or unmarks every row and then saves.
 */
#include "mapping/gui/TFM9.h"

#include "app/AppError.h"
#include "data/ReferenceTables.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "mapping/CourtItems.h"
#include "mapping/CourtTables.h"
#include "mapping/RevenueMapping.h"
#include "mapping/gui/TFLReceita.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace sigfis::gui {

namespace {

EditWindowSetup revenueSetup()
{
    EditWindowSetup setup;
    setup.caption = QStringLiteral(u"   Relacionamento da Receita Orçamentária");
    setup.heading = QStringLiteral(u" Relacionamento da Receita Orçamentária");
    setup.saveText = QStringLiteral("&Salvar");
    setup.hints = {QStringLiteral(u"Setas de Direção = Navegação"),
                   QStringLiteral("F2 - para Relacionar Receitas do TCE")};
    setup.descriptionPanel = true;
    setup.statusBar = true;
    return setup;
}

} // namespace

TFM9::TFM9(const MappingContext& context, QWidget* parent)
    : EditGridWindow(revenueSetup(), mapping::revenueTable(), context.connection, context.lockCheck,
                     parent),
      context_(context)
{
    setObjectName(QStringLiteral("FM9"));

    // The window's one page in use.
    auto* pages = new QTabBar(this);
    pages->addTab(QStringLiteral(u"RECEITA ORÇAMENTÁRIA"));
    pages->setExpanding(false);
    // The cast needs the base window's layout to be a QVBoxLayout. Index 0 puts the tab bar above
    // everything the base class placed.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, pages);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 6, 8, 6);
    topLayout->addWidget(new QLabel(QStringLiteral(" Selecione a Entidade"), top));
    cbEntidade_ = new QComboBox(top);
    cbEntidade_->setObjectName(QStringLiteral("cbEntidade"));
    cbEntidade_->setMinimumWidth(320);
    topLayout->addWidget(cbEntidade_);
    btnAplicar_ = new QPushButton(QStringLiteral("Aplicar"), top);
    btnAplicar_->setObjectName(QStringLiteral("btnAplicar"));
    // With autoDefault off, the button is never made the default that Enter presses.
    btnAplicar_->setAutoDefault(false);
    topLayout->addWidget(btnAplicar_);
    auto* note = new QLabel(QStringLiteral("Preencha a Coluna Plano TCE"), top);
    note->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    topLayout->addSpacing(16);
    topLayout->addWidget(note);
    topLayout->addStretch();
    setTopWidget(top);
    connect(btnAplicar_, &QPushButton::clicked, this, &TFM9::aplicar);

    // With ActionsContextMenu, the grid's right-click menu lists exactly the two actions added
    // below.
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* mark = new QAction(QStringLiteral("Marcar Todos os Itens"), grid());
    auto* unmark = new QAction(QStringLiteral("Desmarcar Todos os Itens"), grid());
    grid()->addAction(mark);
    grid()->addAction(unmark);
    connect(mark, &QAction::triggered, this, [this] { marcarTodos(true); });
    connect(unmark, &QAction::triggered, this, [this] { marcarTodos(false); });
    resize(900, 600);
}

void TFM9::FormShow()
{
    const QString path = reference::filePath(context_.refbasFolder, reference::ESP_RECEITA);
    try {
        court_ = context_.courtTables->load(path, QStringLiteral("CODIGO"),
                                            mapping::itemFields(mapping::ItemKind::Revenue));
        // A missing file is not an error here. The message is shown, court_ stays null, and the
        // rows still load.
        if (!court_)
            showMessages({mapping::missingRevenueItemsMessage()});
    } catch (const AppError& error) {
        // Reset so the looks and descriptions never use a table from an earlier show.
        court_.reset();
        showError(error);
    }
    // A separate try lets a failure to list the entities be shown without stopping the rows from
    // loading.
    try {
        cbEntidade_->addItems(mapping::entityList(connection()));
        // Index -1 leaves no entity chosen, so Aplicar passes an empty optional until the user
        // picks one.
        cbEntidade_->setCurrentIndex(-1);
    } catch (const AppError& error) {
        showError(error);
    }
    loadRows(mapping::revenueSelect());
}

void TFM9::aplicar()
{
    std::optional<QString> chosen;
    if (cbEntidade_->currentIndex() >= 0)
        chosen = cbEntidade_->currentText();
    mapping::EntitySelection selection;
    try {
        selection = mapping::revenueSelectFor(chosen);
    } catch (const AppError& error) {
        showError(error);
        return;
    }
    // When revenueSelectFor answers with a message, that message is shown and the rows already in
    // the grid stay as they are.
    if (selection.message) {
        showMessages({*selection.message});
        return;
    }
    loadRows(selection.select);
}

void TFM9::marcarTodos(bool mark)
{
    // The open edit is posted first so markAll and the save work on the model's current values.
    postPendingEdit();
    mapping::markAll(rows(), mark); // a column the grid does not show
    // Every mark or unmark is saved straight away; there is no separate Save step.
    save();
}

CellLook TFM9::cellLook(int row, int column, bool selected) const
{
    return mapping::revenueCellLook(rows(), row, column, selected, court_.get());
}

QString TFM9::descriptionText(int row) const
{
    return mapping::revenueDescription(rows().text(row, u"COD_TCE"), court_.get());
}

UserMessage TFM9::savedMessage() const
{
    return mapping::revenueSavedMessage();
}

QString TFM9::countText(int count) const
{
    return mapping::revenueCountText(count);
}

void TFM9::functionKey(int key)
{
    if (key != Qt::Key_F2)
        return;
    const int row = currentRow();
    // Without a current row F2 does nothing, and no edit is posted.
    if (row < 0)
        return;
    postPendingEdit();
    TFLReceita lookup(
        context_,
        mapping::revenueItemLookup(rows().text(row, u"CODRE"), rows().text(row, u"NOMRE")), this);
    if (lookup.exec() != QDialog::Accepted)
        return;
    // Only a code actually read from the chosen row is written; otherwise COD_TCE keeps its value.
    if (const std::optional<QString> chosen = lookup.currentValue(u"CODIGO"))
        model()->setValue(row, u"COD_TCE", *chosen);
}

} // namespace sigfis::gui
