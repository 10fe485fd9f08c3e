// The stand-in's leads and test drives for the demo showroom through the program's own transport: the leads
// list by status and assignee with its cursor, the test drives by status soonest first, and queued lead and
// test-drive writes applied to them.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinVehicleLeadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  // The request is built without a JSON body and the bytes are attached afterwards, so the content
  // type has to be set here, and only when there is something to send.
  HttpResult send(const char *method, const QString &path, const QByteArray &body = {}) {
    HttpRequest request = standinRequest(*standin, method, path, std::nullopt, token);
    if (!body.isEmpty()) request.headers.set("Content-Type", "application/json");
    request.body = body;
    return awaitTask(transport.send(std::move(request)));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(body ? send(method, path, QByteArray::fromStdString(body->dump())) : send(method, path));
  }
  // A failed page is reported with its path but does not stop the test; the empty result then
  // fails the caller's comparison too. An item without the key gives an empty string, so it still
  // shows in the count.
  std::vector<std::string> ids(const QString &path, const char *key = "id") {
    const ApiResult page = call("GET", path);
    EXPECT_TRUE(page.isOk()) << path.toStdString();
    std::vector<std::string> found;
    if (page.isOk()) {
      for (const Json &item : page.value()["items"]) found.push_back(item.value(key, ""));
    }
    return found;
  }
  // The assertion returns from this helper only, so the test body goes on after a failed push. The
  // local_id is built from the kind, as in "loc_vehicle_lead.update", so it is distinct only while
  // a test pushes each kind once.
  void push(const char *kind, const Json &payload) {
    const ApiResult answer = call("POST", QStringLiteral("/api/sync/push"),
                                  Json{{"device_id", "dev_1"}, {"records", Json::array({Json{{"local_id", std::string("loc_") + kind}, {"kind", kind}, {"payload", payload}}})}});
    ASSERT_TRUE(answer.isOk());
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinVehicleLeadsTest, LeadsListByStatusAndAssigneeNewestFirstAndWritesMoveThem) {
  // Seeded 2, 5 and 9 hours ago, hence this order.
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/leads?status=new")),
            (std::vector<std::string>{"vld_demo_offer", "vld_demo_call", "vld_demo_backup"}));
  const ApiResult first = call("GET", QStringLiteral("/api/vehicles/leads?status=new&limit=2"));
  EXPECT_EQ(first.value().value("next_cursor", ""), "2");
  // Continues from the cursor "2" that the first page returned, so only the third of the three new
  // leads is left.
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/leads?status=new&limit=2&cursor=2")), std::vector<std::string>{"vld_demo_backup"});
  // One update changes both assignee and status, so the lead must leave "new" and match both
  // filters at once. The seeded walk-in lead has no assignee and stays the only contacted one
  // under "unassigned".
  push("vehicle_lead.update", Json{{"vehicle_lead_id", "vld_demo_call"}, {"fields", {{"assigned_user_id", "usr_7"}, {"status", "contacted"}}}});
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/leads?status=contacted&assigned_user_id=usr_7")), std::vector<std::string>{"vld_demo_call"});
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/leads?status=contacted&assigned_user_id=unassigned")), std::vector<std::string>{"vld_demo_walkin"});
  push("vehicle_lead.create", Json{{"vehicle_lead_id", "vld_new"}, {"fields", {{"lead_type", "message"}, {"name", "Karim"}, {"phone", "017"}, {"source", "walk_in"}}}});
  // A created lead is stamped with the current time, which puts it ahead of the lead seeded two
  // hours back.
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/leads?status=new")).front(), "vld_new");
}

TEST_F(ApiStandinVehicleLeadsTest, TestDrivesListSoonestFirstAndWritesTakeEpochSeconds) {
  // The seeded offsets are -120, -70, 26 and 50 hours, so past drives come first.
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/test-drives?limit=100")),
            (std::vector<std::string>{"tdb_demo_noshow", "tdb_demo_done", "tdb_demo_requested", "tdb_demo_confirmed"}));
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/test-drives?status=confirmed")), std::vector<std::string>{"tdb_demo_confirmed"});
  push("test_drive.create", Json{{"test_drive_id", "tdb_new"},
                                 {"fields", {{"vehicle_lead_id", "vld_demo_offer"}, {"vehicle_unit_id", "veh_demo_axio"}, {"scheduled_at", 1741149000}}}});
  // Cancelling the only seeded "requested" drive leaves the one just created as the single match
  // below.
  push("test_drive.update", Json{{"test_drive_id", "tdb_demo_requested"}, {"fields", {{"status", "cancelled"}}}});
  const ApiResult requested = call("GET", QStringLiteral("/api/vehicles/test-drives?status=requested"));
  ASSERT_TRUE(requested.isOk());
  ASSERT_EQ(requested.value()["items"].size(), 1u);
  EXPECT_EQ(requested.value()["items"][0].value("id", ""), "tdb_new");
  // The integer 1741149000 that was pushed has to come back as ISO text in UTC.
  EXPECT_EQ(requested.value()["items"][0].value("scheduled_at", ""), "2025-03-05T04:30:00.000Z");
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/test-drives?status=cancelled")), std::vector<std::string>{"tdb_demo_requested"});
}

}  // namespace
}  // namespace tavro::test
