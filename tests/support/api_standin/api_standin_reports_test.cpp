// The stand-in's reports and exports read through the program's own report state, as the dashboards and
// the export pages will read them: every path answers in the shape its reader takes, with demo figures.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/state/analytics_reports.h"
#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_mobile/src/state/reports.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"
#include "tavrolinde_mobile/src/state/velocity_reports.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tavro::test::report_state_support {
namespace {

class StandinReports : public ReportStateFixture {
 protected:
  void SetUp() override {
    ReportStateFixture::SetUp();
    ASSERT_TRUE(standinDir.isValid() && exportDir.isValid());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{standinDir.path()});
    ASSERT_TRUE(standin->isListening());
    clock.setNowMicros(QDateTime::currentMSecsSinceEpoch() * 1000);
  }

  // Signed in to the stand-in as the shop's cashier, the way the sign-in screen leaves the store.
  void signInTo(const char *slug, const char *email) {
    ApiClient::Config config;
    config.workerUrl = standin->origin();
    config.slug = QString::fromLatin1(slug);
    config.store = store;
    config.timers = &timers;
    auto preLogin = std::make_shared<ApiClient>(config);
    Json body = Json::object({{"email", email}, {"password", "cashier-pass-1"}, {"workspace_slug", slug}});
    const ApiResult login = run(preLogin->postJson(QStringLiteral("/api/auth/login"), std::move(body)));
    ASSERT_TRUE(login.isOk());
    storeTokens(config.slug, QString::fromStdString(login.value().value("token", "")), std::nullopt);
    makeContainer(false, {overrideWithValue(exportFolderProvider, exportDir.path())});
    switchClient(std::make_shared<ApiClient>(config));
  }

  QTemporaryDir standinDir;
  QTemporaryDir exportDir;
  std::unique_ptr<ApiStandin> standin;
};

TEST_F(StandinReports, EveryReportOfThePharmacyReadsWithFigures) {
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test");
  const ReportRange month = ReportRange::preset(ReportDatePreset::last30, clock);
  const ProfitReport profit = value(profitReportProvider(month));
  EXPECT_EQ(profit.branches.size(), 2);
  EXPECT_GT(profit.revenuePaisa, 0);
  EXPECT_TRUE(profit.hasExpenses && profit.hasVatAndDiscounts);
  EXPECT_FALSE(value(productProfitReportProvider(month)).isEmpty());
  const ProfitByReport bySupplier = value(profitByReportProvider(ProfitByArgs{ProfitByDimension::supplier, month}));
  EXPECT_TRUE(std::any_of(bySupplier.items.begin(), bySupplier.items.end(), [](const ProfitByRow &row) { return row.isUnspecified(); }));
  EXPECT_FALSE(value(cashPositionReportProvider(month)).isEmpty());
  const DailyRegisterReport reg = value(dailyRegisterReportProvider(month));
  EXPECT_EQ(reg.rows.size(), 30);
  EXPECT_TRUE(reg.rows.first().checksOut());
  EXPECT_FALSE(value(wastageReportProvider(month)).isEmpty());
  value(warrantySummaryReportProvider(month));
  EXPECT_FALSE(value(deadStockReportProvider(ReportDayWindow{90})).isEmpty());
  EXPECT_FALSE(value(expiryReportProvider(ReportDayWindow{60})).isEmpty());
  EXPECT_EQ(value(stockValuationReportProvider).costExceedsMrpCount, 1);
  EXPECT_EQ(value(cashierPerformanceReportProvider(month)).cashiers.size(), 3);
  EXPECT_EQ(value(theftSignalsReportProvider(month)).criticalCount(), 1);
  EXPECT_EQ(value(velocityReportProvider(VelocityQuery{7, QStringLiteral("slow")})).items.first().unitsSold, 0);
  EXPECT_FALSE(value(trendReportProvider(TrendQuery{})).series.isEmpty());
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::thisWeek));
  EXPECT_FALSE(summary.isMock);
  EXPECT_EQ(summary.topSellers.size(), 5);
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(u',').toStdString();
}

TEST_F(StandinReports, TheGadgetShopsExportsAreSavedAsFiles) {
  signInTo(ApiStandin::kGadgets, "cashier@demo-gadgets.test");
  EXPECT_GT(value(warrantySummaryReportProvider(ReportRange::preset(ReportDatePreset::last7, clock))).total, 0);
  awaitTask(container().notifier(mushakExportControllerProvider).generateMushak(QStringLiteral("2025-03")));
  ASSERT_TRUE(container().read(mushakExportControllerProvider).hasValue());
  EXPECT_TRUE(QFile(exportDir.filePath(QStringLiteral("tavrolinde_mushak_2025-03.csv"))).size() > 0);
  QFile pdf(exportDir.filePath(QStringLiteral("tavrolinde_mushak_2025-03.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
  awaitTask(container().notifier(nbrExportControllerProvider).generateNbr(QStringLiteral("2025-Q1")));
  EXPECT_TRUE(container().read(nbrExportControllerProvider).hasValue());

  SalesReportRequest request;
  request.fromDay = QStringLiteral("2025-03-01");
  request.toDay = QStringLiteral("2025-03-31");
  request.format = SalesReportFormat::both;
  awaitTask(container().notifier(salesReportExportControllerProvider).generate(request));
  const AsyncValue<SalesReportExportState> state = container().read(salesReportExportControllerProvider);
  ASSERT_TRUE(state.hasValue());
  EXPECT_GT(state.value().bundle->summary.salesCount, 0);
  EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files).size(), 6);
  EXPECT_TRUE(standin->unanswered().isEmpty());
}

TEST_F(StandinReports, TheWebsiteAnalyticsReadWithFiguresForEveryRange) {
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test");
  const AnalyticsOverview month = value(analyticsOverviewProvider(AnalyticsRange::d30));
  EXPECT_GT(month.current.sessions, 0);
  ASSERT_TRUE(month.previous.has_value());
  EXPECT_GT(value(analyticsOverviewProvider(AnalyticsRange::d365)).current.sessions, month.current.sessions);
  EXPECT_FALSE(value(analyticsSalesProvider(AnalyticsRange::d7)).isEmpty());
  EXPECT_EQ(value(analyticsSalesProvider(AnalyticsRange::d90)).series.size(), 90);
  EXPECT_FALSE(value(analyticsFunnelProvider(AnalyticsRange::d30)).isEmpty());
  const TopProductsReport byViews = value(analyticsTopProductsProvider(TopProductsKey{AnalyticsRange::d30, ProductSort::views}));
  const TopProductsReport byPurchases = value(analyticsTopProductsProvider(TopProductsKey{AnalyticsRange::d30, ProductSort::purchases}));
  ASSERT_FALSE(byViews.isEmpty());
  EXPECT_TRUE(std::is_sorted(byPurchases.rows.begin(), byPurchases.rows.end(),
                             [](const TopProductRow &a, const TopProductRow &b) { return a.purchases > b.purchases; }));
  EXPECT_FALSE(value(analyticsSearchTermsProvider(AnalyticsRange::d30)).rows.isEmpty());
  const GeoTrafficReport traffic = value(analyticsGeoProvider(AnalyticsRange::d30));
  ASSERT_FALSE(traffic.rows.isEmpty());
  EXPECT_EQ(traffic.rows.first().key, QStringLiteral("BD"));
}

}  // namespace
}  // namespace tavro::test::report_state_support
