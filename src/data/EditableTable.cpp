/*
 * Keeps an in-memory editable copy of a table's rows. load() fills entries that hold each row as
 * read (original) and as edited (current), plus a state. view_ maps the positions the grid uses to
 * those entries, leaving out deleted rows and applying the remembered sort. Edits go through
 * converted(), which applies the column's field type and the integer range read from the cursor at
 * load. changeStatements() turns each entry's differences into a parameterised UPDATE, INSERT or
 * DELETE, and applyChanges() runs them in the caller's transaction. After that, mergeChanges() or
 * cancelChanges() returns every entry to Unchanged and rebuilds the view.
 */
#include "data/EditableTable.h"

#include "app/AppError.h"
#include "app/db/Connection.h"

#include <QDate>

#include <algorithm>
#include <unordered_map>

namespace sigfis {

// The comparison ignores case and the first match wins, so "Nome" finds a column named "NOME".
int TableDescription::columnIndex(QStringView name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A column counts as shown when its title is not empty; the result holds indexes into columns, in
// ascending order.
QList<int> TableDescription::shownColumns() const
{
    QList<int> shown;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns.at(i).title.isEmpty())
            shown.append(i);
    }
    return shown;
}

// Returns a position in `shown`, not in the description's columns, or -1 when it holds no text
// column. The strict comparison keeps the earlier of two equal widths: Text 10, Integer 40, Text
// 30, Text 30 gives 2.
int widestTextColumn(const QList<ColumnDescription>& shown)
{
    int widest = -1;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i).type == FieldType::Text &&
            (widest < 0 || shown.at(i).width > shown.at(widest).width))
            widest = i;
    }
    return widest;
}

QString rowChangedElsewhereText()
{
    return QStringLiteral(u"Registro não encontrado ou alterado por outro usuário");
}

namespace {

// A null value stays a null parameter, qint64 and QDate keep their type, and any other value is
// bound as its text.
SqlParam toParam(const QVariant& value)
{
    if (value.isNull())
        return SqlParam();
    if (value.typeId() == QMetaType::LongLong)
        return SqlParam(value.toLongLong());
    if (value.typeId() == QMetaType::QDate)
        return SqlParam(value.toDate());
    return SqlParam(value.toString());
}

// This equality decides whether a cell was edited. Two nulls are equal, and a null never equals a
// non-null. Two qint64 values compare as numbers, and every other pair compares as text, so a text
// "5" and an integer 5 count as the same value.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

} // namespace

// Each key name is resolved to its column index once, in key order. A key that names no described
// column throws, so keyColumns_ holds only valid indexes.
EditableTable::EditableTable(TableDescription description) : description_(std::move(description))
{
    for (const QString& key : description_.key) {
        const int column = description_.columnIndex(key);
        if (column < 0)
            throw AppError(QStringLiteral(u"A chave \"%1\" não é uma coluna de %2.")
                               .arg(key, description_.table));
        keyColumns_.append(column);
    }
}

void EditableTable::load(Connection& connection, const QString& sql, const SqlParams& params)
{
    Cursor cursor = connection.query(sql, params);
    load(cursor);
}

// Each described column is looked up in the result by name (-1 when absent), and only Integer
// columns get a range, which keeps ranges_ parallel to columns. Each row read becomes an Entry
// whose original and current are the same row. Any sort is then dropped, and the view follows the
// statement's order.
void EditableTable::load(Cursor& cursor)
{
    QList<int> sources;
    ranges_.clear();
    for (const ColumnDescription& column : description_.columns) {
        sources.append(cursor.indexOf(column.name));
        ranges_.append(column.type == FieldType::Integer ? cursor.integerRange(sources.last())
                                                         : std::nullopt);
    }
    QList<Entry> loaded;
    while (cursor.next()) {
        Row row;
        row.reserve(description_.columns.size());
        for (int i = 0; i < description_.columns.size(); ++i) {
            const int source = sources.at(i);
            // A column the result lacks, or a null cell, is stored as an invalid QVariant, which
            // the other methods treat as null.
            if (source < 0 || cursor.isNull(source)) {
                row.append(QVariant());
            } else if (description_.columns.at(i).type == FieldType::Integer) {
                row.append(QVariant::fromValue(cursor.integer(source)));
            } else if (description_.columns.at(i).type == FieldType::Date) {
                const QDate date = cursor.date(source);
                // The cursor's zero date is stored as null, so an empty date reads and compares as
                // absent.
                row.append(date == Cursor::zeroDate() ? QVariant() : QVariant(date));
            } else {
                row.append(cursor.text(source));
            }
        }
        loaded.append(Entry{row, row, RowState::Unchanged});
    }
    entries_ = std::move(loaded);
    sortColumn_ = -1;
    rebuildView();
}

void EditableTable::clear()
{
    entries_.clear();
    view_.clear();
}

// `row` is a position in the view, and view_ turns it into the entry's index.
QVariant EditableTable::value(int row, int column) const
{
    return entries_.at(view_.at(row)).current.at(column);
}

QVariant EditableTable::value(int row, QStringView column) const
{
    const int index = description_.columnIndex(column);
    if (index < 0)
        throw AppError(QStringLiteral(u"Campo \"%1\" não encontrado.").arg(column));
    return value(row, index);
}

QString EditableTable::text(int row, QStringView column) const
{
    return value(row, column).toString();
}

QVariant EditableTable::originalValue(int row, int column) const
{
    return entries_.at(view_.at(row)).original.at(column);
}

// Compares cell by cell with sameValue, so a cell set back to its read value makes the row
// Unchanged again.
bool EditableTable::isModified(const Entry& entry) const
{
    for (int i = 0; i < entry.current.size(); ++i) {
        if (!sameValue(entry.current.at(i), entry.original.at(i)))
            return true;
    }
    return false;
}

// Only Unchanged, Inserted and Deleted are ever stored in entry.state. Modified is worked out on
// each call by comparing the cells.
EditableTable::RowState EditableTable::state(int row) const
{
    const Entry& entry = entries_.at(view_.at(row));
    if (entry.state != RowState::Unchanged)
        return entry.state;
    return isModified(entry) ? RowState::Modified : RowState::Unchanged;
}

// The range error names the column by its trimmed title, or by its name when it has none.
// Conversion errors from fieldValue pass through unchanged, except in date columns, where a
// shorter message gives only the trimmed input.
QVariant EditableTable::converted(int column, const QVariant& value) const
{
    const ColumnDescription& c = description_.columns.at(column);
    const QString label = c.title.isEmpty() ? c.name : c.title.trimmed();
    QVariant result;
    try {
        result = fieldValue(Field{c.name, c.type, c.width, {}}, value);
    } catch (const AppError&) {
        if (c.type != FieldType::Date)
            throw;
        throw AppError(QStringLiteral(u"Data inválida: %1.").arg(value.toString().trimmed()));
    }
    // The database would refuse it only at the save, in its own words.
    const std::optional<IntegerRange> range = integerRange(column);
    // A null result skips the check, so an empty integer cell passes. For example, a column whose
    // range is -32768 to 32767 rejects 40000 with a message naming both bounds.
    if (range && !result.isNull() && !range->contains(result.toLongLong())) {
        throw AppError(
            QStringLiteral(u"O número %1 não cabe no campo \"%2\": ele aceita de %3 a %4.")
                .arg(result.toLongLong())
                .arg(label)
                .arg(range->minimum)
                .arg(range->maximum));
    }
    return result;
}

// Before load(), or for an index outside the columns, there is no range, and converted() checks
// only the type.
std::optional<IntegerRange> EditableTable::integerRange(int column) const
{
    return column >= 0 && column < ranges_.size() ? ranges_.at(column) : std::nullopt;
}

// On an Inserted row a non-editable column may still be filled in, so a new row can receive its
// key; on any other row this throws. Both errors are thrown before the assignment, so the cell
// keeps its old value.
void EditableTable::setValue(int row, int column, const QVariant& value)
{
    Entry& entry = entries_[view_.at(row)];
    if (!description_.columns.at(column).editable && entry.state != RowState::Inserted) {
        throw AppError(QStringLiteral(u"O campo \"%1\" não pode ser modificado.")
                           .arg(description_.columns.at(column).name));
    }
    entry.current[column] = converted(column, value);
}

void EditableTable::setValue(int row, QStringView column, const QVariant& value)
{
    const int index = description_.columnIndex(column);
    if (index < 0)
        throw AppError(QStringLiteral(u"Campo \"%1\" não encontrado.").arg(column));
    setValue(row, index, value);
}

// Every given value is converted before anything is added, and missing trailing values become
// null, so a value that does not fit throws and no row is added. The original is a row of nulls of
// the same length. The new row goes at the end of the view even when a sort is set.
int EditableTable::appendRow(const QVariantList& values)
{
    Row row;
    for (int i = 0; i < description_.columns.size(); ++i)
        row.append(i < values.size() ? converted(i, values.at(i)) : QVariant());
    entries_.append(Entry{Row(row.size()), row, RowState::Inserted});
    view_.append(int(entries_.size() - 1));
    return int(view_.size() - 1);
}

// An Inserted row never reached the database, so its entry is dropped outright and every view
// index above it shifts down by one.
void EditableTable::removeRow(int row)
{
    const int index = view_.at(row);
    if (entries_.at(index).state == RowState::Inserted) {
        entries_.removeAt(index);
        view_.removeAt(row);
        for (int& e : view_) {
            if (e > index)
                --e;
        }
        return;
    }
    // Any other row keeps its entry, reverted to the values read and marked Deleted, so its DELETE
    // can find it by those values; only its place in the view goes.
    entries_[index].current = entries_.at(index).original;
    entries_[index].state = RowState::Deleted;
    view_.removeAt(row);
}

// True when any entry was inserted or deleted, or has a cell that differs from the value read.
bool EditableTable::hasChanges() const
{
    return std::any_of(entries_.cbegin(), entries_.cend(), [this](const Entry& e) {
        return e.state != RowState::Unchanged || isModified(e);
    });
}

// Builds the condition that finds the row as it was read, adding one parameter for each "= ?" in
// the order the conditions appear. A null old value becomes IS NULL with no parameter. Key columns
// come first. Under ByKeyAndChangedValues, each changed non-key column is added too, so the update
// finds no row when someone else changed one of those values.
QString EditableTable::whereClause(const Entry& entry, const QList<int>& changed,
                                   SqlParams& params) const
{
    QStringList conditions;
    auto condition = [&](int column) {
        const QVariant& old = entry.original.at(column);
        const QString& name = description_.columns.at(column).name;
        if (old.isNull()) {
            conditions << name + QStringLiteral(" IS NULL");
        } else {
            conditions << name + QStringLiteral(" = ?");
            params << toParam(old);
        }
    };
    for (int column : keyColumns_)
        condition(column);
    if (description_.updateRule == UpdateRule::ByKeyAndChangedValues) {
        for (int column : changed) {
            if (!keyColumns_.contains(column))
                condition(column);
        }
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Entries are walked in storage order, not view order. The params of an UPDATE hold the SET values
// first and then the WHERE values, matching the order of the "?" marks in its text.
QList<ChangeStatement> EditableTable::changeStatements() const
{
    QList<ChangeStatement> statements;
    for (const Entry& entry : entries_) {
        ChangeStatement statement;
        switch (entry.state) {
        case RowState::Unchanged:
        case RowState::Modified: {
            QList<int> changed;
            QStringList sets;
            for (int i = 0; i < entry.current.size(); ++i) {
                if (!sameValue(entry.current.at(i), entry.original.at(i))) {
                    changed << i;
                    sets << description_.columns.at(i).name + QStringLiteral(" = ?");
                    statement.params << toParam(entry.current.at(i));
                }
            }
            // A row with no differing cell yields no statement, for example a row whose only edit
            // was typed back to its read value.
            if (changed.isEmpty())
                continue;
            statement.sql = QStringLiteral("UPDATE ") + description_.table +
                            QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                            whereClause(entry, changed, statement.params);
            break;
        }
        case RowState::Inserted: {
            QStringList names;
            QStringList marks;
            for (int i = 0; i < description_.columns.size(); ++i) {
                // Only key columns and editable columns are written; any other kept column is left
                // out of the INSERT.
                if (!keyColumns_.contains(i) && !description_.columns.at(i).editable)
                    continue;
                names << description_.columns.at(i).name;
                marks << QStringLiteral("?");
                statement.params << toParam(entry.current.at(i));
            }
            statement.sql = QStringLiteral("INSERT INTO ") + description_.table +
                            QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                            QLatin1Char(')');
            break;
        }
        case RowState::Deleted:
            // Passing no changed columns limits the DELETE's WHERE to the key, even under
            // ByKeyAndChangedValues.
            statement.sql = QStringLiteral("DELETE FROM ") + description_.table +
                            whereClause(entry, {}, statement.params);
            break;
        }
        statements << statement;
    }
    return statements;
}

void EditableTable::applyChanges(Connection& connection, Transaction& transaction) const
{
    // A window that changes one column of thousands of rows repeats one statement text:
    // each text is prepared once.
    std::unordered_map<QString, Statement> prepared;
    for (const ChangeStatement& change : changeStatements()) {
        auto found = prepared.find(change.sql);
        if (found == prepared.end())
            found = prepared.emplace(change.sql, connection.prepare(transaction, change.sql)).first;
        Statement& statement = found->second;
        // Each change rebinds the prepared statement found for its text, so repeated texts share
        // one statement.
        statement.bindAll(change.params);
        const quint64 affected = statement.execute(transaction);
        // Zero affected rows on an UPDATE or DELETE means the WHERE matched nothing. Statements
        // already run stay in the transaction, because this method does not roll back.
        if (affected == 0 && !change.sql.startsWith(u"INSERT"))
            throw AppError(rowChangedElsewhereText());
    }
}

// Deleted entries are dropped, and every remaining entry takes its edited values as the read ones,
// so the change log is empty afterwards.
void EditableTable::mergeChanges()
{
    entries_.removeIf([](const Entry& e) { return e.state == RowState::Deleted; });
    for (Entry& entry : entries_) {
        entry.original = entry.current;
        entry.state = RowState::Unchanged;
    }
    rebuildView();
}

void EditableTable::cancelChanges()
{
    // Inserted entries are dropped. Deleted ones come back, since they still hold their read
    // values, and every edit is undone.
    entries_.removeIf([](const Entry& e) { return e.state == RowState::Inserted; });
    for (Entry& entry : entries_) {
        entry.current = entry.original;
        entry.state = RowState::Unchanged;
    }
    rebuildView();
}

void EditableTable::sortBy(int column, bool descending)
{
    // The sort is kept until the next load(), which drops it; mergeChanges and cancelChanges keep
    // it.
    sortColumn_ = column;
    sortDescending_ = descending;
    rebuildView();
}

// Rebuilds the view from scratch: every non-deleted entry in storage order, then a stable sort by
// the remembered column, if any, so equal values keep storage order.
void EditableTable::rebuildView()
{
    view_.clear();
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).state != RowState::Deleted)
            view_.append(i);
    }
    if (sortColumn_ < 0)
        return;
    const int column = sortColumn_;
    const bool integer = description_.columns.at(column).type == FieldType::Integer;
    // Nulls sort before every value. Integers compare as numbers and everything else as
    // case-sensitive text, so the text "10" sorts before "9".
    auto less = [&](int a, int b) {
        const QVariant& x = entries_.at(a).current.at(column);
        const QVariant& y = entries_.at(b).current.at(column);
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (integer)
            return x.toLongLong() < y.toLongLong();
        return QString::compare(x.toString(), y.toString(), Qt::CaseSensitive) < 0;
    };
    // Descending swaps the arguments of the same comparison, which puts the nulls last.
    if (sortDescending_)
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(view_.begin(), view_.end(), less);
}

} // namespace sigfis
