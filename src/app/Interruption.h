#pragma once

#include <functional>

// SIGINT and SIGTERM as a request to stop. The Firebird client installs handlers of its own for
// them, which shut its attachments down under a running program; instead the signals are taken
// away from every thread and handed to one thread of ours, which sets a flag that long work
// checks, interrupts the statements running on every attachment and tells the program.
namespace sigfis::interruption {

// Blocks SIGINT and SIGTERM in the calling thread and starts the thread that waits for them.
// Call it first in main(), before any other thread starts (threads inherit the blocked set).
// On the first signal the flag is set, running statements are interrupted and `onRequest` is
// called on the signal thread. Without `onRequest` and with no `Work` alive, or on a second
// signal, the process ends at once with status 128 + the signal's number, as it would without
// a handler.
void handleSignals(std::function<void(int signal)> onRequest = {});

// Whether a stop was requested. Cheap enough to ask once per row.
bool requested() noexcept;
// What a signal does: sets the flag and interrupts the statements running on every attachment
// (again every 100 ms while some Work is alive, so a statement started just after is
// interrupted too).
void request();
// Forgets a request (a test runs several).
void clear();

// Work that stops cleanly on a request (an export run) while this object lives.
class Work {
public:
    Work();
    ~Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
};
// How many Work objects are alive.
int activeWork() noexcept;

} // namespace sigfis::interruption
