/*
 * Keeps a whole table in memory as three lists of rows. rows_ holds every row in its order of
 * addition. order_ caches the stored indexes sorted by the ordering field, and view_ holds the
 * subset of order_ that passes the filter; record positions index view_. A false orderValid_ marks
 * order_ stale, and rebuildView re-sorts it only then before filtering. append and remove patch
 * view_ directly, while order and filter changes rebuild it. Packet readers fill a table through
 * appendLoaded and then call finishLoading once.
 */
#include "data/Table.h"

#include "app/AppError.h"
#include "app/text/FileHelpers.h"
#include "data/DataPacket.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace sigfis {

// The first character must be a letter or underscore, and the rest letters, digits, '_', '-' or
// '.'. "_CONTA.1" passes; "1CONTA", "CONTA X" and "" fail.
bool isValidFieldName(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (!name.at(0).isLetter() && name.at(0) != u'_')
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
    });
}

// Each field goes through addField, so an invalid, repeated or negative-width field throws part
// way and no table is built.
Table::Table(Fields fields)
{
    for (const Field& field : fields)
        addField(field);
}

// Linear scan where the first case-insensitive match wins. addField refuses names that differ only
// in case, so at most one can match.
int Table::fieldIndex(QStringView name) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Table::requireField(QStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw AppError(QStringLiteral(u"Campo \"%1\" não encontrado.").arg(name));
    return index;
}

// All checks run before any change, so a refused field leaves the table untouched. Stored rows are
// padded with a null to keep one value per field. Row indexes do not move, so the view stays valid
// and only the cached order is marked stale.
void Table::addField(const Field& field)
{
    if (!isValidFieldName(field.name))
        throw AppError(QStringLiteral(u"Nome de campo inválido: \"%1\".").arg(field.name));
    if (fieldIndex(field.name) >= 0)
        throw AppError(QStringLiteral(u"Campo \"%1\" repetido.").arg(field.name));
    if (field.width < 0)
        throw AppError(QStringLiteral(u"Tamanho inválido do campo \"%1\".").arg(field.name));
    fields_.append(field);
    for (Row& row : rows_)
        row.append(QVariant());
    orderValid_ = false;
}

// Stops at the first missing name in list order; an empty list passes.
void Table::requireFields(const QStringList& names, const QString& fileName) const
{
    for (const QString& name : names) {
        if (fieldIndex(name) < 0) {
            throw AppError(QStringLiteral(u"Campo \"%1\" não encontrado no arquivo \"%2\".")
                               .arg(name, fileName));
        }
    }
}

QVariant Table::value(int position, QStringView fieldName) const
{
    return value(position, requireField(fieldName));
}

QString Table::text(int position, QStringView fieldName) const
{
    return value(position, fieldName).toString();
}

QVariant Table::converted(int field, const QVariant& value) const
{
    return fieldValue(fields_.at(field), value);
}

// A strict ordering used by sorting and by both binary searches. Null sorts first, and two nulls
// are equal: (null, "A") is true, while ("A", null) and (null, null) are false. Integer fields
// compare as numbers, so 9 precedes 10. Other fields compare text with case, so "B" precedes "a".
bool Table::lessThan(int field, const QVariant& a, const QVariant& b) const
{
    // Absent values come first, as empty ones would.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (fields_.at(field).type == FieldType::Integer)
        return a.toLongLong() < b.toLongLong();
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0;
}

// Returns order_ while it is valid. Otherwise it stable-sorts 0..n-1 by the ordering field, so
// equal keys keep their order of addition. With integer values 3, null, 1 in rows 0, 1, 2, the
// result is 1, 2, 0. With no ordering field, the result is the order of addition.
QList<int> Table::orderedRows() const
{
    if (orderValid_)
        return order_;
    QList<int> order(rows_.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    if (orderField_ >= 0) {
        const int field = orderField_;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return lessThan(field, rows_.at(a).at(field), rows_.at(b).at(field));
        });
    }
    return order;
}

// view_ is always a subsequence of order_, which is why findKey and append can binary search it by
// the ordering field.
void Table::rebuildView()
{
    if (!orderValid_) {
        order_ = orderedRows();
        orderValid_ = true;
    }
    if (filter_.isEmpty()) {
        view_ = order_;
        return;
    }
    // Rows are tested in the order they are stored, which is the order they lie in memory, and
    // only then taken in the table's order: on a large table this is several times faster
    // than following the order from row to row.
    std::vector<char> matches(rows_.size());
    for (qsizetype row = 0; row < rows_.size(); ++row)
        matches[row] = filter_.matches(rows_.at(row));
    QList<int> view;
    for (int row : std::as_const(order_)) {
        if (matches[row])
            view.append(row);
    }
    view_ = std::move(view);
}

// An unknown name throws from requireField before anything changes. Marking the order stale makes
// rebuildView sort again even when the same field is set twice.
void Table::setOrder(const QString& fieldName)
{
    orderField_ = fieldName.isEmpty() ? -1 : requireField(fieldName);
    orderValid_ = false;
    rebuildView();
}

// Searches the view, so rows hidden by the filter are never found. The key is converted the way a
// stored value would be, so it compares with the same type as the rows.
std::optional<int> Table::findKey(const QVariant& value) const
{
    if (orderField_ < 0)
        throw AppError(QStringLiteral(u"A tabela não está ordenada para a busca por chave."));
    const int field = orderField_;
    QVariant key;
    try {
        key = converted(field, value);
    } catch (const AppError&) {
        return std::nullopt; // a text that is no number cannot match an integer key
    }
    if (fields_.at(field).type == FieldType::Text && !key.isNull())
        key = value.toString(); // a key longer than the field matches nothing, not a cut key
    // lower_bound gives the first row not less than the key. With width 4, a stored "ABCD" and a
    // search for "ABCDE", it lands after "ABCD", and whatever follows is greater or absent, so
    // nothing is found.
    const auto it =
        std::lower_bound(view_.cbegin(), view_.cend(), key, [&](int row, const QVariant& k) {
            return lessThan(field, rows_.at(row).at(field), k);
        });
    if (it == view_.cend())
        return std::nullopt;
    const QVariant& found = rows_.at(*it).at(field);
    // The row found is not less than the key, and it matches only if the key is not less than it
    // either. Among equal keys, the first one in view order is returned.
    if (lessThan(field, key, found))
        return std::nullopt;
    return int(it - view_.cbegin());
}

std::optional<int> Table::locate(const QString& fieldName, const QVariant& value) const
{
    return locate(QStringList{fieldName}, QVariantList{value});
}

// A linear scan of the view, so the result is a view position and filtered rows are skipped.
// Values become keys first: null stays null, and an integer field reads the trimmed text as a
// whole number (" 42 " gives 42, while "4x" ends with no match). Anything else compares as text.
// Mismatched or empty lists throw before searching.
std::optional<int> Table::locate(const QStringList& fieldNames, const QVariantList& values) const
{
    if (fieldNames.size() != values.size() || fieldNames.isEmpty())
        throw AppError(QStringLiteral(u"Localização com campos e valores em número diferente."));
    QList<int> indexes;
    QVariantList keys;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const int field = requireField(fieldNames.at(i));
        indexes.append(field);
        const QVariant& v = values.at(i);
        if (v.isNull()) {
            keys.append(QVariant());
        } else if (fields_.at(field).type == FieldType::Integer) {
            bool ok = false;
            const qint64 number = v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            keys.append(QVariant::fromValue(number));
        } else {
            keys.append(v.toString());
        }
    }
    for (int position = 0; position < view_.size(); ++position) {
        const Row& row = rows_.at(view_.at(position));
        bool equal = true;
        for (int i = 0; i < indexes.size() && equal; ++i) {
            const QVariant& have = row.at(indexes.at(i));
            const QVariant& want = keys.at(i);
            // A null matches only a null, so an absent value never equals 0 or an empty text.
            if (have.isNull() || want.isNull())
                equal = have.isNull() && want.isNull();
            else if (fields_.at(indexes.at(i)).type == FieldType::Integer)
                equal = have.toLongLong() == want.toLongLong();
            else
                equal = have.toString() == want.toString();
        }
        if (equal)
            return position;
    }
    return std::nullopt;
}

// Parsing comes before any member changes, so a parse error leaves the old filter, its text and
// the view as they were.
void Table::setFilter(const QString& expression)
{
    filter_ = FilterExpression::parse(expression, fields_);
    filterText_ = expression;
    rebuildView();
}

// The whole row is converted before it is stored, so a failed conversion throws with the table
// unchanged. Missing trailing values become null: with three fields, {"A"} stores "A", null, null.
int Table::append(const QVariantList& values)
{
    if (values.size() > fields_.size())
        throw AppError(QStringLiteral(u"Mais valores do que campos na tabela."));
    Row row;
    row.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        row.append(i < values.size() ? converted(i, values.at(i)) : QVariant());
    rows_.append(std::move(row));
    orderValid_ = false;

    // Placed directly rather than by rebuilding the view: the error log appends row by row.
    const int index = int(rows_.size() - 1);
    const Row& added = rows_.last();
    // A hidden row is still stored, and a save still writes it; only the view leaves it out.
    if (!filter_.matches(added))
        return -1;
    auto at = view_.end(); // after equal keys, as the stable order puts the newest row
    if (orderField_ >= 0) {
        const int field = orderField_;
        // upper_bound finds the first view row whose key is greater than the new row's. The new
        // row has the highest index, so this is where the stable sort would place it.
        at = std::upper_bound(view_.begin(), view_.end(), index, [&](int a, int b) {
            return lessThan(field, rows_.at(a).at(field), rows_.at(b).at(field));
        });
    }
    const auto position = at - view_.begin();
    view_.insert(position, index);
    return int(position);
}

void Table::setValue(int position, QStringView fieldName, const QVariant& value)
{
    setValue(position, requireField(fieldName), value);
}

// Conversion comes first, so a failure changes nothing. The view is rebuilt when the ordering
// field is edited or any filter is set, because the row may move or drop out. The caller's
// position may then point at a different row.
void Table::setValue(int position, int field, const QVariant& value)
{
    const QVariant v = converted(field, value);
    rows_[view_.at(position)][field] = v;
    if (field == orderField_)
        orderValid_ = false;
    if (field == orderField_ || !filter_.isEmpty())
        rebuildView();
}

// The view is patched, not rebuilt: the entry is dropped and every stored index above the removed
// one moves down by one. This keeps the view's order intact, and only the cached full order has to
// be recomputed.
void Table::remove(int position)
{
    const int index = view_.at(position);
    rows_.removeAt(index);
    orderValid_ = false;
    view_.removeAt(position);
    for (int& row : view_) {
        if (row > index)
            --row;
    }
}

// The ordering field and the filter stay set and apply to rows added later.
void Table::clearRows()
{
    rows_.clear();
    view_.clear();
    orderValid_ = false;
}

// Short rows are padded with nulls and long rows cut to the field count. Values are stored as
// given, without conversion, and the view is untouched until finishLoading.
void Table::appendLoaded(Row row)
{
    row.resize(fields_.size());
    rows_.append(std::move(row));
    orderValid_ = false;
}

// The file is parsed into a separate Table, and the required fields are checked on that copy. Only
// when both steps succeed does it replace this one, so any failure leaves the current table as it
// was.
void Table::load(const QString& path, const QStringList& requiredFields)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(QStringLiteral(u"Não foi possível abrir o arquivo \"%1\": %2")
                           .arg(path, file.errorString()));
    }
    Table loaded = readDataPacket(file.readAll(), path);
    loaded.requireFields(requiredFields, path);
    *this = std::move(loaded);
}

namespace {

// saveWholeFile reports failure through its return value and a reason text, which become an
// AppError naming the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (!saveWholeFile(path, bytes, &reason)) {
        throw AppError(
            QStringLiteral(u"Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
    }
}

} // namespace

void Table::saveXml(const QString& path) const
{
    writeFile(path, toXmlDataPacket(*this));
}

void Table::saveBinary(const QString& path) const
{
    writeFile(path, toBinaryDataPacket(*this));
}

} // namespace sigfis
