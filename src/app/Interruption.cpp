/*
 * Turns SIGINT and SIGTERM into a stop request that one waiting thread handles. The flag, the
 * count of live Work objects and the callback are shared with that thread; the callback is guarded
 * by the mutex. handleSignals must run before other threads start, so they inherit the blocked
 * mask.
 */
#include "app/Interruption.h"

#include "app/db/Connection.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace sigfis::interruption {
namespace {

std::atomic<bool> requested_{false};
// Live Work objects: none at the first signal with no callback ends the process, and while any
// remain the statements keep being interrupted.
std::atomic<int> work_{0};
std::mutex mutex_;
std::function<void(int)> onRequest_;
// Guarded by mutex_; a later handleSignals call only replaces the callback.
bool started_ = false;

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void waitForSignals()
{
    const sigset_t set = stopSignals();
    bool seen = false;
    for (;;) {
        int signal = 0;
        // On failure, waits again.
        if (sigwait(&set, &signal) != 0)
            continue;
        std::function<void(int)> callback;
        {
            // The callback is copied under the lock and called outside it, so handleSignals can
            // replace it meanwhile.
            std::lock_guard lock(mutex_);
            callback = onRequest_;
        }
        // The status is 128 plus the number: SIGINT (2) gives 130, SIGTERM (15) gives 143. _exit
        // runs no destructors or atexit handlers.
        if (seen || (work_.load() == 0 && !callback))
            _exit(128 + signal);
        seen = true;
        request();
        if (callback)
            callback(signal);
        // A statement started after the first interruption (the run moving on to its next
        // step before it sees the flag) is interrupted as well.
        std::thread([] {
            while (work_.load() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                interruptAllStatements();
            }
        }).detach();
    }
}

} // namespace

void handleSignals(std::function<void(int signal)> onRequest)
{
    std::lock_guard lock(mutex_);
    onRequest_ = std::move(onRequest);
    if (started_)
        return;
    started_ = true;
    const sigset_t set = stopSignals();
    // Blocked before the waiter starts, so it inherits the mask; sigwait needs the signals
    // blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(waitForSignals).detach();
}

bool requested() noexcept
{
    return requested_.load(std::memory_order_relaxed);
}

void request()
{
    requested_.store(true);
    interruptAllStatements();
}

void clear()
{
    // Only the flag is reset; statements already interrupted stay interrupted.
    requested_.store(false);
}

Work::Work()
{
    ++work_;
}

Work::~Work()
{
    --work_;
}

int activeWork() noexcept
{
    return work_.load();
}

} // namespace sigfis::interruption
