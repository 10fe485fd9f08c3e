/*
 * Compares the server's clock with the device's and checks when that comparison is repeated. Two
 * tests call diffServerTime directly with a hand-made health body and the instants at which a
 * request was sent and answered. The other two go through serverTimeDeltaProvider, which sends the
 * request itself to a loopback server and keeps its result. There a workspace has to be active
 * before anything is sent, and a kept result has to be invalidated before the check runs again.
 */
#include "tavrolinde_mobile/src/state/server_time_check.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/state/tenant_flags_test_support.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// Microseconds since the epoch. The literal +06:00 time further down has to stay within 300 s of
// this start, so moving the fake clock's default can break that case.
constexpr qint64 kServerTimeT0 = test::FakeClock::kDefaultStartMicros;

// The text carries milliseconds only, so up to 999 microseconds are cut off. The tests compare
// deltas exactly, which works because their offsets are whole seconds.
QString isoAtMicros(qint64 micros) {
  return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Takes any Json value, so a test can also pass a number or a text that is no time.
Json healthWithTime(const Json &time) {
  Json health = Json::object();
  health["time"] = time;
  return health;
}

TEST(ServerTimeDiffTest, ToleranceIsFiveMinutesAroundTheMidpoint) {
  struct Case {
    const char *what;
    qint64 sentAt;
    qint64 answeredAt;
    qint64 serverAt;
    ServerTimeDelta expected;
  };
  constexpr qint64 s = 1'000'000;
  const qint64 t = kServerTimeT0;
  // The expected delta is server minus reference, so a server that is behind gives a negative
  // number. The limit itself still passes: 300 s is fine and 301 s is not. For the round trip the
  // reference is t + 2 s, so t + 302 s is 300 s off and t + 303 s is 301 s off.
  const Case cases[] = {
      {"300 s ahead", t, t, t + 300 * s, ServerTimeOk{}},
      {"301 s ahead", t, t, t + 301 * s, ServerTimeTooFar{std::chrono::microseconds(301 * s)}},
      {"300 s behind", t, t, t - 300 * s, ServerTimeOk{}},
      {"10 min behind", t, t, t - 600 * s, ServerTimeTooFar{std::chrono::microseconds(-600 * s)}},
      // The reference is the midpoint of a 4-second round trip, not either end of it.
      {"midpoint ok", t, t + 4 * s, t + 302 * s, ServerTimeOk{}},
      {"midpoint too far", t, t + 4 * s, t + 303 * s, ServerTimeTooFar{std::chrono::microseconds(301 * s)}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(diffServerTime(healthWithTime(utf8FromQString(isoAtMicros(c.serverAt))), c.sentAt, c.answeredAt),
              c.expected)
        << c.what;
  }
  // std::get throws when the answer is another alternative, so a wrong kind fails here too. The
  // delta is -600 s: the server is behind, which means the device is ahead.
  const auto behind = std::get<ServerTimeTooFar>(diffServerTime(healthWithTime(utf8FromQString(isoAtMicros(t - 600 * s))), t, t));
  EXPECT_TRUE(behind.deviceAhead());
  const auto ahead = std::get<ServerTimeTooFar>(diffServerTime(healthWithTime(utf8FromQString(isoAtMicros(t + 301 * s))), t, t));
  EXPECT_FALSE(ahead.deviceAhead());
  // Another zone's way of writing the same instant.
  EXPECT_EQ(diffServerTime(healthWithTime("2025-01-01T06:04:00.000+06:00"), t, t), ServerTimeDelta(ServerTimeOk{}));
}

TEST(ServerTimeDiffTest, AnswersWithoutAUsableTimeAreUnavailable) {
  const qint64 t = kServerTimeT0;
  EXPECT_EQ(diffServerTime(Json::object(), t, t), ServerTimeDelta(ServerTimeUnavailable{"missing_time_field"}));
  // A numeric time counts as a missing field, not as an unparseable one; only text reaches the
  // parser.
  EXPECT_EQ(diffServerTime(healthWithTime(1735689600), t, t),
            ServerTimeDelta(ServerTimeUnavailable{"missing_time_field"}));
  EXPECT_EQ(diffServerTime(healthWithTime("yesterday"), t, t),
            ServerTimeDelta(ServerTimeUnavailable{"unparseable_time_field"}));
}

// The world's fake clock is the one the check reads, and the one a test moves while a request is out.
using ServerTimeRig = tenant_flags_test::TenantFlagsRig;

TEST(ServerTimeCheckTest, ChecksOnceAgainstTheHealthAnswerUntilInvalidated) {
  ServerTimeRig rig;
  auto &c = *rig.container;
  // This first read settles on no_workspace without a request, and that result is then kept.
  EXPECT_EQ(test::awaitTask(c.future(serverTimeDeltaProvider)), ServerTimeDelta(ServerTimeUnavailable{"no_workspace"}));
  EXPECT_EQ(rig.server.requestCount(), 0);

  // The clock moves 2 s while the request is out; the server is 301 s ahead of the midpoint.
  int answers = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/health"), [&](const test::LoopbackHttpRequest &) {
    ++answers;
    // Runs while the request is out. Sent at S and answered at S + 2 s, the midpoint is S + 1 s,
    // so it has to be taken before the clock is advanced. The first answer is 301 s past it, the
    // second 300 s.
    const qint64 midpoint = rig.clock.nowMicros() + 1'000'000;
    rig.clock.advance(2s);
    Json health = Json::object();
    health["time"] = utf8FromQString(isoAtMicros(midpoint + (answers == 1 ? 301 : 300) * 1'000'000LL));
    return test::LoopbackHttpResponse::json(200, health);
  });
  rig.activate(QStringLiteral("shop"));
  EXPECT_EQ(test::awaitTask(c.future(serverTimeDeltaProvider)), ServerTimeDelta(ServerTimeUnavailable{"no_workspace"}))
      << "a workspace switch does not repeat the check by itself";
  c.invalidate(serverTimeDeltaProvider);
  EXPECT_EQ(test::awaitTask(c.future(serverTimeDeltaProvider)),
            ServerTimeDelta(ServerTimeTooFar{std::chrono::microseconds(301'000'000)}));
  c.invalidate(serverTimeDeltaProvider);  // the clock-error page's "Re-check"
  EXPECT_EQ(test::awaitTask(c.future(serverTimeDeltaProvider)), ServerTimeDelta(ServerTimeOk{}));
  // Two invalidations gave two requests; the read after the workspace switch added none.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/health")), 2);
}

TEST(ServerTimeCheckTest, AFailedRequestNamesTheErrorType) {
  ServerTimeRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/health"), test::LoopbackHttpResponse::json(500, "{}"));
  // The provider is first read after this activation, so no kept no_workspace result stands in the
  // way and no invalidate is needed.
  rig.activate(QStringLiteral("shop"));
  EXPECT_EQ(test::awaitTask(rig.container->future(serverTimeDeltaProvider)),
            ServerTimeDelta(ServerTimeUnavailable{"AuthServerError"}));
}

}  // namespace
}  // namespace tavro
