#include "tavrolinde_shared/src/utils/money.h"

#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tavro {

namespace money_detail {

std::atomic<Currency> &displayCurrencySetting() {
  static std::atomic<Currency> setting{Currency::bdt};
  return setting;
}

// True when a decimal text that the double range could not hold is too small rather than too large: the
// power of ten of its first significant digit is negative. Only needed to tell 1e-400 (zero) from 1e400.
bool decimalTextIsTiny(QStringView text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  qint64 order = 0;  // power of ten of the first significant digit, plus one
  bool seenSignificant = false;
  bool inFraction = false;
  for (; i < text.size() && text[i] != u'e' && text[i] != u'E'; ++i) {
    const QChar c = text[i];
    if (c == u'.') {
      inFraction = true;
    } else if (!seenSignificant && c != u'0') {
      seenSignificant = true;
    } else if (!seenSignificant && inFraction) {
      --order;
    }
    if (seenSignificant && !inFraction && c != u'.') ++order;
  }
  qint64 exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    for (; i < text.size(); ++i) {
      exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), qint64(1) << 40);
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent <= 0;
}

// The number in a text of the usual decimal grammar, correctly rounded to a double; a value too small for
// a double reads as zero and one too large as infinity.
double readDecimalText(QStringView text) {
  QByteArray ascii = text.toLatin1();
  const bool negative = ascii.startsWith('-');
  if (ascii.startsWith('+') || negative) ascii.remove(0, 1);  // from_chars takes no sign of its own
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
  Q_UNUSED(end);
  if (error == std::errc::result_out_of_range) {
    value = decimalTextIsTiny(text) ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

QString symbolOf(Currency currency, bool bengali) {
  switch (currency) {
    case Currency::usd:
      return QStringLiteral("$");
    case Currency::eur:
      return QStringLiteral("€");
    case Currency::inr:
      return QStringLiteral("₹");
    case Currency::bdt:
      break;
  }
  return bengali ? QStringLiteral("৳") : QStringLiteral("Tk");
}

}  // namespace money_detail

void Money::throwOverflow() { throw std::overflow_error("money amount outside the 64-bit range"); }

Currency Money::displayCurrency() { return money_detail::displayCurrencySetting().load(std::memory_order_relaxed); }

void Money::setDisplayCurrency(Currency currency) {
  money_detail::displayCurrencySetting().store(currency, std::memory_order_relaxed);
}

QString Money::format(const MoneyFormatOptions &options) const {
  const Currency shown = displayCurrency();
  const bool decimals = options.showDecimal.value_or(*euclideanMod(minor_, 100) != 0);

  const bool rupees = shown == Currency::inr;
  const QString pattern = rupees ? (decimals ? QStringLiteral("#,##,##0.00") : QStringLiteral("#,##,##0"))
                                 : (decimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
  const QString locale = rupees ? QStringLiteral("en_IN") : options.locale;

  // Paisa moved to taka in ICU's decimal arithmetic: exact for every amount, with no text to read back.
  const QString number = IcuFormat::scaled(minor_, -2, pattern, locale, RoundingMode::halfAwayFromZero);
  if (!options.showSymbol) return number;

  if (shown == Currency::bdt && !options.locale.startsWith(QLatin1String("bn"))) {
    return QStringLiteral("Tk ") + number;
  }
  return money_detail::symbolOf(shown, true) + number;
}

Money Money::operator+(const Money &other) const {
  qint64 sum = 0;
  if (__builtin_add_overflow(minor_, other.minor_, &sum)) throwOverflow();
  return Money(sum);
}

Money Money::operator-(const Money &other) const {
  qint64 difference = 0;
  if (__builtin_sub_overflow(minor_, other.minor_, &difference)) throwOverflow();
  return Money(difference);
}

Money Money::times(qint64 factor) const {
  qint64 product = 0;
  if (__builtin_mul_overflow(minor_, factor, &product)) throwOverflow();
  return Money(product);
}

Money Money::times(double factor) const {
  const double product = std::round(double(minor_) * factor);
  // 2^63 is exactly representable; every finite double below it and at or above -2^63 fits qint64.
  constexpr double limit = 9223372036854775808.0;
  if (!(product >= -limit && product < limit)) throwOverflow();
  return Money(qint64(product));
}

size_t qHash(const Money &money, size_t seed) noexcept { return qHashMulti(seed, money.minor(), int(money.currency())); }

std::optional<Money> parseMoney(QStringView text) {
  QString rest = text.toString();
  static const char16_t *const removed[] = {u"৳", u"$", u"€", u"₹", u"Tk", u"TK", u"tk", u"BDT", u"USD", u","};
  for (const char16_t *token : removed) rest.remove(QString::fromUtf16(token), Qt::CaseSensitive);
  rest = trimText(rest);
  if (rest.isEmpty() || !isDecimalNumberText(rest)) return std::nullopt;

  const double minor = std::round(money_detail::readDecimalText(rest) * 100);
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (!(minor >= -limit && minor < limit)) return std::nullopt;
  return Money(qint64(minor));
}

Currency currencyFromCode(QStringView code) {
  const QString upper = code.toString().toUpper();
  if (upper == QLatin1String("USD")) return Currency::usd;
  if (upper == QLatin1String("EUR")) return Currency::eur;
  if (upper == QLatin1String("INR")) return Currency::inr;
  return Currency::bdt;
}

QString sessionCurrencySymbol(bool bn) { return money_detail::symbolOf(Money::displayCurrency(), bn); }

}  // namespace tavro
