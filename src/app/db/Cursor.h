#pragma once

#include "app/db/SqlParam.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace sigfis {

namespace detail {
struct CursorData;
} // namespace detail

// The whole numbers a column can hold, by its storage type.
struct IntegerRange {
    qint64 minimum = 0;
    qint64 maximum = 0;

    bool contains(qint64 value) const { return value >= minimum && value <= maximum; }
    bool operator==(const IntegerRange&) const = default;
};

// Forward-only rows, fetched one at a time into one buffer and decoded when a value is read.
// Nothing is cached: a value read is always the current row's.
class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;

    // Moves to the next row; false at the end (the cursor is then closed).
    bool next();
    void close();

    // From here on, the rows are fetched on a thread of their own, ahead of the caller, while it
    // reads the current one; next() hands them over in order, and throws a failed fetch's error
    // when it reaches it. The attachment stays usable from the caller's thread (its calls wait
    // for the fetch under way). Does nothing for a single row or a closed cursor.
    void readOnThread();

    int columnCount() const;
    QString columnName(int index) const;    // the column's alias, as the statement names it
    int indexOf(QAnyStringView name) const; // case-insensitive, -1 when absent
    int column(QAnyStringView name) const;  // as indexOf, but throws AppError when absent
    // What a whole-number column (SMALLINT, INTEGER, BIGINT, NUMERIC/DECIMAL of scale 0) can
    // hold; nothing for any other column. The engine refuses a value outside it.
    std::optional<IntegerRange> integerRange(int index) const;

    bool isNull(int index) const;
    // Text decoded by the column's own character set; numbers and dates as text; "" for NULL.
    QString text(int index) const;
    // The same text as text(index), written into `buffer` (whose storage is reused from row to
    // row) and returned as a view of it.
    QStringView textInto(int index, QString& buffer) const;
    qint64 integer(int index) const;  // 0 for NULL
    Decimal decimal(int index) const; // exact for NUMERIC/DECIMAL; 0 for NULL
    double real(int index) const;     // 0 for NULL
    QDate date(int index) const;      // the zero date 30/12/1899 for NULL
    QDateTime dateTime(int index) const;
    QByteArray bytes(int index) const; // raw bytes of text or blob columns

    bool isNull(QAnyStringView name) const { return isNull(column(name)); }
    QString text(QAnyStringView name) const { return text(column(name)); }
    qint64 integer(QAnyStringView name) const { return integer(column(name)); }
    Decimal decimal(QAnyStringView name) const { return decimal(column(name)); }
    double real(QAnyStringView name) const { return real(column(name)); }
    QDate date(QAnyStringView name) const { return date(column(name)); }
    QDateTime dateTime(QAnyStringView name) const { return dateTime(column(name)); }

    static QDate zeroDate() { return QDate(1899, 12, 30); }

private:
    friend class Statement;
    friend class Connection;
    // The cursor commits its transaction when it closes; the caller's handle lets go of it.
    void ownTransaction();
    explicit Cursor(std::unique_ptr<detail::CursorData> data);
    std::unique_ptr<detail::CursorData> d_;
};

} // namespace sigfis
