// The buyback hand-off client against a loopback server: the session, the staging readback and its
// descriptors read strictly by type, the download of a staged object (200 with bytes only, 120 s to answer,
// the kind encoded in the path), each call sent once, and the QR text.
#include "tavrolinde_mobile/src/net/kyc_handoff_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/support/await_task.h"

namespace tavro::test::api_client_support {
namespace kyc_handoff_client_test {

using Json = nlohmann::ordered_json;

// Scripts a loopback server's answers and checks what KycHandoffClient makes of them. Queued
// answers are used up in order, so the calls in a test must follow the order of its queue, and a
// call sent twice would show in the request counts. Mint, readback and download give an empty
// optional when the request fails, while a readback with odd contents still gives a value. The
// timeout test moves the fixture's timers by hand instead of waiting, and the QR test needs no
// server at all.
class KycHandoffClientTest : public ApiClientFixture {
 protected:
  // makeClient() belongs to the base fixture, so the base set-up has to run first.
  void SetUp() override {
    ApiClientFixture::SetUp();
    handoff = std::make_shared<KycHandoffClient>(makeClient());
  }
  std::shared_ptr<KycHandoffClient> handoff;
};

TEST_F(KycHandoffClientTest, MintNeedsAllThreeFieldsOfTheirTypes) {
  // Only the first row is a session. The others spoil one field each: an expiry of 12.0, which
  // JSON for Modern C++ keeps as a float and not an integer, an expiry as text, a numeric token,
  // and no token.
  const QList<std::pair<Json, bool>> answers = {
      {Json{{"token", "tok"}, {"capture_url", "https://cap.example/c"}, {"expires_at", 1765700000}}, true},
      {Json{{"token", "tok"}, {"capture_url", "https://cap.example/c"}, {"expires_at", 12.0}}, false},
      {Json{{"token", "tok"}, {"capture_url", "https://cap.example/c"}, {"expires_at", "1765700000"}}, false},
      {Json{{"token", 5}, {"capture_url", "https://cap.example/c"}, {"expires_at", 1}}, false},
      {Json{{"capture_url", "https://cap.example/c"}, {"expires_at", 1}}, false},
  };
  // All five answers are queued before the first call, with the 503 behind them, so the loop below
  // meets them row by row and the sixth call gets the 503.
  for (const auto &[data, session] : answers) server.enqueue("POST", "/api/kyc-handoff/mint", okData(data));
  server.enqueue("POST", "/api/kyc-handoff/mint", LoopbackHttpResponse::json(503, Json{{"ok", false}}));
  for (const auto &[data, session] : answers) {
    SCOPED_TRACE(data.dump());
    EXPECT_EQ(run(handoff->mint(QStringLiteral("hd_1"))).has_value(), session);
  }
  EXPECT_EQ(run(handoff->mint(QStringLiteral("hd_1"))), std::nullopt);
  // Five rows and the 503 make 6; a retry would make it 7. The count is read before the last mint
  // below, which would raise it too.
  EXPECT_EQ(server.requestCount("POST", "/api/kyc-handoff/mint"), int(answers.size()) + 1) << "a 503 is not sent again";
  EXPECT_EQ(server.request(0).bodyJson(), Json({{"draft_id", "hd_1"}}));
  EXPECT_EQ(run(handoff->mint(QStringLiteral("hd_1"))), std::nullopt) << "the default 404";
}

TEST_F(KycHandoffClientTest, ReadbackKeepsValidDescriptorsAndReadsTheSession) {
  // Three of the six entries survive. Dropped are the selfie with 12.5 bytes, the ID back without
  // an upload time, and the bare string. Both consent videos stay, so a repeated kind is not
  // merged.
  const Json staged = Json::array({Json{{"kind", "seller_id_front"}, {"content_type", "image/jpeg"}, {"bytes", 12}, {"uploaded_at", 100}},
                                   Json{{"kind", "seller_selfie"}, {"content_type", "image/png"}, {"bytes", 12.5}, {"uploaded_at", 101}},
                                   Json{{"kind", "seller_id_back"}, {"content_type", "image/png"}, {"bytes", 3}},
                                   Json{{"kind", "consent_video"}, {"content_type", "video/webm"}, {"bytes", 900}, {"uploaded_at", 102},
                                        {"duration_ms", "1500"}},
                                   Json{{"kind", "consent_video"}, {"content_type", "video/webm"}, {"bytes", 900}, {"uploaded_at", 103},
                                        {"duration_ms", 21000}},
                                   "not an object"});
  // One answer for each of the four readbacks: a full one, one with text where a list and a
  // boolean belong, a session without an expiry, and a session that is not an object.
  server.enqueue("GET", "/api/trade-ins/staging/hd_1/media",
                 {okData(Json{{"staged", staged}, {"session", Json{{"live", true}, {"expires_at", 1765700300}}}}),
                  okData(Json{{"staged", "none"}, {"session", Json{{"live", "true"}, {"expires_at", 5}}}}),
                  okData(Json{{"session", Json{{"live", true}}}}), okData(Json{{"session", "live"}})});
  const KycHandoffReadback first = *run(handoff->readback(QStringLiteral("hd_1")));
  ASSERT_EQ(first.staged.size(), 3);
  // The third value is the upload time 100, not the byte count 12.
  EXPECT_EQ(first.staged.at(0), (KycStagedDescriptor{"seller_id_front", "image/jpeg", 100, std::nullopt}));
  // Duration is optional, so a wrong type empties that field and keeps the entry, whereas a bad
  // byte count drops the entry.
  EXPECT_EQ(first.staged.at(1).durationMs, std::nullopt) << "a duration written as text is none";
  EXPECT_EQ(first.staged.at(2).durationMs, std::optional<qint64>(21000));
  EXPECT_TRUE(first.live);
  EXPECT_EQ(first.expiresAt, std::optional<qint64>(1765700300));
  const KycHandoffReadback textLive = *run(handoff->readback(QStringLiteral("hd_1")));
  // The text "true" does not count as live; only a JSON boolean does.
  EXPECT_FALSE(textLive.live);
  EXPECT_TRUE(textLive.staged.isEmpty());
  const KycHandoffReadback noExpiry = *run(handoff->readback(QStringLiteral("hd_1")));
  EXPECT_TRUE(noExpiry.live);
  // A missing expiry does not end the session: live and expiresAt are read apart.
  EXPECT_EQ(noExpiry.expiresAt, std::nullopt);
  EXPECT_FALSE(run(handoff->readback(QStringLiteral("hd_1")))->live);
  server.enqueue("GET", "/api/trade-ins/staging/hd_1/media", LoopbackHttpResponse::json(502, Json{{"ok", false}}));
  // Only the failed request gives no readback at all, so a caller can tell it from an empty one.
  EXPECT_EQ(run(handoff->readback(QStringLiteral("hd_1"))), std::nullopt);
  EXPECT_EQ(server.requestCount("GET", "/api/trade-ins/staging/hd_1/media"), 5) << "sent once each";
}

TEST_F(KycHandoffClientTest, DownloadTakesOnlyA200WithBytesAndWaits120Seconds) {
  const QString object = QStringLiteral("/api/trade-ins/staging/hd_1/media/seller_id_front/object");
  // Only the first answer yields bytes. The 204, the 200 with an empty body and the 403 all come
  // back as the same empty optional, one for each turn of the loop below.
  server.enqueue("GET", object,
                 {LoopbackHttpResponse::text(200, "JPEGDATA", "image/jpeg"), LoopbackHttpResponse::empty(204),
                  LoopbackHttpResponse::text(200, "", "image/jpeg"), LoopbackHttpResponse::text(403, "no", "text/plain")});
  EXPECT_EQ(run(handoff->downloadStagedObject(QStringLiteral("hd_1"), QStringLiteral("seller_id_front"))), std::optional<QByteArray>("JPEGDATA"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run(handoff->downloadStagedObject(QStringLiteral("hd_1"), QStringLiteral("seller_id_front"))), std::nullopt);

  server.route("GET", QStringLiteral("/api/trade-ins/staging/hd_1/media/a%2Fb/object"), LoopbackHttpResponse::stalled());
  // The task is started but not awaited, because the stalled answer never comes and the call ends
  // only once the timers are moved.
  Running<std::optional<QByteArray>> slow = startTask(handoff->downloadStagedObject(QStringLiteral("hd_1"), QStringLiteral("a/b")));
  ASSERT_TRUE(server.waitForRequests(5));
  // Indexes start at 0, so 4 is the fifth request, after the four downloads above. An unencoded
  // slash would have split the kind into two path segments.
  EXPECT_EQ(server.request(4).path, QStringLiteral("/api/trade-ins/staging/hd_1/media/a%2Fb/object")) << "the kind is one segment";
  // The wait must be armed before the timers move, or the 119 seconds would pass before it began.
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(119)));
  timers.advance(std::chrono::seconds(119));
  // This gives a call that ended too early the chance to show itself before the check that it is
  // still running.
  processEventsUntil([&] { return slow.done(); }, 50);
  EXPECT_FALSE(slow.done()) << "120 seconds to answer";
  // 119 + 2 = 121 seconds, just past the limit of 120.
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value(), std::nullopt);
}

TEST_F(KycHandoffClientTest, RevokeIsSentOnceWhateverTheAnswer) {
  server.enqueue("POST", "/api/kyc-handoff/revoke", LoopbackHttpResponse::json(503, Json{{"ok", false}}));
  // Nothing is read from the call's outcome; the request count shows that the 503 led to no second
  // attempt.
  awaitTask(handoff->revoke(QStringLiteral("hd_1")));
  EXPECT_EQ(server.requestCount("POST", "/api/kyc-handoff/revoke"), 1);
  EXPECT_EQ(server.request(0).bodyJson(), Json({{"draft_id", "hd_1"}}));
}

TEST(KycHandoffSessionQr, TheTokenGoesInAsT) {
  // The token is "new" and the expiry 0 in each case, so only the address varies.
  const auto payload = [](const char *url) { return KycHandoffSession{QStringLiteral("new"), QString::fromLatin1(url), 0}.qrPayload(); };
  // An old t is replaced, not joined by a second one, and a=1 is kept.
  EXPECT_EQ(payload("https://cap.example/c?a=1&t=old"), QStringLiteral("https://cap.example/c?a=1&t=new"));
  // An address without a scheme is left as it is; the token follows "?" when there is no query yet
  // and "&" when there is one.
  EXPECT_EQ(payload("cap.example/c"), QStringLiteral("cap.example/c?t=new"));
  EXPECT_EQ(payload("cap.example/c?x=2"), QStringLiteral("cap.example/c?x=2&t=new"));
}

}  // namespace kyc_handoff_client_test
}  // namespace tavro::test::api_client_support
