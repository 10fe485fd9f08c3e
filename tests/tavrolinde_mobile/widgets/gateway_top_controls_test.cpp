/*
 * Drives the language and theme pills of GatewayTopControls with real clicks and focus changes,
 * then compares the stored preferences with the segments that end up marked. GatewayFixture joins
 * a provider container over a fresh temporary folder, a window and the controls; a choice travels
 * from a clicked segment into preferencesProvider and back to the marks. That trip needs a turn of
 * the event loop, so settle() stands between each cause and its check. The two options, both off
 * or both on here, choose between two separate pills and one merged pill whose theme button
 * cycles.
 */
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"
#include "tests/support/find_named.h"
#include "tests/support/focus_ring_probe.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;

struct GatewayFixture {
  explicit GatewayFixture(GatewayTopControlsOptions options, bool bengaliWindow = false,
                          Brightness brightness = Brightness::light)
      : container({overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(folder.path()))}),
        window(800, 200, brightness, bengaliWindow) {
    settle();  // the stored preferences are read (there are none)
    // Built only after the first settle(), so the marks start from preferences that have already
    // been read.
    controls = new GatewayTopControls(container, options, window.window());
    controls->setGeometry(0, 0, 600, 80);
    controls->show();
    settle();
  }
  // Null when the form has no segment of that value; apart from tap(), callers use the result
  // unchecked.
  PillSegmentButton *segment(const QString &value) const {
    return test::findNamed<PillSegmentButton>(controls, QStringLiteral("gateway-segment-") + value);
  }
  void tap(const QString &value) {
    // A fatal assertion in a helper returns from the helper only: the test itself runs on after a
    // missing segment.
    ASSERT_NE(segment(value), nullptr) << value.toStdString();
    QTest::mouseClick(segment(value), Qt::LeftButton);
    settle();
  }
  Preferences preferences() { return container.read(preferencesProvider); }
  // The values come in the order the segments are found, and the tests compare whole lists, so the
  // language stands before the theme.
  QStringList marked() const {
    QStringList values;
    for (PillSegmentButton *button : test::findAllNamed<PillSegmentButton>(controls)) {
      if (button->isSelected()) values << button->segment().value;
    }
    return values;
  }

  // Declaration order matters: the container's store opens on folder.path(), so the folder is made
  // first, and on the way out the window goes before the container, and the folder last.
  QTemporaryDir folder;
  ProviderContainer container;
  SheetWindow window;
  GatewayTopControls *controls = nullptr;
};

TEST(GatewayTopControlsTest, SeparatePillsStoreTheChoices) {
  GatewayFixture f({});
  ASSERT_NE(f.controls->themePill(), nullptr);
  EXPECT_EQ(f.marked(), (QStringList{QStringLiteral("en"), QStringLiteral("system")}));
  EXPECT_EQ(f.segment(QStringLiteral("en"))->text(), QStringLiteral("EN"));
  EXPECT_EQ(f.segment(QStringLiteral("bn"))->text(), QStringLiteral("বাং"));
  EXPECT_EQ(f.segment(QStringLiteral("bn"))->toolTip(), QStringLiteral("বাংলা"));
  EXPECT_EQ(f.segment(QStringLiteral("dark"))->toolTip(), QStringLiteral("Dark"));
  EXPECT_EQ(f.segment(QStringLiteral("dark"))->accessibleName(), QStringLiteral("Dark"));
  EXPECT_EQ(f.segment(QStringLiteral("en"))->size(), QSize(48, 48));
  // The theme pill follows the language pill, light, dark and system in that order.
  EXPECT_LT(f.controls->languagePill()->x(), f.controls->themePill()->x());
  // x() is relative to the parent, so these comparisons hold only between segments of the same
  // pill.
  EXPECT_LT(f.segment(QStringLiteral("light"))->x(), f.segment(QStringLiteral("dark"))->x());
  EXPECT_LT(f.segment(QStringLiteral("dark"))->x(), f.segment(QStringLiteral("system"))->x());

  f.tap(QStringLiteral("bn"));
  // Compared by language code, as the stored locale may carry a country as well.
  EXPECT_EQ(canonicalLanguageCode(f.preferences().locale), QStringLiteral("bn"));
  f.tap(QStringLiteral("dark"));
  EXPECT_EQ(f.preferences().themeMode, ThemeMode::dark);
  EXPECT_EQ(f.marked(), (QStringList{QStringLiteral("bn"), QStringLiteral("dark")}));
}

TEST(GatewayTopControlsTest, TappingTheMarkedSegmentKeepsItMarked) {
  GatewayFixture f({});
  // A copy of the whole value, so a tap that disturbed the theme while re-choosing the language
  // would show too.
  const Preferences before = f.preferences();
  f.tap(QStringLiteral("en"));
  EXPECT_EQ(f.preferences(), before);
  EXPECT_EQ(f.marked(), (QStringList{QStringLiteral("en"), QStringLiteral("system")}));
}

TEST(GatewayTopControlsTest, BengaliWithACountryMarksBengali) {
  GatewayFixture f({});
  // Set through the notifier, since no segment carries a country: bn with Bangladesh must still
  // match the segment whose value is plain "bn".
  f.container.notifier(preferencesProvider).setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  settle();
  EXPECT_TRUE(f.marked().contains(QStringLiteral("bn")));
  EXPECT_FALSE(f.marked().contains(QStringLiteral("en")));
}

TEST(GatewayTopControlsTest, MergedPillCyclesTheThemeMode) {
  GatewayFixture f({true, true});
  EXPECT_EQ(f.controls->themePill(), nullptr);
  // The pointer is kept across the taps below, so the button has to be updated in place; a rebuilt
  // one would leave it dangling.
  PillSegmentButton *theme = f.segment(QStringLiteral("theme"));
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(f.segment(QStringLiteral("en"))->size(), QSize(44, 44)) << "the merged pill is dense";
  struct Step {
    ThemeMode stored;
    const char *label;
    const char *icon;
  };
  // The fourth row repeats the first to prove that the cycle wraps: system, light, dark, system.
  const Step steps[] = {{ThemeMode::system, "System", "circle-half"},
                        {ThemeMode::light, "Light", "sun"},
                        {ThemeMode::dark, "Dark", "moon"},
                        {ThemeMode::system, "System", "circle-half"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.preferences().themeMode, steps[i].stored);
    EXPECT_EQ(theme->toolTip(), QString::fromLatin1(steps[i].label));
    EXPECT_EQ(theme->segment().icon, std::optional<QString>(QString::fromLatin1(steps[i].icon)));
    EXPECT_FALSE(theme->isSelected()) << "only the language is marked";
    // Four states need three taps; a fourth would leave the mode at light after the last check.
    if (i < 3) f.tap(QStringLiteral("theme"));
  }
  f.tap(QStringLiteral("bn"));
  EXPECT_EQ(canonicalLanguageCode(f.preferences().locale), QStringLiteral("bn"));
}

TEST(GatewayTopControlsTest, ThemeLabelsFollowTheLanguageInForce) {
  GatewayFixture f({}, true);
  EXPECT_EQ(f.segment(QStringLiteral("light"))->toolTip(), QStringLiteral("লাইট"));
  EXPECT_EQ(f.segment(QStringLiteral("system"))->toolTip(), QStringLiteral("সিস্টেম"));
  // Only the window's tokens change here, not the stored locale, so the labels must listen to the
  // tokens.
  f.window.tokens().setBengali(false);
  settle();
  EXPECT_EQ(f.segment(QStringLiteral("light"))->toolTip(), QStringLiteral("Light"));
  EXPECT_EQ(f.segment(QStringLiteral("en"))->toolTip(), QStringLiteral("English")) << "language names never change";
}

TEST(GatewayTopControlsTest, ShrinksToFitButNeverGrows) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    GatewayFixture f({merged, merged});
    const QSize natural = f.controls->sizeHint();
    EXPECT_EQ(f.controls->scale(), 1.0) << "a larger space does not enlarge the pills";

    // Half the natural width should give a scale near 0.5; the tolerance takes up the halving of
    // whole pixels and rounded segment sizes.
    f.controls->resize(natural.width() / 2, 80);
    settle();
    EXPECT_NEAR(f.controls->scale(), 0.5, 0.05) << "shrunk in proportion";
    const QRect pills = f.controls->childrenRect();
    EXPECT_LE(pills.width(), f.controls->width());
    EXPECT_GE(pills.left(), 0);
    // QRect::right() is left + width - 1, so pills flush with the edge of a 200 wide widget end at
    // 199.
    EXPECT_NEAR(pills.right(), f.controls->width() - 1, 2) << "aligned to the right";
    EXPECT_LT(f.segment(QStringLiteral("en"))->height(), merged ? 44 : 48);
  }
}

// Each segment of both forms (the merged pill's theme cycle too), given the focus as Tab gives it, shows the ring.
TEST(GatewayTopControlsTest, AFocusedSegmentShowsTheFocusRingInBothThemes) {
  for (const bool merged : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      GatewayFixture f({merged, merged}, false, brightness);
      f.window.window()->activateWindow();
      // A widget has no keyboard focus while its window is inactive, and hasFocus() below would
      // then be false.
      ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.window()));
      const QColor ring = ViraroziColors::of(f.controls).get(ColorToken::focusRing);
      const QList<PillSegmentButton *> segments = test::findAllNamed<PillSegmentButton>(f.controls);
      // Two languages and the theme button make 3, two languages and three modes make 5. Without
      // this check an empty list would pass the loop untested.
      ASSERT_GE(segments.size(), merged ? 3 : 5);
      for (PillSegmentButton *segment : segments) {
        const std::string what = segment->segment().value.toStdString() + (merged ? " merged " : " ") +
                                 (brightness == Brightness::dark ? "dark" : "light");
        // Takes the focus off the previous segment, so that the picture without the ring really
        // has none.
        f.window.window()->setFocus();
        settle();
        const test::RingShots shots = test::shootRing(segment, ring, [&] {
          segment->setFocus(Qt::TabFocusReason);
          settle();
        });
        EXPECT_TRUE(segment->hasFocus()) << what;
        EXPECT_TRUE(test::ringAppeared(shots)) << what << ": " << shots.without << " then " << shots.with;
      }
    }
  }
}

}  // namespace
}  // namespace tavro
