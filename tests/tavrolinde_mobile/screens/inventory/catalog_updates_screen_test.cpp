/*
 * Drives the catalogue updates screen against a loopback HTTP server and checks what it shows and
 * what it asks for. Small builders make alert JSON and wrap it in a page answer; a test hands such
 * answers to the rig's server, opens the screen, waits with settleUntil, then finds widgets by
 * object name or reads the logged requests. Answers are set up before the screen opens, because
 * opening it sends the first request. The rig's container outlives a single screen, so a second
 * open in one test starts from the list already read.
 */
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_screen_p.h"

#include "tavrolinde_mobile/src/state/catalog_alerts_list.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/far_time_zone.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavro::periphery_test {
namespace {

using test::LoopbackHttpResponse;

// The number n runs through the whole alert, so a row can be traced to its source: n = 3 gives id
// ca3, "Product 3", "Reason 3" and a time three minutes after the base second. The id becomes part
// of the row's object name, catalog-alert-row-ca3.
Json catalogAlertJson(int n, const char *kind = "recall") {
  return Json{{"id", "ca" + std::to_string(n)}, {"kind", kind}, {"received_at", 1736920800 + n * 60},
              {"product_name", "Product " + std::to_string(n)}, {"reason", "Reason " + std::to_string(n)}};
}

// The total is passed in rather than counted from the alerts, which lets a test announce more than
// it sends: 30 items with a total of 45 leave a second page to ask for. Starting from
// Json::array() keeps a page without alerts an empty list.
LoopbackHttpResponse catalogAlertsPage(const std::vector<Json> &alerts, int page, int total) {
  Json items = Json::array();
  for (const Json &alert : alerts) items.push_back(alert);
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}, {"page", page}, {"total", total}}}});
}

// Runs from first to first + count - 1, so (31, 15) gives ca31 to ca45 and follows on from (1, 30)
// without a gap or a repeated id.
std::vector<Json> catalogAlertsFrom(int first, int count) {
  std::vector<Json> alerts;
  for (int i = first; i < first + count; ++i) alerts.push_back(catalogAlertJson(i));
  return alerts;
}

class CatalogUpdatesTest : public ::testing::Test {
 protected:
  // The default argument matters: TEST_F creates the fixture without arguments, so it needs a
  // constructor that can be called that way.
  explicit CatalogUpdatesTest(RigOptions options = {}) : rig(options) {}
  // Calling this again in one test builds a new screen over the same container and router, which
  // is how a return visit is played out. The smaller sizes some tests pass make the list overflow
  // its window.
  CatalogUpdatesScreen *open(bool bn = false, Brightness brightness = Brightness::light, QSize size = {720, 760}) {
    return rig.open<CatalogUpdatesScreen>(
        [this](QWidget *parent) { return new CatalogUpdatesScreen(*rig.container, rig.router.get(), parent); }, size, bn, brightness);
  }
  // Reads the server's log afresh on each call, so a wait condition sees requests as they arrive.
  // Index 0 is the first load, and later entries are what chips, scrolling, retries or new visits
  // asked for.
  QList<test::LoopbackHttpRequest> fetches() const { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts")); }
  PeripheryRig rig;
};

TEST_F(CatalogUpdatesTest, OutsidePharmaciesOnlyTheNoticeAndNoRequest) {
  // The fixture's own rig stands for a shop that does get alerts, so this test builds a second one
  // with the supermarket vertical and leaves the first unused.
  PeripheryRig shop(RigOptions{.vertical = BusinessVertical::supermarket});
  shop.open<CatalogUpdatesScreen>([&shop](QWidget *parent) { return new CatalogUpdatesScreen(*shop.container, shop.router.get(), parent); });
  // Nothing is expected to happen here, so there is no condition to wait for. The fixed wait gives
  // an unwanted request time to reach the server before the count is compared with zero.
  shop.settle(100);
  auto *notice = shop.find<EmptyState>(QStringLiteral("catalog-updates-pharmacy-only"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->setup().title, QStringLiteral("Available for pharmacy shops only"));
  EXPECT_EQ(shop.find(QStringLiteral("catalog-alerts-chip-all")), nullptr);
  EXPECT_EQ(shop.server.requestCount(), 0);
}

// A language switched while the page is open: no English text is left where the page has a Bengali one, the
// kind chosen and the place scrolled to stay, and nothing is asked of the server again.
TEST(CatalogUpdatesLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The locale belongs to the whole application, so a change would carry over into later tests.
  // The destructor puts the saved one back however the test body is left.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket}) {
    const bool pharmacy = vertical == BusinessVertical::virarozi;
    SCOPED_TRACE(pharmacy ? "a pharmacy" : "a supermarket");
    // Brings a rig to the same state each time: screen open, and for a pharmacy the recall chip
    // chosen, so there is a choice other than the default to lose. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    const auto opened = [&](PeripheryRig &rig, bool bengali) {
      // Twelve alerts out of a total of twelve: the list is long enough to scroll at this window
      // size, yet has no next page, so scrolling cannot add a request to the count compared later.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(catalogAlertsFrom(1, 12), 1, 12));
      rig.open<CatalogUpdatesScreen>([&rig](QWidget *parent) { return new CatalogUpdatesScreen(*rig.container, rig.router.get(), parent); },
                                     {600, 520}, bengali);
      if (pharmacy) {
        EXPECT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("catalog-alert-row-ca12")) != nullptr; }));
        rig.click(QStringLiteral("catalog-alerts-chip-recall"));
        // Row ca12 was already there before the click, so the row alone would not show that the
        // chip did anything. The count of two, first load plus filtered load, does.
        EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() == 2 && rig.find(QStringLiteral("catalog-alert-row-ca12")); }));
      }
      rig.settle(100);
      return test::settledTextsIn(rig.window());
    };
    // Three rigs: one opened in English and one in Bengali supply the reference texts, and the
    // third is opened in English and switched while open. Each has its own server and container,
    // so no list is shared between them.
    PeripheryRig english(RigOptions{.vertical = vertical});
    const QSet<QString> englishTexts = opened(english, false);
    PeripheryRig bengali(RigOptions{.vertical = vertical});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PeripheryRig rig(RigOptions{.vertical = vertical});
    opened(rig, false);
    QScrollBar *bar = pharmacy ? rig.find<QScrollArea>(QStringLiteral("catalog-alerts-list"))->verticalScrollBar() : nullptr;
    if (bar) {
      // A third of the way down is away from both ends, so a jump to the top or the bottom after
      // the switch would change the value.
      bar->setValue(bar->maximum() / 3);
      EXPECT_GT(bar->value(), 0) << "the list is taller than its window";
    }
    const int scrolled = bar ? bar->value() : 0;
    // Taken after the chip and the scrolling, so a higher count later can be due to the language
    // switch alone.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: when the English texts are passed as if they were the texts after the
    // switch, the helper must report leftovers. Otherwise the empty result above would prove
    // nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    if (bar) {
      EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("catalog-alerts-chip-recall"))->isSelectedChip());
      EXPECT_EQ(rig.find<QScrollArea>(QStringLiteral("catalog-alerts-list"))->verticalScrollBar()->value(), scrolled);
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The second shop in the loop must start in English too; the guard at the top acts just once,
    // at the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST_F(CatalogUpdatesTest, ChipsSendTheirKinds) {
  // One standing answer serves all three requests, whatever kinds they name. The filter is
  // therefore judged by the query sent and not by the rows that come back.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(catalogAlertsFrom(1, 2), 1, 2));
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return fetches().size() == 1 && rig.find(QStringLiteral("catalog-alert-row-ca1")); }));
  // "All" is expressed by leaving the parameter out, not by sending it without a value or listing
  // the kinds.
  EXPECT_FALSE(fetches()[0].query.hasQueryItem(QStringLiteral("kinds")));
  EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("catalog-alerts-chip-all"))->isSelectedChip());
  rig.click(QStringLiteral("catalog-alerts-chip-recall"));
  ASSERT_TRUE(rig.settleUntil([this] { return fetches().size() == 2; }));
  EXPECT_EQ(fetches()[1].query.queryItemValue(QStringLiteral("kinds")), QStringLiteral("recall"));
  EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("catalog-alerts-chip-recall"))->isSelectedChip());
  EXPECT_FALSE(rig.find<FilterChip>(QStringLiteral("catalog-alerts-chip-all"))->isSelectedChip());
  rig.click(QStringLiteral("catalog-alerts-chip-mrp"));
  ASSERT_TRUE(rig.settleUntil([this] { return fetches().size() == 3; }));
  // The chip's name and the kind on the wire differ here: chip mrp asks for mrp_corrected, while
  // chip recall asks for recall.
  EXPECT_EQ(fetches()[2].query.queryItemValue(QStringLiteral("kinds")), QStringLiteral("mrp_corrected"));
}

TEST_F(CatalogUpdatesTest, PagesLoadTwoHundredPixelsFromTheEndWithTheirFooters) {
  // Queued answers are used up in order: 30 alerts of 45 first, then the remaining 15. The delay
  // on the second keeps the loading footer up long enough to be found.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(catalogAlertsFrom(1, 30), 1, 45));
  LoopbackHttpResponse second = catalogAlertsPage(catalogAlertsFrom(31, 15), 2, 45);
  second.delayMs = 300;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), second);
  open(false, Brightness::light, {600, 500});
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-ca30")) != nullptr; }));
  // settleUntil is used the other way round: it is expected to give up, which shows that no footer
  // turned up during the wait.
  EXPECT_FALSE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alerts-footer")) != nullptr; }, 100)) << "a footer with nothing loading";
  // More pages and nothing loading: no footer.
  EXPECT_EQ(rig.find(QStringLiteral("catalog-alerts-footer")), nullptr);
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("catalog-alerts-list"))->verticalScrollBar();
  // At the top, the distance to the end equals the maximum. Being over 400, it is well outside the
  // 200-pixel margin, so opening the list cannot by itself have asked for page two.
  ASSERT_GT(bar->maximum(), 400);
  // Tries both sides of the margin. With a maximum of 2000, the value 1799 leaves 201 pixels and
  // must ask nothing; 1800 leaves 200 and must ask for page two.
  bar->setValue(bar->maximum() - 201);
  EXPECT_FALSE(rig.settleUntil([this] { return fetches().size() > 1; }, 50)) << "a page asked 201 pixels from the end";
  EXPECT_EQ(fetches().size(), 1);
  bar->setValue(bar->maximum() - 200);
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alerts-loading-more")) != nullptr; }));
  // Read while page two is still on its way, so it can be compared once the 15 new rows have made
  // the list longer.
  const int kept = bar->value();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alerts-end")) != nullptr; }));
  ASSERT_EQ(fetches().size(), 2);
  EXPECT_EQ(fetches()[1].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
  EXPECT_NE(rig.find(QStringLiteral("catalog-alert-row-ca45")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("catalog-alerts-loading-more")), nullptr);
  EXPECT_EQ(bar->value(), kept);  // appending keeps the reader's place
}

TEST_F(CatalogUpdatesTest, CardsByKind) {
  // Each alert leaves something out: m2 has no name and no old MRP, r1 has a product id but no
  // name or batch, r2 names no product at all, and u1 has a kind without a label of its own.
  const std::vector<Json> alerts = {
      Json{{"id", "m1"}, {"kind", "mrp_corrected"}, {"received_at", 1736920800}, {"product_name", "Napa"}, {"old_mrp_minor", 120000},
           {"new_mrp_minor", 115050}, {"old_selling_clamped", true}},
      Json{{"id", "m2"}, {"kind", "mrp_corrected"}, {"received_at", 1736920800}, {"catalog_product_id", "cat-77"},
           {"new_mrp_minor", 900}, {"old_selling_clamped", true}},
      Json{{"id", "r1"}, {"kind", "recall"}, {"received_at", 1736920800}, {"product_id", "prd-9"}, {"reason", "Contamination"}},
      Json{{"id", "r2"}, {"kind", "recall"}, {"received_at", 1736920800}, {"batch_no", "B12"}, {"dgda_circular_no", "DGDA/2025/14"}},
      Json{{"id", "u1"}, {"kind", "price_review"}, {"received_at", 1736920800}, {"reason", "Quarterly review"}},
  };
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(alerts, 1, 5));
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-u1")) != nullptr; }));
  const auto label = [this](const char *card, const char *name) -> QString {
    QWidget *row = rig.find(QStringLiteral("catalog-alert-row-") + QLatin1String(card));
    return textOf(row ? row->findChild<QWidget *>(QLatin1String(name)) : nullptr);
  };
  EXPECT_EQ(label("m1", "catalog-alert-title"), "Napa");
  EXPECT_EQ(label("m1", "catalog-alert-kind"), "MRP corrected");
  // Amounts arrive in hundredths: 120000 reads as Tk 1,200.00 and 115050 as Tk 1,150.50.
  EXPECT_EQ(label("m1", "catalog-alert-mrp"), "MRP corrected Tk 1,200.00 → Tk 1,150.50");
  EXPECT_EQ(label("m1", "catalog-alert-clamped"), "Selling price adjusted");
  EXPECT_EQ(label("m2", "catalog-alert-title"), "cat-77");
  // The MRP line needs both prices, so a new price of 900 alone shows none. The note on the
  // adjusted selling price does not depend on it and stays.
  EXPECT_EQ(label("m2", "catalog-alert-mrp"), "<none>");
  EXPECT_EQ(label("m2", "catalog-alert-clamped"), "Selling price adjusted");
  EXPECT_EQ(label("r1", "catalog-alert-title"), "prd-9");
  EXPECT_EQ(label("r1", "catalog-alert-kind"), "RECALL");
  EXPECT_EQ(label("r1", "catalog-alert-reason"), "Contamination");
  EXPECT_EQ(label("r1", "catalog-alert-batch"), "<none>");
  // With no name and no id to fall back on, the title is a dash, and the batch and circular lines
  // still appear.
  EXPECT_EQ(label("r2", "catalog-alert-title"), QStringLiteral("—"));
  EXPECT_EQ(label("r2", "catalog-alert-batch"), "Batch B12");
  EXPECT_EQ(label("r2", "catalog-alert-circular"), "DGDA circular DGDA/2025/14");
  // A kind the screen has no words for is shown just as the server sent it.
  EXPECT_EQ(label("u1", "catalog-alert-kind"), "price_review");
  EXPECT_EQ(label("u1", "catalog-alert-reason"), "Quarterly review");
  // No more pages: the end of the list.
  EXPECT_NE(rig.find(QStringLiteral("catalog-alerts-end")), nullptr);
}

// The shop's clock, whatever zone the machine is set to: 06:00 UTC is noon in Dhaka.
TEST_F(CatalogUpdatesTest, ReceivedTimesAreDhakaTime) {
  const QDateTime received = QDateTime::fromSecsSinceEpoch(1736920800, Qt::UTC);  // 2025-01-15 06:00 UTC
  const QLocale english(QLocale::English);
  // A formatter that followed the machine's zone would give 6:00 AM in the first turn and 1:00 AM
  // in the second, New York being five hours behind UTC in January.
  for (const char *zone : {"UTC", "America/New_York"}) {
    const test::FarTimeZone far(zone);
    EXPECT_EQ(formatDhakaDateTime(received, english), QStringLiteral("Jan 15, 2025 12:00 PM")) << zone;
  }
}

TEST_F(CatalogUpdatesTest, ARevisitShowsTheKeptAlertsWhileRefreshing) {
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(catalogAlertsFrom(1, 3), 1, 3));
  // The second visit's answer holds one alert more, ca4, and comes late. Until ca4 appears, what
  // is on screen must be the three alerts kept from the first visit.
  LoopbackHttpResponse slow = catalogAlertsPage(catalogAlertsFrom(1, 4), 1, 4);
  slow.delayMs = 400;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), slow);
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-ca3")) != nullptr; }));
  open();  // a new visit: a new screen over the kept list
  rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-ca3")) != nullptr; });
  EXPECT_NE(rig.find(QStringLiteral("catalog-alert-row-ca3")), nullptr);
  // Must be checked before the wait for ca4: once the refresh has landed, a missing skeleton would
  // say nothing about how the wait looked.
  EXPECT_EQ(rig.find(QStringLiteral("catalog-alerts-skeleton")), nullptr);
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-ca4")) != nullptr; }));
  // One request per visit: the kept list does not replace the refresh, and the refresh is asked
  // for once.
  EXPECT_EQ(fetches().size(), 2);
}

TEST_F(CatalogUpdatesTest, AFailedFirstPageOffersRetry) {
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"),
                     LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "internal"}, {"message", "Catalog down"}}));
  // The answer for the retry is queued behind the failure. Being an empty page, it also shows that
  // the error panel gives way to the empty state.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage({}, 1, 0));
  open();
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alerts-error")) != nullptr; }));
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("catalog-alerts-error"))->setup().title, QStringLiteral("Could not load catalog updates"));
  rig.click(QStringLiteral("catalog-alerts-retry"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alerts-empty")) != nullptr; }));
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("catalog-alerts-empty"))->setup().title, QStringLiteral("No catalog updates yet"));
}

TEST_F(CatalogUpdatesTest, Gallery) {
  // Chosen for the picture: a name and a reason long enough to wrap, the three kinds side by side,
  // and times an hour apart, 12 PM, 1 PM and 2 PM in Dhaka.
  const std::vector<Json> alerts = {
      Json{{"id", "m1"}, {"kind", "mrp_corrected"}, {"received_at", 1736920800}, {"product_name", "Napa Extra 500 mg Tablet"},
           {"old_mrp_minor", 1250000}, {"new_mrp_minor", 1180050}, {"old_selling_clamped", true}},
      Json{{"id", "r1"}, {"kind", "recall"}, {"received_at", 1736924400}, {"product_name", "Azithrocin 500 with a rather long brand name that wraps"},
           {"batch_no", "AZ-2291"}, {"reason", "Dissolution failure found in routine market sampling by the national laboratory"},
           {"dgda_circular_no", "DGDA/QC/2025/114"}},
      Json{{"id", "p1"}, {"kind", "publish"}, {"received_at", 1736928000}, {"product_name", "Master catalogue"}, {"reason", "January edition"}},
  };
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), catalogAlertsPage(alerts, 1, 3));
  // Two languages by two brightnesses, with three states in each, make twelve pictures.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      open(bn, brightness);
      ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("catalog-alert-row-p1")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("catalog-updates"), bn, brightness));
      // The first page on its way, then a shop the catalogue has told nothing yet, each on a device of its own:
      // the list read above stays with this one.
      for (const bool held : {true, false}) {
        PeripheryRig shop;
        shop.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"),
                          held ? LoopbackHttpResponse::stalled() : catalogAlertsPage({}, 1, 0));
        shop.open<CatalogUpdatesScreen>([&shop](QWidget *parent) { return new CatalogUpdatesScreen(*shop.container, shop.router.get(), parent); },
                                        {720, 760}, bn, brightness);
        const QString state = held ? QStringLiteral("catalog-alerts-skeleton") : QStringLiteral("catalog-alerts-empty");
        ASSERT_TRUE(shop.settleUntil([&] { return shop.visible(state) != nullptr; })) << state.toStdString();
        ASSERT_TRUE(shop.shoot(held ? QStringLiteral("catalog-updates-loading") : QStringLiteral("catalog-updates-empty"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::periphery_test
