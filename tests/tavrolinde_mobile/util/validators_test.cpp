#include "tavrolinde_mobile/src/util/validators.h"

#include "tavrolinde_shared/src/utils/money.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace validators_test {

QString u8(const char *text) { return QString::fromUtf8(text); }

// Puts the display currency back however a test leaves it.
class ValidatorsCurrencyReset {
 public:
  ValidatorsCurrencyReset() : saved_(Money::displayCurrency()) { Money::setDisplayCurrency(Currency::bdt); }
  ~ValidatorsCurrencyReset() { Money::setDisplayCurrency(saved_); }

 private:
  Currency saved_;
};

struct MoneyCase {
  QString text;
  MoneyTakaOptions options;
  std::optional<qint64> paisa;  // set when valid
  const char *error;            // English, when not valid
};

TEST(ValidateMoneyTaka, ReadsTakaExactlyAndNamesTheFirstFault) {
  ValidatorsCurrencyReset reset;
  const MoneyTakaOptions defaults;
  const MoneyTakaOptions positive{.requirePositive = true};
  const MoneyTakaOptions negatives{.allowNegative = true};
  const MoneyTakaOptions both{.allowNegative = true, .requirePositive = true};
  const MoneyTakaOptions smallCap{.maxPaisa = 1'000'000'000};
  const char *invalid = "Invalid number";
  const char *decimals = "Use at most 2 decimal places (paisa)";
  const char *negative = "Value cannot be negative";
  const std::vector<MoneyCase> cases = {
      {u8(""), defaults, 0, nullptr},
      {u8("   "), defaults, 0, nullptr},
      {u8(""), positive, std::nullopt, "Enter an amount"},
      {u8(" \t"), positive, std::nullopt, "Enter an amount"},
      {u8("12.5"), defaults, 1250, nullptr},
      {u8("12.05"), defaults, 1205, nullptr},
      {u8(".5"), defaults, 50, nullptr},
      {u8("12."), defaults, 1200, nullptr},
      {u8("007"), defaults, 700, nullptr},
      {u8("  99.99  "), defaults, 9999, nullptr},
      {u8("0.1"), defaults, 10, nullptr},  // exact, where 0.1 × 100 in binary is not
      {u8("1.005"), defaults, std::nullopt, decimals},
      {u8("12.345"), defaults, std::nullopt, decimals},
      {u8("."), defaults, std::nullopt, invalid},
      {u8("-"), negatives, std::nullopt, invalid},  // with negatives allowed, nothing is left after the sign
      {u8("-"), defaults, std::nullopt, negative},  // the sign is refused before the number is read
      {u8("1.2.3"), defaults, std::nullopt, invalid},
      {u8("1,000"), defaults, std::nullopt, invalid},
      {u8("1.2x5"), defaults, std::nullopt, invalid},  // not a case of too many decimals
      {u8("+5"), defaults, std::nullopt, invalid},
      {u8("1e3"), defaults, std::nullopt, invalid},
      {u8("1 000"), defaults, std::nullopt, invalid},
      {u8("১২"), defaults, std::nullopt, invalid},  // Bengali digits
      {u8("Tk 5"), defaults, std::nullopt, invalid},
      {u8("-5"), defaults, std::nullopt, negative},
      {u8("-5"), negatives, -500, nullptr},
      {u8("- 5.25"), negatives, -525, nullptr},
      {u8("-5"), both, std::nullopt, negative},
      {u8("-0"), both, std::nullopt, negative},  // refused as negative, not as zero
      {u8("-0"), negatives, 0, nullptr},
      {u8("--5"), negatives, std::nullopt, invalid},
      {u8("0"), positive, std::nullopt, "Amount must be greater than zero"},
      {u8("0.00"), positive, std::nullopt, "Amount must be greater than zero"},
      {u8("0.01"), positive, 1, nullptr},
      {u8("10000000000"), defaults, 1'000'000'000'000, nullptr},  // exactly the default maximum
      {u8("10000000000.00"), defaults, 1'000'000'000'000, nullptr},
      {u8("10000000000.01"), defaults, std::nullopt, "Value too large (max Tk 10000000000)"},
      {u8("000000000000000000000000000010000000000"), defaults, 1'000'000'000'000, nullptr},  // leading zeros
      {u8("123456789012345678901234567890"), defaults, std::nullopt, "Value too large (max Tk 10000000000)"},
      {u8("92233720368547758.07"), defaults, std::nullopt, "Value too large (max Tk 10000000000)"},
      {u8("-99999999999999999999"), negatives, std::nullopt, "Value too large (max Tk 10000000000)"},
      {u8("10000000"), smallCap, 1'000'000'000, nullptr},
      {u8("10000000.01"), smallCap, std::nullopt, "Value too large (max Tk 10000000)"},
      {u8("5"), MoneyTakaOptions{.maxPaisa = 1050}, 500, nullptr},
      {u8("10.51"), MoneyTakaOptions{.maxPaisa = 1050}, std::nullopt, "Value too large (max Tk 10)"},  // remainder dropped
      {u8("92233720368547758.07"), MoneyTakaOptions{.maxPaisa = std::numeric_limits<qint64>::max()},
       std::numeric_limits<qint64>::max(), nullptr},
      {u8("92233720368547758.08"), MoneyTakaOptions{.maxPaisa = std::numeric_limits<qint64>::max()}, std::nullopt,
       "Value too large (max Tk 92233720368547758)"},
  };
  for (const MoneyCase &c : cases) {
    const PaisaValidationResult got = validateMoneyTaka(c.text, c.options);
    if (c.error) {
      EXPECT_EQ(got.error, u8(c.error)) << c.text.toStdString();
      EXPECT_EQ(got.paisa, std::nullopt) << c.text.toStdString();
      EXPECT_FALSE(got.isValid());
    } else {
      EXPECT_EQ(got.error, std::nullopt) << c.text.toStdString() << " → " << got.error.value_or("").toStdString();
      EXPECT_EQ(got.paisa, c.paisa) << c.text.toStdString();
      EXPECT_TRUE(got.isValid());
    }
  }
}

TEST(ReadTakaAmountPaisa, ReadsTheDecimalTextExactlyAndRoundsHalvesUp) {
  struct Case {
    const char *text;
    std::optional<qint64> paisa;
  };
  const std::vector<Case> cases{
      {"0.125", 13}, {"12.344", 1234}, {"1.005", 101}, {" 12.5 ", 1250}, {".5", 50}, {"5.", 500},
      {"0.004", 0},  {"0.0049999", 0},  {"0.005", 1},   {"000120.10", 12010}, {"10000000000", 1'000'000'000'000},
      {"10000000000.01", std::nullopt}, {"99999999999999999999999", std::nullopt},
      {"", std::nullopt}, {"   ", std::nullopt}, {".", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt},
      {"abc", std::nullopt}, {"1,000", std::nullopt}, {"1 000", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e3", std::nullopt}, {"1.2.3", std::nullopt}, {"১২", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(readTakaAmountPaisa(QString::fromUtf8(c.text)), c.paisa) << c.text;
  }
  EXPECT_EQ(readTakaAmountPaisa(u"100.00", 9'999), std::nullopt) << "above the caller's cap";
}

TEST(ValidateMoneyTaka, SpeaksBengaliWhenAsked) {
  ValidatorsCurrencyReset reset;
  struct Case {
    const char *text;
    MoneyTakaOptions options;
    const char *error;
  };
  const std::vector<Case> cases = {
      {"", {.isBn = true, .requirePositive = true}, "একটি পরিমাণ লিখুন"},
      {"-1", {.isBn = true}, "মান ঋণাত্মক হতে পারে না"},
      {"1,0", {.isBn = true}, "অবৈধ সংখ্যা"},
      {"1.234", {.isBn = true}, "সর্বোচ্চ ২টি দশমিক স্থান ব্যবহার করুন (পয়সা)"},
      {"10000000000.01", {.isBn = true}, "মান অনেক বড় (সর্বোচ্চ ৳10000000000)"},  // no space after the symbol
      {"0", {.isBn = true, .requirePositive = true}, "পরিমাণ শূন্যের বেশি হতে হবে"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(validateMoneyTaka(QString::fromUtf8(c.text), c.options).error, u8(c.error)) << c.text;
  }
  // The symbol is the display currency's.
  Money::setDisplayCurrency(Currency::usd);
  EXPECT_EQ(validateMoneyTaka(u"10000000000.01").error, u8("Value too large (max $ 10000000000)"));
  EXPECT_EQ(validateMoneyTaka(u"10000000000.01", {.isBn = true}).error, u8("মান অনেক বড় (সর্বোচ্চ $10000000000)"));
}

TEST(ValidateOptionalEmail, BlankPassesAndAddressesAreChecked) {
  struct Case {
    std::optional<const char *> text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {std::nullopt, true},
      {"", true},
      {"   ", true},
      {"rahim@example.com", true},
      {"  rahim@example.com  ", true},  // trimmed first
      {"Rahim.Uddin+shop@mail.example.com.bd", true},
      {"a!#$%&'*+/=?^_`{|}~-z@example.com", true},
      {"\"rahim uddin\"@example.com", true},
      {"\"a\\\"b\"@example.com", true},
      {"user@[192.168.0.1]", true},
      {"user@[IPv6:2001:db8::1]", true},
      {"রহিম@উদাহরণ.বাংলা", true},
      {"user@xn--p1ai.example", true},
      {"plainaddress", false},
      {"@example.com", false},
      {"rahim@", false},
      {"rahim@localhost", false},  // a bare top-level name
      {"rahim@@example.com", false},
      {"ra him@example.com", false},
      {"rahim@exa mple.com", false},
      {".rahim@example.com", false},
      {"rahim.@example.com", false},
      {"ra..him@example.com", false},
      {"rahim@example..com", false},
      {"rahim@-example.com", false},
      {"rahim@example-.com", false},
      {"rahim@example.com.", false},
      {"rahim@192.168.0.1", false},  // an address only as a literal
      {"user@[300.1.1.1]", false},
      {"user@[IPv6:2001:db8::g]", false},
      {"user@[IPv6:fe80::1%eth0]", false},
      {"\"unclosed@example.com", false},
      {"rahim@example.com>", false},
      {"Rahim <rahim@example.com>", false},
  };
  for (const Case &c : cases) {
    const std::optional<QString> text = c.text ? std::optional<QString>(u8(*c.text)) : std::nullopt;
    const ValidationResult got = validateOptionalEmail(text);
    EXPECT_EQ(got.isValid(), c.valid) << (c.text ? *c.text : "(none)");
    if (!c.valid) {
      EXPECT_EQ(got.error, u8("Enter a valid email or leave blank"));
    }
  }
  EXPECT_EQ(validateOptionalEmail(u8("nope"), true).error, u8("একটি বৈধ ইমেইল দিন বা খালি রাখুন"));
  EXPECT_EQ(validateOptionalEmail(u8("ok@example.com"), true).error, std::nullopt);

  // The lengths of RFC 5321: 64 units of local part, 254 in all.
  const QString domain = u8("@example.com");
  EXPECT_TRUE(isEmailAddressSyntaxValid(QString(64, u'a') + domain));
  EXPECT_FALSE(isEmailAddressSyntaxValid(QString(65, u'a') + domain));
  const QString label(63, u'b');
  const QString longDomain = label + u'.' + label + u'.' + label + u'.' + QString(54, u'c') + u8(".bd");  // 249
  EXPECT_TRUE(isEmailAddressSyntaxValid(u8("abcd@") + longDomain));    // 254
  EXPECT_FALSE(isEmailAddressSyntaxValid(u8("abcde@") + longDomain));  // 255
  EXPECT_FALSE(isEmailAddressSyntaxValid(u8("a@") + QString(64, u'b') + u8(".com")));  // a label over 63
}

}  // namespace validators_test
}  // namespace tavro

namespace tavro {
namespace {

TEST(CustomerFormChecks, PhonesNamesAndTheNormalForm) {
  EXPECT_EQ(customer_form::normalizeBdPhone(u" +880 1700-000000 "), QStringLiteral("+8801700000000"));
  EXPECT_EQ(customer_form::normalizeBdPhone(u"(017) 11-222 333"), QStringLiteral("01711222333"));
  EXPECT_EQ(customer_form::normalizeBdPhone(u"017+11222333"), QStringLiteral("01711222333"));
  const struct {
    const char16_t *phone;
    std::optional<const char *> error;
  } phones[] = {
      {u"", "Phone is required"},
      {u"+8801711222333", std::nullopt},
      {u"01711222333", std::nullopt},
      {u"+880171122233", "Phone must be +880 followed by 10 digits"},
      {u"+8802711222333", "BD mobile numbers start with 1 after +880"},
      {u"0171122233", "Phone must be 11 digits starting with 01"},
      {u"8801711222333", "Use +8801XXXXXXXXX or 01XXXXXXXXX"},
  };
  for (const auto &c : phones) {
    const ValidationResult result = validateBdPhone(QStringView(c.phone));
    EXPECT_EQ(result.error, c.error ? std::optional<QString>(QString::fromUtf8(*c.error)) : std::nullopt)
        << QString::fromUtf16(c.phone).toStdString();
  }
  EXPECT_EQ(validateBdPhone(u"", true).error, QStringLiteral("ফোন প্রয়োজন"));
  EXPECT_EQ(validateRequiredName(u"   ").error, QStringLiteral("Name is required"));
  EXPECT_TRUE(validateRequiredName(QString(200, QLatin1Char('a'))).isValid());
  EXPECT_EQ(validateRequiredName(QString(201, QLatin1Char('a'))).error, QStringLiteral("Name is too long (max 200)"));
  EXPECT_EQ(validateNonNegativePaisa(u"").paisa, 0);
  EXPECT_EQ(validateNonNegativePaisa(u"12.5").paisa, 1250);
  EXPECT_EQ(validateNonNegativePaisa(u"-1").error, QStringLiteral("Value cannot be negative"));
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(CustomerFormChecks, EachCheckSpeaksBothLanguages) {
  const struct {
    ValidationResult got;
    std::optional<const char *> en;
    ValidationResult gotBn;
    std::optional<const char *> bn;
  } cases[] = {
      {validateBdPhone(u"+880171122233"), "Phone must be +880 followed by 10 digits", validateBdPhone(u"+880171122233", true),
       "ফোন অবশ্যই +880 পরে ১০ অঙ্ক হতে হবে"},
      {validateBdPhone(u"+8802711222333"), "BD mobile numbers start with 1 after +880", validateBdPhone(u"+8802711222333", true),
       "+880-এর পরে বাংলাদেশি মোবাইল নম্বর ১ দিয়ে শুরু হয়"},
      {validateBdPhone(u"017112223x3"), "Phone may contain digits only", validateBdPhone(u"017112223x3", true), "ফোনে শুধু অঙ্ক থাকতে পারে"},
      {validateBdPhone(u"0171122233"), "Phone must be 11 digits starting with 01", validateBdPhone(u"0171122233", true),
       "ফোন অবশ্যই 01 দিয়ে শুরু ১১ অঙ্ক হতে হবে"},
      {validateBdPhone(u"8801711222333"), "Use +8801XXXXXXXXX or 01XXXXXXXXX", validateBdPhone(u"8801711222333", true),
       "+8801XXXXXXXXX অথবা 01XXXXXXXXX ব্যবহার করুন"},
      {validateBdPhone(u"01011222333"), std::nullopt, validateBdPhone(u"01011222333", true), std::nullopt},  // operator not tested
      {validateRequiredName(u"  "), "Name is required", validateRequiredName(u"  ", true), "নাম প্রয়োজন"},
      {validateRequiredName(QString(201, u'ক')), "Name is too long (max 200)", validateRequiredName(QString(201, u'ক'), true),
       "নাম খুব দীর্ঘ (সর্বোচ্চ ২০০)"},
      {validateRequiredName(QStringLiteral("  ") + QString(200, u'a') + QStringLiteral("  ")), std::nullopt, validateRequiredName(QString(200, u'a'), true), std::nullopt},
      {validateOptionalEmail(QStringLiteral("   ")), std::nullopt, validateOptionalEmail(QStringLiteral("   "), true), std::nullopt},
      {validateOptionalText(std::nullopt, false, 512), std::nullopt, validateOptionalText(std::nullopt, true, 512), std::nullopt},
      {validateOptionalText(QString(512, u'x') + QStringLiteral("   "), false, 512), std::nullopt, validateOptionalText(QString(512, u'x'), true, 512),
       std::nullopt},
      {validateOptionalText(QString(513, u'x'), false, 512), "Too long (max 512)", validateOptionalText(QString(513, u'x'), true, 512),
       "খুব দীর্ঘ (সর্বোচ্চ 512)"},
      {validateOptionalText(QString(2001, u'x'), false, 2000), "Too long (max 2000)",
       validateOptionalText(QString(2001, u'x'), true, 2000), "খুব দীর্ঘ (সর্বোচ্চ 2000)"},
  };
  int row = 0;
  for (const auto &c : cases) {
    EXPECT_EQ(c.got.error, c.en ? std::optional<QString>(QString::fromUtf8(*c.en)) : std::nullopt) << "row " << row;
    EXPECT_EQ(c.gotBn.error, c.bn ? std::optional<QString>(QString::fromUtf8(*c.bn)) : std::nullopt) << "row " << row;
    ++row;
  }
  // The two shapes that pass, and the normal form they are checked in.
  EXPECT_TRUE(validateBdPhone(customer_form::normalizeBdPhone(u" +880 (1711) 222-333 ")).isValid());
  EXPECT_EQ(customer_form::normalizeBdPhone(u"০১৭১১"), QString()) << "Bengali digits are dropped";
  EXPECT_EQ(customer_form::normalizeBdPhone(u"   "), QString());
}

TEST(CustomerFormChecks, TheLimitFieldReadsTakaIntoPaisa) {
  const struct {
    const char16_t *text;
    std::optional<qint64> paisa;
  } limits[] = {{u"12.", 1200}, {u"007", 700}, {u"50000.00", 5000000}, {u"", 0}, {u"1.2.3", std::nullopt}};
  for (const auto &l : limits) {
    EXPECT_EQ(validateNonNegativePaisa(QStringView(l.text)).paisa, l.paisa) << QString::fromUtf16(l.text).toStdString();
  }
}

}  // namespace
}  // namespace tavro
