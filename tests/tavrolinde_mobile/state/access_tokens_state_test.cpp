// The access tokens against a loopback server: the record's reading rules, the paged list with its cap,
// the mint and revoke bodies and paths, the closed family of their errors, the grant and the groups, and a
// minted secret that goes nowhere but the caller.
#include "tavrolinde_mobile/src/state/access_tokens.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_mobile/src/state/read_future.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <QMutex>

namespace tavro::auth_flow_test {
namespace {

using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// A record with read scope and one permission. It has no status, dates or consequential flag, so
// tests that care about those write their own JSON.
Json tokenJson(const std::string &id, const char *name = "Till bot") {
  return Json{{"id", id}, {"name", name}, {"prefix", "tvl_ab"}, {"scopes", "mcp.read"}, {"permissions", Json::array({"inventory.view"})}};
}

// Ids run on from the starting offset: pageOf(100, 3, false) holds tok_100, tok_101 and tok_102.
// Pages built with successive offsets therefore join without gaps or repeats.
Json pageOf(int from, int count, bool more) {
  Json tokens = Json::array();
  for (int i = from; i < from + count; ++i) tokens.push_back(tokenJson("tok_" + std::to_string(i)));
  return Json{{"access_tokens", tokens}, {"has_more", more}};
}

QStringList keys(std::initializer_list<const char *> list) {
  QStringList out;
  for (const char *key : list) out << QString::fromLatin1(key);
  return out;
}

class AccessTokensStateTest : public AuthFlowTest {
 protected:
  // The breadcrumbs are static and outlive a single test, so they are emptied before each one.
  // Otherwise a trail left by an earlier test could be mixed into the check on the minted secret.
  void SetUp() override {
    AuthFlowTest::SetUp();
    Breadcrumbs::clear();
  }
  // The invalidation comes first so that each call makes the provider load again instead of
  // handing back an earlier result.
  AccessTokenPage list() {
    container->invalidate(accessTokensProvider);
    return run(readFuture(*container, accessTokensProvider));
  }
  AccessTokensController &controller() { return *container->read(accessTokensControllerProvider); }
  // Fixes what most mint tests do not vary: the inventory.view permission, no consequential
  // actions and 90 days. Only the name, the write scope and the replaced token are open.
  AccessTokensResult<MintedAccessToken> mintNamed(const char *name, bool write, std::optional<QString> replaces = std::nullopt) {
    return run(controller().mint(QString::fromUtf8(name), write, keys({"inventory.view"}), false, 90, std::move(replaces)));
  }
  void answerMint(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens"), response);
  }
  // Switches the active workspace to an origin that refuses connections. Later calls in the same
  // test then bypass the loopback server, so its request count no longer shows them.
  void goUnreachable() {
    test::activateWorkspace(*container, Workspace{QStringLiteral("gone"), test::api_client_support::refusingLoopbackOrigin()});
  }
};

// Reading is lenient: a field of the wrong type falls back to a default and does not fail the
// record. The id and the status are trimmed, and the scopes are split at runs of spaces.
TEST_F(AccessTokensStateTest, ARecordReadsByItsOwnRules) {
  const AccessToken token = AccessToken::fromJson(parsed(R"({
      "id": "  tok_1 ", "name": 7, "prefix": null, "scopes": "mcp.read   mcp.write",
      "permissions": [" sales.view", 3, "reports.view", null], "allow_consequential": "true",
      "expires_at": "  ", "last_used_at": "not a date", "status": "", "extra": "dropped"})"));
  EXPECT_EQ(token.id, QStringLiteral("tok_1"));
  EXPECT_EQ(token.name, QString());
  EXPECT_EQ(token.prefix, QString());
  // Strings in the list are kept exactly as sent, including the leading space of " sales.view",
  // while the number and the null are dropped.
  EXPECT_EQ(token.permissions, (QStringList{QStringLiteral(" sales.view"), QStringLiteral("reports.view")}));
  EXPECT_FALSE(token.allowConsequential) << "only the JSON boolean true counts";
  // A blank date and an unreadable one both come back as no date at all.
  EXPECT_EQ(token.expiresAt, std::nullopt);
  EXPECT_EQ(token.lastUsedAt, std::nullopt);
  // An empty status reads as active, so a record is inactive only when its status says something
  // else, as " revoked " does below.
  EXPECT_EQ(token.status, QStringLiteral("active"));
  EXPECT_TRUE(token.isActive());
  EXPECT_TRUE(token.canWrite());
  EXPECT_TRUE(token.seesCostPrices());

  const AccessToken other = AccessToken::fromJson(parsed(
      R"({"id": "t", "scopes": "", "allow_consequential": true, "expires_at": "2027-03-01T10:00:00Z", "status": " revoked "})"));
  EXPECT_FALSE(other.canWrite());
  EXPECT_TRUE(other.allowConsequential);
  ASSERT_TRUE(other.expiresAt);
  EXPECT_EQ(other.expiresAt->toUTC(), QDateTime(QDate(2027, 3, 1), QTime(10, 0), Qt::UTC));
  EXPECT_EQ(other.status, QStringLiteral("revoked"));
  EXPECT_FALSE(other.isActive());
  // "mcp.writer" begins with "mcp.write", so a plain substring search would wrongly grant writing
  // here.
  EXPECT_FALSE(AccessToken::fromJson(parsed(R"({"scopes": "mcp.writer mcp.read"})")).canWrite()) << "whole words only";
}

// The grant is put together in a fixed order, not in the order of selection. In the first case
// pos.operate moves ahead of sales.view, staff.view is dropped and the cost flag adds
// reports.view. A permission selected twice appears once, and a selected reports.view stays even
// without the flag.
TEST_F(AccessTokensStateTest, TheGrantFollowsTheCanonicalOrderAndTheGroupsTheirs) {
  const struct {
    QStringList selected;
    bool cost;
    QStringList grant;
  } grants[] = {
      {keys({"sales.view", "pos.operate", "staff.view"}), true, keys({"pos.operate", "sales.view", "reports.view"})},
      {keys({"customers.manage", "inventory.view", "inventory.view"}), false, keys({"inventory.view", "customers.manage"})},
      {{}, true, keys({"reports.view"})},
      {keys({"reports.view"}), false, keys({"reports.view"})},
      {{}, false, {}},
  };
  for (const auto &c : grants) EXPECT_EQ(buildAccessTokenGrant(c.selected, c.cost), c.grant) << c.selected.join(u',').toStdString();

  const struct {
    QStringList permissions;
    QStringList groups;
  } summaries[] = {
      {keys({"reports.view", "pos.operate"}), keys({"pos", "reports"})},
      {keys({"inventory.manage"}), keys({"inventory"})},
      {keys({"customers.manage", "staff.manage", "purchasing.view", "purchasing.manage"}), keys({"purchasing", "customers"})},
      {{}, {}},
  };
  // View and manage rights of one area fold into a single group: the two purchasing permissions
  // give one "purchasing". staff.manage belongs to no group and leaves no trace.
  for (const auto &c : summaries) EXPECT_EQ(permissionGroupsOf(c.permissions), c.groups) << c.permissions.join(u',').toStdString();
}

// Reading and writing differ when no workspace is active: the list is simply an empty page, while
// a mint or a revoke returns a noWorkspace error with a message and an empty code.
TEST_F(AccessTokensStateTest, WithoutAWorkspaceNothingIsAskedAndWritesSayWhy) {
  EXPECT_EQ(list(), AccessTokenPage{});
  const AccessTokensResult<MintedAccessToken> minted = mintNamed("Till bot", false);
  ASSERT_TRUE(minted.isErr());
  EXPECT_EQ(minted.error(), (AccessTokensError{AccessTokensErrorKind::noWorkspace, QStringLiteral("No active workspace"), QString()}));
  EXPECT_EQ(run(controller().revoke(QStringLiteral("tok_1"))).error().typeName(), QStringLiteral("AccessTokensNoWorkspace"));
  // Covers all three calls above: the list, the mint and the revoke.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AccessTokensStateTest, TheListReadsPagesUntilTheServerHasNoMore) {
  activate("shop");
  Json first = pageOf(0, 100, true);
  // These three entries have no usable id: one lacks it, one is not an object and one holds only
  // spaces. All are skipped, which leaves 100 + 3 = 103 tokens over the two pages.
  first["access_tokens"].push_back(Json{{"name", "no id"}});
  first["access_tokens"].push_back("not a record");
  first["access_tokens"].push_back(Json{{"id", "   "}});
  // Two answers are queued for one path, so the order of the requests decides which page each of
  // them receives.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), okData(first));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), okData(pageOf(100, 3, false)));
  const AccessTokenPage page = list();
  EXPECT_EQ(page.tokens.size(), 103);
  EXPECT_FALSE(page.hasMore);
  // Pages are appended in the order they were read, so index 100 is the first token of the second
  // page.
  EXPECT_EQ(page.tokens.at(100).id, QStringLiteral("tok_100"));
  const auto requests = requestsTo("GET", "/api/gpt/access-tokens");
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests.at(0).rawQuery, QByteArray("limit=100&offset=0"));
  // The second offset is 100 although the first answer held 103 entries; the skipped ones do not
  // push it further.
  EXPECT_EQ(requests.at(1).rawQuery, QByteArray("limit=100&offset=100"));
}

TEST_F(AccessTokensStateTest, TenFullPagesAreTheMostTheListReads) {
  activate("shop");
  // The handler builds each page from the offset it is asked for and reports more every time, so
  // nothing but the client's own cap ends the reading. The last request, offset 900, yields
  // tok_900 to tok_999.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), [](const LoopbackHttpRequest &request) {
    return okData(pageOf(request.query.queryItemValue(QStringLiteral("offset")).toInt(), 100, true));
  });
  const AccessTokenPage page = list();
  EXPECT_EQ(page.tokens.size(), 1000);
  // The flag stays true after the cap, which lets a caller tell a cut list from a complete one of
  // 1000.
  EXPECT_TRUE(page.hasMore);
  EXPECT_EQ(page.tokens.last().id, QStringLiteral("tok_999"));
  EXPECT_EQ(requestsTo("GET", "/api/gpt/access-tokens").size(), 10);
}

// The first page loads and the second is refused with a 403. The whole read must then fail,
// because a partial list would look like a complete one.
TEST_F(AccessTokensStateTest, AFailedPageFailsTheWholeList) {
  activate("shop");
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), okData(pageOf(0, 100, true)));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), errorCode(403, "forbidden", "Not yours"));
  container->invalidate(accessTokensProvider);
  // Held from before the read: once the read's own hold ends, nobody else would keep the failed state, and
  // a dispose running before the next look would show a fresh load instead of the error.
  auto watched = container->listen(accessTokensProvider, [](const auto &, const auto &) {});
  try {
    (void)run(readFuture(*container, accessTokensProvider));
    FAIL() << "the list loaded";
  } catch (const AccessTokensLoadException &failure) {
    // The exception that ends the read carries the error, so the server's own text is still there
    // for the caller.
    EXPECT_EQ(failure.error().message(), QStringLiteral("Not yours"));
  }
  EXPECT_TRUE(container->read(accessTokensProvider).hasError());
  EXPECT_FALSE(container->read(accessTokensProvider).hasValue()) << "the first page's tokens are dropped";
}

TEST_F(AccessTokensStateTest, AMintSendsItsBodyOnceInThisOrder) {
  activate("shop");
  answerMint(okData(parsed(R"({"token": "tvl_SECRET_1", "access_token": {"id": "tok_9", "name": "Till bot"},
                               "mcp_endpoint": "https://mcp.example/shop", "ttl_clamped": true, "replaced_token_id": "tok_1"})")));
  const AccessTokensResult<MintedAccessToken> replaced =
      run(controller().mint(QStringLiteral("  Till bot "), true, keys({"pos.operate", "reports.view"}), true, 365, QStringLiteral("tok_1")));
  ASSERT_TRUE(replaced.isOk()) << replaced.error().message.toStdString();
  EXPECT_EQ(replaced.value().token, QStringLiteral("tvl_SECRET_1"));
  EXPECT_EQ(replaced.value().mcpEndpoint, QStringLiteral("https://mcp.example/shop"));
  EXPECT_TRUE(replaced.value().ttlClamped);
  EXPECT_EQ(replaced.value().accessToken.id, QStringLiteral("tok_9"));
  EXPECT_EQ(replaced.value().replacedTokenId, std::optional<QString>(QStringLiteral("tok_1")));
  // The body is compared as text, so the order of its keys counts. The name goes out trimmed, and
  // asking for write access sends the read scope along with it.
  EXPECT_EQ(onlyBody("POST", "/api/gpt/access-tokens"),
            QStringLiteral(R"({"name":"Till bot","scopes":"mcp.read mcp.write","permissions":["pos.operate","reports.view"],)"
                           R"("allow_consequential":true,"ttl_days":365,"replaces":"tok_1"})"));

  // The least a mint needs here is a token and a record with an id. The endpoint of the wrong type
  // becomes an empty string, and the missing flag and replaced id read as false and no value.
  answerMint(okData(parsed(R"({"token": "tvl_SECRET_2", "access_token": {"id": "tok_10"}, "mcp_endpoint": 5})")));
  const AccessTokensResult<MintedAccessToken> fresh = mintNamed("Stock", false);
  ASSERT_TRUE(fresh.isOk());
  EXPECT_EQ(fresh.value().mcpEndpoint, QString());
  EXPECT_FALSE(fresh.value().ttlClamped);
  EXPECT_EQ(fresh.value().replacedTokenId, std::nullopt);
  const auto mints = requestsTo("POST", "/api/gpt/access-tokens");
  ASSERT_EQ(mints.size(), 2);
  // With nothing to replace, the "replaces" key is left out altogether instead of being sent as
  // null.
  EXPECT_EQ(QString::fromUtf8(mints.at(1).body),
            QStringLiteral(R"({"name":"Stock","scopes":"mcp.read","permissions":["inventory.view"],"allow_consequential":false,"ttl_days":90})"));
}

// A known code outranks the status: a 429 with not_found is notFound, and one with
// token_limit_reached is limitReached. In the other direction, a 200 whose error is the bare
// string "rate_limited" stays rejected. Where the message is missing the code stands in for it,
// and where both are missing "unknown" fills both. An ok answer without a token or its record
// counts as malformed.
TEST_F(AccessTokensStateTest, RefusalsBecomeTheirOwnKinds) {
  activate("shop");
  const struct {
    LoopbackHttpResponse answer;
    AccessTokensErrorKind kind;
    const char *message;
    const char *code;
  } cases[] = {
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "token_limit_reached", "message": "Twenty is the most"}})"),
       AccessTokensErrorKind::limitReached, "Twenty is the most", "token_limit_reached"},
      {errorCode(429, "rate_limited", "Slow down"), AccessTokensErrorKind::rateLimited, "Slow down", "rate_limited"},
      {errorCode(429, "not_found", "Gone"), AccessTokensErrorKind::notFound, "Gone", "not_found"},
      {errorCode(429, "token_limit_reached", "Full"), AccessTokensErrorKind::limitReached, "Full", "token_limit_reached"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": "rate_limited"})"), AccessTokensErrorKind::rejected, "rate_limited",
       "rate_limited"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": "busy", "message": "Try later"})"), AccessTokensErrorKind::rejected,
       "Try later", "busy"},
      {errorCode(422, "invalid_name"), AccessTokensErrorKind::rejected, "invalid_name", "invalid_name"},
      {LoopbackHttpResponse::json(403, R"({"ok": false})"), AccessTokensErrorKind::rejected, "unknown", "unknown"},
      {okData(parsed(R"({"token": "tvl_x"})")), AccessTokensErrorKind::rejected, "The server did not return a token", "malformed_response"},
      {okData(parsed(R"({"token": "", "access_token": {"id": "t"}})")), AccessTokensErrorKind::rejected, "The server did not return a token",
       "malformed_response"},
      {LoopbackHttpResponse::text(502, "Bad gateway"), AccessTokensErrorKind::offline, "HTTP 502", ""},
  };
  for (const auto &c : cases) {
    // Replaces the answer of the previous case on the same path; the mint itself is the same each
    // time.
    answerMint(c.answer);
    const AccessTokensResult<MintedAccessToken> minted = mintNamed("Till bot", false);
    ASSERT_TRUE(minted.isErr()) << c.message;
    EXPECT_EQ(minted.error().kind, c.kind) << c.message << " " << minted.error().typeName().toStdString();
    EXPECT_EQ(minted.error().message, QString::fromUtf8(c.message));
    EXPECT_EQ(minted.error().code, QString::fromUtf8(c.code)) << c.message;
  }
  // The count also shows that neither the 429 nor the 502 led to a second attempt. Repeating a
  // mint could create another token.
  EXPECT_EQ(requestsTo("POST", "/api/gpt/access-tokens").size(), int(std::size(cases))) << "each mint went out once";
}

// Once a request has gone out, the client cannot tell whether the server acted on it. The time-out
// and the broken connection are therefore reported as offline and the call is not repeated.
TEST_F(AccessTokensStateTest, AMintOrRevokeThatMayHaveArrivedIsNeverSentAgain) {
  activate("shop");
  answerMint(LoopbackHttpResponse::stalled());
  // The call is started and left running, since the stalled answer lets it end only through the
  // time-out.
  auto running = test::api_client_support::startTask(controller().mint(QStringLiteral("Till bot"), false, keys({"inventory.view"}), false, 90));
  // Time is moved only after the server has the request, so this is the case of a mint that may
  // have taken effect.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(std::chrono::seconds(8));
  ASSERT_TRUE(test::processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().kind, AccessTokensErrorKind::offline);
  EXPECT_EQ(running.value().error().message, QStringLiteral("Receive time-out after 8000 ms")) << "the HTTP client's own text";
  EXPECT_EQ(server.requestCount(), 1);

  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/tok_1/revoke"), LoopbackHttpResponse::connectionReset());
  const AccessTokensResult<bool> reset = run(controller().revoke(QStringLiteral("tok_1")));
  ASSERT_TRUE(reset.isErr());
  EXPECT_EQ(reset.error().kind, AccessTokensErrorKind::offline);
  // The text of a broken connection is not fixed here, only that there is some.
  EXPECT_FALSE(reset.error().message.isEmpty());
  // One mint and one revoke make two; a retry of either would show up as a third request.
  EXPECT_EQ(server.requestCount(), 2);

  goUnreachable();
  const AccessTokensResult<MintedAccessToken> refused = mintNamed("Till bot", false);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("AccessTokensOffline"));
}

TEST_F(AccessTokensStateTest, ARevokeEncodesTheIdAsOneSegmentAndReloadsTheList) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), okData(pageOf(0, 2, false)));
  // The listener keeps the list in use. Its load makes the first GET, and an invalidated list then
  // reloads without the test having to read it.
  auto watched = container->listen(accessTokensProvider, [](const auto &, const auto &) {});
  // The first load must be finished before the revoke, so that the second GET can only come from
  // the invalidation.
  ASSERT_TRUE(test::processEventsUntil([&] { return container->read(accessTokensProvider).hasValue(); }));
  // The route is registered under the escaped path: a revoke sent with a raw slash would not be
  // found in the log under this path.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/a%2Fb/revoke"), okData(parsed(R"({"revoked": true})")));
  const AccessTokensResult<bool> revoked = run(controller().revoke(QStringLiteral("a/b")));
  ASSERT_TRUE(revoked.isOk());
  ASSERT_EQ(requestsTo("POST", "/api/gpt/access-tokens/a%2Fb/revoke").size(), 1);
  EXPECT_TRUE(requestsTo("POST", "/api/gpt/access-tokens/a%2Fb/revoke").front().body.isEmpty());
  // The revoke's result does not wait for the reload, so events are processed until the second GET
  // shows up.
  ASSERT_TRUE(test::processEventsUntil([&] { return requestsTo("GET", "/api/gpt/access-tokens").size() == 2; }))
      << "a revoke invalidates the list";

  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/tok_9/revoke"),
               LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "not_found", "message": "No such token"}})"));
  // A refusal inside a 200 answer is still an error, and its not_found code gives the same kind
  // that a mint would get.
  const AccessTokensResult<bool> missing = run(controller().revoke(QStringLiteral("tok_9")));
  ASSERT_TRUE(missing.isErr());
  EXPECT_EQ(missing.error().kind, AccessTokensErrorKind::notFound);
  EXPECT_EQ(missing.error().message, QStringLiteral("No such token"));
}

// A Qt message handler is a plain function without captured state, so the collected text lives out
// here. The lock is needed because Qt may call the handler from any thread that logs.
QMutex capturedLock;
QStringList captured;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message) {
  QMutexLocker locker(&capturedLock);
  captured << message;
}

// Follows one minted secret through every place that might keep a copy: the log output, the
// breadcrumbs, the stored crash record, the error reports and the reloaded list. It may appear in
// the mint's result and nowhere else.
TEST_F(AccessTokensStateTest, AMintedSecretGoesToTheCallerAlone) {
  activate("shop");
  const QString secret = QStringLiteral("tvo_L7my9uGxleGqigQaC0339798377");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), okData(pageOf(0, 1, false)));
  answerMint(okData(Json{{"token", secret.toStdString()}, {"access_token", tokenJson("tok_new")}, {"mcp_endpoint", "https://mcp.example"}}));
  // The listener causes one GET by itself. The second one, awaited below, is the reload that
  // follows the mint.
  auto watched = container->listen(accessTokensProvider, [](const auto &, const auto &) {});
  captured.clear();
  // Installed just before the mint, with the buffer emptied first, so the captured text covers the
  // mint and the reload after it.
  const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
  const AccessTokensResult<MintedAccessToken> minted = mintNamed("Till bot", false);
  // The capture stays on until the list has been fetched again, so messages written during the
  // reload are checked as well.
  ASSERT_TRUE(test::processEventsUntil([&] { return requestsTo("GET", "/api/gpt/access-tokens").size() >= 2; }));
  test::processEventsUntil([&] { return !container->read(accessTokensProvider).isLoading(); });
  qInstallMessageHandler(previous);
  ASSERT_TRUE(minted.isOk());
  // Shows that the secret really passed through; without this, the checks for its absence would
  // prove little.
  EXPECT_EQ(minted.value().token, secret);

  // A crash now would store the breadcrumbs as they stand.
  CrashLogRepository crashLog(database, clock);
  // The snapshot is written to the crash log and read back as rows, so the check covers what is
  // stored and not just what is in memory.
  ASSERT_TRUE(crashLog.record(Breadcrumbs::snapshot(), QStringLiteral("after a mint"), std::nullopt, clock.nowUtc(), std::nullopt,
                              CrashSeverity::nonfatal, CrashSource::frameworkError, QString(), QStringLiteral("shop")));
  for (const UnsentCrashRow &row : crashLog.unsent(10, QString())) {
    EXPECT_FALSE(row.breadcrumbsJson.value_or(QString()).contains(secret));
    EXPECT_FALSE(row.message.contains(secret));
  }
  EXPECT_FALSE(Breadcrumbs::snapshot().join(u'\n').contains(secret));
  EXPECT_FALSE(captured.join(u'\n').contains(secret));
  for (const ErrorReport &report : reports) EXPECT_FALSE(report.text.contains(secret));
  // This is the list as it stands after the reload. The prefix is the one field of a record that
  // shows part of a token, so it is the one searched.
  const AccessTokenPage page = container->read(accessTokensProvider).value();
  for (const AccessToken &token : page.tokens) EXPECT_FALSE(token.prefix.contains(secret));
}

}  // namespace
}  // namespace tavro::auth_flow_test
