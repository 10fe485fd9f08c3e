#include "tavrolinde_shared/src/utils/int_math.h"

#include <limits>

namespace tavro {

namespace int_math_detail {

using Wide = __int128;

std::optional<qint64> narrow(Wide v) {
  if (v < Wide(std::numeric_limits<qint64>::min()) || v > Wide(std::numeric_limits<qint64>::max())) {
    return std::nullopt;
  }
  return qint64(v);
}

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// n / d rounded by `mode`; d is not zero. Both fit easily: |n| < 2^126 and |d| <= 2^63.
Wide divideWide(Wide n, Wide d, RoundingMode mode) {
  const Wide q = n / d;  // truncated toward zero
  const Wide r = n % d;  // carries the sign of n
  if (r == 0) return q;
  const bool negative = (n < 0) != (d < 0);
  const Wide awayFromZero = negative ? q - 1 : q + 1;
  switch (mode) {
    case RoundingMode::truncate:
      return q;
    case RoundingMode::ceiling:
      return negative ? q : q + 1;
    case RoundingMode::halfAwayFromZero:
    case RoundingMode::halfEven: {
      const Wide twiceRest = 2 * absWide(r);
      const Wide divisor = absWide(d);
      if (twiceRest > divisor) return awayFromZero;
      if (twiceRest < divisor) return q;
      if (mode == RoundingMode::halfAwayFromZero) return awayFromZero;
      return (q % 2 == 0) ? q : awayFromZero;
    }
  }
  return q;
}

}  // namespace int_math_detail

std::optional<qint64> mulDiv(qint64 a, qint64 b, qint64 c, RoundingMode mode) {
  using int_math_detail::Wide;
  if (c == 0) return std::nullopt;
  return int_math_detail::narrow(int_math_detail::divideWide(Wide(a) * Wide(b), Wide(c), mode));
}

std::optional<qint64> divRounded(qint64 a, qint64 b, RoundingMode mode) { return mulDiv(a, 1, b, mode); }

std::optional<qint64> euclideanMod(qint64 a, qint64 m) {
  using int_math_detail::Wide;
  if (m == 0) return std::nullopt;
  // In 128 bits so that min() % -1 is defined; the result is below |m| and always fits.
  Wide r = Wide(a) % Wide(m);
  if (r < 0) r += int_math_detail::absWide(Wide(m));
  return qint64(r);
}

}  // namespace tavro
