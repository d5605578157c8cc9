#pragma once

#include "app/db/Cursor.h"
#include "app/db/SqlParam.h"
#include "data/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sigfis {

class Connection;
class Cursor;
class Transaction;

// How an update finds its row again.
enum class UpdateRule {
    ByKey,                 // the key columns only
    ByKeyAndChangedValues, // the key columns and the old value of each column it changes
};

enum class ColumnAlign { Left, Center, Right };

// One column of an editable copy.
struct ColumnDescription {
    QString name;
    FieldType type = FieldType::Text; // Text or Integer
    int width = 0;                    // of a text column; 0: no limit
    bool editable = false;
    // The grid's title of the column; a column without one is kept but not shown.
    QString title;
    ColumnAlign align = ColumnAlign::Left;
    // The title in bold and underlined: the column the user fills in.
    bool emphasizedTitle = false;
};

// A column kept in the copy but not shown in the grid.
inline ColumnDescription keptColumn(const QString& name, FieldType type, int width,
                                    bool editable = false)
{
    return ColumnDescription{name, type, width, editable, QString(), ColumnAlign::Left, false};
}

// A column shown in the grid under `title`.
inline ColumnDescription shownColumn(const QString& name, FieldType type, int width,
                                     const QString& title, bool editable = false,
                                     ColumnAlign align = ColumnAlign::Left,
                                     bool emphasizedTitle = false)
{
    return ColumnDescription{name, type, width, editable, title, align, emphasizedTitle};
}

// What an editing window edits: the table its changes are written to, the columns it keeps
// (shown ones in grid order), the key that finds a row and the rule of its updates. Inserts
// write the key and the editable columns.
struct TableDescription {
    QString table;
    QList<ColumnDescription> columns;
    QStringList key;
    UpdateRule updateRule = UpdateRule::ByKey;

    int columnIndex(QStringView name) const; // -1 when absent
    QList<int> shownColumns() const;         // the columns with a title, in order
};

// Of the columns shown (their position among them), the widest text one: the grid gives it the
// room the others leave.
int widestTextColumn(const QList<ColumnDescription>& shown);

// A statement of the change log: the text with one "?" per value, and the values.
struct ChangeStatement {
    QString sql;
    SqlParams params;

    bool operator==(const ChangeStatement&) const = default;
};

// The rows a window edits, kept in memory with the values as read and as edited: nothing
// reaches the database until applyChanges() runs the change log's statements, all with bound
// values, in the caller's transaction. Rows are addressed by their position in the current
// order; deleted rows are not shown.
class EditableTable {
public:
    enum class RowState { Unchanged, Modified, Inserted, Deleted };

    explicit EditableTable(TableDescription description);

    const TableDescription& description() const { return description_; }

    // Replaces every row by the rows of the select; each described column takes the value of
    // the result column of the same name (null when the result has none). The change log
    // starts empty and the order is the statement's.
    void load(Connection& connection, const QString& sql, const SqlParams& params = {});
    void load(Cursor& cursor);
    void clear();

    int rowCount() const { return int(view_.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, QStringView column) const;
    QString text(int row, QStringView column) const; // null reads as ""
    QVariant originalValue(int row, int column) const;
    RowState state(int row) const;

    // The value converted to the column's type (a text cut to the column's width; an empty
    // text in an integer column is null). Throws AppError, with the message the user sees,
    // when the value does not fit the column (letters or a number beyond the range of an
    // integer column, a day that does not exist in a date column) or the column cannot be
    // edited.
    void setValue(int row, int column, const QVariant& value);
    void setValue(int row, QStringView column, const QVariant& value);
    // A new row (state Inserted), shown last; values in column order. Returns its position.
    int appendRow(const QVariantList& values);
    void removeRow(int row);

    bool hasChanges() const;
    // The statements that write the change log, in row order: UPDATE of the changed columns,
    // INSERT, DELETE.
    QList<ChangeStatement> changeStatements() const;
    // Runs them in `transaction`. Throws DbError when the database refuses one, and AppError
    // when an update or delete finds no row (changed or removed by someone else meanwhile).
    void applyChanges(Connection& connection, Transaction& transaction) const;
    // After a commit: the edited values become the values read.
    void mergeChanges();
    // Back to the values read.
    void cancelChanges();

    // Stable order of the shown rows by one column.
    void sortBy(int column, bool descending);

    // Converted as setValue converts; throws AppError when it does not fit.
    QVariant converted(int column, const QVariant& value) const;
    // The whole numbers an integer column takes: its database column's, once loaded.
    std::optional<IntegerRange> integerRange(int column) const;

private:
    struct Entry {
        Row original;
        Row current;
        RowState state = RowState::Unchanged;
    };

    void rebuildView();
    bool isModified(const Entry& entry) const;
    QString whereClause(const Entry& entry, const QList<int>& changed, SqlParams& params) const;

    TableDescription description_;
    QList<int> keyColumns_;
    QList<Entry> entries_;
    QList<int> view_; // entry of each shown row
    // Of each column, what its database column holds when it is a whole number (read at load).
    QList<std::optional<IntegerRange>> ranges_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

// The text the database gives when an update or delete finds no row.
QString rowChangedElsewhereText();

} // namespace sigfis
