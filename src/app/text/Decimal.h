#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace sigfis {

// An exact decimal: unscaled * 10^-scale. Firebird NUMERIC/DECIMAL columns arrive this way
// (a scaled integer), and money never passes through a double on its way to a file.
class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(qint64 unscaled, int scale) : unscaled_(unscaled), scale_(scale) {}

    static constexpr Decimal fromCents(qint64 cents) { return Decimal(cents, 2); }
    // Accepts an optional sign, digits and one decimal separator ("." or ","), e.g. "-1234,50".
    static std::optional<Decimal> parse(QStringView text);
    // Nearest decimal with `scale` places to a floating-point value (for values that only
    // exist as doubles, such as sums computed by the caller).
    static Decimal fromDouble(double value, int scale = 2);

    qint64 unscaled() const { return unscaled_; }
    int scale() const { return scale_; }

    // The value rounded to `places` decimals, half away from zero, as an integer of units of
    // 10^-places (cents for places = 2).
    qint64 roundedTo(int places) const;
    qint64 roundedCents() const { return roundedTo(2); }
    double toDouble() const;

    // Fixed-point text with exactly `places` decimals, "-" for negatives, no thousands
    // separator: the building block of the amount fields.
    QString toFixed(int places, QChar decimalSeparator = QLatin1Char('.')) const;

    bool isZero() const { return unscaled_ == 0; }
    bool isNegative() const { return unscaled_ < 0; }

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator-() const { return Decimal(-unscaled_, scale_); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    qint64 unscaled_ = 0;
    int scale_ = 2;
};

} // namespace sigfis
