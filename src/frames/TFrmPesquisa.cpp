/*
 * Builds the suite's lookup dialogs. The base class sets up a heading band, a read-only grid that
 * selects one row at a time, and Ok and Voltar buttons. Each subclass turns its records into rows
 * of text in the same order and keeps the records, so a grid row number indexes the stored list.
 * Ok and a double-click close the dialog only when a row is current, and chosen() maps that row
 * back to its record.
 */
#include "frames/TFrmPesquisa.h"

#include "frames/ListColours.h"
#include "frames/UserDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sigfis::gui {

TFrmPesquisa::TFrmPesquisa(const QString& title, const QString& heading, const QStringList& columns,
                           QWidget* parent)
    : QDialog(parent), grid_(new QTableWidget(this))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* band = new QLabel(heading, this);
    band->setObjectName(QStringLiteral("band"));
    // A fixed dark band with white bold text, set by style sheet so that it does not depend on the
    // palette.
    band->setStyleSheet(QStringLiteral("background: #1f3b5a; color: white; font-weight: bold; "
                                       "padding: 6px;"));
    layout->addWidget(band);

    grid_->setColumnCount(int(columns.size()));
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate gives the grid the alternating row colours and the colour of the chosen cell.
    grid_->setItemDelegate(new ListColoursDelegate(grid_, true));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    // A double-click makes its cell current first, so the dialog accepts the clicked row; with no
    // current row it stays open.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (chosenRow() >= 0)
            accept();
    });

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QStringLiteral("&Voltar"), QDialogButtonBox::RejectRole);
    // Ok does nothing while there is no current row, so an empty list can only be left with
    // Voltar.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (chosenRow() >= 0)
            accept();
    });
    // Voltar, or closing the window, rejects, and chosen() is then not needed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);
}

int TFrmPesquisa::chosenRow() const
{
    return grid_->currentRow();
}

void TFrmPesquisa::setRows(const QList<QStringList>& rows)
{
    // The row count is set before the items are placed. A row with fewer cells than columns leaves
    // the remaining cells empty.
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    grid_->resizeColumnsToContents();
    // Making the first cell current lets Ok accept at once. With an empty list the current row
    // stays −1.
    if (!rows.isEmpty())
        grid_->setCurrentCell(0, 0);
}

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(const QList<EntityRow>& entities, QWidget* parent)
    : TFrmPesquisa(QStringLiteral("Pesquisa de Entidades"), QStringLiteral(" PESQUISA ENTIDADES"),
                   {QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("SIGFIS")},
                   parent),
      entities_(entities)
{
    QList<QStringList> rows;
    for (const EntityRow& e : entities)
        rows << QStringList{e.EMPRESA, e.NOME, e.CODAUDESP};
    setRows(rows);
}

std::optional<EntityRow> TFrmPesquisaEmpresa::chosen() const
{
    const int row = chosenRow();
    // Rejects −1 (no current row) and any row beyond the stored list.
    if (row < 0 || row >= entities_.size())
        return std::nullopt;
    return entities_[row];
}

TFrmPesquisaDestino::TFrmPesquisaDestino(const QString& CodEntidade,
                                         const QList<DestinationRow>& destinations, QWidget* parent)
    : TFrmPesquisa(QStringLiteral("Pesquisa de Destinos da Entidade"),
                   QStringLiteral(" PESQUISA DESTINOS"),
                   {QStringLiteral(u"Código"), QStringLiteral("Nome da Unidade"),
                    QStringLiteral("Entidade")},
                   parent),
      destinations_(destinations)
{
    // The entity code is only kept as a dynamic property; nothing in this class reads it.
    setProperty("CodEntidade", CodEntidade);
    QList<QStringList> rows;
    for (const DestinationRow& d : destinations)
        rows << QStringList{d.COD, d.DESTI, d.EMPRESA};
    setRows(rows);
}

std::optional<DestinationRow> TFrmPesquisaDestino::chosen() const
{
    const int row = chosenRow();
    if (row < 0 || row >= destinations_.size())
        return std::nullopt;
    return destinations_[row];
}

UserMessage TFrmPesquisaDestino::noDestinationsMessage()
{
    // A warning message; the "\r\r" in the text separates its two paragraphs.
    return attentionMessage(
        UserMessage::Icon::Warning,
        QStringLiteral(u"Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > "
                       u"05.Cadastro Auxiliares > 0504.Cadastro de Unidades e Setores e insira "
                       u"uma UNIDADE para esta Empresa!!"));
}

} // namespace sigfis::gui
