/*
 * Gets the shortest round-trip digits from std::to_chars in scientific form, then places the
 * decimal point itself. NaN, the infinities and both zeros are answered first, so the digit
 * handling sees only finite, nonzero values.
 */
#include "tavrolinde_mobile/src/util/decimal_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tavro {

QString shortestDoubleText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
  // The shortest digits that read back as the value, then placed: "1.5e-7" below 0.000001 and from 1e21
  // up, plain decimals (padded with zeros, never the binary value's further digits) between.
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
  const QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  const bool negative = text.startsWith(QLatin1Char('-'));
  QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
  digits.remove(QLatin1Char('.'));
  // Reading the exponent as a number drops its plus sign and leading zero, so "e-07" is later
  // written "e-7".
  const int exponent = text.mid(e + 1).toInt();
  const double magnitude = std::fabs(value);
  QString out;
  if (magnitude >= 1e21 || magnitude < 1e-6) {
    out = digits.left(1);
    if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
    out += QLatin1Char('e') + QString(exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(exponent));
  } else if (exponent >= 0) {
    // The whole part has exponent + 1 digits. For 40 the digits are "4" and the exponent is 1, so
    // one zero is added and ".0" follows.
    const qsizetype whole = exponent + 1;
    if (digits.size() <= whole) {
      out = digits + QString(whole - digits.size(), QLatin1Char('0')) + QStringLiteral(".0");
    } else {
      out = digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
    }
  } else {
    // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
    out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
  }
  return negative ? QLatin1Char('-') + out : out;
}

}  // namespace tavro
