// A fresh device's first catalog pull against the API stand-in, with every address the program calls
// pointed at the stand-in as ./scripts/try points them: the whole application in a window, a real database
// file, real timers. The pulls the sign-in starts fail (as they did on a loaded machine, where their pages
// timed out); the device must pull again by itself, and its sidebar must not say "Synced" until the
// catalog is in.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tests/support/api_standin/api_standin.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::road_first_pull_test {
namespace {

using road_rig::RoadAppRig;

const QString kPharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);

// Every origin but the API's (the rig sets that one) at the stand-in, for the life of the test.
struct OriginsAt {
  explicit OriginsAt(const QString &origin) {
    for (const ServiceOrigin which : kServiceOrigins) {
      if (which != ServiceOrigin::api) qputenv(serviceOriginVariable(which), origin.toUtf8());
    }
  }
  ~OriginsAt() {
    for (const ServiceOrigin which : kServiceOrigins) {
      if (which != ServiceOrigin::api) qunsetenv(serviceOriginVariable(which));
    }
  }
};

class RoadFirstPull : public ::testing::Test {
 protected:
  RoadFirstPull()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        origins(standin.origin()),
        rig(folder.filePath(QStringLiteral("device")), standin.origin()) {
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.append(report.text); });
  }
  ~RoadFirstPull() override { setErrorReportSink(previousSink); }

  bool pulled() {
    const std::shared_ptr<AppDatabase> database = rig.database();
    return database && tenantCatalogPulledFor(database->connection(), kPharmacy);
  }
  QString syncRowText() const {
    auto *row = rig.find<QPushButton>("sidebar-sync-status");
    return row ? row->text() : QString();
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  OriginsAt origins;
  RoadAppRig rig;
  QStringList reports;
  ErrorReportSink previousSink;
};

TEST_F(RoadFirstPull, AFailedFirstPullIsTriedAgainAndTheSidebarSaysSyncedOnlyOnceTheCatalogIsIn) {
  ASSERT_TRUE(standin.isListening());
  // Every attempt of the pulls the sign-in starts (the workspace switch's and the sign-in's own, three
  // attempts each) fails on the first page of products.
  standin.failNext(QStringLiteral("GET"), QStringLiteral("/api/products"), 503, QStringLiteral("unavailable"), 6);
  rig.start();
  const road::RoadDriver steps = rig.road(30000);
  ROAD_RIG_STEP(steps.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));

  QStringList shown;
  bool syncedEarly = false;
  const bool in = rig.waitFor(
      [&] {
        const QString text = syncRowText();
        if (!text.isEmpty() && !shown.contains(text)) shown.append(text);
        const bool whole = pulled();
        if (text == QLatin1String("Synced") && !whole) syncedEarly = true;
        return whole;
      },
      60000);
  ASSERT_TRUE(in) << "the catalog never came; the sync row said: " << shown.join(QStringLiteral(" | ")).toStdString()
                  << "; products " << rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'"));
  EXPECT_FALSE(syncedEarly) << shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Catalog failed"))) << shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(rig.waitFor([&] { return syncRowText() == QLatin1String("Synced"); })) << syncRowText().toStdString();
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")), standin.productCount(kPharmacy));
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches")), standin.batchCount(kPharmacy));

  // The counter finds what the cashier types.
  QString failure;
  ASSERT_NE(rig.openCounter(&failure), nullptr) << failure.toStdString();
  ROAD_RIG_STEP(steps.openShift(QStringLiteral("1000")));
  ROAD_RIG_STEP(steps.searchAndPick(QStringLiteral("Napa"), QStringLiteral("prd_000001")));

  // The shared medicine catalogue came from the stand-in too: its health check answered.
  ASSERT_TRUE(rig.waitFor([&] {
    return rig.container().read(bootstrapStatusProvider).kind == CatalogBootstrapStatus::Kind::done;
  })) << rig.container().read(bootstrapStatusProvider).message.toStdString();
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE is_catalog_ref = 1")),
            test::ApiStandin::catalogueProductCount());
  for (const QString &report : reports) {
    EXPECT_FALSE(report.contains(QStringLiteral("catalog bootstrap failed"))) << report.toStdString();
  }
  for (const QString &asked : standin.unanswered()) {
    EXPECT_FALSE(asked.contains(QStringLiteral("/api/catalog/")) || asked.contains(QStringLiteral("/api/health")) ||
                 asked.contains(QStringLiteral("/status.json")))
        << asked.toStdString();
  }
}

}  // namespace
}  // namespace tavro::road_first_pull_test
