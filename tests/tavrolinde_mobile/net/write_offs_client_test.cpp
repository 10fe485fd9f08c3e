// The write-offs client against a loopback server: the one-line body, the value read back, the error
// family, and a write-off booked by a server that then drops the connection.
#include "tavrolinde_mobile/src/net/write_offs_client.h"

#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::write_offs_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Builds the same one-line write-off each time, so tests differ only in the note. The values are
// positional: batch, product, quantity, reason, note, manager PIN hash and manager user id.
WriteOffRequest expiredStrip(std::optional<QString> note) {
  return WriteOffRequest{QStringLiteral("b1"), QStringLiteral("p1"), 3, WriteOffReasonCode::expired, std::move(note),
                         QStringLiteral("hash"), QStringLiteral("usr_1")};
}

class WriteOffsClientTest : public ApiClientFixture {
 protected:
  // The base set-up has to run before makeClient() is called, and the client is then built afresh
  // for each test.
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<WriteOffsClient>(makeClient());
  }
  std::shared_ptr<WriteOffsClient> client;
};

TEST_F(WriteOffsClientTest, OneLineIsSentAndTheValueReadBack) {
  // The two answers are served in the order they are queued: the first carries a total, the second
  // is an empty object.
  server.enqueue("POST", "/api/write-offs",
                 {okData(Json{{"total_value_minor", 4500}, {"lines_written", 1}}), okData(Json::object())});
  const auto written = run(client->createWriteOff(expiredStrip(QStringLiteral("  ")), IntentKey::fresh()));
  ASSERT_TRUE(written.isOk());
  EXPECT_EQ(written.value().totalValueMinor, 4500);
  // The line has no "note" key, because a note of blanks is left out rather than sent as empty
  // text. The whole body is compared, so an extra key would fail as well.
  const Json line = Json{{"batch_id", "b1"}, {"product_id", "p1"}, {"qty", 3}, {"reason_code", "expired"}};
  EXPECT_EQ(server.request(0).bodyJson(),
            (Json{{"lines", Json::array({line})}, {"manager_pin_hash", "hash"}, {"manager_user_id", "usr_1"}}));
  const auto noTotal = run(client->createWriteOff(expiredStrip(QStringLiteral(" torn box ")), IntentKey::fresh()));
  ASSERT_TRUE(noTotal.isOk());
  // An answer without a total still counts as success and reads as 0.
  EXPECT_EQ(noTotal.value().totalValueMinor, 0);
  EXPECT_EQ(server.request(1).bodyJson()["lines"][0]["note"], "torn box");

  const QStringList names = {"spoiled", "damaged", "expired", "stolen", "lost", "other"};
  // The cast ties the enumerators' order to this list: index 2 must be expired. Reordering the
  // enum breaks the check even if the names stay right.
  for (int i = 0; i < names.size(); ++i) {
    EXPECT_EQ(writeOffReasonName(static_cast<WriteOffReasonCode>(i)), names[i]);
  }
}

TEST_F(WriteOffsClientTest, FailuresMapIntoTheFamily) {
  // Each call below takes the next answer. The 401 has a plain text body, so its error type cannot
  // depend on a JSON error code.
  server.enqueue("POST", "/api/write-offs",
                 {errorCode(409, "insufficient_stock", "Not enough stock"), LoopbackHttpResponse::text(401, "no"),
                  errorCode(500, "boom", "Server down")});
  const auto refused = run(client->createWriteOff(expiredStrip(std::nullopt), IntentKey::fresh()));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("WriteOffsValidationError"));
  EXPECT_EQ(refused.error().code(), QStringLiteral("insufficient_stock"));
  const auto unauthorized = run(client->createWriteOff(expiredStrip(std::nullopt), IntentKey::fresh()));
  ASSERT_TRUE(unauthorized.isErr());
  EXPECT_EQ(unauthorized.error().typeName(), QStringLiteral("WriteOffsUnauthorizedError"));
  const auto failed = run(client->createWriteOff(expiredStrip(std::nullopt), IntentKey::fresh()));
  ASSERT_TRUE(failed.isErr());
  EXPECT_EQ(failed.error().typeName(), QStringLiteral("WriteOffsServerError"));
}

TEST_F(WriteOffsClientTest, AWriteOffWhoseAnswerWasLostIsResentUnderItsKeyAndBookedOnce) {
  test::BookingRoute route(server, "POST", "/api/write-offs", okData(Json{{"total_value_minor", 900}}));
  const IntentKey key = IntentKey::fresh();
  const auto written = run(client->createWriteOff(expiredStrip(std::nullopt), key));
  ASSERT_TRUE(written.isOk()) << written.error().message().toStdString();
  EXPECT_EQ(written.value().totalValueMinor, 900);
  EXPECT_EQ(route.bookings(), 1);
  // Two equal entries show that the request arrived twice under the caller's key, while the route
  // counted one booking. A fresh key on the resend would make the entries differ.
  EXPECT_EQ(route.keys(), (QList<QByteArray>{key.text().toUtf8(), key.text().toUtf8()}));
}

}  // namespace tavro::write_offs_client_test
