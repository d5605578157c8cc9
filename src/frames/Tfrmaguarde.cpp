/*
 * Builds the borderless wait window and the scope object that shows it around a long operation.
 * The window's constructor lays out a bold centred label above a progress bar. WaitWindowScope
 * creates that window over its parent's top-level window, centres it, shows it and forces a paint
 * before returning, and its destructor hides and deletes it. Both the scope and setProgress pump
 * pending non-input events, so the window repaints while the caller keeps the event loop busy.
 */
#include "frames/Tfrmaguarde.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace sigfis::gui {

Tfrmaguarde::Tfrmaguarde(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmaguarde"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(0.85);
    setAutoFillBackground(true);

    lbAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
    QFont font = lbAguarde->font();
    font.setPointSize(14);
    font.setBold(true);
    lbAguarde->setFont(font);
    lbAguarde->setAlignment(Qt::AlignCenter);

    pbAguarde = new QProgressBar(this);
    pbAguarde->setTextVisible(false);
    // A range of 0 to 0 puts the bar in its busy mode, which lasts until setProgress gives it a
    // maximum.
    pbAguarde->setRange(0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->addWidget(lbAguarde);
    layout->addWidget(pbAguarde);
    setFixedSize(280, 90);
}

void Tfrmaguarde::setProgress(int value, int maximum)
{
    pbAguarde->setRange(0, maximum);
    pbAguarde->setValue(value);
    // Input events are excluded so the user cannot act on windows that are still busy; only paints
    // and other queued events run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitWindowScope::WaitWindowScope(QWidget* parent)
    : window_(new Tfrmaguarde(parent ? parent->window() : nullptr))
{
    // Centred over the window it belongs to, or on the screen.
    QRect over;
    if (parent)
        over = parent->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isValid())
        window_->move(over.center() - window_->rect().center());
    window_->show();
    window_->raise();
    // Painted now: the operation that follows keeps the event loop busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window_->repaint();
}

WaitWindowScope::~WaitWindowScope()
{
    // If the parent window was destroyed first, it took this window with it and the QPointer is
    // null, so nothing is hidden or deleted twice.
    if (window_) {
        window_->hide();
        delete window_.data();
    }
}

} // namespace sigfis::gui
