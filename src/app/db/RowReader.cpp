#include "app/db/RowReader.h"

#include <algorithm>
#include <utility>

namespace sigfis::detail {

namespace {

// Blocks grow from one row (the first row is handed over as soon as it comes, which matters for
// statements whose rows come slowly) to this many; at most kBlocksAhead wait for the reader.
constexpr size_t kLargestBlock = 128;
constexpr size_t kBlocksAhead = 8;

} // namespace

RowReader::RowReader(Firebird::IResultSet* resultSet, size_t rowSize)
    : resultSet_(resultSet), rowSize_(rowSize)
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
            changed_.wait(lock, [&] { return stopping_ || ready_.size() < kBlocksAhead; });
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
            if (result == Firebird::IStatus::RESULT_OK) {
                ++block.count;
            } else {
                if (status_.failed())
                    error = std::make_exception_ptr(status_.error());
                else
                    ended = true;
                break;
            }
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
