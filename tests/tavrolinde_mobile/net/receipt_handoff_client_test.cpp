// The phone hand-off client against a loopback server: one attempt for the JSON calls, the staged photo
// downloaded only from a 200 with bytes within its 120 seconds, draft ids kept to one path segment, and
// the file names a staged photo gets.
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"

#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::receipt_handoff_client_test {

using namespace test::purchasing_support;
using test::LoopbackHttpResponse;

// Each test gets a new client over the loopback server, scripts the server's answers, and checks
// both the optional result and the requests that arrived. The client reports failures of mint and
// download as an empty optional, so the tests look at request counts and elapsed clock time to
// tell how a failure came about. The last test needs no server: it covers file naming and the
// reading of a malformed readback document.
class ReceiptHandoffClientTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    // The client is built after the base fixture's own set-up has run, and anew for every test, so
    // no client state passes from one test to the next.
    client = std::make_shared<ReceiptHandoffClient>(makeClient());
  }
  std::shared_ptr<ReceiptHandoffClient> client;
};

TEST_F(ReceiptHandoffClientTest, MintSendsTheDraftOnceAndReadsTheSession) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"), LoopbackHttpResponse::text(503, "down"));
  EXPECT_FALSE(run(client->mint(QStringLiteral("rcpt_1"))).has_value());
  EXPECT_EQ(server.requestCount(), 1) << "an outage is not tried again: the panel's next press is";
  EXPECT_EQ(server.request(0).bodyJson(), (Json{{"draft_id", "rcpt_1"}}));
  // Routing the same method and path again replaces the 503, so the second mint gets a session.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
               okData(Json{{"token", "tok"}, {"capture_url", "https://c.example/cap"}, {"expires_at", 1'797'000'600}, {"max_photos", 8}}));
  const std::optional<ReceiptHandoffSession> session = run(client->mint(QStringLiteral("rcpt_1")));
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->maxPhotos, 8);
  EXPECT_EQ(session->expiresAt, 1'797'000'600);
}

TEST_F(ReceiptHandoffClientTest, ADraftIdStaysOneSegmentOfEveryPath) {
  // A default handler answers whatever path arrives, so a wrongly encoded path shows up in the
  // comparisons below and not as an unmatched route.
  server.setDefaultHandler([](const test::LoopbackHttpRequest &) { return okData(Json{{"photos", Json::array()}}); });
  run(client->readback(QStringLiteral("a/b c")));
  run(client->downloadStagedPhoto(QStringLiteral("a/b c"), QStringLiteral("p?1")));
  awaitTask(client->clearStagedPhoto(QStringLiteral("a/b c"), QStringLiteral("p?1")));
  ASSERT_EQ(server.requestCount(), 3);
  // The slash becomes %2F and the space %20. Left as it was, the slash would split the draft id
  // into two segments and the server would see another path.
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/receipt-handoff/staging/a%2Fb%20c/photos"));
  // The question mark in the photo id becomes %3F, since a bare one would end the path and start
  // the query.
  EXPECT_EQ(server.request(1).path, QStringLiteral("/api/receipt-handoff/staging/a%2Fb%20c/photos/p%3F1/object"));
  EXPECT_EQ(server.request(2).method, QByteArray("DELETE"));
  EXPECT_EQ(server.request(2).path, QStringLiteral("/api/receipt-handoff/staging/a%2Fb%20c/photos/p%3F1"));
}

TEST_F(ReceiptHandoffClientTest, ADownloadGivesBytesOnlyFromAFullAnswerInTime) {
  const QString path = QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos/ph1/object");
  server.route(QStringLiteral("GET"), path, LoopbackHttpResponse::text(200, QByteArray("\x89PNG", 4), "image/png"));
  EXPECT_EQ(run(client->downloadStagedPhoto(QStringLiteral("rcpt_1"), QStringLiteral("ph1"))), QByteArray("\x89PNG", 4));
  // A 204, a 200 without bytes and a 404 all give no value, so a caller never receives an empty
  // photo as if it were a real one.
  for (const LoopbackHttpResponse &answer : {LoopbackHttpResponse::empty(204), LoopbackHttpResponse::text(200, QByteArray(), "image/png"),
                                             LoopbackHttpResponse::text(404, "gone")}) {
    server.route(QStringLiteral("GET"), path, answer);
    EXPECT_FALSE(run(client->downloadStagedPhoto(QStringLiteral("rcpt_1"), QStringLiteral("ph1"))).has_value()) << answer.status;
  }
  // The stalled answer never completes, so only the client's own time-out can end the call.
  server.route(QStringLiteral("GET"), path, LoopbackHttpResponse::stalled());
  const qint64 startedMicros = clock.nowMicros();
  EXPECT_FALSE(runPastTimeouts(client->downloadStagedPhoto(QStringLiteral("rcpt_1"), QStringLiteral("ph1"))).has_value());
  // Microseconds are divided down to whole seconds. Exactly 120 also shows a single attempt, as a
  // second wait of that length would bring the figure to 240.
  EXPECT_EQ((clock.nowMicros() - startedMicros) / 1'000'000, 120);
}

TEST(ReceiptHandoffWireNames, TheExtensionFollowsTheExactContentType) {
  struct Row {
    const char *type, *name;
  };
  // The match is on the whole text and is case-sensitive: "IMAGE/PNG" falls back to .jpg, just as
  // the unlisted "image/heic" does.
  for (const Row &row : {Row{"image/png", "receipt-ph1.png"}, Row{"image/webp", "receipt-ph1.webp"}, Row{"image/avif", "receipt-ph1.avif"},
                         Row{"image/jpeg", "receipt-ph1.jpg"}, Row{"image/heic", "receipt-ph1.jpg"}, Row{"IMAGE/PNG", "receipt-ph1.jpg"}}) {
    EXPECT_EQ((StagedReceiptPhoto{QStringLiteral("ph1"), QString::fromLatin1(row.type)}).filename(), QString::fromLatin1(row.name)) << row.type;
  }
  // Texts where a list and an object belong do not throw here. They read as no photos and no live
  // session.
  const ReceiptHandoffReadback noSession = ReceiptHandoffReadback::fromJson(Json{{"photos", "none"}, {"session", "live"}});
  EXPECT_TRUE(noSession.photos.isEmpty());
  EXPECT_FALSE(noSession.live);
  EXPECT_FALSE(noSession.expiresAt);
}

}  // namespace tavro::receipt_handoff_client_test
