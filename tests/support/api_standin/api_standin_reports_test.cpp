// The stand-in's reports and exports read through the program's own report state, as the dashboards and
// the export pages read them: every path answers in the shape its reader takes, with the books' figures.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/state/analytics_reports.h"
#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_mobile/src/state/reports.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"
#include "tavrolinde_mobile/src/state/velocity_reports.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <tuple>

namespace tavro::test::report_state_support {
namespace {

// A sale of the checkout's rows: its header, one line of `qty` strips and the line's movement of their
// tablets out of its lot.
Json saleOfOneLine(const char *saleId, const char *productId, const char *batchId, qint64 qty, qint64 unitPrice, const char *tender) {
  const std::string line = std::string(saleId) + "-line";
  const std::string movement = std::string(saleId) + "-move";
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  return Json::array(
      {Json{{"local_id", saleId}, {"kind", "sales"},
            {"payload", Json{{"branch_id", "brn_dhanmondi"}, {"total_minor", qty * unitPrice}, {"created_at_device", now},
                             {"items", Json::array({Json{{"product_id", productId}, {"batch_id", batchId}, {"qty", qty}}})},
                             {"tenders", Json::array({Json{{"kind", tender}, {"amount_minor", qty * unitPrice}}})}}}},
       Json{{"local_id", line}, {"kind", "sale_lines"},
            {"payload", Json{{"sale_local_id", saleId}, {"product_id", productId}, {"batch_id", batchId}, {"qty", qty},
                             {"unit_price_minor", unitPrice}}}},
       Json{{"local_id", movement}, {"kind", "stock_movements"},
            {"payload", Json{{"sale_local_id", saleId}, {"product_id", productId}, {"batch_id", batchId}, {"delta", -10 * qty},
                             {"reason", "sale"}}}}});
}

std::string pinHashOf(const char *userId, const char *pin) {
  return QCryptographicHash::hash(QByteArray(userId) + ':' + pin, QCryptographicHash::Sha256).toHex().toStdString();
}

class StandinReports : public ReportStateFixture {
 protected:
  void SetUp() override {
    ReportStateFixture::SetUp();
    ASSERT_TRUE(standinDir.isValid() && exportDir.isValid());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{standinDir.path()});
    ASSERT_TRUE(standin->isListening());
    clock.setNowMicros(QDateTime::currentMSecsSinceEpoch() * 1000);
  }

  // Signed in to the stand-in as the shop's cashier, the way the sign-in screen leaves the store; a fresh
  // container each time, so the reports are read again.
  void signInTo(const char *slug, const char *email) {
    const QString workspace = QString::fromLatin1(slug);
    auto preLogin = makeLoopbackApiClient(standin->origin(), store, timers, workspace);
    Json body = Json::object({{"email", email}, {"password", "cashier-pass-1"}, {"workspace_slug", slug}});
    const ApiResult login = run(preLogin->postJson(QStringLiteral("/api/auth/login"), std::move(body)));
    ASSERT_TRUE(login.isOk());
    storeTokens(workspace, QString::fromStdString(login.value().value("token", "")), std::nullopt);
    makeContainer(false, {overrideWithValue(exportFolderProvider, exportDir.path())});
    api = makeLoopbackApiClient(standin->origin(), store, timers, workspace);
    switchClient(api);
  }
  void push(const Json &records) {
    const ApiResult answer = run(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_reports"}, {"records", records}}));
    ASSERT_TRUE(answer.isOk());
    ASSERT_TRUE(answer.value()["rejected_records"].empty()) << answer.value().dump();
  }

  QTemporaryDir standinDir;
  QTemporaryDir exportDir;
  std::unique_ptr<ApiStandin> standin;
  std::shared_ptr<ApiClient> api;
};

// Every report is added up from the books: a fresh shop has no sales to report, and what the person then
// sells, voids, spends and writes off moves each report by exactly that.
TEST_F(StandinReports, EveryReportOfThePharmacyIsAddedUpFromTheBooks) {
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test");
  const ReportRange month = ReportRange::preset(ReportDatePreset::last30, clock);
  EXPECT_EQ(value(reportSummaryProvider(ReportsRange::thisWeek)).transactionCount, 0);
  const ProfitReport before = value(profitReportProvider(month));
  EXPECT_EQ(before.revenuePaisa, 0);
  // Napa's lots: the two of the catalogue and the one goods receipt GRN-000001 took in.
  const qint64 napaOnHand = *standin->batchStock(ApiStandin::kPharmacy, QStringLiteral("bat_000001_1")) +
                            *standin->batchStock(ApiStandin::kPharmacy, QStringLiteral("bat_000001_2")) +
                            *standin->batchStock(ApiStandin::kPharmacy, QStringLiteral("bat_grn_000001_1"));

  Json rows = saleOfOneLine("s1", "prd_000001", "bat_000001_1", 3, 1000, "cash");
  for (const Json &row : saleOfOneLine("s2", "prd_000003", "bat_000003_1", 1, 5000, "bkash")) rows.push_back(row);
  for (const Json &row : saleOfOneLine("s3", "prd_000001", "bat_000001_2", 2, 1000, "nagad")) rows.push_back(row);
  rows.push_back(Json{{"local_id", "v3"}, {"kind", "sale.void"},
                      // A void is a manager's to attest: the owner's, under the owner's PIN.
                      {"payload", Json{{"sale_id", "s3"}, {"manager_user_id", "usr_demo-pharmacy_1"},
                                       {"manager_pin_hash", pinHashOf("usr_demo-pharmacy_1", "1357")}}}});
  rows.push_back(Json{{"local_id", "exp-create-e1"}, {"kind", "expense.create"},
                      {"payload", Json{{"id", "exp_e1"}, {"category", "exc_tea"}, {"amount_minor", 2500}, {"paid_from_method", "cash"},
                                       {"spent_at", QDateTime::currentSecsSinceEpoch()}}}});
  push(rows);
  // Stock is written off by one who may manage it: the shop's manager, under her own PIN.
  const auto manager = signedInStandinClient(standin->origin(), store, timers, QString::fromLatin1(ApiStandin::kPharmacy),
                                             QStringLiteral("manager@demo-pharmacy.test"), QStringLiteral("manager-pass-1"));
  const ApiResult writeOff = run(manager->postJson(
      QStringLiteral("/api/write-offs"),
      Json{{"manager_pin_hash", pinHashOf("usr_demo-pharmacy_3", "1470")},
           {"lines", Json::array({Json{{"batch_id", "bat_000005_2"}, {"qty", 4}, {"reason_code", "damaged"}}})}}));
  ASSERT_TRUE(writeOff.isOk());

  clock.setNowMicros((QDateTime::currentSecsSinceEpoch() + 2) * 1'000'000);  // the reports' windows end after the sales
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test");
  // Two sales stand (the third is voided): 3 strips of Napa at 10 taka in cash, 1 strip of Ace at 50 taka by
  // bKash; their 40 tablets at their lots' cost of 70 paisa each.
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::thisWeek));
  EXPECT_FALSE(summary.isMock);
  EXPECT_EQ(summary.transactionCount, 2);
  EXPECT_EQ(summary.totalPaisa, 8000);
  ASSERT_EQ(summary.topSellers.size(), 2);
  EXPECT_EQ(summary.topSellers[0].brandName, QStringLiteral("Ace 500 mg #3"));
  EXPECT_EQ(summary.topSellers[1].unitsSold, 3);

  // The dashboard tells the same day.
  const ApiResult today = run(api->getJson(QStringLiteral("/api/today/metrics")));
  ASSERT_TRUE(today.isOk());
  EXPECT_EQ(today.value()["transaction_count"], 2);
  EXPECT_EQ(today.value()["revenue_minor"], 8000);
  EXPECT_EQ(today.value()["profit_today_minor"], 8000 - 40 * 70);
  // The prescriptions waiting for a pharmacist's review, as the queue lists them.
  qint64 awaitingReview = 0;
  const ApiResult queue = run(api->getJson(QStringLiteral("/api/prescriptions?limit=100")));
  ASSERT_TRUE(queue.isOk());
  for (const Json &rx : queue.value()["items"]) awaitingReview += rx.value("status", "") == "pending_review";
  EXPECT_GT(awaitingReview, 0);
  EXPECT_EQ(today.value().value("rx_pending", qint64(-1)), awaitingReview);

  const ProfitReport profit = value(profitReportProvider(month));
  EXPECT_EQ(profit.revenuePaisa, 8000);
  EXPECT_EQ(profit.cogsPaisa, 40 * 70);
  EXPECT_EQ(profit.operatingExpensesPaisa - before.operatingExpensesPaisa, 2500);
  ASSERT_EQ(profit.branches.size(), 2);
  EXPECT_EQ(profit.branches[0].salesCount, 2);
  EXPECT_EQ(profit.branches[1].salesCount, 0);
  EXPECT_EQ(value(productProfitReportProvider(month)).profitPaisa, 8000 - 40 * 70);
  const ProfitByReport bySupplier = value(profitByReportProvider(ProfitByArgs{ProfitByDimension::supplier, month}));
  EXPECT_EQ(bySupplier.revenuePaisa, 8000);
  EXPECT_TRUE(std::all_of(bySupplier.items.begin(), bySupplier.items.end(), [](const ProfitByRow &row) { return row.isUnspecified(); }));

  const CashPositionReport cash = value(cashPositionReportProvider(month));
  EXPECT_EQ(cash.totalPaisa, 8000);
  const DailyRegisterReport reg = value(dailyRegisterReportProvider(month));
  ASSERT_EQ(reg.rows.size(), 30);
  EXPECT_TRUE(std::all_of(reg.rows.begin(), reg.rows.end(), [](const DailyRegisterRow &row) { return row.checksOut(); }));
  EXPECT_EQ(reg.rows.last().value(u"sales_gross_minor"), 8000);

  const WastageReport wasted = value(wastageReportProvider(month));
  EXPECT_EQ(wasted.units, 4.0);
  EXPECT_EQ(wasted.valueMinor, 4 * 70);

  // The stock reports count what the lots hold now.
  const StockValuationReport stock = value(stockValuationReportProvider);
  const auto napa = std::find_if(stock.items.begin(), stock.items.end(),
                                 [](const StockValuationRow &row) { return row.brandName == QStringLiteral("Napa 500 mg #1"); });
  ASSERT_NE(napa, stock.items.end());
  EXPECT_EQ(napa->qty, napaOnHand - 30);
  EXPECT_EQ(napa->costPaisaTotal, (napaOnHand - 30) * 70);
  const auto fastest = value(velocityReportProvider(VelocityQuery{7, QStringLiteral("fast")})).items;
  ASSERT_FALSE(fastest.isEmpty());
  EXPECT_EQ(fastest.first().unitsSold, 3);
  const DeadStockReport dead = value(deadStockReportProvider(ReportDayWindow{90}));
  EXPECT_FALSE(std::any_of(dead.items.begin(), dead.items.end(),
                           [](const DeadStockRow &row) { return row.brandName == QStringLiteral("Napa 500 mg #1"); }));
  for (const ExpiryRow &row : value(expiryReportProvider(ReportDayWindow{90})).items) {
    EXPECT_LE(row.daysUntilExpiry, 90);
    EXPECT_GT(row.qtyOnHand, 0);
  }

  const CashierPerformanceReport cashiers = value(cashierPerformanceReportProvider(month));
  ASSERT_EQ(cashiers.cashiers.size(), 1);
  EXPECT_EQ(cashiers.cashiers[0].salesCount, 2);
  EXPECT_EQ(cashiers.cashiers[0].voidCount, 1);
  EXPECT_EQ(value(theftSignalsReportProvider(month)).criticalCount(), 0);
  EXPECT_EQ(value(trendReportProvider(TrendQuery{})).currentPeriodTotal, 8000);
  value(warrantySummaryReportProvider(month));
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(u',').toStdString();
}

TEST_F(StandinReports, TheGadgetShopsExportsAreSavedAsFilesWithItsSales) {
  signInTo(ApiStandin::kGadgets, "cashier@demo-gadgets.test");
  push(Json::array({Json{{"local_id", "g1"}, {"kind", "sales"},
                         {"payload", Json{{"branch_id", "brn_bashundhara"}, {"total_minor", 1750000},
                                          {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
                                          {"items", Json::array({Json{{"product_id", "prd_000001"}, {"unit_id", "unit_000001_1"}}})},
                                          {"tenders", Json::array({Json{{"kind", "cash"}, {"amount_minor", 1750000}}})}}}}}));
  EXPECT_GT(value(warrantySummaryReportProvider(ReportRange::preset(ReportDatePreset::last7, clock))).total, 0);
  awaitTask(container().notifier(mushakExportControllerProvider).generateMushak(QStringLiteral("2025-03")));
  ASSERT_TRUE(container().read(mushakExportControllerProvider).hasValue());
  EXPECT_TRUE(QFile(exportDir.filePath(QStringLiteral("tavrolinde_mushak_2025-03.csv"))).size() > 0);
  QFile pdf(exportDir.filePath(QStringLiteral("tavrolinde_mushak_2025-03.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
  awaitTask(container().notifier(nbrExportControllerProvider).generateNbr(QStringLiteral("2025-Q1")));
  EXPECT_TRUE(container().read(nbrExportControllerProvider).hasValue());

  // The custom sales report counts the shop's sales of the days asked for: today's one sale, none in March 2025.
  const QString today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
  for (const auto &[from, to, count] : {std::tuple{today, today, qint64(1)},
                                        std::tuple{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"), qint64(0)}}) {
    SalesReportRequest request;
    request.fromDay = from;
    request.toDay = to;
    request.format = SalesReportFormat::both;
    awaitTask(container().notifier(salesReportExportControllerProvider).generate(request));
    const AsyncValue<SalesReportExportState> state = container().read(salesReportExportControllerProvider);
    ASSERT_TRUE(state.hasValue()) << from.toStdString();
    EXPECT_EQ(state.value().bundle->summary.salesCount, count) << from.toStdString();
  }
  EXPECT_TRUE(standin->unanswered().isEmpty());
}

TEST_F(StandinReports, TheWebsiteAnalyticsReadWithFiguresForEveryRange) {
  // The figures are the shop's online orders (the stand-in sees no visits, searches or countries): what the
  // program reads for every range is what the orders come to, the range before it included.
  signInTo(ApiStandin::kPharmacy, "cashier@demo-pharmacy.test");
  const AnalyticsOverview month = value(analyticsOverviewProvider(AnalyticsRange::d30));
  const AnalyticsOverview year = value(analyticsOverviewProvider(AnalyticsRange::d365));
  EXPECT_GT(year.current.orders, 0);
  EXPECT_GE(year.current.orders, month.current.orders);
  EXPECT_GE(year.current.revenueMinor, month.current.revenueMinor);
  ASSERT_TRUE(month.previous.has_value());
  EXPECT_EQ(month.current.sessions, 0);
  const auto series = value(analyticsSalesProvider(AnalyticsRange::d90)).series;
  ASSERT_EQ(series.size(), 90);
  qint64 seriesTotal = 0;
  for (const SalesPoint &point : series) seriesTotal += point.grossMinor;
  EXPECT_EQ(seriesTotal, value(analyticsOverviewProvider(AnalyticsRange::d90)).current.revenueMinor);
  const TopProductsReport byPurchases = value(analyticsTopProductsProvider(TopProductsKey{AnalyticsRange::d30, ProductSort::purchases}));
  EXPECT_TRUE(std::is_sorted(byPurchases.rows.begin(), byPurchases.rows.end(),
                             [](const TopProductRow &a, const TopProductRow &b) { return a.purchases > b.purchases; }));
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(u',').toStdString();
}

}  // namespace
}  // namespace tavro::test::report_state_support
