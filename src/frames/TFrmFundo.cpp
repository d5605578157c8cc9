#include "frames/TFrmFundo.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <array>
#include <exception>

namespace sigfis::gui {
namespace {

std::array<TFrmFundo*, TFrmFundo::kLevels>& levels()
{
    static std::array<TFrmFundo*, TFrmFundo::kLevels> backdrops{};
    return backdrops;
}

// The desktop's work area; the whole screen when the work area is not known.
QRect workArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 800, 600);
    const QRect available = screen->availableGeometry();
    return available.isValid() && !available.isEmpty() ? available : screen->geometry();
}

// The window the backdrop dims: the dialog on screen when one is (a nested level), else the
// window the form belongs to, else the active one. Owned by it, the backdrop is kept above it by
// the window manager; without an owner a window manager may stack it below the main window.
QWidget* ownerFor(QDialog* form)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (form && form->parentWidget())
        return form->parentWidget()->window();
    return QApplication::activeWindow();
}

} // namespace

const QColor& TFrmFundo::colour()
{
    static const QColor grey(83, 83, 83);
    return grey;
}

TFrmFundo* TFrmFundo::atLevel(int level)
{
    return level >= 1 && level <= kLevels ? levels()[std::size_t(level - 1)] : nullptr;
}

TFrmFundo::TFrmFundo(int level, QDialog* form) : QDialog(ownerFor(form)), level_(level), form_(form)
{
    setObjectName(level == 1 ? QStringLiteral("TFrmFundo")
                             : QStringLiteral("TFrmFundo%1").arg(level));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(kOpacity);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour());
    setPalette(p);
    setGeometry(workArea());
    levels()[std::size_t(level - 1)] = this;
}

TFrmFundo::~TFrmFundo()
{
    levels()[std::size_t(level_ - 1)] = nullptr;
}

void TFrmFundo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Counted from the show rather than from the activation: a window manager may never
    // activate a frameless window, and the dialog must come all the same.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(delayMs(), this, &TFrmFundo::showForm);
    }
}

void TFrmFundo::showForm()
{
    int result = QDialog::Rejected;
    try {
        if (form_) {
            // The form belongs to the backdrop while it is shown, so that it stays above it.
            form_->winId();
            if (QWindow* window = form_->windowHandle())
                window->setTransientParent(windowHandle());
            form_->raise();
            result = form_->exec();
            if (form_)
                setProperty("tag", form_->property("tag"));
        }
    } catch (const std::exception&) {
        // A dialog that fails to show just takes its backdrop away.
        result = QDialog::Rejected;
    }
    done(result);
}

int MOSTRA_COM_FUNDO(QDialog* form)
{
    int level = 0;
    for (int i = 1; i <= TFrmFundo::kLevels && level == 0; ++i) {
        if (!TFrmFundo::atLevel(i))
            level = i;
    }
    if (level == 0 || !form)
        return 0;
    TFrmFundo backdrop(level, form);
    return backdrop.exec();
}

} // namespace sigfis::gui
