// The used-device sellers registry against a loopback server: who may see it, the two searches and Clear,
// the empty panels, the seller sheet with its devices, and more rows near the end of the list.
#include "tests/tavrolinde_mobile/screens/trade_in/paged_list_scroll.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::trade_in_test {
namespace used_device_sellers_screen_test {

// Drives the used-device sellers screen through TradeInRig and checks both what it shows and what
// it asks the loopback server for. A test queues its answers before the step that fetches them,
// acts on widgets found by object name, then waits with settleUntil before it checks rows, panels,
// the router's location or the query of the newest request. The page helper builds the registry's
// data answers, and emptyTitle reads the title of the empty, not-permitted and gadget-only panels.
// Each test makes its own rig, so queued answers and request counts do not carry over.
const QString kSellers = QStringLiteral("/api/trade-ins/sellers");

// Holds rows first to first + count - 1, while total is given separately and need not match:
// page(1, 50, "c50", 80) carries 50 rows and reports 80. A count of 0 gives an empty item list.
Json page(int first, int count, std::optional<std::string> cursor, int total) {
  Json items = Json::array();
  for (int i = first; i < first + count; ++i) {
    Json row{{"seller_key", "sk_" + std::to_string(i)}, {"seller_name", "Seller " + std::to_string(i)}, {"intake_count", 2},
             {"total_payout_minor", 1250000}, {"last_intake_at", 1765700000}};
    // The first row of a page has a null phone and the others end in the last digit of their
    // number, so in page(1, 3, ...) sk_1 has none and sk_2 has 01711000002. The seller sheet test
    // relies on both.
    row["seller_phone"] = i == first ? Json() : Json("0171100000" + std::to_string(i % 10));
    items.push_back(std::move(row));
  }
  Json data{{"items", items}, {"totals", Json{{"count", total}}}};
  // Without a cursor the key is left out altogether, which is how the last page is told apart.
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

// A missing panel, or one without an EmptyState, gives an empty string, so a comparison with a
// real title fails with a message and can also be polled in settleUntil.
QString emptyTitle(TradeInRig &rig, const QString &holder) {
  QWidget *panel = rig.visible(holder);
  if (!panel) return QString();
  auto *empty = panel->findChild<EmptyState *>();
  return empty ? empty->setup().title : QString();
}

TEST(UsedDeviceSellers, OnlyOwnersOfGadgetShops) {
  {
    TradeInRigOptions cashier;
    cashier.role = QStringLiteral("cashier");
    TradeInRig rig(cashier);
    // No answer is queued here or for the pharmacy below, and nothing waits: the panel has to be
    // up by the time showSellers returns, without any registry data.
    rig.showSellers();
    EXPECT_EQ(emptyTitle(rig, QStringLiteral("sellers-not-permitted")), QStringLiteral("Not permitted"));
    EXPECT_FALSE(rig.visible(QStringLiteral("sellers-search-input")));
  }
  {
    TradeInRigOptions pharmacy;
    // The role stays at the rig's default, so the kind of shop is the only thing that can bring up
    // this panel.
    pharmacy.vertical = BusinessVertical::virarozi;
    TradeInRig rig(pharmacy);
    rig.showSellers();
    EXPECT_EQ(emptyTitle(rig, QStringLiteral("sellers-gadget-only")), QStringLiteral("Gadget shops only"));
  }
}

// F5 reads the registry again from wherever the focus stands, and Escape, like the back arrow, leaves for the
// page below.
TEST(UsedDeviceSellers, F5ReadsAgainFromTheSearchFieldAndEscapeGoesBack) {
  TradeInRig rig;
  // The registry is pushed on top of this page so that Escape has somewhere to return to, which
  // the last check reads from the router.
  rig.router->go(QStringLiteral("/home/more"));
  rig.router->push(QStringLiteral("/home/trade-in/sellers"));
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 2, std::nullopt, 2)));
  UsedDeviceSellersScreen *screen = rig.showSellers();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_2")) != nullptr; }));
  ASSERT_EQ(rig.requestsTo(kSellers), 1);

  // The second answer has one row more than the first, so sk_3 can only appear once F5 has really
  // read again.
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 3, std::nullopt, 3)));
  QLineEdit *search = rig.edit(QStringLiteral("sellers-search-input"));
  search->setFocus();
  QTest::keyClick(search, Qt::Key_F5);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_3")) != nullptr; }));
  EXPECT_EQ(rig.requestsTo(kSellers), 2);
  // The reload must not take the focus away from someone who is typing.
  EXPECT_TRUE(search->hasFocus());

  ASSERT_NE(rig.visible(QStringLiteral("sellers-back")), nullptr);
  // The focus leaves the search field first, so that Escape is sent to the screen itself.
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_Escape);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/more"); }));
}

TEST(UsedDeviceSellers, NameThenIdSearchAndClear) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 3, std::nullopt, 3)));
  rig.showSellers();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_2")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("sellers-total-count")), QStringLiteral("Distinct sellers: 3"));
  // Clear is hidden while no search is in force. It shows up with the name search below.
  EXPECT_FALSE(rig.visible(QStringLiteral("sellers-clear")));
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 1, std::nullopt, 1)));
  rig.type(QStringLiteral("sellers-search-input"), QStringLiteral("rahim"));
  QTest::keyClick(rig.edit(QStringLiteral("sellers-search-input")), Qt::Key_Return);
  // The rows cannot tell this answer from the first one, since sk_1 is in both, so the wait is on
  // the second request together with the Clear button.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kSellers) == 2 && rig.visible(QStringLiteral("sellers-clear")) != nullptr; }));
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 0, std::nullopt, 0)));
  // The spaces around the number are there to be trimmed: the query must carry 1990123456789
  // alone.
  rig.type(QStringLiteral("sellers-nid-input"), QStringLiteral("  1990123456789 "));
  rig.click(QStringLiteral("sellers-nid-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-empty")) != nullptr; }));
  // The newest request is the one sent by the ID button. The two searches exclude each other, so
  // it has no q and the name field has been emptied.
  const QUrlQuery last = rig.server.request(rig.server.requestCount() - 1).query;
  EXPECT_EQ(last.queryItemValue(QStringLiteral("nid")), QStringLiteral("1990123456789"));
  EXPECT_FALSE(last.hasQueryItem(QStringLiteral("q")));
  EXPECT_EQ(rig.edit(QStringLiteral("sellers-search-input"))->text(), QString());
  EXPECT_EQ(emptyTitle(rig, QStringLiteral("sellers-empty")), QStringLiteral("No matching sellers"));
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 0, std::nullopt, 0)));
  rig.click(QStringLiteral("sellers-clear"));
  // The panel is already visible from the ID search and the new answer is empty too, so only the
  // title changes, from "No matching sellers" to "No sellers yet". Waiting for the panel alone
  // would pass at once.
  ASSERT_TRUE(rig.settleUntil([&] { return emptyTitle(rig, QStringLiteral("sellers-empty")) == QStringLiteral("No sellers yet"); }));
  EXPECT_EQ(rig.edit(QStringLiteral("sellers-nid-input"))->text(), QString());
  // Clear reads the registry again without the ID; it does not just empty the fields.
  EXPECT_FALSE(rig.server.request(rig.server.requestCount() - 1).query.hasQueryItem(QStringLiteral("nid")));
}

// The count of sellers and each seller's devices read in the page's digits.
TEST(UsedDeviceSellers, CountsReadInThePagesDigits) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali);
    TradeInRig rig;
    // A total of 13 over three rows shows that the label takes the server's total and does not
    // count the rows it holds.
    rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 3, std::nullopt, 13)));
    rig.showSellers(bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_2")) != nullptr; }));
    EXPECT_EQ(rig.labelText(QStringLiteral("sellers-total-count")),
              bengali ? QStringLiteral("মোট বিক্রেতা: ১৩") : QStringLiteral("Distinct sellers: 13"));
    QStringList lines;
    for (QLabel *label : rig.visible(QStringLiteral("seller-row-sk_2"))->findChildren<QLabel *>()) lines << label->text();
    const QString devices = bengali ? QStringLiteral("ডিভাইস: ") : QStringLiteral("Devices: ");
    // The devices label is found by its translated prefix, and what follows the prefix is taken as
    // the count.
    const auto deviceLine = std::find_if(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(devices); });
    ASSERT_NE(deviceLine, lines.end()) << lines.join('|').toStdString();
    const QString count = deviceLine->mid(devices.size());
    // The loop below would pass on an empty string, so emptiness is ruled out first.
    EXPECT_FALSE(count.isEmpty());
    // In English every character after the prefix must be 0 to 9, and in Bengali none may be, so
    // one ASCII digit left in a Bengali line fails.
    for (const QChar c : count) EXPECT_EQ(c >= u'0' && c <= u'9', !bengali) << deviceLine->toStdString();
  }
}

TEST(UsedDeviceSellers, AFailedFirstPageOffersRetry) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kSellers, refusedAnswer(400, "bad_query", "The registry is resting"));
  rig.showSellers();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-error")) != nullptr; }));
  auto *empty = rig.visible(QStringLiteral("sellers-error"))->findChild<EmptyState *>();
  // The panel shows the server's own message, not a general one.
  EXPECT_EQ(empty->setup().message, std::optional<QString>(QStringLiteral("The registry is resting")));
  // The answer has to be queued before the click, because the panel's button sends the new read.
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 2, std::nullopt, 2)));
  QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_2")) != nullptr; }));
}

TEST(UsedDeviceSellers, TheSellerSheetAndItsDevices) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 3, std::nullopt, 3)));
  // The first device has an IMEI, a serial and an intake id; the second has none of them. The
  // checks below use that difference.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"),
                     dataAnswer(Json{{"items", Json::array({Json{{"id", "tin_1"}, {"intake_id", "int_1"}, {"model_name", "iPhone 12"},
                                                                 {"imei", "490154203237518"}, {"serial_no", "F2LX9"}, {"payout_minor", 2700000}},
                                                            Json{{"id", "tin_2"}, {"model_name", "Pixel 7"}, {"payout_minor", 100}}})}}));
  rig.showSellers();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_1")) != nullptr; }));
  rig.click(QStringLiteral("seller-row-sk_1"));  // no phone: nothing opens
  EXPECT_FALSE(rig.visible(QStringLiteral("seller-intakes-sheet")));
  rig.click(QStringLiteral("seller-row-sk_2"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-intake-tin_1")) != nullptr; }));
  // The sheet looks devices up by the seller's phone, sent as q, not by seller_key. Row 2 has the
  // phone ending in 2.
  EXPECT_EQ(rig.server.request(rig.server.requestCount() - 1).query.queryItemValue(QStringLiteral("q")), QStringLiteral("01711000002"));
  QWidget *withImei = rig.visible(QStringLiteral("seller-intake-tin_1"));
  // With both an IMEI and a serial the line shows the IMEI. The second device has neither and gets
  // no code label at all.
  EXPECT_EQ(withImei->findChild<QLabel *>(QStringLiteral("seller-intake-code"))->text(), QStringLiteral("IMEI: 490154203237518"));
  EXPECT_FALSE(rig.visible(QStringLiteral("seller-intake-tin_2"))->findChild<QLabel *>(QStringLiteral("seller-intake-code")));
  rig.click(QStringLiteral("seller-intake-tin_1"));
  // The tap goes to the intake, int_1, and not to the row's own id, tin_1. The sheet must be gone
  // once the page has changed.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/trade-in/intakes/int_1"); }));
  EXPECT_FALSE(rig.visible(QStringLiteral("seller-intakes-sheet")));

  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), dataAnswer(Json{{"items", Json::array()}}));
  rig.click(QStringLiteral("seller-row-sk_3"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-intakes-empty")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("seller-intakes-empty")), QStringLiteral("No devices found"));
}

TEST(UsedDeviceSellers, NearTheEndTheNextPageLoadsOnce) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kSellers, dataAnswer(page(1, 50, "c50", 80)));
  // The next page is held until the test has seen it loading: a set delay ran out first on a busy machine.
  auto nextPage = dataAnswer(page(51, 30, std::nullopt, 80));
  // The gate is set before the answer is queued, and nextPage is kept so that the test can release
  // it later.
  nextPage.gate = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("GET"), kSellers, nextPage);
  auto *screen = rig.showSellers();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownRowCount() == 50; }));
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("sellers-list"))->verticalScrollBar();
  // At the top, the distance to the end equals the bar's maximum. Until that exceeds the load
  // distance, the unscrolled list would already count as near its end.
  ASSERT_TRUE(rig.settleUntil([&] { return bar->maximum() > UsedDeviceSellersScreen::kLoadMoreDistance; }));
  EXPECT_EQ(rig.requestsTo(kSellers), 1);
  // Shown rows count everything loaded, made rows only those that have widgets so far.
  EXPECT_LT(screen->madeRowCount(), 50) << "rows below the view wait until it reaches them";
  const PagedListProbe probe{bar, [&] { return screen->shownRowCount(); }, [&] { return screen->madeRowCount(); },
                             [&] { return rig.requestsTo(kSellers) > 1; }};
  ASSERT_TRUE(scrollsToNextPage(rig, probe, 60, UsedDeviceSellersScreen::kLoadMoreDistance));
  // The gate still holds the answer, so this second arrival at the end falls within the running
  // read. The final count of 2 requests shows that it started no other.
  bar->setValue(bar->maximum());  // again while the page loads
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-footer-spinner")) != nullptr; }));
  nextPage.gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownRowCount() == 80; }));
  EXPECT_EQ(rig.requestsTo(kSellers), 2);
  // The cursor from the first page goes back unchanged. The second page has none, and the list
  // stands at 50 + 30 = 80 rows.
  EXPECT_EQ(rig.server.request(rig.server.requestCount() - 1).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c50"));
  EXPECT_FALSE(rig.visible(QStringLiteral("sellers-footer-spinner")));
}

}  // namespace used_device_sellers_screen_test
}  // namespace tavro::trade_in_test
