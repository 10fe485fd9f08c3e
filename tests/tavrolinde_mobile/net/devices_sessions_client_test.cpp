// The device and session clients: requests as sent, answers and refusals as read.
#include "tavrolinde_mobile/src/net/devices_client.h"
#include "tavrolinde_mobile/src/net/sessions_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace devices_test {

using Response = LoopbackHttpResponse;

// Lists the keys of a request body in the order Json iterates them. The expected lists below are
// not alphabetical, so they hold only while Json keeps the order of insertion. A body that is no
// object gives an empty list, just as {} does, so this helper cannot tell the two apart.
QStringList bodyKeys(const LoopbackHttpRequest &request) {
  QStringList keys;
  const Json body = request.bodyJson();
  if (body.is_object()) {
    for (auto it = body.begin(); it != body.end(); ++it) keys.append(QString::fromStdString(it.key()));
  }
  return keys;
}

class DevicesClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    // The second value is the bearer token that the first test looks for in the Authorization
    // header of its four requests.
    storeTokens("shop", "b-1", std::nullopt);
    devices = std::make_shared<DevicesClient>(makeClient());
  }
  std::shared_ptr<DevicesClient> devices;
};

TEST_F(DevicesClientTest, EachWriteSendsItsRequestAndReadsItsAnswer) {
  // expires_in_seconds comes as the float 900.0 and must read as the integer 900. There is no slug
  // in the answer, which must read as nullopt and not as an empty string.
  server.route("POST", "/api/devices/pair-token",
               okData(Json::parse(R"({"token":"PAIR-AB12-CD34-EF56-7890","branch_id":"brn_1","kind":"desktop_pos",
                                      "expires_in_seconds":900.0,"expires_at":1700000000})")));
  // The id "dev/1" has to travel as dev%2F1. A bare slash would split it into two path segments
  // and the request would miss this route.
  server.route("PATCH", "/api/devices/dev%2F1", okData(Json::object()));
  server.route("POST", "/api/devices/dev-2/revoke", okData(Json::parse(R"({"revoked":true})")));
  server.route("POST", "/api/devices/dev-3/repair-approve", okData(Json::parse(R"({"status":"active"})")));

  const DevicesResult<PairTokenResult> pair = run(devices->mintPairToken(QStringLiteral("brn_1"), QStringLiteral("desktop_pos")));
  ASSERT_TRUE(pair.isOk()) << pair.error().message.toStdString();
  EXPECT_EQ(pair.value().expiresInSeconds, 900);
  EXPECT_EQ(pair.value().slug, std::nullopt);
  // The route answers with an empty object, so the returned name can only be the one passed in.
  EXPECT_EQ(run(devices->renameDevice(QStringLiteral("dev/1"), QStringLiteral("Till 2"))).value(), QStringLiteral("Till 2"));
  // The last argument is the reason. An empty one is left out of the body, as the expected keys
  // for this call show; the next test sends "lost" and finds it there.
  EXPECT_TRUE(run(devices->revokeDevice(QStringLiteral("dev-2"), QStringLiteral("h"), QStringLiteral("u-1"), QString())).value());
  EXPECT_TRUE(run(devices->approveRepair(QStringLiteral("dev-3"))).value());

  struct Expected {
    const char *method;
    const char *target;
    QStringList keys;
  };
  // Row i is compared with request i, so the rows must stay in the order of the calls above. The
  // key lists are compared in order too.
  const Expected expected[] = {
      {"POST", "/api/devices/pair-token", {"branch_id", "kind", "expires_in_minutes"}},
      {"PATCH", "/api/devices/dev%2F1", {"name"}},
      {"POST", "/api/devices/dev-2/revoke", {"manager_pin_hash", "manager_user_id"}},
      {"POST", "/api/devices/dev-3/repair-approve", {}},
  };
  // Stops the test here if a call sent nothing or was sent twice, before the loop indexes requests
  // by number.
  ASSERT_EQ(server.requestCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const LoopbackHttpRequest &r = server.request(i);
    EXPECT_EQ(r.method, QString::fromLatin1(expected[i].method)) << i;
    EXPECT_EQ(r.target, QByteArray(expected[i].target)) << i;
    EXPECT_EQ(bodyKeys(r), expected[i].keys) << i;
    EXPECT_EQ(r.header("Accept"), QByteArray("application/json")) << i;
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer b-1")) << i;
  }
  // mintPairToken was given no lifetime, so 15 is the client's default. It agrees with the 900
  // seconds in the answer: 900 / 60 = 15.
  EXPECT_EQ(server.request(0).bodyJson()["expires_in_minutes"], 15);
}

// Covers two kinds of failure: answers that the client turns into a DevicesError, and ids that it
// turns down before any request is made.
TEST_F(DevicesClientTest, RefusalsKeepTheirCodesAndBadIdsSendNothing) {
  struct Case {
    Response response;
    DevicesErrorKind kind;
    const char *code;
    const char *message;
  };
  // The error code decides before the HTTP status does: 403 and 400 both become pin because of
  // their codes, and not_found becomes notFound even under status 200. A refusal without a message
  // shows its code as the message. Answers without a code are sorted by status, where 409 falls to
  // network, and a 200 that is not JSON counts as a server error. In the last row the envelope is
  // fine but "revoked" is text, which is reported and not read as true.
  const Case cases[] = {
      {errorCode(403, "invalid_pin", "Wrong PIN"), DevicesErrorKind::pin, "invalid_pin", "Wrong PIN"},
      {errorCode(400, "pin_invalid_format"), DevicesErrorKind::pin, "pin_invalid_format", "pin_invalid_format"},
      {errorCode(200, "not_found"), DevicesErrorKind::notFound, "", "not_found"},
      {errorCode(422, "name_taken", "Taken"), DevicesErrorKind::validation, "name_taken", "Taken"},
      {Response::text(409, "conflict"), DevicesErrorKind::network, "", "Network error"},
      {Response::text(401, "no"), DevicesErrorKind::unauthorized, "", "Unauthorized"},
      {Response::text(503, "down"), DevicesErrorKind::server, "", "Server error"},
      {Response::text(200, "<html>"), DevicesErrorKind::server, "", "Response was not JSON"},
      {Response::json(200, Json::parse(R"({"ok":true,"data":{"revoked":"yes"}})")), DevicesErrorKind::network, "",
       "revoke failed: \"revoked\" is string, not a boolean"},
  };
  for (const Case &c : cases) {
    // One answer is queued and one call made per turn, so no answer is left over for the next
    // case.
    server.enqueue("POST", "/api/devices/dev-1/revoke", c.response);
    const DevicesResult<bool> result =
        run(devices->revokeDevice(QStringLiteral("dev-1"), QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("lost")));
    ASSERT_TRUE(result.isErr()) << c.message;
    EXPECT_EQ(result.error().kind, c.kind) << c.message;
    EXPECT_EQ(result.error().code, QString::fromLatin1(c.code)) << c.message;
    EXPECT_EQ(result.error().message, QString::fromLatin1(c.message)) << c.message;
  }
  EXPECT_EQ(server.request(0).bodyJson()["reason"], "lost");

  // Counted after the loop above, so the comparison at the end concerns just the three bad ids.
  const int sent = server.requestCount();
  // As a path segment these would change which address is meant: by the usual URL rules
  // /api/devices/../repair-approve becomes /api/repair-approve. They are refused with invalid_id
  // instead of being encoded.
  for (const char *id : {"", ".", ".."}) {
    const DevicesResult<bool> result = run(devices->approveRepair(QString::fromLatin1(id)));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QStringLiteral("DevicesValidationError"));
    EXPECT_EQ(result.error().code, QStringLiteral("invalid_id"));
  }
  EXPECT_EQ(server.requestCount(), sent);
}

TEST_F(DevicesClientTest, TheListReadsDevicesAndAWrongTypeIsAnUnexpectedAnswer) {
  // The entries differ in how they give the same facts. d1 has no status and a time in seconds, d2
  // uses device_id, a revoked flag and milliseconds, d3 has 0 for its time, and d4 gives an ISO
  // text. The trailing 7 is no object and is skipped, so five entries make four devices.
  server.enqueue("GET", "/api/devices", okData(Json::parse(R"({"page":1,"limit":50,"has_more":false,"devices":[
      {"id":"d1","name":"Till","kind":"desktop_pos","last_seen_at":1700000000},
      {"device_id":"d2","revoked":true,"last_seen_at":1700000000000,"os":"windows"},
      {"id":"d3","status":"repair_pending","last_seen_at":0,"has_pending_fingerprint":true},
      {"id":"d4","last_seen_at":"2025-01-02T03:04:05.678Z"},
      7]})")));
  const DevicesResult<ManagedDevicesPage> page = run(devices->listDevices());
  ASSERT_TRUE(page.isOk()) << page.error().message.toStdString();
  // listDevices() was called without arguments, so page 1 and limit 50 are its defaults.
  EXPECT_EQ(server.request(0).query.toString(), QStringLiteral("page=1&limit=50"));
  const QList<ManagedDevice> &list = page.value().devices;
  ASSERT_EQ(list.size(), 4);
  // With neither a status nor a revoked flag in the entry, the device counts as active.
  EXPECT_EQ(list[0].status, QStringLiteral("active"));
  EXPECT_EQ(list[0].lastSeenAt(), QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
  EXPECT_EQ(list[1].id, QStringLiteral("d2"));
  EXPECT_EQ(list[1].status, QStringLiteral("revoked"));
  // The size of the number settles its unit. 1700000000000 is kept as milliseconds, while
  // 1700000000 in d1 is taken as seconds; both mean the same instant, since 1700000000 * 1000 =
  // 1700000000000.
  EXPECT_EQ(list[1].lastSeenMillis, 1700000000000);
  // A time of 0 means the device was not seen, not 1 January 1970.
  EXPECT_EQ(list[2].lastSeenAt(), std::nullopt);
  EXPECT_TRUE(list[2].hasPendingFingerprint);
  EXPECT_EQ(list[3].lastSeenMillis, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc()).toMSecsSinceEpoch());

  // An entry that is no object is skipped, but an object with a field of the wrong type fails the
  // whole list, even though its id could be read.
  server.enqueue("GET", "/api/devices", okData(Json::parse(R"({"devices":[{"id":"d1","name":5}]})")));
  const DevicesResult<ManagedDevicesPage> bad = run(devices->listDevices());
  ASSERT_TRUE(bad.isErr());
  EXPECT_EQ(bad.error().kind, DevicesErrorKind::network);
  EXPECT_TRUE(bad.error().message.startsWith(QStringLiteral("Unexpected: "))) << bad.error().message.toStdString();

  // This 403 is plain text and carries no code, so the status decides. A 403 with the code
  // invalid_pin became pin in the test above.
  server.enqueue("GET", "/api/devices", Response::text(403, "no"));
  EXPECT_EQ(run(devices->listDevices()).error().kind, DevicesErrorKind::forbidden);
}

TEST(PairTokenQrTest, FixedKeyOrderNullsAndEscapedControlCharacters) {
  PairTokenResult pair;
  pair.token = QStringLiteral("PAIR-AB12-CD34-EF56-7890");
  pair.kind = QStringLiteral("desktop_pos");
  pair.branchId = QStringLiteral("brn_1");
  // The slug and base URL are unset here and must appear as null, not be dropped. Comparing the
  // whole string also fixes the key order and the absence of spaces.
  EXPECT_EQ(pair.qrPayload(),
            QStringLiteral(R"({"v":1,"u":null,"s":null,"t":"PAIR-AB12-CD34-EF56-7890","k":"desktop_pos","b":"brn_1"})"));

  // Holds a quote, a backslash followed by the digit 1, a tab, a newline and the control character
  // 0x01. JSON allows none of these to stand raw inside a string, so each needs its escape.
  pair.slug = QStringLiteral("sh\"op\\1\t\n\x01");
  pair.baseUrl = QStringLiteral("https://api.example.com");
  const QString text = pair.qrPayload();
  EXPECT_FALSE(text.contains(QLatin1Char('\t')));
  // The parse fails if a control character was left raw, and the comparison of "s" then shows that
  // escaping lost or changed nothing.
  const std::optional<Json> parsed = parseJson(text);  // strict JSON
  ASSERT_TRUE(parsed.has_value()) << text.toStdString();
  EXPECT_EQ((*parsed)["s"], "sh\"op\\1\t\n\x01");
  EXPECT_EQ((*parsed)["v"], 1);
  QStringList keys;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) keys.append(QString::fromStdString(it.key()));
  // The order must be the same once the slug and base URL hold values instead of null.
  EXPECT_EQ(keys, (QStringList{"v", "u", "s", "t", "k", "b"}));
}

class SessionsClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    sessions = std::make_shared<SessionsClient>(makeClient());
  }
  std::shared_ptr<SessionsClient> sessions;
};

TEST_F(SessionsClientTest, ListsRevokesAndMapsFailures) {
  // The first entry has no created_at, so its iat serves as the creation time. The second has iat
  // 0, which gives no time at all. The third has a created_at that cannot be read and falls back
  // to its iat. The bare "x" is skipped, leaving three sessions.
  server.route("GET", "/api/auth/sessions", okData(Json::parse(R"({"sessions":[
      {"iat":1700000000.0,"ip":"10.0.0.1","current":true,"exp":1700090000},
      {"iat":0},
      {"iat":1700000500,"created_at":"not a date","refreshed_at":"2025-01-01T00:00:00Z"},
      "x"]})")));
  server.route("POST", "/api/auth/sessions/revoke", okData(Json::parse(R"({"revoked":true,"current":true})")));
  server.route("POST", "/api/auth/sessions/revoke-others", okData(Json::parse(R"({"revoked_count":3.0})")));

  const SessionsResult<QList<OperatorSession>> list = run(sessions->listSessions());
  ASSERT_TRUE(list.isOk());
  ASSERT_EQ(list.value().size(), 3);
  EXPECT_EQ(list.value()[0].createdAt, QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
  EXPECT_TRUE(list.value()[0].current);
  EXPECT_EQ(list.value()[1].createdAt, std::nullopt);
  EXPECT_EQ(list.value()[2].createdAt, QDateTime::fromSecsSinceEpoch(1700000500, QTimeZone::utc()));
  EXPECT_EQ(list.value()[2].refreshedAt, QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));

  EXPECT_TRUE(run(sessions->revokeSession(1700000000)).value().current);
  // A session is named by its iat, and the number must go out as a plain integer.
  EXPECT_EQ(server.requestsTo("POST", "/api/auth/sessions/revoke")[0].bodyJson(), Json::parse(R"({"iat":1700000000})"));
  EXPECT_EQ(run(sessions->revokeOtherSessions()).value(), 3);
  // The request has no body whatever, not even an empty object.
  EXPECT_TRUE(server.requestsTo("POST", "/api/auth/sessions/revoke-others")[0].body.isEmpty());

  // Setting the route again replaces the earlier answer. A "sessions" value that is no array reads
  // as an empty list, not as an error.
  server.route("GET", "/api/auth/sessions", okData(Json::object({{"sessions", "none"}})));
  EXPECT_TRUE(run(sessions->listSessions()).value().isEmpty());
  // Inside an entry the reader is strict: "yes" is not taken as true, and the one bad field fails
  // the whole list.
  server.route("GET", "/api/auth/sessions", okData(Json::parse(R"({"sessions":[{"iat":1,"current":"yes"}]})")));
  const SessionsResult<QList<OperatorSession>> bad = run(sessions->listSessions());
  ASSERT_TRUE(bad.isErr());
  EXPECT_EQ(bad.error().typeName(), QStringLiteral("SessionsNetworkError"));
  EXPECT_TRUE(bad.error().message.startsWith(QStringLiteral("Unexpected: ")));

  // The code is kept in the error although the type is the general validation one, so a caller can
  // still tell this refusal from others.
  server.route("POST", "/api/auth/sessions/revoke", errorCode(422, "session_not_found", "Gone"));
  const SessionsError refused = run(sessions->revokeSession(5)).error();
  EXPECT_EQ(refused.typeName(), QStringLiteral("SessionsValidationError"));
  EXPECT_EQ(refused.code, QStringLiteral("session_not_found"));
}

}  // namespace devices_test
}  // namespace tavro::test::api_client_support
