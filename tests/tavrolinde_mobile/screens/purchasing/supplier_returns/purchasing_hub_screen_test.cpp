// The purchasing hub against a loopback server: the three key figures (counts with "+", Bengali digits,
// the payables total, "—" for what could not be read), what a figure and each tile open, the spoken
// labels, the tile grid's columns, and a failed provider leaving the tiles usable.
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen_p.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace tavro::supplier_returns_test {

// Runs the real PurchasingHubScreen in a rig that pairs a loopback server with a router, then
// reads results back through widget object names, the router's location and its page stack. A test
// first sets its routes with serveFigures or refusals, then calls open, because the figures are
// fetched as the screen comes up. Clicks are followed by a bounded wait for the new location. The
// suites that need other rig options, such as no server or a throwing provider, build their own
// rig in the test body.
class PurchasingHubTest : public ::testing::Test {
 protected:
  // The default argument is what lets TEST_F construct the fixture with no arguments.
  explicit PurchasingHubTest(ReturnsRigOptions options = ReturnsRigOptions()) : rig(std::move(options)) {}
  // Going to the hub's route first gives each call the same starting location, so a test may call
  // this repeatedly and judge the next navigation from there.
  PurchasingHubScreen *open(bool bengali = false, QSize size = {}) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    screen = rig.show([&](QWidget *parent) { return new PurchasingHubScreen(*rig.container, rig.router.get(), parent); }, size, bengali);
    // The result is dropped on purpose of the flow: a load that never ends shows up in the
    // expectations that follow, not here.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("hub-kpi-open-pos-loading")) == nullptr; });
    rig.settle(20);
    return screen;
  }
  // Of the rows served, the first `open` have a status that counts as open and the rest are
  // received. serveFigures(200, 150, true) makes rows 0 to 149 open and 150 to 199 received, with
  // has_more set. The other two figures are fixed: two draft receipts and one due total.
  void serveFigures(int orders, int open, bool more) {
    Json items = Json::array();
    for (int i = 0; i < orders; ++i) {
      items.push_back(Json{{"id", "po_" + std::to_string(i)}, {"po_no", "PO-" + std::to_string(i)},
                           {"status", i < open ? (i % 2 ? "sent" : "partially_received") : "received"}, {"total_minor", 1000}});
    }
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), dataAnswer(Json{{"items", items}, {"has_more", more}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                     dataAnswer(Json{{"items", Json::array({Json{{"id", "g1"}, {"status", "draft"}}, Json{{"id", "g2"}, {"status", "draft"}}})},
                                     {"has_more", false}}));
    // Amounts travel in paisa: 1,250,000 / 100 is the 12,500 taka the tests expect.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"), dataAnswer(Json{{"total_due_minor", 1'250'000}}));
  }
  QString value(const char *card) { return rig.textOf(QString::fromLatin1(card) + QStringLiteral("-value")); }

  ReturnsRig rig;
  // Null until open runs; each later open points it at the newest screen.
  PurchasingHubScreen *screen = nullptr;
};

// Checks the pure helpers without a window: a figure's key gives a link, the link gives a route
// with its list filter, and the count is formatted from number, more flag and Bengali flag.
TEST(PurchasingHubFigures, RoutesAndCounts) {
  EXPECT_EQ(purchasingKpiLinkRoute(purchasingKpiLink(QStringLiteral("openPos"))), QStringLiteral("/home/more/purchase-orders?open=true"));
  EXPECT_EQ(purchasingKpiLinkRoute(purchasingKpiLink(QStringLiteral("pendingGrns"))), QStringLiteral("/home/more/goods-receipts?status=draft"));
  EXPECT_EQ(purchasingKpiLinkRoute(purchasingKpiLink(QStringLiteral("payables"))), QStringLiteral("/home/more/supplier-invoices"));
  EXPECT_EQ(purchasingHubCount(150, true, false), std::optional<QString>(QStringLiteral("150+")));
  EXPECT_EQ(purchasingHubCount(150, false, true), std::optional<QString>(QStringLiteral("১৫০")));
  // An unread count stays empty even with the more flag set, so no lone "+" can appear.
  EXPECT_EQ(purchasingHubCount(std::nullopt, true, false), std::nullopt);
}

TEST_F(PurchasingHubTest, OpenOrdersCountOnlyTheReceivableOnesWithAPlusWhenMoreRowsExist) {
  // The 200 rows fill the page that the request's limit asks for, and 50 of them are received.
  // Counting rows instead of statuses would give "200+".
  serveFigures(200, 150, true);
  open();
  EXPECT_EQ(value("hub-kpi-open-pos"), QStringLiteral("150+"));
  EXPECT_EQ(value("hub-kpi-pending-grns"), QStringLiteral("2"));
  EXPECT_EQ(value("hub-kpi-payables"), QStringLiteral("Tk 12,500"));
  const LoopbackHttpRequest orders = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders")).at(0);
  EXPECT_EQ(orders.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
  // The spoken name joins label, value and hint, so the "+" is heard as well as seen.
  EXPECT_EQ(rig.visible(QStringLiteral("hub-kpi-open-pos"))->accessibleName(),
            QStringLiteral("Open POs: 150+. Opens the open purchase orders list (sent and partly received)"));
  rig.click(QStringLiteral("hub-kpi-pending-grns"));
  // The wait ends early on success; the expectation after it prints the actual location when the
  // wait ran out.
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/more/goods-receipts?status=draft"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/more/goods-receipts?status=draft"));
  EXPECT_EQ(rig.router->stack().size(), 1u) << "a figure replaces the page stack";
}

TEST_F(PurchasingHubTest, BengaliDigitsAndTheBengaliFullStopBeforeTheHint) {
  serveFigures(3, 3, false);
  open(true);
  EXPECT_EQ(value("hub-kpi-open-pos"), QStringLiteral("৩"));
  // Here the separator before the hint is the danda "।", where the English name has a full stop.
  EXPECT_EQ(rig.visible(QStringLiteral("hub-kpi-open-pos"))->accessibleName(),
            QStringLiteral("খোলা পিও: ৩। খোলা ক্রয় অর্ডারের তালিকা খোলে (পাঠানো ও আংশিক গৃহীত)"));
}

// The language switched while the hub is open: its title, sections, figures and tiles turn Bengali at once,
// nothing asked of the server again.
TEST_F(PurchasingHubTest, ALiveLanguageSwitchTurnsTheHubBengali) {
  // The destructor puts the default locale back even when an ASSERT leaves the test early; without
  // it, later tests in the same process could start in Bengali.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  serveFigures(3, 2, false);
  open();
  ASSERT_EQ(value("hub-kpi-open-pos"), QStringLiteral("2"));
  // Taken after the first load has settled, so any request above this number was caused by the
  // language switch.
  const qsizetype asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders")).size();

  setAppLocale(localeOf(AppLanguage::bn));
  // The translated title is the sign that the switch has reached the widgets.
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("ক্রয়"); });
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("ক্রয়"));
  EXPECT_EQ(value("hub-kpi-open-pos"), QStringLiteral("২"));
  EXPECT_EQ(value("hub-kpi-payables"), QStringLiteral("৳১২,৫০০"));
  auto *suppliers = rig.visible(QStringLiteral("hub-tile-suppliers"));
  // Must stop the test on null, since the next lines go through the pointer.
  ASSERT_NE(suppliers, nullptr);
  QStringList texts;
  // Gathers the text of all labels in the tile, so the check doesn't depend on which label holds
  // the name.
  for (QLabel *label : suppliers->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("সরবরাহকারী"))) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders")).size(), asked);
}

TEST_F(PurchasingHubTest, FiguresThatCannotBeReadShowADashAndDoNotOpenButTheTilesDo) {
  for (const char *path : {"/api/purchase-orders", "/api/goods-receipts", "/api/suppliers/due-aging"}) {
    rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), refusedAnswer(403, "forbidden", "Not allowed"));
  }
  open();
  for (const char *card : {"hub-kpi-open-pos", "hub-kpi-pending-grns", "hub-kpi-payables"}) {
    EXPECT_EQ(value(card), QStringLiteral("—")) << card;
    // Ending in "not available" also proves that the hint about opening a list is left out for
    // such a card.
    EXPECT_TRUE(rig.visible(QString::fromLatin1(card))->accessibleName().endsWith(QStringLiteral(": not available"))) << card;
  }
  rig.click(QStringLiteral("hub-kpi-open-pos"));
  // Waits for something that must not happen: the check passes when the short wait runs out with
  // the location unchanged.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/purchasing"); }, 20)) << "an unavailable card opened its page";
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing"));
  rig.click(QStringLiteral("hub-tile-returns"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/supplier-returns"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/supplier-returns"));
}

TEST_F(PurchasingHubTest, EachTileAndItsAddActionOpenTheirPage) {
  serveFigures(0, 0, false);
  struct Case {
    const char *key;
    const char *location;
    std::size_t stack;  // 2: pushed on the hub; 1: in place of the stack
  };
  // The pattern in the table: targets under /home/purchasing are pushed and leave two pages, while
  // those under /home/more replace the stack and leave one.
  for (const Case &c : {Case{"hub-tile-reorder", "/home/purchasing/reorder", 2}, Case{"hub-tile-suppliers", "/home/more/suppliers", 1},
                        Case{"hub-tile-suppliers-add", "/home/purchasing/suppliers/new", 2},
                        Case{"hub-tile-orders", "/home/more/purchase-orders", 1}, Case{"hub-tile-orders-add", "/home/purchasing/orders/new", 2},
                        Case{"hub-tile-receipts", "/home/more/goods-receipts", 1}, Case{"hub-tile-receipts-add", "/home/purchasing/receipts/new", 2},
                        Case{"hub-tile-invoice-scans", "/home/purchasing/invoice-scans", 2},
                        Case{"hub-tile-invoice-scans-add", "/home/purchasing/invoice-scans/new", 2},
                        Case{"hub-tile-invoices", "/home/more/supplier-invoices", 1}, Case{"hub-tile-invoices-add", "/home/purchasing/invoices/new", 2},
                        Case{"hub-tile-payments", "/home/more/supplier-payments", 1}, Case{"hub-tile-payments-add", "/home/purchasing/payments/new", 2},
                        Case{"hub-tile-returns", "/home/purchasing/supplier-returns", 2},
                        Case{"hub-tile-returns-add", "/home/purchasing/supplier-returns/new", 2}}) {
    // Each case has left the hub, so it is opened anew; this also brings the stack back to one
    // page, on which the expected sizes rest.
    open();
    rig.click(QString::fromLatin1(c.key));
    rig.settleUntil([&] { return rig.router->location() == QString::fromLatin1(c.location); });
    EXPECT_EQ(rig.router->location(), QString::fromLatin1(c.location)) << c.key;
    EXPECT_EQ(rig.router->stack().size(), c.stack) << c.key;
  }
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("hub-tile-reorder-add")), nullptr) << "reorder has no add action";
}

TEST_F(PurchasingHubTest, TilesFormTwoColumnsFrom640Points) {
  // Two columns share the width less a gap of 8: (700 - 8) / 2 = 346 and (640 - 8) / 2 = 316. At
  // 639 the single column takes the full width.
  for (const auto &[width, columns, tileWidth] : {std::tuple{700, 2, 346}, std::tuple{640, 2, 316}, std::tuple{639, 1, 639}}) {
    auto *grid = rig.show(
        [&](QWidget *parent) {
          auto *made = new PurchasingHubTileGrid(parent);
          for (int i = 0; i < 8; ++i) {
            auto *tile = new QWidget(made);
            tile->setObjectName(QStringLiteral("tile-%1").arg(i));
            tile->setMinimumHeight(60);
            made->addTile(tile);
          }
          return made;
        },
        QSize(width, 700));
    // Confirms the grid really got the requested width; otherwise the column check would speak of
    // another size.
    EXPECT_EQ(grid->width(), width);
    EXPECT_EQ(grid->columns(), columns) << width;
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("tile-7"))->width(), tileWidth) << width;
  }
}

struct ReturnsSubtitleCase {
  BusinessVertical vertical;
  const char *subtitle;
};

// Has no rig member, because the rig's options depend on GetParam and are set in the test body.
class PurchasingHubSubtitleTest : public ::testing::TestWithParam<ReturnsSubtitleCase> {};

TEST_P(PurchasingHubSubtitleTest, TheReturnsTileSpeaksOfTheBusinessType) {
  ReturnsRigOptions options;
  options.withApi = false;
  options.vertical = GetParam().vertical;
  ReturnsRig rig(std::move(options));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.show([&](QWidget *parent) { return new PurchasingHubScreen(*rig.container, rig.router.get(), parent); });
  // Zero is both the awaited sign of a finished load and the expected figure without an API.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("hub-kpi-open-pos-value")) == QLatin1String("0"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("hub-tile-returns-subtitle")), QString::fromUtf8(GetParam().subtitle));
  // No workspace: zeros that still open their lists.
  EXPECT_EQ(rig.textOf(QStringLiteral("hub-kpi-pending-grns-value")), QStringLiteral("0"));
  EXPECT_EQ(rig.textOf(QStringLiteral("hub-kpi-payables-value")), QStringLiteral("Tk 0"));
  // Unlike a card showing "—", one showing zero is still a link.
  rig.click(QStringLiteral("hub-kpi-open-pos"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/more/purchase-orders?open=true"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/more/purchase-orders?open=true"));
}

INSTANTIATE_TEST_SUITE_P(Verticals, PurchasingHubSubtitleTest,
                         ::testing::Values(ReturnsSubtitleCase{BusinessVertical::virarozi, "Return near-expiry stock for credit"},
                                           ReturnsSubtitleCase{BusinessVertical::supermarket, "Return near-expiry or damaged stock"},
                                           ReturnsSubtitleCase{BusinessVertical::gadget, "Return defective or overstock units"},
                                           ReturnsSubtitleCase{BusinessVertical::motors, "Return a defective unit to the supplier"}));

TEST(PurchasingHubFailure, AFailedProviderShowsThePanelAndKeepsTheTiles) {
  ReturnsRigOptions options;
  // The co_return is never reached, but it makes the lambda a coroutine, so the exception is
  // carried by the returned task and not thrown at the call itself.
  options.extra.push_back(overrideWith(purchasingKpisProvider, [](Ref) -> QCoro::Task<PurchasingKpis> {
    throw std::runtime_error("figures broke");
    co_return PurchasingKpis{};
  }));
  ReturnsRig rig(std::move(options));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.show([&](QWidget *parent) { return new PurchasingHubScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("hub-kpi-failed")) != nullptr; }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("hub-kpi-failed"))->setup().title, QStringLiteral("Could not load purchasing KPIs"));
  // The failure panel stands in place of the strip, not beside it.
  EXPECT_EQ(rig.visible(QStringLiteral("hub-kpi-strip")), nullptr);
  rig.click(QStringLiteral("hub-tile-orders-add"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/orders/new"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/orders/new"));
}

}  // namespace tavro::supplier_returns_test
