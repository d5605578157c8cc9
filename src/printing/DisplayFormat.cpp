/*
 * Writes a Decimal with a picture pattern of up to three ';'-separated sections, for positive,
 * negative and zero values. Quoted text is copied literally. In the pattern '.' marks the decimal
 * point and ',' asks for grouping, while the output uses '.' between thousands and ',' before
 * decimals. sectionsOf splits the pattern, shapeOf counts what one section asks for, and
 * formatSection rounds the magnitude and walks the section again to emit digits, separators and
 * literals. formatNumber picks the section from the sign of the value rounded as the positive
 * section asks.
 */
#include "printing/DisplayFormat.h"

#include <QList>

namespace sigfis {

namespace {

// Separators written into the output; the pattern itself uses the opposite characters.
constexpr QChar kThousands = QLatin1Char('.');
constexpr QChar kDecimals = QLatin1Char(',');

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Both count as digit places; '0' also forces a digit to be printed, '#' does not.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// The sections of a pattern: ";" inside quotes does not separate.
QList<QStringView> sectionsOf(QStringView pattern)
{
    // An unclosed quote runs to the end of the pattern and hides any later ';'. A pattern without
    // ';' gives one section, so the result is never empty.
    QList<QStringView> sections;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.append(pattern.mid(start));
    return sections;
}

// What a section asks of the digits.
struct Shape {
    int integerPlaces = 0; // placeholders before the decimal point
    // The integer digits from the first '0' through the units place; earlier '#' places may print
    // nothing.
    int minIntegerDigits = 0;
    int decimalPlaces = 0; // placeholders after it: the rounding
    int minDecimalDigits = 0;
    bool thousands = false;
};

// For "#,##0.00": integerPlaces 4, first '0' at index 3, so minIntegerDigits 1; decimalPlaces 2
// and minDecimalDigits 2; thousands true. For "0.0#" minDecimalDigits is 1, and for "0.#0" it is
// 2, since the last '0' after the point counts.
Shape shapeOf(QStringView section)
{
    Shape shape;
    QChar quote;
    bool afterPoint = false;
    int firstZero = -1;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (afterPoint) {
                ++shape.decimalPlaces;
                if (c == QLatin1Char('0'))
                    shape.minDecimalDigits = shape.decimalPlaces;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = shape.integerPlaces;
                ++shape.integerPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            shape.thousands = true;
        }
    }
    shape.minIntegerDigits = firstZero < 0 ? 0 : shape.integerPlaces - firstZero;
    return shape;
}

// 10 to the power n by repeated multiplication; n 0 gives 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// `magnitude` (not negative) written with one section.
QString formatSection(const Decimal& magnitude, QStringView section)
{
    // The section is measured first because its decimal places decide the rounding.
    const Shape shape = shapeOf(section);
    // units is the magnitude as a whole count of 10^-decimalPlaces: 1234.5 with two places gives
    // 123450, so units / scale is 1234 and units % scale is 50.
    const qint64 units = magnitude.roundedTo(shape.decimalPlaces);
    const qint64 scale = pow10(shape.decimalPlaces);

    // A zero integer part becomes empty so '#' places print nothing; minIntegerDigits pads it
    // back, so 0.5 with "0.00" gets the integer "0".
    QString integer = units / scale == 0 ? QString() : QString::number(units / scale);
    if (integer.size() < shape.minIntegerDigits)
        integer.prepend(QString(shape.minIntegerDigits - integer.size(), QLatin1Char('0')));
    QString decimals;
    if (shape.decimalPlaces > 0) {
        decimals =
            QString::number(units % scale).rightJustified(shape.decimalPlaces, QLatin1Char('0'));
        // Trailing zeros beyond the forced ones are dropped: 1.50 with "0.0#" gives decimals "50",
        // cut to "5".
        while (decimals.size() > shape.minDecimalDigits && decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
    }

    // Digits are counted from the right; with grouping, a '.' follows the digits at positions 4, 7
    // and so on, so "1234567" comes out as "1.234.567".
    const qsizetype digits = integer.size();
    QString out;
    // The integer digit at `position` (1 = units), then a separator where a group ends.
    const auto putDigit = [&](qsizetype position) {
        out += integer[digits - position];
        if (shape.thousands && position > 1 && (position - 1) % 3 == 0)
            out += kThousands;
    };
    const auto putLeadingDigits = [&](qsizetype fromPosition) {
        for (qsizetype position = digits; position > fromPosition; --position)
            putDigit(position);
    };

    QChar quote;
    bool afterPoint = false;
    int integerIndex = 0;
    int decimalIndex = 0;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c) && !afterPoint) {
            // Positions count down from integerPlaces; a position beyond the number's digits
            // prints nothing. For 1234567 with "#,##0", the first placeholder stands at position
            // 4, so positions 7 to 5 are written before it.
            const qsizetype position = shape.integerPlaces - integerIndex;
            // The first placeholder also takes the digits no placeholder stands for.
            if (integerIndex == 0)
                putLeadingDigits(position);
            // Nothing is printed for this place when the number has fewer digits than it.
            if (position <= digits)
                putDigit(position);
            ++integerIndex;
        } else if (isPlaceholder(c)) {
            if (decimalIndex < decimals.size())
                out += decimals[decimalIndex];
            ++decimalIndex;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            // A section with no integer places, such as ".00", still writes all the integer digits
            // at the point.
            if (shape.integerPlaces == 0)
                putLeadingDigits(0);
            afterPoint = true;
            // The decimal comma is written only when decimal digits remain: 5 with "#.##" gives
            // "5".
            if (!decimals.isEmpty())
                out += kDecimals;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // Grouping is asked for once for the whole number; a second point means nothing.
        } else {
            // Any other character outside quotes is copied as it stands.
            out += c;
        }
    }
    return out;
}

} // namespace

QString formatNumber(const Decimal& value, QStringView pattern)
{
    // sectionsOf always returns at least one section, so sections[0] exists.
    const QList<QStringView> sections = sectionsOf(pattern);
    const QStringView positive = sections[0];
    // A pattern that is wholly empty writes the value at its own scale with the decimal comma.
    if (positive.isEmpty() && sections.size() == 1)
        return value.toFixed(value.scale(), kDecimals);

    const Decimal magnitude = value.isNegative() ? -value : value;
    // The sign is the sign of what gets printed: a value that rounds to zero is zero.
    const qint64 rounded = value.roundedTo(shapeOf(positive).decimalPlaces);
    if (rounded == 0)
        return formatSection(magnitude, sections.size() > 2 && !sections[2].isEmpty() ? sections[2]
                                                                                      : positive);
    if (rounded < 0) {
        // A non-empty negative section replaces the sign altogether: -5 with "0;(0)" gives "(5)".
        // Without one, the positive section is used with a leading '-'.
        if (sections.size() > 1 && !sections[1].isEmpty())
            return formatSection(magnitude, sections[1]);
        return QLatin1Char('-') + formatSection(magnitude, positive);
    }
    return formatSection(magnitude, positive);
}

} // namespace sigfis
