// The More hub and its tiles, driven through the real shell, router and registry.
#include "tavrolinde_mobile/src/screens/more/module_tile_p.h"
#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/widgets/support_contact_tile.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/more/more_fixture.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QTextDocument>
#include <QtMath>
#include <gtest/gtest.h>

namespace tavro::more_test {

namespace {

// Opens the hub through the router and keeps the page as a MoreScreen. The cast leaves screen null
// when another page is on show, so a test that relies on it can check that first.
struct Hub {
  explicit Hub(BusinessVertical vertical = BusinessVertical::virarozi, bool bengali = false)
      : fixture(vertical, MoreUser{}, bengali) {
    fixture.router().go(QStringLiteral("/home/more"));
    screen = dynamic_cast<MoreScreen *>(fixture.page());
  }
  QLineEdit *search() { return fixture.find<QLineEdit>(QStringLiteral("more-module-search")); }
  // Moves the clock on by the debounce after typing, because the screen's query and results change
  // only then. Tests can read the results as soon as this returns.
  void type(const QString &text) {
    search()->setFocus();
    typeText(search(), text);
    fixture.advance(MoreScreen::kSearchDebounce);
  }
  // Keeps the order of the results, so an index into this list is also the screen's selected
  // index.
  QStringList resultIds() {
    QStringList ids;
    for (const MoreModule *module : screen->results()) ids << module->id;
    return ids;
  }
  // Tiles carry the object name "more-module-" plus the module id, both in the groups and among
  // search results. The pointer is null when no such tile is on the page.
  ModuleTile *tile(const char *id) { return fixture.find<ModuleTile>(QStringLiteral("more-module-") + QString::fromLatin1(id)); }
  MoreFixture fixture;
  MoreScreen *screen = nullptr;
};

}  // namespace

TEST(MoreHub, SearchesTheCurrentLanguageOnly) {
  {
    Hub hub;
    ASSERT_NE(hub.screen, nullptr);
    // Blanks alone are trimmed to an empty query, so the hub stays grouped and keeps its support
    // tile instead of reporting no results.
    hub.type(QStringLiteral("   "));
    EXPECT_TRUE(hub.screen->query().isEmpty());
    EXPECT_NE(hub.fixture.find(QStringLiteral("more-group-0")), nullptr);  // grouped view
    EXPECT_NE(hub.fixture.find(QStringLiteral("support-contact-tile")), nullptr);
  }
  {
    // Lower-case "qr" finds "QR", so case is ignored. While a query is active the groups and the
    // support tile give way to the results.
    Hub hub(BusinessVertical::virarozi, true);
    hub.type(QStringLiteral("qr"));
    EXPECT_EQ(hub.resultIds(), (QStringList{"labels", "payments-qr"}));  // both Bengali texts hold "QR"
    EXPECT_EQ(hub.fixture.find(QStringLiteral("more-group-0")), nullptr);
    EXPECT_EQ(hub.fixture.find(QStringLiteral("support-contact-tile")), nullptr);
    // Emptied first, so that the next search is for "counter" alone and cannot fail merely because
    // "qr" still stands before it.
    hub.search()->clear();
    hub.type(QStringLiteral("counter"));  // only in English texts
    EXPECT_TRUE(hub.resultIds().isEmpty());
    EXPECT_NE(hub.fixture.find(QStringLiteral("more-no-results")), nullptr);
  }
}

TEST(MoreHub, KeysSelectWithoutWrappingAndEnterOpensThenBackKeepsTheSearch) {
  Hub hub;
  hub.type(QStringLiteral("supplier"));
  const QStringList ids = hub.resultIds();
  // With three or more results the selection has room to reach the end and step back without
  // landing on the first again.
  ASSERT_GE(ids.size(), 3);
  EXPECT_EQ(hub.screen->selectedIndex(), 0);
  QTest::keyClick(hub.search(), Qt::Key_Up);
  EXPECT_EQ(hub.screen->selectedIndex(), 0);
  // Two presses more than there are results: with 5 results, 7 presses from index 0 must stop at
  // 4. A selection that wrapped would end at 2.
  for (int i = 0; i < ids.size() + 2; ++i) QTest::keyClick(hub.search(), Qt::Key_Down);
  EXPECT_EQ(hub.screen->selectedIndex(), ids.size() - 1);
  EXPECT_TRUE(hub.tile(ids.last().toLatin1().constData())->selected());
  QTest::keyClick(hub.search(), Qt::Key_Up);
  const int chosen = hub.screen->selectedIndex();
  const MoreModule *module = findMoreModule(ids[chosen]);
  QTest::keyClick(hub.search(), Qt::Key_Return);
  hub.fixture.settle();
  // Any result whose own route is a list under "/home/more/" is expected to open the purchasing
  // hub instead; the others land on their own route.
  EXPECT_EQ(hub.fixture.router().location(), module->route.startsWith(QLatin1String("/home/more/"))
                                                 ? QStringLiteral("/home/purchasing")
                                                 : module->route);
  hub.fixture.router().pop();
  hub.fixture.settle();
  // Compares pointers: the page must be the same object as before, kept alive beneath the opened
  // one. That is how its text and selection survive the way back.
  ASSERT_EQ(hub.fixture.page(), hub.screen);
  EXPECT_EQ(hub.search()->text(), QStringLiteral("supplier"));
  EXPECT_EQ(hub.screen->selectedIndex(), chosen);
  // New text selects the first result again.
  typeText(hub.search(), QStringLiteral("s"));
  hub.fixture.advance(MoreScreen::kSearchDebounce);
  EXPECT_EQ(hub.screen->selectedIndex(), 0);
}

TEST(MoreHub, EscapeClearsTextAndOtherwiseTravelsOn) {
  Hub hub;
  int escapesAbove = 0;
  // Counts Escape presses that reach the page itself. Qt hands a key that the focused widget
  // ignores to its parent, so the count rises only when the search field lets the key go.
  // Returning false lets the event carry on as if nobody watched.
  struct Spy : QObject {
    int *count;
    explicit Spy(int *c) : count(c) {}
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) ++*count;
      return false;
    }
  } spy(&escapesAbove);
  hub.screen->installEventFilter(&spy);
  hub.type(QStringLiteral("sales"));
  ASSERT_FALSE(hub.resultIds().isEmpty());
  // The field holds text, so this first Escape empties it, drops the query without waiting for the
  // debounce and is used up there: the count above stays 0.
  QTest::keyClick(hub.search(), Qt::Key_Escape);
  EXPECT_TRUE(hub.search()->text().isEmpty());
  EXPECT_TRUE(hub.screen->query().isEmpty());
  EXPECT_NE(hub.fixture.find(QStringLiteral("more-group-0")), nullptr);
  EXPECT_EQ(escapesAbove, 0);
  // With nothing left to clear, the field passes the key on, so something above it can act on
  // Escape.
  QTest::keyClick(hub.search(), Qt::Key_Escape);
  EXPECT_EQ(escapesAbove, 1);
  // Enter with no query does nothing and is not taken.
  QTest::keyClick(hub.search(), Qt::Key_Return);
  EXPECT_EQ(hub.fixture.router().location(), QStringLiteral("/home/more"));
}

TEST(MoreHub, ControlFFocusesTheSearchFromAnywhereInThePage) {
  Hub hub;
  ModuleTile *tile = hub.tile("branches");
  ASSERT_NE(tile, nullptr);
  tile->setFocus();
  QTest::keyClick(tile, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(hub.search()->hasFocus());
  // Focus goes back to the tile, because the first shortcut has already moved it to the search
  // field and the second check would otherwise pass by itself. On macOS Qt reports Command as
  // Control and Control as Meta, so both modifiers are tried.
  tile->setFocus();
  QTest::keyClick(tile, Qt::Key_F, Qt::MetaModifier);
  EXPECT_TRUE(hub.search()->hasFocus());
}

// A tile's title and description are given the height their laid-out line needs, so the foot of g, p and y is
// drawn (the text is rich text for its emphasis, whose line stands taller than the font's own height).
TEST(MoreHub, ATilesTextsGetTheHeightTheirLinesNeed) {
  Hub hub;
  hub.fixture.settle(100);
  // Names with descenders. A module that this business does not show has no tile and is passed
  // over.
  for (const char *id : {"purchasing", "suppliers", "supplier-payments", "promotions"}) {
    ModuleTile *tile = hub.tile(id);
    if (!tile) continue;
    for (QLabel *label : {static_cast<QLabel *>(tile->titleLabel()), static_cast<QLabel *>(tile->descriptionLabel())}) {
      // Lays out the label's own text in the label's own font to learn the height it needs. The
      // margin is set to 0 because QTextDocument adds one by default, and with no text width set
      // the text does not wrap.
      QTextDocument laidOut;
      laidOut.setDocumentMargin(0);
      laidOut.setDefaultFont(label->font());
      laidOut.setHtml(label->text());
      // Rounded up because widget heights are whole pixels: a line of 17.25 needs 18.
      EXPECT_GE(label->contentsRect().height(), qCeil(laidOut.size().height())) << id << " " << label->objectName().toStdString();
    }
  }
}

TEST(MoreHub, ColumnsAndHeaderFollowTheSpace) {
  // One width on each side of both limits: 900 is the first with two columns, 1200 the first with
  // three.
  const struct {
    int width;
    int columns;
  } widths[] = {{899, 1}, {900, 2}, {1199, 2}, {1200, 3}};
  for (const auto &c : widths) EXPECT_EQ(MoreScreen::columnsFor(c.width), c.columns) << c.width;
  Hub hub;
  // A host outside the shell lets the page take any size. It needs a theme of its own, as it does
  // not sit beneath the fixture's window. Declared after the hub, it is destroyed first, while the
  // container its page uses still exists.
  QWidget host;
  applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *screen = new MoreScreen(hub.fixture.container, &host);
  host.show();
  // The widths give 3, 2 and 1 columns. The narrowest comes last because the checks below look at
  // the single-column layout, where the tiles are dense yet must keep their minimum height.
  for (const auto &c : {std::pair{1400, 700}, std::pair{1000, 700}, std::pair{500, 700}}) {
    screen->resize(c.first, c.second);
    hub.fixture.settle();
    EXPECT_EQ(screen->columns(), MoreScreen::columnsFor(c.first)) << c.first;
  }
  EXPECT_EQ(screen->columns(), 1);
  for (ModuleTile *tile : screen->tiles()) {
    EXPECT_TRUE(tile->dense());
    EXPECT_GE(tile->height(), ModuleTile::kMinHeight);
  }
  // 163 is the greatest height at which the header is hidden, and one pixel more brings it back.
  screen->resize(500, 163);
  hub.fixture.settle();
  EXPECT_FALSE(screen->header()->isVisible());
  screen->resize(500, 164);
  hub.fixture.settle();
  EXPECT_TRUE(screen->header()->isVisible());
}

TEST(MoreHub, VehicleBadgesGroupedAndSearched) {
  MoreFixture fixture(BusinessVertical::motors);
  // Set before the page opens, so the counts are there when the hub asks for them.
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"),
                       test::LoopbackHttpResponse::json(
                           200, Json{{"data", {{"new_leads", 2}, {"pending_bookings", 1}, {"requested_test_drives", 0}}}}));
  fixture.router().go(QStringLiteral("/home/more"));
  ASSERT_TRUE(fixture.settleUntil([&] {
    auto *leads = fixture.find<ModuleTile>(QStringLiteral("more-module-vehicle-leads"));
    return leads && leads->badgeLabel()->isVisible();
  }));
  // Gives an empty string for a hidden badge, so a badge that is absent and one with a count are
  // checked in the same way.
  const auto badge = [&](const char *id) {
    auto *tile = fixture.find<ModuleTile>(QStringLiteral("more-module-") + QString::fromLatin1(id));
    return tile->badgeLabel()->isVisible() ? tile->badgeLabel()->text() : QString();
  };
  EXPECT_EQ(badge("vehicle-leads"), QStringLiteral("2"));
  EXPECT_EQ(badge("vehicle-bookings"), QStringLiteral("1"));
  // A count of zero shows no badge. In the grouped view the "vehicles" tile shows none either.
  EXPECT_EQ(badge("vehicle-test-drives"), QString());
  EXPECT_EQ(badge("vehicles"), QString());
  auto *search = fixture.find<QLineEdit>(QStringLiteral("more-module-search"));
  QTest::keyClicks(search, QStringLiteral("dealer"));
  fixture.advance(MoreScreen::kSearchDebounce);
  // As a search result the "vehicles" tile carries the sum of the three counts, 2 + 1 + 0 = 3.
  EXPECT_EQ(badge("vehicles"), QStringLiteral("3"));
}

TEST(MoreHub, SuppliersOpensThePurchasingHubAndQuickKeysAPlainPage) {
  {
    Hub hub;
    QTest::mouseClick(hub.tile("suppliers"), Qt::LeftButton);
    hub.fixture.settle();
    EXPECT_EQ(hub.fixture.router().location(), QStringLiteral("/home/purchasing"));
  }
  Hub hub(BusinessVertical::supermarket);
  ASSERT_NE(hub.tile("quick-keys"), nullptr);
  // Shared with the coroutine, which keeps its own reference, so the flag outlives whichever of
  // the two ends first.
  const auto done = std::make_shared<bool>(false);
  // The lambda takes what it needs as parameters and captures nothing. Parameters are copied into
  // the coroutine's frame, whereas the lambda object is a temporary that is gone after this
  // statement, while the coroutine is still suspended.
  fireAndForget(
      [](const MoreModule *module, QWidget *context, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
        co_await module->onOpen(context);
        *flag = true;
      }(findMoreModule(QStringLiteral("quick-keys")), hub.tile("quick-keys"), done),
      QStringLiteral("test"));
  hub.fixture.settle();
  auto *page = hub.fixture.find<QuickKeysSettingsScreen>(QStringLiteral("quick-keys-settings"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  // The page lies over the hub without a route of its own, so the location does not change. The
  // task that opened it is still unfinished and ends only when the page is closed.
  EXPECT_EQ(hub.fixture.router().location(), QStringLiteral("/home/more"));
  EXPECT_FALSE(*done);
  page->backButton()->click();
  ASSERT_TRUE(hub.fixture.settleUntil([&] {
    // Qt does not carry out deleteLater requests while events are merely processed by hand, so
    // each poll delivers them before it reads the flag.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *done;
  }));
  EXPECT_TRUE(hub.screen->isVisible());
}

TEST(ModuleTileView, BadgesEmphasisRingAndHeight) {
  MoreFixture fixture;
  QWidget host;
  applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  host.resize(700, 300);
  const MoreModule &sales = *findMoreModule(QStringLiteral("sales"));
  auto *tile = new ModuleTile(sales, &host);
  auto *other = new ModuleTile(*findMoreModule(QStringLiteral("customers")), &host);
  tile->setGeometry(0, 0, 600, 70);
  other->setGeometry(0, 100, 600, 70);
  host.show();
  // No count and a count of 0 both hide the badge, written here as an empty string. 99 is the
  // highest number shown as it is; from 100 on the text is "99+".
  const struct {
    std::optional<int> badge;
    const char *shown;
  } badges[] = {{std::nullopt, ""}, {0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
  for (const auto &c : badges) {
    tile->setBadge(c.badge);
    EXPECT_EQ(tile->badgeLabel()->isVisibleTo(tile), *c.shown != 0);
    if (*c.shown) { EXPECT_EQ(tile->badgeLabel()->text(), QString::fromLatin1(c.shown)); }
  }
  // The query is trimmed and matched without regard to case, so it marks "Sal" in "Sales": start
  // 0, length 3. A length of 0 means that nothing is marked.
  tile->setQuery(QStringLiteral("  sAL "));
  EXPECT_EQ(tile->titleLabel()->emphasis(), (std::pair<int, int>{0, 3}));
  EXPECT_EQ(tile->descriptionLabel()->emphasis().second, 0);
  tile->setQuery(QStringLiteral("e"));  // first occurrence only
  EXPECT_EQ(tile->titleLabel()->emphasis(), (std::pair<int, int>{3, 1}));
  tile->setQuery(std::nullopt);
  EXPECT_EQ(tile->titleLabel()->emphasis().second, 0);
  // A cut title emphasises only what is shown.
  tile->setQuery(QStringLiteral("status"));
  fixture.settle();
  EXPECT_EQ(tile->descriptionLabel()->emphasis().second, 6);
  // At 600 wide the whole description fits and all 6 letters of "status" are marked. At 300 the
  // text is cut with an ellipsis, and a mark that still counted from the full text would point
  // past what is shown.
  tile->resize(300, 70);
  fixture.settle();
  const QString shown = tile->descriptionLabel()->shownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_EQ(tile->descriptionLabel()->emphasis().second, 0);  // the match is in the part cut away

  // Both states are checked at once: a selected tile takes the focus ring, a tile merely under the
  // pointer the strong border.
  tile->setSelected(true);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(other, &enter);
  EXPECT_EQ(tile->borderToken(), ColorToken::focusRing);
  EXPECT_EQ(other->borderToken(), ColorToken::borderStrong);
  tile->setDense(true);
  EXPECT_GE(tile->sizeHint().height(), ModuleTile::kMinHeight);
  EXPECT_GE(tile->minimumSizeHint().height(), ModuleTile::kMinHeight) << "the floor a layout keeps";
  EXPECT_EQ(tile->accessibleName(), QStringLiteral("Sales"));
}

// A tile is a button to assistive technology, and its state changes ease in: the border fades to the focus
// ring rather than jumping, and a press sinks the card and lets it back.
TEST(ModuleTileView, AnnouncedAsAButtonAndItsBorderAndPressEaseIn) {
  MoreFixture fixture;
  QWidget host;
  applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  host.resize(700, 200);
  auto *tile = new ModuleTile(*findMoreModule(QStringLiteral("sales")), &host);
  tile->setGeometry(0, 0, 600, 70);
  host.show();

  QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(tile);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->role(), QAccessible::Button);
  EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Sales"));
  EXPECT_EQ(spoken->text(QAccessible::Description), tile->descriptionLabel()->accessibleName());
  ASSERT_NE(spoken->actionInterface(), nullptr);
  EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

  const ViraroziColors &colors = ViraroziColors::of(tile);
  const QColor resting = colors.get(ColorToken::border);
  const QColor ring = colors.get(ColorToken::focusRing);
  // If the theme gave both the same colour, the checks on the fade below could not tell start from
  // end.
  ASSERT_NE(resting, ring);
  EXPECT_EQ(tile->borderColor(), resting);
  tile->setSelected(true);
  EXPECT_EQ(tile->borderColor(), resting) << "the ring fades in, it does not jump";
  // The outcome of the wait is left unused; the comparison after it decides, and prints both
  // colours if they differ.
  fixture.settleUntil([&] { return tile->borderColor() == ring; });
  EXPECT_EQ(tile->borderColor(), ring);

  QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(tile, &down);
  EXPECT_EQ(tile->sink(), 0.0) << "a press sinks the card over a moment";
  fixture.settleUntil([&] { return tile->sink() == 1.0; });
  EXPECT_EQ(tile->sink(), 1.0);
  // The button was never released, so leaving the tile is what ends the press: the card rises to 0
  // and the tile no longer counts as pressed.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tile, &leave);
  fixture.settleUntil([&] { return tile->sink() == 0.0; });
  EXPECT_EQ(tile->sink(), 0.0);
  EXPECT_FALSE(tile->pressed());
}

}  // namespace tavro::more_test
