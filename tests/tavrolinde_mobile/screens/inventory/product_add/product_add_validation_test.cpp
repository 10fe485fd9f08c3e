/*
 * Runs tables of typed texts and expected answers through the money parser, the cap check, the
 * form validator and the MRP reference calculation. The parser gives no value both for unreadable
 * text and for an amount over the cap, and the cap check tells the two apart, which is what lets
 * the validator word them differently. Validator cases go through firstError, which fills a form
 * whose defaults pass, so a case names only the fields it changes. The expected price messages
 * contain a currency sign, so those tests set the display currency before they compare.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace product_add_validation_test {

// Outer spaces and commas are dropped, the rest is read as a double, multiplied by 100 and
// rounded. Rounding matters: 19.99 × 100 is slightly under 1999 in binary, and cutting it off
// would lose a paisa.
TEST(ParseTakaToPaisa, DoubleArithmeticUnderTheCap) {
  struct Case {
    const char *text;
    // No value means the text is refused, which differs from 0, an accepted amount.
    std::optional<qint64> paisa;
  };
  // The cap itself is allowed: 10000000000 taka gives 1000000000000 paisa, while one paisa more
  // gives nothing. At the ends of the double range, 1e400 becomes infinite and is refused, but
  // 1e-400 becomes 0 and is accepted.
  const std::vector<Case> cases = {
      {"1,250.50", 125050},
      {"  7  ", 700},
      {"19.99", 1999},
      {"1.005", 100},  // 1.005 × 100 is 100.49999… in binary
      {"0", 0},
      {"-0", 0},
      {".5", 50},
      {"1e3", 100000},
      {"10000000000", 1'000'000'000'000},
      {"10000000000.01", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"-5", std::nullopt},
      {"1e400", std::nullopt},
      {"Tk 5", std::nullopt},
      {"1 000", std::nullopt},
      {"1e-400", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(parseTakaToPaisa(QString::fromUtf8(c.text)), c.paisa) << c.text;
  }
}

// False does not mean the amount is acceptable: infinite, negative, empty and unreadable texts
// answer false too, and are left for the parser to refuse. An amount such as 1e20 has to answer
// true although its paisa would not fit a qint64, so the comparison cannot rest on the converted
// integer.
TEST(TakaOverMoneyCap, OnlyFiniteAmountsAboveTheCap) {
  EXPECT_TRUE(takaOverMoneyCap(u"10000000000.01"));
  EXPECT_TRUE(takaOverMoneyCap(u"1e20"));  // beyond qint64 paisa, still a real amount
  EXPECT_TRUE(takaOverMoneyCap(u"20,000,000,000"));
  EXPECT_FALSE(takaOverMoneyCap(u"10000000000"));
  EXPECT_FALSE(takaOverMoneyCap(u"1e400"));
  EXPECT_FALSE(takaOverMoneyCap(u"-20000000000"));
  EXPECT_FALSE(takaOverMoneyCap(u""));
  EXPECT_FALSE(takaOverMoneyCap(u"lots"));
}

// The defaults make a form that passes, so an error in a case comes from the fields it sets.
// Designated initialisers must follow declaration order, so moving a field here can stop the cases
// below from compiling.
struct FormTexts {
  const char *name = "Napa";
  const char *price = "10";
  const char *barcode = "";
  const char *reorder = "";
  const char *pack = "";
  bool soldByShown = false;
  const char *soldBy = "each";
  const char *perUnit = "";
};

// Returns the first message the validator gives for these texts, or nothing if the form passes.
// Each call reads the pack against a blank entry, so no case depends on the one before.
std::optional<QString> firstError(const FormTexts &t, bool bengali) {
  static const AppLocalizationsEn en;
  static const AppLocalizationsBn bn;
  const PackEntry pack = PackEntry::read(QString::fromUtf8(t.pack), PackEntry());
  return productAddValidationError(QString::fromUtf8(t.barcode), bengali,
                                   bengali ? static_cast<const AppLocalizations &>(bn) : en,
                                   QString::fromUtf8(t.name), pack, QString::fromUtf8(t.price),
                                   QString::fromUtf8(t.perUnit), QString::fromUtf8(t.reorder), t.soldByShown,
                                   QString::fromUtf8(t.soldBy));
}

// Just one message comes back, so the mixed cases fix the order of the rules: a blank name wins
// over a bad price, and a bad barcode over a bad reorder level.
TEST(ProductAddValidation, RulesInOrderInBothLanguages) {
  Money::setDisplayCurrency(Currency::bdt);
  struct Case {
    const char *name;
    FormTexts texts;
    // No value means the form must pass in this language.
    std::optional<const char *> en;
    std::optional<const char *> bn;
  };
  // A typed price is checked again after the pack multiplies it: 200000000 is under the cap, but
  // 10x10 makes 100 pieces and 20000000000 taka, which is over. A rate by weight must be positive
  // after rounding to paisa, so 0.005 taka is half a paisa, rounds to 1 and passes, while 0 fails.
  const std::vector<Case> cases = {
      {"valid", {}, std::nullopt, std::nullopt},
      {"blank name before a bad price", {.name = "   ", .price = "abc"}, "Name is required.", "নাম প্রয়োজন।"},
      {"over the cap, not unreadable", {.price = "10000000000.01"}, "Price too large (max Tk 10000000000).",
       "দাম অনেক বড় (সর্বোচ্চ ৳ 10000000000)।"},
      {"exactly the cap", {.price = "10000000000"}, std::nullopt, std::nullopt},
      {"unreadable price", {.price = "12..5"}, "Price must be a non-negative number.", "দাম অঋণাত্মক সংখ্যা হতে হবে।"},
      {"negative price", {.price = "-5"}, "Price must be a non-negative number.", "দাম অঋণাত্মক সংখ্যা হতে হবে।"},
      {"no price", {.price = "  "}, "Price is required.", "দাম দিন।"},
      {"price 0 is a price", {.price = "0"}, std::nullopt, std::nullopt},
      {"ten taka for a box of 100", {.price = "10", .pack = "10x10"}, std::nullopt, std::nullopt},
      {"pack price over the cap", {.price = "200000000", .pack = "10x10"}, "Price too large (max Tk 10000000000).",
       "দাম অনেক বড় (সর্বোচ্চ ৳ 10000000000)।"},
      {"barcode of 3", {.barcode = "123"}, "Barcode must be 4–32 chars (digits, letters, hyphen).",
       "বারকোড ৪–৩২ অক্ষরের (সংখ্যা/অক্ষর/হাইফেন) হতে হবে।"},
      {"barcode of 4 with spaces", {.barcode = " AB-1 "}, std::nullopt, std::nullopt},
      {"reorder not an integer", {.reorder = "2.5"}, "Reorder level must be an integer.",
       "রিঅর্ডার লেভেল একটি পূর্ণসংখ্যা হতে হবে।"},
      {"reorder 12", {.reorder = "12"}, std::nullopt, std::nullopt},
      {"bad barcode before bad reorder", {.barcode = "x", .reorder = "z"},
       "Barcode must be 4–32 chars (digits, letters, hyphen).", "বারকোড ৪–৩২ অক্ষরের (সংখ্যা/অক্ষর/হাইফেন) হতে হবে।"},
      {"volume at 0 a litre", {.soldByShown = true, .soldBy = "volume", .perUnit = "0"},
       "Enter a positive per-unit price for weight/volume selling.",
       "ওজন/আয়তনে বিক্রির জন্য প্রতি এককের একটি ধনাত্মক দাম দিন।"},
      {"weight at half a paisa rounds to 1", {.soldByShown = true, .soldBy = "weight", .perUnit = "0.005"},
       std::nullopt, std::nullopt},
      {"weight at 0.5", {.soldByShown = true, .soldBy = "weight", .perUnit = "0.5"}, std::nullopt, std::nullopt},
      {"weight with no rate", {.soldByShown = true, .soldBy = "weight"},
       "Enter a positive per-unit price for weight/volume selling.",
       "ওজন/আয়তনে বিক্রির জন্য প্রতি এককের একটি ধনাত্মক দাম দিন।"},
      {"each ignores the rate", {.soldByShown = true, .soldBy = "each", .perUnit = "x"}, std::nullopt, std::nullopt},
      {"sold-by hidden ignores the rate", {.soldByShown = false, .soldBy = "weight"}, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<QString> en = firstError(c.texts, false);
    const std::optional<QString> bn = firstError(c.texts, true);
    // The literal is turned into a QString first, so the comparison is between texts and an absent
    // message equals only an absent one.
    EXPECT_EQ(en, c.en ? std::optional<QString>(QString::fromUtf8(*c.en)) : std::nullopt) << c.name;
    EXPECT_EQ(bn, c.bn ? std::optional<QString>(QString::fromUtf8(*c.bn)) : std::nullopt) << c.name;
  }
}

// Passing the Bengali flag together with English localisations separates the two sources of
// wording: the flag decides the name message and the localisations object decides the price
// message.
TEST(ProductAddValidation, PriceMessagesFollowTheLocalisations) {
  Money::setDisplayCurrency(Currency::bdt);
  const AppLocalizationsEn en;
  // Bengali form texts with English localisations: the price message is English, the name one Bengali.
  EXPECT_EQ(productAddValidationError({}, true, en, QStringLiteral("নাপা"), PackEntry(), QStringLiteral("x"), {}, {},
                                      false, QStringLiteral("each")),
            QStringLiteral("Price must be a non-negative number."));
  // The price is still unreadable here, but the empty name is reported first.
  EXPECT_EQ(productAddValidationError({}, true, en, QString(), PackEntry(), QStringLiteral("x"), {}, {}, false,
                                      QStringLiteral("each")),
            QStringLiteral("নাম প্রয়োজন।"));
}

// A linked product that is not a drug pick uses its reference times the factor, and an unlinked
// one uses the pack price as it stands.
TEST(CreateMrpReference, PerCatalogFamily) {
  struct Case {
    const char *name;
    bool link;
    std::optional<qint64> reference;
    bool drugPick;
    qint64 factor;
    qint64 packPrice;
    qint64 expected;
  };
  // The pack price of 9999 must not show up in the linked cases: 250 × 10 gives 2500. In the stale
  // case, 300 × 30 would give 9000, so 7500 proves the reference was ignored. A factor of 0 is
  // raised to 1, and a negative or absent reference gives 0 for a linked product.
  const std::vector<Case> cases = {
      {"surgical 250 a piece, pack of 10", true, 250, false, 10, 9999, 2500},
      {"drug pick: the server's", true, 250, true, 10, 9999, 0},
      {"grocery without a reference", true, std::nullopt, false, 6, 12000, 0},
      {"custom: the pack price", false, std::nullopt, false, 1, 55000, 55000},
      {"custom ignores a stale reference", false, 300, false, 30, 7500, 7500},
      {"factor 0 counts as 1", true, 250, false, 0, 0, 250},
      {"negative reference", true, -5, false, 10, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(createMrpReferenceMinor(c.link, c.reference, c.drugPick, c.factor, c.packPrice), c.expected) << c.name;
  }
}

}  // namespace product_add_validation_test
}  // namespace tavro
