// The activity log client against a loopback server: the severity rules in order, what is sent and what is
// filtered here, the cursor and has-more rules, and errors reported rather than answered with samples.
#include "tavrolinde_mobile/src/net/audit_log_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Tests hand over the data object the server should answer with and read back the decoded page.
// The requests stay in the server's log, so a test can also check what was sent.
class AuditLogClientTest : public ApiClientFixture {
 protected:
  // One answer is queued per call, so a test may fetch several times with different data. The
  // AuditLogClient is a temporary, but it lives to the end of the full expression and so outlasts
  // the task that run() drives to its end.
  Result<AuditLogPage, AuditLogError> fetch(const Json &data, AuditLogQuery query = {}) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(data));
    return run(AuditLogClient(makeClient()).fetchAuditLog(std::move(query)));
  }
};

TEST_F(AuditLogClientTest, SeveritiesFollowTheFirstMatchingRule) {
  // Several rows sit on the edge of a rule. "passkey.counter_regression" is critical only as the
  // whole action, so a further ".x" drops it to info. "sale.refunded" is a warning while the
  // shorter "sale.refund" is not. Two actions starting with "compliance.violation" are critical,
  // yet "compliance.register_printed" is a warning.
  const std::pair<const char *, AuditSeverity> cases[] = {
      {"compliance.violation_detected", AuditSeverity::critical}, {"compliance.violation.expired_batch", AuditSeverity::critical},
      {"sale.expired_batch_sold", AuditSeverity::critical},        {"sale.above_mrp", AuditSeverity::critical},
      {"security.login_burst", AuditSeverity::critical},           {"passkey.counter_regression", AuditSeverity::critical},
      {"passkey.counter_regression.x", AuditSeverity::info},       {"device.fingerprint_mismatch", AuditSeverity::critical},
      {"sale.override", AuditSeverity::warning},                   {"price.override.manager", AuditSeverity::warning},
      {"sale.refunded", AuditSeverity::warning},                   {"sale.voided", AuditSeverity::warning},
      {"batch.recalled", AuditSeverity::warning},                  {"device.revoked", AuditSeverity::warning},
      {"compliance.register_printed", AuditSeverity::warning},     {"support.impersonate.start", AuditSeverity::warning},
      {"sale.refund", AuditSeverity::info},                        {"sale.void", AuditSeverity::info},
      {"sale.completed", AuditSeverity::info},                     {"", AuditSeverity::info},
  };
  for (const auto &[action, severity] : cases) {
    EXPECT_EQ(toString(severityForAction(QLatin1String(action))), toString(severity)) << action;
  }
}

TEST_F(AuditLogClientTest, TheServerGetsKindCursorAndStartWhileTheRestIsFilteredHere) {
  // Only a1 passes. a2 has another actor, a3 is one second past the end time, a4 is below the
  // wanted severity, a5 has no action and "noise" is not an object. The time of a1 must be cut to
  // 1748566800 before it is compared: as 1748566800.9 it would lie past the end.
  const Json items = Json::array({
      Json::object({{"id", "a1"}, {"action", "sale.voided"}, {"actor_user_id", "u1"}, {"created_at", 1748566800.9}}),
      Json::object({{"id", "a2"}, {"action", "sale.voided"}, {"actor_user_id", "u2"}, {"created_at", 1748566800}}),
      Json::object({{"id", "a3"}, {"action", "sale.voided"}, {"actor_user_id", "u1"}, {"created_at", 1748566801}}),
      Json::object({{"id", "a4"}, {"action", "sale.completed"}, {"actor_user_id", "u1"}, {"created_at", 1}}),
      Json::object({{"id", "a5"}, {"actor_user_id", "u1"}}),
      "noise",
  });
  AuditLogQuery query;
  query.kind = QStringLiteral("sale.");
  query.cursor = QStringLiteral("c 1");
  query.since = 100;
  query.until = 1748566800;
  query.severity = AuditSeverity::warning;
  query.actorUserId = QStringLiteral("u1");
  const Result<AuditLogPage, AuditLogError> page = fetch(Json::object({{"items", items}, {"next_cursor", "c2"}}), query);
  ASSERT_TRUE(page.isOk());
  ASSERT_EQ(page.value().entries.size(), 1);
  EXPECT_EQ(page.value().entries[0].id, QStringLiteral("a1")) << "an end time equal to the entry keeps it";
  EXPECT_EQ(page.value().entries[0].createdAt, 1748566800);
  EXPECT_TRUE(page.value().hasMore) << "no has_more with a cursor means more";
  EXPECT_FALSE(page.value().isMock);
  // The end time, severity and actor must not appear here, since they are applied after the answer
  // arrives. The limit of 50 goes out although the query never set it, and the space in the cursor
  // is sent as %20.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("limit=50&cursor=c%201&since=100&kind=sale."));
}

TEST_F(AuditLogClientTest, MoreFollowsOnlyWithACursor) {
  // An empty cursor counts as none. A server that claims more without giving a cursor is
  // overruled, because there would be nothing to ask the next page with. An explicit false wins
  // over a cursor, which is still passed on.
  struct Case {
    Json data;
    bool more;
    std::optional<QString> cursor;
  } cases[] = {{Json::object({{"next_cursor", ""}}), false, std::nullopt},
               {Json::object({{"has_more", true}}), false, std::nullopt},
               {Json::object({{"has_more", false}, {"next_cursor", "c9"}}), false, QStringLiteral("c9")},
               {Json::object({{"has_more", true}, {"next_cursor", "c9"}}), true, QStringLiteral("c9")}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.dump());
    // No row has an "items" key, so this also shows that a page without one decodes as a success.
    const Result<AuditLogPage, AuditLogError> page = fetch(c.data);
    ASSERT_TRUE(page.isOk());
    EXPECT_EQ(page.value().hasMore, c.more);
    EXPECT_EQ(page.value().nextCursor, c.cursor);
  }
}

TEST_F(AuditLogClientTest, EntriesKeepTheirChangeRecordAsText) {
  // A change record that arrives as an object is written out as compact text, while one that is
  // already text is kept unchanged. The quoted time in a3 is not parsed and ends as 0.
  const Json items = Json::array({Json::object({{"id", "a1"}, {"action", "x"}, {"diff_json", "{\"a\":1}"}}),
                                  Json::object({{"id", "a2"}, {"action", "x"}, {"diff_json", Json::object({{"b", 2}})}}),
                                  Json::object({{"id", "a3"}, {"action", "x"}, {"created_at", "1748566800"}})});
  const Result<AuditLogPage, AuditLogError> page = fetch(Json::object({{"items", items}}));
  // The entries a1 and a2 carry no time at all and are still kept.
  ASSERT_EQ(page.value().entries.size(), 3);
  EXPECT_EQ(page.value().entries[0].diffJson, QStringLiteral("{\"a\":1}"));
  EXPECT_EQ(page.value().entries[1].diffJson, QStringLiteral("{\"b\":2}"));
  EXPECT_EQ(page.value().entries[2].createdAt, 0) << "whole seconds as a number only";
}

TEST_F(AuditLogClientTest, FailuresAreReportedNeverAnsweredWithSamples) {
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
  } cases[] = {{errorCode(401, "session_expired", "Signed out"), "AuditLogUnauthorizedError"},
               {errorCode(403, "forbidden", "Owners only"), "AuditLogPassthroughError"},
               {LoopbackHttpResponse::text(500, "down"), "AuditLogPassthroughError"},
               {LoopbackHttpResponse::connectionReset(), "AuditLogPassthroughError"}};
  for (const Case &c : cases) {
    // A route answers each matching request, so a call that is tried again meets the same failure.
    // Setting it anew replaces the answer of the row before.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), c.response);
    const Result<AuditLogPage, AuditLogError> result = run(AuditLogClient(makeClient()).fetchAuditLog());
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    EXPECT_FALSE(result.error().message.isEmpty());
  }
}

TEST_F(AuditLogClientTest, TheSamplePageFiltersLikeTheServerAndTheClient) {
  AuditLogQuery critical;
  critical.severity = AuditSeverity::critical;
  // The sample page reports no further page, so a caller has no reason to ask for one.
  const AuditLogPage page = mockAuditLogPage(critical);
  ASSERT_EQ(page.entries.size(), 1);
  EXPECT_EQ(page.entries[0].id, QStringLiteral("aud_mock_3"));
  EXPECT_TRUE(page.isMock);
  EXPECT_FALSE(page.hasMore);

  AuditLogQuery sales;
  sales.kind = QStringLiteral("sale.");
  sales.since = 1748565000;
  EXPECT_EQ(mockAuditLogPage(sales).entries.size(), 2);
  // Both bounds are now the same second and one entry remains, so an entry at exactly 1748565000
  // passes the start and the end test alike.
  sales.until = 1748565000;
  EXPECT_EQ(mockAuditLogPage(sales).entries.size(), 1);
  AuditLogQuery later;
  // The samples fit on one page, so a query that carries a cursor gets nothing.
  later.cursor = QStringLiteral("c2");
  EXPECT_TRUE(mockAuditLogPage(later).entries.isEmpty());
  EXPECT_EQ(mockAuditLogEntries().size(), 3);
}

}  // namespace
}  // namespace tavro::test::api_client_support
