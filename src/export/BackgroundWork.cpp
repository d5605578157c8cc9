/*
 * Runs posted database jobs one at a time on a worker thread that opens its own attachment, and
 * hands each job's exception back to the caller through wait(). Every shared field is guarded by
 * mutex_, and each change is signalled on changed_. Tickets count up from zero, and finished_
 * marks how far the queue has run. When the worker cannot attach, it sets noAttachment_ and
 * returns, and each wait() then drains the queue itself on the owner's connection, up to the
 * ticket it asked for.
 */
#include "export/BackgroundWork.h"

namespace sigfis {

BackgroundWork::BackgroundWork(Connection& connection) : ownerConnection_(connection)
{
    // Started in the body, after every member has been built, because run() reads them at once.
    thread_ = std::thread([this] { run(); });
}

BackgroundWork::~BackgroundWork()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        // This only interrupts the statement in progress: the job still ends on the worker, and
        // join waits for it.
        if (running_)
            running_->cancelOperation();
    }
    changed_.notify_all();
    thread_.join();
}

BackgroundWork::Ticket BackgroundWork::post(Job job)
{
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = posted_++;
        queue_.emplace_back(ticket, std::move(job));
    }
    changed_.notify_all();
    return ticket;
}

void BackgroundWork::wait(Ticket ticket)
{
    std::unique_lock lock(mutex_);
    // Wakes when the ticket has been passed, or when the worker has given up attaching; in that
    // case runHere runs the queued jobs up to this ticket.
    changed_.wait(lock, [&] { return finished_ > ticket || noAttachment_; });
    if (finished_ <= ticket)
        runHere(ticket, lock);
    const auto error = errors_.find(ticket);
    if (error != errors_.end())
        std::rethrow_exception(error->second);
}

bool BackgroundWork::hasOwnAttachment() const
{
    std::lock_guard lock(mutex_);
    return attached_;
}

void BackgroundWork::runHere(Ticket ticket, std::unique_lock<std::mutex>& lock)
{
    while (finished_ <= ticket && !queue_.empty()) {
        auto [posted, job] = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released around each job so that post() can keep queueing; finished_
        // advances even when the job threw, so later waits are not held up.
        lock.unlock();
        std::exception_ptr error;
        try {
            job(here_);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error)
            errors_[posted] = error;
        finished_ = posted + 1;
    }
}

void BackgroundWork::run()
{
    Connection connection;
    try {
        connection = ownerConnection_.attachAnother();
    } catch (...) {
        // No second attachment (a server that refuses more, a database gone): the caller runs
        // the jobs itself, in wait().
        {
            std::lock_guard lock(mutex_);
            noAttachment_ = true;
        }
        changed_.notify_all();
        return;
    }
    Context context(connection);
    std::unique_lock lock(mutex_);
    attached_ = true;
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            break;
        auto [ticket, job] = std::move(queue_.front());
        queue_.pop_front();
        running_ = &connection;
        lock.unlock();
        std::exception_ptr error;
        try {
            job(context);
        } catch (...) {
            error = std::current_exception();
        }
        // The job (and what it captured) goes here, on this thread, before the next one runs.
        job = nullptr;
        lock.lock();
        running_ = nullptr;
        if (error)
            errors_[ticket] = error;
        finished_ = ticket + 1;
        changed_.notify_all();
    }
    running_ = nullptr;
    lock.unlock();
    try {
        connection.close();
    } catch (const std::exception&) {
        // Detaching a connection nobody waits for: the destructor lets go of it.
    }
}

} // namespace sigfis
