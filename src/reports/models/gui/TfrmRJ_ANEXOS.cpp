/*
 * Shows the annex list window. A title panel holds the month combo and an optional entity combo.
 * Below it, a two-column tree has one row per annex entry, with a state icon and a picture icon
 * drawn at runtime. A click rebuilds the report context from year, month and entity, resolves the
 * data and refbas folders, creates the XLS subfolder and opens that entry's window. The row is
 * then marked as opened under kStateRole. The window deletes itself when closed.
 */
#include "reports/models/gui/TfrmRJ_ANEXOS.h"

#include "app/AppError.h"
#include "frames/UserDialogs.h"
#include "reports/models/AnnexList.h"
#include "reports/models/gui/AnnexEntries.h"
#include "reports/models/gui/AnnexWindows.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigfis::gui {

namespace {

// A custom role just past UserRole keeps each row's opened state. entryState reads it and
// lvAnexosClick writes it.
constexpr int kStateRole = Qt::UserRole + 1;

// Picture 0: a printed report; picture 3: a word-processor document.
QIcon itemPicture(int picture)
{
    // Draws a 16×16 page outline. The template picture adds a blue band with "W" and draws its
    // lines at y 8, 10 and 12. Any other picture gets green lines at y 3, 5, 7, 9, 11 and 13.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 0, 11, 15);
    if (picture == kAnnexPictureTemplate) {
        painter.fillRect(3, 1, 10, 5, QColor(0x2b, 0x57, 0x9a));
        painter.setPen(Qt::white);
        QFont font;
        font.setPixelSize(6);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(3, 0, 10, 7), Qt::AlignCenter, QStringLiteral("W"));
    }
    painter.setPen(picture == kAnnexPictureTemplate ? QColor(0x2b, 0x57, 0x9a)
                                                    : QColor(0x1f, 0x7a, 0x3a));
    for (int y = picture == kAnnexPictureTemplate ? 8 : 3; y < 14; y += 2)
        painter.drawLine(4, y, 11, y);
    return QIcon(pixmap);
}

// State 1: not opened yet; state 2: opened.
QIcon statePicture(int state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the opened state gets the green circle with a white tick. Every other value draws a
    // grey empty circle.
    if (state == kAnnexStateOpened) {
        painter.setBrush(QColor(0x2e, 0x9e, 0x4a));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 14, 14);
        QPen pen(Qt::white);
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    } else {
        painter.setBrush(QColor(0xdd, 0xdd, 0xdd));
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawEllipse(2, 2, 12, 12);
    }
    return QIcon(pixmap);
}

} // namespace

TfrmRJ_ANEXOS::TfrmRJ_ANEXOS(Connection& connection, PathContext paths, QWidget* parent)
    : QWidget(parent), connection_(connection), paths_(std::move(paths))
{
    setObjectName(QStringLiteral("frmRJ_ANEXOS"));
    setWindowTitle(QStringLiteral(u"Deliberação TCE-RJ Nº 200/96"));
    // The widget is destroyed when closed, so no outside pointer to it outlives the window.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setStyleSheet(QStringLiteral("#titlePanel { background: #1f3b5a; } "
                                        "#titlePanel QLabel { color: white; font-weight: bold; }"));
    auto* top = new QHBoxLayout(panel);
    top->addWidget(new QLabel(QStringLiteral(u" Mês de Referência "), panel));
    cboMes = new QComboBox(panel);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cboMes->addItems(monthListItems());
    top->addWidget(cboMes);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral(" Selecione a Entidade(Opcional) "), panel));
    cboEntidade = new QComboBox(panel);
    cboEntidade->setObjectName(QStringLiteral("cboEntidade"));
    cboEntidade->setMinimumWidth(260);
    top->addWidget(cboEntidade);
    top->addStretch();
    auto* title = new QLabel(QStringLiteral(u"      Deliberação TCE-RJ Nº 200/96"), panel);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    top->addWidget(title);

    lvAnexos = new QTreeWidget(this);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setColumnCount(2);
    lvAnexos->setHeaderHidden(true);
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAnexos->setAlternatingRowColors(true);
    QPalette colours = lvAnexos->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(233, 243, 233)); // 15332329
    lvAnexos->setPalette(colours);
    lvAnexos->setColumnWidth(0, 120);
    lvAnexos->setColumnWidth(1, 600);
    // Rows are added in annexEntries order, so a row's top-level index is its entry's index, which
    // lvAnexosClick relies on.
    for (const AnnexEntry& entry : annexEntries()) {
        auto* item = new QTreeWidgetItem(lvAnexos, {entry.caption, entry.description});
        item->setIcon(0, statePicture(kAnnexStateNotOpened));
        item->setIcon(1, itemPicture(entry.picture));
        item->setData(0, kStateRole, kAnnexStateNotOpened);
    }
    connect(lvAnexos, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvAnexosClick(lvAnexos->indexOfTopLevelItem(item)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(lvAnexos);
    // FormShow runs before cboEntidade is connected, so filling the combo does not call
    // cboEntidadeChange. The entity is set to 0 explicitly instead.
    FormShow();
    connect(cboEntidade, &QComboBox::currentIndexChanged, this, &TfrmRJ_ANEXOS::cboEntidadeChange);
}

void TfrmRJ_ANEXOS::FormShow()
{
    // The year comes from the database, while the month combo starts at the current calendar
    // month.
    context_.AnoATUAL = currentYear(connection_);
    cboMes->setCurrentIndex(QDate::currentDate().month() - 1);
    cboEntidade->addItems(entityListItems(connection_));
    cboEntidade->setCurrentIndex(0);
    context_.EntidadeRelatorio = 0;
}

void TfrmRJ_ANEXOS::cboEntidadeChange()
{
    // The entity is read back from the combo text through entityFromListItem.
    context_.EntidadeRelatorio = entityFromListItem(cboEntidade->currentText());
}

int TfrmRJ_ANEXOS::entryState(int index) const
{
    const QTreeWidgetItem* item = lvAnexos->topLevelItem(index);
    // A missing row gives 0, which is neither of the two states.
    return item ? item->data(0, kStateRole).toInt() : 0;
}

void TfrmRJ_ANEXOS::lvAnexosClick(int index)
{
    // Index -1 means no month is selected, and nothing opens.
    if (cboMes->currentIndex() < 0) {
        UserDialogs::showMessage(this, chooseMonthMessage());
        return;
    }
    // The context is rebuilt on each click, so changes in either combo take effect at the next
    // click.
    context_ =
        reportContextFor(context_.AnoATUAL, cboMes->currentText(), context_.EntidadeRelatorio);
    AnnexWindowContext windows;
    windows.connection = &connection_;
    windows.report = context_;
    try {
        windows.dataFolder = DEVOLVE_CAMINHO(QStringLiteral("D"), paths_);
        windows.refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), paths_);
        // mkpath also creates missing parent folders and succeeds if the folder already exists.
        QDir().mkpath(windows.dataFolder + QStringLiteral("XLS"));
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }

    const QList<AnnexEntry>& entries = annexEntries();
    // An out-of-range index shows the not-available message, after the folders have already been
    // resolved.
    if (index < 0 || index >= entries.size()) {
        UserDialogs::showMessage(this, reportNotAvailableMessage());
        return;
    }
    try {
        // An error raised while opening is shown, yet the row below is still marked as opened.
        entries[index].open(windows, this);
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
    QTreeWidgetItem* item = lvAnexos->topLevelItem(index);
    item->setData(0, kStateRole, kAnnexStateOpened);
    item->setIcon(0, statePicture(kAnnexStateOpened));
}

} // namespace sigfis::gui
