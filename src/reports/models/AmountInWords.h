#pragma once

#include "app/text/Decimal.h"

#include <QString>

namespace sigfis {

// The largest amount written in words: 999.999.999.999.999,99 (up to the trillions).
inline constexpr qint64 kLargestAmountInWordsCents = 99999999999999999;

// An amount of money in Portuguese words, in capitals, as a declaration writes it:
// 1.234,56 gives "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS".
// The amount is rounded to cents first. Zero gives "ZERO REAIS"; a negative amount is preceded
// by "MENOS "; an amount beyond the largest gives an empty text.
QString amountInWords(const Decimal& amount);

} // namespace sigfis
