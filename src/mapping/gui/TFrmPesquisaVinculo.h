#pragma once

#include "mapping/LinkTree.h"

#include <QDialog>
#include <QStyledItemDelegate>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

// Group nodes on the suite's dark green with white bold Arial; the selected node light yellow
// with black text.
class LinkTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// "Pesquisa de Vínculos": the application codes (vínculos) under their groups, as a tree; the
// link chosen is the current row of the window's links when it closes with OK.
class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(Connection& connection, QWidget* parent = nullptr);

    // Reads the links again (search text, the check box) and rebuilds the tree.
    void carregar();
    // PEGA: the selection changed; the link row it names becomes current.
    void PEGA();
    // "&Confirmar": closes with OK when a link is chosen, otherwise asks for one.
    void confirmar();

    const QList<mapping::LinkRow>& links() const { return links_; }
    // The link row that follows the tree's selection, or nothing.
    std::optional<mapping::LinkRow> currentLink() const;

    QLineEdit* edPesquisa = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTreeWidget* tree = nullptr;
    QCheckBox* chkSomenteUsados = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The role that marks a group node.
    static constexpr int GroupRole = Qt::UserRole + 1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void itemClicked(QTreeWidgetItem* item);

    Connection& connection_;
    QList<mapping::LinkRow> links_;
    int current_ = -1;
    bool shown_ = false;
};

// Opens the link search modally over `parent`; the link chosen with OK, or nothing.
std::optional<mapping::LinkRow> chooseLink(Connection& connection, QWidget* parent = nullptr);

} // namespace sigfis::gui
