// A shop with a catalog of 10,000 products (the API stand-in's generated workspace, a hundred pages): the
// first pull after the sign-in completes, the counter shows its progress while it runs, and then sells from
// the pulled catalogue by scanned SKUs. The pull of a 100,000-product catalog, and how fast the counter
// searches and scans the database it leaves, are measured in bench/road_catalog_bench.cpp.
//
// It runs as its own labelled test (ctest -L road_load), started first; elsewhere it skips.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"

#include "tests/support/api_standin/api_standin.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::road_load_test {
namespace {

using road_rig::RoadAppRig;

constexpr int kProducts = 10000;

TEST(RoadLoad, ATenThousandProductCatalogIsPulledWithItsProgressShownToTheEnd) {
  if (qEnvironmentVariableIsEmpty("TAVRO_ROAD_LOAD")) GTEST_SKIP() << "runs as the labelled test RoadLoad";
  QTemporaryDir folder;
  test::ApiStandin::Options options{folder.filePath(QStringLiteral("standin")), kProducts};
  test::ApiStandin standin(options);
  ASSERT_TRUE(standin.isListening());
  ASSERT_EQ(standin.productCount(QString::fromLatin1(test::ApiStandin::kBulk)), kProducts);
  RoadAppRig rig(folder.filePath(QStringLiteral("device")), standin.origin());

  QList<qint64> running;
  bool done = false;
  const ProviderSubscription progress = rig.container().listen(
      tenantCatalogSyncStatusProvider, [&](const std::optional<TenantCatalogSyncStatus> &, const TenantCatalogSyncStatus &next) {
        if (const auto *step = std::get_if<TenantCatalogSyncRunning>(&next)) running.append(step->products);
        if (const auto *end = std::get_if<TenantCatalogSyncDone>(&next)) done = done || !end->fromCache;
        if (const auto *failed = std::get_if<TenantCatalogSyncFailed>(&next)) ADD_FAILURE() << failed->message.toStdString();
      });
  rig.start();
  ROAD_RIG_STEP(rig.road().signIn(QStringLiteral("cashier@demo-bulk.test"), QStringLiteral("cashier-pass-1")));
  ROAD_RIG_STEP(rig.road().waitForBranch(QStringLiteral("brn_bulk")));

  // The counter, opened as the pull starts.
  rig.router().go(QStringLiteral("/home/pos"));
  QStringList shown;
  const bool finished = rig.waitFor([&] {
    if (auto *line = rig.find<QLabel>("pos-catalog-line"); line && (shown.isEmpty() || shown.last() != line->text())) {
      shown.append(line->text());
    }
    return done && rig.find<QLineEdit>("pos-search") != nullptr;
  }, 600000);
  ASSERT_TRUE(finished) << "pulled " << (running.isEmpty() ? 0 : running.last()) << " products";

  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")), kProducts);
  ASSERT_GE(running.size(), 3) << "progress is reported page by page";
  for (qsizetype i = 1; i < running.size(); ++i) EXPECT_GE(running[i], running[i - 1]) << "progress only rises";
  EXPECT_GT(running.last(), running.first());
  EXPECT_EQ(running.last(), kProducts) << "the last progress is the whole catalog";
  // The counter's gate stands while the catalog is empty and shows the pull's count; the sell screen takes
  // over once the first page is stored.
  int counted = 0;
  for (const QString &line : shown) counted += line.contains(QLatin1String(" products")) ? 1 : 0;
  EXPECT_GE(counted, 1) << "the counter showed the pull's progress: " << shown.join(QLatin1String(" | ")).toStdString();

  // The batches arrive after the products.
  ROAD_RIG_STEP(rig.road(600000).waitForCatalog(kProducts, kProducts));
  // The cashier scans three SKUs of the pulled catalogue: each is a line of its own at its shelf price, and a
  // scan that takes longer than five seconds has failed.
  struct Scanned {
    const char *sku;
    const char *productId;
    qint64 priceMinor;
  };
  const Scanned scans[] = {{"SKU-1", "prd_000001", 951}, {"SKU-5001", "prd_005001", 5951}, {"SKU-10000", "prd_010000", 10950}};
  const road::RoadDriver counter = rig.road(5000);
  for (int i = 0; i < 3; ++i) ROAD_RIG_STEP(counter.scan(QString::fromLatin1(scans[i].sku), i + 1));
  const Cart cart = rig.cart();
  ASSERT_EQ(cart.lines.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cart.lines[i].product.id, QString::fromLatin1(scans[i].productId));
    EXPECT_EQ(cart.lines[i].product.sku, QString::fromLatin1(scans[i].sku));
    EXPECT_EQ(cart.lines[i].qty, 1);
    EXPECT_EQ(cart.lines[i].unitPrice.minor(), scans[i].priceMinor);
  }
}

}  // namespace
}  // namespace tavro::road_load_test
