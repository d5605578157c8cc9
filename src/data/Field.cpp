/*
 * Converts a raw value into the form a field of the given type holds. A null or invalid input
 * gives null, and then each type applies its own rule: integers are parsed, text is cut to the
 * width, and dates are parsed from a day-first or ISO form.
 */
#include "data/Field.h"

#include "app/AppError.h"

#include <QDate>
#include <QRegularExpression>

namespace sigfis {

QVariant fieldValue(const Field& f, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (f.type) {
    case FieldType::Integer: {
        // A qint64 passes unchanged. Anything else is parsed from its trimmed text, where empty
        // means null: " 42 " gives 42, while "4a" throws.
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
        // Width counts UTF-16 code units, so width 3 turns "ABCDE" into "ABC"; width 0 keeps the
        // whole text.
        if (f.width > 0 && text.size() > f.width)
            text.truncate(f.width);
        return text;
    }
    case FieldType::Memo:
        return value.toString();
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QDate) {
            const QDate date = value.toDate();
            // The zero date is what an empty date column reads as.
            return date.isValid() && date != QDate(1899, 12, 30) ? value : QVariant();
        }
        const QString text = value.toString().trimmed();
        // An untouched date mask ("  /  /    ", "__/__/____") is no date.
        if (QString(text).remove(QRegularExpression(QStringLiteral("[/_ ]"))).isEmpty())
            return QVariant();
        // The day-first slash form is tried first and ISO second; only when both fail is the text
        // rejected.
        QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            throw AppError(QStringLiteral(u"\"%1\" não é uma data válida para o campo \"%2\".")
                               .arg(text, f.name));
        }
        // The parsed QDate goes back through the QDate branch, so the zero date typed as text also
        // comes out as null.
        return fieldValue(f, date);
    }
    }
    return QVariant();
}

} // namespace sigfis
