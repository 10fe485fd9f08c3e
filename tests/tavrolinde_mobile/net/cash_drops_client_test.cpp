// The cash drop approval against a loopback server: the body it sends, how an accepted answer reads as
// approved or not, and the three outcomes of refusals and failures.
#include "tavrolinde_mobile/src/net/cash_drops_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

namespace tavro::test::api_client_support {
namespace cash_drops_client_test {

using Response = LoopbackHttpResponse;

// Checks the cash drop approval call end to end: a request goes to the loopback server, the exact
// body is compared, and the answer is read as one of three outcomes, attested, refused or
// unreachable. The tests start from one filled-in drop and vary either its optional texts or the
// server's answer. The last test covers the provider, which gives no client when there is no API
// client. JSON given to the parsing helper must be valid, because its result is dereferenced
// unchecked.
Json parsed(const char *text) { return *parseJson(std::string_view(text)); }

// Leaves branch, reference and note unset for the tests to fill in. The other values appear again
// as literal text in the expected body, so a change here must be made there too.
CashDropAttestRequest drop() {
  CashDropAttestRequest request;
  request.dropId = QStringLiteral("cdr_5f0c6f1e-8a4b-4b51-9d7e-2f1f3c9a0b11");
  request.shiftId = QStringLiteral("shf_1");
  request.amountMinor = 500000;
  request.destination = QStringLiteral("safe");
  request.droppedAt = 1735689600;
  request.managerPinHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015");
  request.managerUserId = QStringLiteral("usr_manager");
  return request;
}

class CashDropsClientTest : public TimedApiClientFixture {
 protected:
  // Builds a new client for each call, while the server and its recorded requests are shared
  // across the calls of a test.
  CashDropsClient client() { return CashDropsClient(makeClient()); }
};

TEST_F(CashDropsClientTest, TheBodyKeepsItsOrderAndLeavesOutEmptyTexts) {
  struct Case {
    std::optional<QString> branch, reference, note;
    const char *middle;  // what stands between "dropped_at" and "manager_user_id"
  };
  // The first two cases expect the same body: an unset text and an empty one are both left out.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, ""},
      {QString(), QString(), QString(), ""},
      {QStringLiteral("br_1"), std::nullopt, QStringLiteral("Bank run"), R"("branch_id":"br_1","note":"Bank run",)"},
      {QStringLiteral("br_1"), QStringLiteral("DEP-7"), QStringLiteral("নোট"),
       R"("branch_id":"br_1","reference":"DEP-7","note":"নোট",)"},
  };
  server.route("POST", "/api/cash-drops", okData(parsed(R"({"drop":{"approved_at":1735689700}})")));
  // Requests are recorded in order, one per case, so the index steps along with the loop; an extra
  // request would make later cases compare the wrong body.
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.middle);
    CashDropAttestRequest request = drop();
    request.branchId = c.branch;
    request.reference = c.reference;
    request.note = c.note;
    (void)run(client().attest(request));
    // Compares raw bytes, not parsed JSON, so the key order counts and the Bengali note must go
    // out as UTF-8, not as escapes.
    const QByteArray expected =
        QByteArray(R"({"id":"cdr_5f0c6f1e-8a4b-4b51-9d7e-2f1f3c9a0b11","shift_id":"shf_1","amount_minor":500000,)"
                   R"("destination":"safe","dropped_at":1735689600,)") +
        QByteArray(c.middle) +
        QByteArray(R"("manager_user_id":"usr_manager","manager_pin_hash":"9f86d081884c7d659a2feaa0c55ad015"})");
    EXPECT_EQ(server.request(index++).body, expected);
  }
}

TEST_F(CashDropsClientTest, AnAcceptedAnswerIsApprovedOnlyWithAnApprovalTime) {
  // A 200 answer without a usable approval time ends up here, as a refusal and not as an approval.
  const CashDropAttestRefused unavailable{QStringLiteral("cash_drops_unavailable"),
                                          QStringLiteral("This shop is not set up to approve cash drops yet")};
  struct Case {
    const char *data;
    CashDropAttestOutcome expected;
  };
  // A time must be above zero: 0 and -4 are refused and 1 is the smallest that passes.
  // 1735689700.8 is cut to 1735689700, and "newly_approved" being false does not undo the
  // approval. A value of the wrong type is reported apart from a missing one, with the field named
  // in the message.
  const Case cases[] = {
      {R"({})", unavailable},
      {R"({"drop":"approved"})", unavailable},
      {R"({"drop":{"id":"cdr_1"}})", unavailable},
      {R"({"drop":{"approved_at":null}})", unavailable},
      {R"({"drop":{"approved_at":0}})", unavailable},
      {R"({"drop":{"approved_at":-4}})", unavailable},
      {R"({"drop":{"approved_at":1}})", CashDropAttested{1, std::nullopt}},
      {R"({"drop":{"approved_at":1735689700.8,"approved_by_user_id":"usr_m"},"newly_approved":false})",
       CashDropAttested{1735689700, QStringLiteral("usr_m")}},
      {R"({"drop":{"approved_at":"1735689700"}})",
       CashDropAttestRefused{QStringLiteral("unexpected_answer"),
                             QStringLiteral("Unexpected answer: \"approved_at\" is string, not a whole number")}},
      {R"({"drop":{"approved_at":5,"approved_by_user_id":42}})",
       CashDropAttestRefused{QStringLiteral("unexpected_answer"),
                             QStringLiteral("Unexpected answer: \"approved_by_user_id\" is number, not a text")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    server.enqueue("POST", "/api/cash-drops", okData(parsed(c.data)));
    // The whole outcome is compared, so the code and message of a refusal must match as well as
    // its kind.
    EXPECT_EQ(run(client().attest(drop())), c.expected);
  }
}

TEST_F(CashDropsClientTest, RefusalsAndFailuresAreTheThreeOutcomes) {
  struct Case {
    const char *name;
    Response response;
    CashDropAttestOutcome expected;
  };
  // A refusal is recognised by its error code even inside a 200. Both 401 answers give the same
  // code and text, so the server's own "Expired" is not shown. A 500 counts as unreachable
  // although it carries a code, and so does a 200 that is not JSON.
  const Case cases[] = {
      {"refusal", errorCode(422, "shift_closed", "The shift is closed"),
       CashDropAttestRefused{QStringLiteral("shift_closed"), QStringLiteral("The shift is closed")}},
      {"refusal in a 200", errorCode(200, "pin_invalid", "Wrong PIN"),
       CashDropAttestRefused{QStringLiteral("pin_invalid"), QStringLiteral("Wrong PIN")}},
      {"401", Response::text(401, "who"),
       CashDropAttestRefused{QStringLiteral("unauthenticated"), QStringLiteral("Session expired")}},
      {"session code", errorCode(401, "session_expired", "Expired"),
       CashDropAttestRefused{QStringLiteral("unauthenticated"), QStringLiteral("Session expired")}},
      {"503", Response::text(503, "down"), CashDropAttestUnreachable{}},
      {"500", Response::json(500, R"({"error":{"code":"db_down"}})"), CashDropAttestUnreachable{}},
      {"not JSON", Response::text(200, "ok"), CashDropAttestUnreachable{}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A route keeps answering, so a repeated attempt would get the same response.
    server.route("POST", "/api/cash-drops", c.response);
    EXPECT_EQ(run(client().attest(drop())), c.expected);
  }
}

TEST_F(CashDropsClientTest, ATimeOutIsUnreachable) {
  server.route("POST", "/api/cash-drops", Response::stalled());
  const std::optional<CashDropAttestOutcome> outcome = runPastTimeouts(client().attest(drop()), 1);
  // An empty optional never equals the expected value, so a call that gave no outcome fails here
  // too.
  EXPECT_EQ(outcome, CashDropAttestOutcome(CashDropAttestUnreachable{}));
}

TEST_F(CashDropsClientTest, TheClientNeedsAWorkspace) {
  // A null API client stands for being signed out. The provider then yields null, so whoever reads
  // it has to check before calling attest.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(cashDropsClientProvider), nullptr);
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_NE(signedIn.read(cashDropsClientProvider), nullptr);
}

}  // namespace cash_drops_client_test
}  // namespace tavro::test::api_client_support
