// The crash report uploader against a real crash log and a loopback server: batches, stamping, the stops,
// the report objects, the debounce and the direct report.
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"

#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

namespace tavro::test::media_support {
namespace crash_upload_test {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Runs the uploader by hand, with no controller around it: a test records rows, picks the server's
// answer, drains once, and then compares the posts the server saw with the rows still lacking an
// upload stamp. The uploader gets its crash log, client and device id through callbacks that read
// the fixture's members, so a test can change a member between drains. Signing in and setting the
// route have to come before the drain they are meant for. buildCrashReport and confirmedCrashIds
// are called directly, without a drain.
class CrashUploadTest : public UploadFixture {
 protected:
  void SetUp() override {
    UploadFixture::SetUp();
    // The uploader's own tests are the one place telemetry runs under the harness.
    setTelemetryTestEnvironment(false);
    crashLog = std::make_shared<CrashLogRepository>(database, clock, QStringLiteral("1.0.11"));
    client = makeApiClient();
    CrashReportUploader::Sources sources;
    sources.repository = [this] { return crashLog; };
    sources.apiClient = [this] { return client; };
    sources.deviceId = [this]() -> QCoro::Task<QString> { co_return QString(deviceId); };
    uploader = std::make_shared<CrashReportUploader>(std::move(sources), timers, clock);
  }
  void TearDown() override {
    // The switch outlives the fixture, so it goes back to the harness setting before the next test
    // in the process runs.
    setTelemetryTestEnvironment(true);
    UploadFixture::TearDown();
  }

  // Writes to the repository itself, past the process's sink, so identical rows are kept side by
  // side where the sink would drop the repeats. The workspace decides whether a drain for "shop"
  // picks a row up.
  void recordCrashes(int count, const QString &workspaceId = QStringLiteral("shop")) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(crashLog->record({QStringLiteral("tap checkout")}, QStringLiteral("checkout failed"), std::nullopt,
                                   clock.nowUtc(), QStringLiteral("/home/pos"), CrashSeverity::fatal,
                                   CrashSource::zone, QStringLiteral("at checkout"), workspaceId));
    }
  }
  // Confirms every id it is sent: the first half as accepted, the rest as duplicates.
  void acceptEverything() {
    server.route("POST", "/api/crash-reports", [](const LoopbackHttpRequest &request) {
      Json accepted = Json::array();
      Json duplicates = Json::array();
      // Held by value, so the loop does not depend on how long the result of bodyJson() lives.
      const Json reports = request.bodyJson()["reports"];
      // With 25 reports, indexes 0 to 12 go to accepted (12 * 2 = 24 is below 25) and 13 to 24 to
      // duplicates. A single report counts as accepted. A drain that ignored either list would
      // leave rows unstamped.
      for (size_t i = 0; i < reports.size(); ++i) {
        (i * 2 < reports.size() ? accepted : duplicates).push_back(reports[i]["local_id"]);
      }
      return okJson(Json{{"accepted", accepted}, {"duplicates", duplicates}});
    });
  }
  QList<int> batchSizes() const {
    QList<int> sizes;
    for (const LoopbackHttpRequest &request : server.requestsTo("POST", "/api/crash-reports")) {
      sizes.append(int(request.bodyJson()["reports"].size()));
    }
    return sizes;
  }
  // Counts across workspaces, so rows waiting for another shop stay in the figure. A COUNT without
  // GROUP BY yields one row even for an empty table, which is why the result is dereferenced
  // unchecked.
  qint64 unstampedRows() {
    return database->connection()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM crash_logs WHERE uploaded_at IS NULL"))
        ->at(0)
        .asInt();
  }

  std::shared_ptr<CrashLogRepository> crashLog;
  std::shared_ptr<ApiClient> client;
  QString deviceId = QStringLiteral("device-1");
  std::shared_ptr<CrashReportUploader> uploader;
};

// 63 rows go in and 60 are due: 50 of the shop's own plus 10 without a known workspace. At 25 to a
// post that makes 25, 25 and 10, and one drainOnce() call works through the three batches.
TEST_F(CrashUploadTest, SixtyRowsGoInBatchesOfTwentyFiveAndAreStamped) {
  signIn();
  recordCrashes(50);
  recordCrashes(10, QStringLiteral("__unknown__"));  // from before sign-in: they go with this workspace
  recordCrashes(3, QStringLiteral("other-shop"));    // wait for their own workspace
  acceptEverything();

  EXPECT_EQ(awaitTask(uploader->drainOnce()), 60);

  EXPECT_EQ(batchSizes(), (QList<int>{25, 25, 10}));
  const QList<LoopbackHttpRequest> posts = server.requestsTo("POST", "/api/crash-reports");
  EXPECT_EQ(posts.at(0).bodyJson()["device_id"], "device-1");
  EXPECT_EQ(posts.at(0).header("Authorization"), QByteArray("Bearer bearer-shop"));
  EXPECT_LT(posts.at(0).bodyJson()["reports"][0]["local_id"].get<qint64>(),
            posts.at(0).bodyJson()["reports"][1]["local_id"].get<qint64>());  // oldest first
  EXPECT_EQ(unstampedRows(), 3);
  // Asks for up to 100, above the 60 that were due, so a row left over would show.
  EXPECT_TRUE(crashLog->unsent(100, QStringLiteral("shop")).empty());

  // Stamped rows never go again.
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);
  // posts was copied before the second drain, so equal sizes mean that this drain sent no request.
  EXPECT_EQ(posts.size(), server.requestsTo("POST", "/api/crash-reports").size());
}

// 30 rows are more than one batch. With none of the first 25 stamped, those would still be the
// oldest unsent rows, and a drain that carried on would post them again and again; one request per
// answer shows that it stops. The rows stay unstamped, so the cases can share them.
TEST_F(CrashUploadTest, DrainStopsAtTheFirstBatchTheServerDoesNotConfirm) {
  signIn();
  recordCrashes(30);
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
  };
  // What counts is an id from the batch itself: 900001 and 900002 were not among those posted, so
  // they neither stamp a row nor keep the drain going.
  const QList<Case> cases = {
      {"nothing confirmed", okJson(Json{{"accepted", Json::array()}, {"duplicates", Json::array()}})},
      {"fields missing", okJson(Json::object())},
      {"ids not sent", okJson(Json{{"accepted", Json::array({900001, 900002})}})},
      {"refused", LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "bad"}}}})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The server's count runs on through the cases, so the difference is taken.
    const int before = server.requestCount();
    server.route("POST", "/api/crash-reports", c.answer);
    EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);
    EXPECT_EQ(server.requestCount() - before, 1);
    EXPECT_EQ(unstampedRows(), 30);
  }
}

// Shuts one gate at a time and opens it again before the next: token, device id, harness switch.
// The closing drain sends the same two rows, which shows that the zeros came from the gates and
// not from missing rows or a refusing server.
TEST_F(CrashUploadTest, NothingIsReadOrSentWithoutCredentialsOrUnderTheHarness) {
  recordCrashes(2);
  acceptEverything();
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);  // no bearer token stored
  awaitTask(store->write(QStringLiteral("jwt_shop"), QString()));
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);  // an empty one

  signIn();
  deviceId.clear();
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);
  deviceId = QStringLiteral("device-1");

  // The harness switch holds back the direct report too. Its outcome is not looked at here; the
  // request count of zero further down covers it.
  setTelemetryTestEnvironment(true);
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 0);
  awaitTask(uploader->directSend(QStringLiteral("boom"), std::nullopt, QString()));
  setTelemetryTestEnvironment(false);

  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(unstampedRows(), 2);
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 2);
}

// With a pause of five seconds, kicks at 0, 2 and 6 s move the due time from 5 to 7 to 11 s. The
// check at 10.9 s finds nothing sent, and the last 100 ms set off the one drain.
TEST_F(CrashUploadTest, DebouncedKickRestartsItsTimerAndDrainsOnce) {
  signIn();
  recordCrashes(3);
  acceptEverything();

  uploader->kickDebounced();
  timers.advance(2s);
  uploader->kickDebounced();
  timers.advance(4s);
  uploader->kickDebounced();  // 6 s after the first: still nothing sent
  timers.advance(4900ms);
  // The debounce follows the fake timers, but a request needs the event loop to turn. So the loop
  // runs for a while and is expected to time out with neither a request nor an ended debounce.
  EXPECT_FALSE(processEventsUntil([&] { return server.requestCount() > 0 || !uploader->debounceActive(); }, 30)) << "sent before the pause";
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_TRUE(uploader->debounceActive());

  timers.advance(100ms);
  ASSERT_TRUE(server.waitForRequests(1));
  // The server counts the request before its answer is handled, so the stamping needs a wait of
  // its own.
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(timers.pendingTimerCount(), 0);

  uploader->kickDebounced();
  uploader->dispose();
  timers.advance(10s);
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  EXPECT_EQ(server.requestCount(), 1);
}

// Starts from a row within the limits that leaves library, route and breadcrumbs unset. A case
// changes its own copy of that row, so no change reaches the next case.
TEST_F(CrashUploadTest, ReportsAreCutToTheServersLimits) {
  UnsentCrashRow row;
  row.id = 7;
  row.ts = QStringLiteral("2025-01-01T00:00:00.000Z");
  row.source = QStringLiteral("zone");
  row.severity = QStringLiteral("fatal");
  row.message = QStringLiteral("m");
  row.stacktrace = QStringLiteral("s");
  row.appVersion = QStringLiteral("1.0.11");
  row.platform = QStringLiteral("windows");

  QStringList crumbs;
  // The crumbs break both limits: 45 against 30 entries, and 258 or 259 characters against 200.
  // The number in front tells which of them were kept.
  for (int i = 0; i < 45; ++i) crumbs.append(QStringLiteral("crumb %1 ").arg(i) + QString(250, QLatin1Char('x')));
  Json crumbsJson = Json::array();
  for (const QString &crumb : crumbs) crumbsJson.push_back(crumb.toStdString());

  struct Case {
    const char *name;
    std::function<void(UnsentCrashRow &)> change;
    std::function<void(const Json &)> expect;
  };
  const QList<Case> cases = {
      {"long message", [](UnsentCrashRow &r) { r.message = QString(5000, QLatin1Char('a')); },
       [](const Json &j) { EXPECT_EQ(j["message"], std::string(4000, 'a')); }},
      {"empty message", [](UnsentCrashRow &r) { r.message.clear(); },
       [](const Json &j) { EXPECT_EQ(j["message"], "(empty)"); }},
      {"empty version", [](UnsentCrashRow &r) { r.appVersion.clear(); },
       [](const Json &j) { EXPECT_EQ(j["app_version"], "unknown"); }},
      {"long version", [](UnsentCrashRow &r) { r.appVersion = QString(40, QLatin1Char('9')); },
       [](const Json &j) { EXPECT_EQ(j["app_version"], std::string(32, '9')); }},
      {"long stack", [](UnsentCrashRow &r) { r.stacktrace = QString(30010, QLatin1Char('s')); },
       [](const Json &j) { EXPECT_EQ(j["stacktrace"].get<std::string>().size(), 30000u); }},
      {"other severity", [](UnsentCrashRow &r) { r.severity = QStringLiteral("warning"); },
       [](const Json &j) { EXPECT_EQ(j["severity"], "fatal"); }},
      {"nonfatal", [](UnsentCrashRow &r) { r.severity = QStringLiteral("nonfatal"); },
       [](const Json &j) { EXPECT_EQ(j["severity"], "nonfatal"); }},
      {"45 breadcrumbs", [&](UnsentCrashRow &r) { r.breadcrumbsJson = QString::fromStdString(crumbsJson.dump()); },
       [](const Json &j) {
         // Has to come before the indexing: reading past the end of a const JSON array is
         // undefined. The ASSERT leaves this lambda only, and the loop goes on with the next case.
         ASSERT_EQ(j["breadcrumbs"].size(), 30u);
         // The first 30 are kept. Had the latest been kept, entry 29 would be crumb 44.
         EXPECT_EQ(j["breadcrumbs"][29].get<std::string>().substr(0, 9), "crumb 29 ");
         EXPECT_EQ(j["breadcrumbs"][0].get<std::string>().size(), 200u);
       }},
      {"optional fields absent", [](UnsentCrashRow &r) { r.osVersion = QString(); },
       [](const Json &j) {
         // contains() is also true for a key that holds null, so the fields must be left out
         // altogether.
         EXPECT_FALSE(j.contains("library") || j.contains("os_version") || j.contains("route") ||
                      j.contains("breadcrumbs"));
       }},
      {"optional fields cut",
       [](UnsentCrashRow &r) {
         r.library = QString(300, QLatin1Char('l'));
         r.osVersion = QString(70, QLatin1Char('o'));
         r.route = QString(250, QLatin1Char('r'));
       },
       [](const Json &j) {
         EXPECT_EQ(j["library"], std::string(200, 'l'));
         EXPECT_EQ(j["os_version"], std::string(64, 'o'));
         EXPECT_EQ(j["route"], std::string(200, 'r'));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    UnsentCrashRow changed = row;
    c.change(changed);
    const Json report = buildCrashReport(changed);
    // The id and the time pass through unchanged whatever else is cut. The server names reports by
    // this id in its answer.
    EXPECT_EQ(report["local_id"], 7);
    EXPECT_EQ(report["ts"], "2025-01-01T00:00:00.000Z");
    c.expect(report);
  }
}

TEST_F(CrashUploadTest, ConfirmedIdsTakeWholeNumbersOnlyOnce) {
  const Json data = Json::parse(R"({"accepted": [1, 2.9, "3", null, -4], "duplicates": [2, 5, {"id": 6}]})");
  // 2.9 is cut to 2, not rounded; its place before -4 shows that it came from the accepted list,
  // and the 2 among the duplicates is then dropped as a repeat. The string, the null and the
  // object are skipped, while a negative number passes.
  EXPECT_EQ(confirmedCrashIds(data), (std::vector<qint64>{1, 2, -4, 5}));
  EXPECT_TRUE(confirmedCrashIds(Json::parse(R"({"accepted": "1"})")).empty());
}

TEST_F(CrashUploadTest, CrashTheLogCouldNotStoreIsSentAtOnce) {
  signIn();
  // The answer confirms no id, and that is enough: a direct report has no row in the crash log to
  // stamp.
  server.route("POST", "/api/crash-reports", okJson(Json::object()));
  awaitTask(uploader->directSend(QStringLiteral("disk full"), QStringLiteral("/home/pos"), QStringLiteral("trace")));

  ASSERT_EQ(server.requestCount(), 1);
  const Json body = server.request(0).bodyJson();
  EXPECT_EQ(body["device_id"], "device-1");
  ASSERT_EQ(body["reports"].size(), 1u);
  const Json report = body["reports"][0];
  // Without a row there is no row id, so the time in milliseconds takes its place. The test's
  // clock stands still here, which makes the exact comparison possible.
  EXPECT_EQ(report["local_id"], clock.nowMillis());
  EXPECT_EQ(report["source"], "manual");
  EXPECT_EQ(report["severity"], "fatal");
  EXPECT_EQ(report["message"], "disk full\n[local crash log unavailable]");
  EXPECT_EQ(report["stacktrace"], "trace");
  EXPECT_EQ(report["route"], "/home/pos");
  // The version given to the crash log in SetUp does not reach a direct report.
  EXPECT_EQ(report["app_version"], "unknown");
  EXPECT_EQ(report["platform"], "windows");
}

}  // namespace crash_upload_test
}  // namespace tavro::test::media_support
