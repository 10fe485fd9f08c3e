// When crash reports go out: the controller's first drain, its 6-hour timer, the debounced drain after a
// new crash, the direct report of a crash the log could not store, and the hooks it leaves behind on
// disposal; and the provider's drain when the crash log becomes available. Everything runs against the
// process's crash sink, a real crash log in a temporary database and a loopback server.
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

namespace tavro::test::media_support {
namespace crash_upload_controller_test {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Stands in for the crash log provider so a test decides when the database "opens".
inline const StateProvider<std::shared_ptr<CrashLogRepository>> controllerTestCrashLogProvider{
    QStringLiteral("controllerTestCrashLogProvider"),
    [](Ref &) -> std::shared_ptr<CrashLogRepository> { return nullptr; }};

class CrashUploadController : public UploadFixture {
 protected:
  void SetUp() override {
    UploadFixture::SetUp();
    // Telemetry is off under the harness; these tests are about what it sends.
    setTelemetryTestEnvironment(false);
    crashLog = std::make_shared<CrashLogRepository>(database, clock, QStringLiteral("1.0.11"));
    sink().attach(crashLog);
    // Attaching wrote whatever other tests left waiting in the process's sink; start from an empty log.
    crashLog->clear();
    previousWorkspace = sink().workspaceId();
    sink().setWorkspace(QStringLiteral("shop"));

    // The client's time-outs run on real timers: advancing the controller's fake time by hours must not
    // time out a request that a wrongly fired drain has just started, or the test would never see it.
    client = makeApiClient(QStringLiteral("shop"), &systemTimerFactory());
    CrashReportUploader::Sources sources;
    sources.repository = [this] { return crashLog; };
    sources.apiClient = [this] { return client; };
    sources.deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("device-1"); };
    uploader = std::make_shared<CrashReportUploader>(std::move(sources), timers, clock);
    acceptEverything();
  }
  void TearDown() override {
    controller.reset();
    sink().detach(crashLog.get());
    sink().setWorkspace(previousWorkspace);
    setTelemetryTestEnvironment(true);
    UploadFixture::TearDown();
  }

  static CrashLogSink &sink() { return CrashLogSink::instance(); }

  void startController() {
    controller = std::make_unique<CrashReportUploaderController>(uploader, timers);
    controller->start();
  }
  void waitUntilIdle(const std::shared_ptr<CrashReportUploader> &which) {
    ASSERT_TRUE(processEventsUntil([&] { return !which->isDraining(); }));
  }
  // True when no request beyond `expected` arrives while the event loop runs a while.
  bool nothingMoreSent(int expected) { return !server.waitForRequests(expected + 1, 300) && posts() == expected; }

  void acceptEverything() {
    server.route("POST", "/api/crash-reports", [](const LoopbackHttpRequest &request) {
      Json accepted = Json::array();
      const Json body = request.bodyJson();
      for (const Json &report : body["reports"]) accepted.push_back(report["local_id"]);
      return okJson(Json{{"accepted", accepted}, {"duplicates", Json::array()}});
    });
  }
  int posts() const { return server.requestCount("POST", "/api/crash-reports"); }
  QStringList sentMessages(int post) const {
    QStringList out;
    const Json body = server.requestsTo("POST", "/api/crash-reports").at(post).bodyJson();
    for (const Json &report : body["reports"]) {
      out.append(QString::fromStdString(report["message"].get<std::string>()));
    }
    return out;
  }

  void recordRows(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(crashLog->record({}, QStringLiteral("stock count failed"), std::nullopt, clock.nowUtc(),
                                   std::nullopt, CrashSeverity::fatal, CrashSource::zone, QString(),
                                   QStringLiteral("shop")));
    }
  }
  qint64 unstampedRows() {
    return database->connection()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM crash_logs WHERE uploaded_at IS NULL"))
        ->at(0)
        .asInt();
  }
  qint64 storedRows() {
    return database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM crash_logs"))->at(0).asInt();
  }
  // Every write to the crash log fails from now on, as on a full or broken disk.
  void breakCrashLogWrites() {
    database->connection().execute(
        QStringLiteral("CREATE TRIGGER crash_log_write_fails BEFORE INSERT ON crash_logs "
                       "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
  }
  // The sink drops a repeat within five minutes process-wide, so each test uses texts of its own.
  bool recordThroughSink(const QString &text, const QString &stackTrace = QStringLiteral("at checkout"),
                         const QString &route = QStringLiteral("/home/pos")) {
    CrashRecordOptions options;
    options.route = route;
    return sink().record(text, CrashSource::zone, stackTrace, options);
  }

  std::shared_ptr<CrashLogRepository> crashLog;
  std::shared_ptr<ApiClient> client;
  std::shared_ptr<CrashReportUploader> uploader;
  std::unique_ptr<CrashReportUploaderController> controller;
  QString previousWorkspace;
};

TEST_F(CrashUploadController, DrainsAtStartAndOnEverySixHourTick) {
  signIn();
  recordRows(3);
  startController();
  ASSERT_TRUE(server.waitForRequests(1));
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  EXPECT_EQ(sentMessages(0).size(), 3);
  waitUntilIdle(uploader);
  EXPECT_EQ(timers.pendingTimerCount(), 1);  // the periodic drain

  recordRows(2);
  timers.advance(CrashReportUploaderController::kPeriod - 1s);
  EXPECT_TRUE(nothingMoreSent(1));

  timers.advance(1s);
  ASSERT_TRUE(server.waitForRequests(2));
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  EXPECT_EQ(sentMessages(1).size(), 2);
  waitUntilIdle(uploader);

  // It keeps ticking.
  recordRows(1);
  timers.advance(6h);
  ASSERT_TRUE(server.waitForRequests(3));
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  EXPECT_EQ(sentMessages(2).size(), 1);
  EXPECT_EQ(posts(), 3);
}

TEST_F(CrashUploadController, NewCrashesAreSentFiveSecondsAfterTheLastOfThem) {
  signIn();
  startController();
  waitUntilIdle(uploader);
  ASSERT_EQ(posts(), 0);  // nothing pending at start

  const QString first = QStringLiteral("barcode scanner stopped answering");
  const QString second = QStringLiteral("cash drawer did not open");
  ASSERT_TRUE(recordThroughSink(first));
  EXPECT_TRUE(uploader->debounceActive());
  timers.advance(3s);
  ASSERT_TRUE(recordThroughSink(second, QStringLiteral("at openDrawer")));
  timers.advance(4900ms);  // 7.9 s after the first, 4.9 s after the second
  EXPECT_TRUE(nothingMoreSent(0));

  timers.advance(100ms);
  ASSERT_TRUE(server.waitForRequests(1));
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  EXPECT_EQ(sentMessages(0), (QStringList{first, second}));
  EXPECT_EQ(storedRows(), 2);
  EXPECT_EQ(posts(), 1);
}

TEST_F(CrashUploadController, CrashTheLogCannotStoreIsSentDirectlyOnce) {
  signIn();
  startController();
  waitUntilIdle(uploader);
  breakCrashLogWrites();

  ASSERT_TRUE(recordThroughSink(QStringLiteral("receipt printer jammed"), QStringLiteral("at printReceipt"),
                                QStringLiteral("/sales/new")));
  ASSERT_TRUE(server.waitForRequests(1));

  const Json body = server.requestsTo("POST", "/api/crash-reports").at(0).bodyJson();
  EXPECT_EQ(server.requestsTo("POST", "/api/crash-reports").at(0).header("Authorization"),
            QByteArray("Bearer bearer-shop"));
  EXPECT_EQ(body["device_id"], "device-1");
  ASSERT_EQ(body["reports"].size(), 1u);
  const Json &report = body["reports"][0];
  EXPECT_EQ(report["message"], "receipt printer jammed\n[local crash log unavailable]");
  EXPECT_EQ(report["stacktrace"], "at printReceipt");
  EXPECT_EQ(report["route"], "/sales/new");
  EXPECT_EQ(report["source"], "manual");
  EXPECT_EQ(report["severity"], "fatal");
  EXPECT_EQ(report["local_id"], clock.nowMillis());

  // Nothing was stored, so nothing waits for a debounced drain either.
  EXPECT_FALSE(uploader->debounceActive());
  timers.advance(10s);
  EXPECT_TRUE(nothingMoreSent(1));
  EXPECT_EQ(storedRows(), 0);
}

TEST_F(CrashUploadController, AfterDisposalNothingIsSent) {
  signIn();
  startController();
  waitUntilIdle(uploader);

  ASSERT_TRUE(recordThroughSink(QStringLiteral("weighing scale sent garbage")));  // debounce running
  controller->dispose();
  EXPECT_EQ(timers.pendingTimerCount(), 0);  // neither the debounce nor the periodic timer

  ASSERT_TRUE(recordThroughSink(QStringLiteral("label printer offline")));  // stored, no kick
  breakCrashLogWrites();
  ASSERT_TRUE(recordThroughSink(QStringLiteral("customer display lost")));  // not stored, no direct report
  controller->drain();
  EXPECT_TRUE(nothingMoreSent(0));
  timers.advance(13h);
  EXPECT_TRUE(nothingMoreSent(0));
  EXPECT_EQ(timers.pendingTimerCount(), 0);

  // The two stored crashes are still there for the next uploader to send.
  EXPECT_EQ(unstampedRows(), 2);
  EXPECT_EQ(awaitTask(uploader->drainOnce()), 2);
  EXPECT_EQ(posts(), 1);
}

// The provider over the world's container: the services are the fixture's, the crash log comes when the
// test says so.
class CrashUploadControllerProvider : public CrashUploadController {
 protected:
  void makeContainer() {
    TestWorld::makeContainer({
        overrideWithValue(apiClientProvider, client),
        crashLogRepositoryProvider.overriddenWith(
            [](Ref &ref) { return ref.watch(controllerTestCrashLogProvider); }),
    });
  }
};

TEST_F(CrashUploadControllerProvider, DrainsWhenTheCrashLogBecomesAvailable) {
  signIn();
  recordRows(2);
  makeContainer();
  const auto fromProvider = container->read(crashReportUploaderControllerProvider);
  ASSERT_TRUE(fromProvider);
  waitUntilIdle(fromProvider->uploader());
  EXPECT_TRUE(nothingMoreSent(0));  // no crash log yet
  EXPECT_EQ(timers.pendingTimerCount(), 1);

  container->set(controllerTestCrashLogProvider, crashLog);
  ASSERT_TRUE(server.waitForRequests(1));
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  const LoopbackHttpRequest sent = server.requestsTo("POST", "/api/crash-reports").at(0);
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer bearer-shop"));
  EXPECT_EQ(sent.bodyJson()["reports"].size(), 2u);
  // The device id is the installation's, made and kept in the secure store.
  const std::optional<QString> kept = awaitTask(store->read(QString::fromUtf8(kInstallDeviceIdKey)));
  ASSERT_TRUE(kept && !kept->isEmpty());
  EXPECT_EQ(sent.bodyJson()["device_id"], kept->toStdString());
  EXPECT_EQ(container->read(crashReportUploaderControllerProvider), fromProvider);  // not rebuilt
  waitUntilIdle(fromProvider->uploader());

  // The provider's controller sets the hooks like any other.
  const QString crash = QStringLiteral("stock import aborted");
  ASSERT_TRUE(recordThroughSink(crash));
  timers.advance(CrashReportUploader::kDebounce);
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_EQ(sentMessages(1), QStringList{crash});
  ASSERT_TRUE(processEventsUntil([&] { return unstampedRows() == 0; }));
  waitUntilIdle(fromProvider->uploader());

  // Gone with its container: no hooks, no timers.
  container.reset();
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  ASSERT_TRUE(recordThroughSink(QStringLiteral("supplier sync hung")));
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  breakCrashLogWrites();
  ASSERT_TRUE(recordThroughSink(QStringLiteral("loyalty lookup froze")));
  EXPECT_TRUE(nothingMoreSent(2));
  timers.advance(7h);
  EXPECT_TRUE(nothingMoreSent(2));
  EXPECT_EQ(unstampedRows(), 1);
}

}  // namespace crash_upload_controller_test
}  // namespace tavro::test::media_support
