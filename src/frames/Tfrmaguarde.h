#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace sigfis::gui {

// The small borderless, slightly transparent window that says "Aguarde..." while a long
// operation keeps the program busy (printing, saving, preparing reports).
class Tfrmaguarde : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmaguarde(QWidget* parent = nullptr);

    // Without a known end the bar just shows that something is going on.
    void setProgress(int value, int maximum);

    QLabel* lbAguarde;
    QProgressBar* pbAguarde;
};

// Shows the wait window for as long as it lives, so that the window goes away on every way out
// of the operation, an error included:
//     const WaitWindowScope wait(this);
//     ...the long operation...
class WaitWindowScope {
public:
    explicit WaitWindowScope(QWidget* parent = nullptr);
    ~WaitWindowScope();
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;

    // Null only when its parent has already been destroyed.
    Tfrmaguarde* window() const { return window_; }

private:
    QPointer<Tfrmaguarde> window_;
};

} // namespace sigfis::gui
