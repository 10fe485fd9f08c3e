// The inventory home: its tabs per vertical, the search's debounce into the query, the quick filter's
// server switches, the device-side filters, the product cards, selection and bulk archive, and branch labels.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// A missing parameter reads as "<absent>", which keeps it apart from one that was sent with an
// empty value. The tests rely on this to prove that a switch or a search was left out of the
// request.
QString sentValue(const test::LoopbackHttpRequest &request, const char *key) {
  return request.query.hasQueryItem(QLatin1String(key)) ? request.query.queryItemValue(QLatin1String(key)) : QStringLiteral("<absent>");
}

// "Add product" is offered only to a role that may add one: a cashier reading stock is not shown a button
// whose form would refuse her.
TEST(InventoryScreenTest, AddProductIsOfferedOnlyToWhoMayAddOne) {
  const struct {
    const char *role;
    QStringList permissions;
    bool offered;
  } cases[] = {{"cashier", {QStringLiteral("pos.operate"), QStringLiteral("inventory.view")}, false},
               {"supervisor", {QStringLiteral("inventory.view"), QStringLiteral("inventory.manage")}, true},
               {"owner", {QStringLiteral("inventory.view"), QStringLiteral("inventory.manage")}, true}};
  // Role and permissions are fixed when the rig is built, so each case gets its own.
  for (const auto &c : cases) {
    InventoryRig rig(RigOptions{.role = c.role, .permissions = c.permissions});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    rig.open();
    rig.settle(50);
    // The button must exist for the cashier too. It is hidden, not left out, so the test asks for
    // its visibility within the window and not for its presence.
    auto *add = rig.find<QPushButton>(QStringLiteral("inventory-add-product-fab"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->isVisibleTo(rig.window()), c.offered) << c.role;
  }
}

TEST(InventoryScreenTest, EachVerticalHasItsTabsWithTheirTitles) {
  struct Case {
    BusinessVertical vertical;
    QStringList en;
    QStringList bn;
  };
  // Products and Network appear in every case, Batches only for the pharmacy and the supermarket,
  // and Manufacturers only for the pharmacy. The lists are compared whole, so the order of the
  // tabs counts as well.
  const QList<Case> cases = {
      {BusinessVertical::virarozi, {"Products", "Batches", "Manufacturers", "Network"}, {"পণ্য", "ব্যাচ", "প্রস্তুতকারক", "নেটওয়ার্ক"}},
      {BusinessVertical::supermarket, {"Products", "Batches", "Network"}, {"পণ্য", "ব্যাচ", "নেটওয়ার্ক"}},
      {BusinessVertical::gadget, {"Products", "Network"}, {"পণ্য", "নেটওয়ার্ক"}},
      {BusinessVertical::motors, {"Products", "Network"}, {"পণ্য", "নেটওয়ার্ক"}},
  };
  for (const Case &c : cases) {
    for (const bool bn : {false, true}) {
      SCOPED_TRACE(businessVerticalWireName(c.vertical).toStdString() + (bn ? " bn" : " en"));
      InventoryRig rig({.vertical = c.vertical});
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
      InventoryScreen *screen = rig.open({900, 700}, bn);
      QStringList titles;
      // The titles can be read right after opening, before the first page has arrived, because the
      // tab widget is already filled while the placeholder still covers it.
      for (int i = 0; i < screen->tabWidget()->count(); ++i) titles.append(screen->tabWidget()->tabText(i));
      EXPECT_EQ(titles, bn ? c.bn : c.en);
      // The tabs replace the loading placeholder once page one is in; a loaded machine takes a while.
      EXPECT_TRUE(rig.settleUntil([&] { return screen->tabWidget()->tabBar()->isVisibleTo(rig.window()); }));
    }
  }
}

// The vertical is changed through its provider under an open screen, first to a gadget shop and
// then to motors. Texts, actions and tags have to follow, while the tab widget made for the
// pharmacy is kept.
TEST(InventoryScreenTest, TheTitleHintAndActionsFollowAChangeOfBusinessButTheTabsStay) {
  InventoryRig rig;
  Json napa = productJson("p1", "Napa", 5);
  // The pharmacy shows a tag for this flag and a gadget shop does not, so the tag's disappearance
  // proves that the card itself was brought up to date.
  napa["is_antibiotic"] = true;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({napa}));
  InventoryScreen *screen = rig.open({1280, 720});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  auto *field = rig.find<QLineEdit>(QStringLiteral("inventory-search-field"));
  auto *title = rig.find<QLabel>(QStringLiteral("business-page-header-title"));
  auto *menu = rig.find<InventoryCommandMenu>(QStringLiteral("inventory-actions-menu"));
  ASSERT_TRUE(field && title && menu);
  // The keys are collected anew on each call, because the menu's groups change with the vertical.
  const auto entries = [&] {
    QStringList keys;
    for (const InventoryActionGroup &group : menu->groups()) {
      for (const InventoryAction &action : group.actions) keys.append(action.key);
    }
    return keys;
  };
  ASSERT_EQ(title->text(), QStringLiteral("Inventory"));
  EXPECT_FALSE(entries().contains(QStringLiteral("used-stock")));
  ASSERT_TRUE(screen->productsTab()->card(QStringLiteral("p1")));
  EXPECT_TRUE(screen->productsTab()->card(QStringLiteral("p1"))->tagTexts().contains(QStringLiteral("Antibiotic")));

  rig.container->set(inventoryRigVerticalProvider, BusinessVertical::gadget);
  ASSERT_TRUE(rig.settleUntil([&] { return title->text() == QStringLiteral("Catalog"); }));
  EXPECT_EQ(title->text(), QStringLiteral("Catalog"));
  EXPECT_EQ(field->placeholderText(), QStringLiteral("Search brand, model, or barcode"));
  EXPECT_TRUE(entries().contains(QStringLiteral("used-stock")));
  EXPECT_TRUE(entries().contains(QStringLiteral("categories")));
  // A gadget shop opened afresh has two tabs. The four counted here are the pharmacy's, kept
  // across the change.
  EXPECT_EQ(screen->tabWidget()->count(), 4) << "the tab set is made once";
  // The products tab follows too: a gadget shop's used-stock link, no expiry chips, no drug tags.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-used-stock-link")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-filter-chip-expiringsoon")), nullptr);
  // The card is looked up on each turn and not held in a pointer, since the change of vertical may
  // replace it. A card that is not there yet counts as not ready, so the tag check never runs on
  // null.
  EXPECT_TRUE(rig.settleUntil([&] {
    auto *card = screen->productsTab()->card(QStringLiteral("p1"));
    return card && !card->tagTexts().contains(QStringLiteral("Antibiotic"));
  }));

  // The second change starts from the gadget shop, so the used-stock entry has to be taken away
  // again and not merely never added.
  rig.container->set(inventoryRigVerticalProvider, BusinessVertical::motors);
  ASSERT_TRUE(rig.settleUntil([&] { return title->text() == QStringLiteral("Vehicles"); }));
  EXPECT_FALSE(entries().contains(QStringLiteral("used-stock")));
}

// The language switched while the inventory home is open: its title, search hint, tabs, add button and
// actions turn Bengali at once, with the search as typed and nothing loaded again.
TEST(InventoryScreenTest, ALiveLanguageSwitchTurnsThePageBengali) {
  // The locale belongs to the whole process, so it must be put back even when an ASSERT leaves the
  // test early, which the destructor takes care of. Declared before the rig, it is destroyed after
  // it, and the old language returns only once the screen is gone.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  InventoryScreen *screen = rig.open({1280, 720});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  auto *field = rig.find<QLineEdit>(QStringLiteral("inventory-search-field"));
  ASSERT_TRUE(field);
  QTest::keyClicks(field, QStringLiteral("Na"));
  // 400 ms is more than the search's 350 ms pause, so the typed text goes out now and belongs to
  // the requests counted before the switch.
  rig.timers.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(rig.settleUntil([&] { return sentValue(rig.listRequests().last(), "q") == QStringLiteral("Na"); }));
  // The answer to the search gets time to land, so that nothing still under way is mistaken for a
  // reload caused by the language.
  rig.settle(100);
  const int before = int(rig.listRequests().size());
  const QString title = rig.find<QLabel>(QStringLiteral("business-page-header-title"))->text();

  setAppLocale(localeOf(AppLanguage::bn));
  // The outcome of this wait is not checked here. If the title never turns, the comparison below
  // fails and prints the text that was found.
  rig.settleUntil([&] { return rig.find<QLabel>(QStringLiteral("business-page-header-title"))->text() == QStringLiteral("স্টক"); });
  ASSERT_EQ(title, QStringLiteral("Inventory"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("business-page-header-title"))->text(), QStringLiteral("স্টক"));
  EXPECT_EQ(field->placeholderText(), QStringLiteral("ব্র্যান্ড, জেনেরিক বা বারকোড খুঁজুন"));
  EXPECT_EQ(field->text(), QStringLiteral("Na"));
  QStringList tabs;
  for (int i = 0; i < screen->tabWidget()->count(); ++i) tabs.append(screen->tabWidget()->tabText(i));
  EXPECT_EQ(tabs, (QStringList{"পণ্য", "ব্যাচ", "প্রস্তুতকারক", "নেটওয়ার্ক"}));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("inventory-add-product-fab"))->text(), QStringLiteral("পণ্য যোগ"));
  EXPECT_EQ(rig.find<QAbstractButton>(QStringLiteral("inventory-actions-menu"))->text(), QStringLiteral("অ্যাকশন"));
  EXPECT_EQ(rig.find<QAbstractButton>(QStringLiteral("help-action-inventory"))->toolTip(), QStringLiteral("এই স্ক্রিনের সাহায্য"));
  EXPECT_NE(rig.find(QStringLiteral("inventory-product-card-p1")), nullptr);
  // Moving the rig's timers on by a second fires any search pause the switch might have started.
  // The short wait after it gives such a request time to reach the server before the count is
  // taken.
  rig.timers.advance(std::chrono::milliseconds(1000));
  EXPECT_FALSE(rig.settleUntil([&] { return int(rig.listRequests().size()) > before; }, 100)) << "the list was loaded again";
  EXPECT_EQ(rig.listRequests().size(), before) << "nothing is loaded again";
}

TEST(InventoryScreenTest, TheSearchReachesTheQueryOncePerPause) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  const int before = int(rig.listRequests().size());
  auto *field = rig.find<QLineEdit>(QStringLiteral("inventory-search-field"));
  ASSERT_TRUE(field);

  // The spaces and capitals show two treatments of one text: searchText() is trimmed and
  // lowercased at once, while the q sent to the server is trimmed but keeps its capitals.
  QTest::keyClicks(field, QStringLiteral("  NaPa Extra "));
  EXPECT_EQ(screen->searchText(), QStringLiteral("napa extra")) << "the local tabs follow at once";
  // The pause is 350 ms, tested from both sides: after 349 ms nothing may have been sent, and one
  // more millisecond sends the request. Settling in between lets a request sent too early arrive
  // and be counted.
  rig.timers.advance(std::chrono::milliseconds(349));
  rig.settle();
  EXPECT_EQ(rig.listRequests().size(), before) << "no request before the pause ends";
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == before + 1; }));
  const test::LoopbackHttpRequest sent = rig.listRequests().last();
  EXPECT_EQ(sentValue(sent, "q"), QStringLiteral("NaPa Extra"));
  EXPECT_EQ(sentValue(sent, "page"), QStringLiteral("1"));

  // Typed and deleted back within the pause: nothing new.
  QTest::keyClicks(field, QStringLiteral("x"));
  // The field again holds the text already in the query, so the end of the pause finds no
  // difference and sends nothing. The count stays at before + 1.
  QTest::keyClick(field, Qt::Key_Backspace);
  rig.timers.advance(std::chrono::milliseconds(400));
  // This wait is meant to run out. It returns false only if no further request arrived during the
  // whole 150 ms.
  EXPECT_FALSE(rig.settleUntil([&] { return int(rig.listRequests().size()) > before + 1; }, 150)) << "a text typed and deleted back was sent";
  EXPECT_EQ(rig.listRequests().size(), before + 1);

  // An emptied field removes q from the query altogether: the parameter is absent from the request
  // and the optional in the provider holds no value.
  field->clear();
  rig.timers.advance(std::chrono::milliseconds(350));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == before + 2; }));
  EXPECT_EQ(sentValue(rig.listRequests().last(), "q"), QStringLiteral("<absent>"));
  EXPECT_FALSE(rig.container->read(inventoryQueryProvider).q);
}

TEST(InventoryScreenTest, ALeftOverSearchShowsInTheFieldWithoutAnotherRequest) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  // The query is set before the screen opens, as if a search had been left there by an earlier
  // visit. The first load already carries it, and the field has to take its text from it.
  rig.container->set(inventoryQueryProvider, InventoryQuery().copyWith({.q = QStringLiteral("Napa")}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  const int before = int(rig.listRequests().size());
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("inventory-search-field"))->text(), QStringLiteral("Napa"));
  // Filling the field from the query must not count as typing. Had it started the search pause, a
  // second of timer time would have ended it and brought a second request.
  rig.timers.advance(std::chrono::milliseconds(1000));
  EXPECT_FALSE(rig.settleUntil([&] { return int(rig.listRequests().size()) > before; }, 150)) << "the kept search was sent again";
  EXPECT_EQ(rig.listRequests().size(), before);
}

// In stock, low stock and duplicates each have a parameter of their own. Expired and out of stock
// have none, so their requests carry no switch and the choice is applied to the products on the
// device.
TEST(InventoryScreenTest, AQuickFilterSetsExactlyItsServerSwitch) {
  struct Case {
    InventoryFilter filter;
    const char *inStock;
    const char *lowStock;
    const char *duplicates;
  };
  const QList<Case> cases = {
      {InventoryFilter::inStock, "true", "<absent>", "<absent>"},
      {InventoryFilter::lowStock, "<absent>", "true", "<absent>"},
      {InventoryFilter::duplicates, "<absent>", "<absent>", "true"},
      {InventoryFilter::expired, "<absent>", "<absent>", "<absent>"},
      {InventoryFilter::outOfStock, "<absent>", "<absent>", "<absent>"},
  };
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  // Page 3 makes the return to page 1 visible, and the search text stands for the criteria a quick
  // filter has to leave alone.
  rig.container->set(inventoryQueryProvider, rig.container->read(inventoryQueryProvider).copyWith({.q = QStringLiteral("napa"), .page = 3}));
  for (const Case &c : cases) {
    // Every switch on first, so the filter has to turn the others off.
    rig.container->set(inventoryQueryProvider, rig.container->read(inventoryQueryProvider).copyWith({.inStock = true, .lowStock = true, .duplicates = true}));
    // Turning all the switches on changes the query and loads the list. That load has to finish
    // before the count is taken, or its request could pass for the one the filter sends.
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.container->notifier(inventoryListControllerProvider).state().isLoading; }));
    const int before = int(rig.listRequests().size());
    screen->applyFilter(c.filter);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() > before; }));
    const test::LoopbackHttpRequest sent = rig.listRequests().last();
    SCOPED_TRACE(sent.target.toStdString());
    EXPECT_EQ(sentValue(sent, "in_stock"), QLatin1String(c.inStock));
    EXPECT_EQ(sentValue(sent, "low_stock"), QLatin1String(c.lowStock));
    EXPECT_EQ(sentValue(sent, "duplicates"), QLatin1String(c.duplicates));
    EXPECT_EQ(sentValue(sent, "page"), QStringLiteral("1"));
    EXPECT_EQ(sentValue(sent, "q"), QStringLiteral("napa")) << "other criteria stay";
    // The choice is also kept in a provider of its own. For filters without a server switch, the
    // query alone could not tell which one is on.
    EXPECT_EQ(rig.container->read(inventoryFilterProvider), c.filter);
  }
}

// The id doubles as the name, so a test can name a product after the case it stands for. Fields
// not set here keep the struct's defaults, and a test that depends on one sets it itself.
inventory::Product product(const char *id, qint64 stock, bool tracked = true) {
  inventory::Product p;
  p.id = QString::fromLatin1(id);
  p.name = p.id;
  p.stockOnHand = stock;
  p.stockTracked = tracked;
  return p;
}

// A batch is tied to its product only by productId. The "b_" in front keeps the two ids different,
// so a filter that compared the wrong id would find nothing.
inventory::Batch batchOf(const char *productId, const QDateTime &expiry, bool recalled = false) {
  inventory::Batch b;
  b.id = QStringLiteral("b_") + QLatin1String(productId);
  b.productId = QString::fromLatin1(productId);
  b.expiryDate = expiry;
  b.isRecalled = recalled;
  return b;
}

// The ids come out in the order of the list, so comparing them checks the order as well as the
// membership.
QStringList idsOf(const QList<inventory::Product> &products) {
  QStringList ids;
  for (const inventory::Product &p : products) ids.append(p.id);
  return ids;
}

TEST(InventoryProductsFilterTest, DeviceSideFiltersFollowStockAndTheLoadedBatches) {
  const QList<inventory::Product> products = {product("zero", 0), product("service", 0, false), product("negative", -3),
                                              product("d30", 4), product("d31", 4), product("gone", 4), product("recall", 4)};
  // 23:30 in Dhaka on the 15th: the Dhaka day turns in half an hour.
  const QDateTime now(QDate(2025, 1, 15), QTime(17, 30), Qt::UTC);
  const QTimeZone dhaka("Asia/Dhaka");
  // An expiry is given as midnight in Dhaka, counted from 15 January. For example, dhakaDay(30) is
  // the start of 14 February and dhakaDay(-1) the start of 14 January.
  const auto dhakaDay = [&](int days) { return QDateTime(QDate(2025, 1, 15).addDays(days), QTime(0, 0), dhaka); };
  const QList<inventory::Batch> batches = {batchOf("d30", dhakaDay(30)), batchOf("d31", dhakaDay(31)), batchOf("gone", dhakaDay(-1)),
                                           batchOf("recall", dhakaDay(200), true)};
  // Out of stock means tracked and exactly zero. The service also stands at zero but is not
  // tracked, and the product at -3 is left out too.
  EXPECT_EQ(idsOf(filterInventoryProducts(products, InventoryFilter::outOfStock, batches, now)), QStringList{"zero"});
  // The window takes in day 30 and stops before day 31. A batch that expired yesterday is not
  // expiring soon, and the recalled one, 200 days away, is too far off.
  EXPECT_EQ(idsOf(filterInventoryProducts(products, InventoryFilter::expiringSoon, batches, now)), QStringList{"d30"});
  EXPECT_EQ(idsOf(filterInventoryProducts(products, InventoryFilter::expired, batches, now)), QStringList{"gone"});
  // This match comes from the batch's recall flag. Its far-off expiry keeps the product out of
  // both expiry filters above, so no two of them list the same product.
  EXPECT_EQ(idsOf(filterInventoryProducts(products, InventoryFilter::recalled, batches, now)), QStringList{"recall"});
  // Low stock is decided by the server's switch, so on the device this filter lets all seven
  // products through, whatever their stock.
  EXPECT_EQ(filterInventoryProducts(products, InventoryFilter::lowStock, batches, now).size(), products.size());
  EXPECT_TRUE(filterInventoryProducts(products, InventoryFilter::expired, {}, now).isEmpty()) << "no batches loaded: no match";
  // Past the Dhaka midnight the 30-day batch is 29 days away and the 31-day one 30.
  const QDateTime after = now.addSecs(3600);
  EXPECT_EQ(idsOf(filterInventoryProducts(products, InventoryFilter::expiringSoon, batches, after)), (QStringList{"d30", "d31"}));
}

TEST(InventoryCardRulesTest, BelowMrpNudgeAndStockTone) {
  // The label starts at a full 20 percent, and the limit is applied before rounding: 8000 of 10000
  // is exactly 20 below, while 8001 is 19.99 below and gives nothing, although it would round to
  // 20.
  EXPECT_EQ(percentBelowMrp(10000, 8000), 20);
  EXPECT_EQ(percentBelowMrp(10000, 8001), std::nullopt);
  EXPECT_EQ(percentBelowMrp(10000, 7450), 26) << "25.5 rounds away from zero";
  // A zero on either side means there is no price to compare, so no percentage is given and
  // nothing is divided by zero.
  EXPECT_EQ(percentBelowMrp(0, 100), std::nullopt);
  EXPECT_EQ(percentBelowMrp(100, 0), std::nullopt);

  QList<inventory::Product> nudge = {product("a", 10), product("b", 11), product("c", 0)};
  // A reorder level of 0 stands for the default of 10, which is itself included: stocks of 10 and
  // 0 count as low and 11 does not, which makes two.
  for (inventory::Product &p : nudge) p.reorderLevel = 0;
  EXPECT_EQ(lowStockNudgeCount(nudge), 2);
  inventory::Product high = product("d", 20);
  // A level set on the product replaces the default, so a stock of 20 is low against 25 although
  // it is well above 10.
  high.reorderLevel = 25;
  EXPECT_EQ(lowStockNudgeCount({high}), 1);

  // Only exactly zero has the out tone. A negative stock reads as low, like everything up to and
  // including 20. The function is given no reorder level, so the tone can differ from the nudge
  // count.
  EXPECT_EQ(stockOnHandTone(0), StockTone::out);
  EXPECT_EQ(stockOnHandTone(-3), StockTone::low);
  EXPECT_EQ(stockOnHandTone(20), StockTone::low);
  EXPECT_EQ(stockOnHandTone(21), StockTone::inStock);
}

// A weighed product's level is kept in its own unit and its stock in thousandths of a kilogram or litre: a
// level of 5 kg is 5,000 g, the default 10 is 10 kg, and the badge turns low at 20 kg; in grams nothing is
// scaled, and pieces are unchanged.
TEST(InventoryCardRulesTest, AWeighedProductsLevelIsInItsOwnUnit) {
  // The nudge and the tone are separate answers. At level 5 kg, 5001 g is just above the level and
  // yet below the 20 kg of the tone, so it is not low but still has the low tone. In grams, 500 at
  // level 500 is low, while its tone is in stock because 500 is more than 20.
  const struct Case {
    const char *unit;  // none: counted in pieces
    qint64 level, stock;
    bool low;
    StockTone tone;
  } cases[] = {
      {"kg", 5, 5000, true, StockTone::low},        {"kg", 5, 5001, false, StockTone::low},
      {"kg", 0, 9500, true, StockTone::low},        {"kg", 0, 47870, false, StockTone::inStock},
      {"L", 0, 20001, false, StockTone::inStock},   {"g", 500, 500, true, StockTone::inStock},
      {"g", 0, 11, false, StockTone::low},          {nullptr, 5, 5, true, StockTone::low},
      {nullptr, 5, 5000, false, StockTone::inStock},
  };
  for (const Case &c : cases) {
    inventory::Product p = product("w", c.stock);
    p.reorderLevel = c.level;
    // Without a unit the field stays unset, and the stock is compared as a plain count: 5 pieces
    // reach level 5, and 5000 are far above it.
    if (c.unit) p.weighedUnit = QString::fromLatin1(c.unit);
    const std::string said = std::string(c.unit ? c.unit : "pieces") + " level " + std::to_string(c.level) + " stock " + std::to_string(c.stock);
    // With level 0 and unit kg the default becomes 10 × 1000 = 10,000 g, so 9500 is low and 47,870
    // is not.
    EXPECT_EQ(lowStockNudgeCount({p}), c.low ? 1 : 0) << said;
    EXPECT_EQ(stockOnHandTone(c.stock, p.weighedUnit), c.tone) << said;
  }
}

TEST(InventoryCardTest, TagsFollowTheVerticalAndTheProduct) {
  // The same product, with every flag set, goes to each vertical. A tag missing from the result
  // was therefore left out by the vertical and not by the data.
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget, BusinessVertical::motors}) {
    SCOPED_TRACE(businessVerticalWireName(vertical).toStdString());
    InventoryRig rig({.vertical = vertical});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    rig.open();
    inventory::Product p = product("p1", 0);
    p.mrpPaisa = 10000;
    // 7450 against 10000 is 25.5 percent below, which the tag shows as 26. The wording around the
    // number depends on the vertical.
    p.pricePaisa = 7450;
    p.inventoryMode = QStringLiteral("serialized");
    p.ncdClass = inventory::NcdClass::A;
    p.isAntibiotic = p.rxRequired = p.recallFlag = true;
    p.hiddenOnline = true;
    p.listed = false;
    // The card is built directly, without a list row, so the duplicate mark can be handed to it.
    // The page behind it was answered empty and holds no other card.
    auto *card = new InventoryProductCard(*rig.container, rig.router.get(), {.product = p, .isDuplicate = true}, rig.window());
    // The order matters here too: the tag for the serialized mode, then the duplicate mark, the
    // price comparison and, in the pharmacy only, the drug tags.
    QStringList expected{vertical == BusinessVertical::motors ? "VIN" : "IMEI", "Duplicate",
                         vertical == BusinessVertical::virarozi ? "−26% vs MRP" : "−26% off list"};
    if (vertical == BusinessVertical::virarozi) expected += QStringList{"NCD A", "Antibiotic", "Rx required", "Recalled"};
    EXPECT_EQ(card->tagTexts(), expected) << "hidden online needs the listed flag";
    EXPECT_EQ(card->stockBadgeText(), QStringLiteral("0 on hand"));
    EXPECT_EQ(card->stockBadgeTone(), StockTone::out);
    // The window owns the card as its parent. Deleting it here also removes it from the window, so
    // the rig does not delete it a second time.
    delete card;
  }
}

TEST(InventoryCardTest, BengaliCountsAndServicesAndPromotion) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
  rig.open({900, 700}, true);
  inventory::Product p = product("p1", 25);
  // 9500 is only 5 percent below 10000, too little for the price tag, which leaves the sale tag
  // alone in the list. The promotion of 9000 is shown as 90 taka in Bengali digits.
  p.mrpPaisa = 10000;
  p.pricePaisa = 9500;
  p.promoPriceMinor = 9000;
  auto *card = new InventoryProductCard(*rig.container, nullptr, {.product = p}, rig.screen);
  EXPECT_EQ(card->stockBadgeText(), QStringLiteral("২৫টি স্টকে"));
  EXPECT_EQ(card->tagTexts(), QStringList{"সেলে"});
  EXPECT_EQ(card->promoPriceText(), QStringLiteral("৳৯০"));
  // Two things change at once: the promotion now equals the price, so it is no longer a saving,
  // and the stock is no longer tracked, so the badge turns to the info tone although 25 are still
  // recorded.
  p.promoPriceMinor = 9500;
  p.stockTracked = false;
  card->update({.product = p});
  // This delivers pending deleteLater calls, so that any child widget the update has discarded is
  // gone before the card is read again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(card->tagTexts().isEmpty()) << "a promotion equal to the price is no sale";
  EXPECT_EQ(card->stockBadgeTone(), StockTone::info);
  EXPECT_TRUE(card->promoPriceText().isEmpty());
}

// A counted product's stock names its unit, plural as the count asks, with its thousands grouped in either
// language's digits; a unit without words of its own leaves the count alone.
TEST(InventoryCardTest, ACountedStockNamesItsUnit) {
  // One takes the singular and zero the plural, as in "1 strip" and "0 boxes". "each" has no word
  // of its own and reads like a product without a unit; in Bengali both join the count to a
  // suffix.
  const struct {
    const char *uom;  // none: the server did not say
    qint64 stock;
    const char *english;
    const char *bengali;
  } cases[] = {
      {"tablet", 5228, "5,228 tablets on hand", "৫,২২৮ ট্যাবলেট স্টকে"},
      {"strip", 1, "1 strip on hand", "১ পাতা স্টকে"},
      {"box", 0, "0 boxes on hand", "০ বাক্স স্টকে"},
      {"each", 1200, "1,200 on hand", "১,২০০টি স্টকে"},
      {nullptr, 25, "25 on hand", "২৫টি স্টকে"},
  };
  for (const bool bn : {false, true}) {
    InventoryRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    rig.open({900, 700}, bn);
    for (const auto &c : cases) {
      // The product is read from a server row and not filled in by hand, so the reading of
      // base_uom is tested along with the badge. A row without a unit leaves the key out
      // altogether.
      Json row = productJson("p1", "Napa 500", c.stock);
      if (c.uom) row["base_uom"] = c.uom;
      auto *card = new InventoryProductCard(*rig.container, nullptr, {.product = inventory::Product::fromJson(row)}, rig.screen);
      EXPECT_EQ(card->stockBadgeText(), QString::fromUtf8(bn ? c.bengali : c.english)) << (c.uom ? c.uom : "no unit");
      delete card;
    }
  }
}

// Loose tomatoes' stock, in grams on the server's row, reads as kilograms on their card.
TEST(InventoryCardTest, AWeighedProductsStockReadsAsItsWeight) {
  for (const bool bn : {false, true}) {
    InventoryRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    rig.open({900, 700}, bn);
    // The stock is in thousandths of the unit, so 47870 becomes 47.87 kg. In Bengali the digits
    // change and "kg" stays as it is.
    Json row = productJson("tom", "Tomatoes (loose)", 47870);
    row["sold_by"] = "weight";
    row["weight_uom"] = "kg";
    const inventory::Product p = inventory::Product::fromJson(row);
    auto *card = new InventoryProductCard(*rig.container, nullptr, {.product = p}, rig.screen);
    EXPECT_EQ(card->stockBadgeText(), bn ? QStringLiteral("৪৭.৮৭ kg স্টকে") : QStringLiteral("47.87 kg on hand"));
    delete card;
  }
}

// Sixty products are far more than the window can show, which makes it visible whether cards are
// made for the whole list or only for the part near the view.
TEST(InventoryProductsTabTest, CardsAreMadeForTheRowsNearTheViewAndFollowTheScroll) {
  InventoryRig rig;
  std::vector<Json> products;
  for (int n = 0; n < 60; ++n) {
    const std::string id = "p" + std::to_string(n);
    products.push_back(productJson(id.c_str(), ("Napa " + std::to_string(n)).c_str(), n));
  }
  products[1]["is_antibiotic"] = true;  // a taller row with a tag line
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(products));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p0")) != nullptr; }));
  InventoryProductsTab *tab = screen->productsTab();
  // This counts every card widget below the tab, hidden ones included, so it measures how many
  // were made and not how many are seen.
  const auto made = [&] {
    int cards = 0;
    for (QWidget *widget : tab->findChildren<QWidget *>()) cards += widget->objectName().startsWith(QLatin1String("inventory-product-card-"));
    return cards;
  };
  // The limits are wide on purpose, because how many rows fit depends on their measured height.
  // Between 4 and 39 cards for 60 rows is enough to show that most rows have none.
  EXPECT_GT(made(), 3);
  EXPECT_LT(made(), 40) << "only the rows in and near the view get cards";
  EXPECT_FALSE(tab->card(QStringLiteral("p59")));

  // Shown cards sit in list order, without overlapping, each as tall as it measures.
  int bottom = -1;
  for (int n = 0; n < 60; ++n) {
    InventoryProductCard *card = tab->card(QStringLiteral("p%1").arg(n));
    // Rows away from the view have no card or a hidden one, and neither has a position worth
    // checking.
    if (!card || !card->isVisible()) continue;
    EXPECT_GT(card->y(), bottom) << n;
    EXPECT_EQ(card->height(), card->heightForWidth(card->width())) << n;
    bottom = card->geometry().bottom();
  }
  // Only p1 carries a tag line. If all rows were given one common height, this comparison would
  // fail.
  EXPECT_GT(tab->card(QStringLiteral("p1"))->height(), tab->card(QStringLiteral("p2"))->height());

  QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
  // Rows measured as their cards are made can move the end further down: keep to the end, as a hand on the
  // scroll bar does, until the last card shows.
  ASSERT_TRUE(rig.settleUntil([&] {
    bar->setValue(bar->maximum());
    return tab->card(QStringLiteral("p59")) && tab->card(QStringLiteral("p59"))->isVisible();
  }));
  // After the scroll the first card may have been removed or only hidden. Both are accepted, and
  // the left side of the condition keeps a missing card from being used.
  EXPECT_FALSE(tab->card(QStringLiteral("p0")) && tab->card(QStringLiteral("p0"))->isVisible()) << "far above the view";
  const QRect last = tab->card(QStringLiteral("p59"))->rect();
  const QRect inView = tab->scrollArea()->viewport()->rect();
  // A widget can count as visible in Qt while it lies outside the scrolled area. Its rectangle is
  // therefore mapped into the viewport and has to meet it there.
  EXPECT_TRUE(inView.intersects(QRect(tab->card(QStringLiteral("p59"))->mapTo(tab->scrollArea()->viewport(), QPoint(0, 0)), last.size())));
}

TEST(InventoryProductsTabTest, TheFiltersScrollAwayAndSlideBackInOnAnUpwardScroll) {
  InventoryRig rig;
  std::vector<Json> products;
  for (int n = 0; n < 60; ++n) {
    const std::string id = "p" + std::to_string(n);
    products.push_back(productJson(id.c_str(), ("Napa " + std::to_string(n)).c_str(), n));
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(products));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p0")) != nullptr; }));
  InventoryProductsTab *tab = screen->productsTab();
  QWidget *filters = tab->findChild<QWidget *>(QStringLiteral("inventory-filters"));
  ASSERT_NE(filters, nullptr);
  QWidget *chips = tab->findChild<QWidget *>(QStringLiteral("inventory-filter-chips"));
  ASSERT_NE(chips, nullptr);
  EXPECT_TRUE(filters->isAncestorOf(chips)) << "the quick chips ride with the filters";
  const int height = filters->height();
  ASSERT_GT(height, 40);
  EXPECT_EQ(filters->y(), 0);
  // The list keeps the filters' room: the first card starts below them.
  QWidget *viewport = tab->scrollArea()->viewport();
  EXPECT_GE(tab->card(QStringLiteral("p0"))->mapTo(viewport, QPoint(0, 0)).y(), height);

  QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
  // The steps below go as far as three heights. With a shorter list the scroll bar would cut the
  // values off, and the expected positions would no longer fit.
  ASSERT_GT(bar->maximum(), 3 * height);
  bar->setValue(height / 2);
  // Both halves are cut toward zero, so an odd height agrees too: with 101 the bar goes to 50 and
  // the filters to -50.
  EXPECT_EQ(filters->y(), -height / 2) << "near the top they move with the list";
  // From here on the filters move by the distance scrolled, held between -height and 0. With a
  // height of 100: the bar at 300 gives -100, 280 gives -80, 180 would give +20 and is held at 0,
  // and 200 gives -20.
  bar->setValue(3 * height);
  EXPECT_EQ(filters->y(), -height) << "scrolled away";
  bar->setValue(3 * height - 20);
  EXPECT_EQ(filters->y(), -height + 20) << "an upward scroll brings them back as far as it went";
  bar->setValue(2 * height - 20);
  EXPECT_EQ(filters->y(), 0) << "whole again, far from the top of the list";
  bar->setValue(2 * height);
  EXPECT_EQ(filters->y(), -20) << "and away again going down";
}

// The texts of all labels in the notice are joined, so an exact comparison also fails on an
// additional text. Without a notice the result is an empty string, which matches none of the
// expected messages.
QString shownNotice(QWidget *context) {
  QWidget *notice = AppSnackBarMessenger::of(context).currentNotice();
  if (!notice) return {};
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QLatin1Char(' '));
}

TEST(InventoryProductsTabTest, SelectionIsPrunedAndArchiveReportsTheServersCount) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   pageOf({productJson("p1", "Napa", 5), productJson("p2", "Ace", 0), productJson("p3", "Seclo", 9)}));
  QList<QByteArray> archiveBodies;
  // The two archives in this test take these answers in order, first the success and then the
  // failure. takeFirst() needs a list that is not empty, so a further archive would need another
  // answer here.
  QList<test::LoopbackHttpResponse> answers = {
      test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"updated", 1}}}}),
      test::LoopbackHttpResponse::json(500, Json{{"ok", false}})};
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-status"), [&](const test::LoopbackHttpRequest &request) {
    archiveBodies.append(request.body);
    return answers.takeFirst();
  });
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p3")) != nullptr; }));
  InventoryProductsTab *tab = screen->productsTab();

  // A long press enters selection mode with that product.
  auto *first = rig.find<InventoryProductCard>(QStringLiteral("inventory-product-card-p3"));
  // Press and release are sent apart, with the wait between them, so the button stays down until
  // the mode is on. The release must not count as a tap that would deselect p3 again.
  QTest::mousePress(first, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_TRUE(rig.settleUntil([&] { return tab->selectionMode(); }));
  QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(tab->selectedIds(), QStringList{"p3"});
  for (const char *id : {"inventory-select-p1", "inventory-select-p2"}) {
    auto *box = rig.find<QCheckBox>(QString::fromLatin1(id));
    ASSERT_TRUE(box);
    box->click();
    rig.settle(30);
  }
  // The ids are kept in the order they were chosen, not in the order of the list, where p3 comes
  // last.
  EXPECT_EQ(tab->selectedIds(), (QStringList{"p3", "p1", "p2"}));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-bulk-count"))->text(), QStringLiteral("3 selected"));

  // Out of stock hides p1 and p3; only p2 stays selected, the mode stays on.
  screen->applyFilter(InventoryFilter::outOfStock);
  // Products the filter hides are dropped from the selection, so a bulk action cannot reach a
  // product that is no longer shown.
  ASSERT_TRUE(rig.settleUntil([&] { return tab->selectedIds() == QStringList{"p2"}; }));
  screen->applyFilter(InventoryFilter::all);
  ASSERT_TRUE(rig.settleUntil([&] { return tab->shownProducts().size() == 3; }));
  EXPECT_TRUE(tab->selectionMode());
  // Going back to all products does not restore the dropped ids. They are ticked again, p3 before
  // p1, which makes the order p2, p3, p1 that the request body has to show.
  for (const char *id : {"inventory-select-p3", "inventory-select-p1"}) {
    rig.find<QCheckBox>(QString::fromLatin1(id))->click();
    rig.settle(30);
  }
  // The count is taken just before the archive, so that the reload it sets off can be told from
  // the earlier requests.
  const int pagesBefore = int(rig.listRequests().size());
  rig.find<QPushButton>(QStringLiteral("inventory-bulk-archive"))->click();
  ASSERT_TRUE(rig.settleUntil([&] { return !tab->selectionMode() && rig.listRequests().size() > pagesBefore; }));
  ASSERT_EQ(archiveBodies.size(), 1);
  EXPECT_EQ(Json::parse(archiveBodies[0].toStdString()), (Json{{"ids", {"p2", "p3", "p1"}}, {"status", "archived"}}));
  // Three ids were sent, but the answer says one was updated, and the notice gives that number.
  EXPECT_EQ(shownNotice(screen), QStringLiteral("1 product(s) archived")) << "the server's count, not the ids sent";

  tab->enterSelection(QStringLiteral("p1"));
  rig.find<QPushButton>(QStringLiteral("inventory-bulk-archive"))->click();
  // The second archive gets status 500. Selection mode ends here as well, so only the notice tells
  // the failure from a success.
  ASSERT_TRUE(rig.settleUntil([&] { return !tab->selectionMode(); }));
  EXPECT_EQ(shownNotice(screen), QStringLiteral("Archive failed"));
}

TEST(InventoryScreenTest, TheBodyShowsLoadingThenAnErrorWithRetryBeforeAnyPage) {
  InventoryRig rig;
  // The first page fails once; the hidden-online count asked beside it is answered as usual.
  auto failedOnce = std::make_shared<bool>(false);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [failedOnce](const test::LoopbackHttpRequest &request) {
    // The count uses the same path as the list and is told apart by its parameter. Answered first,
    // it cannot use up the single failure meant for the page, whichever of the two requests
    // arrives earlier.
    if (request.query.hasQueryItem(QStringLiteral("hidden_online"))) return pageOf({}, false, 0);
    // std::exchange returns the old value and stores true: the first page request finds false and
    // gets the 403, and later ones fall through to the product. The flag sits behind a shared
    // pointer so that copies of the handler share it.
    if (!std::exchange(*failedOnce, true)) {
      return test::LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", Json{{"code", "forbidden"}}}});
    }
    return pageOf({productJson("p1", "Napa", 5)});
  });
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-error-state")).isEmpty(); }));
  rig.find<QPushButton>(QStringLiteral("inventory-retry"))->click();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  // The error panel has to be gone once the card is there, so the retry replaces it and does not
  // add the list beside it.
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("inventory-error-state")).isEmpty());
}

TEST(InventoryScreenTest, WithoutAWorkspaceTheDemoDataIsMarked) {
  // Signed out, the screen shows its built-in data with a pill saying so, and the server must not
  // be asked for a list at all.
  InventoryRig rig({.signedIn = false});
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-connection-pill")).isEmpty(); }));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("inventory-connection-pill"))->text(), QStringLiteral("Mock data"));
  EXPECT_EQ(rig.listRequests().size(), 0);
}

QStringList chipKeys(const QList<InventoryChipSpec> &chips) {
  QStringList keys;
  for (const InventoryChipSpec &chip : chips) keys.append(chip.key);
  return keys;
}

// The pointer leads into the list passed in and is good only as long as that list lives, so the
// tests keep the chips in a named variable. A key that is not there gives null.
const InventoryChipSpec *chipOf(const QList<InventoryChipSpec> &chips, const char *key) {
  for (const InventoryChipSpec &chip : chips) {
    if (chip.key == QLatin1String(key)) return &chip;
  }
  return nullptr;
}

TEST(InventoryFilterChipsTest, ChipsFollowTheVerticalAndCountTheLoadedPage) {
  InventorySnapshot page;
  inventory::Product phone = product("phone", 4);
  phone.inventoryMode = QStringLiteral("serialized");
  // With the default level of 10, low stock counts zero, service, negative, ten and phone, which
  // makes five. Eleven is just above. The service is included here, while the out-of-stock count
  // leaves it out.
  page.products = {product("zero", 0), product("service", 0, false), product("negative", -3), product("ten", 10), product("eleven", 11), phone};
  const QList<InventoryChipSpec> gadget = inventoryChipSpecs({.snapshot = &page, .isGadget = true});
  EXPECT_EQ(chipKeys(gadget), (QStringList{"inventory-filter-chip-all", "inventory-filter-chip-instock", "inventory-filter-chip-lowstock",
                                           "inventory-filter-chip-outofstock", "inventory-filter-chip-recalled", "inventory-filter-chip-serialized"}));
  EXPECT_EQ(chipOf(gadget, "inventory-filter-chip-all")->count, 6) << "no total: the loaded products";
  EXPECT_EQ(chipOf(gadget, "inventory-filter-chip-lowstock")->count, 5);
  EXPECT_EQ(chipOf(gadget, "inventory-filter-chip-outofstock")->count, 1) << "what the filter lists: not the service, not negative stock";
  EXPECT_FALSE(chipOf(gadget, "inventory-filter-chip-serialized")->filter) << "display only";

  // Once the page carries a total, the first chip shows that number instead of the six products
  // loaded.
  page.total = 1234;
  // The flags decide which chips are made: expiry adds two, duplicates adds one at the end, and
  // without isGadget the serialized chip is gone.
  const QList<InventoryChipSpec> pharmacy = inventoryChipSpecs({.snapshot = &page, .hasDuplicates = true, .hasExpiry = true});
  EXPECT_EQ(chipKeys(pharmacy), (QStringList{"inventory-filter-chip-all", "inventory-filter-chip-instock", "inventory-filter-chip-lowstock",
                                             "inventory-filter-chip-outofstock", "inventory-filter-chip-expiringsoon", "inventory-filter-chip-expired",
                                             "inventory-filter-chip-recalled", "inventory-filter-duplicates"}));
  EXPECT_EQ(chipOf(pharmacy, "inventory-filter-chip-all")->count, 1234);
}

TEST(InventoryFilterChipsTest, TappingTheCurrentChipReloadsPageOneAndCountsAreBengali) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   pageOf({productJson("p1", "Napa", 5), productJson("p2", "Ace", 0)}, true, 12));
  rig.open({900, 700}, true);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p2")) != nullptr; }));
  // The header is rebuilt with the page's counts after the cards; on a busy machine that is a turn later.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed<QLabel>(QStringLiteral("inventory-filter-chip-all-count")).isEmpty(); }));
  // Two products were loaded, but the answer gives a total of 12, and the chip shows that total in
  // Bengali digits.
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("inventory-filter-chip-all-count")).value(0)->text(), QStringLiteral("১২"));
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("inventory-filter-duplicates")).isEmpty());
  const int before = int(rig.listRequests().size());
  QPushButton *all = rig.visibleNamed<QPushButton>(QStringLiteral("inventory-filter-chip-all")).value(0);
  ASSERT_NE(all, nullptr);
  // "All" is already the current filter, so the choice does not change. The tap still has to bring
  // one request, and it asks for page one.
  all->click();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == before + 1; }));
  EXPECT_EQ(sentValue(rig.listRequests().last(), "page"), QStringLiteral("1"));
}

TEST(InventoryFilterChipsTest, ANewPageAndAFilterChangeShowOnTheChipsAlreadyThere) {
  InventoryRig rig;
  std::vector<Json> page = {productJson("p1", "Napa", 5), productJson("p2", "Ace", 0)};
  // The handler reads the page by reference each time it is asked, so assigning new rows below
  // changes what the next reload receives.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [&](const test::LoopbackHttpRequest &) { return pageOf(page); });
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p2")) != nullptr; }));
  const auto count = [&](const char *chip) {
    QLabel *label = rig.visibleNamed<QLabel>(QString::fromLatin1(chip) + QStringLiteral("-count")).value(0);
    // A count that is not on screen yet reads as empty, so the waits simply go on instead of using
    // a missing label.
    return label ? label->text() : QString();
  };
  const auto chosen = [&] {
    QStringList keys;
    // The name works as a prefix here and finds the chips together. Asking for push buttons keeps
    // out the count labels, whose names begin the same way.
    for (QPushButton *chip : rig.visibleNamed<QPushButton>(QStringLiteral("inventory-filter-chip-"))) {
      if (chip->property("selected").toBool()) keys.append(chip->objectName());
    }
    return keys;
  };
  ASSERT_TRUE(rig.settleUntil([&] { return count("inventory-filter-chip-all") == QStringLiteral("2"); }));
  EXPECT_EQ(count("inventory-filter-chip-outofstock"), QStringLiteral("1"));
  EXPECT_EQ(chosen(), QStringList{"inventory-filter-chip-all"});

  // A reload with other stock: same chips, new counts.
  page = {productJson("p1", "Napa", 0), productJson("p2", "Ace", 0), productJson("p3", "Seclo", 3)};
  // Invalidating the provider loads the list again with the same query, so only the rows differ.
  rig.container->invalidate(inventoryProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return count("inventory-filter-chip-all") == QStringLiteral("3"); }));
  EXPECT_EQ(count("inventory-filter-chip-outofstock"), QStringLiteral("2"));
  // The stocks 0, 0 and 3 are all within the default level of 10, so all three products count as
  // low.
  EXPECT_EQ(count("inventory-filter-chip-lowstock"), QStringLiteral("3"));

  // A device-side filter moves the choice, and back again.
  screen->applyFilter(InventoryFilter::outOfStock);
  // Only p1 and p2 are at zero now. The choice on the chips is read after the list has followed
  // the filter.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->productsTab()->shownProducts().size() == 2; }));
  EXPECT_EQ(chosen(), QStringList{"inventory-filter-chip-outofstock"});
  screen->applyFilter(InventoryFilter::all);
  ASSERT_TRUE(rig.settleUntil([&] { return screen->productsTab()->shownProducts().size() == 3; }));
  EXPECT_EQ(chosen(), QStringList{"inventory-filter-chip-all"});
}

TEST(InventoryFilterChipsTest, ANarrowWindowScrollsTheRowSidewaysToItsLastChip) {
  InventorySnapshot page;
  page.products = {product("zero", 0), product("ten", 10)};
  const QList<InventoryChipSpec> specs = inventoryChipSpecs({.snapshot = &page, .hasDuplicates = true, .hasExpiry = true});
  // The row needs neither server nor screen, only a window whose width can be set. The stretch
  // below it takes the spare height, so the row keeps the height it asks for.
  QWidget window;
  auto *column = new QVBoxLayout(&window);
  auto *chips = new InventoryFilterChips(specs, InventoryFilter::all, [](InventoryFilter) {}, false, &window);
  column->addWidget(chips);
  column->addStretch(1);
  // The narrow width comes first, so the same row has to lose its scroll bar again when the window
  // grows to 1400.
  for (const int width : {360, 1400}) {
    SCOPED_TRACE(width);
    window.resize(width, 200);
    window.show();
    // Showing and resizing post events that carry out the layout, and the sizes read below are
    // right only after these have run.
    QCoreApplication::processEvents();
    auto *last = chips->widget()->findChild<QPushButton *>(QStringLiteral("inventory-filter-duplicates"));
    ASSERT_NE(last, nullptr);
    const bool overflows = chips->widget()->width() > chips->viewport()->width();
    EXPECT_EQ(overflows, width == 360);
    EXPECT_EQ(chips->horizontalScrollBar()->isVisibleTo(chips), overflows) << "a bar wherever chips lie past the edge";
    // The bar takes its own line: the chips keep their whole height above it.
    EXPECT_GE(chips->viewport()->height(), last->height());
    // In the wide window there is nothing to scroll and the bar's maximum is its start, so the
    // same check covers both widths.
    chips->horizontalScrollBar()->setValue(chips->horizontalScrollBar()->maximum());
    const QRect shown = QRect(last->mapTo(chips->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(chips->viewport()->rect().contains(shown)) << "the last chip can be brought into view";
  }
}

TEST(BranchLabelsTest, NamesFromTheListOrAShortReference) {
  // The leading "brn_" is removed and the first eight characters of the rest are kept. A reference
  // of exactly eight stays whole, and one without the prefix is cut the same way.
  EXPECT_EQ(shortBranchRef(QStringLiteral("brn_0123456789abcdef0123456789abcdef")), QStringLiteral("01234567"));
  EXPECT_EQ(shortBranchRef(QStringLiteral("abcdefgh")), QStringLiteral("abcdefgh"));
  EXPECT_EQ(shortBranchRef(QStringLiteral("abcdefghijkl")), QStringLiteral("abcdefgh"));
  BranchesSnapshot list;
  Branch named;
  named.id = QStringLiteral("brn_main");
  // The spaces around the name are trimmed for the label, and a name made only of spaces counts as
  // none.
  named.name = QStringLiteral("  Dhanmondi  ");
  Branch blank;
  blank.id = QStringLiteral("brn_blank");
  blank.name = QStringLiteral("   ");
  list.branches = {named, blank};
  // Without a branch id there is nothing to look up, so the label is a dash and not the text for
  // an unknown branch.
  EXPECT_EQ(branchLabelIn(false, &list, QString()), QStringLiteral("—"));
  EXPECT_EQ(branchLabelIn(false, &list, QStringLiteral("brn_main")), QStringLiteral("Dhanmondi"));
  // The branch is in the list but has no usable name, so the label falls back to its short
  // reference, "brn_blank" without the prefix.
  EXPECT_EQ(branchLabelIn(false, &list, QStringLiteral("brn_blank")), QStringLiteral("Unknown branch (blank)"));
  // With no list loaded, even an id that the list would name falls back to its short reference,
  // here with the Bengali wording.
  EXPECT_EQ(branchLabelIn(true, nullptr, QStringLiteral("brn_main")), QStringLiteral("অজানা শাখা (main)"));
}

}  // namespace
}  // namespace tavro::inventory_screen_test
