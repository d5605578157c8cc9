#include "app/db/Worker.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace sigfis {
namespace detail {

struct WorkerShared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<qint64, Worker::Job>> queue;
    std::map<qint64, std::exception_ptr> errors; // by job number
    qint64 posted = 0;
    qint64 finished = 0;      // every job below this number has run (they run in order)
    std::set<qint64> dropped; // jobs ended without running
    bool stopping = false;
    bool ready = false;             // the thread knows whether it has its attachment
    bool attached = false;          // it has
    std::exception_ptr attachError; // it has not, and jobs fail with this
    Connection* caller = nullptr;   // RunInWait: the caller's connection, used inside wait()
    Connection* running = nullptr;  // the connection a job runs on, while it runs
    std::atomic<bool> cancelled{false};
    Worker::ProgressHandler progress;

    // Ends the jobs not started; `mutex` held.
    void dropQueued(std::exception_ptr why)
    {
        for (auto& [number, job] : queue) {
            errors[number] = why;
            dropped.insert(number);
        }
        queue.clear();
        changed.notify_all();
    }

    // Runs the next job on `connection`; `lock` held on entry and on return.
    void runNext(Connection& connection, std::unique_lock<std::mutex>& lock)
    {
        auto [number, job] = std::move(queue.front());
        queue.pop_front();
        running = &connection;
        // A job that starts was posted after any cancel: cancel() drops the queue.
        cancelled = false;
        lock.unlock();
        std::exception_ptr error;
        try {
            Worker::Context context(connection, *this);
            job(context);
        } catch (...) {
            error = std::current_exception();
        }
        // The job (and what it captured) goes on this thread, before the next one runs.
        job = nullptr;
        lock.lock();
        running = nullptr;
        if (error)
            errors[number] = error;
        finished = number + 1;
        changed.notify_all();
    }
};

} // namespace detail

void Worker::Context::progress(qint64 done, qint64 total) const
{
    if (shared_.progress)
        shared_.progress(done, total);
}

bool Worker::Context::cancelled() const
{
    return shared_.cancelled.load(std::memory_order_relaxed);
}

Worker::Worker(ConnectionOptions options, ProgressHandler progress)
    : shared_(std::make_shared<detail::WorkerShared>())
{
    shared_->progress = std::move(progress);
    start([options = std::move(options)] { return Connection::attach(options); });
}

Worker::Worker(Connection& connection, Fallback fallback, ProgressHandler progress)
    : shared_(std::make_shared<detail::WorkerShared>())
{
    shared_->progress = std::move(progress);
    if (fallback == Fallback::RunInWait)
        shared_->caller = &connection;
    start([&connection] { return connection.attachAnother(); });
}

Worker::Worker(Lent, Connection& lent, ProgressHandler progress)
    : shared_(std::make_shared<detail::WorkerShared>())
{
    shared_->progress = std::move(progress);
    start(nullptr, &lent);
}

std::unique_ptr<Worker> Worker::onLent(Connection& lent, ProgressHandler progress)
{
    return std::unique_ptr<Worker>(new Worker(Lent{}, lent, std::move(progress)));
}

void Worker::start(std::function<Connection()> attach, Connection* lent)
{
    thread_ = std::thread([shared = shared_, attach = std::move(attach), lent] {
        detail::WorkerShared& s = *shared;
        Connection own;
        Connection* connection = lent;
        if (attach) {
            try {
                own = attach();
                connection = &own;
            } catch (...) {
                std::lock_guard lock(s.mutex);
                s.ready = true;
                if (s.caller) {
                    // The caller runs the jobs itself, in wait().
                    s.changed.notify_all();
                    return;
                }
                s.attachError = std::current_exception();
            }
        }
        std::unique_lock lock(s.mutex);
        s.ready = true;
        s.attached = connection != nullptr;
        s.changed.notify_all();
        for (;;) {
            s.changed.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
            if (s.stopping)
                break;
            if (!connection) {
                s.dropQueued(s.attachError);
                continue;
            }
            s.runNext(*connection, lock);
        }
        lock.unlock();
        if (connection == &own) {
            try {
                own.close();
            } catch (const std::exception&) {
                // Only read from; the destructor lets go of it.
            }
        }
    });
}

Worker::~Worker()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->dropQueued(std::make_exception_ptr(Cancelled{}));
        if (shared_->running)
            shared_->running->cancelOperation();
    }
    shared_->changed.notify_all();
    thread_.join();
    // A job the caller was running in wait() has ended: wait() runs on the caller's thread.
}

qint64 Worker::postJob(Job job)
{
    std::lock_guard lock(shared_->mutex);
    const qint64 number = shared_->posted++;
    if (shared_->stopping) {
        shared_->errors[number] = std::make_exception_ptr(Cancelled{});
        shared_->dropped.insert(number);
    } else {
        shared_->queue.emplace_back(number, std::move(job));
    }
    shared_->changed.notify_all();
    return number;
}

void Worker::cancel()
{
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->dropQueued(std::make_exception_ptr(Cancelled{}));
    if (shared_->running)
        shared_->running->cancelOperation();
}

bool Worker::waitReady() const
{
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->ready; });
    return shared_->attached;
}

void Worker::waitFor(detail::WorkerShared& s, qint64 number)
{
    std::unique_lock lock(s.mutex);
    // With no attachment of its own and the caller's to fall back on, the jobs up to this one
    // run here.
    const auto runsHere = [&] { return s.ready && !s.attached && s.caller; };
    const auto done = [&] { return s.finished > number || s.dropped.count(number) > 0; };
    s.changed.wait(lock, [&] { return done() || runsHere(); });
    while (!done() && !s.queue.empty())
        s.runNext(*s.caller, lock);
    const auto error = s.errors.find(number);
    if (error != s.errors.end())
        std::rethrow_exception(error->second);
}

} // namespace sigfis
