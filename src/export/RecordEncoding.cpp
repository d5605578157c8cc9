/*
 * Turns typed field values into fixed-width text, and finished records into bytes. appendField
 * chooses by kind. Amount and Date go to their typed appenders, after amountOf and dateOf turn a
 * NULL into a default amount or an invalid date. Blank only pads. Every other kind takes its text,
 * or "" for a NULL, through appendTextField. Most appenders note `end`, the current size plus the
 * width, before writing, then truncate or pad back to it, so the record grows by the field's
 * width. A value whose type does not match its kind throws AppError through wrongValue.
 */
#include "export/RecordEncoding.h"

#include "app/AppError.h"
#include "app/text/Cp1252.h"
#include "app/text/TextHelpers.h"

namespace sigfis {

const char* fieldKindName(FieldKind kind)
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
    // Reached only for a value outside the enumerators, since every named kind returns above.
    return "?";
}

namespace {

// Being [[noreturn]] lets amountOf and dateOf end on this call without a return statement.
[[noreturn]] void wrongValue(FieldKind kind)
{
    throw AppError(QStringLiteral("Campo do tipo %1 recebeu um valor de outro tipo")
                       .arg(QLatin1String(fieldKindName(kind))));
}

// A NULL becomes a default Decimal, which the header describes as a zero amount. A text or a date
// for an Amount field throws.
Decimal amountOf(const FieldValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* amount = std::get_if<Decimal>(&value))
        return *amount;
    wrongValue(FieldKind::Amount);
}

// A NULL becomes a default, invalid QDate, the "no date" that the Date kind writes.
QDate dateOf(const FieldValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* date = std::get_if<QDate>(&value))
        return *date;
    wrongValue(FieldKind::Date);
}

// Only grows the string, never cuts it, so callers truncate first when a helper may have overrun.
void padTo(QString& out, qsizetype end)
{
    if (out.size() < end)
        out.resize(end, QLatin1Char(' '));
}

} // namespace

// Amount and Date are rejected before the width test, so a wrong pairing throws even at width 0.
void appendTextField(QString& out, FieldKind kind, int width, QStringView text)
{
    if (kind == FieldKind::Amount || kind == FieldKind::Date)
        wrongValue(kind);
    if (width <= 0)
        return;
    const qsizetype end = out.size() + width;
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Const:
        // Alpha and Const keep the first `width` characters and padTo fills the rest: "AB" at
        // width 5 becomes "AB" and three spaces.
        out.append(text.left(width));
        break;
    case FieldKind::Text:
    case FieldKind::Line:
        appendCleanText(out, text, kind == FieldKind::Line, width);
        // appendCleanText is given the width, but its result is still cut back to `end` here
        // before padding.
        if (out.size() > end)
            out.truncate(end);
        break;
    case FieldKind::Num:
        // Num and Zeros return without padTo, leaving the field's width to their helpers.
        appendAlignedNumber(out, text, width);
        return;
    case FieldKind::Zeros:
        appendZeroFilled(out, text, width);
        return;
    case FieldKind::Digits:
        for (QChar c : text) {
            // Non-digits are skipped and copying stops at `width` digits: "12.345.678/0001-90" at
            // width 14 gives "12345678000190".
            if (out.size() == end)
                break;
            if (E_DIGITO(c))
                out.append(c);
        }
        break;
    case FieldKind::Blank:
    case FieldKind::Amount:
    case FieldKind::Date:
        break;
    }
    padTo(out, end);
}

// Fills exactly `width` characters in place, from the right: -12.34 at width 6 gives cents -1234
// and magnitude 1234, written as "-01234". A value with more digits than fit keeps only its lowest
// ones.
void appendAmountField(QString& out, int width, const Decimal& amount)
{
    if (width <= 0)
        return;
    // The cents with their sign: what VALOR_FIXO writes once FORMATA_VALOR has taken out the
    // separator, zero-filled; a negative keeps its "-" in front of width - 1 digits.
    const qint64 cents = amount.roundedTo(2);
    // Negating in unsigned arithmetic gives a magnitude even for the most negative qint64.
    quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    const qsizetype start = out.size();
    out.resize(start + width);
    QChar* const begin = out.data() + start;
    QChar* p = begin + width;
    const QChar* const digitsFrom = cents < 0 ? begin + 1 : begin;
    while (p != digitsFrom) {
        *--p = QChar(char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    }
    if (cents < 0)
        *begin = QLatin1Char('-');
}

void appendDateField(QString& out, int width, const QDate& date)
{
    if (width <= 0)
        return;
    const qsizetype end = out.size() + width;
    // Widths of 8 or more take appendFormattedDate, cut to `end`. Narrower widths take the first
    // `width` characters of FORMATA_DATA.
    if (width >= 8) {
        appendFormattedDate(out, date);
        if (out.size() > end)
            out.truncate(end);
    } else {
        out.append(QStringView(FORMATA_DATA(date)).left(width));
    }
    padTo(out, end);
}

void appendField(QString& out, FieldKind kind, int width, const FieldValue& value)
{
    switch (kind) {
    case FieldKind::Amount:
        appendAmountField(out, width, amountOf(value));
        return;
    case FieldKind::Date:
        appendDateField(out, width, dateOf(value));
        return;
    case FieldKind::Blank:
        // Blank ignores its value, and a negative width adds nothing.
        padTo(out, out.size() + std::max(width, 0));
        return;
    default:
        break;
    }
    // The text kinds accept a NULL, passed on as an empty view, or a QString; a Decimal or a QDate
    // throws.
    if (std::holds_alternative<std::monostate>(value))
        appendTextField(out, kind, width, {});
    else if (const auto* text = std::get_if<QString>(&value))
        appendTextField(out, kind, width, *text);
    else
        wrongValue(kind);
}

QString encodeField(FieldKind kind, int width, const FieldValue& value)
{
    QString out;
    out.reserve(std::max(width, 0));
    appendField(out, kind, width, value);
    return out;
}

void appendEncodedRecord(QByteArray& out, QStringView record)
{
    cp1252::appendEncoded(out, record);
    // Each record ends with CR LF after its code page bytes.
    out.append("\r\n", 2);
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
    // The zeros accumulate: for "31901234" the lookups are "31901230", then "31901200", and so on
    // down to "31000000".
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
