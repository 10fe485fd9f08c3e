// The till's promotions against a loopback server over a real database file: every answer is kept on the
// device, a failed read (a 5xx, no network) keeps the list the till already prices with instead of taking it
// off, a till opened the next day with no server prices with the list kept the day before (its window ending
// at its own time), and the cart totals say when the list is old.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tests/support/loopback_api_client.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace tavro::till_promotions_test {
namespace {

using test::LoopbackHttpResponse;

const QString kActive = QStringLiteral("/api/promotions/active");
// 2026-12-31 10:00 at Dhaka.
const QDateTime kDayBefore(QDate(2026, 12, 31), QTime(4, 0), QTimeZone::utc());

Product napa() {
  Product product;
  product.id = QStringLiteral("p-napa");
  product.name = QStringLiteral("Napa Extra");
  product.sellingPriceMinor = Money(100000);
  product.mrpMinor = Money(100000);
  product.packSize = 1;
  return product;
}

Batch napaBatch() {
  Batch batch;
  batch.id = QStringLiteral("b-napa");
  batch.productId = QStringLiteral("p-napa");
  batch.batchNo = QStringLiteral("N-1");
  batch.expiryDate = QDateTime(QDate(2028, 1, 1), QTime(0, 0), QTimeZone::utc());
  batch.stockQty = 100;
  return batch;
}

// A 10 % promotion on every product that runs until `endsAt`.
Json winterSale(qint64 endsAt) {
  return Json{{"promotions", Json::array({Json{{"id", "promo-winter"}, {"name", "Winter 10%"}, {"scope_type", "all"},
                                               {"discount_type", "percent"}, {"discount_value", 1000},
                                               {"starts_at", kDayBefore.toMSecsSinceEpoch() - 3'600'000}, {"ends_at", endsAt}}})}};
}

// The till as the program wires it (its promotions read through the client), over the world's database; a
// new one stands for the program started again on the same device.
struct OpenedTill {
  explicit OpenedTill(const QString &origin) : world() {
    world.clock.setNow(kDayBefore);
    reopen(origin);
  }
  void reopen(const QString &origin) {
    std::vector<Override> overrides{
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(test::tillTestWorkspace); }),
        overrideWith(currentUserProvider, [](Ref &ref) { return ref.watch(test::tillTestUser); }),
        overrideWith(activePromotionsProvider, readTillPromotions),
        overrideWithValue(apiClientProvider, world.makeApiClient(QStringLiteral("shop-a"), &systemTimerFactory(), origin)),
    };
    world.makeContainer(std::move(overrides));
  }
  // The cart's one Napa at Tk 1,000, priced again at the clock's time once the promotions settled.
  CartLine pricedLine() {
    (void)test::awaitTask(world.container->future(activePromotionsProvider));
    PosCartNotifier &cart = world.container->notifier(posCartProvider);
    if (world.container->read(posCartProvider).lines.isEmpty()) {
      EXPECT_TRUE(cart.addLine(napa(), napaBatch(), {100}));
    }
    cart.incrementQty(0);
    cart.decrementQty(0);
    return world.container->read(posCartProvider).lines.value(0);
  }
  std::optional<PromotionsStaleness> staleness() {
    return test::awaitTask(world.container->future(promotionsStalenessProvider));
  }
  void reread() { world.container->invalidate(activePromotionsProvider); }

  test::TestWorld world;
};

TEST(TillPromotions, AFailedReReadKeepsTheRunningPromotionOnTheCart) {
  struct Case {
    const char *name;
    LoopbackHttpResponse failure;
  };
  const Case cases[] = {
      {"the server answers 500", LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "internal"}})},
      {"the server is not there", LoopbackHttpResponse::connectionReset()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenedTill till{QString()};
    test::TestWorld *world = &till.world;
    world->server.route(QStringLiteral("GET"), kActive, LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", winterSale(kDayBefore.addDays(30).toMSecsSinceEpoch())}}));
    CartLine line = till.pricedLine();
    EXPECT_EQ(line.promoDiscountMinor, 10000);
    EXPECT_EQ(till.staleness(), std::nullopt) << "the server's own list of this read is in use";

    world->clock.advance(std::chrono::minutes(1));
    world->server.route(QStringLiteral("GET"), kActive, c.failure);
    till.reread();
    line = till.pricedLine();
    EXPECT_EQ(line.promoDiscountMinor, 10000) << "the customer still pays the promotion's price";
    EXPECT_EQ(line.promoName, QStringLiteral("Winter 10%"));
    EXPECT_EQ(till.staleness(), PromotionsStaleness{kDayBefore.toMSecsSinceEpoch()});
    EXPECT_GE(world->server.requestsTo(QStringLiteral("GET"), kActive).size(), 2);
  }
}

// The list read yesterday comes back with the till opened today with no server, and one that ends today stops
// at its own end.
TEST(TillPromotions, ATillOpenedOfflinePricesWithTheListKeptTheDayBefore) {
  const qint64 endsToday = kDayBefore.addDays(1).addSecs(4 * 3600).toMSecsSinceEpoch();
  OpenedTill till{QString()};
  till.world.server.route(QStringLiteral("GET"), kActive, LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", winterSale(endsToday)}}));
  EXPECT_EQ(till.pricedLine().promoDiscountMinor, 10000);

  till.world.clock.setNow(kDayBefore.addDays(1));
  till.reopen(test::refusingLoopbackOrigin());
  CartLine line = till.pricedLine();
  EXPECT_EQ(line.promoDiscountMinor, 10000);
  EXPECT_EQ(line.promoName, QStringLiteral("Winter 10%"));
  EXPECT_EQ(till.world.container->read(posCartProvider).total().minor(), 90000);
  EXPECT_EQ(till.staleness(), PromotionsStaleness{kDayBefore.toMSecsSinceEpoch()});

  till.world.clock.setNow(QDateTime::fromMSecsSinceEpoch(endsToday + 1, QTimeZone::utc()));
  EXPECT_EQ(till.pricedLine().promoDiscountMinor, 0) << "the promotion ended at its time, offline too";
}

// A device that never read a list says so; a workspace's kept list is not another's, and goes with it.
TEST(TillPromotions, TheKeptListBelongsToItsWorkspace) {
  OpenedTill till(test::refusingLoopbackOrigin());
  EXPECT_EQ(till.pricedLine().promoDiscountMinor, 0);
  EXPECT_EQ(till.staleness(), PromotionsStaleness{0});

  TillPromotionsStore store(till.world.database);
  PromotionRule rule;
  rule.id = QStringLiteral("promo-b");
  rule.name = QStringLiteral("শীতের ছাড়");
  rule.scopeType = PromoScopeType::product;
  rule.scopeValue = QStringLiteral("p-napa");
  rule.discountType = PromoDiscountType::fixed;
  rule.discountValue = 2500;
  rule.startsAt = 1;
  rule.endsAt = kDayBefore.addDays(5).toMSecsSinceEpoch();
  rule.branchId = QStringLiteral("brn_1");
  rule.priority = 3;
  store.keep(QStringLiteral("shop-b"), {rule}, 42);
  const std::optional<KeptPromotions> kept = store.read(QStringLiteral("shop-b"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->rules, QList<PromotionRule>{rule}) << "a kept rule reads back as it was";
  EXPECT_EQ(kept->readAtMs, 42);
  EXPECT_FALSE(kept->lastReadFailed);
  EXPECT_EQ(store.read(QStringLiteral("shop-a"))->rules, QList<PromotionRule>{});
  EXPECT_TRUE(WorkspacesNotifier::syncMetaKeysOf(QStringLiteral("shop-b")).contains(TillPromotionsStore::metaKey(QStringLiteral("shop-b"))));
}

}  // namespace
}  // namespace tavro::till_promotions_test
