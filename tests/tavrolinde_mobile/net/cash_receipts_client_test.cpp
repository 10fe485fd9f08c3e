// The cash receipts client against a loopback server: the bodies and the list query it sends, how pages,
// receipts and purposes read, the error family, and a create that is never sent twice.
#include "tavrolinde_mobile/src/net/cash_receipts_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace cash_receipts_client_test {

using Response = LoopbackHttpResponse;

// The parse result is dereferenced without a check, so the text must be valid JSON. Wrong shapes
// and types inside it are fine, and the tests below depend on them.
Json parsed(const char *text) { return *parseJson(std::string_view(text)); }

// Leaves reference, description and branch unset, which is why the expected body shows all three
// as null. The values here and those in kCapitalBody must change together.
CashReceiptInput capital() {
  CashReceiptInput input;
  input.purpose = QStringLiteral("owner_capital");
  input.amountMinor = 1500000;
  input.method = QStringLiteral("bkash");
  input.receivedAt = 1735689600;
  return input;
}

// The closing brace is left off so that a test can append either "}" or further manager fields.
// Bodies are compared byte for byte, so the order of the keys counts as much as their values.
constexpr const char *kCapitalBody =
    R"({"purpose":"owner_capital","amount_minor":1500000,"method":"bkash","received_at":1735689600,)"
    R"("reference":null,"description":null,"branch_id":null)";

class CashReceiptsClientTest : public TimedApiClientFixture {
 protected:
  // Builds a new receipts client on each call, so a test that calls it several times shares
  // nothing between the calls beyond the fixture itself.
  CashReceiptsClient client() { return CashReceiptsClient(makeClient()); }
};

TEST_F(CashReceiptsClientTest, TheListAsksForItsPeriodInOrder) {
  server.route("GET", "/api/cash-receipts", okData(Json::object()));
  (void)run(client().list(1735669800, 1736274600));
  (void)run(client().list(0, 10, QStringLiteral("csrp_rent")));
  using Query = QList<std::pair<QString, QString>>;
  // The items are compared as an ordered list, so a change in parameter order fails here too. Page
  // 1 and limit 100 are added by the client, since the caller passes nothing but the period.
  EXPECT_EQ(server.request(0).query.queryItems(),
            (Query{{"page", "1"}, {"limit", "100"}, {"from", "1735669800"}, {"to", "1736274600"}}));
  // A period starting at 0 is still sent as "from=0" instead of being taken for a missing bound,
  // and the purpose joins the query when the caller names one.
  EXPECT_EQ(server.request(1).query.queryItems(),
            (Query{{"page", "1"}, {"limit", "100"}, {"from", "0"}, {"to", "10"}, {"purpose", "csrp_rent"}}));
}

TEST_F(CashReceiptsClientTest, APageReadsItsReceiptsAndTotals) {
  // One full receipt, one with nothing but an id and an amount, and one entry that is not an
  // object. The last is dropped without failing the page, so three entries give two receipts.
  server.route("GET", "/api/cash-receipts",
               okData(parsed(R"({"items":[
                   {"id":"cr_1","purpose":"owner_capital","amount_minor":1500000,"method":"bkash","received_at":1735689600,
                    "reference":"TRX-9","branch_id":"br_1"},
                   {"id":"cr_2","amount_minor":2000},
                   "junk"],
                 "totals":{"total_minor":1502000.9,"by_method":{"bkash":1500000,"cash":1250.6,"card":"200","bank":null}},
                 "has_more":"true"})")));
  const auto page = run(client().list(0, 1));
  ASSERT_TRUE(page.isOk()) << page.error().message().toStdString();
  const CashReceiptsPage &p = page.value();
  ASSERT_EQ(p.items.size(), 2);
  EXPECT_EQ(p.items[0].reference, QStringLiteral("TRX-9"));
  // 1735689600 seconds is 20089 whole days after the epoch, which is midnight UTC on 1 January
  // 2025.
  EXPECT_EQ(p.items[0].receivedAt, QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
  // The second receipt shows the defaults for absent fields: method "cash", an empty purpose and a
  // received time of zero, the epoch.
  EXPECT_EQ(p.items[1].method, "cash");
  EXPECT_EQ(p.items[1].purpose, QString());
  EXPECT_EQ(p.items[1].receivedAt, QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));
  // QDateTime equality compares instants whatever their time zone, so the line above would also
  // pass for a local time. The offset check is what pins the value to UTC.
  EXPECT_EQ(p.items[1].receivedAt.offsetFromUtc(), 0);
  // Fractions are cut off, not rounded: 1502000.9 gives 1502000 and, in the map below, 1250.6
  // gives 1250.
  EXPECT_EQ(p.totalMinor, 1502000);
  // Methods whose total is a text or null are left out of the map, so "card" and "bank" do not
  // show up with a zero.
  EXPECT_EQ(p.byMethod, (QMap<QString, qint64>{{"bkash", 1500000}, {"cash", 1250}}));
  EXPECT_FALSE(p.hasMore) << "only a JSON true";

  // Containers of the wrong type count as empty: a text for the items gives no receipts and a list
  // for the totals gives 0. The call still succeeds, and has_more is read on its own.
  server.route("GET", "/api/cash-receipts", okData(parsed(R"({"items":"none","totals":[],"has_more":true})")));
  const auto bare = run(client().list(0, 1));
  ASSERT_TRUE(bare.isOk());
  EXPECT_TRUE(bare.value().items.isEmpty());
  EXPECT_EQ(bare.value().totalMinor, 0);
  EXPECT_TRUE(bare.value().hasMore);
}

TEST_F(CashReceiptsClientTest, AFieldOfTheWrongTypeFailsTheCallWithoutThrowing) {
  // The leniency towards junk entries ends inside a receipt. An amount sent as text fails the
  // whole page, and the message names the field and the type found.
  server.route("GET", "/api/cash-receipts", okData(parsed(R"({"items":[{"id":"cr_1","amount_minor":"2000"}]})")));
  const auto page = run(client().list(0, 1));
  ASSERT_TRUE(page.isErr());
  EXPECT_EQ(page.error().typeName(), "CashReceiptsServerError");
  EXPECT_EQ(page.error().code(), QStringLiteral("unexpected_answer"));
  EXPECT_EQ(page.error().message(), "Unexpected answer: \"amount_minor\" is string, not a whole number");

  // The server accepts this create, but a numeric id cannot be read as a receipt, so the caller
  // gets an error although the request did go through.
  server.route("POST", "/api/cash-receipts", okData(parsed(R"({"id":7})")));
  const auto created = run(client().create(capital(), IntentKey::fresh()));
  ASSERT_TRUE(created.isErr());
  EXPECT_EQ(created.error().code(), QStringLiteral("unexpected_answer"));

  // A readable builtin list does not save the answer: business_type as a number fails the call.
  server.route("GET", "/api/cash-receipts/purposes", okData(parsed(R"({"builtin":["rent"],"business_type":1})")));
  const auto purposes = run(client().purposes());
  ASSERT_TRUE(purposes.isErr());
  EXPECT_EQ(purposes.error().code(), QStringLiteral("unexpected_answer"));
}

TEST_F(CashReceiptsClientTest, CreateUpdateAndDeleteSendTheirBodies) {
  // Every method and path gets this same receipt. The deletes get it too and still report true, so
  // their result does not depend on a special answer body.
  server.setDefaultHandler([](const LoopbackHttpRequest &) {
    return okData(parsed(R"({"id":"cr_1","purpose":"owner_capital","amount_minor":1500000})"));
  });
  CashReceiptInput input = capital();
  const auto created = run(client().create(input, IntentKey::fresh()));
  ASSERT_TRUE(created.isOk());
  EXPECT_EQ(created.value().id, "cr_1");
  input.reference = QStringLiteral("TRX-9");
  input.description = QStringLiteral("মালিকের পুঁজি");
  input.branchId = QStringLiteral("br_1");
  // The slash in the id has to reach the server as %2F, or it would split the id into two path
  // segments. This call passes capital() again, not the input filled in above, so its optional
  // fields are null.
  ASSERT_TRUE(run(client().update(QStringLiteral("cr/1"), capital(), IntentKey::fresh())).isOk());
  // An update with a manager id but no hash sends the hash as an empty text. With a hash alone, as
  // in the next call, the manager id key is left out, and with neither, as in the call before,
  // both keys are missing.
  ASSERT_TRUE(run(client().update(QStringLiteral("cr_1"), input, IntentKey::fresh(), QString(), QStringLiteral("usr_m"))).isOk());
  ASSERT_TRUE(run(client().update(QStringLiteral("cr_1"), capital(), IntentKey::fresh(), QStringLiteral("abc123"))).isOk());
  // A delete differs from an update here: it sends both manager keys as null when the caller gives
  // neither.
  const auto deleted = run(client().deleteReceipt(QStringLiteral("cr_1"), IntentKey::fresh()));
  ASSERT_TRUE(deleted.isOk());
  EXPECT_TRUE(deleted.value());
  ASSERT_TRUE(run(client().deleteReceipt(QStringLiteral("cr_1"), IntentKey::fresh(), QStringLiteral("abc123"), QStringLiteral("usr_m"))).isOk());

  const struct {
    const char *method;
    const char *path;
    QByteArray body;
  } expected[] = {
      {"POST", "/api/cash-receipts", QByteArray(kCapitalBody) + "}"},
      {"PATCH", "/api/cash-receipts/cr%2F1", QByteArray(kCapitalBody) + "}"},
      {"PATCH", "/api/cash-receipts/cr_1",
       R"({"purpose":"owner_capital","amount_minor":1500000,"method":"bkash","received_at":1735689600,)"
       R"("reference":"TRX-9","description":"মালিকের পুঁজি","branch_id":"br_1","manager_pin_hash":"","manager_user_id":"usr_m"})"},
      {"PATCH", "/api/cash-receipts/cr_1", QByteArray(kCapitalBody) + R"(,"manager_pin_hash":"abc123"})"},
      {"DELETE", "/api/cash-receipts/cr_1", R"({"manager_pin_hash":null,"manager_user_id":null})"},
      {"DELETE", "/api/cash-receipts/cr_1", R"({"manager_pin_hash":"abc123","manager_user_id":"usr_m"})"},
  };
  // Must be an ASSERT: with fewer requests than expected, the loop below would index past the
  // recorded ones.
  ASSERT_EQ(server.requestCount(), int(std::size(expected)));
  for (int i = 0; i < int(std::size(expected)); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(server.request(i).method, expected[i].method);
    EXPECT_EQ(server.request(i).path, expected[i].path);
    EXPECT_EQ(server.request(i).body, expected[i].body);
  }
}

TEST_F(CashReceiptsClientTest, RefusalsAndFailuresMapToTheReceiptsFamily) {
  // An empty code or pinReason means that the error must carry none, which is different from
  // carrying an empty text.
  struct Case {
    const char *name;
    Response response;
    const char *typeName;
    std::optional<QString> code;
    std::optional<QString> pinReason;
    const char *message;
  };
  // A 403, 404 or 422 with a code is a validation error, and a 500 is a server error whether it
  // has a code or not. Without a message the text falls back to the status, as in "HTTP 422". A
  // 401 gives a fixed "Unauthorized" whatever its body says, and a pin_reason that is not a text
  // is treated as absent.
  const Case cases[] = {
      {"pin refused", Response::json(403, R"({"ok":false,"error":{"code":"manager_pin_required","message":"PIN needed"},
                                         "details":{"pin_reason":"pin_mismatch"}})"),
       "CashReceiptsValidationError", QStringLiteral("manager_pin_required"), QStringLiteral("pin_mismatch"), "PIN needed"},
      {"reason not a text", Response::json(422, R"({"ok":false,"error":{"code":"bad"},"details":{"pin_reason":5}})"),
       "CashReceiptsValidationError", QStringLiteral("bad"), std::nullopt, "HTTP 422"},
      {"not found", errorCode(404, "not_found", "Gone"), "CashReceiptsValidationError", QStringLiteral("not_found"),
       std::nullopt, "Gone"},
      {"server with a code", Response::json(500, R"({"error":{"code":"db_down","message":"Try later"}})"),
       "CashReceiptsServerError", QStringLiteral("db_down"), std::nullopt, "Try later"},
      {"server without one", Response::text(500, "boom"), "CashReceiptsServerError", std::nullopt, std::nullopt, "HTTP 500"},
      {"session", Response::text(401, "who"), "CashReceiptsUnauthorizedError", std::nullopt, std::nullopt, "Unauthorized"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The same route is set again on each pass, so the next delete meets the new case's answer.
    server.route("DELETE", "/api/cash-receipts/cr_1", c.response);
    const auto deleted = run(client().deleteReceipt(QStringLiteral("cr_1"), IntentKey::fresh(), QStringLiteral("hash")));
    ASSERT_TRUE(deleted.isErr());
    EXPECT_EQ(deleted.error().typeName(), c.typeName);
    EXPECT_EQ(deleted.error().code(), c.code);
    EXPECT_EQ(deleted.error().pinReason(), c.pinReason);
    EXPECT_EQ(deleted.error().message(), c.message);
    // "hash" is the manager hash passed to the delete above; it must not leak into a message that
    // may be shown or logged.
    EXPECT_FALSE(deleted.error().message().contains("hash"));
  }
  // As a path segment these ids would name a different resource: an empty one or "." points at the
  // collection, ".." at its parent. The client turns them down itself with invalid_id.
  for (const char *bad : {"", ".", ".."}) {
    const auto refused = run(client().update(QString::fromLatin1(bad), capital(), IntentKey::fresh()));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_id"));
  }
  // One request per case proves two things: the failed deletes, including the 500, were not
  // repeated, and the three bad ids never reached the server.
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));
}

TEST_F(CashReceiptsClientTest, ACreateThatIsNeverAnsweredIsSentOnceUnderItsKey) {
  server.route("POST", "/api/cash-receipts", Response::stalled());
  // Kept in a variable, unlike the keys in the other tests, because the header that was sent is
  // compared with it at the end.
  const IntentKey key = IntentKey::fresh();
  const auto created = runPastTimeouts(client().create(capital(), key), 1);
  // The optional tells whether the task finished at all; the result inside it is the create's own
  // outcome. Both need checking before the error is read.
  ASSERT_TRUE(created.has_value());
  ASSERT_TRUE(created->isErr());
  EXPECT_EQ(created->error().typeName(), "CashReceiptsNetworkError");
  EXPECT_EQ(created->error().message(), "Request timed out after 8s");
  // The header must carry the caller's key. A key made inside the client would not let the caller
  // repeat the same intent later.
  EXPECT_EQ(server.request(0).header("Idempotency-Key"), key.text().toUtf8());
}

TEST_F(CashReceiptsClientTest, APurposesReadingAndTheWorkspace) {
  // Entries that cannot be used are skipped one by one: the number among the builtin names, the
  // custom purpose with an empty id and the one that is a plain text. That leaves two builtin
  // names and one custom purpose.
  server.route("GET", "/api/cash-receipts/purposes",
               okData(parsed(R"({"builtin":["owner_capital",3,"rent_income"],"custom":[{"id":"csrp_1","name":"Tips"},
                   {"id":""},"x"],"methods":["cash"],"business_type":"pharmacy"})")));
  const auto purposes = run(client().purposes());
  ASSERT_TRUE(purposes.isOk());
  EXPECT_EQ(purposes.value().builtin, (QStringList{"owner_capital", "rent_income"}));
  ASSERT_EQ(purposes.value().custom.size(), 1);
  EXPECT_EQ(purposes.value().custom[0].name, "Tips");

  // With no API client the provider yields null, not a client that fails on use, so its readers
  // have to check for null. The noWorkspace error fits that case and belongs to the network type.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(cashReceiptsClientProvider), nullptr);
  EXPECT_EQ(CashReceiptsError::noWorkspace().typeName(), "CashReceiptsNetworkError");
  EXPECT_EQ(CashReceiptsError::noWorkspace().message(), "No active workspace");
}

}  // namespace cash_receipts_client_test
}  // namespace tavro::test::api_client_support
