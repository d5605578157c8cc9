/*
 * Moves a forward-only cursor through its rows in one of three ways: a single row already sitting
 * in the buffer, rows taken from a RowReader that fetches on its own thread, or direct fetchNext
 * calls on the result set into the cursor's buffer. Every path that reaches the end or fails goes
 * through CursorData::close, which closes the result set and, when the cursor owns its
 * transaction, commits it. The column lookups read only the statement's described columns and
 * upper-case alias map, which close() leaves in place.
 */
#include "app/db/Cursor.h"

#include "app/db/DbInternal.h"

#include <ibase.h>

#include <limits>
#include <utility>

using namespace Firebird;

namespace sigfis {
namespace detail {

CursorData::~CursorData()
{
    close();
}

// Can run more than once: each handle is checked and cleared, so a later call finds nothing left
// to close. Without st there is no attachment status to report on, so only the flags are reset.
void CursorData::close() noexcept
{
    reader.reset();
    onRow = false;
    singleRowPending = false;
    if (!st)
        return;
    fb::Status& status = st->att->status;
    if (resultSet) {
        resultSet->close(&status);
        // When close fails the handle is still live, so it is released instead; either way the
        // pointer is dropped.
        if (status.failed())
            resultSet->release();
        resultSet = nullptr;
    }
    if (ownsTransaction && tra && tra->transaction) {
        // Only reads ran in it; a commit that fails leaves the rollback to the destructor.
        tra->transaction->commit(&status);
        if (!status.failed())
            tra->transaction = nullptr;
    }
    tra.reset();
}

} // namespace detail

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::Cursor(std::unique_ptr<detail::CursorData> data) : d_(std::move(data)) {}

bool Cursor::next()
{
    if (!d_)
        return false;
    // The single row is handed out once: the first call returns true, the next returns false and
    // closes.
    if (d_->singleRow) {
        d_->onRow = d_->singleRowPending;
        d_->singleRowPending = false;
        if (!d_->onRow)
            d_->close();
        return d_->onRow;
    }
    if (d_->reader) {
        bool more = false;
        // A fetch error raised on the reader's thread surfaces here; closing first ends the result
        // set and any owned transaction before the error propagates.
        try {
            more = d_->reader->take(d_->buffer);
        } catch (...) {
            d_->close();
            throw;
        }
        d_->onRow = more;
        if (!more)
            d_->close();
        return more;
    }
    if (!d_->resultSet)
        return false;
    fb::Status& status = d_->st->att->status;
    const int result = d_->resultSet->fetchNext(&status, d_->buffer.data());
    // The status first: an interrupted client may answer "OK" with a failed status.
    if (status.failed()) {
        // The error is copied out before close(), which reuses the same attachment status and
        // would overwrite it.
        DbError e = status.error();
        d_->close();
        throw e;
    }
    if (result == IStatus::RESULT_OK) {
        d_->onRow = true;
        return true;
    }
    d_->close();
    return false;
}

void Cursor::readOnThread()
{
    // Only a cursor still fetching from its result set, and not yet threaded, gets a reader, so a
    // second call does nothing.
    if (!d_ || d_->singleRow || !d_->resultSet || d_->reader)
        return;
    d_->reader = std::make_unique<detail::RowReader>(d_->resultSet, d_->buffer.size());
}

void Cursor::ownTransaction()
{
    if (d_)
        d_->ownsTransaction = true;
}

void Cursor::close()
{
    if (d_)
        d_->close();
}

int Cursor::columnCount() const
{
    return d_ ? int(d_->st->columns.size()) : 0;
}

QString Cursor::columnName(int index) const
{
    if (!d_ || index < 0 || index >= d_->st->names.size())
        return QString();
    return d_->st->names[index];
}

int Cursor::indexOf(QAnyStringView name) const
{
    if (!d_)
        return -1;
    // Aliases are stored upper-case, so the name is upper-cased before lookup; a miss gives -1.
    return d_->st->byName.value(name.toString().toUpper(), -1);
}

std::optional<IntegerRange> Cursor::integerRange(int index) const
{
    if (!d_ || index < 0 || index >= int(d_->st->columns.size()))
        return std::nullopt;
    const detail::FieldInfo& info = d_->st->columns[size_t(index)];
    // A column with a scale stores its value times a power of ten, so the storage type's limits
    // are not the limits of the whole numbers it holds.
    if (info.scale != 0)
        return std::nullopt;
    switch (info.type) {
    case SQL_SHORT:
        return IntegerRange{std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case SQL_LONG:
        return IntegerRange{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    case SQL_INT64:
        return IntegerRange{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default:
        return std::nullopt;
    }
}

int Cursor::column(QAnyStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw AppError(QStringLiteral("Field '%1' not found").arg(name.toString()));
    return i;
}

} // namespace sigfis
