// Amounts of money: a whole number of minor units (paisa, hundredths of a taka) and a currency. Every
// price, cost, total, due and payment in the program is a Money. The currency that is shown is the one
// process-wide display currency, not the value's own field.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavro {

// The order is the index.
enum class Currency { bdt, usd, eur, inr };

struct MoneyFormatOptions {
  // "bn_BD" for Bengali digits and "৳"; any other locale shows taka as "Tk ".
  QString locale = QStringLiteral("en_BD");
  // Absent: decimals only when the amount has paisa.
  std::optional<bool> showDecimal{};
  bool showSymbol = true;
};

class Money final {
 public:
  constexpr Money() = default;
  constexpr explicit Money(qint64 minor, Currency currency = Currency::bdt) : minor_(minor), currency_(currency) {}

  constexpr qint64 minor() const { return minor_; }
  constexpr Currency currency() const { return currency_; }

  // The amount as display text in the display currency read now: "Tk 1,250.50", "৳১,২৫০.৫০",
  // "₹12,34,567.50" (rupees always group Indian-style in "en_IN", whatever locale is passed), "Tk -0.05".
  // Amounts shown without decimals are rounded half away from zero.
  QString format(const MoneyFormatOptions &options = {}) const;

  // Sums, differences and products are bdt. A result outside qint64 is a programming fault (typed amounts
  // are capped far below it) and throws std::overflow_error rather than wrap.
  Money operator+(const Money &other) const;
  Money operator-(const Money &other) const;

  // The exact product.
  Money times(qint64 factor) const;
  // The product rounded to the nearest minor unit, halves away from zero. A non-finite factor throws
  // std::overflow_error, as does a product outside qint64.
  Money times(double factor) const;

  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  Money operator*(I factor) const {
    if (!std::in_range<qint64>(factor)) throwOverflow();
    return times(qint64(factor));
  }
  template <std::floating_point F>
  Money operator*(F factor) const {
    return times(double(factor));
  }

  bool operator==(const Money &other) const = default;

  // The currency every amount is shown in; bdt until set. Set by the tenant currency state.
  static Currency displayCurrency();
  static void setDisplayCurrency(Currency currency);

 private:
  [[noreturn]] static void throwOverflow();

  qint64 minor_ = 0;
  Currency currency_ = Currency::bdt;
};

// Combines the minor amount and then the currency.
size_t qHash(const Money &money, size_t seed = 0) noexcept;

// Reads a typed amount: the symbols and words "৳", "$", "€", "₹", "Tk", "TK", "tk", "BDT", "USD" and every
// "," are removed, the rest is trimmed and read as a decimal floating-point number (1e3, -5, .5 and 5. are
// accepted; white space inside, infinity and NaN are not), multiplied by 100 and rounded half away from zero.
// The multiplication is done on the binary value on purpose: "1.005" gives 100 and "0.125" gives 13.
// "1.234,56" gives 123 (the comma is dropped). A value whose minor amount lies outside qint64 gives
// nothing. Negative amounts are accepted; forms that need a positive amount check that themselves.
std::optional<Money> parseMoney(QStringView text);

// "USD", "EUR" and "INR" in any case give their currency; every other code, the empty one included, bdt.
Currency currencyFromCode(QStringView code);

// The bare symbol of the display currency: "₹", "€", "$"; for taka "৳" in Bengali and "Tk" (no space)
// otherwise. Labels amount fields and messages about amounts.
QString sessionCurrencySymbol(bool bn = true);

}  // namespace tavro

template <>
struct std::hash<tavro::Money> {
  std::size_t operator()(const tavro::Money &money) const noexcept { return tavro::qHash(money); }
};
