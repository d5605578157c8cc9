#pragma once

#include "data/Field.h"
#include "data/FilterExpression.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace sigfis {

// A table held whole in memory: named, typed fields and rows of values. A null QVariant is an
// absent value; text and memo values are QString, integer values qint64.
//
// Rows are seen through a view: optionally ordered by one field (stable) and optionally
// filtered. Record positions (0 .. recordCount() - 1) always refer to that view. Any change of
// rows, order or filter rebuilds the view.
//
// Field names are matched without regard to case, values with regard to case and length.
class Table {
public:
    Table() = default;
    explicit Table(Fields fields);

    // Fields.
    const Fields& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(QStringView name) const;   // -1 when absent
    int requireField(QStringView name) const; // throws AppError when absent
    void addField(const Field& field);        // existing rows get a null value
    // Throws AppError naming `fileName` for the first name in `names` the table lacks.
    void requireFields(const QStringList& names, const QString& fileName) const;

    // Stored rows, all of them, in the order they were added (order and filter ignored).
    int rowCount() const { return int(rows_.size()); }
    const Row& storedRow(int index) const { return rows_.at(index); }

    // The view.
    int recordCount() const { return int(view_.size()); }
    const Row& record(int position) const { return rows_.at(view_.at(position)); }
    QVariant value(int position, int field) const { return record(position).at(field); }
    QVariant value(int position, QStringView fieldName) const;
    QString text(int position, QStringView fieldName) const; // null reads as ""

    // Ordering by one field; an empty name restores the order of addition.
    void setOrder(const QString& fieldName);
    QString order() const { return orderField_ < 0 ? QString() : fields_.at(orderField_).name; }

    // Exact match of one value against the ordering field, by binary search. Returns the
    // first matching position. Throws AppError when no order is set.
    std::optional<int> findKey(const QVariant& value) const;

    // First position whose fields equal the values exactly (case and length significant).
    std::optional<int> locate(const QString& fieldName, const QVariant& value) const;
    std::optional<int> locate(const QStringList& fieldNames, const QVariantList& values) const;

    // Filter expression (see FilterExpression); empty text shows every row. Throws AppError on
    // an expression that cannot be read, leaving the previous filter in place.
    void setFilter(const QString& expression);
    QString filter() const { return filterText_; }

    // Editing. Values are converted to the field's type: text is cut to the field's width, an
    // integer field takes a number or an empty value (null); anything else throws AppError.
    // `append` returns the new row's position in the view, or -1 when the filter hides it.
    int append(const QVariantList& values);
    void setValue(int position, QStringView fieldName, const QVariant& value);
    void setValue(int position, int field, const QVariant& value);
    void remove(int position);
    void clearRows();

    // Files. `load` replaces the whole table (fields, rows) and clears order and filter; it
    // accepts the XML data-packet form and our binary form. On any failure it throws AppError
    // naming the file and leaves the table as it was.
    void load(const QString& path, const QStringList& requiredFields = {});
    // Saving writes every stored row (the filter does not apply) in the current order.
    void saveXml(const QString& path) const;
    void saveBinary(const QString& path) const;

    // Rows in the current order, all of them (filter ignored): what a save writes.
    QList<int> orderedRows() const;

    // Used by the packet readers: adds a row without rebuilding the view.
    void appendLoaded(Row row);
    void finishLoading() { rebuildView(); }

    QVariant converted(int field, const QVariant& value) const;

private:
    void rebuildView();
    bool lessThan(int field, const QVariant& a, const QVariant& b) const;

    Fields fields_;
    QList<Row> rows_;
    QList<int> view_;
    int orderField_ = -1;
    // Every stored row in the current order, kept while rows and order stay the same: a new
    // filter on a large table then costs one pass over the rows, not a sort.
    QList<int> order_;
    bool orderValid_ = false;
    QString filterText_;
    FilterExpression filter_;
};

// Field names must be usable as XML attribute names.
bool isValidFieldName(const QString& name);

} // namespace sigfis
