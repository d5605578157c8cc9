#pragma once

#include <memory>

namespace sigfis {

namespace detail {
struct TransactionData;
}

// A read-committed, record-version transaction that waits on locks. Ends with commit() or
// rollback(); one still active when destroyed is rolled back. There is no commit-retaining.
class Transaction {
public:
    enum class Access { ReadWrite, ReadOnly };

    Transaction();
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;

    bool isActive() const;
    void commit();
    void rollback();

private:
    friend class Connection;
    friend class Statement;
    friend class Cursor;
    explicit Transaction(std::shared_ptr<detail::TransactionData> data);
    std::shared_ptr<detail::TransactionData> d_;
};

} // namespace sigfis
