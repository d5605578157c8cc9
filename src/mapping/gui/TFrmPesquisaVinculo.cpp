/*
 * Lets the user pick a link (vínculo) from a two-level tree in which group nodes, marked with
 * GroupRole, hold link nodes. carregar reads the links into links_ and rebuilds the tree. Each
 * change of the current item makes PEGA turn the node texts back into an index in links_.
 * confirmar accepts only when a link node is current and that index is valid, and chooseLink then
 * returns that row. The delegate paints groups and the selection in the suite's colours.
 */
#include "mapping/gui/TFrmPesquisaVinculo.h"

#include "app/AppError.h"
#include "app/GridRules.h"
#include "frames/EditGridWindow.h"
#include "frames/GridView.h"
#include "frames/UserDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigfis::gui {

namespace {
constexpr int kGroupColour = 7561779;
}

// The background is filled first, then the base class paints with the selected and focus states
// removed, so the style's own highlight never covers these colours. Group nodes are bold Arial
// whether selected or not, and a selected group shows light yellow with black text.
void LinkTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool group = index.data(TFrmPesquisaVinculo::GroupRole).toBool();
    QColor background;
    QColor text(Qt::black);
    if (selected) {
        background = suiteColour(colours::lightYellow);
    } else if (group) {
        background = suiteColour(kGroupColour);
        text = Qt::white;
    }
    if (group) {
        o.font.setFamily(QStringLiteral("Arial"));
        o.font.setBold(true);
    }
    // Unselected link nodes get no valid background and keep the view's own.
    if (background.isValid())
        painter->fillRect(o.rect, background);
    o.backgroundBrush = Qt::NoBrush;
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.palette.setColor(QPalette::Text, text);
    QStyledItemDelegate::paint(painter, o, index);
}

TFrmPesquisaVinculo::TFrmPesquisaVinculo(Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection)
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral(u"Pesquisa de Vínculos"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        makeTitlePanel(QStringLiteral(u"   PESQUISA CÓDIGO DE APLICAÇÃO (VÍNCULO)"), this));

    auto* search = new QHBoxLayout;
    search->setContentsMargins(8, 6, 8, 0);
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    search->addWidget(edPesquisa, 1);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    search->addWidget(btnPesquisar);
    layout->addLayout(search);

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderHidden(true);
    tree->setItemDelegate(new LinkTreeDelegate(tree));
    // Groups can't be collapsed and show no expand arrow, so every link stays visible under its
    // group.
    tree->setItemsExpandable(false);
    tree->setRootIsDecorated(false);
    tree->installEventFilter(this);
    layout->addWidget(tree, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    chkSomenteUsados =
        new QCheckBox(QStringLiteral("Mostrar somente Vinculos com ficha ou conta"), this);
    chkSomenteUsados->setObjectName(QStringLiteral("chkSomenteUsados"));
    // Checked before the toggled connection is made, so construction doesn't start a search.
    chkSomenteUsados->setChecked(true);
    bar->addWidget(chkSomenteUsados);
    bar->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // No button is auto-default, so Enter in the search box only searches through returnPressed,
    // and Enter in the tree reaches eventFilter instead of pressing a button.
    btnPesquisar->setAutoDefault(false);
    for (QPushButton* b : {btnConfirmar, btnCancelar}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmPesquisaVinculo::carregar);
    connect(edPesquisa, &QLineEdit::returnPressed, this, &TFrmPesquisaVinculo::carregar);
    connect(chkSomenteUsados, &QCheckBox::toggled, this, &TFrmPesquisaVinculo::carregar);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TFrmPesquisaVinculo::PEGA);
    connect(tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { itemClicked(item); });
    // A double click on a group is refused by confirmar like any other choice that isn't a link.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { confirmar(); });
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmPesquisaVinculo::confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 520);
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads; later shows keep the tree and the search text.
    if (shown_)
        return;
    shown_ = true;
    carregar();
}

bool TFrmPesquisaVinculo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirmar();
            // Consumed, so the tree doesn't also handle the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPesquisaVinculo::carregar()
{
    try {
        links_ =
            mapping::searchLinks(connection_, edPesquisa->text(), chkSomenteUsados->isChecked());
    } catch (const AppError& error) {
        // After a failed read the tree is rebuilt empty.
        links_.clear();
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    // Reset before the rebuild, since an old index would point into the old list.
    current_ = -1;
    // Signals stay blocked while the tree is cleared and filled, so currentItemChanged doesn't
    // call PEGA for items being deleted or added. With updates off, the tree repaints once at the
    // end.
    const QSignalBlocker block(tree);
    tree->setUpdatesEnabled(false);
    tree->clear();
    for (const mapping::LinkGroupNode& group : mapping::buildLinkTree(links_)) {
        auto* top = new QTreeWidgetItem(tree, QStringList{group.text});
        top->setData(0, GroupRole, true);
        for (qsizetype i = 0; i < group.links.size(); ++i) {
            auto* child = new QTreeWidgetItem(top, QStringList{group.links.at(i)});
            // Each link node keeps its group's row value for that position in Qt::UserRole; top
            // nodes carry the group flag instead.
            child->setData(0, Qt::UserRole, group.rows.at(i));
        }
    }
    tree->expandAll();
    // Nothing is current after a reload, so confirmar asks for a choice until the user picks a
    // link.
    tree->setCurrentItem(nullptr);
    tree->setUpdatesEnabled(true);
    tree->setFocus();
}

// Setting the first child current fires currentItemChanged, so PEGA then runs for that link.
void TFrmPesquisaVinculo::itemClicked(QTreeWidgetItem* item)
{
    // A group is not a choice: its first link is.
    if (item && item->data(0, GroupRole).toBool() && item->childCount() > 0)
        tree->setCurrentItem(item->child(0));
}

void TFrmPesquisaVinculo::PEGA()
{
    QTreeWidgetItem* item = tree->currentItem();
    // With no current item the user is asked to choose, and focus goes back to the tree.
    if (!item) {
        UserDialogs::showMessage(this, mapping::chooseLinkMessage());
        tree->setFocus();
        return;
    }
    // A group node leaves current_ as it was.
    if (item->data(0, GroupRole).toBool())
        return;
    // mapping::PEGA gets the text of the item just above (the group node, for a first link)
    // together with the link's own text. When it names a link, locateLink turns it into the index
    // in links_ that currentLink reads.
    QTreeWidgetItem* above = tree->itemAbove(item);
    const auto choice = mapping::PEGA(above ? above->text(0) : QString(), item->text(0));
    if (choice)
        current_ = mapping::locateLink(links_, *choice);
}

std::optional<mapping::LinkRow> TFrmPesquisaVinculo::currentLink() const
{
    // Any index outside links_, including the -1 set by carregar, counts as no choice.
    if (current_ < 0 || current_ >= links_.size())
        return std::nullopt;
    return links_.at(current_);
}

void TFrmPesquisaVinculo::confirmar()
{
    QTreeWidgetItem* item = tree->currentItem();
    // A link node can be current while current_ is still invalid, when PEGA found no match, so all
    // three tests are needed.
    if (!item || item->data(0, GroupRole).toBool() || !currentLink()) {
        UserDialogs::showMessage(this, mapping::chooseLinkMessage());
        tree->setFocus();
        return;
    }
    accept();
}

std::optional<mapping::LinkRow> chooseLink(Connection& connection, QWidget* parent)
{
    // The window lives until currentLink has been read, so the row comes from its own links_ list.
    TFrmPesquisaVinculo window(connection, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.currentLink();
}

} // namespace sigfis::gui
