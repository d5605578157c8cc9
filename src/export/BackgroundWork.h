#pragma once

#include "app/db/Connection.h"

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sigfis {

// Database work done on a thread of its own, on a second attachment of the run's database, so
// that it overlaps the statements of the run's own connection on another core (the export run's
// preloads). Jobs run one after another in the order they were posted; the caller waits for a
// job only where it needs what the job loaded.
//
// A job's error is thrown by wait(), as the job would have thrown it on the caller's own
// connection. When no second attachment can be opened, the jobs run on the caller's connection,
// inside wait(). Destruction drops the jobs not started, interrupts the statement of the one
// running and waits for the thread: nothing runs once the object is gone.
class BackgroundWork {
public:
    // What a job sees: the connection it runs on.
    class Context {
    public:
        explicit Context(Connection& connection) : connection_(connection) {}
        Connection& connection() { return connection_; }

    private:
        Connection& connection_;
    };
    using Job = std::function<void(Context&)>;
    using Ticket = qint64;

    // The second attachment is opened with the options of `connection`.
    explicit BackgroundWork(Connection& connection);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    Ticket post(Job job);
    // Returns once the job has run (running it here when the work has no attachment of its
    // own); throws the job's error.
    void wait(Ticket ticket);
    // Whether the jobs run on a second attachment (false until it is open, and when it failed).
    bool hasOwnAttachment() const;

private:
    void run();
    void runHere(Ticket ticket, std::unique_lock<std::mutex>& lock);

    Connection& ownerConnection_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<Ticket, Job>> queue_;
    std::map<Ticket, std::exception_ptr> errors_;
    Ticket posted_ = 0;
    Ticket finished_ = 0; // tickets below this one have run
    bool stopping_ = false;
    bool attached_ = false;
    bool noAttachment_ = false;     // the thread could not attach: wait() runs the jobs
    Connection* running_ = nullptr; // the thread's connection while a job runs on it
    Context here_{ownerConnection_};
    std::thread thread_;
};

} // namespace sigfis
