#pragma once

#include "app/text/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// The fixed-width encoding shared by every SIGFIS file: what each field kind writes, how a
// record is assembled, and its bytes on disk (code page 1252, CR LF).

namespace sigfis {

enum class FieldKind {
    Alpha,  // first n characters, padded with spaces on the right
    Text,   // cleaned text (LIMPA_TEXTO), then as Alpha
    Line,   // line ends removed, then as Text (free text that may hold several lines)
    Num,    // first n digits, right-aligned with spaces
    Zeros,  // digits zero-filled on the left; a longer value keeps its rightmost n digits
    Digits, // digits only, left-aligned (CPF/CNPJ)
    Amount, // cents, zero-filled; a negative is "-" and n-1 digits
    Date,   // "ddmmyyyy", spaces for no date
    Blank,  // n spaces
    Const,  // a literal, as Alpha
};

// "alpha", "text", … as the layouts' tables name the kinds.
const char* fieldKindName(FieldKind kind);

// A field's value: a NULL column (std::monostate), a text, an exact amount or a date.
// A NULL is an empty text, a zero amount or no date, as the kind needs.
using FieldValue = std::variant<std::monostate, QString, Decimal, QDate>;

// Exactly `width` characters. Text kinds take a text, Amount an amount, Date a date (the
// Date kind pads "ddmmyyyy" to `width`, which the layouts always give as 8); any other
// pairing is a fault of the layout and throws AppError.
QString encodeField(FieldKind kind, int width, const FieldValue& value);

// What encodeField gives, appended to `out` (the record being built) without a text of its
// own. The typed forms take the value as read: a text (a NULL is "") for the text kinds, an
// amount for Amount, a date for Date; they throw AppError for a kind of another type.
void appendField(QString& out, FieldKind kind, int width, const FieldValue& value);
void appendTextField(QString& out, FieldKind kind, int width, QStringView text);
void appendAmountField(QString& out, int width, const Decimal& amount);
void appendDateField(QString& out, int width, const QDate& date);

// Bytes of one finished record, appended to `out`: code page 1252 ('?' for what it cannot
// hold) and CR LF.
void appendEncodedRecord(QByteArray& out, QStringView record);

// The person kind of a creditor's CPF/CNPJ column: "2" for a CNPJ (14 digits), else "1".
QString personKind(QStringView document);

// Whether a code exists in the loaded reference table, and if so its TIPO.
using ReferenceLookup = std::function<std::optional<QString>(const QString& codigo)>;

// The nearest item of the court's reference table to a classification code of the suite.
// c = the first eight digits of the code; c itself when the table has it; else the digits
// are zeroed one at a time from the eighth down to the third and looked up: at the first
// match the zeroed code, unless that row's TIPO is "0", which keeps the original digits;
// the original digits also when nothing matches.
QString CODIGO_TABELA(QStringView code, const ReferenceLookup& lookup);

} // namespace sigfis
