/*
 * Checks how the English and Bengali catalogues are chosen and what they say. A QLocale leads to a
 * catalogue by lookup, and a widget leads to one through the locale it has inherited; the tests
 * then compare plurals, digits and fixed texts. The last test walks the raw table of entries,
 * where each key carries its text in both languages. No test leaves anything behind for another,
 * so their order does not matter.
 */
#include "tavrolinde_mobile/src/l10n/app_localizations.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(TextsCatalogue, LookupByLanguageAndUnsupportedLocalesAreAFault) {
  EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Bengali, QLocale::Bangladesh)).localeName(), QStringLiteral("bn"));
  EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::English, QLocale::UnitedStates)).localeName(), QStringLiteral("en"));
  // The cast is made on a pointer, so a catalogue of the wrong class gives null and a failed
  // expectation instead of a std::bad_cast.
  EXPECT_NE(dynamic_cast<const AppLocalizationsBn *>(&lookupAppLocalizations(QLocale(QLocale::Bengali))), nullptr);
  EXPECT_NE(dynamic_cast<const AppLocalizationsEn *>(&lookupAppLocalizations(QLocale(QLocale::English))), nullptr);
  try {
    lookupAppLocalizations(QLocale(QLocale::French, QLocale::France));
    // Reached only when the lookup did not throw. Without it a silent fallback for French would
    // pass the test.
    FAIL() << "French has no catalogue";
  } catch (const StateError &error) {
    EXPECT_TRUE(error.message().contains(QStringLiteral("fr_FR"))) << error.what();
  }
}

TEST(TextsCatalogue, DelegateSupportsEnglishAndBengaliOnly) {
  EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QLocale(QLocale::Bengali, QLocale::India)));
  EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QLocale(QLocale::English, QLocale::Australia)));
  EXPECT_FALSE(AppLocalizationsDelegate::isSupported(QLocale(QLocale::French)));
  EXPECT_FALSE(AppLocalizationsDelegate::isSupported(QLocale(QLocale::Hindi, QLocale::India)));
  EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
  // Compares addresses, not contents: both routes must hand out the same object, not an equal
  // copy.
  EXPECT_EQ(&AppLocalizationsDelegate::load(QLocale(QLocale::Bengali)), &lookupAppLocalizations(QLocale(QLocale::Bengali)));
  // Fatal on purpose, since at(0) below needs a list that is not empty.
  ASSERT_EQ(AppLocalizationsDelegate::supportedLocales().size(), 2);
  EXPECT_EQ(AppLocalizationsDelegate::supportedLocales().at(0).language(), QLocale::English);
}

TEST(TextsCatalogue, PluralFormsInBothLanguages) {
  const AppLocalizations &en = lookupAppLocalizations(QLocale(QLocale::English));
  const AppLocalizations &bn = lookupAppLocalizations(QLocale(QLocale::Bengali));
  struct Case {
    qint64 count;
    const char *en;
    const char *bn;
  };
  // Zero has a sentence of its own, not "0 transactions". English changes form between 1 and 2,
  // Bengali keeps one form from 1 upwards, and 1000 shows that no grouping separator is put in.
  for (const Case c : {Case{0, "No transactions", "কোনো লেনদেন নেই"}, Case{1, "1 transaction", "১টি লেনদেন"},
                       Case{2, "2 transactions", "২টি লেনদেন"}, Case{5, "5 transactions", "৫টি লেনদেন"},
                       Case{1000, "1000 transactions", "১০০০টি লেনদেন"}}) {
    EXPECT_EQ(en.transactionsCount(c.count), QString::fromUtf8(c.en)) << c.count;
    EXPECT_EQ(bn.transactionsCount(c.count), QString::fromUtf8(c.bn)) << c.count;
  }
}

TEST(TextsCatalogue, VariantCountsTakeEachLanguagesPluralAndDigits) {
  const AppLocalizations &en = lookupAppLocalizations(QLocale(QLocale::English));
  const AppLocalizations &bn = lookupAppLocalizations(QLocale(QLocale::Bengali));
  struct Case {
    qint64 variants;
    const char *en;
    const char *bn;
  };
  // Zero has no wording of its own here and takes the English plural. 21 guards against a rule
  // that looks at the last digit alone, which would give "21 variant".
  for (const Case c : {Case{0, "Model · across 0 variants", "মডেল · ০টি ভ্যারিয়েন্টে"},
                       Case{1, "Model · across 1 variant", "মডেল · ১টি ভ্যারিয়েন্টে"},
                       Case{2, "Model · across 2 variants", "মডেল · ২টি ভ্যারিয়েন্টে"},
                       Case{21, "Model · across 21 variants", "মডেল · ২১টি ভ্যারিয়েন্টে"}}) {
    EXPECT_EQ(en.modelAcrossVariants(c.variants), QString::fromUtf8(c.en)) << c.variants;
    EXPECT_EQ(bn.modelAcrossVariants(c.variants), QString::fromUtf8(c.bn)) << c.variants;
  }
  // The first number picks the plural form and the second is only printed, so swapping the
  // arguments would read "1250 variants".
  EXPECT_EQ(en.totalAcrossVariants(1, 1250), QStringLiteral("Total across 1 variant: 1250 in stock"));
  EXPECT_EQ(bn.totalAcrossVariants(1, 1250), QString::fromUtf8("১টি ভ্যারিয়েন্টে মোট: স্টকে ১২৫০"));
}

TEST(TextsCatalogue, TheCatalogueInForceFollowsTheWidgetsLocale) {
  QWidget page;
  auto *child = new QWidget(&page);
  // Only the page is given a locale. The child has none of its own, so Qt passes the page's down,
  // and the catalogue must be looked up afresh after each change.
  page.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  EXPECT_EQ(AppLocalizations::of(child).showMore(), QStringLiteral("আরও দেখুন"));
  page.setLocale(QLocale(QLocale::English));
  EXPECT_EQ(AppLocalizations::of(child).showMore(), QStringLiteral("Show more"));
  page.setLocale(QLocale(QLocale::French));  // the toolkit falls back to a supported language
  EXPECT_EQ(AppLocalizations::of(child).localeName(), QStringLiteral("en"));
}

TEST(TextsCatalogue, BothLanguagesAreCompleteForEveryKey) {
  QSet<QString> keys;
  for (const AppTextEntry &entry : appTextTable()) {
    const QString key = QString::fromLatin1(entry.key);
    // Must come before the insert, or every key would count as a duplicate of itself.
    EXPECT_FALSE(keys.contains(key)) << entry.key;
    keys.insert(key);
    EXPECT_FALSE(QString::fromUtf8(entry.en).isEmpty()) << entry.key;
    EXPECT_FALSE(QString::fromUtf8(entry.bn).isEmpty()) << entry.key;
    // An entry whose text is the same in both languages fails here, even if that is intended, such
    // as a bare symbol.
    EXPECT_NE(QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)) << entry.key;
  }
  const AppLocalizations &bn = lookupAppLocalizations(QLocale(QLocale::Bengali));
  EXPECT_EQ(bn.managerPinSetupWeak(), QStringLiteral("সহজে অনুমানযোগ্য পিন এড়িয়ে চলুন (যেমন 0000, 1234)।"));
  EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::English)).themeSystem(), QStringLiteral("System"));
  // An unknown key throws; it does not come back as an empty text or as the key.
  EXPECT_THROW(bn.text("noSuchKey"), StateError);
}

}  // namespace
}  // namespace tavro
