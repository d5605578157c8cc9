#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace sigfis {

enum class FieldType {
    Text,    // fixed-width text (width in characters; 0 = no limit)
    Integer, // whole number, held as qint64
    Memo,    // long text
    Date,    // calendar date, held as QDate; no date is null
};

struct Field {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;
    // The packet's own type name when it is not one we write ourselves ("i2", "r8", ...), kept
    // so that saving the table again writes the field as it was read.
    QString packetType;

    bool operator==(const Field&) const = default;
};

using Fields = QList<Field>;

// `value` as the field holds it: a text cut to the field's width, a whole number as qint64, an
// empty or absent value as null. Throws AppError naming the field when a number is not one.
QVariant fieldValue(const Field& field, const QVariant& value);
using Row = QList<QVariant>;

} // namespace sigfis
