// Pairing a device: the token format, the QR payload reader, the registration against a loopback server
// (bodies, refusals, time-outs) and the credentials kept in a real encrypted store.
#include "tavrolinde_mobile/src/state/device_pairing.h"

#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace device_pairing_test {

using Response = LoopbackHttpResponse;
// Four groups of four upper-case hex digits after the prefix. The registration requests and most
// of the payload cases are built on it, so it has to stay well formed.
const QString kToken = QStringLiteral("PAIR-AB12-CD34-EF56-7890");

TEST(PairTokenTest, FormatIsUpperCaseHexGroups) {
  // Each refused text breaks one rule: lower-case digits, a G that is no hex digit, a fifth group,
  // a missing dash, a lower-case prefix, or nothing at all. White space around a good token is
  // accepted.
  const std::vector<std::pair<QString, bool>> cases{
      {kToken, true},
      {QStringLiteral("  ") + kToken + QStringLiteral("\n"), true},
      {QStringLiteral("PAIR-ab12-cd34-ef56-7890"), false},
      {QStringLiteral("PAIR-AB12-CD34-EF56-789G"), false},
      {QStringLiteral("PAIR-AB12-CD34-EF56-7890-1111"), false},
      {QStringLiteral("PAIR-AB12CD34-EF56-7890"), false},
      {QStringLiteral("pair-AB12-CD34-EF56-7890"), false},
      {QString(), false},
  };
  for (const auto &[text, valid] : cases) EXPECT_EQ(isValidPairToken(text), valid) << text.toStdString();
}

// When a payload has several faults, the one checked first is reported. The order is JSON object,
// presence of the fields, version, kind, and the token's format last.
TEST(PairPayloadTest, ReadsTheQrTextInItsOrderOfChecks) {
  const std::string t = kToken.toStdString();
  // A text "1" and the number 1.7 both pass as version 1, while true counts as no version at all.
  // The 23-digit text and 1e300 fit no 64-bit integer and must come out as unsupported, not wrap
  // round to a valid number. The case with token "bad" and kind "fridge" has two faults and
  // reports the kind, which shows that the kind is checked before the token's format. The kind is
  // compared untrimmed, so a leading space makes it unknown.
  const std::vector<std::pair<std::string, std::optional<PairPayloadError>>> cases{
      {"", PairPayloadError::notJson},
      {"   ", PairPayloadError::notJson},
      {"[1,2]", PairPayloadError::notJson},
      {"{not json", PairPayloadError::notJson},
      {R"({"t":")" + t + R"(","k":"desktop_pos"})", PairPayloadError::missingFields},
      {R"({"v":true,"t":")" + t + R"(","k":"desktop_pos"})", PairPayloadError::missingFields},
      {R"({"v":"1","t":")" + t + R"(","k":"desktop_pos"})", std::nullopt},
      {R"({"v":1.7,"t":")" + t + R"(","k":"desktop_pos"})", std::nullopt},
      {R"({"v":2,"t":")" + t + R"(","k":"desktop_pos"})", PairPayloadError::unsupportedVersion},
      {R"({"v":"99999999999999999999999","t":")" + t + R"(","k":"desktop_pos"})", PairPayloadError::unsupportedVersion},
      {R"({"v":1e300,"t":")" + t + R"(","k":"desktop_pos"})", PairPayloadError::unsupportedVersion},
      {R"({"v":1,"t":"","k":"desktop_pos"})", PairPayloadError::missingFields},
      {R"({"v":1,"t":7,"k":"desktop_pos"})", PairPayloadError::missingFields},
      {R"({"v":1,"t":")" + t + R"("})", PairPayloadError::missingFields},
      {R"({"v":1,"t":"bad","k":"fridge"})", PairPayloadError::unknownKind},
      {R"({"v":1,"t":")" + t + R"(","k":" desktop_pos"})", PairPayloadError::unknownKind},
      {R"({"v":1,"t":"PAIR-ab12-cd34-ef56-7890","k":"web_pos"})", PairPayloadError::tokenMalformed},
  };
  for (const auto &[text, error] : cases) {
    const PairParseResult result = parsePairPayload(QString::fromStdString(text));
    // An error in the table is compared as a whole result. An empty one means the text must parse,
    // and the fields read from it are left to the next test.
    if (error) {
      EXPECT_EQ(result, PairParseResult(PairParseFailure{*error})) << text;
    } else {
      EXPECT_TRUE(std::holds_alternative<PairParseOk>(result)) << text;
    }
  }
}

TEST(PairPayloadTest, KeepsTrimmedOptionalsAndMasksTheTokenInItsText) {
  // The address and the token carry spaces that must be gone afterwards, and the unknown key "x"
  // must not make the payload fail.
  const PairParseResult full = parsePairPayload(QStringLiteral(
      R"({"v":1,"u":" https://shop.example ","s":"corner-shop","t":" PAIR-AB12-CD34-EF56-7890 ","k":"tablet_pos","b":"br_9","x":1})"));
  ASSERT_TRUE(std::holds_alternative<PairParseOk>(full));
  const PairPayload &payload = std::get<PairParseOk>(full).payload;
  EXPECT_EQ(payload.token, kToken);
  EXPECT_EQ(payload.url, std::optional<QString>(QStringLiteral("https://shop.example")));
  EXPECT_EQ(payload.slug, std::optional<QString>(QStringLiteral("corner-shop")));
  EXPECT_EQ(payload.branchId, std::optional<QString>(QStringLiteral("br_9")));
  // The text keeps the first nine characters of the token, "PAIR-AB12", and an ellipsis. The
  // address is left out although this payload has one.
  EXPECT_EQ(payload.toString(),
            QStringLiteral("PairPayload(v: 1, slug: corner-shop, kind: tablet_pos, branchId: br_9, token: PAIR-AB12…)"));

  // An empty text, a blank text and a number in the optional fields each count as absent. None of
  // them turns the payload into a failure, unlike the same faults in the token.
  const PairParseResult blanks = parsePairPayload(
      QStringLiteral(R"({"v":1,"u":"","s":"  ","b":3,"t":"PAIR-AB12-CD34-EF56-7890","k":"mobile_owner"})"));
  ASSERT_TRUE(std::holds_alternative<PairParseOk>(blanks));
  const PairPayload &bare = std::get<PairParseOk>(blanks).payload;
  EXPECT_FALSE(bare.url || bare.slug || bare.branchId);
  EXPECT_EQ(bare.toString(),
            QStringLiteral("PairPayload(v: 1, slug: null, kind: mobile_owner, branchId: null, token: PAIR-AB12…)"));
  // A payload that was never filled has no token to cut, so the text carries a marker in its
  // place.
  EXPECT_EQ(PairPayload{}.toString(), QStringLiteral("PairPayload(v: 1, slug: null, kind: , branchId: null, token: <empty>)"));
}

class DevicePairingTest : public ApiClientFixture {
 protected:
  // Each transport is built on the fixture's timers, so a test can reach a time-out by advancing
  // them instead of waiting. The factory ignores its argument because the address comes from the
  // request's baseUrl.
  DevicePairingService service() {
    return DevicePairingService([this](const QString &) { return std::make_shared<HttpTransport>(timers); });
  }
  // A complete request without a branch. Tests change single fields on their copy, so a case shows
  // just what differs from this one.
  PairRegisterRequest request() {
    PairRegisterRequest request;
    request.token = kToken;
    request.fingerprint = QStringLiteral("fp-1");
    request.deviceName = QStringLiteral("Front till");
    request.kind = QStringLiteral("desktop_pos");
    request.osFamily = QStringLiteral("windows");
    request.appVersion = QStringLiteral("1.0.11");
    request.baseUrl = server.origin();
    return request;
  }
  // The answer is queued before the request starts and serves one request, so each call needs its
  // own. Requests stay recorded across calls, which is why a test finds its second one at index 1.
  PairRegisterOutcome registerWith(const Response &answer, PairRegisterRequest req) {
    server.enqueue("POST", "/api/devices/register", answer);
    return run(service().registerDevice(std::move(req)));
  }
};

TEST_F(DevicePairingTest, SendsTheBodyWithoutBearerAndReadsTheSuccess) {
  const PairRegisterOutcome outcome = registerWith(
      Response::json(200, R"({"ok":true,"slug":"top-shop","data":{"token":"dev.jwt","expires_in":60,)"
                          R"("device":{"id":"dev_7","kind":"desktop_pos","branch_id":"br_1"}}})"),
      [&] {
        // The lambda builds the changed request in place, so the branch is set for this one call
        // and does not leak into the later ones.
        PairRegisterRequest req = request();
        req.branchId = QStringLiteral("br_1");
        return req;
      }());
  // An outcome holds either a success or a failure, and both sides are checked so that one filled
  // with both would not pass.
  ASSERT_TRUE(outcome.success && !outcome.failure);
  // The answer names no device, so the name falls back to the one sent, "Front till". The slug
  // comes from the top level of the envelope because data has none.
  EXPECT_EQ(*outcome.success, (PairSuccess{QStringLiteral("dev.jwt"), QStringLiteral("dev_7"), QStringLiteral("Front till"),
                                           QStringLiteral("desktop_pos"), QStringLiteral("br_1"), QStringLiteral("top-shop")}));
  const LoopbackHttpRequest sent = server.request(0);
  // Registration is what earns the device its credential, so the pairing token travels in the body
  // and no Authorization header goes with it.
  EXPECT_TRUE(sent.header("Authorization").isEmpty());
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
  // Comparing the dumped text pins the order of the keys as well as their values, and a key added
  // to the body fails here too.
  EXPECT_EQ(sent.bodyJson().dump(), R"({"device_token":"PAIR-AB12-CD34-EF56-7890","fingerprint":"fp-1",)"
                                    R"("device_name":"Front till","kind":"desktop_pos","branch_id":"br_1",)"
                                    R"("os":"windows","app_version":"1.0.11"})");

  // No branch, an unknown OS and no version: those keys stay out; data's slug wins over the top level.
  PairRegisterRequest bare = request();
  bare.osFamily = QStringLiteral("unknown");
  bare.appVersion.reset();
  const PairRegisterOutcome second = registerWith(
      Response::json(200, R"({"ok":true,"slug":"top","data":{"token":"t2","slug":" inner ","device":{"id":"d2","name":"Srv"}}})"),
      bare);
  ASSERT_TRUE(second.success);
  // A name in the answer wins over the requested "Front till".
  EXPECT_EQ(second.success->deviceName, QStringLiteral("Srv"));
  // " inner " is trimmed, and it beats the top-level "top".
  EXPECT_EQ(second.success->workspaceSlug, std::optional<QString>(QStringLiteral("inner")));
  EXPECT_FALSE(second.success->branchId);
  EXPECT_EQ(server.request(1).bodyJson().dump(), R"({"device_token":"PAIR-AB12-CD34-EF56-7890","fingerprint":"fp-1",)"
                                                 R"("device_name":"Front till","kind":"desktop_pos"})");

  // A slug of spaces must end up absent. Kept as text, it would look like a workspace name.
  const PairRegisterOutcome noSlug =
      registerWith(Response::json(200, R"({"ok":true,"slug":"  ","data":{"token":"t3","device":{"id":"d3"}}})"), request());
  ASSERT_TRUE(noSlug.success);
  EXPECT_FALSE(noSlug.success->workspaceSlug);
}

// Every case must produce a failure with both its kind and its exact message, so a change in how
// the message is picked shows up here as well.
TEST_F(DevicePairingTest, RefusalsAndBrokenAnswersBecomeFailureKinds) {
  struct Case {
    Response answer;
    PairRegisterErrorKind kind;
    const char *message;
  };
  // The error may be an object or a plain text. The message is the server's own where there is
  // one, beside the code or at the top level ("Top"), and otherwise the code itself. A 503 is
  // judged by its status alone: its body says pair_token_used, yet the kind is serverUnavailable.
  // A 200 can still fail, and is checked for data, then for a token and a device object, then for
  // the device's id. An error of 42 is neither object nor text and becomes "unknown".
  const std::vector<Case> cases{
      {Response::json(403, R"({"ok":false,"error":{"code":"pair_token_used","message":"Already used"}})"),
       PairRegisterErrorKind::tokenUsed, "Already used"},
      {Response::json(400, R"({"ok":false,"error":"pair_token_expired"})"), PairRegisterErrorKind::tokenExpired,
       "pair_token_expired"},
      {Response::json(400, R"({"ok":false,"error":"pair_token_invalid","message":"Top"})"),
       PairRegisterErrorKind::tokenInvalid, "Top"},
      {Response::json(409, R"({"error":{"code":"pair_token_kind_mismatch"}})"), PairRegisterErrorKind::kindMismatch,
       "pair_token_kind_mismatch"},
      {Response::json(400, R"({"error":"pair_token_branch_invalid"})"), PairRegisterErrorKind::branchInvalid,
       "pair_token_branch_invalid"},
      {Response::json(403, R"({"error":"tenant_suspended"})"), PairRegisterErrorKind::tenantSuspended, "tenant_suspended"},
      {Response::json(400, R"({"error":"db_unavailable"})"), PairRegisterErrorKind::serverUnavailable, "db_unavailable"},
      {Response::json(400, R"({"error":"server_misconfigured"})"), PairRegisterErrorKind::serverUnavailable,
       "server_misconfigured"},
      {Response::json(400, R"({"error":{"message":"odd"}})"), PairRegisterErrorKind::unknown, "odd"},
      {Response::json(400, R"({"error":42})"), PairRegisterErrorKind::unknown, "unknown"},
      {Response::json(503, R"({"error":"pair_token_used"})"), PairRegisterErrorKind::serverUnavailable, "Server error 503"},
      {Response::text(404, "<html>nope</html>"), PairRegisterErrorKind::unknown, "Response was not JSON"},
      {Response::json(200, R"({"ok":true})"), PairRegisterErrorKind::unknown, "Success envelope missing data"},
      {Response::json(200, R"({"ok":true,"data":{"token":"","device":{}}})"), PairRegisterErrorKind::unknown,
       "Success envelope missing token/device"},
      {Response::json(200, R"({"ok":true,"data":{"token":"x","device":[]}})"), PairRegisterErrorKind::unknown,
       "Success envelope missing token/device"},
      {Response::json(200, R"({"ok":true,"data":{"token":"x","device":{"id":""}}})"), PairRegisterErrorKind::unknown,
       "Device row missing id"},
  };
  for (const Case &c : cases) {
    const PairRegisterOutcome outcome = registerWith(c.answer, request());
    // Stops at the first wrong outcome, because the next line dereferences the failure.
    ASSERT_TRUE(outcome.failure && !outcome.success) << c.message;
    EXPECT_EQ(*outcome.failure, (PairFailure{c.kind, QString::fromUtf8(c.message)}));
  }
}

TEST_F(DevicePairingTest, TimeOutAndRefusedConnectionAreNetworkFailuresSentOnce) {
  server.route("POST", "/api/devices/register", Response::stalled());
  // Started without waiting for its end: the server never answers, so a plain run() would block
  // before the timers could be advanced.
  Running<PairRegisterOutcome> running = startTask(service().registerDevice(request()));
  // The request has to reach the server before time moves on. Otherwise the time-out could strike
  // before anything was sent, and the count below would prove nothing.
  ASSERT_TRUE(server.waitForRequests(1));
  // Moves the fixture's timers, not the real clock, so the eight seconds cost the test no waiting.
  timers.advance(std::chrono::seconds(8));
  // The time-out's result arrives through the event loop, so events are processed until the task
  // reports its end.
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().failure);
  EXPECT_EQ(running.value().failure->kind, PairRegisterErrorKind::network);
  // The wording is left open; the failure just has to carry some text.
  EXPECT_FALSE(running.value().failure->message.isEmpty());
  // A retry would show as a second request. Registering is a POST that uses up a pairing token, so
  // it must not be repeated on its own.
  EXPECT_EQ(server.requestCount(), 1);

  PairRegisterRequest unreachable = request();
  // Nothing accepts connections at this address, so the failure comes from the connection and
  // needs no timer.
  unreachable.baseUrl = refusingLoopbackOrigin();
  const PairRegisterOutcome refused = run(service().registerDevice(unreachable));
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->kind, PairRegisterErrorKind::network);
}

TEST_F(DevicePairingTest, PersistingStoresTokenAndIdAndForgetsTheOldStatus) {
  // Leaves the mark of an earlier revoked pairing, so that the last check has something to see
  // removed.
  awaitTask(store->write(deviceBindingStatusStorageKey(QStringLiteral("corner")), QStringLiteral("revoked")));
  // Just the token and the id are filled in. The slug passed here has to match the one in the
  // storage keys below, since each key is built from it.
  awaitTask(persistDeviceCredentials(store, QStringLiteral("corner"),
                                     PairSuccess{QStringLiteral("dev.jwt"), QStringLiteral("dev_7"), {}, {}, {}, {}}));
  EXPECT_EQ(stored(deviceJwtStorageKey(QStringLiteral("corner"))), std::optional<QString>(QStringLiteral("dev.jwt")));
  EXPECT_EQ(stored(deviceIdStorageKey(QStringLiteral("corner"))), std::optional<QString>(QStringLiteral("dev_7")));
  // The old status must be gone, not merely changed: left in place, "revoked" would go on
  // describing a device that has just been paired again.
  EXPECT_FALSE(stored(deviceBindingStatusStorageKey(QStringLiteral("corner"))));
}

}  // namespace device_pairing_test
}  // namespace tavro::test::api_client_support
