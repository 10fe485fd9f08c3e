// The landing page at its breakpoints, its navigation and calls to action, the copy of each vertical and
// the point-of-sale preview's cycle.
#include "tavrolinde_mobile/src/screens/marketing/marketing_pos_preview_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_screen_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections_p.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVariantAnimation>

#include <cstdlib>

namespace tavro::sign_in_screen_test {
namespace {

// Drives the landing page in a real window and checks it by named widgets, geometry, router
// location and stored preferences. open() builds the window and the page for one width and
// language, and the lookups and measuring helpers then work on that window, so it has to come
// first. Tests that go through several cases reset the window at the end of each round, which
// leaves the screen pointer stale until the next open(). The vertical fixture adds an override and
// otherwise runs on the same helpers. The preview's cycle is checked both as plain functions of
// time and on a widget built without the page.
class MarketingTest : public ScreenTest {
 protected:
  MarketingScreen *open(int width, bool bengali = false, int height = 800) {
    openWindow({width, height}, bengali);
    router->go(QStringLiteral("/welcome"));
    screen = new MarketingScreen(*container, *router, window.get());
    // The size is set before show(), so the page is already at the width under test when its first
    // events are drained.
    screen->resize(width, height);
    window->show();
    drainEvents();
    return screen;
  }
  QAbstractButton *button(const char *key) const { return find<QAbstractButton>(key); }
  // A closed sheet may linger hidden: the button of the one showing.
  QAbstractButton *shown(const char *key) const {
    // findChildren also returns hidden matches, so the first visible one is picked. Null means
    // that no button of that name is showing, which the sheet test uses to tell that the sheet has
    // closed.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>(QString::fromLatin1(key))) {
      if (b->isVisible()) return b;
    }
    return nullptr;
  }
  // How many different left edges the named cards have along their first row.
  int columnsOf(const QString &prefix, int from, int to) const {
    // The first card fixes the row and cards at any other height are left out, so four cards
    // wrapped two by two give 2. Tops are compared exactly, in window coordinates, so cards with
    // different parents can be measured together. A missing card gives -1, which matches no
    // expected count.
    QSet<int> xs;
    int firstY = -1;
    for (int i = from; i <= to; ++i) {
      QWidget *card = window->findChild<QWidget *>(prefix + QString::number(i));
      if (!card) return -1;
      const QPoint at = card->mapTo(window.get(), QPoint(0, 0));
      if (firstY < 0) firstY = at.y();
      if (at.y() == firstY) xs.insert(at.x());
    }
    return int(xs.size());
  }
  int scrollValue() const { return screen->scrollArea()->verticalScrollBar()->value(); }
  // A section close to the page's end cannot reach the top of the view, so its position is held to
  // the scroll bar's range: with a maximum of 3000, a section at 3400 expects 3000. y() is
  // relative to the section's parent, so this relies on the sections standing directly in the
  // scrolled content.
  int expectedTop(MarketingAnchor anchor) const {
    const QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
    return std::clamp(screen->section(anchor)->y(), bar->minimum(), bar->maximum());
  }

  MarketingScreen *screen = nullptr;
};

// On a wide window the footer's ground spans the page while what it holds stands in a centred column of at most
// 1280, as the header's row does; the page's own links (the header's and the footer's) read in the muted colour,
// the accent kept for signing in and up.
TEST_F(MarketingTest, TheFooterStandsInACentredColumnAndTheLinksAreMuted) {
  open(2200);
  auto *footer = find<QWidget>("marketing-footer");
  auto *content = find<QWidget>("marketing-footer-content");
  ASSERT_TRUE(footer && content);
  // The width is polled because the layout may still be settling after open(). Measuring the
  // column before that could compare it with an outdated footer width.
  ASSERT_TRUE(test::processEventsUntil([&] { return footer->width() > 2000; }));
  EXPECT_EQ(content->width(), 1280);
  const int left = content->mapTo(footer, QPoint(0, 0)).x();
  // The right margin is what the left one and the column leave over. In a footer 2200 wide the
  // column starts at 460, and 2200 - 460 - 1280 is 460 again; the 2 pixels allow for rounding.
  EXPECT_NEAR(left, footer->width() - left - content->width(), 2) << "centred";
  const ViraroziColors *colors = ViraroziColors::find(footer);
  ASSERT_NE(colors, nullptr);
  const QColor muted = readableTextColor(*colors, ColorToken::fgMuted);
  const QColor accent = colors->get(ColorToken::accent);
  // Counts the pixels whose red, green and blue differences add up to less than 30. This takes in
  // slightly blended text edges but stays strict: a pixel off by 10 in each channel adds up to 30
  // and is not counted.
  const auto near = [](const QImage &image, const QColor &colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 30) ++count;
      }
    }
    return count;
  };
  for (const char *key : {"marketing-nav-features", "marketing-nav-platforms", "marketing-footer-features", "marketing-footer-pair"}) {
    SCOPED_TRACE(key);
    QAbstractButton *link = button(key);
    ASSERT_NE(link, nullptr);
    const QImage ink = link->grab().toImage();
    // Finding some muted pixels also proves that the text was drawn at all; without that, an empty
    // picture would pass the accent check below.
    EXPECT_GT(near(ink, muted), 10) << "drawn in the muted colour";
    EXPECT_EQ(near(ink, accent), 0) << "not in the accent";
  }
}

TEST_F(MarketingTest, BreakpointsAndWhatTheHeaderOffers) {
  // The widths stand on both sides of each limit, 599 and 600, then 899 and 900, so a limit moved
  // by a single pixel fails a case.
  const struct {
    int width;
    MarketingBreakpoint breakpoint;
  } cases[] = {{599, MarketingBreakpoint::compact}, {600, MarketingBreakpoint::medium},
               {899, MarketingBreakpoint::medium}, {900, MarketingBreakpoint::expanded}};
  for (const auto &c : cases) {
    open(c.width);
    EXPECT_EQ(screen->breakpoint(), c.breakpoint) << c.width;
    const bool expanded = c.breakpoint == MarketingBreakpoint::expanded;
    // The menu button and the inline links exclude each other, and the one not offered has to be
    // absent, not just hidden, since the lookup is compared with null.
    EXPECT_EQ(button("marketing-menu") != nullptr, !expanded) << c.width;
    EXPECT_EQ(button("marketing-nav-platforms") != nullptr, expanded) << c.width;
    EXPECT_EQ(button("marketing-header-signup") != nullptr, expanded) << c.width;
    window.reset();
  }
  open(899);
  screen->resize(1100, 800);
  // Waits for the header's link as well as the breakpoint, as the value may change before the
  // header is rebuilt. The result is not asserted here because the expectations below say which of
  // the two failed.
  test::processEventsUntil([&] { return screen->breakpoint() == MarketingBreakpoint::expanded && button("marketing-nav-platforms"); });
  EXPECT_EQ(screen->breakpoint(), MarketingBreakpoint::expanded) << "widening re-lays the page";
  EXPECT_TRUE(button("marketing-nav-platforms"));
}

TEST_F(MarketingTest, AnchorsBringTheirSectionToTheTopAndSheetItemsCloseFirst) {
  open(1200);
  button("marketing-nav-platforms")->click();
  // The target is worked out anew at each poll, since a late layout can move the section. Asking
  // for a value above 0 keeps the wait from ending on a page that has not scrolled yet.
  test::processEventsUntil([&] { return scrollValue() > 0 && scrollValue() == expectedTop(MarketingAnchor::platforms); });
  EXPECT_GT(scrollValue(), 0);
  EXPECT_EQ(scrollValue(), expectedTop(MarketingAnchor::platforms));
  button("marketing-footer-features")->click();
  // Read right after the click with no wait, so this link has to bring its section up before
  // click() returns.
  EXPECT_EQ(scrollValue(), expectedTop(MarketingAnchor::features));
  window.reset();

  open(700);
  // Each pick opens the sheet again, because choosing an item closes it. The sheet's item is found
  // through shown(), so a hidden one left from an earlier opening is not clicked.
  const auto pick = [&](const char *item) {
    button("marketing-menu")->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown(item) != nullptr; }));
    shown(item)->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return shown(item) == nullptr; })) << "the sheet closes";
    drainEvents();
  };
  pick("marketing-sheet-platforms");
  EXPECT_EQ(scrollValue(), expectedTop(MarketingAnchor::platforms));
  pick("marketing-sheet-signin");
  EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(MarketingTest, CallsToActionReplaceThePageButPairingOpensOnTop) {
  const struct {
    const char *control;
    const char *location;
    // A stack of 1 means that the destination took the landing page's place; 2 means that the
    // landing page is still underneath and can be returned to.
    std::size_t stack;
  } cases[] = {{"marketing-hero-signup", "/signup", 1},  {"marketing-hero-signin", "/login", 1},
               {"marketing-final-signup", "/signup", 1}, {"marketing-final-signin", "/login", 1},
               {"marketing-header-signup", "/signup", 1}, {"marketing-hero-pair", "/pair", 2},
               {"marketing-footer-pair", "/pair", 2},    {"marketing-footer-signin", "/login", 1}};
  for (const auto &c : cases) {
    open(1200);
    button(c.control)->click();
    test::processEventsUntil([&] { return router->location() == QString::fromLatin1(c.location); });
    EXPECT_EQ(router->location(), QString::fromLatin1(c.location)) << c.control;
    EXPECT_EQ(router->stack().size(), c.stack) << c.control;
    window.reset();
  }
}

// A visitor at a desktop Tabs to a Sign in (a text button in the header, an outlined one in the hero) and
// presses Enter: it opens sign-in as a click does.
TEST_F(MarketingTest, EnterOnAFocusedSignInOpensSignIn) {
  installThemeStyle();  // Enter reaches a focused button through the program's style
  for (const char *control : {"marketing-header-signin", "marketing-hero-signin"}) {
    open(1200);
    window->activateWindow();
    // A widget has keyboard focus only while its window is active, so the wait has to come before
    // setFocus() or the hasFocus() check would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAbstractButton *signIn = button(control);
    ASSERT_NE(signIn, nullptr) << control;
    signIn->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(signIn->hasFocus()) << control;
    QTest::keyClick(signIn, Qt::Key_Return);
    test::processEventsUntil([&] { return router->location() == QStringLiteral("/login"); });
    EXPECT_EQ(router->location(), QStringLiteral("/login")) << control;
    window.reset();
  }
}

TEST_F(MarketingTest, TheTogglesOfferTheOtherLanguageAndTheOtherTheme) {
  open(1200);
  // Each toggle is labelled with the language it leads to, written in that language's own script,
  // so the English page shows the Bengali name.
  EXPECT_EQ(button("marketing-language-toggle")->text(), QStringLiteral("বাংলা"));
  EXPECT_EQ(button("marketing-theme-toggle")->toolTip(), QStringLiteral("Switch to dark mode"));
  // Kept for comparison, because the test asks only that the locale changes and not which value it
  // takes.
  const QLocale before = container->read(preferencesProvider).locale;
  button("marketing-theme-toggle")->click();
  EXPECT_EQ(container->read(preferencesProvider).themeMode, ThemeMode::dark);
  button("marketing-language-toggle")->click();
  EXPECT_NE(container->read(preferencesProvider).locale, before);
  window.reset();
  open(1200, true);
  EXPECT_EQ(button("marketing-language-toggle")->text(), QStringLiteral("English"));
  EXPECT_EQ(button("marketing-footer-language-toggle")->text(), QStringLiteral("English"));
}

TEST_F(MarketingTest, GridsFollowTheBreakpoint) {
  const struct {
    int width;
    // large is the column count of features 1 and 2, small that of features 3 to 6, and platforms
    // that of the five platform cards. At 700 the four small cards fall into two rows of two and
    // count as 2; at 1200 they share one row and count as 4.
    int large, small, platforms;
  } cases[] = {{500, 1, 1, 1}, {700, 2, 2, 2}, {1200, 2, 4, 5}};
  for (const auto &c : cases) {
    open(c.width, false, 900);
    EXPECT_EQ(columnsOf(QStringLiteral("marketing-feature-"), 1, 2), c.large) << c.width;
    EXPECT_EQ(columnsOf(QStringLiteral("marketing-feature-"), 3, 6), c.small) << c.width;
    EXPECT_EQ(columnsOf(QStringLiteral("marketing-platform-"), 1, 5), c.platforms) << c.width;
    window.reset();
  }
}

// The proof points flow at their own widths and wrap onto further rows: none is squeezed into a column
// narrower than its text, in either language, on a phone-wide or a wide page.
TEST_F(MarketingTest, ProofPointsWrapWithoutSqueezingTheirText) {
  for (const bool bengali : {false, true}) {
    for (const int width : {400, 1200}) {
      open(width, bengali, 900);
      for (const char *key : {"marketing-section-trust", "marketing-section-bangladesh"}) {
        QWidget *band = find<QWidget>(key);
        ASSERT_TRUE(band) << key;
        int rows = 0;
        QSet<int> tops;
        for (QLabel *label : band->findChildren<QLabel *>()) {
          // Labels that may wrap are left out because being narrower than their size hint is
          // normal for them. Empty and hidden ones have no text to squeeze.
          if (label->text().isEmpty() || !label->isVisible() || label->wordWrap()) continue;
          EXPECT_GE(label->width(), label->sizeHint().width()) << key << " " << width << " " << label->text().toStdString();
          // Maps the label's right edge into the band, so a proof point that keeps its full width
          // by running off the side still fails.
          EXPECT_LE(label->mapTo(band, QPoint(label->width(), 0)).x(), band->width()) << key << " " << width;
          // The parent's top stands for the row, and the set keeps one entry for each distinct
          // top: three proof points at 0 and one at 40 make 2 rows.
          tops.insert(label->parentWidget()->mapTo(band, QPoint(0, 0)).y());
        }
        rows = int(tops.size());
        // A wide page holds the short trust strip in one row; a phone needs more.
        if (QByteArray(key) == "marketing-section-trust") {
          if (width == 1200) {
            EXPECT_EQ(rows, 1) << bengali;
          } else {
            EXPECT_GT(rows, 1) << bengali;
          }
        }
      }
      window.reset();
    }
  }
}

// The hero's preview card stands centred in its part at every width where that part is wider than the card.
TEST_F(MarketingTest, TheHeroPreviewStandsCentredInItsPart) {
  for (const int width : {700, 1200}) {
    open(width, false, 900);
    auto *preview = find<QWidget>("marketing-pos-preview");
    ASSERT_TRUE(preview) << width;
    // Centring is measured against the widget two levels up, so a change in how the card is nested
    // has to be followed here.
    QWidget *holder = preview->parentWidget()->parentWidget();
    const int left = preview->mapTo(holder, QPoint(0, 0)).x();
    const int right = holder->width() - left - preview->width();
    // Makes the centring check mean something: a card as wide as its holder would have margins of
    // 0 and 0 and pass without being centred.
    EXPECT_LT(preview->width(), holder->width()) << width;
    EXPECT_NEAR(left, right, 1) << width;
    window.reset();
  }
}

TEST_F(MarketingTest, ATappedWorkflowTileBecomesTheSelectedStep) {
  open(1200);
  auto *workflow = find<MarketingWorkflowSection>("marketing-workflow");
  ASSERT_TRUE(workflow);
  EXPECT_EQ(find<QLabel>("marketing-workflow-detail-title")->text(), QStringLiteral("1. Scan the barcode"));
  button("marketing-workflow-step-3")->click();
  // selected() counts from 0 while the tiles' names and titles count from 1, so step 3 is index 2.
  EXPECT_EQ(workflow->selected(), 2);
  EXPECT_TRUE(button("marketing-workflow-step-3")->property("selected").toBool());
  EXPECT_FALSE(button("marketing-workflow-step-1")->property("selected").toBool());
  // Screen readers hear which tile is the selected one.
  EXPECT_TRUE(button("marketing-workflow-step-3")->isChecked());
  EXPECT_FALSE(button("marketing-workflow-step-1")->isChecked());
  button("marketing-workflow-step-3")->click();  // tapping the selected tile again keeps it selected
  // A checkable button outside an exclusive group flips at each click, so the second click would
  // clear the mark if the tile did not hold on to it.
  EXPECT_TRUE(button("marketing-workflow-step-3")->isChecked());
  EXPECT_EQ(find<QLabel>("marketing-workflow-detail-title")->text(), QStringLiteral("3. Take payment"));
  EXPECT_EQ(button("marketing-workflow-step-3")->accessibleName(), QStringLiteral("3. Take payment"));
}

// What one vertical is expected to show. The headline and the brand are compared on the English
// page only, while the two pictures and the price have to be the same in both languages.
struct VerticalCase {
  BusinessVertical vertical;
  const char *finalHeadline;
  const char *brand;
  const char *visual1;
  const char *visual2;
  const char *price;
};

class MarketingVerticalTest : public MarketingTest, public ::testing::WithParamInterface<VerticalCase> {
 protected:
  void SetUp() override {
    // Added ahead of the base set-up, so whatever that builds from extraOverrides already sees
    // this case's vertical.
    extraOverrides.push_back(overrideWithValue(flavorVerticalProvider, GetParam().vertical));
    MarketingTest::SetUp();
  }
};

TEST_P(MarketingVerticalTest, EachVerticalShowsItsOwnCopyAndPictures) {
  const VerticalCase &c = GetParam();
  for (const bool bengali : {false, true}) {
    open(1200, bengali);
    if (!bengali) {
      EXPECT_EQ(find<QLabel>("marketing-final-headline")->text(), QString::fromUtf8(c.finalHeadline));
      EXPECT_TRUE(find<QLabel>("marketing-footer-notice")->text().contains(QString::fromUtf8(c.brand)));
    }
    EXPECT_EQ(find<QWidget>("marketing-feature-visual-1")->property("visual").toString(), QString::fromLatin1(c.visual1));
    EXPECT_EQ(find<QWidget>("marketing-feature-visual-2")->property("visual").toString(), QString::fromLatin1(c.visual2));
    EXPECT_EQ(find<QLabel>("marketing-preview-total")->text(), QString::fromUtf8(c.price)) << "prices keep Latin digits";
    window.reset();
  }
}

// A new vertical needs a case of its own here to be covered. The last price is grouped in the
// South Asian way, by threes once and then by twos, so 185000 reads 1,85,000; the shorter prices
// look the same in either grouping.
INSTANTIATE_TEST_SUITE_P(
    Verticals, MarketingVerticalTest,
    ::testing::Values(
        VerticalCase{BusinessVertical::virarozi, "Ready to run your pharmacy on Tavrolinde?", "Tavrolinde", "invoice", "sync", "৳ 320"},
        VerticalCase{BusinessVertical::supermarket, "Ready to run your supermarket on Holvastrine?", "Holvastrine", "sync",
                     "invoice", "৳ 1,240"},
        VerticalCase{BusinessVertical::gadget, "Ready to run your gadget shop on Brindexa?", "Brindexa", "lifecycle", "sync",
                     "৳ 24,500"},
        VerticalCase{BusinessVertical::motors, "Ready to run your dealership on Zephorn?", "Zephorn", "lifecycle", "sync",
                     "৳ 1,85,000"}));

TEST_F(MarketingTest, ThePreviewCycleShowsSavedLocallyThenSyncedAndSweepsTheScanLine) {
  const struct {
    // t is the position in the cycle from 0 to 1. The scan line crosses during the first quarter,
    // so 0.1 gives 0.1 / 0.25 = 0.4, and from 0.25 on there is none. The chip turns to synced at
    // 0.5 exactly. A preview that is not running counts as synced and has no line, whatever t is.
    qreal t;
    bool running;
    bool synced;
    std::optional<qreal> line;
  } cases[] = {{0.0, true, false, 0.0},   {0.1, true, false, 0.4}, {0.25, true, false, std::nullopt},
               {0.49, true, false, std::nullopt}, {0.5, true, true, std::nullopt}, {0.9, true, true, std::nullopt},
               {0.1, false, true, std::nullopt}};
  for (const auto &c : cases) {
    EXPECT_EQ(posPreviewShowsSynced(c.t, c.running), c.synced) << c.t;
    const std::optional<qreal> line = posPreviewScanLine(c.t, c.running);
    // Asserted because the comparison below dereferences both values once the line is known to be
    // there.
    ASSERT_EQ(line.has_value(), c.line.has_value()) << c.t;
    if (line) { EXPECT_NEAR(*line, *c.line, 1e-9) << c.t; }
  }
  openWindow({600, 600});
  auto *preview = new MarketingPosPreview(marketingCopyFor(BusinessVertical::virarozi), true, false, window.get());
  window->show();
  ASSERT_TRUE(preview->isRunning());
  preview->cycle()->setCurrentTime(1000);
  EXPECT_EQ(preview->syncChip()->text(), QStringLiteral("Saved locally"));
  ASSERT_TRUE(preview->scanLine());
  // The sweep takes 1750 ms, so 1000 ms is about 0.571 of the way. The animation keeps running
  // between setting the time and reading the line, and 0.02 of the sweep leaves 35 ms for that.
  EXPECT_NEAR(*preview->scanLine(), 1000.0 / 1750.0, 0.02);
  // A quarter of 1750 ms makes the cycle 7000 ms, so 4000 ms is at about 0.571, past the half
  // where the chip changes.
  preview->cycle()->setCurrentTime(4000);
  EXPECT_EQ(preview->syncChip()->text(), QStringLiteral("Synced"));
  EXPECT_FALSE(preview->scanLine());
  preview->setAnimate(false);
  EXPECT_FALSE(preview->isRunning());
  EXPECT_EQ(preview->syncChip()->text(), QStringLiteral("Synced"));
  EXPECT_FALSE(preview->scanLine());
}

TEST_F(MarketingTest, TheHeroPreviewStandsStillBelowExpandedAndUnderReducedMotion) {
  for (const auto &[width, reduced, running] : {std::tuple{700, false, false}, std::tuple{1200, true, false},
                                                std::tuple{1200, false, true}}) {
    // Set before open(), so that the page is built with the flag already in place. Only the wide
    // page with motion allowed is expected to run its preview.
    AccessibilityFlags::instance().setReducedMotion(reduced);
    open(width);
    auto *preview = find<MarketingPosPreview>("marketing-pos-preview");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->isRunning(), running) << width << " " << reduced;
    window.reset();
  }
  // The flags object is shared by the whole process and the last case switched reduced motion off,
  // so it is switched on again for the tests that run afterwards.
  AccessibilityFlags::instance().setReducedMotion(true);
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
