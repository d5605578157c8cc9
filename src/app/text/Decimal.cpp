/*
 * Implements Decimal arithmetic on a 128-bit intermediate: operands are scaled up to the larger
 * scale so sums and comparisons are exact, then narrowed back to 64 bits. Parsing builds the
 * unscaled value digit by digit, and rounding and fixed-point text both go through roundedTo.
 */
#include "app/text/Decimal.h"

#include <cmath>

namespace sigfis {
namespace {

// GCC and Clang both have a 128-bit integer; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef __int128 Int128;

// A zero or negative n gives 1.
Int128 pow10(int n)
{
    Int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Brings a value to a common scale (only ever scales up, so it is exact).
Int128 atScale(const Decimal& d, int scale)
{
    // Callers pass a scale at least d.scale(): the larger of two scales, or places when it is not
    // below the value's scale.
    return static_cast<Int128>(d.unscaled()) * pow10(scale - d.scale());
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    Int128 value = 0;
    int scale = 0;
    bool seenSeparator = false;
    int digits = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (seenSeparator)
                return std::nullopt;
            seenSeparator = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Leading zeros count too; 18 digits always fit in a qint64. Example: "-1234,50" gives
        // value 123450, scale 2, negative.
        if (++digits > 18)
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (seenSeparator)
            ++scale;
    }
    // Refuses text that is only a separator, such as "," or "-.".
    if (digits == 0)
        return std::nullopt;
    return Decimal(static_cast<qint64>(negative ? -value : value), scale);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // llround rounds halves away from zero; the product carries the double's own error before that
    // rounding.
    const double scaled = value * static_cast<double>(pow10(scale));
    return Decimal(static_cast<qint64>(std::llround(scaled)), scale);
}

qint64 Decimal::roundedTo(int places) const
{
    // At or above the value's own scale nothing is lost, so it only scales up.
    if (places >= scale_)
        return static_cast<qint64>(atScale(*this, places));
    const Int128 divisor = pow10(scale_ - places);
    const Int128 magnitude = unscaled_ < 0 ? -static_cast<Int128>(unscaled_) : unscaled_;
    Int128 q = magnitude / divisor;
    // Example: 1234.5 as (12345, 1) to 0 places: divisor 10, q 1234, remainder 5, 10 >= 10, so
    // 1235; the magnitude keeps -12345 at -1235.
    if ((magnitude % divisor) * 2 >= divisor)
        ++q;
    return static_cast<qint64>(unscaled_ < 0 ? -q : q);
}

double Decimal::toDouble() const
{
    return static_cast<double>(unscaled_) / static_cast<double>(pow10(scale_));
}

QString Decimal::toFixed(int places, QChar decimalSeparator) const
{
    const qint64 units = roundedTo(places);
    // Negating as unsigned also holds the smallest qint64.
    const quint64 magnitude =
        units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    QString digits = QString::number(magnitude);
    if (places > 0) {
        // Example: 5 units with places 2 is "5", padded to "005", then "0.05".
        if (digits.size() <= places)
            digits = QString(places + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - places, decimalSeparator);
    }
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const int scale = std::max(scale_, other.scale_);
    // The exact 128-bit sum is cast back to 64 bits at the larger scale.
    return Decimal(static_cast<qint64>(atScale(*this, scale) + atScale(other, scale)), scale);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    return *this + (-other);
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    const int scale = std::max(scale_, other.scale_);
    const Int128 a = atScale(*this, scale);
    const Int128 b = atScale(other, scale);
    // (1, 1) and (10, 2) compare equal: both become 10 at scale 2.
    return a < b ? std::strong_ordering::less
                 : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

} // namespace sigfis
