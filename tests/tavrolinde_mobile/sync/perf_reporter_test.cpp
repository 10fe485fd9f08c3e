// The cold-start sample: captured at the first frame, sent once per run when a workspace client exists.
#include "tavrolinde_mobile/src/sync/perf_reporter.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

#include <QThread>

namespace tavro::test::media_support {
namespace perf_reporter_test {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Follows a cold-start sample from markAppStart(), through its capture when the controller's first
// timer fires, to the POST that needs a workspace. PerfReporter keeps the mark, the captured time
// and the reported flag in static state shared by all containers, so each test resets it before
// and after. Timers are driven by hand, while the measured time passes for real. The tests change
// the order of these steps, or leave out the mark, and count what reaches the server.
class PerfReporterTest : public UploadFixture {
 protected:
  void SetUp() override {
    UploadFixture::SetUp();
    PerfReporter::resetForTesting();
    server.route("POST", "/api/telemetry/client-perf", okJson(Json::object()));
  }
  void TearDown() override {
    // Reset here as well, so that a mark or a sent flag does not leak into tests of other fixtures
    // in the same process.
    PerfReporter::resetForTesting();
    UploadFixture::TearDown();
  }

  // A container of the test's own beside the world's: a test keeps two alive at once, as two windows of the
  // program on one device.
  std::unique_ptr<ProviderContainer> makeContainer(const QString &version) {
    // Containers share the store, clock and timers but have separate controllers, so only
    // PerfReporter's static state can stop a second one from sending.
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store), overrideWithValue(clockProvider, &clock),
        overrideWithValue(timerFactoryProvider, &timers), activeWorkspaceFromTest(),
        overrideWithValue(appInfoProvider, AppInfo{version, QStringLiteral("7")})});
  }
  QList<Json> samples() const {
    QList<Json> out;
    for (const LoopbackHttpRequest &request : server.requestsTo("POST", "/api/telemetry/client-perf")) {
      out.append(request.bodyJson());
    }
    return out;
  }
};

TEST_F(PerfReporterTest, StartOnTheLauncherSendsTheFirstFrameTimeAfterSignInAndOnlyOnce) {
  PerfReporter::markAppStart();
  // A real sleep, since the fake timers do not move the measured time; it gives the capture a
  // lower bound of 20.
  QThread::msleep(20);
  auto container = makeContainer(QStringLiteral("1.2.3"));
  container->read(perfReporterControllerProvider);

  timers.advance(0ms);  // the first frame
  ASSERT_TRUE(processEventsUntil([] { return PerfReporter::capturedColdStartMs().has_value(); }));
  // Kept to compare with the sent value: the sample must carry this number and not a time measured
  // again when it is sent.
  const qint64 captured = *PerfReporter::capturedColdStartMs();
  EXPECT_GE(captured, 20);
  EXPECT_FALSE(PerfReporter::wasReported());  // no workspace yet

  QThread::msleep(20);  // the time spent on the launcher is not part of the start
  signIn();
  // Setting the workspace is what triggers the send; the capture alone sent nothing.
  container->set(mediaTestWorkspaceProvider, testWorkspace(QStringLiteral("shop"), server.origin()));
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_TRUE(PerfReporter::wasReported());
  const QList<Json> sent = samples();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.at(0), (Json{{"metric", "cold_start_ms"},
                              {"value_ms", captured},
                              {"platform", "windows"},
                              {"app_version", "1.2.3"},
                              {"batch_size_bucket", ""}}));

  // Later switches, and a fresh controller in the same run, send nothing more.
  container->set(mediaTestWorkspaceProvider, testWorkspace(QStringLiteral("pharma-2"), server.origin()));
  // Here the workspace is set before the controller is read, so the second controller has all it
  // needs to send and is held back only by the earlier report.
  auto another = makeContainer(QStringLiteral("1.2.3"));
  another->set(mediaTestWorkspaceProvider, testWorkspace(QStringLiteral("shop"), server.origin()));
  another->read(perfReporterControllerProvider);
  timers.advance(0ms);
  // Absence can only be shown by waiting: the wait must run out without a second sample.
  EXPECT_FALSE(processEventsUntil([&] { return samples().size() > 1; }, 50)) << "sent again";
  EXPECT_EQ(samples().size(), 1);
}

TEST_F(PerfReporterTest, WithoutAMarkedStartNothingIsCapturedOrSent) {
  auto container = makeContainer(QStringLiteral("1.2.3"));
  container->set(mediaTestWorkspaceProvider, testWorkspace(QStringLiteral("shop"), server.origin()));
  container->read(perfReporterControllerProvider);
  timers.advance(0ms);
  // Either a capture or a request ends the wait early and fails the test; the two checks after it
  // tell which one happened.
  EXPECT_FALSE(processEventsUntil([&] { return PerfReporter::capturedColdStartMs().has_value() || server.requestCount() > 0; }, 50))
      << "captured without a marked start";
  EXPECT_FALSE(PerfReporter::capturedColdStartMs().has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PerfReporterTest, UnknownVersionAndNegativeTimes) {
  PerfReporter::markAppStart();
  auto container = makeContainer(QString());
  // The workspace is already there when the controller starts, the reverse of the first test, so
  // the sample goes out without a later switch.
  container->set(mediaTestWorkspaceProvider, testWorkspace(QStringLiteral("shop"), server.origin()));
  container->read(perfReporterControllerProvider);
  timers.advance(0ms);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(samples().at(0)["app_version"], "unknown");

  // A negative time is raised to 0, so -15 gives 0, while 812 passes unchanged.
  EXPECT_EQ(buildColdStartSample(-15, QStringLiteral("1.0"))["value_ms"], 0);
  EXPECT_EQ(buildColdStartSample(812, QStringLiteral("1.0"))["value_ms"], 812);
}

}  // namespace perf_reporter_test
}  // namespace tavro::test::media_support
