// Exact integer arithmetic for money and quantities: products and quotients go through 128 bits and are
// rounded the way each rule names. A result outside qint64, or a division by zero, gives nothing; nothing
// ever wraps.
#pragma once

#include <QtGlobal>

#include <optional>

namespace tavro {

enum class RoundingMode {
  halfAwayFromZero,  // 2.5 → 3, -2.5 → -3
  halfEven,          // 2.5 → 2, 3.5 → 4, -2.5 → -2
  truncate,          // toward zero: 2.7 → 2, -2.7 → -2
  ceiling,           // toward +infinity: 2.1 → 3, -2.7 → -2
};

// a * b / c, the product taken exactly and the quotient rounded by `mode`.
std::optional<qint64> mulDiv(qint64 a, qint64 b, qint64 c, RoundingMode mode);

// a / b rounded by `mode`.
std::optional<qint64> divRounded(qint64 a, qint64 b, RoundingMode mode);

// a modulo m, never negative: the result lies in [0, |m|). A zero modulus gives nothing.
std::optional<qint64> euclideanMod(qint64 a, qint64 m);

}  // namespace tavro
