// The theme gallery against its loopback server and a real database in a temporary folder: the current
// theme as the header, the cards and Apply show it, the confirmation and PIN sheet, the queued row, and
// the page closing or staying after an apply; the palette rules of the previews.
#include "tests/tavrolinde_mobile/screens/themes/theme_gallery_fixture.h"

#include "tavrolinde_mobile/src/state/themes.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/support/temp_database.h"

#include <QCryptographicHash>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Drives the theme page with clicks and key presses against a loopback server, then judges it by
// its widgets, its snack text, the queued outbox rows and the number of requests made. Two tests
// of plain functions, on palettes and PIN digits, come first. An answer that differs from the
// fixture's own has to be set before the gallery opens, because the page reads it while opening. A
// test that needs the page in the middle of loading holds the answer on a gate and releases it
// later. Where nothing may happen, the test waits a short while for the unwanted effect and
// expects the wait to fail.
TEST(ThemePalettes, HexTextsBecomeOpaqueColoursOrBlack) {
  EXPECT_EQ(themeHexToColor(QStringLiteral("#10B981")), QColor(0x10, 0xB9, 0x81));
  EXPECT_EQ(themeHexToColor(QStringLiteral("10B981")), themeHexToColor(QStringLiteral("#10B981")));
  EXPECT_EQ(themeHexToColor(QStringLiteral("#10b981")).alpha(), 255);
  // Length alone cannot decide: #+FFFFF has six characters after the hash and 0x1234 has six
  // without one, yet the sign and the 0x are not colour digits, although common number parsers
  // take them. #FFF is not widened to six digits but falls to black like the rest.
  for (const char *black : {"#FFF", "#GGGGGG", "", "#", "#+FFFFF", "0x1234"}) {
    EXPECT_EQ(themeHexToColor(QString::fromLatin1(black)), QColor(0, 0, 0)) << black;
  }
  EXPECT_EQ(themePaletteFor(QStringLiteral("modern")),
            (ThemePalette{QStringLiteral("#171717"), QStringLiteral("#FAFAFA"), QStringLiteral("#10B981"), QStringLiteral("#262626")}));
  // An unknown id gets a palette of its own kind instead of an empty one.
  EXPECT_EQ(themePaletteFor(QStringLiteral("neon")),
            (ThemePalette{QStringLiteral("#FFFFFF"), QStringLiteral("#171717"), QStringLiteral("#737373"), QStringLiteral("#E5E5E5")}));
  // The palette of the unknown id serves as the mark of a missing entry. A theme added to the list
  // without its palette would get these same four colours and fail here, and for the same reason a
  // real theme cannot share all four.
  for (const ThemeId &theme : ThemeId::all()) EXPECT_NE(themePaletteFor(theme.id), themePaletteFor(QStringLiteral("neon"))) << theme.id.toStdString();
}

TEST(ThemePalettes, ThePinFieldKeepsDigitsOnlyAndThirtyTwoAtMost) {
  EXPECT_EQ(themePinDigits(QStringLiteral("12a3")), QStringLiteral("123"));
  // Arabic-Indic digits count as digits for Unicode, so a filter built on the Unicode digit class
  // would let them through. They go, the space goes, and 56 is left.
  EXPECT_EQ(themePinDigits(QStringLiteral("١٢٣٤ 56")), QStringLiteral("56")) << "ASCII digits only";
  // Forty digits go in and the first 32 come out: an overlong text is cut, not refused as a whole.
  EXPECT_EQ(themePinDigits(QString(40, QLatin1Char('7'))), QString(32, QLatin1Char('7')));
}

TEST(ThemeGallery, WhileTheCurrentThemeLoadsMinimalIsSelectedAndApplyIsOffered) {
  ThemeGalleryFixture f;
  const auto gate = LoopbackHttpGate::create();
  // The answer stays on the gate, so the page remains in its loading state until the release
  // below.
  f.serveThemeAnswer(okData(Json{{"theme_id", "warm"}}).heldBy(gate));
  // The router is used directly, as the test has to look at the page before its theme has arrived.
  f.router().go(QStringLiteral("/home/themes"));
  f.settleUntil([&] { return f.tenantReads() > 0 && f.gallery(); });
  f.settleUntil([&] { return f.headerState() == QStringLiteral("Loading current theme…"); });
  EXPECT_EQ(f.headerState(), QStringLiteral("Loading current theme…"));
  // Minimal is only a placeholder selection here. No card carries the badge, and Apply is enabled
  // because the page cannot yet tell that the selected theme is the current one.
  EXPECT_EQ(f.selectedCards(), QStringList{QStringLiteral("minimal")});
  EXPECT_TRUE(f.currentBadges().isEmpty());
  EXPECT_EQ(f.applyButton()->text(), QStringLiteral("Apply Minimal"));
  EXPECT_TRUE(f.applyButton()->isEnabled());
  gate->release();
  // Once the held answer arrives, the header names the website's theme in place of the loading
  // line.
  EXPECT_TRUE(f.settleUntil([&] { return f.headerState().startsWith(QStringLiteral("Current: Warm")); }));
}

TEST(ThemeGallery, TheCurrentThemeIsSelectedAndApplyFollowsTheTappedCard) {
  ThemeGalleryFixture f;
  f.openGallery();
  EXPECT_EQ(f.headerState(), QStringLiteral("Current: Warm. Changes take a few minutes to propagate."));
  EXPECT_EQ(f.selectedCards(), QStringList{QStringLiteral("warm")});
  EXPECT_EQ(f.currentBadges(), QStringList{QStringLiteral("warm")});
  EXPECT_EQ(f.applyButton()->text(), QStringLiteral("Apply Warm"));
  // Apply is enabled when the selected card differs from the current theme. With warm current,
  // warm gives a disabled button, classic an enabled one, and warm again a disabled one.
  EXPECT_FALSE(f.applyButton()->isEnabled());
  EXPECT_EQ(f.card("warm")->accessibleName(), QStringLiteral("Warm theme (current)"));
  f.click("theme-card-classic");
  EXPECT_EQ(f.selectedCards(), QStringList{QStringLiteral("classic")});
  EXPECT_EQ(f.applyButton()->text(), QStringLiteral("Apply Classic"));
  EXPECT_TRUE(f.applyButton()->isEnabled());
  f.click("theme-card-warm");
  EXPECT_FALSE(f.applyButton()->isEnabled());
}

TEST(ThemeGallery, InBengaliTheTitleStaysEnglishAndTheBadgeReadsCurrent) {
  SettingsSetup setup;
  setup.bengali = true;
  ThemeGalleryFixture f(setup);
  f.openGallery();
  // The theme's name is put untranslated into the Bengali sentence, so the button mixes both
  // languages on purpose.
  EXPECT_EQ(f.applyButton()->text(), QStringLiteral("Warm প্রয়োগ করুন"));
  // The badge keeps its English word even here, while the header below uses the Bengali one. A
  // change that translates the badge has to change this line too.
  EXPECT_EQ(f.card("warm")->findChild<TokenPill *>(QStringLiteral("theme-current-badge"))->text(), QStringLiteral("Current"));
  EXPECT_TRUE(f.headerState().startsWith(QStringLiteral("বর্তমান: Warm")));
}

// A language switched while the gallery is open, with a theme card tapped and a brand preset picked, or with
// the theme and the brand both unreadable: no English text is left where the page has a Bengali one, what was
// tapped and picked stays, and nothing is asked of the server again.
TEST(ThemeGallery, ALanguageSwitchTurnsTheOpenGalleryBengali) {
  // The default locale belongs to the whole process, so a switch left behind would reach the tests
  // that run later. The old value is taken when the guard is built, which must be before the first
  // switch, and the destructor restores it on every way out of the test.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "nothing could be read" : "a card tapped and a preset picked");
    // Brings a gallery to the state under test and returns the texts it shows. The three galleries
    // of a round go through the same steps, so their texts differ by language alone.
    const auto opened = [&](ThemeGalleryFixture &f) {
      if (fails) {
        // Both failing routes are set before the page opens, or its first reads would get the good
        // answers.
        f.serveThemeAnswer(errorCode(500, "boom"));
        f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "boom"));
      }
      // Alone, so that only the gallery is switched (not the settings page below it).
      f.openGallery(false);
      // The brand card loads by a request of its own, so its chips or its failure line may come
      // after the gallery is open.
      EXPECT_TRUE(f.settleUntil([&] { return f.shown(fails ? "brand-color-failed" : "brand-color-preset-royal-blue") != nullptr; }));
      if (!fails) {
        f.click("theme-card-classic");
        f.click("brand-color-preset-royal-blue");
      }
      f.settle(60);
      return test::settledTextsIn(f.app->routerView()->currentPage());
    };
    SettingsSetup inBengali;
    inBengali.bengali = true;
    // One gallery opened in English and one opened in Bengali give the texts to compare with; the
    // third is the one that lives through the switch.
    ThemeGalleryFixture english;
    const QSet<QString> englishTexts = opened(english);
    ThemeGalleryFixture bengali(inBengali);
    const QSet<QString> bengaliTexts = opened(bengali);
    ThemeGalleryFixture f;
    opened(f);
    // Counted after the page has settled and before the switch, so that a request made later can
    // be put down to the switch.
    const int asked = f.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(f.app->routerView()->currentPage());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the helper itself: given the English texts as if the switch had changed nothing,
    // it must report leftovers. Without this, an empty list above could also mean that the helper
    // finds nothing at all.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the gallery reads as it does opened in Bengali";
    if (!fails) {
      // The tapped card and the picked preset exist only on the page, so a switch that rebuilt it
      // from the server's answers would lose them.
      EXPECT_EQ(f.selectedCards(), QStringList{QStringLiteral("classic")});
      EXPECT_EQ(f.shown<BrandColorCard>("brand-color-card-holder")->selectedSlug(), QStringLiteral("royal-blue"));
      EXPECT_TRUE(f.saveEnabled("brand-color-save-button"));
    }
    EXPECT_EQ(f.server.requestCount(), asked) << "nothing is asked again";
    // The second round has to start from English as well, and the guard acts only at the end of
    // the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(ThemeGallery, AFailedReadSaysSoInsteadOfNamingMinimal) {
  const struct {
    LoopbackHttpResponse answer;
    const char *header;
  } cases[] = {{errorCode(500, "boom"), "Could not load the active theme. Pick one to override."},
               {okData(Json{{"theme_id", "neon"}}), "Current: Minimal. Changes take a few minutes to propagate."},
               {okData(Json::object()), "Current: Minimal. Changes take a few minutes to propagate."}};
  for (const auto &c : cases) {
    ThemeGalleryFixture f;
    f.serveThemeAnswer(c.answer);
    f.openGallery();
    EXPECT_EQ(f.headerState(), QString::fromUtf8(c.header));
    // The expected header tells the cases apart: only the failure line starts with Could.
    const bool failed = QString::fromUtf8(c.header).startsWith(QStringLiteral("Could"));
    EXPECT_EQ(f.currentBadges(), failed ? QStringList() : QStringList{QStringLiteral("minimal")}) << c.header;
    // After a failed read minimal is selected but not known to be current, so there must be a way
    // to apply it. In the other two cases it is current and Apply stays off.
    EXPECT_EQ(f.applyButton()->isEnabled(), failed) << "Apply Minimal is offered when the website's theme is unknown";
  }
}

TEST(ThemeGallery, CancellingOrDismissingEitherStepAppliesNothing) {
  ThemeGalleryFixture f;
  f.openGallery();
  f.click("theme-card-modern");
  f.click("theme-gallery-apply-button");
  f.click("theme-confirm-cancel");
  EXPECT_FALSE(f.shown("theme-apply-pin-field"));
  f.click("theme-gallery-apply-button");
  // Escape closes the dialog by another path than the Cancel button, so both are tried.
  QTest::keyClick(f.shown("theme-confirm-dialog"), Qt::Key_Escape);
  ASSERT_TRUE(f.settleUntil([&] { return !f.shown("theme-confirm-dialog"); }));
  // The PIN field would open only after the dialog has gone, so its absence has to be watched for
  // a moment; a single look could come too early.
  EXPECT_FALSE(f.settleUntil([&] { return f.shown("theme-apply-pin-field"); }, 60)) << "a dismissed confirmation asked for the PIN";
  EXPECT_FALSE(f.shown("theme-apply-pin-field"));
  // The card is not tapped again. Apply can be pressed here only because modern is still selected
  // after both cancelled confirmations.
  f.confirmAndType(QStringLiteral("1234"));
  QTest::keyClick(f.shown("theme-apply-pin-field"), Qt::Key_Escape);
  ASSERT_TRUE(f.settleUntil([&] { return !f.shown("theme-apply-pin-field"); }));
  // a theme the dismissed PIN applied would be saved within this time
  EXPECT_FALSE(f.settleUntil([&] { return f.shown("theme-apply-pin-field") || !f.themeRows().isEmpty() || !f.snack().isEmpty(); }, 60))
      << "a dismissed PIN applied the theme";
  EXPECT_FALSE(f.shown("theme-apply-pin-field"));
  EXPECT_TRUE(f.themeRows().isEmpty());
  EXPECT_TRUE(f.snack().isEmpty());
  // The pick also outlives the dismissed PIN, so the manager can start again at once.
  EXPECT_TRUE(f.applyButton()->isEnabled());
}

TEST(ThemeGallery, ThePinFieldFiltersAndOnlyFourDigitsEnableTheButton) {
  ThemeGalleryFixture f;
  f.openGallery();
  f.click("theme-card-modern");
  // The letter is dropped while typing, which leaves three digits, one short of what the button
  // needs.
  f.confirmAndType(QStringLiteral("12a3"));
  auto *field = f.shown<QLineEdit>("theme-apply-pin-field");
  EXPECT_EQ(field->text(), QStringLiteral("123"));
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(f.enabled("theme-apply-pin-submit"));
  // Return reaches the submit step without the button, so a disabled button alone would not stop a
  // short PIN.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(f.settleUntil([&] { return !f.shown("theme-apply-pin-field"); }, 60)) << "submitting three digits does nothing";
  EXPECT_TRUE(f.shown("theme-apply-pin-field")) << "submitting three digits does nothing";
  f.type("theme-apply-pin-field", QStringLiteral("4"));
  EXPECT_TRUE(f.enabled("theme-apply-pin-submit"));
  // Four digits are in the field already. Thirty more would make 34, and the field stops at 32.
  f.type("theme-apply-pin-field", QString(30, QLatin1Char('9')));
  EXPECT_EQ(field->text().size(), 32) << "a 33rd digit is refused";
  EXPECT_TRUE(f.themeRows().isEmpty());
}

TEST(ThemeGallery, AnApplyQueuesOneRowClosesTheGalleryAndIsCurrentWithoutAsking) {
  ThemeGalleryFixture f;
  f.openGallery();
  f.click("theme-card-modern");
  f.confirmAndType(QStringLiteral("1234"));
  f.click("theme-apply-pin-submit");
  f.settleUntil([&] { return !f.snack().isEmpty(); });
  EXPECT_EQ(f.snack(), QStringLiteral("Modern theme will apply once the website syncs."));
  // The size is asserted before the first row is read, as an empty list has no first element.
  const QStringList rows = f.themeRows();
  ASSERT_EQ(rows.size(), 1);
  const Json row = Json::parse(rows.first().toStdString());
  EXPECT_EQ(row["theme_id"], "modern");
  // The row carries the SHA-256 of the user id, a colon and the PIN as lowercase hex. Whoever
  // checks the hash must join the parts in this same order.
  EXPECT_EQ(row["manager_pin_hash"],
            QCryptographicHash::hash("usr_owner_1:1234", QCryptographicHash::Sha256).toHex().toStdString());
  EXPECT_EQ(row["applied_by"], "usr_owner_1");
  EXPECT_EQ(row["manager_user_id"], "usr_owner_1");
  // The digits are searched together with a closing quote, the way a text value ending in the PIN
  // would look in JSON. Bare digits could also turn up inside the hash or a number.
  EXPECT_FALSE(rows.first().contains(QStringLiteral("1234\"")));
  EXPECT_TRUE(f.settleUntil([&] { return f.workspace() != nullptr; })) << "opened from Settings, the gallery closes";

  // The server's answer is still warm, so a second visit that shows Modern without raising this
  // count can only have it from what the program kept.
  const int reads = f.tenantReads();
  f.router().push(QStringLiteral("/home/themes"));
  f.settleUntil([&] { return f.gallery() && f.headerState().startsWith(QStringLiteral("Current")); });
  EXPECT_EQ(f.headerState(), QStringLiteral("Current: Modern. Changes take a few minutes to propagate."));
  EXPECT_EQ(f.currentBadges(), QStringList{QStringLiteral("modern")});
  EXPECT_EQ(f.tenantReads(), reads) << "the applied theme is known without asking";
}

TEST(ThemeGallery, OpenedDirectlyItStaysAfterAnApplyAndItsBackGoesToSettings) {
  ThemeGalleryFixture f;
  f.openGallery(false);
  // The precondition of this test: with no page below, the gallery has nothing to return to after
  // an apply.
  ASSERT_FALSE(f.router().canPop());
  f.click("theme-card-classic");
  f.confirmAndType(QStringLiteral("2580"));
  f.click("theme-apply-pin-submit");
  f.settleUntil([&] { return !f.snack().isEmpty(); });
  EXPECT_EQ(f.snack(), QStringLiteral("Classic theme will apply once the website syncs."));
  ASSERT_TRUE(f.gallery()) << "nothing to go back to: the page stays";
  EXPECT_TRUE(f.settleUntil([&] { return f.currentBadges() == QStringList{QStringLiteral("classic")}; }));
  // Back cannot pop here either, so it has to go to the settings page by itself.
  f.click("theme-gallery-back");
  EXPECT_TRUE(f.settleUntil([&] { return f.workspace() != nullptr; }));
}

TEST(ThemeGallery, AnApplyWhileTheDatabaseOpensSaysTheOutboxIsNotReady) {
  // A database of the test's own, held back from the page for a while.
  test::TempAppDatabase file;
  const std::shared_ptr<AppDatabase> database = file.open();
  SettingsSetup setup;
  // Replaces the program's database by one that arrives late. The coroutine reads the captured
  // pointer after its sleep, from the lambda object, so that object has to live until then.
  setup.extra.push_back(overrideWith(appDatabaseProvider, [database](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
    // The delay must outlast opening the gallery, the pick, the confirmation and the PIN. If the
    // database were ready by the submit, the theme would be queued instead of refused.
    co_await QCoro::sleepFor(std::chrono::seconds(4));
    co_return database;
  }));
  {
    // The second argument is the website's configuration and the third the theme answer.
    ThemeGalleryFixture f(setup, Json::object(), Json{{"theme_id", "warm"}});
    f.openGallery();
    f.click("theme-card-modern");
    f.confirmAndType(QStringLiteral("1234"));
    f.click("theme-apply-pin-submit");
    f.settleUntil([&] { return !f.snack().isEmpty(); });
    EXPECT_EQ(f.snack(), QStringLiteral("Outbox not ready"));
    EXPECT_TRUE(f.gallery()) << "a refusal leaves the page as it was";
    EXPECT_EQ(f.currentBadges(), QStringList{QStringLiteral("warm")});
    // Waits for the database before the page goes, so that an apply wrongly kept for later would
    // have had its chance to write a row.
    f.settleUntil([&] { return readyAppDatabase(f.container.read(appDatabaseProvider)) != nullptr; });
  }
  // Read through the test's own handle once the page is gone: the refused apply was not queued
  // afterwards.
  EXPECT_TRUE(database->connection().query(QStringLiteral("SELECT id FROM outbox WHERE kind = 'theme.apply'")).empty());
}

}  // namespace
}  // namespace tavro::settings_test
