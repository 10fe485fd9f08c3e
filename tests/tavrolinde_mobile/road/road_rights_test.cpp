// The whole program signed in to the demo pharmacy as its cashier, whose role sees the stock but may not change
// it nor read the shop's financials: what the dashboard shows of the day, and where the pages that add or
// stock products lead.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include "tests/support/api_standin/api_standin.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::road_rights_test {
namespace {

using road_rig::RoadAppRig;

class RoadRights : public ::testing::Test {
 protected:
  RoadRights()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        rig(folder.filePath(QStringLiteral("device")), standin.origin()) {}

  void SetUp() override {
    ASSERT_TRUE(standin.isListening());
    rig.start();
    ROAD_RIG_STEP(rig.road().signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
    ROAD_RIG_STEP(rig.road().waitForBranch(QStringLiteral("brn_dhanmondi")));
  }

  KpiCard *card(const QString &label) const {
    for (QWidget *widget : rig.road().findAll(QString())) {
      auto *kpi = dynamic_cast<KpiCard *>(widget);
      if (kpi && kpi->setup().label == label) return kpi;
    }
    return nullptr;
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  RoadAppRig rig;
};

// The stand-in answers the dashboard with every figure it books; the cashier's dashboard shows the stock and
// the counts, never the profit, the cash, the money taken in by method or each person's takings, and the
// server's real figures carry no "Mock data" mark.
TEST_F(RoadRights, TheCashiersDashboardShowsNoFinancialsAndNoSampleMark) {
  rig.router().go(QStringLiteral("/home/today"));
  const road::RoadDriver road = rig.road();
  ASSERT_NE(road.waitForWidget(QStringLiteral("today-kpi-grid")), nullptr) << rig.router().location().toStdString();
  ASSERT_TRUE(road.waitFor([&] { return card(QStringLiteral("Low stock")) != nullptr; }));
  EXPECT_FALSE(road.waitFor([&] {
    return road.find(QStringLiteral("today-kpi-profit")) || road.find(QStringLiteral("today-top-cashiers")) ||
           road.find(QStringLiteral("today-money-section"));
  }, 200)) << "a cashier was shown the financials";
  EXPECT_EQ(road.find(QStringLiteral("today-kpi-profit")), nullptr);
  EXPECT_EQ(road.find(QStringLiteral("today-top-cashiers")), nullptr);
  EXPECT_EQ(road.find(QStringLiteral("today-money-section")), nullptr);
  KpiCard *cash = card(QStringLiteral("Cash position"));
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->setup().value, QStringLiteral("— — —"));
  auto *pill = dynamic_cast<StatusPill *>(road.find(QStringLiteral("today-status-pill")));
  ASSERT_NE(pill, nullptr);
  EXPECT_NE(pill->status(), ConnectionStatus::mock);
}

// Adding a product, importing products and entering opening stock change the shop's stock: the inventory offers
// the cashier no button to add one, and reached by their address each says which right is missing instead of
// showing its form.
TEST_F(RoadRights, PagesThatChangeStockExplainTheMissingRightToTheCashier) {
  rig.router().go(QStringLiteral("/home/inventory"));
  const road::RoadDriver road = rig.road();
  ASSERT_TRUE(road.waitFor([&] { return road.find(QStringLiteral("inventory-search")) != nullptr || road.find(QStringLiteral("inventory-screen")) != nullptr; }));
  EXPECT_EQ(road.find(QStringLiteral("inventory-add-product-fab")), nullptr) << "the cashier is offered Add product";
  rig.router().push(QStringLiteral("/home/inventory/products/new"));
  ASSERT_NE(road.waitForWidget(QStringLiteral("permission-denied")), nullptr) << rig.router().location().toStdString();
  EXPECT_EQ(rig.router().location(), QStringLiteral("/home/inventory/products/new"));
  EXPECT_EQ(road.find(QStringLiteral("product-add-sold-by")), nullptr);

  const struct {
    const char *route;
    const char *form;
  } pages[] = {
      {"/home/inventory/import", "product-import-screen"},
      {"/home/inventory/opening-stock", "opening-stock-screen"},
  };
  for (const auto &page : pages) {
    SCOPED_TRACE(page.route);
    rig.router().go(QStringLiteral("/home/inventory"));
    ASSERT_TRUE(road.waitFor([&] { return road.find(QStringLiteral("permission-denied")) == nullptr; }));
    rig.router().push(QString::fromLatin1(page.route));
    ASSERT_NE(road.waitForWidget(QStringLiteral("permission-denied")), nullptr) << rig.router().location().toStdString();
    EXPECT_EQ(road.find(QString::fromLatin1(page.form)), nullptr);
    EXPECT_EQ(road.textOf(QStringLiteral("permission-denied-needs-value")), QStringLiteral("Add & edit products and stock"));
  }
  EXPECT_EQ(road.textOf(QStringLiteral("permission-denied-needs-value")), QStringLiteral("Add & edit products and stock"));
}

}  // namespace
}  // namespace tavro::road_rights_test
