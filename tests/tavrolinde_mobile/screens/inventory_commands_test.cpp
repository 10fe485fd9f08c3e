// The inventory home's command menu (drop-down from 900 pixels wide, sheet below), every entry's dispatch,
// the operation panel over the window, the entry points of the stock and serial-number forms, and the
// alerts strip with its fix-all.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"
#include "tests/support/find_named.h"

#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_alerts_strip_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// Returns the first widget of that name under root that would show if root itself is shown, so a
// namesake left hidden, such as a row of a closed sheet, is passed over. Null comes back for a
// null root and when nothing matches, which lets a test assert on the result before it goes on.
template <class W = QWidget>
W *shownIn(QWidget *root, const QString &name) {
  if (!root) return nullptr;
  for (W *widget : test::findAllNamed<W>(root, name)) {
    if (widget->isVisibleTo(root)) return widget;
  }
  return nullptr;
}

// Flattens the groups into one list in menu order, so a comparison with it checks the order of the
// entries as well as which ones are there.
QStringList keysOf(const QList<InventoryActionGroup> &groups) {
  QStringList keys;
  for (const InventoryActionGroup &group : groups) {
    for (const InventoryAction &action : group.actions) keys.append(action.key);
  }
  return keys;
}

// The flags stand for the permission to manage stock, the permission to re-price in bulk, the
// gadget vertical and the supermarket vertical. With both vertical flags off the menu is the
// pharmacy's. The regional manager's row differs from the pharmacy manager's by one flag, and its
// last group drops from 3 entries to 2.
TEST(InventoryCommandMenuTest, EntriesPerGroupFollowPermissionAndVertical) {
  struct Case {
    const char *name;
    bool mayManage;
    bool mayRepriceInBulk;
    bool gadget;
    bool supermarket;
    // Sizes of the groups in menu order. A group that ends up empty is expected to be missing
    // rather than counted as 0, which is why the supermarket row has three numbers and the others
    // four.
    QList<int> counts;
    const char *firstGroup;
  };
  const QList<Case> cases = {
      {"pharmacy manager", true, true, false, false, {2, 4, 2, 3}, "Receive"},
      {"gadget manager", true, true, true, false, {3, 4, 2, 6}, "Receive"},
      {"regional manager, who may not re-price in bulk", true, false, false, false, {2, 4, 2, 2}, "Receive"},
      // Nothing that adds or sets stock: no receiving at all, so the menu starts with Control.
      {"supermarket without the permission", false, false, false, true, {2, 2, 1}, "Control"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument picks the language of the titles: false gives English, true the Bengali
    // ones checked below.
    const QList<InventoryActionGroup> groups = inventoryActionGroups(c.mayManage, c.mayRepriceInBulk, c.gadget, c.supermarket, false);
    QList<int> counts;
    for (const InventoryActionGroup &group : groups) counts.append(int(group.actions.size()));
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(groups.first().title, QString::fromLatin1(c.firstGroup));
  }
  // The same flags as the supermarket row above, now by key: two entries under Control, two in the
  // next group and one in the last, 2 + 2 + 1 = 5.
  const QStringList plain = keysOf(inventoryActionGroups(false, false, false, true, false));
  EXPECT_EQ(plain, (QStringList{"stock-takes", "movements", "distribution", "transfers", "categories"}));
  // Without the permission a gadget shop sees the same five entries, with used-stock added at the
  // end of the last group.
  const QStringList gadgetViewer = keysOf(inventoryActionGroups(false, false, true, false, false));
  EXPECT_EQ(gadgetViewer, (QStringList{"stock-takes", "movements", "distribution", "transfers", "categories", "used-stock"}));
  const QList<InventoryActionGroup> bn = inventoryActionGroups(true, true, true, false, true);
  EXPECT_EQ(bn.last().title, QStringLiteral("ক্যাটালগ"));
  EXPECT_EQ(bn.last().actions.last().title, QStringLiteral("সিরিয়াল / IMEI রূপান্তর"));
}

// An inventory home with one pharmacy product by default. The product route is registered in the
// constructor, so the server can already answer when open() brings up the screen and its list is
// requested.
struct MenuRig {
  explicit MenuRig(RigOptions options = {}) : rig(options) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  }
  // Opens the window at the given width and a fixed height of 760, the number that the sheet's
  // height limit is worked out from. The lookup can come back null, so callers assert on it first.
  InventoryCommandMenu *open(int width) {
    rig.open({width, 760});
    return rig.find<InventoryCommandMenu>(QStringLiteral("inventory-actions-menu"));
  }
  InventoryRig rig;
};

// Checks both sides of the 900 pixel limit on one menu button, so the change of form on a resize
// is covered as well as the form it starts in.
TEST(InventoryCommandMenuTest, NineHundredIsADropDownAndOneLessASheet) {
  MenuRig m;
  InventoryCommandMenu *menu = m.open(900);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->isWideForm());
  EXPECT_EQ(menu->text(), QStringLiteral("Actions"));
  QTest::mouseClick(menu, Qt::LeftButton);
  m.rig.settle();
  ASSERT_TRUE(menu->dropDown()->isVisible());
  // Entries carry an object name and the menu's other actions do not. Skipping the unnamed ones
  // makes the size below a count of entries alone.
  QStringList shown;
  for (QAction *action : menu->dropDown()->actions()) {
    if (!action->objectName().isEmpty()) shown.append(action->objectName());
  }
  EXPECT_EQ(shown.size(), 11) << "the owner may manage in a pharmacy: 2 + 4 + 2 + 3";
  EXPECT_TRUE(shown.contains(QStringLiteral("inv-action-stock-adjust")));
  menu->openDropDown();  // pressing the button again closes it
  EXPECT_FALSE(menu->dropDown()->isVisible());

  // The window narrows by one pixel and the same button is asked again: it has to change form in
  // place, giving up its text for a tooltip.
  m.rig.window()->resize(899, 760);
  m.rig.settle();
  EXPECT_FALSE(menu->isWideForm());
  EXPECT_TRUE(menu->text().isEmpty());
  EXPECT_EQ(menu->toolTip(), QStringLiteral("Inventory actions"));
  QTest::mouseClick(menu, Qt::LeftButton);
  m.rig.settle();
  // The drop-down object outlives the change of form, so a click in the narrow form has to be seen
  // leaving it closed and opening the sheet instead.
  EXPECT_FALSE(menu->dropDown()->isVisible());
  QWidget *sheet = shownIn(m.rig.window(), QStringLiteral("inventory-actions-sheet"));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(shownIn(sheet, QStringLiteral("inv-action-write-off")));
  // The sheet may take 82% of the window height: 760 * 0.82 is 623.2, cut to 623, and one pixel is
  // allowed for rounding, so 624 still passes.
  EXPECT_LE(sheet->height(), int(760 * 0.82) + 1);

  // A row closes the sheet, then its entry runs.
  QTest::mouseClick(shownIn<QAbstractButton>(sheet, QStringLiteral("inv-action-movements")), Qt::LeftButton);
  ASSERT_TRUE(m.rig.settleUntil([&] { return m.rig.router->location() == QStringLiteral("/home/inventory/movements"); }));
  EXPECT_FALSE(shownIn(m.rig.window(), QStringLiteral("inventory-actions-sheet")));
}

TEST(InventoryCommandMenuTest, AnOpenDropDownTurnsToTheSwitchedLanguage) {
  // Puts the default locale back when the test ends, including when an ASSERT leaves it early. It
  // is declared before the rig and so destroyed after it, which means the widgets are gone by the
  // time the locale changes back.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  MenuRig m;
  InventoryCommandMenu *menu = m.open(1100);
  ASSERT_TRUE(menu);
  menu->openDropDown();
  m.rig.settle();
  ASSERT_TRUE(menu->dropDown()->isVisible());
  // Finds the row anew on each call instead of holding a pointer, so it still works if the
  // language switch replaces the rows. A row that is not shown gives an empty list, and the
  // contains() checks then fail without a crash.
  const auto rowTexts = [&](const char *key) {
    QStringList texts;
    if (auto *row = shownIn(menu->dropDown(), QString::fromLatin1(key))) {
      for (QLabel *label : row->findChildren<QLabel *>()) texts.append(label->text());
    }
    return texts;
  };
  ASSERT_TRUE(rowTexts("inv-action-stock-takes").contains(QStringLiteral("Stock takes")));

  setAppLocale(localeOf(AppLanguage::bn));
  // The new texts may arrive through the event loop, so the row is polled until its title has
  // turned Bengali. After that the remaining texts can be checked directly.
  ASSERT_TRUE(m.rig.settleUntil([&] { return rowTexts("inv-action-stock-takes").contains(QStringLiteral("স্টক টেক")); }));
  EXPECT_TRUE(menu->dropDown()->isVisible()) << "the drop-down stays where it was";
  EXPECT_TRUE(rowTexts("inv-action-stock-takes").contains(QStringLiteral("ফিজিক্যাল স্টক গুনে মিলিয়ে নিন।")));
  EXPECT_FALSE(rowTexts("inv-action-stock-takes").contains(QStringLiteral("Stock takes")));
}

// Uses the gadget vertical because its menu is the longest of the cases above, 3 + 4 + 2 + 6 = 15
// entries. An entry ends in one of three ways: a form in the operation panel, the serial-number
// sheet, or a route named after its key.
TEST(InventoryCommandMenuTest, EveryEntryDispatches) {
  MenuRig m({.vertical = BusinessVertical::gadget});
  InventoryCommandMenu *menu = m.open(1100);
  ASSERT_TRUE(menu);
  const QStringList keys = keysOf(menu->groups());
  ASSERT_EQ(keys.size(), 15);
  for (const QString &key : keys) {
    SCOPED_TRACE(key.toStdString());
    // Choosing an entry closes the drop-down, so it is opened again in each round. The direct call
    // needs no click on the button, which a page opened by the round before may cover.
    menu->openDropDown();
    m.rig.settle(30);
    // Row names and routes are both built from the key, slash included: products/new is looked for
    // as inv-action-products/new here and expected at /home/inventory/products/new below.
    auto *row = shownIn<QAbstractButton>(menu->dropDown(), QStringLiteral("inv-action-") + key);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(m.rig.settleUntil([&] { return !menu->dropDown()->isVisible(); })) << "choosing closes the drop-down";
    if (key == QLatin1String("stock-adjust") || key == QLatin1String("write-off")) {
      QWidget *panel = shownIn(m.rig.window(), QStringLiteral("inventory-operation-panel"));
      ASSERT_TRUE(panel);
      EXPECT_TRUE(shownIn(panel, key == QLatin1String("stock-adjust") ? QStringLiteral("stock-adjust-sheet") : QStringLiteral("write-off-sheet")));
      // Escape goes to the barrier, the overlay that holds the panel. The form has to be closed
      // before the next round, or it would still lie over the window when the next entry is tried.
      QTest::keyClick(shownIn(m.rig.window(), QStringLiteral("inventory-operation-barrier")), Qt::Key_Escape);
      m.rig.settle(30);
    } else if (key == QLatin1String("bulk-serialize")) {
      QWidget *sheet = shownIn(m.rig.window(), QStringLiteral("bulk-serialize-sheet"));
      ASSERT_TRUE(sheet);
      QTest::keyClick(shownIn(m.rig.window(), QStringLiteral("app-modal-barrier")), Qt::Key_Escape);
      m.rig.settle(30);
    } else {
      EXPECT_EQ(m.rig.router->location(), QStringLiteral("/home/inventory/") + key);
    }
  }
}

// With nobody signed in the menu still opens, and a missing user counts as one without the
// permission. What is left is the viewing entries.
TEST(InventoryCommandMenuTest, WithoutAUserTheManageEntriesAreNotOffered) {
  MenuRig m({.signedIn = false});
  InventoryCommandMenu *menu = m.open(900);
  ASSERT_TRUE(menu);
  const QStringList keys = keysOf(menu->groups());
  for (const char *key : {"rapid-receive", "opening-stock", "stock-adjust", "write-off", "products/new", "import", "bulk-prices",
                          "bulk-serialize"}) {
    EXPECT_FALSE(keys.contains(QLatin1String(key))) << key;
  }
  EXPECT_EQ(keys.size(), 4) << "pharmacy: 0 + 2 + 2 + 0";
}

// Follows one panel through its life: off to the right when it opens, in place after the slide,
// still there after a click on it, and gone with its task completed after a click beside it.
TEST(InventoryOperationPanelTest, WideIsA520PanelThatSlidesInAndABarrierClickCloses) {
  MenuRig m;
  m.open(1200);
  // The flags are one shared instance, so the test sets the value it depends on. With reduced
  // motion on, the panel would start at offset 0 and there would be no slide to check.
  AccessibilityFlags::instance().setReducedMotion(false);
  bool finished = false;
  // Sets the flag once the sheet's task has completed. The task and the pointer are parameters,
  // not captures, because a coroutine keeps its parameters in its own frame across co_await, while
  // captures live in the lambda object.
  auto watchTask = [](QCoro::Task<void> task, bool *done) -> QCoro::Task<void> {
    co_await std::move(task);
    *done = true;
  };
  fireAndForget(watchTask(showStockAdjustSheet(m.rig.screen, *m.rig.container), &finished), QStringLiteral("test"));
  // Looked up with no settling in between: the overlay has to be up as soon as the call returns,
  // and its offset is read before the animation has had a chance to move it.
  auto *overlay = shownIn<InventoryOperationPanel>(m.rig.window(), QStringLiteral("inventory-operation-barrier"));
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->slideOffset(), InventoryOperationPanel::kWidth) << "starts one width off to the right";
  EXPECT_EQ(InventoryOperationPanel::slideCurve().type(), QEasingCurve::BezierSpline);
  EXPECT_NEAR(InventoryOperationPanel::slideCurve().valueForProgress(0.5), 0.84, 0.02) << "decelerating: most of the way at half time";
  ASSERT_TRUE(m.rig.settleUntil([&] { return overlay->slideOffset() == 0; }));
  QWidget *panel = overlay->panel();
  EXPECT_EQ(panel->width(), 520);
  EXPECT_EQ(panel->height(), m.rig.window()->height());
  // QRect::right() is x + width - 1, so a panel flush with the right edge of a 1200 pixel window
  // ends at 1199.
  EXPECT_EQ(panel->geometry().right(), m.rig.window()->width() - 1);
  EXPECT_EQ(overlay->geometry(), m.rig.window()->rect());

  // The panel starts at x = 1200 - 520 = 680, so this click lands at 700, on the panel. The event
  // goes to the overlay itself, which has to tell inside from outside by the position.
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(panel->x() + 20, 300));  // inside: stays
  EXPECT_FALSE(m.rig.settleUntil([&] { return !overlay->isVisible(); }, 30)) << "a click inside closed the panel";
  EXPECT_TRUE(overlay->isVisible());
  // Closing may delete the overlay. The QPointer turns null in that case, so the last check
  // accepts both a deleted and a hidden overlay without touching freed memory.
  QPointer<InventoryOperationPanel> held(overlay);
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(100, 300));
  // A click at x = 100 is left of the panel. Hiding the overlay is not enough: the caller waiting
  // on the task must be resumed too, and that is what sets the flag.
  ASSERT_TRUE(m.rig.settleUntil([&] { return finished; }));
  EXPECT_FALSE(held && held->isVisible());
}

TEST(InventoryOperationPanelTest, ReducedMotionShowsThePanelInPlaceAndNarrowIsABottomSheet) {
  MenuRig m;
  m.open(1200);
  AccessibilityFlags::instance().setReducedMotion(true);
  fireAndForget(showStockAdjustSheet(m.rig.screen, *m.rig.container), QStringLiteral("test"));
  auto *overlay = shownIn<InventoryOperationPanel>(m.rig.window(), QStringLiteral("inventory-operation-barrier"));
  // Switched back before the first ASSERT, so a failure there cannot leave reduced motion on for
  // the tests that follow in the same process.
  AccessibilityFlags::instance().setReducedMotion(false);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->slideOffset(), 0);
  EXPECT_EQ(overlay->panel()->x(), 1200 - 520);
  // The wide panel is closed before the window narrows, so that the later check for no operation
  // panel looks at the newly opened form and not at a leftover.
  overlay->closePanel();
  m.rig.settle();

  m.rig.window()->resize(899, 760);
  m.rig.settle();
  fireAndForget(showStockAdjustSheet(m.rig.screen, *m.rig.container), QStringLiteral("test"));
  m.rig.settle();
  // Below 900 pixels the same form, stock-adjust-sheet, sits in the app's modal sheet instead of
  // the operation panel.
  EXPECT_FALSE(shownIn(m.rig.window(), QStringLiteral("inventory-operation-panel")));
  QWidget *sheet = shownIn(m.rig.window(), QStringLiteral("app-modal-panel"));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(shownIn(sheet, QStringLiteral("stock-adjust-sheet")));
  EXPECT_TRUE(shownIn(sheet, QStringLiteral("app-modal-drag-handle")));
  EXPECT_TRUE(m.rig.settleUntil([&] { return sheet->geometry().bottom() == m.rig.window()->height() - 1; }))
      << "a sheet from the bottom edge";
}

TEST(InventoryOperationPanelTest, TheVariantSerializeSheetIsTitledByTheGroup) {
  MenuRig m({.vertical = BusinessVertical::gadget});
  m.open(1000);
  // The group's name and its id are passed separately, and the title has to show the name.
  fireAndForget(showBulkVariantSerializeSheet(m.rig.screen, *m.rig.container, QStringLiteral("Galaxy A15"), QStringLiteral("vg_1")), QStringLiteral("test"));
  m.rig.settle();
  QWidget *sheet = shownIn(m.rig.window(), QStringLiteral("bulk-variant-serialize-sheet"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(shownIn<QLabel>(sheet, QStringLiteral("bulk-variant-serialize-group-name"))->text(), QStringLiteral("Galaxy A15"));
}

// Products that are low (stock 3, 4) and two of them duplicates by catalogue id.
std::vector<Json> alertProducts() {
  Json a = productJson("p1", "Napa", 3);
  a["catalog_product_id"] = "cat_1";
  Json b = productJson("p2", "Napa 500", 4);
  b["catalog_product_id"] = "cat_1";
  // With stock 40 and no catalogue id set here, this one adds to neither alert, so the low-stock
  // and the duplicate pill both count 2.
  Json c = productJson("p3", "Seclo", 40);
  return {a, b, c};
}

// Lists answer with the products; the hidden count's request (hidden_online, limit 1) with `hidden`.
void routeProducts(InventoryRig &rig, qint64 hidden) {
  // The handler runs long after this function has returned, so it holds its own copy of the
  // products.
  const std::vector<Json> products = alertProducts();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [products, hidden](const test::LoopbackHttpRequest &request) {
    // Both parameters have to match. A list filtered by hidden_online but with another limit still
    // gets the products, so the low and duplicate pills keep their data when that filter is on.
    if (request.query.queryItemValue(QStringLiteral("limit")) == QLatin1String("1") &&
        request.query.queryItemValue(QStringLiteral("hidden_online")) == QLatin1String("true")) {
      // An empty page whose total is `hidden`: the pill's number comes from the total, not from
      // the items sent.
      return pageOf({}, false, hidden);
    }
    return pageOf(products);
  });
}

// Keys of the first visible strip, in the order shown. No strip and a strip without pills both
// give an empty list.
QStringList pills(InventoryRig &rig) {
  for (InventoryAlertsStrip *strip : rig.visibleNamed<InventoryAlertsStrip>(QStringLiteral("inventory-alerts-strip"))) {
    return strip->pillKeys();
  }
  return {};
}

TEST(InventoryAlertsStripTest, EachPillIsHiddenByItsOwnFilter) {
  InventoryRig rig;
  routeProducts(rig, 3);
  rig.open();
  const QStringList all{"inventory-lowstock-banner", "inventory-duplicate-banner", "inventory-hidden-online-banner"};
  ASSERT_TRUE(rig.settleUntil([&] { return pills(rig) == all; })) << pills(rig).join(',').toStdString();
  struct Case {
    InventoryFilter filter;
    bool hiddenOnline;
    QStringList expected;
  };
  const QList<Case> cases = {
      {InventoryFilter::lowStock, false, {"inventory-duplicate-banner", "inventory-hidden-online-banner"}},
      {InventoryFilter::duplicates, false, {"inventory-lowstock-banner", "inventory-hidden-online-banner"}},
      {InventoryFilter::all, true, {"inventory-lowstock-banner", "inventory-duplicate-banner"}},
      {InventoryFilter::all, false, all},
  };
  // Both the quick filter and the hidden switch are set in each round, so nothing carries over
  // from the case before. The last case turns both off, which brings back the low-stock pill that
  // the Reorder click below needs.
  for (const Case &c : cases) {
    rig.screen->applyFilter(c.filter);
    rig.container->set(inventoryQueryProvider, rig.container->read(inventoryQueryProvider).copyWith({.hiddenOnline = c.hiddenOnline}));
    ASSERT_TRUE(rig.settleUntil([&] { return pills(rig) == c.expected; })) << pills(rig).join(',').toStdString();
  }
  auto *reorder = rig.visibleNamed<QPushButton>(QStringLiteral("inventory-lowstock-reorder")).value(0);
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder->text(), QStringLiteral("Reorder"));
  QTest::mouseClick(reorder, Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.container->read(inventoryFilterProvider), InventoryFilter::lowStock);
}

// Low stock and duplicates are 2 each and the hidden total is 12, so the messages show that counts
// of one and of two digits are both written in Bengali numerals.
TEST(InventoryAlertsStripTest, BengaliCountsAndNoHeightWhenEmpty) {
  InventoryRig rig;
  routeProducts(rig, 12);
  rig.open({900, 760}, true);
  ASSERT_TRUE(rig.settleUntil([&] { return pills(rig).size() == 3; }));
  QStringList messages;
  for (const char *key : {"inventory-lowstock-banner", "inventory-duplicate-banner", "inventory-hidden-online-banner"}) {
    QWidget *pill = rig.visibleNamed(QLatin1String(key)).value(0);
    ASSERT_TRUE(pill) << key;
    // The last label inside a pill is the one with the message.
    messages.append(pill->findChildren<QLabel *>().last()->text());
  }
  EXPECT_EQ(messages, (QStringList{"২টি রিঅর্ডার প্রয়োজন", "২টি ডুপ্লিকেট", "১২টি অনলাইনে লুকানো"}));

  InventoryRig quiet;
  quiet.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p9", "Seclo", 40)}));
  quiet.open();
  // Waits for the product card first. Before the list has loaded there would be no strip in any
  // case, and its absence would prove nothing.
  ASSERT_TRUE(quiet.settleUntil([&] { return !quiet.visibleNamed(QStringLiteral("inventory-product-card-p9")).isEmpty(); }));
  // This wait is expected to run out: it keeps looking for a while, so a strip that appears late
  // or for a moment is caught too.
  EXPECT_FALSE(quiet.settleUntil([&] {
    return !quiet.visibleNamed(QStringLiteral("inventory-alerts-strip")).isEmpty() || !quiet.visibleNamed(QStringLiteral("inventory-alerts-box")).isEmpty();
  }, 150)) << "an alerts strip showed with nothing to report";
  EXPECT_TRUE(quiet.visibleNamed(QStringLiteral("inventory-alerts-strip")).isEmpty()) << "nothing to report takes no space";
  EXPECT_TRUE(quiet.visibleNamed(QStringLiteral("inventory-alerts-box")).isEmpty());
}

// The fix-all has two steps: the pill's button opens a question, and the request goes out after
// the confirm button is pressed.
TEST(InventoryAlertsStripTest, FixAllAsksThenConvertsEveryHiddenProduct) {
  InventoryRig rig;
  routeProducts(rig, 3);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"converted", 3}, {"skipped", 0}}}}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return pills(rig).size() == 3; }));
  QTest::mouseClick(rig.visibleNamed<QPushButton>(QStringLiteral("inventory-hidden-online-convert")).value(0), Qt::LeftButton);
  rig.settle();
  QWidget *dialog = rig.visibleNamed(QStringLiteral("app-modal-panel")).value(0);
  ASSERT_TRUE(dialog);
  QStringList texts;
  for (QLabel *label : dialog->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Convert to pack prices?")));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices")), 0) << "nothing before the answer";
  QTest::mouseClick(rig.visibleNamed<QPushButton>(QStringLiteral("inventory-hidden-online-confirm")).value(0), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices")) == 1; }));
  const test::LoopbackHttpRequest *post = nullptr;
  for (const test::LoopbackHttpRequest &request : rig.server.requests()) {
    if (request.method == QLatin1String("POST")) post = &request;
  }
  ASSERT_TRUE(post);
  // The body names no products. It asks for all of them, so the conversion is not limited to what
  // the loaded page holds.
  EXPECT_EQ(post->bodyJson(), Json({{"all", true}}));
}

}  // namespace
}  // namespace tavro::inventory_screen_test
