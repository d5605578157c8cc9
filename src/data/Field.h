#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace sigfis
{

enum class FieldType {
    Text,    // fixed-width text (width in characters; 0 = no limit)
    Integer, // whole number, held as qint64
    Memo,    // long text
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
using Row = QList<QVariant>;

} // namespace sigfis
