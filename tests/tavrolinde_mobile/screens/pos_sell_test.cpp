// The sell screen driven as a cashier drives it: gates, the draft, typing and scanning into the cart, the
// layouts, and the cart line's controls, over a real catalog.
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/screens/pos/cart_line_controls.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_search.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/server_time_check.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::pos_sell_test {

// A product with a sellable batch: the catalog that lets the sell layout open.
void seedOpenCatalog(PosSellRig &rig) {
  // Later tests click `pos-product-tile-p-napa` or type `napa`, so this id and name are relied on
  // well beyond this function.
  rig.addProduct(productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 1200, 10));
  rig.addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 100)});
}

// The label that shows: a replaced gate lingers, hidden, until its deferred delete runs.
QString labelText(PosSellRig &rig, const char *name) {
  // With no visible label the result is an empty string, so a caller comparing it with expected
  // text gets an ordinary failure instead of a null dereference.
  auto *label = rig.visible<QLabel>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// Each case runs on a rig of its own, so no earlier clock result or gate carries over. Exactly 300
// seconds still opens the counter, while 359 and 360 block it. The message counts whole minutes
// with the rest dropped: 359 / 60 gives 5, 360 / 60 gives 6, and 420 / 60 gives 7.
TEST(PosSellGates, TheClockBlocksOnlyBeyondFiveMinutes) {
  struct Case {
    const char *what;
    // Negative means the device runs ahead: -360 is a device six minutes ahead of the server, 420
    // one that is seven minutes behind.
    qint64 serverMinusDevice;  // seconds
    const char *gate;
    // Empty where the counter opens, since there is then no clock line to read; the loop tests the
    // first character before comparing.
    const char *line;
  } cases[] = {
      {"5:00 ahead", -300, "sell", ""},
      {"6:00 ahead", -360, "clock", "Device clock is 6 min ahead of the server."},
      {"5:59 ahead", -359, "clock", "Device clock is 5 min ahead of the server."},
      {"7:00 behind", 420, "clock", "Device clock is 7 min behind the server."},
  };
  for (const Case &c : cases) {
    PosSellRig rig;
    seedOpenCatalog(rig);
    rig.setHealthOffset(c.serverMinusDevice);
    rig.openScreen();
    // A check still under way leaves the gate at `sell`, so reading the gate too early would let
    // the 5:00 case pass without its offset having been judged.
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.container->read(serverTimeDeltaProvider).isLoading(); })) << c.what;
    // The provider has its value by now; this gives the screen a turn to act on it before the gate
    // is read.
    rig.settle();
    EXPECT_EQ(rig.screen->gate(), QString::fromLatin1(c.gate)) << c.what;
    if (*c.line) { EXPECT_EQ(labelText(rig, "pos-clock-line"), QString::fromUtf8(c.line)) << c.what; }
  }
}

TEST(PosSellGates, ReCheckLeavesTheBlockOnceTheClockAgrees) {
  PosSellRig rig;
  seedOpenCatalog(rig);
  rig.setHealthOffset(-600);
  rig.openScreen();
  // The block must really be up first. Without this wait the final expectation could be met by the
  // gate the screen shows while its first check is still running.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("clock"); }));
  // The server's time is corrected before the click, so that the check the button starts gets the
  // agreeing answer.
  rig.setHealthOffset(0);
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("pos-clock-recheck")), Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); }));
}

TEST(PosSellGates, WithoutNetworkTheScreenOpens) {
  PosSellRig rig;
  seedOpenCatalog(rig);
  // Port 1 on the loopback address normally has no listener, so requests fail on this machine and
  // the test needs no outside network.
  rig.activate(QStringLiteral("http://127.0.0.1:1"));
  rig.openScreen();
  EXPECT_EQ(rig.screen->gate(), QStringLiteral("sell")) << "a check under way does not block";
  // The client's retries wait on the fake timers.
  for (int i = 0; i < 40 && rig.container->read(serverTimeDeltaProvider).isLoading(); ++i) {
    // Each pass moves the fake clock two seconds and then lets real socket events run. Forty
    // passes bound the wait at 80 fake seconds, so a check that never ends fails the assertion
    // below instead of hanging.
    rig.timers.advance(std::chrono::seconds(2));
    rig.settle(20);
  }
  // The loop can also end by running out of passes. This tells the two endings apart and must come
  // before `value()` is read.
  ASSERT_FALSE(rig.container->read(serverTimeDeltaProvider).isLoading());
  rig.settle();
  // An unreachable server is an ordinary value of the provider, not a clock difference of zero.
  // The screen treats it as no reason to block, unlike a measured difference beyond the limit.
  EXPECT_TRUE(std::holds_alternative<ServerTimeUnavailable>(rig.container->read(serverTimeDeltaProvider).value()));
  EXPECT_EQ(rig.screen->gate(), QStringLiteral("sell"));
}

TEST(PosSellGates, AnEmptyCatalogPullsOnceAndOpensWhenDone) {
  // With zero products the pull ends and the store is still empty. The gate must open on the
  // finished pull, not on the presence of rows, or a new shop would pull again and again.
  for (const int products : {3, 0}) {
    PosSellRig rig;
    rig.server.generate(products, 2);
    rig.openScreen({1200, 760});
    EXPECT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); })) << products;
    // The wait looks for either bad outcome, a second products request or a gate that closes
    // again, and is expected to time out. A passing run therefore spends the whole period here.
    EXPECT_FALSE(rig.settleUntil([&] {
      return rig.server.requestCount(test::CatalogServer::List::products) > 1 || rig.screen->gate() != QLatin1String("sell");
    }, 200)) << "a second pull, " << products;
    EXPECT_EQ(rig.server.requestCount(test::CatalogServer::List::products), 1) << products;
    EXPECT_EQ(rig.screen->gate(), QStringLiteral("sell")) << products;
  }
}

TEST(PosSellGates, TheGateShowsTheRunningCounts) {
  PosSellRig rig;
  // The status is set before the screen opens, so the screen meets a pull that is already running
  // and has to show its counts instead of starting one.
  rig.container->set(tenantCatalogSyncStatusProvider, TenantCatalogSyncRunning{120, 340});
  // Every page request would hang, so no finished or failed pull can replace the 120 and 340 while
  // the labels are read.
  rig.server.setHook([](const test::CatalogServer::PageRequest &) -> std::optional<test::LoopbackHttpResponse> {
    return test::LoopbackHttpResponse::stalled();
  });
  rig.openScreen();
  ASSERT_EQ(rig.screen->gate(), QStringLiteral("catalog"));
  EXPECT_EQ(labelText(rig, "pos-catalog-title"), QStringLiteral("Syncing your catalog…"));
  EXPECT_EQ(labelText(rig, "pos-catalog-line"), QStringLiteral("120 products • 340 batches"));
  // Opening the page during a pull must not start another beside it.
  EXPECT_EQ(rig.server.requestCount(test::CatalogServer::List::products), 0) << "a running status asks for no pull";
}

// Signed out and in again, the mirror was emptied and fills anew: products come before their batches, so the
// counter waits for the pull to finish once rather than answer every scan with "no sellable batches".
TEST(PosSellGates, ProductsOfAPullThatHasNotFinishedKeepTheGateWhileItRuns) {
  // Both passes store the same product and the same running status; they differ in the recorded
  // time of a finished pull. With that time the counter stays open during the new pull, without it
  // the gate holds.
  for (const bool pulledBefore : {false, true}) {
    PosSellRig rig;
    // A product with no batch is the state in the middle of a first pull: there is a row to show,
    // but nothing that can be sold.
    rig.addProduct(productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000));
    // A pull under way names its workspace too; a finished one adds its time.
    rig.db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"),
                     QString::fromLatin1(kCatalogLastWorkspaceKey), QString::fromLatin1(PosSellRig::kSlug));
    // The value is a time in milliseconds stored as text. What matters to this test is that the
    // key exists, as that marks an earlier pull as finished.
    if (pulledBefore) {
      rig.db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, '1700000000000')"),
                       QString::fromLatin1(kCatalogSyncedAtKey));
    }
    rig.container->set(tenantCatalogSyncStatusProvider, TenantCatalogSyncRunning{1, 0});
    // A request from the screen itself gets no answer, so the gate follows the status set by hand.
    rig.server.setHook([](const test::CatalogServer::PageRequest &) -> std::optional<test::LoopbackHttpResponse> {
      return test::LoopbackHttpResponse::stalled();
    });
    rig.openScreen();
    EXPECT_EQ(rig.screen->gate(), pulledBefore ? QStringLiteral("sell") : QStringLiteral("catalog")) << pulledBefore;
    // The counter is already open in this pass, so there is no gate text to read and no finish to
    // wait for.
    if (pulledBefore) continue;
    EXPECT_EQ(labelText(rig, "pos-catalog-line"), QStringLiteral("1 products • 0 batches"));
    // No batch is written here and the store still holds one product alone, so what opens the gate
    // is the end of the pull and not stock arriving.
    rig.container->set(tenantCatalogSyncStatusProvider, TenantCatalogSyncDone{false});
    EXPECT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); })) << "the finished pull opens it";
  }
}

TEST(PosSellGates, AFailedFirstPullWaitsForRetry) {
  PosSellRig rig;
  rig.server.generate(2, 1);
  // Product pages fail while the other lists are answered as usual, so the pull breaks at the
  // products.
  rig.server.setHook([](const test::CatalogServer::PageRequest &page) -> std::optional<test::LoopbackHttpResponse> {
    if (page.list == test::CatalogServer::List::products) return test::LoopbackHttpResponse::json(500, "{}");
    return std::nullopt;
  });
  rig.openScreen();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QPushButton>(QStringLiteral("pos-catalog-retry")) != nullptr; }));
  EXPECT_EQ(labelText(rig, "pos-catalog-title"), QStringLiteral("Sync failed"));
  // The failure's own words in the small size of the page, in a monospace face.
  const QFont raw = rig.visible<LineCappedLabel>(QStringLiteral("pos-catalog-raw"))->font();
  EXPECT_EQ(raw.styleHint(), QFont::Monospace);
  EXPECT_EQ(raw.pixelSize(), kitFont(kitTextTheme().bodySmall).pixelSize());
  // The count is taken as it stands, not compared with 1, because the client may repeat a failed
  // request within one pull. The checks below care about what comes after the failure was shown.
  const int afterFailure = rig.server.requestCount(test::CatalogServer::List::products);
  // Expected to time out: for the length of the wait no request may arrive without the cashier
  // asking for it.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(test::CatalogServer::List::products) > afterFailure; }, 300))
      << "a second pull by itself";
  EXPECT_EQ(rig.server.requestCount(test::CatalogServer::List::products), afterFailure) << "no second pull by itself";
  // An empty hook gives the server back its normal answers. It has to be cleared before the click,
  // or the retry would meet the same 500.
  rig.server.setHook({});
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("pos-catalog-retry")), Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); }));
  // The gate could not have opened from stored data alone; a higher count shows that the click
  // really went to the server.
  EXPECT_GT(rig.server.requestCount(test::CatalogServer::List::products), afterFailure);
}

// A failure's own text is shown whole when short and on two lines ending in an ellipsis when long, each line
// drawn in full: the gate's box takes the height of the lines it shows.
TEST(PosSellGates, TheFailuresOwnTextTakesAtMostTwoWholeLines) {
  const QString shortText = QStringLiteral("HTTP 503 from /api/products");
  const QString longText = QStringLiteral("HTTP 503 from /api/products?page=3&limit=500 (upstream timed out after 30 "
                                          "seconds while the catalogue service restarted its second worker pool)");
  // The two messages cover both sides of the limit: the first fits on one line, the second needs
  // more than two at this window size.
  for (const QString &message : {shortText, longText}) {
    PosSellRig rig;
    // A pull that finished or failed by itself would replace the message under test, so its
    // requests are left hanging.
    rig.server.setHook([](const auto &) -> std::optional<test::LoopbackHttpResponse> { return test::LoopbackHttpResponse::stalled(); });
    rig.container->set(tenantCatalogSyncStatusProvider, TenantCatalogSyncFailed{message, QStringLiteral("server")});
    rig.openScreen({1000, 640});
    auto *raw = rig.visible<LineCappedLabel>(QStringLiteral("pos-catalog-raw"));
    ASSERT_NE(raw, nullptr) << message.toStdString();
    const QStringList lines = raw->shownLines();
    if (message == shortText) {
      // A text that fits is shown as it is, with no ellipsis and no second line.
      EXPECT_EQ(lines, QStringList{shortText});
    } else {
      ASSERT_EQ(lines.size(), 2);
      // U+2026 is the single ellipsis character; three full stops would not pass.
      EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    }
    // Each line is measured in the label's own font, so a line wider than the label, which would
    // be cut at the side, fails here.
    for (const QString &line : lines) EXPECT_LE(raw->fontMetrics().horizontalAdvance(line), raw->width()) << line.toStdString();
    // The height needed depends on the width the layout gave the label. A smaller height would cut
    // the lower line even though `shownLines()` lists it.
    EXPECT_GE(raw->height(), raw->heightForWidth(raw->width())) << "the lines are cut";
  }
}

// The shared medicine catalogue's reference rows share the products table, but the counter never sells
// them: with only those stored and the workspace's own pull failed, the gate stays with its Retry.
TEST(PosSellGates, CatalogueReferenceRowsAloneKeepTheGate) {
  PosSellRig rig;
  // The row has a name and a price like a normal product; `is_catalog_ref` set to 1 is what keeps
  // it from counting. A check for any row in `products` would open the counter here with nothing
  // to sell.
  rig.db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, is_local, "
                                  "is_catalog_ref, updated_at) VALUES ('cat_000001', 'cat_000001', 'Napa 500 mg', 250, "
                                  "250, 0, 1, '2026-01-15T06:00:00.000Z')"));
  rig.container->set(tenantCatalogSyncStatusProvider,
                     TenantCatalogSyncFailed{QStringLiteral("products page=1 failed: exploded"), QStringLiteral("server_error")});
  rig.openScreen();
  EXPECT_EQ(rig.screen->gate(), QStringLiteral("catalog"));
  EXPECT_NE(rig.find<QPushButton>(QStringLiteral("pos-catalog-retry")), nullptr);
}

TEST(PosSellDraft, LinesAndPaymentComeBackOnANewScreenAndAGoneProductReadsRemoved) {
  // Declared before both rigs, so it is destroyed after them and the folder is removed once
  // neither has the database file open.
  QTemporaryDir shared;
  const QString file = shared.path() + QStringLiteral("/pos.sqlite3");
  {
    // The inner block ends this rig before the second one opens the same file. What the second
    // shows must therefore have come from the file and not from state kept in memory.
    PosSellRig rig(BusinessVertical::virarozi, file);
    rig.addProducts({productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000),
                     productItem(QStringLiteral("p2"), QStringLiteral("Beta"), 2000),
                     productItem(QStringLiteral("p3"), QStringLiteral("Gamma"), 3000)});
    rig.addBatches({batchItem(QStringLiteral("b1"), QStringLiteral("p1"), 10), batchItem(QStringLiteral("b2"), QStringLiteral("p2"), 10),
                    batchItem(QStringLiteral("b3"), QStringLiteral("p3"), 10)});
    rig.openScreen();
    for (const char *name : {"p1", "p2", "p3"}) {
      QTest::mouseClick(rig.find(QStringLiteral("pos-product-tile-") + QLatin1String(name)), Qt::LeftButton);
      // The screen gets a turn between clicks, so the lines enter the cart in click order, which
      // the list of names further down depends on.
      rig.settle(30);
    }
    ASSERT_EQ(rig.cart().lineCount(), 3);
    // A payment lives in a provider of its own beside the cart, so it is a separate part of what
    // has to be restored.
    rig.container->notifier(posPaymentsProvider).add(Payment{PaymentKind::bkash, Money(700), std::nullopt, QStringLiteral("TX1")});
    // Going to the background comes first and closing second, the order in which a phone usually
    // puts an app away.
    rig.screen->onApplicationStateChanged(Qt::ApplicationHidden);
    rig.closeScreen();
    // The product leaves the shop's catalog (archived rows are gone for the counter); its batch stays.
    rig.db().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE id = 'p2'"));
  }
  PosSellRig again(BusinessVertical::virarozi, file);
  again.openScreen();
  again.settle();
  const Cart cart = again.cart();
  ASSERT_EQ(cart.lineCount(), 3);
  QStringList names;
  for (const CartLine &line : cart.lines) names.append(line.product.name);
  // The archived product keeps its place in the middle. Dropping the line would change the
  // customer's cart without a word, so it stays with a placeholder for its name.
  EXPECT_EQ(names, (QStringList{"Alpha", "(removed)", "Gamma"}));
  // The price survives although the product can no longer be read by the counter: 2000 is the
  // amount Beta had when it was added.
  EXPECT_EQ(cart.lines.at(1).unitPrice.minor(), 2000);
  const QList<Payment> payments = again.container->read(posPaymentsProvider);
  ASSERT_EQ(payments.size(), 1);
  EXPECT_EQ(payments.first().txnRef, QStringLiteral("TX1"));
}

TEST(PosSellSearch, TypingFiltersAfterTheQuietPeriodAndATileAddsOnePack) {
  PosSellRig rig;
  rig.addProducts({productItem(QStringLiteral("p-amox"), QStringLiteral("Amoxicillin 500"), 1500, 10),
                   productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 1200, 10)});
  rig.addBatches({batchItem(QStringLiteral("b-amox"), QStringLiteral("p-amox"), 100)});
  rig.openScreen();
  ASSERT_TRUE(rig.search()->hasFocus());
  // The keys come 120 ms apart, less than the 250 ms advanced below, so each key restarts the wait
  // before it can run out. The list is still unfiltered after the fourth.
  rig.typeKeys(QStringLiteral("amox"), 120);
  rig.settle();
  EXPECT_NE(rig.find(QStringLiteral("pos-product-tile-p-napa")), nullptr) << "nothing filtered before the quiet period";
  rig.timers.advance(std::chrono::milliseconds(250));
  rig.settle();
  EXPECT_EQ(rig.find(QStringLiteral("pos-product-tile-p-napa")), nullptr);
  auto *title = rig.find<HighlightedText>(QStringLiteral("pos-tile-title-p-amox"));
  ASSERT_NE(title, nullptr);
  // The typed text is lower case, yet the span reads `Amox`: the pieces are cut from the product's
  // name, and joined together they give that name back.
  const QList<HighlightSpan> expected{{QStringLiteral("Amox"), true}, {QStringLiteral("icillin 500"), false}};
  EXPECT_EQ(title->spans(), expected);
  QTest::mouseClick(rig.find(QStringLiteral("pos-product-tile-p-amox")), Qt::LeftButton);
  rig.settle();
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().qty, 1);
  EXPECT_EQ(rig.cart().lines.first().batch.id, QStringLiteral("b-amox"));
  // The click must not leave the focus on the tile, or the next scan's keys would miss the search
  // box.
  EXPECT_TRUE(rig.search()->hasFocus());
}

TEST(PosSellSearch, HighlightNeedsTwoCharactersAndKeepsTheTextsCase) {
  // The single letter does occur in the name, so the missing highlight comes from the length rule
  // and not from a failed match.
  EXPECT_EQ(highlightSpans(QStringLiteral("a"), QStringLiteral("Amoxicillin")), (QList<HighlightSpan>{{QStringLiteral("Amoxicillin"), false}}));
  // The spaces are trimmed and case is ignored when matching, then the text is cut in three:
  // `Amoxi`, the match `cill`, and `in`.
  EXPECT_EQ(highlightSpans(QStringLiteral(" CILL "), QStringLiteral("Amoxicillin")),
            (QList<HighlightSpan>{{QStringLiteral("Amoxi"), false}, {QStringLiteral("cill"), true}, {QStringLiteral("in"), false}}));
  EXPECT_EQ(highlightSpans(QStringLiteral("zz"), QStringLiteral("Napa")), (QList<HighlightSpan>{{QStringLiteral("Napa"), false}}));
}

TEST(PosSellSearch, EnterOnATypedWordAddsTheTopMatchAndNothingWithoutResults) {
  PosSellRig rig;
  seedOpenCatalog(rig);
  rig.openScreen();
  // At 150 ms a key this passes for typing, so Enter goes to the search results and not to the
  // scan lookup.
  rig.typeKeys(QStringLiteral("qqqq"), 150);
  rig.pressEnter();
  EXPECT_EQ(rig.cart().lineCount(), 0);
  EXPECT_EQ(rig.search()->text(), QStringLiteral("qqqq")) << "the text stays";
  // Without this the next word would be added to the old one and the box would hold `qqqqnapa`.
  rig.search()->clear();
  rig.typeKeys(QStringLiteral("napa"), 150);
  rig.pressEnter();
  ASSERT_EQ(rig.cart().lineCount(), 1);
  // A successful Enter empties the box for the next item, unlike the one without results above,
  // which keeps the text for correcting.
  EXPECT_EQ(rig.search()->text(), QString());
  EXPECT_TRUE(rig.search()->hasFocus());
}

TEST(PosSellLayout, TabsBelow720AndTwoPanesFrom720) {
  // The two widths are the last of the tab layout and the first of the two panes, so a limit moved
  // by one pixel fails.
  for (const int width : {719, 720}) {
    PosSellRig rig;
    seedOpenCatalog(rig);
    rig.openScreen({width, 700});
    // Both arrangements can be found at either width, the unused one hidden; this is why
    // visibility is tested and not existence.
    auto *tabs = rig.find<QTabWidget>(QStringLiteral("pos-phone-tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->isVisible(), width < 720) << width;
    EXPECT_EQ(rig.find(QStringLiteral("pos-two-panes"))->isVisible(), width >= 720) << width;
    if (width < 720) {
      EXPECT_EQ(tabs->tabText(0), QStringLiteral("Products"));
      EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cart (0)"));
      QTest::mouseClick(rig.find(QStringLiteral("pos-product-tile-p-napa")), Qt::LeftButton);
      rig.settle();
      EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cart (1)"));
      EXPECT_EQ(tabs->currentIndex(), 0) << "a cart change does not switch tabs";
      // The tabs follow a switch of the language while the page is open.
      const QLocale saved;
      setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
      rig.settle();
      EXPECT_EQ(tabs->tabText(0), QStringLiteral("পণ্য"));
      // The label is translated, but the count keeps its Latin digit.
      EXPECT_EQ(tabs->tabText(1), QStringLiteral("কার্ট (1)"));
      // The locale belongs to the whole process. Left in Bengali, it would break later tests that
      // compare English text.
      setAppLocale(saved);
      rig.settle();
      EXPECT_EQ(tabs->tabText(0), QStringLiteral("Products"));
    }
  }
}

// Narrowed from the two panes to a phone's width at once (a window snapped to a corner), the window takes the
// width it is given: the two panes' own minimum, which a cart's lines make wider than a phone, must not hold it.
TEST(PosSellLayout, AWideWindowNarrowedAtOnceTakesThePhoneWidth) {
  PosSellRig rig;
  seedOpenCatalog(rig);
  rig.openScreen({1280, 700});
  QTest::mouseClick(rig.find(QStringLiteral("pos-product-tile-p-napa")), Qt::LeftButton);
  rig.settle();
  // The line in the cart is what widens the panes' minimum, so without it the resize below would
  // not test anything difficult.
  ASSERT_EQ(rig.cart().lineCount(), 1);
  ASSERT_TRUE(rig.find(QStringLiteral("pos-two-panes"))->isVisible());
  // One step from 1280 to 360, with no width between them at which the layout could have changed
  // over first.
  rig.window()->resize(360, 700);
  rig.settle();
  EXPECT_EQ(rig.window()->width(), 360);
  EXPECT_TRUE(rig.find<QTabWidget>(QStringLiteral("pos-phone-tabs"))->isVisible());
}

// A gate that takes the place of the sell layout deletes its panes: a resize across 720 while the gate shows
// must not reach them, and the layout built again afterwards takes the new width.
TEST(PosSellLayout, AResizeWhileAGateShowsLeavesTheGoneLayoutAlone) {
  PosSellRig rig;
  seedOpenCatalog(rig);
  rig.openScreen({800, 700});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); }));
  // The new offset has no effect until the provider is asked again; the invalidation that follows
  // makes the gate appear over a layout already built.
  rig.setHealthOffset(-600);
  rig.container->invalidate(serverTimeDeltaProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("clock"); }));
  // The replaced panes go by a deferred delete, so this turn of the event loop lets them really
  // disappear before the window is resized.
  rig.settle();
  // From 800 to 700 the width crosses the limit of 720, the point at which the screen would
  // otherwise swap its panes.
  rig.window()->resize(700, 700);
  rig.settle();
  rig.setHealthOffset(0);
  rig.container->invalidate(serverTimeDeltaProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->gate() == QLatin1String("sell"); }));
  auto *tabs = rig.find<QTabWidget>(QStringLiteral("pos-phone-tabs"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_TRUE(tabs->isVisible());
  // The rebuilt layout has its Products and Cart tabs again, neither lost nor added a second time.
  EXPECT_EQ(tabs->count(), 2);
}

// The EAN-13 check digit of twelve digits.
QChar ean13Check(const QString &twelve) {
  int sum = 0;
  // Weights run 1, 3, 1, 3 from the left. For 201234501500 the digits of weight 1 add up to 12 and
  // those of weight 3 to 11, so the sum is 12 + 33 = 45. The string must hold at least twelve
  // characters, all of them digits.
  for (int i = 0; i < 12; ++i) sum += (twelve.at(i).unicode() - u'0') * (i % 2 ? 3 : 1);
  // A sum of 45 gives 10 - 5 = 5. The outer remainder is for sums that are multiples of ten, where
  // 10 - 0 would otherwise step past the digit 9.
  return QChar(u'0' + (10 - sum % 10) % 10);
}

struct ScanCase {
  const char *what;
  BusinessVertical vertical;
  // Runs after `seedOpenCatalog`, so it adds to a catalogue that already lets the counter open.
  std::function<void(PosSellRig &)> seed;
  QString code;
  // The pace is part of the case: the same thirteen digits are a scan at 20 ms and typing at 300
  // ms.
  int msPerKey;
  // Checked after Enter.
  std::function<void(PosSellRig &)> expect;
};

Json barcoded(const char *id, const char *name, qint64 price, const char *barcode) {
  Json item = productItem(QString::fromLatin1(id), QString::fromLatin1(name), price);
  item["barcode"] = barcode;
  return item;
}

void expectOneLine(PosSellRig &rig, const char *what, const char *productId, qint64 unitPrice, const char *batchId = nullptr) {
  const Cart cart = rig.cart();
  // A failed assertion leaves this helper alone, not the calling test. It stands first because
  // `first()` below needs a list that is not empty.
  ASSERT_EQ(cart.lineCount(), 1) << what;
  EXPECT_EQ(cart.lines.first().product.id, QString::fromLatin1(productId)) << what;
  EXPECT_EQ(cart.lines.first().unitPrice.minor(), unitPrice) << what;
  // Null leaves the batch unchecked, for cases that are about finding the product and for phones,
  // which are identified by their unit.
  if (batchId) { EXPECT_EQ(cart.lines.first().batch.id, QString::fromLatin1(batchId)) << what; }
}

void seedBarcoded(PosSellRig &rig) {
  Json shortCode = productItem(QStringLiteral("p-short"), QStringLiteral("Short code item"), 900);
  shortCode["sku"] = "AB12";
  // The barcode's digits also stand in the name, so when typed slowly they can be found there by
  // the ordinary search.
  rig.addProducts({barcoded("p-ean", "Biscuit 8901234567897 pack", 4500, "8901234567897"), shortCode});
  rig.addBatches({batchItem(QStringLiteral("b-ean"), QStringLiteral("p-ean"), 50),
                  batchItem(QStringLiteral("b-short"), QStringLiteral("p-short"), 50)});
}

void seedPhones(PosSellRig &rig) {
  Json phone = productItem(QStringLiteral("p-phone"), QStringLiteral("Phone X"), 3'000'000);
  // Serialized stock is sold by the single handset, so this product gets units where the others
  // get batches.
  phone["inventory_mode"] = "serialized";
  rig.addProduct(phone);
  // Two handsets of one model, one of them already sold: a scan has to judge the unit and not just
  // the model.
  rig.addUnits({unitItem(QStringLiteral("u-in"), QStringLiteral("p-phone"), QStringLiteral("SN-IN"), QStringLiteral("356938035643809")),
                unitItem(QStringLiteral("u-sold"), QStringLiteral("p-phone"), QStringLiteral("SN-SOLD"), QStringLiteral("356938035643817"), "sold")});
}

// A dual-SIM handset: both IMEIs on its box.
void seedDualSim(PosSellRig &rig) {
  Json phone = productItem(QStringLiteral("p-phone"), QStringLiteral("Phone X"), 3'000'000);
  phone["inventory_mode"] = "serialized";
  rig.addProduct(phone);
  // The serial number is left empty, so the two IMEIs are what identifies this handset.
  Json dual = unitItem(QStringLiteral("u-dual"), QStringLiteral("p-phone"), QString(), QStringLiteral("356938035643809"));
  dual["imei2"] = "356938035643817";
  rig.addUnits({dual});
}

void seedLabelled(PosSellRig &rig) {
  rig.addProduct(productItem(QStringLiteral("p-lab"), QStringLiteral("Labelled syrup"), 800));
  Json recalled = batchItem(QStringLiteral("b-recalled"), QStringLiteral("p-lab"), 30, "2026-03-31");
  recalled["is_recalled"] = true;
  // One product with an expired, a recalled and a good batch. The labels name one of the first
  // two, and the sale must still end on `b-good`.
  rig.addBatches({batchItem(QStringLiteral("b-expired"), QStringLiteral("p-lab"), 30, "2024-12-31"), recalled,
                  batchItem(QStringLiteral("b-good"), QStringLiteral("p-lab"), 30, "2027-01-31")});
}

// A phone received on this device whose stock-in has not reached the server: only its queued row names it.
void seedPhonesWithAQueuedStockIn(PosSellRig &rig) {
  // The model `p-phone` has to exist already, because the queued row refers to it by id.
  seedPhones(rig);
  Json fields{{"model_id", "p-phone"}, {"imei", "352099001761481"}, {"selling_price_minor", 3'000'000}};
  // The stock-in goes in through the outbox writer and no unit is added to the store, so a search
  // of the units alone would not find this IMEI.
  rig.container->read(outboxWriterProvider)
      ->enqueue(QStringLiteral("product_unit.new_receive"), Json{{"product_unit_id", "pun_q1"}, {"fields", fields}},
                QString::fromLatin1(PosSellRig::kSlug));
}

const QString kPriceLabel = [] {
  // The five digits after the leading 20 are 12345, the barcode `seedScaleProduct` gives the rice.
  // With its check digit the whole label reads 2012345015005.
  const QString twelve = QStringLiteral("201234501500");
  return twelve + ean13Check(twelve);
}();

void seedScaleProduct(PosSellRig &rig) {
  // The plain price is zero because the rice is sold by weight at a price per kilogram. It gets no
  // batch, so the test can see that the label led to the right product without a line being added.
  Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("Miniket rice"), 0);
  rice["sold_by"] = "weight";
  rice["weight_uom"] = "kg";
  rice["price_per_uom_minor"] = 6000;
  rice["barcode"] = "12345";
  rig.addProduct(rice);
}

int groceryLookups(PosSellRig &rig) {
  int count = 0;
  for (const auto &request : rig.server.http().requests()) {
    // Comparing the start of the path counts a lookup whatever query string follows it.
    if (request.path.startsWith(QStringLiteral("/api/grocery-catalog/lookup"))) ++count;
  }
  return count;
}

void dismissLearnSheet(PosSellRig &rig) {
  auto *cancel = rig.find<QPushButton>(QStringLiteral("learn-barcode-cancel"));
  ASSERT_NE(cancel, nullptr) << "the learn-barcode sheet is open";
  QTest::mouseClick(cancel, Qt::LeftButton);
  // The sheet needs time to close before the caller looks at the search box again.
  rig.settle(200);
}

TEST(PosSellScan, EachCodeEndsAsItsLineOrItsMessage) {
  const ScanCase cases[] = {
      {"13-digit burst", BusinessVertical::virarozi, seedBarcoded, QStringLiteral("8901234567897"), 20,
       [](PosSellRig &rig) { expectOneLine(rig, "13-digit burst", "p-ean", 4500, "b-ean"); }},
      {"the same digits slowly", BusinessVertical::virarozi, seedBarcoded, QStringLiteral("8901234567897"), 300,
       [](PosSellRig &rig) { expectOneLine(rig, "slow digits", "p-ean", 4500); }},
      {"4-character burst", BusinessVertical::virarozi, seedBarcoded, QStringLiteral("AB12"), 30,
       [](PosSellRig &rig) { expectOneLine(rig, "4-character burst", "p-short", 900); }},
      {"3 characters are no scan", BusinessVertical::virarozi, seedBarcoded, QStringLiteral("AB1"), 10,
       [](PosSellRig &rig) {
         // At 10 ms a key this is faster than the other bursts, so it is the length that keeps it
         // from being a scan; four characters are enough in the case before.
         EXPECT_EQ(rig.cart().lineCount(), 0);
         EXPECT_EQ(rig.search()->text(), QStringLiteral("AB1"));
       }},
      {"in-stock IMEI", BusinessVertical::gadget, seedPhones, QStringLiteral("356938035643809"), 20,
       [](PosSellRig &rig) {
         // The product is listed at 3,000,000, so a price of 2,500,000 shows that the line was not
         // priced from the model.
         expectOneLine(rig, "in-stock IMEI", "p-phone", 2'500'000);
         EXPECT_EQ(rig.cart().lines.first().unitId, QStringLiteral("u-in"));
       }},
      {"sold IMEI", BusinessVertical::gadget, seedPhones, QStringLiteral("356938035643817"), 20,
       [](PosSellRig &rig) {
         EXPECT_EQ(rig.cart().lineCount(), 0);
         EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-unit-refusal-notSellable-snackbar"));
       }},
      {"expired label", BusinessVertical::virarozi, seedLabelled, QStringLiteral("pos1|b|p-lab:b-expired"), 20,
       [](PosSellRig &rig) { expectOneLine(rig, "expired label", "p-lab", 800, "b-good"); }},
      {"recalled label", BusinessVertical::virarozi, seedLabelled, QStringLiteral("pos1|b|p-lab:b-recalled"), 20,
       [](PosSellRig &rig) {
         // The sale goes on from the good batch, but a recall also raises a notice, so that the
         // cashier knows the pack in hand is not to be sold.
         expectOneLine(rig, "recalled label", "p-lab", 800, "b-good");
         EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-recalled-batch-snackbar"));
       }},
      {"a product label's QR names the product by its id", BusinessVertical::virarozi, seedLabelled,
       QStringLiteral("pos1|p|p-lab"), 20, [](PosSellRig &rig) { expectOneLine(rig, "product label", "p-lab", 800, "b-good"); }},
      {"a dual-SIM handset by its second IMEI", BusinessVertical::gadget, seedDualSim, QStringLiteral("356938035643817"), 20,
       [](PosSellRig &rig) {
         expectOneLine(rig, "second IMEI", "p-phone", 2'500'000);
         EXPECT_EQ(rig.cart().lines.first().unitId, QStringLiteral("u-dual"));
       }},
      {"a dual-SIM handset's unit label", BusinessVertical::gadget, seedDualSim, QStringLiteral("pos1|u|356938035643817"), 20,
       [](PosSellRig &rig) { EXPECT_EQ(rig.cart().lines.value(0).unitId, QStringLiteral("u-dual")); }},
      {"(01) GTIN with a leading 0", BusinessVertical::virarozi, seedBarcoded, QStringLiteral("(01)08901234567897"), 20,
       [](PosSellRig &rig) { expectOneLine(rig, "(01) GTIN", "p-ean", 4500); }},
      {"price label without a sellable batch", BusinessVertical::supermarket, seedScaleProduct, kPriceLabel, 20,
       [](PosSellRig &rig) {
         EXPECT_EQ(rig.cart().lineCount(), 0);
         EXPECT_EQ(rig.snackText(), QStringLiteral("Miniket rice has no sellable batches in stock"));
         // The label was understood on the device, so running out of stock must not send it on as
         // an unknown barcode.
         EXPECT_EQ(groceryLookups(rig), 0);
       }},
      {"a bad check digit goes to the catalogue", BusinessVertical::supermarket, seedScaleProduct,
       kPriceLabel.left(12) + QChar(u'0' + (kPriceLabel.at(12).unicode() - u'0' + 1) % 10), 20,
       [](PosSellRig &rig) {
         // The last digit is raised by one, from 5 to 6, so the code no longer passes as a price
         // label. It is looked up once as an ordinary barcode, and the 404 leads to the learn
         // sheet.
         EXPECT_EQ(groceryLookups(rig), 1);
         dismissLearnSheet(rig);
       }},
      {"an IMEI waiting in a queued stock-in", BusinessVertical::gadget, seedPhonesWithAQueuedStockIn, QStringLiteral("352099001761481"), 20,
       [](PosSellRig &rig) {
         EXPECT_EQ(rig.cart().lineCount(), 0);
         // Learning the number as a barcode would tie one handset's identity to a whole product.
         EXPECT_EQ(rig.find(QStringLiteral("learn-barcode-sheet")), nullptr) << "an IMEI is never offered as a barcode";
         EXPECT_EQ(rig.snackText(),
                   QStringLiteral("IMEI 352099001761481 is waiting in a stock-in that has not synced yet. Sell it once the stock-in is sent."));
       }},
      {"an IMEI this shop has never received", BusinessVertical::gadget, seedPhones, QStringLiteral("867530900000017"), 20,
       [](PosSellRig &rig) {
         // The IMEI has to pass its Luhn check to get this message: 867530900000017 sums to 40, a
         // multiple of ten. The next case ends in 8, sums to 41, and is treated as a barcode.
         EXPECT_EQ(rig.cart().lineCount(), 0);
         EXPECT_EQ(rig.find(QStringLiteral("learn-barcode-sheet")), nullptr) << "an IMEI is never offered as a barcode";
         EXPECT_EQ(rig.snackText(), QStringLiteral("IMEI 867530900000017 is not in stock here. Receive the handset through stock-in first."));
       }},
      {"fifteen digits failing the check are a barcode", BusinessVertical::gadget, seedPhones, QStringLiteral("867530900000018"), 20,
       [](PosSellRig &rig) { dismissLearnSheet(rig); }},
      {"a gadget shop never asks the catalogue", BusinessVertical::gadget, seedPhones, QStringLiteral("4006381333931"), 20,
       [](PosSellRig &rig) {
         EXPECT_EQ(groceryLookups(rig), 0);
         dismissLearnSheet(rig);
         // Cancelling the sheet leaves the code in the search box, so the cashier can go on
         // looking for the item without scanning again.
         EXPECT_EQ(rig.search()->text(), QStringLiteral("4006381333931"));
       }},
  };
  for (const ScanCase &c : cases) {
    PosSellRig rig(c.vertical);
    // Its product and batch open the counter even for cases whose own seed has nothing in stock,
    // such as the rice.
    seedOpenCatalog(rig);
    c.seed(rig);
    rig.signIn();
    // Unless a case is resolved on the device, the catalogue answers that it does not know the
    // code, which sends the scan on to the learn sheet.
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/lookup"),
                            test::LoopbackHttpResponse::json(404, R"({"error":{"code":"not_found"}})"));
    rig.openScreen();
    rig.scan(c.code, c.msPerKey);
    // A lookup goes over a real loopback connection, so its answer and the sheet that follows need
    // this time to arrive.
    rig.settle(150);
    // Names the case in failures from inside the lambdas, several of which do not print it
    // themselves.
    SCOPED_TRACE(c.what);
    c.expect(rig);
    // The next scan must have somewhere to go: the search box has the focus, unless a learn sheet
    // is still open over it.
    EXPECT_TRUE(rig.search()->hasFocus() || rig.find(QStringLiteral("learn-barcode-cancel"))) << c.what;
  }
}

// Something typed into the box, a pause, then a scan: the part that came at scanner speed is the code, and
// what was typed before it neither joins the code nor keeps it from being added.
TEST(PosSellScan, AScanAfterTypedTextIsThePartThatCameAtScannerSpeed) {
  const struct {
    const char *typed;
    int pauseMs;
    const char *code;
    const char *product;
    qint64 price;
  } cases[] = {
      {"2", 1500, "8901234567897", "p-ean", 4500},
      {"na", 900, "8901234567897", "p-ean", 4500},
      {"na", 900, "AB12", "p-short", 900},
  };
  for (const auto &c : cases) {
    // Kept in a named string because `expectOneLine` takes a plain pointer, which has to stay
    // valid during the call.
    const std::string what = std::string(c.typed) + " then " + c.code;
    SCOPED_TRACE(what);
    PosSellRig rig;
    seedOpenCatalog(rig);
    seedBarcoded(rig);
    rig.signIn();
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/lookup"),
                            test::LoopbackHttpResponse::json(404, R"({"error":{"code":"not_found"}})"));
    rig.openScreen();
    // At 150 ms a key the first part counts as typing. `na` also matches Napa 500 from the open
    // catalogue, so adding the top match for the typed text would give the wrong product.
    rig.typeKeys(QString::fromLatin1(c.typed), 150);
    // The pause passes on the fake clock and separates the two parts; without it the gap before
    // the code would be no longer than one between typed keys.
    rig.timers.advance(std::chrono::milliseconds(c.pauseMs));
    rig.scan(QString::fromLatin1(c.code), 5);
    rig.settle(150);
    // Joined together, the first case would be 28901234567897, which no product here carries, so a
    // line for `p-ean` shows that the typed 2 was left out.
    expectOneLine(rig, what.c_str(), c.product, c.price);
    EXPECT_EQ(rig.find(QStringLiteral("learn-barcode-sheet")), nullptr) << "no code was left unknown";
    EXPECT_TRUE(rig.search()->text().isEmpty());
  }
}

TEST(PosSellScan, ACancelledQuickAddLeadsToTheLearnSheetAndThenToTheSearch) {
  PosSellRig rig(BusinessVertical::supermarket);
  seedOpenCatalog(rig);
  rig.signIn();
  Json found = Json::object();
  found["id"] = "gc_1";
  found["name"] = "Cocola noodles";
  found["mrp_minor"] = 2500;
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/lookup"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", found}}));
  rig.openScreen();
  rig.scan(QStringLiteral("8941000012346"));
  // The sheet depends on the server's answer, so the test waits for its button instead of counting
  // on a fixed delay.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("catalog-quick-add-cancel")) != nullptr; }));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("catalog-quick-add-cancel")), Qt::LeftButton);
  // Turning down the catalogue's suggestion does not end the scan: the same code is next offered
  // for linking to a product the shop already has.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("learn-barcode-cancel")) != nullptr; }));
  dismissLearnSheet(rig);
  EXPECT_EQ(rig.search()->text(), QStringLiteral("8941000012346"));
  // The box and the search term are separate state. Checking both shows that the list is really
  // filtered by the code and does not just display it.
  EXPECT_EQ(rig.container->read(productSearchTermProvider), QStringLiteral("8941000012346"));
  EXPECT_EQ(rig.cart().lineCount(), 0);
}

// The quick-add creates the product on the server only: nothing lands on the device until the next pull.
TEST(PosSellScan, TheQuickAddSheetCreatesTheProductOnlineAndOffersItForSale) {
  PosSellRig rig(BusinessVertical::supermarket);
  seedOpenCatalog(rig);
  rig.signIn();
  // This answer carries no `mrp_minor`, unlike the one in the test before, and the price is typed
  // in by hand below.
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/lookup"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"id", "gc_1"}, {"name", "Cocola noodles"}}}}));
  rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/products"),
                          test::LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", Json{{"product", Json{{"id", "prd_cocola"}, {"name", "Cocola noodles"}}}}}}));
  rig.openScreen();
  rig.scan(QStringLiteral("8941000012346"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("catalog-quick-add-price")) != nullptr; }));
  auto *price = rig.find<QLineEdit>(QStringLiteral("catalog-quick-add-price"));
  // Typed in whole currency units with decimals, and sent in minor units: 25.50 becomes 2550 in
  // the request.
  QTest::keyClicks(price, QStringLiteral("25.50"));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("catalog-quick-add-confirm")), Qt::LeftButton);
  // The message comes after the server has answered the create, so once it shows, the request is
  // complete and can be examined.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  const QList<test::LoopbackHttpRequest> creates = rig.server.http().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products"));
  // One click makes one product; a repeated request could leave the shop with a duplicate.
  ASSERT_EQ(creates.size(), 1);
  EXPECT_EQ(creates.first().bodyJson()["selling_price_minor"], 2550);
  EXPECT_EQ(creates.first().bodyJson()["barcode"], "8941000012346");
  // The create went straight to the server, so a queued copy would make the product a second time
  // at the next sync. `COUNT(*)` returns a row even for an empty table, so the result can be read
  // directly.
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
  EXPECT_FALSE(rig.db().queryOne(QStringLiteral("SELECT id FROM products WHERE barcode = '8941000012346'")).has_value());
  // Nothing received yet: the new product has no stock to sell.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Cocola noodles has no sellable batches in stock"));
}

}  // namespace tavro::pos_sell_test
