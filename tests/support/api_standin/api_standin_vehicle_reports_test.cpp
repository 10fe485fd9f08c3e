// The stand-in's five vehicle reports for the demo showroom, read through the program's own transport and
// record readers: the summary's counts from the stored units, stock ageing oldest first, the deposits with
// their cursor, lead conversion with the unassigned row, and the papers within a window and of one type.
#include "tests/support/api_standin/api_standin.h"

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
    HttpRequest request;
    request.method = loginBody ? "POST" : "GET";
    request.url = QUrl(standin->origin() + path);
    request.headers.set("Accept", "application/json");
    if (loginBody) {
      request.headers.set("Content-Type", "application/json");
      request.body = QByteArray::fromStdString(loginBody->dump());
    }
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    request.timeouts.connect = request.timeouts.send = request.timeouts.receive = std::chrono::seconds(5);
    request.resendable = false;
    return readHttpResult(awaitTask(transport.send(std::move(request))));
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

TEST_F(ApiStandinVehicleReportsTest, SummaryCountsTheStoredUnitsAndSalesGrowWithTheWindow) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const auto summary = [&](qint64 days) {
    return VehicleReportSummaryDto::fromJson(data(QStringLiteral("/api/vehicles/reports/summary?from=%1&to=%2").arg(now - days * 86400).arg(now)));
  };
  const VehicleReportSummaryDto month = summary(30);
  EXPECT_EQ(month.windowDays, 30);
  EXPECT_EQ(month.available, 4);
  EXPECT_EQ(month.booked, 1);
  EXPECT_EQ(month.sold, 1);
  EXPECT_EQ(month.listed, 3);
  EXPECT_EQ(month.bySalesman.size(), 2);
  ASSERT_TRUE(month.grossMarginPaisa);
  EXPECT_GT(summary(90).unitsSold, summary(7).unitsSold);
}

TEST_F(ApiStandinVehicleReportsTest, PagedReportsFollowTheirCursorAndFilters) {
  const VehicleStockAgingReportDto aging = VehicleStockAgingReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/stock-aging?limit=30")));
  ASSERT_EQ(aging.items.size(), 4);
  EXPECT_EQ(aging.items.first().id, QStringLiteral("veh_demo_harrier")) << "oldest first";
  EXPECT_EQ(aging.items.first().bucket, QStringLiteral("90+"));
  EXPECT_EQ(aging.bucket0To30 + aging.bucket31To60 + aging.bucket61To90 + aging.bucketOver90, 4);

  const VehicleDepositsHeldReportDto first = VehicleDepositsHeldReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/deposits-held?limit=1")));
  EXPECT_EQ(first.count, 3);
  EXPECT_EQ(first.totalDepositPaisa, 21000000);
  ASSERT_EQ(first.items.size(), 1);
  ASSERT_EQ(first.nextCursor, std::optional<QString>(QStringLiteral("1")));
  const VehicleDepositsHeldReportDto rest =
      VehicleDepositsHeldReportDto::fromJson(data(QStringLiteral("/api/vehicles/reports/deposits-held?limit=30&cursor=1")));
  EXPECT_EQ(rest.items.size(), 2);
  EXPECT_FALSE(rest.nextCursor);
  EXPECT_FALSE(rest.items.last().holdUntil) << "the last booking holds without a date";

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
