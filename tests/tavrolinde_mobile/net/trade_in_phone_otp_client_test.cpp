// The buyback phone-code client against a loopback server: the envelope of every answer below 500 read into
// its closed family of errors, waits and tries, the two answers read leniently, transport failures logged
// once in the crash log, 20-second time-outs, and a 401 read as an answer.
#include "tavrolinde_mobile/src/net/trade_in_phone_otp_client.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::test::purchasing_support {
namespace trade_in_phone_otp_client_test {

using Json = nlohmann::ordered_json;
using Kind = TradeInPhoneOtpErrorKind;

constexpr char kRequestPath[] = "/api/trade-ins/phone-otp/request";
constexpr char kVerifyPath[] = "/api/trade-ins/phone-otp/verify";
// The leading zero matters: the number is text all the way and must reach the server with it.
const QString kPhone = QStringLiteral("01711000001");

// Each test gets a client of its own on the base fixture's loopback server. Most answers are
// queued one per call, in the order of the calls that use them up.
class TradeInPhoneOtpClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    otp = std::make_shared<TradeInPhoneOtpClient>(makeClient());
  }
  // The code and phone are fixed because the tests vary only the server's answer. The value of a
  // success is the time of verification, or 0 when the answer gives none.
  TradeInPhoneOtpResult<qint64> verify() { return run(otp->verifyCode(QStringLiteral("123456"), kPhone)); }

  std::shared_ptr<TradeInPhoneOtpClient> otp;
};

// Takes the whole envelope as given, so a test can leave out ok or give it the wrong type.
LoopbackHttpResponse answer(int status, const Json &body) { return LoopbackHttpResponse::json(status, body); }

// Runs each refusal through verifyCode(), also the ones about sending a code, since the reading of
// errors depends on the answer and not on the call.
TEST_F(TradeInPhoneOtpClientTest, RefusalsBecomeTheirErrorsWithWaitsAndTries) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    // The number means tries left for a mismatch and seconds to wait for rateLimited and
    // resendTooSoon. The other kinds carry 0.
    TradeInPhoneOtpError error;
  };
  const Json mismatch{{"ok", false}, {"error", "otp_mismatch"}, {"message", "Wrong"}};
  // A copy that differs from mismatch only in its details, so the two rows show that tries_left
  // alone moves the number from 0 to 2.
  Json mismatchTwo = mismatch;
  mismatchTwo["details"] = Json{{"tries_left", 2}};
  const Json limited{{"ok", false}, {"error", "rate_limited"}, {"message", "Slow"}};
  // For waits, the details win over the header: "45" beats a header of 10, and 45.9 is cut to 45.
  // A header of 0 or "soon" gives no usable wait, so 60 applies. The message falls back to the
  // error code, and to "unknown" when the error is not text. Only a boolean true in ok is a
  // success, so 1 is refused even with status 200.
  const QList<Case> cases = {
      {"mismatch, 2 tries", answer(400, mismatchTwo), {Kind::mismatch, "Wrong", 2}},
      {"mismatch, no details", answer(400, mismatch), {Kind::mismatch, "Wrong", 0}},
      {"rate limited, header 30", answer(429, limited).addHeader("retry-after", "30"), {Kind::rateLimited, "Slow", 30}},
      {"rate limited, header 0", answer(429, limited).addHeader("retry-after", "0"), {Kind::rateLimited, "Slow", 60}},
      {"rate limited, header soon", answer(429, limited).addHeader("Retry-After", "soon"), {Kind::rateLimited, "Slow", 60}},
      {"resend too soon, details text over the header",
       answer(429, Json{{"ok", false}, {"error", "resend_too_soon"}, {"details", Json{{"retry_after_seconds", "45"}}}})
           .addHeader("retry-after", "10"),
       {Kind::resendTooSoon, "resend_too_soon", 45}},
      {"resend too soon, details 45.9",
       answer(429, Json{{"ok", false}, {"error", "resend_too_soon"}, {"details", Json{{"retry_after_seconds", 45.9}}}}),
       {Kind::resendTooSoon, "resend_too_soon", 45}},
      {"locked", answer(400, Json{{"ok", false}, {"error", "otp_locked"}, {"message", "Locked"}}), {Kind::locked, "Locked", 0}},
      {"expired", answer(400, Json{{"ok", false}, {"error", "otp_expired"}}), {Kind::expired, "otp_expired", 0}},
      {"not found", answer(404, Json{{"ok", false}, {"error", "otp_not_found"}}), {Kind::notFound, "otp_not_found", 0}},
      {"invalid phone", answer(422, Json{{"ok", false}, {"error", "invalid_phone"}}), {Kind::invalidPhone, "invalid_phone", 0}},
      {"error an object, message", answer(400, Json{{"ok", false}, {"error", Json{{"code", "x"}}}, {"message", "Bad"}}),
       {Kind::server, "Bad", 0}},
      {"error an object, no message", answer(400, Json{{"ok", false}, {"error", Json{{"code", "x"}}}}), {Kind::server, "unknown", 0}},
      {"an unknown code", answer(400, Json{{"ok", false}, {"error", "weird"}}), {Kind::server, "weird", 0}},
      {"ok 1 is a refusal", answer(200, Json{{"ok", 1}, {"data", Json::object()}}), {Kind::server, "unknown", 0}},
      {"no ok is a refusal", answer(200, Json{{"data", Json{{"verified_at", 5}}}}), {Kind::server, "unknown", 0}},
      {"HTML with 200", LoopbackHttpResponse::text(200, "<html>oops</html>", "text/html"), {Kind::server, "Response was not JSON", 0}},
      {"an array", answer(200, Json::array({1})), {Kind::server, "Response was not JSON", 0}},
  };
  // Starts capturing before the first call, so that the empty log at the end speaks for all rows.
  CrashLogCapture crashes(clock);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Queued just before its own call, so an answer left over or taken twice would make a later
    // row fail under its name.
    server.enqueue("POST", kVerifyPath, c.response);
    const TradeInPhoneOtpResult<qint64> result = verify();
    // Fatal, because error() is read straight after it.
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().kind, c.error.kind) << result.error().typeName().toStdString();
    EXPECT_EQ(result.error().message, c.error.message);
    EXPECT_EQ(result.error().number, c.error.number);
  }
  // One request per row, the 429 answers among them: a wait is handed to the caller and not sat
  // out with a second try.
  EXPECT_EQ(server.requestCount(), int(cases.size())) << "nothing is repeated";
  EXPECT_TRUE(crashes.messages().isEmpty()) << "refusals are shown, not logged";
}

TEST_F(TradeInPhoneOtpClientTest, AnswersAreReadLeniently) {
  // Four answers for the four requestCode() calls below, which must stay in this order.
  server.enqueue("POST", kRequestPath,
                 {okData(Json{{"already_verified", true}, {"verified_at", 0}}), okData(Json{{"already_verified", true}, {"verified_at", "1765700000"}}),
                  okData(Json::object()), okData(Json{{"resend_after_seconds", 30}, {"delivery", "log_only"}})});
  // A verified_at of 0 counts as no time, not as 1970. The phone is already verified, so there is
  // no wait for a resend and the seconds are 0, not the usual 60.
  const TradeInPhoneOtpRequestResult noTime = run(otp->requestCode(kPhone)).value();
  EXPECT_TRUE(noTime.alreadyVerified);
  EXPECT_EQ(noTime.verifiedAt, std::nullopt);
  EXPECT_EQ(noTime.resendAfterSeconds, 0);
  // A time sent as digits in text reads like a number.
  EXPECT_EQ(run(otp->requestCode(kPhone)).value().verifiedAt, std::optional<qint64>(1765700000));
  // An empty data object is still a success and shows each default: not verified, no time, 60
  // seconds and "sent".
  EXPECT_EQ(run(otp->requestCode(kPhone)).value(), (TradeInPhoneOtpRequestResult{false, std::nullopt, 60, QStringLiteral("sent")}));
  EXPECT_EQ(run(otp->requestCode(kPhone)).value(), (TradeInPhoneOtpRequestResult{false, std::nullopt, 30, QStringLiteral("log_only")}));
  EXPECT_EQ(server.request(0).bodyJson(), Json({{"phone", "01711000001"}})) << "sent as typed";

  server.enqueue("POST", kVerifyPath, {LoopbackHttpResponse::json(200, Json{{"ok", true}}), okData(Json{{"verified_at", 1765700123}})});
  // This success has no data at all. It gives 0 and not an error, since the code was accepted even
  // if the time is unknown.
  EXPECT_EQ(verify().value(), 0);
  EXPECT_EQ(verify().value(), 1765700123);
  EXPECT_EQ(server.requestsTo("POST", kVerifyPath).at(0).bodyJson(), Json({{"phone", "01711000001"}, {"code", "123456"}}));
}

TEST_F(TradeInPhoneOtpClientTest, TransportFailuresAreLoggedOnceAndNamedInTheTransportsWords) {
  CrashLogCapture crashes(clock);
  // The body is a well-formed refusal, but a status of 500 or more is treated as an outage, so its
  // "upstream" code does not choose the kind.
  server.enqueue("POST", kRequestPath, answer(502, Json{{"ok", false}, {"error", "upstream"}}));
  const TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult> outage = run(otp->requestCode(kPhone));
  ASSERT_TRUE(outage.isErr());
  EXPECT_EQ(outage.error().kind, Kind::network);
  // Fatal, because at(0) follows. One message for one failed call also shows that no second layer
  // logs it again.
  ASSERT_EQ(crashes.messages().size(), 1);
  // Only the start is compared, as the text in the brackets is the transport's own.
  EXPECT_TRUE(crashes.messages().at(0).startsWith(QStringLiteral("trade-in phone-otp request transport failure ("))) << crashes.messages().at(0).toStdString();
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("[context: trade_in.phone_otp.request]")));

  // A stalled verification ends at 20 seconds, not the client's usual 8, as a timeout.
  server.route("POST", kVerifyPath, LoopbackHttpResponse::stalled());
  // Started without waiting for its end, because the call can finish only after the test has moved
  // the clock.
  Running<TradeInPhoneOtpResult<qint64>> slow = startTask(otp->verifyCode(QStringLiteral("123456"), kPhone));
  // The failed requestCode() above was the first request, so the stalled one is the second.
  ASSERT_TRUE(server.waitForRequests(2));
  // Advancing before the timer runs would lose those 19 seconds and leave the call open after the
  // second step.
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(19)));
  // The call must be open at 19 seconds and ended at 21, which brackets the limit of 20.
  timers.advance(std::chrono::seconds(19));
  processEventsUntil([&] { return slow.done(); }, 50);
  EXPECT_FALSE(slow.done());
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error().kind, Kind::timeout);
  EXPECT_FALSE(slow.value().error().message.isEmpty());
  // The capture still holds the outage from above, so 2 means that the timeout added exactly one
  // message.
  ASSERT_EQ(crashes.messages().size(), 2);
  EXPECT_TRUE(crashes.messages().at(1).startsWith(QStringLiteral("trade-in phone-otp verify timed out (receive timeout)")))
      << crashes.messages().at(1).toStdString();
  EXPECT_TRUE(crashes.messages().at(1).contains(QStringLiteral("[context: trade_in.phone_otp.verify]")));
}

TEST_F(TradeInPhoneOtpClientTest, AnUnauthorizedEnvelopeIsReadWithoutRenewingTheSignIn) {
  // With a refresh token stored, a renewal would be possible, so its absence below is a choice of
  // the client and not a lack of means.
  storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), QStringLiteral("refresh-1"));
  // Ready to answer but not meant to be called: a client that renewed on 401 would get bearer-2
  // here and be counted.
  server.route("POST", "/api/auth/token", okData(Json{{"access_token", "bearer-2"}, {"refresh_token", "refresh-2"}}));
  server.enqueue("POST", kVerifyPath, answer(401, Json{{"ok", false}, {"error", "otp_expired"}, {"message", "Old"}}));
  const TradeInPhoneOtpResult<qint64> result = verify();
  ASSERT_TRUE(result.isErr());
  // The error code decides, not the status: otp_expired under 401 is about the typed code and
  // leaves the sign-in alone.
  EXPECT_EQ(result.error().kind, Kind::expired);
  EXPECT_EQ(server.requestCount("POST", "/api/auth/token"), 0);
  // The request does carry the signed-in user's token, so the 401 was not avoided by sending none.
  EXPECT_EQ(server.request(0).header("Authorization"), QByteArray("Bearer bearer-1"));
}

}  // namespace trade_in_phone_otp_client_test
}  // namespace tavro::test::purchasing_support
