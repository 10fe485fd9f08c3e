// The stand-in's five vehicle reports for the demo showroom, read through the program's own transport and
// record readers: the summary's counts from the stored units and its sales and margin from the stored sales,
// stock ageing oldest first, the deposits of the pending bookings, lead conversion with the unassigned row,
// and the papers within a window and of one type. And a financed sale's due booked on its buyer.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"
#include "tests/support/await_task.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinVehicleReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = get(QStringLiteral("/api/auth/login"), Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  ApiResult get(const QString &path, const std::optional<Json> &loginBody = std::nullopt) {
    return sent(loginBody ? "POST" : "GET", path, loginBody);
  }
  ApiResult post(const QString &path, const Json &body) { return sent("POST", path, body); }
  ApiResult sent(const char *method, const QString &path, const std::optional<Json> &body) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  Json data(const QString &path) {
    const ApiResult answer = get(path);
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

// The summary counts what was sold: the demo pulsar sixteen days ago, and a sale made now, each with its
// margin over the unit's cost and under the user who sold it.
TEST_F(ApiStandinVehicleReportsTest, SummaryCountsTheStoredUnitsAndTheWindowsSales) {
  const auto summary = [&](qint64 days) {
    const qint64 now = QDateTime::currentSecsSinceEpoch() + 60;
    return VehicleReportSummaryDto::fromJson(data(QStringLiteral("/api/vehicles/reports/summary?from=%1&to=%2").arg(now - days * 86400).arg(now)));
  };
  const VehicleReportSummaryDto before = summary(30);
  EXPECT_EQ(before.windowDays, 30);
  EXPECT_EQ(before.available, 4);
  EXPECT_EQ(before.booked, 1);
  EXPECT_EQ(before.sold, 1);
  EXPECT_EQ(before.listed, 3);
  EXPECT_EQ(before.unitsSold, 1);
  EXPECT_EQ(before.grossMarginPaisa, std::optional<qint64>(20500000 - 16800000));
  EXPECT_EQ(summary(7).unitsSold, 0);

  // The axio (cost Tk 14,80,000) sold for Tk 19,00,000.
  ASSERT_TRUE(post(QStringLiteral("/api/vehicles/units/veh_demo_axio/sell"),
                   Json{{"buyer_name", "Karim Mia"}, {"sale_price_paisa", 190000000}, {"payment_method", "cash"}})
                  .isOk());
  const VehicleReportSummaryDto after = summary(30);
  EXPECT_EQ(after.available, 3);
  EXPECT_EQ(after.sold, 2);
  EXPECT_EQ(after.unitsSold, 2);
  EXPECT_EQ(after.grossMarginPaisa, std::optional<qint64>(3700000 + 42000000));
  ASSERT_EQ(after.bySalesman.size(), 2);
  EXPECT_EQ(after.bySalesman.last().unitsSold, 1);
  EXPECT_EQ(after.bySalesman.last().marginPaisa, std::optional<qint64>(42000000));
  EXPECT_EQ(summary(7).unitsSold, 1);
}

// A financed sale whose bank money is billed to the buyer: what is left after the deposit and the down
// payment is the buyer's due; the booking it completes holds no deposit any more.
TEST_F(ApiStandinVehicleReportsTest, AFinancedSalesDueReachesTheBuyersBalanceAndItsBookingLeavesTheDeposits) {
  const ApiResult made = post(QStringLiteral("/api/customers"), Json{{"name", "Rafiqul Islam"}, {"phone", "01711000111"}});
  ASSERT_TRUE(made.isOk());
  const std::string customerId = made.value().value("id", "");
  const ApiResult sold = post(QStringLiteral("/api/vehicles/units/veh_demo_premio/sell"),
                              Json{{"buyer_name", "Rafiqul Islam"}, {"sale_price_paisa", 240000000}, {"booking_id", "vbk_demo_premio"},
                                   {"customer_id", customerId}, {"deposit_adjust_paisa", 10000000}, {"financing_bank", "BRAC Bank"},
                                   {"tenders", Json::array({Json{{"method", "cash"}, {"amount_paisa", 50000000}}, Json{{"method", "on_account"}}})}});
  ASSERT_TRUE(sold.isOk());
  EXPECT_EQ(sold.value().value("on_account_balance_after_minor", qint64(0)), -180000000);
  const std::optional<Json> buyer = standin->customer(QString::fromLatin1(ApiStandin::kMotors), QString::fromStdString(customerId));
  ASSERT_TRUE(buyer);
  EXPECT_EQ(buyer->value("on_account_balance_minor", qint64(0)), -180000000);
  const VehicleDepositsHeldReportDto deposits =
      VehicleDepositsHeldReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/deposits-held?limit=30")));
  EXPECT_EQ(deposits.count, 0);
  EXPECT_EQ(deposits.totalDepositPaisa, 0);
}

TEST_F(ApiStandinVehicleReportsTest, PagedReportsFollowTheirCursorAndFilters) {
  const VehicleStockAgingReportDto aging = VehicleStockAgingReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/stock-aging?limit=30")));
  ASSERT_EQ(aging.items.size(), 4);
  EXPECT_EQ(aging.items.first().id, QStringLiteral("veh_demo_harrier")) << "oldest first";
  EXPECT_EQ(aging.items.first().bucket, QStringLiteral("90+"));
  EXPECT_EQ(aging.bucket0To30 + aging.bucket31To60 + aging.bucket61To90 + aging.bucketOver90, 4);

  // Of the demo bookings only the premio's is pending; the pulsar's was sold, the axio's walked away.
  const VehicleDepositsHeldReportDto held = VehicleDepositsHeldReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/deposits-held?limit=1")));
  EXPECT_EQ(held.count, 1);
  EXPECT_EQ(held.totalDepositPaisa, 10000000);
  ASSERT_EQ(held.items.size(), 1);
  EXPECT_EQ(held.items.first().vehicleUnitId, QStringLiteral("veh_demo_premio"));
  EXPECT_TRUE(held.items.first().holdUntil);
  EXPECT_FALSE(held.nextCursor);

  const VehicleDocumentsExpiringReportDto sixty =
      VehicleDocumentsExpiringReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/documents-expiring?within_days=60&limit=30")));
  EXPECT_EQ(sixty.total, 5);
  EXPECT_EQ(sixty.items.size(), 4);
  EXPECT_EQ(sixty.expired, 1);
  const VehicleDocumentsExpiringReportDto fitness = VehicleDocumentsExpiringReportDto::fromJson(
      data(QStringLiteral("/api/vehicles/reports/documents-expiring?within_days=90&limit=30&doc_type=fitness")));
  EXPECT_EQ(fitness.items.size(), 3);
  for (const VehicleDocExpiringRowDto &row : fitness.items) EXPECT_EQ(row.docType, QStringLiteral("fitness"));
}

TEST_F(ApiStandinVehicleReportsTest, LeadConversionHasTheUnassignedRow) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const VehicleLeadConversionReportDto report = VehicleLeadConversionReportDto::fromJson(
      data(QStringLiteral("/api/vehicles/reports/lead-conversion?from=%1&to=%2").arg(now - 30 * 86400).arg(now)));
  ASSERT_EQ(report.byAssignee.size(), 3);
  EXPECT_FALSE(report.byAssignee.last().assignedUserId);
  EXPECT_DOUBLE_EQ(report.conversionRate, 30.0);
  qint64 leads = 0;
  for (const VehicleLeadConversionAssigneeDto &row : report.byAssignee) leads += row.leads;
  EXPECT_EQ(leads, report.leads);
}

}  // namespace
}  // namespace tavro::test
