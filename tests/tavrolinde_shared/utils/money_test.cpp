/*
 * Checks how Money formats, parses, calculates and hashes amounts held as whole minor units, a
 * hundred to the taka. The currency stored in a value and the display currency are separate:
 * formatting follows the display currency, a process-wide setting, while equality and hashing use
 * the stored one. Tests that change the setting first create a guard that restores it, so their
 * order does not matter. Tables list expected text or amounts, and a round-trip test ties format
 * and parse together.
 */
#include "tavrolinde_shared/src/utils/money.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace tavro {

// gtest finds this through the namespace of Money, so it has to stay in tavro and outside the
// unnamed namespace below. It makes failures show the amount and the currency.
static void PrintTo(const Money &money, std::ostream *out) {
  *out << "Money(" << money.minor() << ", currency " << int(money.currency()) << ")";
}

namespace {

// Puts the display currency back however a test leaves it.
class MoneyDisplayCurrencyReset {
 public:
  MoneyDisplayCurrencyReset() : saved_(Money::displayCurrency()) {}
  // Runs on early returns from failed assertions too, so a changed display currency does not leak
  // into later tests.
  ~MoneyDisplayCurrencyReset() { Money::setDisplayCurrency(saved_); }

 private:
  Currency saved_;
};

std::string moneyUtf8(const QString &text) { return text.toStdString(); }

// An unset showDecimal shows decimals when there are paisa to show, true forces two decimals, and
// false rounds to whole units.
MoneyFormatOptions moneyOptions(const char *locale, std::optional<bool> showDecimal = std::nullopt,
                                bool showSymbol = true) {
  return MoneyFormatOptions{QString::fromUtf8(locale), showDecimal, showSymbol};
}

TEST(Money, FormatsParsesAndReadsCodesAsTheRulesList) {
  // Must be created before the first setDisplayCurrency call, since it saves the setting it finds
  // at that moment.
  MoneyDisplayCurrencyReset reset;

  struct FormatCase {
    Currency display;
    qint64 minor;
    MoneyFormatOptions options;
    const char *expected;
  };
  // The amounts are minor units, so 125050 is 1250.50. Without decimals that is a tie and goes to
  // 1,251, while 125049 goes down to 1,250. The sign stands between the symbol and the digits.
  // Bangla digits go with bn_BD except for rupees, which keep the Indian grouping and ASCII digits
  // in both locales.
  const std::vector<FormatCase> formats = {
      {Currency::bdt, 0, moneyOptions("en_BD"), "Tk 0"},
      {Currency::bdt, 125050, moneyOptions("en_BD"), "Tk 1,250.50"},
      {Currency::bdt, 125000, moneyOptions("en_BD"), "Tk 1,250"},
      {Currency::bdt, 125000, moneyOptions("en_BD", true), "Tk 1,250.00"},
      {Currency::bdt, 125050, moneyOptions("en_BD", false), "Tk 1,251"},  // halves away from zero; half-even would say 1,250
      {Currency::bdt, -125050, moneyOptions("en_BD", false), "Tk -1,251"},
      {Currency::bdt, 125049, moneyOptions("en_BD", false), "Tk 1,250"},
      {Currency::bdt, -5, moneyOptions("en_BD"), "Tk -0.05"},  // paisa found by the non-negative remainder
      {Currency::bdt, -15050, moneyOptions("en_BD"), "Tk -150.50"},
      {Currency::bdt, -15000, moneyOptions("en_BD"), "Tk -150"},
      {Currency::bdt, 123456750, moneyOptions("en_BD"), "Tk 1,234,567.50"},  // threes, no lakh grouping
      {Currency::bdt, 125050, moneyOptions("en_BD", std::nullopt, false), "1,250.50"},
      {Currency::bdt, 125050, moneyOptions("en_US"), "Tk 1,250.50"},
      {Currency::bdt, 0, moneyOptions("bn_BD"), "৳০"},
      {Currency::bdt, 125050, moneyOptions("bn_BD"), "৳১,২৫০.৫০"},
      {Currency::bdt, 125000, moneyOptions("bn_BD"), "৳১,২৫০"},
      {Currency::bdt, 125000, moneyOptions("bn_BD", true), "৳১,২৫০.০০"},
      {Currency::bdt, -15050, moneyOptions("bn_BD"), "৳-১৫০.৫০"},
      {Currency::bdt, -5, moneyOptions("bn_BD"), "৳-০.০৫"},
      {Currency::bdt, 123456750, moneyOptions("bn_BD"), "৳১,২৩৪,৫৬৭.৫০"},  // not bn's own Indian grouping
      {Currency::bdt, 125050, moneyOptions("bn_BD", std::nullopt, false), "১,২৫০.৫০"},
      {Currency::inr, 123456750, moneyOptions("en_BD"), "₹12,34,567.50"},
      {Currency::inr, 123456750, moneyOptions("bn_BD"), "₹12,34,567.50"},  // always en_IN
      {Currency::inr, 123456750, moneyOptions("en_BD", false), "₹12,34,568"},
      {Currency::inr, 123456700, moneyOptions("bn_BD"), "₹12,34,567"},
      {Currency::inr, 123456750, moneyOptions("bn_BD", std::nullopt, false), "12,34,567.50"},
      {Currency::usd, 125050, moneyOptions("en_BD"), "$1,250.50"},
      {Currency::usd, 125050, moneyOptions("bn_BD"), "$১,২৫০.৫০"},
      {Currency::eur, -15050, moneyOptions("en_BD"), "€-150.50"},
      {Currency::bdt, std::numeric_limits<qint64>::max(), moneyOptions("en_BD"),
       "Tk 92,233,720,368,547,758.07"},
      {Currency::bdt, std::numeric_limits<qint64>::min(), moneyOptions("en_BD"),
       "Tk -92,233,720,368,547,758.08"},
  };
  for (const FormatCase &c : formats) {
    // Set before formatting because format() reads the setting when called; the Money built on the
    // next line is in taka for every row.
    Money::setDisplayCurrency(c.display);
    EXPECT_EQ(moneyUtf8(Money(c.minor).format(c.options)), c.expected)
        << c.minor << " in " << moneyUtf8(c.options.locale) << " currency " << int(c.display);
  }
  Money::setDisplayCurrency(Currency::bdt);
  EXPECT_EQ(moneyUtf8(Money(125050).format()), "Tk 1,250.50");  // the defaults: en_BD, symbol, decimals if paisa

  struct ParseCase {
    const char *text;
    std::optional<qint64> minor;
  };
  // For "Tk 1,234.56" the currency mark and the comma are dropped, 1234.56 is read as a double,
  // and a hundred times that is rounded to 123456. Going through a double explains the near-tie
  // rows: 1.005 times 100 falls just short of 100.5 and gives 100, while 0.125 gives exactly 12.5
  // and rounds to 13.
  const std::vector<ParseCase> parses = {
      {"Tk 1,234.56", 123456},
      {"৳ 50", 5000},
      {"BDT 12.5", 1250},
      {"", std::nullopt},
      {"Tk", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"1.234,56", 123},  // the comma goes, leaving 1.23456
      {"1 234", std::nullopt},
      {"1.005", 100},  // binary 1.005 is a little under
      {"0.125", 13},   // binary 0.125 is exact: the half goes away from zero
      {"-0.125", -13},
      {"1e3", 100000},
      {"-5", -500},
      {".5", 50},
      {"5.", 500},
      {"+7", 700},
      {"$1,000", 100000},
      {"USD 2", 200},
      {"€3", 300},
      {"₹ 7", 700},
      {"TK5", 500},
      {"tk5", 500},
      {"Tk -150.50", -15050},
      {"\xEF\xBB\xBF 12 \xC2\xA0", 1200},  // byte-order mark and no-break space trimmed
      {"tK5", std::nullopt},                 // only the listed spellings are removed
      {"bdt 5", std::nullopt},
      {"EUR 5", std::nullopt},
      {"INR 5", std::nullopt},
      {"Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"1e400", std::nullopt},  // infinite as a double
      {"1e-400", 0},            // zero as a double
      {"1e30", std::nullopt},   // beyond the 64-bit range
      {"92233720368547758", std::nullopt},  // times 100 rounds to 2^63
      {"90000000000000000", 9000000000000000000},
      {"১২", std::nullopt},  // digits are ASCII digits
      {"0x10", std::nullopt},
  };
  for (const ParseCase &c : parses) {
    const std::optional<Money> parsed = parseMoney(QString::fromUtf8(c.text));
    if (!c.minor) {
      EXPECT_EQ(parsed, std::nullopt) << "'" << c.text << "'";
      // A refused text has no amount or currency to look at, so the remaining checks are skipped.
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << "'" << c.text << "'";
    EXPECT_EQ(*parsed, Money(*c.minor)) << "'" << c.text << "'";
    // Currency marks are stripped, not interpreted: "$1,000" and "€3" also come back as taka.
    EXPECT_EQ(parsed->currency(), Currency::bdt);
  }

  struct CodeCase {
    const char *code;
    Currency expected;
  };
  // Letter case is ignored but spaces are not, so " usd" is unrecognised. Unknown and empty codes
  // fall back to taka instead of failing.
  const std::vector<CodeCase> codes = {
      {"usd", Currency::usd}, {"USD", Currency::usd}, {"Eur", Currency::eur}, {"inr", Currency::inr},
      {"GBP", Currency::bdt}, {"", Currency::bdt},    {"BDT", Currency::bdt}, {" usd", Currency::bdt},
  };
  for (const CodeCase &c : codes) EXPECT_EQ(currencyFromCode(QString::fromUtf8(c.code)), c.expected) << c.code;

  struct SymbolCase {
    Currency display;
    const char *bengali;
    const char *english;
  };
  // Taka is the one currency here whose mark depends on the language.
  const std::vector<SymbolCase> symbols = {
      {Currency::bdt, "৳", "Tk"}, {Currency::usd, "$", "$"}, {Currency::eur, "€", "€"}, {Currency::inr, "₹", "₹"}};
  for (const SymbolCase &c : symbols) {
    Money::setDisplayCurrency(c.display);
    EXPECT_EQ(moneyUtf8(sessionCurrencySymbol()), c.bengali);
    // Calling without an argument and passing true must give the same Bengali form.
    EXPECT_EQ(moneyUtf8(sessionCurrencySymbol(true)), c.bengali);
    EXPECT_EQ(moneyUtf8(sessionCurrencySymbol(false)), c.english);
  }
}

// Limited to en_BD because the parser reads ASCII digits and would refuse Bangla ones.
TEST(Money, FormattedAmountsReadBackInEveryAsciiForm) {
  MoneyDisplayCurrencyReset reset;
  // Includes amounts below one taka of either sign, where the whole part is zero and the sign
  // could get lost, and amounts long enough to need several separators.
  const qint64 amounts[] = {0, 1, -1, 5, -5, 99, 100, 125050, -15050, 123456750, 1'000'000'000'000, -999'999'999'999};
  for (Currency display : {Currency::bdt, Currency::usd, Currency::eur, Currency::inr}) {
    Money::setDisplayCurrency(display);
    for (qint64 minor : amounts) {
      for (bool symbol : {true, false}) {
        // Decimals are forced on so that no paisa are rounded away before the text is read back.
        const QString text = Money(minor).format(moneyOptions("en_BD", true, symbol));
        EXPECT_EQ(parseMoney(text), Money(minor)) << moneyUtf8(text);
      }
      // Without decimals the whole taka reads back.
      const QString whole = Money(minor * 100).format(moneyOptions("en_BD", false));
      EXPECT_EQ(parseMoney(whole), Money(minor * 100)) << moneyUtf8(whole);
    }
  }
}

TEST(Money, FormattingReadsTheDisplayCurrencyWhenItFormats) {
  MoneyDisplayCurrencyReset reset;
  // Created before the setting changes and then formatted under three currencies, which shows that
  // the value does not remember a display currency.
  const Money price(125050);
  Money::setDisplayCurrency(Currency::usd);
  EXPECT_EQ(moneyUtf8(price.format()), "$1,250.50");
  Money::setDisplayCurrency(currencyFromCode(QStringLiteral("inr")));
  // The rupee symbol comes with the same digits as the other currencies, since changing the
  // display currency converts nothing.
  EXPECT_EQ(moneyUtf8(price.format()), "₹1,250.50");
  Money::setDisplayCurrency(Currency::bdt);
  EXPECT_EQ(moneyUtf8(price.format()), "Tk 1,250.50");
  // The value's own currency is not what is shown.
  EXPECT_EQ(moneyUtf8(Money(125050, Currency::eur).format()), "Tk 1,250.50");
}

TEST(Money, ArithmeticGivesTakaAndRoundsProductsHalfAwayFromZero) {
  // Operands in different currencies are added by their minor units with no exchange rate, and the
  // result is in taka.
  EXPECT_EQ(Money(100, Currency::usd) + Money(50, Currency::eur), Money(150));
  EXPECT_EQ((Money(100, Currency::usd) - Money(150, Currency::inr)), Money(-50, Currency::bdt));
  EXPECT_EQ((Money(7, Currency::usd) * 3).currency(), Currency::bdt);

  struct Case {
    qint64 minor;
    double factor;
    qint64 expected;
  };
  // 101 * 0.5 is 50.5 and goes to 51, and the negative amount mirrors it at -51. 10 * -0.25 is
  // -2.5 and goes to -3.
  const std::vector<Case> cases = {
      {101, 0.5, 51},  {-101, 0.5, -51}, {3, 0.5, 2},      {-3, 0.5, -2},    {1, 0.5, 1},
      {1000, 1.15, 1150}, {125050, 0.1, 12505}, {999, 1.0 / 3, 333}, {10, -0.25, -3}, {0, 123.4, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Money(c.minor) * c.factor, Money(c.expected)) << c.minor << " * " << c.factor;
  }
  // A float factor follows the same rule: 1.5 rounds to 2.
  EXPECT_EQ(Money(3) * 0.5f, Money(2));
  // Integer factors are exact where a double would already round: 2^53 + 1.
  EXPECT_EQ(Money(9'007'199'254'740'993) * 3, Money(27'021'597'764'222'979));
  // Signed and unsigned 64-bit or narrower factors are accepted, and the signs combine as usual.
  EXPECT_EQ(Money(-4) * qint64(-25), Money(100));
  EXPECT_EQ(Money(12) * 0u, Money(0));
}

// An amount that cannot be represented raises an exception, so a wrapped total cannot pass for a
// real one.
TEST(Money, ArithmeticOutsideTheRangeThrowsRatherThanWraps) {
  const Money max(std::numeric_limits<qint64>::max());
  const Money min(std::numeric_limits<qint64>::min());
  EXPECT_THROW(max + Money(1), std::overflow_error);
  EXPECT_THROW(min - Money(1), std::overflow_error);
  EXPECT_THROW(max * 2, std::overflow_error);
  // The negated minimum would be max + 1, which does not exist in qint64.
  EXPECT_THROW(min * -1, std::overflow_error);
  // Converting this factor to a signed type would turn it into -1 and quietly give a small wrong
  // amount.
  EXPECT_THROW(Money(1) * std::numeric_limits<quint64>::max(), std::overflow_error);
  EXPECT_THROW(Money(1) * 1e300, std::overflow_error);
  EXPECT_THROW(Money(1) * std::numeric_limits<double>::infinity(), std::overflow_error);
  // NaN compares false with everything, so a range check written as "too small or too large" would
  // let it through.
  EXPECT_THROW(Money(1) * std::nan(""), std::overflow_error);
  // Evaluated from the left, the sum steps down from the limit and back up to it, which shows that
  // the limit itself is allowed.
  EXPECT_EQ(max - Money(1) + Money(1), max);
  EXPECT_EQ(min * 1, min);
}

TEST(Money, EqualityAndHashCoverAmountAndCurrency) {
  EXPECT_EQ(Money(5), Money(5, Currency::bdt));
  EXPECT_NE(Money(5), Money(6));
  EXPECT_NE(Money(5), Money(5, Currency::usd));
  EXPECT_EQ(Money(), Money(0));
  // Equal values must hash alike, with or without a seed, or the set lookups below would miss
  // them.
  EXPECT_EQ(qHash(Money(5, Currency::eur)), qHash(Money(5, Currency::eur)));
  EXPECT_EQ(qHash(Money(5, Currency::eur), 7), qHash(Money(5, Currency::eur), 7));

  // The repeated Money(5) collapses into one entry, while the same amount in dollars and the
  // negative amount stay separate, leaving three.
  QSet<Money> qtSet{Money(5), Money(5), Money(5, Currency::usd), Money(-5)};
  EXPECT_EQ(qtSet.size(), 3);
  // The standard container needs its own hash support for Money besides qHash, and must reach the
  // same count.
  std::unordered_set<Money> stdSet{Money(5), Money(5), Money(5, Currency::usd), Money(-5)};
  EXPECT_EQ(stdSet.size(), 3u);
  EXPECT_TRUE(stdSet.contains(Money(5, Currency::usd)));
  EXPECT_FALSE(stdSet.contains(Money(5, Currency::inr)));

  // The order of the currencies is their index.
  EXPECT_EQ(int(Currency::bdt), 0);
  EXPECT_EQ(int(Currency::usd), 1);
  EXPECT_EQ(int(Currency::eur), 2);
  EXPECT_EQ(int(Currency::inr), 3);
}

}  // namespace
}  // namespace tavro
