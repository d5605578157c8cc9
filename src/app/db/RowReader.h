#pragma once

#include "app/db/FirebirdApi.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sigfis::detail {

// Fetches the rows of an open result set on a thread of its own, up to a few megabytes ahead of
// the reader, so that the engine produces the next rows while the caller works on the current one.
// Rows come out in the order of the result set. A failed fetch is thrown by take() when the
// reader reaches it, after the rows before it. Destruction stops the thread (at most one fetch
// later) and waits for it; the result set stays open and belongs to the caller again.
class RowReader {
public:
    RowReader(Firebird::IResultSet* resultSet, size_t rowSize);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Swaps the next row into `row` (whose old bytes are reused); false after the last row.
    bool take(std::vector<unsigned char>& row);

private:
    struct Block {
        std::vector<std::vector<unsigned char>> rows;
        size_t count = 0;
    };
    void run();

    Firebird::IResultSet* resultSet_;
    size_t rowSize_;
    size_t blocksAhead_; // how many filled blocks may wait for the reader
    fb::Status status_;  // the thread's own: the attachment's may be in use by the caller

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> ready_;  // filled blocks, oldest first
    std::vector<Block> spare_; // blocks handed back, for their buffers
    bool ended_ = false;
    std::exception_ptr error_;
    std::atomic<bool> stopping_{false};

    Block current_; // the reader's block
    size_t taken_ = 0;
    std::thread thread_;
};

} // namespace sigfis::detail
