#pragma once

#include "app/db/Connection.h"

#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace sigfis {

namespace detail {
struct WorkerShared;
}

// The one way this program runs database work in the background: a thread that owns the
// attachment it runs its jobs on (opened on the thread, closed on it), running the jobs posted
// to it one after another in the order they were posted. Each job gets a context with its
// connection, a way to report progress and the worker's cancel flag; each post gives back a
// ticket whose wait() returns the job's result or throws its error as the job threw it.
//
// Where the attachment comes from:
// - from a connection's options (`Worker(options)`): when it cannot be opened, every job fails
//   with the error the attach gave;
// - another attachment of the caller's connection (`Worker(connection, Fallback::...)`): when
//   it cannot be opened, the jobs either fail the same way or, with RunInWait, run on the
//   caller's own connection inside the caller's wait() (the caller is not using it then);
// - a connection lent by the caller (`Worker::onLent`), which the caller leaves alone while
//   the worker lives.
//
// cancel() interrupts the statement running and drops the jobs not started (their tickets throw
// Worker::Cancelled). Destruction cancels and waits for the thread: nothing runs once the worker
// is gone, and a ticket kept longer still answers.
class Worker {
public:
    struct Cancelled : std::exception {
        const char* what() const noexcept override { return "work cancelled"; }
    };

    class Context {
    public:
        Connection& connection() { return connection_; }
        // Calls the worker's progress handler, on the worker's thread.
        void progress(qint64 done, qint64 total = -1) const;
        bool cancelled() const;

    private:
        friend class Worker;
        friend struct detail::WorkerShared;
        Context(Connection& connection, detail::WorkerShared& shared)
            : connection_(connection), shared_(shared)
        {
        }
        Connection& connection_;
        detail::WorkerShared& shared_;
    };

    // What a posted job became; copies share it. Answers after the worker is gone.
    template <typename R> class Ticket {
        using Value = std::conditional_t<std::is_void_v<R>, char, R>;

    public:
        Ticket() = default;
        // Returns once the job has run (or was dropped); throws its error. Waiting again gives
        // the same answer.
        void wait() const { waitFor(); }
        // The job's result, once it has run; throws its error.
        const Value& get() const requires(!std::is_void_v<R>)
        {
            waitFor();
            return **result_;
        }
        bool isValid() const { return shared_ != nullptr; }

    private:
        friend class Worker;
        void waitFor() const;
        std::shared_ptr<detail::WorkerShared> shared_;
        qint64 number_ = -1;
        std::shared_ptr<std::optional<Value>> result_;
    };

    enum class Fallback { Fail, RunInWait };
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    using Job = std::function<void(Context&)>;

    explicit Worker(ConnectionOptions options, ProgressHandler progress = {});
    // Another attachment of `connection`, with its options.
    explicit Worker(Connection& connection, Fallback fallback = Fallback::Fail,
                    ProgressHandler progress = {});
    static std::unique_ptr<Worker> onLent(Connection& lent, ProgressHandler progress = {});
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <typename F> auto post(F&& job) -> Ticket<std::invoke_result_t<F&, Context&>>
    {
        using R = std::invoke_result_t<F&, Context&>;
        Ticket<R> ticket;
        ticket.result_ = std::make_shared<typename decltype(ticket.result_)::element_type>();
        ticket.shared_ = shared_;
        ticket.number_ =
            postJob([job = std::forward<F>(job), result = ticket.result_](Context& c) mutable {
                if constexpr (std::is_void_v<R>) {
                    job(c);
                    result->emplace('\0');
                } else {
                    result->emplace(job(c));
                }
            });
        return ticket;
    }

    // Interrupts the running statement and drops the jobs not started. Later posts run.
    void cancel();
    // Waits until the worker knows whether its attachment is open; true when it runs on one
    // (its own or the lent one).
    bool waitReady() const;

private:
    struct Lent {};
    Worker(Lent, Connection& lent, ProgressHandler progress);
    qint64 postJob(Job job);
    static void waitFor(detail::WorkerShared& shared, qint64 number);
    void start(std::function<Connection()> attach, Connection* lent = nullptr);

    std::shared_ptr<detail::WorkerShared> shared_;
    std::thread thread_;
};

template <typename R> void Worker::Ticket<R>::waitFor() const
{
    Worker::waitFor(*shared_, number_);
}

} // namespace sigfis
