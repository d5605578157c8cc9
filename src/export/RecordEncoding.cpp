#include "export/RecordEncoding.h"

#include "app/AppError.h"
#include "app/text/Cp1252.h"
#include "app/text/TextHelpers.h"

namespace sigfis
{
namespace
{

const char* kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Alpha:
        return "alpha";
    case FieldKind::Text:
        return "text";
    case FieldKind::Line:
        return "line";
    case FieldKind::Num:
        return "num";
    case FieldKind::Zeros:
        return "zeros";
    case FieldKind::Digits:
        return "digits";
    case FieldKind::Amount:
        return "amount";
    case FieldKind::Date:
        return "date";
    case FieldKind::Blank:
        return "blank";
    case FieldKind::Const:
        return "const";
    }
    return "?";
}

[[noreturn]] void wrongValue(FieldKind kind)
{
    throw AppError(QStringLiteral("Campo do tipo %1 recebeu um valor de outro tipo")
                       .arg(QLatin1String(kindName(kind))));
}

QString textOf(FieldKind kind, const FieldValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    wrongValue(kind);
}

Decimal amountOf(const FieldValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* amount = std::get_if<Decimal>(&value))
        return *amount;
    wrongValue(FieldKind::Amount);
}

QDate dateOf(const FieldValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* date = std::get_if<QDate>(&value))
        return *date;
    wrongValue(FieldKind::Date);
}

} // namespace

QString encodeField(FieldKind kind, int width, const FieldValue& value)
{
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Const:
        return COMPLETA_ESPACOS(width, textOf(kind, value));
    case FieldKind::Text:
        return COMPLETA_ESPACOS(width, LIMPA_TEXTO(textOf(kind, value)));
    case FieldKind::Line:
        return COMPLETA_ESPACOS(width, LIMPA_TEXTO(TIRA_ENTER(textOf(kind, value))));
    case FieldKind::Num:
        return COMPLETA_ESPACOS(width, NUMERO_ALINHADO(textOf(kind, value), width));
    case FieldKind::Zeros:
        return ZEROS_ESQUERDA(textOf(kind, value), width);
    case FieldKind::Digits:
        return COMPLETA_ESPACOS(width, SO_NUMEROS(textOf(kind, value)));
    case FieldKind::Amount:
        return COMPLETA_ESPACOS(width, FORMATA_VALOR(VALOR_FIXO(2, amountOf(value)), width));
    case FieldKind::Date:
        return COMPLETA_ESPACOS(width, FORMATA_DATA(dateOf(value)));
    case FieldKind::Blank:
        return COMPLETA_ESPACOS(width, {});
    }
    wrongValue(kind);
}

RecordBuilder& RecordBuilder::add(FieldKind kind, int width, const FieldValue& value)
{
    text_.append(encodeField(kind, width, value));
    return *this;
}

void appendEncodedRecord(QByteArray& out, QStringView record)
{
    cp1252::appendEncoded(out, record);
    out.append("\r\n", 2);
}

QByteArray encodeRecord(QStringView record)
{
    QByteArray out;
    out.reserve(record.size() + 2);
    appendEncodedRecord(out, record);
    return out;
}

QString personKind(QStringView document)
{
    return TIPO_PESSOA(document, QStringLiteral("1"), QStringLiteral("2"));
}

QString CODIGO_TABELA(QStringView code, const ReferenceLookup& lookup)
{
    const QString original = SO_NUMEROS(code).left(8);
    if (lookup(original))
        return original;
    // A code with fewer than eight digits has no digit at the higher positions: those steps
    // are skipped (nothing is padded or invented), so such a code is only ever reduced
    // through the digits it has.
    QString reduced = original;
    for (int k = 8; k >= 3; --k) {
        if (k > reduced.size())
            continue;
        reduced[k - 1] = QLatin1Char('0');
        if (const std::optional<QString> tipo = lookup(reduced))
            return *tipo == QLatin1String("0") ? original : reduced;
    }
    return original;
}

} // namespace sigfis
