#include "frames/StopRequests.h"

#include "app/Interruption.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

namespace sigfis::gui {
namespace {

// On the window's thread: the window keeps handling events (a run waits on it at its
// synchronisation points) until the interrupted work has ended, then every event loop ends.
void quitWhenWorkHasStopped()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (interruption::activeWork() == 0)
            QCoreApplication::exit(1);
    });
    timer->start(50);
}

} // namespace

void quitOnStopSignals()
{
    interruption::handleSignals([](int signal) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            _exit(128 + signal);
        QMetaObject::invokeMethod(app, &quitWhenWorkHasStopped, Qt::QueuedConnection);
    });
}

} // namespace sigfis::gui
