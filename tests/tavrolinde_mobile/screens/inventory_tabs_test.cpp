// The inventory home's other tabs and its refresh: batches (search, order, expiry pill and date, the
// product's batches sheet), manufacturers, network stock (chips, tones, when the server is asked), the
// network stock page, the used-stock link and the refresh path online and offline.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tests/support/await_task.h"
#include "tests/support/find_named.h"

#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/manufacturers_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_view_p.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// The Dhaka midnight that starts `day`.
QDateTime dhakaMidnight(QDate day) { return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(-6 * 3600); }

// Takes the expiry as an exact instant, so a test can choose the hour within the Dhaka day as well
// as the day. The product id is made from the batch id, b1 giving p_b1, so lots with different ids
// never share a product.
inventory::Batch batchAt(const char *id, const QDateTime &expiry, const char *brand = "", const char *generic = "",
                         const char *number = "") {
  inventory::Batch b;
  b.id = QString::fromLatin1(id);
  b.productId = QStringLiteral("p_") + b.id;
  b.expiryDate = expiry;
  b.brandName = QString::fromLatin1(brand);
  b.genericName = QString::fromLatin1(generic);
  b.batchNo = QString::fromLatin1(number);
  return b;
}

// Keeps the order of the list, which lets one comparison check both which lots are present and how
// they are sorted.
QStringList batchIds(const QList<inventory::Batch> &batches) {
  QStringList ids;
  for (const inventory::Batch &b : batches) ids.append(b.id);
  return ids;
}

// Runs under the machine zones of the business-time runs (UTC, New York, Tokyo): the date line and the pill
// must name the same Dhaka day whatever the zone.
TEST(BusinessTimeInventoryBatchTest, TheDateAndThePillAgreeAcrossADhakaMidnight) {
  // Stored as the Dhaka midnight of 16 January, which is still the 15th in UTC.
  const inventory::Batch batch = batchAt("b1", dhakaMidnight(QDate(2025, 1, 16)));
  // One minute into the 16th in Dhaka, which is 18:01 on the 15th in UTC. A rule that took the day
  // from UTC or from the machine's zone could name the wrong one.
  const QDateTime afterMidnight = dhakaMidnight(QDate(2025, 1, 16)).addSecs(60);
  EXPECT_EQ(batchExpiryPill(batch, afterMidnight, false).label, QStringLiteral("Expires today"));
  EXPECT_EQ(batchExpiryLine(batch, false), QStringLiteral("Expires Jan 16, 2025"));
  // Two minutes earlier it is 23:59 on the 15th in Dhaka. The lot is a minute away, yet the pill
  // says one day, because it compares calendar days and not elapsed hours.
  EXPECT_EQ(batchExpiryPill(batch, afterMidnight.addSecs(-120), false).label, QStringLiteral("1 day left"));
  // From the Dhaka midnight that ends the 16th it has expired.
  const QDateTime end = dhakaMidnight(QDate(2025, 1, 17));
  // The expiry day counts in full: at 23:59:59 on the 16th the lot still expires today, although
  // its stored instant is almost 24 hours old.
  EXPECT_EQ(batchExpiryPill(batch, end.addSecs(-1), false).label, QStringLiteral("Expires today"));
  // The limit belongs to the next day, so the label changes exactly at midnight and not a second
  // later.
  const BatchExpiryPill expired = batchExpiryPill(batch, end, false);
  EXPECT_EQ(expired.label, QStringLiteral("Expired"));
  EXPECT_EQ(expired.foreground, ColorToken::danger);
  // Only the opening word and the digits are checked, which leaves the month's spelling and the
  // order of the date free.
  EXPECT_TRUE(batchExpiryLine(batch, true).startsWith(QStringLiteral("মেয়াদ "))) << batchExpiryLine(batch, true).toStdString();
  EXPECT_TRUE(batchExpiryLine(batch, true).contains(QStringLiteral("১৬"))) << "Bengali digits in the Bengali date";
}

TEST(InventoryBatchRulesTest, ThePillCountsDhakaDaysWithItsTones) {
  // 10:00 in Dhaka on 1 March. The hour matters, because the lots below expire at 05:00 on their
  // day, earlier in the day than now.
  const QDateTime now = dhakaMidnight(QDate(2025, 3, 1)).addSecs(10 * 3600);
  // The Bengali label is a QString because it cannot be held as Latin-1; the English one is plain
  // text and is wrapped when compared.
  struct Case {
    int days;
    const char *en;
    QString bn;
    ColorToken tone;
  };
  // The day counts sit on both sides of each change of tone: 7 is the last danger day and 8 the
  // first warning, 30 the last warning and 31 the first success. Moving a limit by one day breaks
  // one of these rows.
  const QList<Case> cases = {
      {0, "Expires today", QStringLiteral("আজ মেয়াদ শেষ"), ColorToken::danger},
      {1, "1 day left", QStringLiteral("আর ১ দিন"), ColorToken::danger},
      {7, "7 days left", QStringLiteral("আর ৭ দিন"), ColorToken::danger},
      {8, "8 days left", QStringLiteral("আর ৮ দিন"), ColorToken::warning},
      {30, "30 days left", QStringLiteral("আর ৩০ দিন"), ColorToken::warning},
      {31, "31 days left", QStringLiteral("আর ৩১ দিন"), ColorToken::success},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.days);
    // With days = 0 the expiry is 05:00 on 1 March, five hours before now, and the pill must still
    // say today. With days = 1 only 19 hours are left, which a count of whole 24-hour spans would
    // turn into 0.
    const inventory::Batch batch = batchAt("b", dhakaMidnight(QDate(2025, 3, 1).addDays(c.days)).addSecs(5 * 3600));
    EXPECT_EQ(batchExpiryPill(batch, now, false).label, QLatin1String(c.en));
    EXPECT_EQ(batchExpiryPill(batch, now, true).label, c.bn) << "Bengali digits, as every other figure of the page";
    EXPECT_EQ(batchExpiryPill(batch, now, false).foreground, c.tone);
  }
  // The first instant of 2100 in UTC is the stored mark for no expiry. It must not be counted as a
  // distant date, so the pill takes neutral colours and not the success tone of 31 days and more.
  const inventory::Batch none = batchAt("n", QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(batchExpiryPill(none, now, false), (BatchExpiryPill{ColorToken::fgMuted, ColorToken::surfaceSunken, QStringLiteral("No expiry")}));
  EXPECT_EQ(batchExpiryLine(none, true), QStringLiteral("মেয়াদ নেই"));
  // The server's bare date is that day's Dhaka midnight, hours before the sentinel instant: still no expiry.
  inventory::Batch bare = none;
  const Json text = "2100-01-01";
  // Parsing the bare date gives 18:00 UTC on 31 December 2099, six hours before the mark. An exact
  // comparison with the mark would miss it and show tens of thousands of days left.
  bare.expiryDate = inventory::Batch::parseExpiry(&text);
  EXPECT_EQ(batchExpiryPill(bare, now, false).label, QStringLiteral("No expiry"));
  EXPECT_EQ(batchExpiryLine(bare, false), QStringLiteral("No expiry"));
}

// Each lot can be hit through one field only: the search term is in the number of one and in the
// generic name of another. The list is given out of order, with the lot without expiry first, so
// that sorting has something to do.
TEST(InventoryBatchRulesTest, SearchMatchesNamesAndNumbersAndOrdersByExpiry) {
  const QDateTime base = dhakaMidnight(QDate(2025, 2, 1));
  const QList<inventory::Batch> batches = {
      batchAt("none", QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC), "Zinc", "Zinc sulphate", "Z-1"),
      batchAt("late", base.addDays(90), "Moxacil", "Amoxicillin", "M-9"),
      batchAt("number", base.addDays(10), "Napa", "Paracetamol", "aMoX-2291"),
      batchAt("early", base.addDays(2), "Seclo", "Omeprazole", "S-4"),
  };
  // The blanks are trimmed and the case is ignored. The term matches aMoX-2291 by its number and
  // Amoxicillin by its generic name; the first expires after 10 days and the second after 90,
  // which fixes the order of the result.
  EXPECT_EQ(batchIds(batchesMatching(batches, QStringLiteral("  AMOX  "))), (QStringList{"number", "late"}));
  // An empty search keeps every lot and only sorts: 2, 10 and 90 days, then the one without
  // expiry, whose 2100 date puts it last.
  EXPECT_EQ(batchIds(batchesMatching(batches, QString())), (QStringList{"early", "number", "late", "none"}));
  EXPECT_EQ(batchIds(batches).first(), QStringLiteral("none")) << "the given list is never reordered";
  EXPECT_TRUE(batchesMatching(batches, QStringLiteral("ibuprofen")).isEmpty());
}

// The server's form of a lot, without any flags; a test adds is_recalled and the like to the
// returned object. The generic name is the same for all, so a search by it cannot tell these lots
// apart.
Json batchJson(const char *id, const char *productId, const char *expiry, const char *brand, const char *number, qint64 qty) {
  return Json{{"id", id}, {"product_id", productId}, {"batch_no", number}, {"expiry_date", expiry},
              {"stock_qty", qty}, {"brand_name", brand}, {"generic_name", "Amoxicillin"}};
}

// Gives the same list to every request, whatever its search text, page or product. Tests that
// depend on the query use batchesServedFrom instead.
test::LoopbackHttpResponse batchesAnswer(const std::vector<Json> &items) {
  Json list = Json::array();
  for (const Json &item : items) list.push_back(item);
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", list}}}});
}

// Already in expiry order for the rig's 15 January: b1 has 5 days left, b2 has 45 and b3 has no
// expiry. b1 and b2 belong to p1 and b3 to p2, which the sheet tests use to check that only one
// product's lots are listed.
std::vector<Json> sampleBatches() {
  Json recalled = batchJson("b1", "p1", "2025-01-20", "Moxacil", "MX-01", 40);
  recalled["is_recalled"] = true;
  recalled["is_cold_chain_broken"] = true;
  Json sample = batchJson("b2", "p1", "2025-03-01", "Moxacil", "MX-02", 5);
  sample["is_sample"] = true;
  return {recalled, sample, batchJson("b3", "p2", "2100-01-01", "Napa", "NP-7", 120)};
}

// The position depends on which tabs the vertical has. indexOf gives -1 for an absent tab, so call
// this only for a tab that the rig's vertical shows.
int tabIndexOf(InventoryScreen *screen, InventoryTab tab) { return int(screen->tabs().indexOf(tab)); }

// All flag pills of a tile share one object name, so they are collected together and their order
// is part of what the callers compare.
QStringList flagTexts(QWidget *tile) {
  QStringList texts;
  for (TokenPill *pill : test::findAllNamed<TokenPill>(tile, QStringLiteral("inventory-batch-flag"))) texts.append(pill->text());
  return texts;
}

// The same lots are shown to two verticals. The recall and cold-chain flags belong to the pharmacy
// alone, while the sample flag appears in both.
TEST(InventoryBatchesTabTest, TheTabAsksForTheSettledSearchAndShowsFlagsByVertical) {
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket}) {
    SCOPED_TRACE(businessVerticalWireName(vertical).toStdString());
    InventoryRig rig({.vertical = vertical});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Moxacil", 45)}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesServedFrom(sampleBatches()));
    InventoryScreen *screen = rig.open();
    ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab() != nullptr; }));
    EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/batches")).size() <= 1)
        << "the tab's pages wait for the tab to be shown";
    screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::batches));
    // Waiting for the number of lots first keeps the order check below from running on a list that
    // is still loading.
    ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab()->shownIds().size() == 3; }));
    EXPECT_EQ(screen->batchesTab()->shownIds(), (QStringList{"b1", "b2", "b3"})) << "soonest first, no expiry last";

    QWidget *first = rig.find(QStringLiteral("inventory-batch-tile-b1"));
    ASSERT_TRUE(first);
    const QStringList pharmacyFlags{"Recalled", "Cold-chain broken"};
    // b1 carries both flags in the answer for either vertical, so an empty list in the supermarket
    // means that the tile left them out, not that the data lacked them.
    EXPECT_EQ(flagTexts(first), vertical == BusinessVertical::virarozi ? pharmacyFlags : QStringList());
    EXPECT_EQ(flagTexts(rig.find(QStringLiteral("inventory-batch-tile-b2"))), QStringList{"Sample"});
    // 15 January in the rig: the recalled batch has 5 days left.
    EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("inventory-batch-pill-b1"))->text(), QStringLiteral("5 days left"));
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-batch-expiry-b1"))->text(), QStringLiteral("Expires Jan 20, 2025"));
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-batch-expiry-b3"))->text(), QStringLiteral("No expiry"));
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-batch-qty-b3"))->text(), QStringLiteral("120 on hand"));

    // The counts are taken before any key is pressed, so the checks after the typing see only the
    // requests that the typing caused.
    const int before = int(rig.listRequests().size());
    const auto lotSearches = [&rig] { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/batches")); };
    const int lotsAsked = int(lotSearches().size());
    // The search waits on the rig's own timers, which move only when advanced. However slow the
    // machine is, no pause can end between these keys and the checks below.
    QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("inventory-search-field")), QStringLiteral(" np-"));
    EXPECT_EQ(screen->batchesTab()->shownIds().size(), 3) << "nothing is asked while the typing goes on";
    EXPECT_EQ(lotSearches().size(), lotsAsked);
    EXPECT_EQ(rig.listRequests().size(), before);
    rig.timers.advance(std::chrono::milliseconds(InventoryScreen::kSearchDebounceMs));
    // Only b3 has np- in its number, NP-7, and it is found although the case differs.
    ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab()->shownIds() == QStringList{"b3"}; }));
    // The field holds a blank in front of the text; the request carries it trimmed.
    EXPECT_EQ(lotSearches().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("np-"));
    // The keys are added to what the field already holds, so the search is now np-zz, which no lot
    // matches.
    QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("inventory-search-field")), QStringLiteral("zz"));
    rig.timers.advance(std::chrono::milliseconds(InventoryScreen::kSearchDebounceMs));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-batches-empty")).isEmpty(); }));
    EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("inventory-batches-empty"))->setup().title, QStringLiteral("No products match"));
  }
}

// 400 lots from the server, 50 a page: scrolling to the end reads the next page, every lot is reached, and
// the tab holds no more tiles than its bound wherever it is; the counts come from the device's own lots.
TEST(InventoryBatchesTabTest, ScrollingReadsTheNextPageAndTheTilesStayBounded) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Moxacil", 45)}));
  std::vector<Json> lots;
  // Lot n expires n days after 1 February 2025, so the expiry order is the order of n. The list
  // therefore starts with lot000 and ends with lot399.
  for (int n = 0; n < 400; ++n) {
    // The byte arrays behind the two constData calls live only to the end of this statement. That
    // is enough because batchJson writes their text into the object before it returns; storing the
    // pointers for later would not be.
    Json lot = batchJson("", "p1", QDate(2025, 2, 1).addDays(n).toString(Qt::ISODate).toLatin1().constData(), "Moxacil",
                         QStringLiteral("MX-%1").arg(n).toLatin1().constData(), 10 + n);
    // The number is padded to three digits, so lot 7 becomes lot007 and the ids sort as text in
    // the same order as by expiry.
    lot["id"] = QStringLiteral("lot%1").arg(n, 3, 10, QLatin1Char('0')).toStdString();
    lots.push_back(lot);
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesServedFrom(lots));
  SqliteDatabase &db = rig.database->connection();
  db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'p1', 'Moxacil', 1, 1, 'x')"));
  // These four lots differ from the server's on purpose. On 15 January two of them are past, one
  // has 17 days left and one almost a year. The server's list has no expired lot and 14 within the
  // next 30 days, so the counts 2 and 1 can come only from the device.
  for (const auto &[id, expiry] : {std::pair{"gone", "2025-01-10"}, std::pair{"gone2", "2024-06-01"}, std::pair{"soon", "2025-02-01"},
                                   std::pair{"far", "2026-01-01"}}) {
    db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES (?, 'p1', ?, ?, 1, 'x')"),
               QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(expiry));
  }
  InventoryScreen *screen = rig.open({900, 760});
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::batches));
  BatchesTab *tab = nullptr;
  // The tab pointer is assigned inside the condition, so it is set as soon as the tab exists and
  // stays valid for the steps below.
  ASSERT_TRUE(rig.settleUntil([&] { return (tab = screen->batchesTab()) && tab->shownIds().size() == 50; }));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("inventory-batches-expired-count"))->text(), QStringLiteral("2 expired"));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("inventory-batches-expiring-count"))->text(), QStringLiteral("1 expiring soon"));
  int mostTiles = tab->tileCount();
  // The first page is already in, so seven more of 50 reach 400. The limit of 40 steps only keeps
  // the loop from running on if the list stops short.
  for (int step = 0; step < 40 && tab->shownIds().size() < 400; ++step) {
    const qsizetype before = tab->shownIds().size();
    QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
    // The maximum is read again in each step because every page that arrives makes the content
    // longer; the earlier end would no longer be the bottom.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(rig.settleUntil([&] { return tab->shownIds().size() > before; })) << "after " << before;
    rig.settle();
    // Measured after settling, so it is the largest number of tiles that stay, not a peak while
    // tiles are being made and dropped.
    mostTiles = std::max(mostTiles, tab->tileCount());
  }
  // The loop can also end on its step limit, so the full count is asserted before the checks that
  // rely on the last lot.
  ASSERT_EQ(tab->shownIds().size(), 400);
  EXPECT_EQ(tab->shownIds().back(), QStringLiteral("lot399"));
  QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
  // The last page lengthened the content after the loop's final scroll, so the bar has to go to
  // the new end before lot399 can be in view.
  bar->setValue(bar->maximum());
  rig.settle();
  EXPECT_TRUE(tab->tile(QStringLiteral("lot399")) && tab->tile(QStringLiteral("lot399"))->isVisible());
  // The id is still among the 400 in shownIds; only its widget is gone. Code that uses tile must
  // therefore expect null for a lot that is listed but far from view.
  EXPECT_EQ(tab->tile(QStringLiteral("lot000")), nullptr) << "the first tiles went once far out of view";
  // The margin of 40 leaves room for tiles around the view on top of the number the tab keeps.
  EXPECT_LE(mostTiles, BatchesTab::kKeptTiles + 40);
  // 400 lots at 50 a page make page 8 the last. A request for a page 9 would mean that the tab
  // reads on past the end.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/batches")).last().query.queryItemValue(QStringLiteral("page")),
            QStringLiteral("8"));
  // Back at the top, the first lots are made again.
  bar->setValue(0);
  rig.settle();
  EXPECT_TRUE(tab->tile(QStringLiteral("lot000")) && tab->tile(QStringLiteral("lot000"))->isVisible());
}

// Offline the tab reads the device's table: a lot far past the first page is found by its number.
TEST(InventoryBatchesTabTest, OfflineALotPastTheFirstPageIsFoundByItsNumber) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Moxacil", 45)}));
  // Every read of the lots fails with a 503, so whatever the tab lists must come from the table
  // filled below.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                   test::LoopbackHttpResponse::json(503, Json{{"ok", false}, {"error", Json{{"code", "unavailable"}}}}));
  SqliteDatabase &db = rig.database->connection();
  db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('p1', 'p1', 'Moxacil', 1, 1, 'x')"));
  // One transaction for the 300 inserts, so they are committed together and not one by one.
  db.transaction([&] {
    for (int n = 0; n < 300; ++n) {
      // Lot n expires n days after 1 March 2025. In expiry order lot271 is the 272nd, which puts
      // it on the sixth page of 50.
      db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES (?, 'p1', ?, ?, 1, 'x')"),
                 QStringLiteral("lot%1").arg(n), QStringLiteral("MX-%1").arg(n), QDate(2025, 3, 1).addDays(n).toString(Qt::ISODate));
    }
  });
  InventoryScreen *screen = rig.open();
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::batches));
  // The client's retry waits run on the rig's timers and would never end by themselves. This moves
  // the clock exactly to the next due timer, but only when that is at most one second away, so
  // longer timers are not set off by accident.
  const auto advanceOverBackOff = [&rig] {
    const std::optional<qint64> due = rig.timers.nextDueMicros();
    if (due && *due - rig.clock.nowMicros() <= 1000 * 1000) rig.timers.advance(std::chrono::microseconds(*due - rig.clock.nowMicros()));
  };
  // The clock is moved inside the condition because each failed try may set a new wait; a single
  // advance before the loop would cover only the first.
  ASSERT_TRUE(rig.settleUntil([&] {
    advanceOverBackOff();
    return screen->batchesTab() && screen->batchesTab()->shownIds().size() == 50;
  })) << screen->batchesTab()->shownIds().size() << " lots; error "
      << rig.container->notifier(batchesPagesControllerProvider).state().error.value_or(QStringLiteral("none")).toStdString()
      << "; loaded " << rig.container->notifier(batchesPagesControllerProvider).state().hasLoaded;
  // Shows that the search below finds a lot that the tab has not listed yet, and does not just
  // filter the 50 lots on screen.
  EXPECT_FALSE(screen->batchesTab()->shownIds().contains(QStringLiteral("lot271")));
  // Among the numbers MX-0 to MX-299 only one contains this text, so the result is exactly one
  // lot. The case differs from the stored number.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("inventory-search-field")), QStringLiteral("mx-271"));
  rig.timers.advance(std::chrono::milliseconds(InventoryScreen::kSearchDebounceMs));
  // The search tries the server again before the device's table answers, so the retry waits have
  // to be stepped over here too.
  ASSERT_TRUE(rig.settleUntil([&] {
    advanceOverBackOff();
    return screen->batchesTab()->shownIds() == QStringList{"lot271"};
  }));
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-batch-tile-lot271")));
}

TEST(InventoryBatchesTabTest, WithoutExpiryTheTabIsAbsentAndRetryReloadsAFailedList) {
  {
    InventoryRig gadget({.vertical = BusinessVertical::gadget});
    gadget.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    // Without expiry dates there is no batches tab, and this vertical has no manufacturers tab
    // either. Both getters give null then, which callers must allow for.
    EXPECT_EQ(gadget.open()->batchesTab(), nullptr);
    EXPECT_EQ(gadget.screen->manufacturersTab(), nullptr);
  }
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
  // A 500 with no lots on the device ends in the error state, unlike the 503 above, where the
  // device had lots to show.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                   test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}}}}));
  InventoryScreen *screen = rig.open();
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::batches));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-batches-error")).isEmpty(); }));
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("inventory-batches-error"))->setup().tone, EmptyTone::danger);
  // The route is replaced before the click, so the retry is the first request to get the good
  // answer. The three lots can then come only from the retry.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesAnswer(sampleBatches()));
  rig.find<QPushButton>(QStringLiteral("inventory-batches-retry"))->click();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->batchesTab()->shownIds().size() == 3; }));
}

// The sheet's rows are filled before the sheet takes them in: they are written in the page's language all the
// same, and a switch while the sheet is open writes them again in the new one.
TEST(InventoryBatchesSheetTest, TheBatchesAreInThePagesLanguageAndFollowASwitch) {
  // The locale is shared by the whole process, so a language left behind would change the texts
  // that later tests compare. The destructor also runs when an ASSERT leaves the test early, and
  // since restore is declared before the rig, it runs after the rig is gone.
  struct Restore {
    const QLocale saved;
    ~Restore() { setAppLocale(saved); }
  } restore{QLocale()};
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   pageOf({productJson("p1", "Moxacil", 45), productJson("p3", "Seclo", 0)}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesAnswer(sampleBatches()));
  InventoryScreen *screen = rig.open({900, 760}, true);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p3")) != nullptr; }));
  // The long press opens the batches when the list is in selection mode, so p3 is selected first
  // and p1 is left to be pressed.
  screen->productsTab()->enterSelection(QStringLiteral("p3"));
  rig.settle(30);
  rig.find<InventoryProductCard>(QStringLiteral("inventory-product-card-p1"))->longPress();
  // The pill is looked up again at each call, because a change of language may replace it and a
  // kept pointer would then dangle. The search starts at the sheet's row, since the batches tab
  // names its own pills the same way.
  const auto sheetPill = [&rig] {
    const TokenPill *pill = test::findNamed<TokenPill>(rig.find(QStringLiteral("inventory-batch-row-b1")), QStringLiteral("inventory-batch-pill-b1"));
    return pill ? pill->text() : QStringLiteral("<no pill>");
  };
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batch-row-b1")) != nullptr; }));
  // b1 expires on 20 January, 5 days after the rig's day, and the digit must be Bengali as well as
  // the words.
  EXPECT_EQ(sheetPill(), QStringLiteral("আর ৫ দিন"));
  // The switch comes while the sheet is open, with no new request and no reopening: the text on
  // screen has to be written again.
  setAppLocale(localeOf(AppLanguage::en));
  rig.settle();
  EXPECT_EQ(sheetPill(), QStringLiteral("5 days left"));
}

TEST(InventoryBatchesSheetTest, ALongPressInSelectionModeOpensTheProductsBatches) {
  InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   pageOf({productJson("p1", "Moxacil", 45), productJson("p3", "Seclo", 0)}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), batchesAnswer(sampleBatches()));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p3")) != nullptr; }));
  InventoryProductsTab *tab = screen->productsTab();
  tab->enterSelection(QStringLiteral("p3"));
  rig.settle(30);

  auto *card = rig.find<InventoryProductCard>(QStringLiteral("inventory-product-card-p1"));
  ASSERT_TRUE(card);
  // The button is held down and not released until the sheet is there, so it is the card's own
  // long-press detection that is tested, not a direct call.
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(40, 8));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batches-sheet")) != nullptr; }));
  // The release comes after the long press has done its work. If the card took it as a tap, it
  // would add p1 to the selection, which the next check rules out.
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(40, 8));
  EXPECT_EQ(tab->selectedIds(), QStringList{"p3"}) << "the long press does not change the selection";
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-batches-sheet-title"))->text(), QStringLiteral("Batches for Moxacil"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-batches-sheet-subtitle"))->text(), QStringLiteral("Paracetamol • 500 mg"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-batch-row-b2")) != nullptr; }));
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-batch-row-b1")));
  // The answer holds all three lots whatever was asked, and b3 belongs to p2, so it is the sheet
  // itself that leaves out other products.
  EXPECT_FALSE(rig.find(QStringLiteral("inventory-batch-row-b3"))) << "another product's batch";
  // b1 is recalled and shows two flags on the batches tab, but the sheet's rows carry none.
  EXPECT_FALSE(test::findNamed<TokenPill>(rig.find(QStringLiteral("inventory-batch-row-b1")), QStringLiteral("inventory-batch-flag")));

  rig.find<QToolButton>(QStringLiteral("inventory-batches-sheet-close"))->click();
  // A closed sheet may still exist for a while. The wait is for nothing visible, and the second
  // sheet is read through visibleNamed too, so that the first sheet's title cannot be picked up.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("inventory-batches-sheet")).isEmpty(); }));

  // A product without batches.
  auto *other = rig.find<InventoryProductCard>(QStringLiteral("inventory-product-card-p3"));
  other->longPress();
  // None of the sample lots belongs to p3. The answer itself is not empty, so the empty state
  // follows from the filtering by product.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-batches-empty")).isEmpty(); }));
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("inventory-batches-sheet-title")).value(0)->text(), QStringLiteral("Batches for Seclo"));
}

TEST(InventoryManufacturersTabTest, StatusPillsAndGradesByVertical) {
  // The snapshot is written by hand so that it holds a suspended maker, which decides the danger
  // tone, beside a functional one.
  InventorySnapshot snapshot;
  snapshot.manufacturers = {{QStringLiteral("mfr_a"), QStringLiteral("Acme Pharma"), QStringLiteral("B"), inventory::ManufacturerStatus::suspended},
                            {QStringLiteral("mfr_b"), QStringLiteral("Beximco"), QStringLiteral("?"), inventory::ManufacturerStatus::functional}};
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
    InventoryRig rig({.vertical = vertical});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({}));
    rig.open();
    // The tab is built directly because the gadget vertical's home has none; this way the same
    // snapshot can be shown under both verticals. The window is its parent and deletes it.
    auto *tab = new ManufacturersTab(*rig.container, rig.window());
    // Before any snapshot is set the tab already shows its empty state, so it is never blank while
    // the home is still loading.
    EXPECT_TRUE(tab->findChild<QWidget *>(QStringLiteral("inventory-manufacturers-empty")));
    tab->setSnapshot(snapshot);
    EXPECT_EQ(test::findNamed<TokenPill>(tab, QStringLiteral("inventory-manufacturer-status-mfr_a"))->text(), QStringLiteral("Suspended"));
    EXPECT_EQ(test::findNamed<TokenPill>(tab, QStringLiteral("inventory-manufacturer-status-mfr_a"))->look().foreground, ColorToken::danger);
    EXPECT_EQ(test::findNamed<TokenPill>(tab, QStringLiteral("inventory-manufacturer-status-mfr_b"))->text(), QStringLiteral("Functional"));
    QLabel *grade = tab->findChild<QLabel *>(QStringLiteral("inventory-manufacturer-grade-mfr_a"));
    // Grades belong to the pharmacy alone. For the other vertical the label must be missing
    // altogether, even though the snapshot has a grade.
    if (vertical == BusinessVertical::virarozi) {
      ASSERT_TRUE(grade);
      EXPECT_EQ(grade->text(), QStringLiteral("Grade B"));
    } else {
      EXPECT_FALSE(grade);
    }
  }
}

TEST(InventoryManufacturersTabTest, TheHomeHandsThePagesManufacturers) {
  InventoryRig rig;
  Json other = productJson("p2", "Ace", 3);
  // The two products must have different makers; otherwise a tab that showed only the first
  // product's maker would pass as well.
  other["manufacturer"] = "Beximco";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5), other}));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->manufacturersTab()->manufacturers().isEmpty(); }));
  // The tab shows the list controller's own manufacturers and makes no list of its own, so the two
  // must be equal in order as well as in content.
  EXPECT_EQ(screen->manufacturersTab()->manufacturers(), rig.container->notifier(inventoryListControllerProvider).state().manufacturers);
  QStringList names;
  for (const inventory::Manufacturer &maker : screen->manufacturersTab()->manufacturers()) names.append(maker.name);
  EXPECT_TRUE(names.contains(QStringLiteral("Beximco")) && names.contains(QStringLiteral("Square"))) << names.join(u',').toStdString();
  // The answer gives only the maker's name, so the id in the row's object name is made from it:
  // mfr_ and the name in lower case.
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-manufacturer-mfr_beximco")));
}

Branch branchNamed(const char *id, const char *name) {
  Branch b;
  b.id = QString::fromLatin1(id);
  b.name = QString::fromLatin1(name);
  return b;
}

TEST(InventoryNetworkRulesTest, ChipsCoverEveryListedBranchAndEveryRowTheServerSent) {
  NetworkStockItem item;
  // brn_b comes twice, with 5 and then 99, brn_gone is not in the branch list, and brn_a is listed
  // without a row. Each stands for one rule of the merge.
  item.branches = {{QStringLiteral("brn_b"), 5, 0}, {QStringLiteral("brn_gone"), 3, 2}, {QStringLiteral("brn_b"), 99, 0}};
  // Listed branches come first, in the list's order and not the server's, and one without a row
  // gets 0 and 0. Rows of unlisted branches follow. For a repeated branch the first row wins, so
  // brn_b keeps 5; the two are not summed to 104.
  const QList<NetworkBranchChip> listed = networkBranchChips(item, {branchNamed("brn_a", "Uttara"), branchNamed("brn_b", "Dhanmondi")});
  EXPECT_EQ(listed, (QList<NetworkBranchChip>{{QStringLiteral("brn_a"), QStringLiteral("Uttara"), 0, 0},
                                              {QStringLiteral("brn_b"), QStringLiteral("Dhanmondi"), 5, 0},
                                              {QStringLiteral("brn_gone"), QStringLiteral("brn_gone"), 3, 2}}))
      << "an unlisted branch's stock keeps its chip, labelled by its id";
  // A chip is dimmed only when it has nothing on the shelf and nothing on the way.
  EXPECT_TRUE(listed[0].dimmed());
  EXPECT_FALSE(listed[2].dimmed());
  // With no branch list yet, the rows alone make the chips, in the server's order and labelled by
  // id, so stock is shown even before the names arrive.
  EXPECT_EQ(networkBranchChips(item, {}), (QList<NetworkBranchChip>{{QStringLiteral("brn_b"), QStringLiteral("brn_b"), 5, 0},
                                                                    {QStringLiteral("brn_gone"), QStringLiteral("brn_gone"), 3, 2}}));
  const NetworkBranchChip transit{QStringLiteral("x"), QStringLiteral("x"), 0, 3};
  EXPECT_FALSE(transit.dimmed()) << "0 on the shelf with 3 on the way";

  // A negative total counts as out, like 0. The low range runs from 1 to 20, and 21 is the first
  // total that is in stock.
  EXPECT_EQ(networkTotalTone(0), StockTone::out);
  EXPECT_EQ(networkTotalTone(-4), StockTone::out);
  EXPECT_EQ(networkTotalTone(1), StockTone::low);
  EXPECT_EQ(networkTotalTone(20), StockTone::low);
  EXPECT_EQ(networkTotalTone(21), StockTone::inStock);
}

test::LoopbackHttpResponse networkAnswer(const std::vector<Json> &items) {
  Json list = Json::array();
  for (const Json &item : items) list.push_back(item);
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", list}}}});
}

// The total is passed in and not summed from the branches, so a test can give a total without any
// branch rows, as NetworkRig does for p2.
Json networkItem(const char *id, const char *brand, qint64 total, qint64 transit, const Json &branches) {
  return Json{{"product_id", id}, {"brand_name", brand}, {"generic_name", "Paracetamol"}, {"manufacturer", "Square"},
              {"branches", branches}, {"total_stock_qty", total}, {"total_in_transit_qty", transit}};
}

// Every branch made here is active, so the number of entries decides whether the single-branch
// hint is shown.
test::LoopbackHttpResponse branchList(const std::vector<std::pair<const char *, const char *>> &branches) {
  Json items = Json::array();
  for (const auto &[id, name] : branches) items.push_back(Json{{"id", id}, {"name", name}, {"is_active", true}});
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}});
}

// Tells a missing q from an empty one, which queryItemValue alone cannot: it gives an empty text
// for both. An empty search must leave the parameter out.
QString sentQuery(const test::LoopbackHttpRequest &request) {
  return request.query.hasQueryItem(QStringLiteral("q")) ? request.query.queryItemValue(QStringLiteral("q")) : QStringLiteral("<absent>");
}

// The routes are set in the constructor, so they are in place before a test calls open. A test can
// still replace one with route or put a single answer in front of it with enqueue.
struct NetworkRig : InventoryRig {
  explicit NetworkRig(RigOptions options = {}) : InventoryRig(options) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchList({{"brn_main", "Dhanmondi"}}));
    // The two totals, 20 and 21, sit on either side of the limit between low and in stock.
    // brn_main has 0 on hand and 3 on the way, and brn_old holds stock but is not in the branch
    // list; its row also leaves out in_transit_qty.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"),
                 networkAnswer({networkItem("p1", "Napa", 20, 3,
                                            Json::array({Json{{"branch_id", "brn_main"}, {"stock_qty", 0}, {"in_transit_qty", 3}},
                                                         Json{{"branch_id", "brn_old"}, {"stock_qty", 20}}})),
                                networkItem("p2", "Napa Extra", 21, 0, Json::array())}));
  }
  QList<test::LoopbackHttpRequest> networkRequests() const {
    return server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"));
  }
};

TEST(InventoryNetworkTabTest, TheTabAsksOncePerPauseAndNeverWhileHidden) {
  NetworkRig rig;
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
  auto *field = rig.find<QLineEdit>(QStringLiteral("inventory-search-field"));

  // Hidden: typing and pausing asks nothing.
  QTest::keyClicks(field, QStringLiteral(" NaPa "));
  rig.timers.advance(std::chrono::milliseconds(350));
  // The result is not checked here because the searchText expectation below reports a failure with
  // its own message.
  rig.settleUntil([&] { return screen->networkView()->searchText() == QStringLiteral("napa"); });
  // The hidden tab took the text and asks nothing for it.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.networkRequests().isEmpty(); }, 150)) << "the hidden tab asked";
  EXPECT_EQ(rig.networkRequests().size(), 0);
  EXPECT_EQ(screen->networkView()->searchText(), QStringLiteral("napa")) << "the settled text, lower-cased";

  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
  // Showing the tab sends exactly one request, with the text it took while hidden. The user does
  // not have to type again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 1; }));
  EXPECT_EQ(sentQuery(rig.networkRequests()[0]), QStringLiteral("napa"));

  // Shown: each keystroke waits for the pause; one request for the whole word.
  QTest::keyClicks(field, QStringLiteral("ex"));
  rig.timers.advance(std::chrono::milliseconds(200));
  // The second burst comes 200 ms after the first and starts the pause anew. Had it not, the
  // request would go out 150 ms later, well inside the 349 ms that follow.
  QTest::keyClicks(field, QStringLiteral("tra"));
  rig.timers.advance(std::chrono::milliseconds(349));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.networkRequests().size() > 1; }, 150)) << "asked before the pause ended";
  EXPECT_EQ(rig.networkRequests().size(), 1) << "never per keystroke";
  // The last millisecond completes 350 since the final key, so the pause is neither shorter nor
  // longer than that.
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 2; }));
  // The field now holds the first text with its blanks and the new letters after it. The trailing
  // blank of the first typing has become the gap between the words, and only the outer one is
  // trimmed.
  EXPECT_EQ(sentQuery(rig.networkRequests()[1]), QStringLiteral("napa extra"));

  // Back to products and typing again: nothing while hidden.
  screen->tabWidget()->setCurrentIndex(0);
  // The change is made while the tab is hidden and the 400 ms outlast the pause, so the text
  // settles without a request. The request follows when the tab is shown again, without q because
  // the search is empty.
  field->clear();
  rig.timers.advance(std::chrono::milliseconds(400));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.networkRequests().size() > 2; }, 150)) << "the hidden tab asked";
  EXPECT_EQ(rig.networkRequests().size(), 2);
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 3; }));
  EXPECT_EQ(sentQuery(rig.networkRequests()[2]), QStringLiteral("<absent>"));
}

TEST(InventoryNetworkTabTest, RowsShowTotalsChipsTransitAndTheSingleBranchHint) {
  NetworkRig rig;
  InventoryScreen *screen = rig.open();
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-network-row-p2")) != nullptr; }));
  // The row can be there before its chips are complete, so the chip of the unlisted branch gets
  // its own wait.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-network-chip-p1-brn_old")) != nullptr; }));
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-network-single-branch-hint"))) << "one active branch";
  auto *low = rig.find<QuantityBadge>(QStringLiteral("inventory-network-row-p1-total"));
  EXPECT_EQ(low->text(), QStringLiteral("Total 20"));
  EXPECT_EQ(low->tone(), StockTone::low);
  EXPECT_EQ(rig.find<QuantityBadge>(QStringLiteral("inventory-network-row-p2-total"))->tone(), StockTone::inStock);

  QWidget *main = rig.find(QStringLiteral("inventory-network-chip-p1-brn_main"));
  ASSERT_TRUE(main);
  // The chip exposes its look as a dynamic property, so the rule can be checked without comparing
  // colours.
  EXPECT_FALSE(main->property("dimmed").toBool()) << "0 on hand but 3 on the way";
  EXPECT_TRUE(main->findChild<QWidget *>(QStringLiteral("inventory-network-in-transit")));
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-network-row-p1-transit-note")));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("inventory-network-chip-p1-brn_old-qty"))->text(), QStringLiteral("20"))
      << "the unlisted branch keeps its stock on the card";
  // p2 has nothing on the way, so the note must be absent and not show a 0.
  EXPECT_FALSE(rig.find(QStringLiteral("inventory-network-row-p2-transit-note")));
  auto *second = rig.find<LineCappedLabel>(QStringLiteral("inventory-network-row-p1-second"));
  EXPECT_EQ(second->text(), QStringLiteral("Paracetamol")) << "pharmacy shows the generic name";

  // A tap opens the product page.
  QTest::mouseClick(rig.find(QStringLiteral("inventory-network-row-p2")), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/inventory/products/p2"));
}

TEST(InventoryNetworkTabTest, ErrorsRetryAndNoWorkspace) {
  {
    InventoryRig rig({.signedIn = false});
    InventoryScreen *screen = rig.open();
    screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-network-offline")).isEmpty(); }));
    // Counts all requests to the server, not just those for network stock: without a workspace the
    // whole home stays silent.
    EXPECT_EQ(rig.server.requestCount(), 0) << "no workspace, no request";
  }
  NetworkRig rig({.vertical = BusinessVertical::gadget});
  // A queued answer is used once, before the routed one. The first read fails and the retry gets
  // the normal answer, with no route changed in between.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"),
                     test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}}}}));
  InventoryScreen *screen = rig.open();
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-network-error")).isEmpty(); }));
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("inventory-network-error"))->setup().title, QStringLiteral("Couldn't load network stock"));
  rig.find<QPushButton>(QStringLiteral("inventory-network-retry"))->click();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-network-row-p1")) != nullptr; }));
  // One failed read and one retry. A third request would mean that the view asks again by itself
  // after a 500.
  EXPECT_EQ(rig.networkRequests().size(), 2);
  // p1 has both a generic name and a manufacturer in the answer, so the vertical alone decides
  // which one is the second line.
  EXPECT_EQ(rig.find<LineCappedLabel>(QStringLiteral("inventory-network-row-p1-second"))->text(), QStringLiteral("Square"))
      << "outside pharmacy the manufacturer, even with a generic name";
}

TEST(NetworkStockScreenTest, OpensWithTheEmptySearchAndCommitsAfterThePause) {
  NetworkRig rig;
  // Only the first read is answered with an empty list. The later searches get the two products of
  // the route.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"), networkAnswer({}));
  rig.open();
  auto *page = new NetworkStockScreen(*rig.container, rig.router.get(), rig.window());
  rig.window()->setCentralWidget(page);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("inventory-network-empty")).isEmpty(); }));
  // The page reads as soon as it opens, without waiting for any typing, and does so once.
  ASSERT_EQ(rig.networkRequests().size(), 1);
  EXPECT_EQ(sentQuery(rig.networkRequests()[0]), QStringLiteral("<absent>"));
  // With no search text the empty state introduces the page; it does not say that nothing matched.
  EXPECT_EQ(rig.find<EmptyState>(QStringLiteral("inventory-network-empty"))->setup().title, QStringLiteral("See stock across branches"));

  auto *field = rig.find<QLineEdit>(QStringLiteral("network-stock-search-field"));
  QTest::keyClicks(field, QStringLiteral("Na"));
  rig.timers.advance(std::chrono::milliseconds(200));
  QTest::keyClicks(field, QStringLiteral("pa"));
  // This page waits 300 ms, less than the tab's 350. The second burst restarts the pause, so 299
  // ms after it nothing has been sent, although 499 have passed since the first.
  rig.timers.advance(std::chrono::milliseconds(299));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.networkRequests().size() > 1; }, 100)) << "asked before the pause ended";
  EXPECT_EQ(rig.networkRequests().size(), 1);
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 2; }));
  // The text keeps its case here, while the tab sends its search in lower case.
  EXPECT_EQ(sentQuery(rig.networkRequests()[1]), QStringLiteral("Napa"));
  // A trailing blank commits the same trimmed text: nothing new.
  QTest::keyClicks(field, QStringLiteral(" "));
  rig.timers.advance(std::chrono::milliseconds(300));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.networkRequests().size() > 2; }, 150)) << "the same trimmed text was asked again";
  EXPECT_EQ(rig.networkRequests().size(), 2);
  EXPECT_EQ(page->committedText(), QStringLiteral("Napa"));
  // An explicit refresh asks again although the text has not changed; the check for equal text
  // applies only to typing.
  page->refresh();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 3; }));
}

TEST(InventoryUsedStockTest, OnlyGadgetShopsGetTheLinkAndItOpensTheRegister) {
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi}) {
    InventoryRig rig({.vertical = vertical});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Galaxy A15", 2)}));
    rig.open();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
    // Gives the header time to finish, so that an empty list for the pharmacy means no link and
    // not one that is still to come.
    rig.settle(50);
    const QList<QToolButton *> links = rig.visibleNamed<QToolButton>(QStringLiteral("inventory-used-stock-link"));
    if (vertical != BusinessVertical::gadget) {
      EXPECT_TRUE(links.isEmpty());
      // The rest needs the link, which this vertical does not have.
      continue;
    }
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->toolTip(), QStringLiteral("Used / preowned stock"));
    links[0]->click();
    EXPECT_EQ(rig.router->location(), QStringLiteral("/home/inventory/used-stock"));
  }
}

// The catalog sync and the product list read the same path. The sync is told apart by status=all
// in its query, so the tests can count the two separately.
QList<test::LoopbackHttpRequest> catalogPulls(const InventoryRig &rig) {
  QList<test::LoopbackHttpRequest> pulls;
  for (const test::LoopbackHttpRequest &request : rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products"))) {
    if (request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("all")) pulls.append(request);
  }
  return pulls;
}

// Sets the flag only once refresh has run to its end, which lets a test poll for completion while
// it moves the clock. The flag and the screen are held as plain pointers and must outlive the
// task.
QCoro::Task<void> refreshThenMark(InventoryScreen *screen, bool *done) {
  co_await screen->refresh();
  *done = true;
}

// Gives an empty text when no notice is up, so comparing with an empty QString checks that there
// was no message at all. Otherwise the texts of all its labels are joined.
QString noticeText(QWidget *context) {
  QWidget *notice = AppSnackBarMessenger::of(context).currentNotice();
  if (!notice) return {};
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QLatin1Char(' '));
}

TEST(InventoryRefreshTest, F5ReloadsPageOneTheNetworkAndOneForcedPullThenEndsQuietlyOffline) {
  NetworkRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   pageOf({productJson("p1", "Napa", 5), productJson("p2", "Ace", 9)}));
  // An empty list of product units; batchesAnswer serves here because the two answers have the
  // same envelope.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units"), batchesAnswer({}));
  InventoryScreen *screen = rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("inventory-product-card-p2")) != nullptr; }));
  screen->tabWidget()->setCurrentIndex(tabIndexOf(screen, InventoryTab::network));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.networkRequests().size() == 1; }));
  // listRequests also counts the pulls of the sync, since they use the same path. Taking them away
  // leaves the page reads of the list.
  const auto pageOnes = [&] { return int(rig.listRequests().size()) - int(catalogPulls(rig).size()); };
  const int pagesBefore = pageOnes();
  // Opening the home has not pulled the catalog, so a pull counted later is due to the refresh.
  ASSERT_TRUE(catalogPulls(rig).isEmpty());

  QTest::keyClick(screen->tabWidget(), Qt::Key_F5);
  // One key press has to bring three things: a finished sync, a second network read and one more
  // page read. They end in no fixed order, so they are waited for together.
  ASSERT_TRUE(rig.settleUntil([&] {
    return std::holds_alternative<TenantCatalogSyncDone>(rig.container->read(tenantCatalogSyncStatusProvider)) &&
           rig.networkRequests().size() == 2 && pageOnes() == pagesBefore + 1;
  }));
  // Gives a second pull 150 ms to appear, since the count alone could be read too early.
  EXPECT_FALSE(rig.settleUntil([&] { return catalogPulls(rig).size() > 1; }, 150)) << "a second pull";
  EXPECT_EQ(catalogPulls(rig).size(), 1) << "one forced pull, though the mirror was never pulled within a day anyway";
  EXPECT_EQ(rig.listRequests().last().query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));

  // A second refresh forces another pull even though the last one is minutes old.
  screen->tabWidget()->setCurrentIndex(0);
  QTest::keyClick(screen->tabWidget(), Qt::Key_F5);
  ASSERT_TRUE(rig.settleUntil([&] { return catalogPulls(rig).size() == 2; }));

  // Offline: the refresh ends without a message and the list stays, now from the device.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), test::LoopbackHttpResponse::connectionReset());
  // Lets the pull of the second refresh end first, so that the next refresh starts with no sync
  // still running.
  rig.settleUntil([&] { return !std::holds_alternative<TenantCatalogSyncRunning>(rig.container->read(tenantCatalogSyncStatusProvider)); });
  bool finished = false;
  // The task is kept in a variable so that it stays alive while the loop drives it. finished is
  // declared before it and so outlives it.
  QCoro::Task<void> refreshing = refreshThenMark(screen, &finished);
  // The client's retry waits run on the fake timers.
  for (int i = 0; i < 80 && !finished; ++i) {
    rig.timers.advance(std::chrono::seconds(1));
    rig.settle(40);
  }
  ASSERT_TRUE(finished);
  // The result is left unchecked: the expectations that follow test each part alone, so a failure
  // names the part that is missing.
  rig.settleUntil([&] {
    return rig.container->notifier(inventoryListControllerProvider).state().isCached && rig.find(QStringLiteral("inventory-product-card-p1")) &&
           rig.find(QStringLiteral("inventory-product-card-p2"));
  });
  EXPECT_TRUE(rig.container->notifier(inventoryListControllerProvider).state().isCached);
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-product-card-p1")));
  EXPECT_TRUE(rig.find(QStringLiteral("inventory-product-card-p2")));
  // Being offline is shown by the connection pill alone: no error state takes the place of the
  // list and no notice comes up.
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("inventory-error-state")).isEmpty());
  EXPECT_EQ(noticeText(screen), QString());
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("inventory-connection-pill"))->text(), QStringLiteral("Offline · cached"));
}

}  // namespace
}  // namespace tavro::inventory_screen_test
