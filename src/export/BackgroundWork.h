#pragma once

#include "app/db/Connection.h"

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace sigfis {

// Database work of a writer done on a thread of its own, on a second attachment of the run's
// database, so that it overlaps the writer's own statement (the sort before its first row, the
// procedure behind it) on another core. Jobs run one after another in the order they were
// posted; the writer waits for a job only where it needs what the job loaded.
//
// A job's error is thrown by wait(), as the job would have thrown it on the writer's own
// connection. When no second attachment can be opened, the jobs run on the writer's connection,
// inside wait(). Destruction drops the jobs not started, interrupts the statement of the one
// running and waits for the thread: nothing runs once the object is gone.
class BackgroundWork {
public:
    // What a job sees: the connection it runs on, and a place for what its later jobs reuse
    // (prepared statements), released before that connection closes.
    class Context {
    public:
        explicit Context(Connection& connection) : connection_(connection) {}
        Connection& connection() { return connection_; }
        // The object of type T kept for the jobs of this work, made on first use. One work
        // keeps one type.
        template <typename T> T& kept()
        {
            if (!kept_)
                kept_ = std::make_shared<T>();
            return *static_cast<T*>(kept_.get());
        }
        void release() { kept_.reset(); }

    private:
        Connection& connection_;
        std::shared_ptr<void> kept_;
    };
    using Job = std::function<void(Context&)>;
    using Ticket = qint64;

    // `connection` is the writer's: the second attachment is opened with its options.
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

    Connection& writerConnection_;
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
    Context here_{writerConnection_};
    std::thread thread_;
};

} // namespace sigfis
