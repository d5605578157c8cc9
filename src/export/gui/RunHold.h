#pragma once

#include <QMutex>
#include <QWaitCondition>

namespace sigfis::gui {

// Keeps a run at its next stop while the window shows a message of its own ("Cancelar" with
// errors logged): the user reads it before anything else the run has to say, and the run goes
// no further meanwhile. The window holds and releases; the run's thread waits at its stops.
class RunHold {
public:
    void hold()
    {
        QMutexLocker lock(&mutex_);
        held_ = true;
    }

    void release()
    {
        QMutexLocker lock(&mutex_);
        held_ = false;
        released_.wakeAll();
    }

    // On the run's thread.
    void waitWhileHeld()
    {
        QMutexLocker lock(&mutex_);
        while (held_)
            released_.wait(&mutex_);
    }

private:
    QMutex mutex_;
    QWaitCondition released_;
    bool held_ = false;
};

} // namespace sigfis::gui
