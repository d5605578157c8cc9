#include "data/Field.h"

#include "app/AppError.h"

namespace sigfis {

QVariant fieldValue(const Field& f, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (f.type) {
    case FieldType::Integer: {
        if (value.typeId() == QMetaType::LongLong)
            return value;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok) {
            throw AppError(QStringLiteral(u"\"%1\" não é um valor inteiro válido para o campo "
                                          u"\"%2\".")
                               .arg(text, f.name));
        }
        return QVariant::fromValue(number);
    }
    case FieldType::Text: {
        QString text = value.toString();
        if (f.width > 0 && text.size() > f.width)
            text.truncate(f.width);
        return text;
    }
    case FieldType::Memo:
        return value.toString();
    }
    return QVariant();
}

} // namespace sigfis
