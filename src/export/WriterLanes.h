#pragma once

// The export run writes its files on two lanes at once, each on an attachment of its own, so
// that the second core works while one file's rows are fetched. Whatever a writer would show the
// user (its statement, its progress, its logged errors) is kept with its turn until the run
// reaches it in the writers' order: the user sees the files one after another, as before, and
// the error log receives the entries in the same order.
//
// A turn writes its file under a staging name beside the final one; the run renames it into
// place when it reports the file, and deletes it when the file is never reported (a cancel or
// a failure of an earlier file), so the folder only ever holds what the run has reported.

#include "app/db/Worker.h"
#include "export/ErrorLog.h"
#include "export/ExportRun.h"
#include "export/RecordFile.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sigfis {

class Connection;
class WriterLanes;
struct WriterEntry;

// One writer's file: written on a lane, taken by the run in the writers' order.
class WriterTurn {
public:
    using PreloadWait = WriterState::PreloadWait;

    WriterTurn(const WriterEntry& entry, const Layout& layout, const RunValues& values,
               bool checkOnly, PreloadWait preloaded);
    ~WriterTurn();
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;

    const WriterEntry& entry() const { return entry_; }
    const Layout& layout() const { return layout_; }

    // What the run has not taken yet of what the writer showed.
    struct News {
        QStringList sql;          // the statement, as the "SQL dos Arquivos" page shows it
        qint64 rows = -1;         // the latest progress; -1 when none came
        QList<ErrorEntry> errors; // in the order the writer logged them
        bool finished = false;    // the writer has ended (written, or failed)
    };

    // Run by the run's thread, under the lanes' lock (see WriterLanes::take).
    News takeNews();

    // Valid once finished.
    std::exception_ptr error() const { return error_; }
    const QString& status() const { return status_; } // StatusArquivo: "1", "2" or "3"
    RecordFile& file() { return *file_; }

    // The staged file becomes the final one (none, for a month without its rows); or, for a
    // turn that is never reported, the staged file is deleted. Throws AppError naming the file.
    void commit();
    void discard();

private:
    friend class WriterLanes;
    // On a lane: writes the file. Never throws; an error is kept for the run.
    void run(Connection& connection, const std::atomic<bool>& abandon, WriterLanes& lanes);
    void write(Connection& connection, const std::atomic<bool>& abandon, WriterLanes& lanes);

    const WriterEntry& entry_;
    const Layout& layout_;
    const RunValues& values_;
    const bool checkOnly_;
    PreloadWait preloaded_;
    std::unique_ptr<RecordFile> file_;
    ErrorLog log_; // the writer's own entries; the run merges them into its log in order
    QString status_ = QStringLiteral("1");
    bool noData_ = false;
    std::exception_ptr error_;
    News news_; // guarded by the lanes' lock
};

// The lanes: workers that each write one turn at a time on their own attachment.
class WriterLanes {
public:
    // Lane 0 uses `connection` (the run's own); the others attach again when first needed.
    WriterLanes(Connection& connection, int lanes);
    // Abandons the turns still running and waits for every lane.
    ~WriterLanes();
    WriterLanes(const WriterLanes&) = delete;
    WriterLanes& operator=(const WriterLanes&) = delete;

    // Whether a lane is free to take a turn now.
    bool hasFreeLane();
    // Gives `turn` to a free lane; false when none is free (or none could attach).
    bool start(const std::shared_ptr<WriterTurn>& turn);
    // Waits until `turn` has something to show or has finished, or `timeout` has passed, and
    // takes what it has.
    WriterTurn::News take(WriterTurn& turn, std::chrono::milliseconds timeout);
    // The running turns stop at their next row and the lanes wait for the next turn; the
    // turns' results are left to the caller.
    void abandonAll();
    // Abandons the running turns and waits for every lane to end; the lanes' own attachments
    // are closed. Nothing runs on a lane afterwards.
    void stop();

private:
    friend class WriterTurn;
    struct Lane {
        // The first lane runs on the run's connection, which the run leaves to it; the others
        // on an attachment of their own.
        std::unique_ptr<Worker> worker;
        std::shared_ptr<WriterTurn> turn; // the turn it writes, until finished
        Worker::Ticket<void> written;     // the turn's job
        bool attachFailed = false;
    };
    bool isFree(const Lane& lane) const;
    // Called by a turn: something to show, or finished.
    void changed();

    Connection& first_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    std::atomic<bool> abandon_{false};
    bool stopping_ = false;
};

} // namespace sigfis
