// The program started as its entry point starts it, against the API stand-in: the stopwatch marked first,
// then the root view built in its window. The root view itself takes the run's cold-start time at its first
// frame; the launcher has no workspace, so the time waits for the first sign-in and goes to the server then,
// once, whatever shop is signed in to later.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/sync/perf_reporter.h"

#include "tests/support/api_standin/api_standin.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::road_start_test {
namespace {

using road_rig::RoadAppRig;

// The stopwatch is the process's: each test starts from "not started" and leaves it so.
struct FreshStopwatch {
  FreshStopwatch() { PerfReporter::resetForTesting(); }
  ~FreshStopwatch() { PerfReporter::resetForTesting(); }
};

TEST(RoadStart, TheRootViewSendsItsFirstFrameTimeOnceAfterTheFirstSignIn) {
  const FreshStopwatch fresh;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  test::ApiStandin standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))});
  ASSERT_TRUE(standin.isListening());
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  const QString supermarket = QString::fromLatin1(test::ApiStandin::kSupermarket);

  PerfReporter::markAppStart();
  QElapsedTimer sinceStart;
  sinceStart.start();
  RoadAppRig rig(folder.filePath(QStringLiteral("device")), standin.origin());
  rig.start();
  ASSERT_TRUE(rig.waitFor([] { return PerfReporter::capturedColdStartMs().has_value(); }))
      << "the root view never took the cold-start time";
  const qint64 captured = *PerfReporter::capturedColdStartMs();
  const qint64 beforeSignIn = sinceStart.elapsed();
  EXPECT_LE(captured, beforeSignIn);
  // On the launcher there is no workspace to send it to.
  EXPECT_FALSE(PerfReporter::wasReported());
  EXPECT_TRUE(standin.clientPerfSamples(pharmacy).isEmpty());

  const road::RoadDriver steps = rig.road(30000);
  ROAD_RIG_STEP(steps.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
  ASSERT_TRUE(rig.waitFor([&] { return !standin.clientPerfSamples(pharmacy).isEmpty(); })) << "no cold-start sample reached the server";
  const test::ApiStandin::Json sample = standin.clientPerfSamples(pharmacy).first();
  EXPECT_EQ(sample["metric"], "cold_start_ms");
  EXPECT_EQ(sample["value_ms"].get<qint64>(), captured) << "the first frame's time, not the sign-in's";
  EXPECT_EQ(sample["platform"], "windows");
  EXPECT_EQ(sample["user_id"], "usr_demo-pharmacy_2");

  // Another shop signed in to in the same run gets nothing, and the first got it once.
  ROAD_RIG_STEP(steps.signOut());
  ROAD_RIG_STEP(steps.signIn(QStringLiteral("cashier@demo-supermarket.test"), QStringLiteral("cashier-pass-1"),
                             QStringLiteral("launcher-sign-in-another")));
  // The sample would have gone at the switch, before the new shop's catalogue came in.
  ROAD_RIG_STEP(steps.waitForCatalog(standin.productCount(supermarket), standin.batchCount(supermarket)));
  EXPECT_TRUE(standin.clientPerfSamples(supermarket).isEmpty());
  EXPECT_EQ(standin.clientPerfSamples(pharmacy).size(), 1);
}

}  // namespace
}  // namespace tavro::road_start_test
