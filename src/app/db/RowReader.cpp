#include "app/db/RowReader.h"

#include <algorithm>
#include <utility>

namespace sigfis::detail {

namespace {

// Blocks grow from one row (the first row is handed over as soon as it comes, which matters for
// statements whose rows come slowly) to this many.
constexpr size_t kLargestBlock = 128;
// How far the thread may get ahead of the reader: blocks of rows up to this many bytes, and at
// least kFewestBlocksAhead blocks whatever the row size. A statement that gives its rows in
// bursts (a procedure that sorts a group, then hands it over) then keeps the engine busy through
// a burst while a reader with more work per row catches up, instead of waiting for it.
constexpr size_t kBytesAhead = size_t(4) << 20;
constexpr size_t kFewestBlocksAhead = 8;

size_t blocksAhead(size_t rowSize)
{
    return std::max(kFewestBlocksAhead,
                    kBytesAhead / (kLargestBlock * std::max<size_t>(rowSize, 1)));
}

} // namespace

RowReader::RowReader(Firebird::IResultSet* resultSet, size_t rowSize)
    : resultSet_(resultSet), rowSize_(rowSize), blocksAhead_(blocksAhead(rowSize))
{
    thread_ = std::thread([this] { run(); });
}

RowReader::~RowReader()
{
    {
        // Set under the lock, so that a thread about to wait for room sees it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RowReader::run()
{
    size_t blockSize = 1;
    for (;;) {
        Block block;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || ready_.size() < blocksAhead_; });
            if (stopping_)
                return;
            if (!spare_.empty()) {
                block = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (block.rows.size() < blockSize)
            block.rows.resize(blockSize);
        block.count = 0;
        bool ended = false;
        std::exception_ptr error;
        while (block.count < blockSize && !stopping_) {
            std::vector<unsigned char>& row = block.rows[block.count];
            row.resize(rowSize_);
            const int result = resultSet_->fetchNext(&status_, row.data());
            // The status first: an interrupted client may answer "OK" with a failed status,
            // and that is no row.
            if (status_.failed()) {
                error = std::make_exception_ptr(status_.error());
                break;
            }
            if (result != Firebird::IStatus::RESULT_OK) {
                ended = true;
                break;
            }
            ++block.count;
        }
        {
            std::lock_guard lock(mutex_);
            if (block.count > 0)
                ready_.push_back(std::move(block));
            ended_ = ended;
            error_ = error;
        }
        changed_.notify_all();
        if (ended || error)
            return;
        blockSize = std::min(blockSize * 2, kLargestBlock);
    }
}

bool RowReader::take(std::vector<unsigned char>& row)
{
    if (taken_ < current_.count) {
        row.swap(current_.rows[taken_++]);
        return true;
    }
    std::unique_lock lock(mutex_);
    if (current_.count > 0 || !current_.rows.empty())
        spare_.push_back(std::move(current_));
    current_ = Block();
    taken_ = 0;
    changed_.wait(lock, [&] { return !ready_.empty() || ended_ || error_; });
    if (ready_.empty()) {
        if (error_) {
            ended_ = true;
            std::rethrow_exception(std::exchange(error_, nullptr));
        }
        return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
    row.swap(current_.rows[taken_++]);
    return true;
}

} // namespace sigfis::detail
