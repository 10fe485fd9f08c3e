// The assistant connections against a loopback server: the list and its lenient reading, the two revokes
// with their bodies, outcomes and refusals, and which of them reload the list.
#include "tavrolinde_mobile/src/state/gpt_connections.h"

#include "tests/tavrolinde_mobile/state/integrations_test_support.h"

namespace tavro::test::integrations_support {
namespace {

using Response = LoopbackHttpResponse;

const QString kList = QStringLiteral("/api/gpt/connections");
const QString kRevoke = QStringLiteral("/api/gpt/connections/revoke");

// The text must be valid JSON, as the parsed result is dereferenced without a check; it is meant
// for literals written in the tests.
Json parsedJson(const char *text) { return *parseJson(std::string_view(text)); }

// The container is made after the base fixture's own SetUp, for every test anew, so neither the
// list nor a controller's state is carried from one test to the next.
class GptConnectionsTest : public IntegrationsStateFixture {
 protected:
  void SetUp() override {
    IntegrationsStateFixture::SetUp();
    makeContainer();
  }
  GptConnectionsController &controller() { return *container().read(gptConnectionsControllerProvider); }
  GptRevokeResult revokeOne(const char *id = "fam_1") { return run(controller().revokeOne(QString::fromUtf8(id))); }
  GptConnectionsView view() { return value(gptConnectionsProvider); }
};

TEST_F(GptConnectionsTest, WithoutAWorkspaceTheViewIsEmptyAndNothingIsRevoked) {
  // A null client stands for having no workspace. The list and the revokes treat it differently:
  // the list is simply empty, while a revoke is refused with an error.
  switchClient(nullptr);
  EXPECT_EQ(view(), GptConnectionsView{});
  // The comparison takes in the kind and the message, and the error's code is left at its default,
  // as no server had a part in it.
  const GptConnectionsError expected{GptConnectionsErrorKind::noWorkspace, QStringLiteral("No active workspace")};
  EXPECT_EQ(revokeOne().error(), expected);
  const GptRevokeResult all = run(controller().revokeAll());
  EXPECT_EQ(all.error().typeName(), QStringLiteral("GptConnectionsNoWorkspace"));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(GptConnectionsTest, TheListKeepsConnectionsWithAnIdAndReadsTheirFieldsLeniently) {
  // Seven entries go in and three come out. Dropped are the one without an id, the one whose id is
  // only spaces, the bare text and the one whose id is the number 7. A bad field other than the id
  // costs only that field, as fam_2 and fam_3 show, and the spaces around the id, label and date
  // of fam_1 are trimmed.
  server.route("GET", kList, okData(parsedJson(R"({"connections": [
      {"id": "  fam_1 ", "app_label": " ChatGPT ", "client_id": "cli_9", "connected_by": "Rahim",
       "connected_at": " 2026-03-01T10:15:00Z ", "last_active_at": "2026-03-02T09:00:00+06:00", "vertical": "pharmacy"},
      {"app_label": "no id"},
      {"id": "   ", "app_label": "blank id"},
      "not a connection",
      {"id": 7},
      {"id": "fam_2", "app_label": 3, "connected_at": "", "last_active_at": "yesterday"},
      {"id": "fam_3", "connected_at": 1700000000}
    ], "shop_access_tokens_live": 2.7})")));
  const GptConnectionsView listed = view();
  ASSERT_EQ(listed.connections.size(), 3);
  const GptConnection &first = listed.connections.at(0);
  EXPECT_EQ(first.id, QStringLiteral("fam_1"));
  EXPECT_EQ(first.appLabel, QStringLiteral("ChatGPT"));
  EXPECT_EQ(first.clientId, QStringLiteral("cli_9"));
  EXPECT_EQ(first.connectedBy, QStringLiteral("Rahim"));
  EXPECT_EQ(first.connectedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 15), Qt::UTC));
  // The offset is taken into account: 09:00 at +06:00 is 03:00 UTC.
  EXPECT_EQ(first.lastActiveAt, QDateTime(QDate(2026, 3, 2), QTime(3, 0), Qt::UTC));
  // The kept connections close up in their order, so fam_2, the sixth entry sent, is the second
  // here.
  const GptConnection &second = listed.connections.at(1);
  EXPECT_EQ(second.appLabel, QString()) << "a label that is not text";
  EXPECT_FALSE(second.connectedAt.has_value()) << "an empty date";
  EXPECT_FALSE(second.lastActiveAt.has_value()) << "a date that does not parse";
  EXPECT_FALSE(listed.connections.at(2).connectedAt.has_value()) << "a number is not a date";
  EXPECT_EQ(listed.liveShopAccessTokens, 2);
}

// Calls fromJson() directly, without the server. A fraction is cut off, so 2.7 gives 2, and 0 is a
// real count that must stay apart from no count at all. The text "3" is not converted, and a
// "connections" that is no array reads as an empty list instead of failing the whole view.
TEST_F(GptConnectionsTest, TheLiveTokenCountIsAWholeNumberOrNone) {
  const struct {
    const char *data;
    std::optional<qint64> count;
  } cases[] = {
      {R"({"shop_access_tokens_live": 2.7})", 2},
      {R"({"shop_access_tokens_live": 0})", 0},
      {R"({"shop_access_tokens_live": "3"})", std::nullopt},
      {R"({"shop_access_tokens_live": null})", std::nullopt},
      {R"({"connections": "none"})", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.data);
    const GptConnectionsView read = GptConnectionsView::fromJson(parsedJson(c.data));
    EXPECT_EQ(read.liveShopAccessTokens, c.count);
    EXPECT_TRUE(read.connections.isEmpty());
  }
}

TEST_F(GptConnectionsTest, AFailedListIsTheProvidersErrorWithTheClientsMessage) {
  server.route("GET", kList, errorCode(403, "forbidden", "Owners only"));
  const std::exception_ptr error = failure(gptConnectionsProvider);
  // Stops the test when there is no error, because rethrowing a null exception_ptr is undefined
  // behaviour.
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const GptConnectionsLoadException &load) {
    // what() carries the server's message itself, without the code or the status, so it can be
    // shown as it stands.
    EXPECT_STREQ(load.what(), "Owners only");
  } catch (...) {
    ADD_FAILURE() << "not the load exception";
  }
}

TEST_F(GptConnectionsTest, EachRevokeSendsItsBodyOnce) {
  // A 503 is the sort of answer a client might try again, which makes it the right one for
  // counting requests: two revokes must give exactly two.
  server.route("POST", kRevoke, Response::json(503, QByteArray(R"({"ok":false,"error":{"code":"busy"}})")));
  (void)revokeOne("fam/1");
  (void)run(controller().revokeAll());
  const QList<LoopbackHttpRequest> sent = server.requestsTo("POST", kRevoke);
  ASSERT_EQ(sent.size(), 2) << "a raw revoke is never tried again";
  // The bodies are compared as text, so an extra key would fail as well: revoking one sends no
  // "all", revoking all sends no "family_id". The slash in the id stays as it is, without an
  // escape.
  EXPECT_EQ(QString::fromUtf8(sent.at(0).body), QStringLiteral(R"({"family_id":"fam/1"})"));
  EXPECT_EQ(QString::fromUtf8(sent.at(1).body), QStringLiteral(R"({"all":true})"));
  EXPECT_EQ(sent.at(0).header("Content-Type"), QByteArrayLiteral("application/json"));
}

// A revoke counts as instant unless the answer says otherwise with a real false. The text "false"
// does not count, and neither does a missing key. The flag is looked for in the data, or at the
// top level when the answer has no data around it. A 200 that is not an object, or not JSON at
// all, is still a successful revoke.
TEST_F(GptConnectionsTest, OnlyTheBooleanFalseMakesARevokeLateToTakeEffect) {
  const struct {
    const char *name;
    Response answer;
    bool instant;
  } cases[] = {
      {"no instant", okData(Json{{"revoked", 1}}), true},
      {"instant as text", okData(Json{{"instant", "false"}}), true},
      {"instant true", okData(Json{{"instant", true}}), true},
      {"instant false", okData(Json{{"instant", false}, {"revoked", 3}}), false},
      {"false without data", Response::json(200, QByteArray(R"({"instant":false})")), false},
      {"not an object", Response::json(200, QByteArray(R"(["done"])")), true},
      {"not JSON", Response::text(200, "revoked"), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The same route is set again for each case, and the newest answer is the one in force.
    server.route("POST", kRevoke, c.answer);
    const GptRevokeResult revoked = revokeOne();
    // The text after << is built only when the check fails, so error() is not called on a
    // successful result.
    ASSERT_TRUE(revoked.isOk()) << revoked.error().typeName().toStdString();
    EXPECT_EQ(revoked.value().instant, c.instant);
  }
}

// The code decides the kind: family_not_found and not_found mean the connection is gone, other
// codes mean rejected. A 200 with "ok" false is a refusal too, and so is a 403 that has no "ok"
// but an error body. A missing message falls back to the code, and a missing code to "unknown".
// Only an error status without a readable body, such as the 502 page, counts as offline and has no
// code.
TEST_F(GptConnectionsTest, RefusalsAreToldApartByTheirCode) {
  const struct {
    const char *name;
    Response answer;
    GptConnectionsError expected;
  } cases[] = {
      {"gone family", Response::json(200, QByteArray(R"({"ok":false,"error":{"code":"family_not_found"}})")),
       {GptConnectionsErrorKind::notFound, "family_not_found", "family_not_found"}},
      {"not found with a message", errorCode(404, "not_found", "No such connection"),
       {GptConnectionsErrorKind::notFound, "No such connection", "not_found"}},
      {"code as text", Response::json(200, QByteArray(R"({"ok":false,"error":"revoke_locked","message":"Try later"})")),
       {GptConnectionsErrorKind::rejected, "Try later", "revoke_locked"}},
      {"no code", Response::json(400, QByteArray(R"({"ok":false})")), {GptConnectionsErrorKind::rejected, "unknown", "unknown"}},
      {"error status without ok", Response::json(403, QByteArray(R"({"error":{"code":"forbidden","message":"Owners only"}})")),
       {GptConnectionsErrorKind::rejected, "Owners only", "forbidden"}},
      {"error status without a body", Response::text(502, "<html>bad gateway</html>", "text/html"),
       {GptConnectionsErrorKind::offline, "HTTP 502"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.route("POST", kRevoke, c.answer);
    const GptRevokeResult revoked = revokeOne();
    ASSERT_TRUE(revoked.isErr());
    // Errors are compared whole, so a right kind with the wrong message or code fails too.
    EXPECT_EQ(revoked.error(), c.expected) << revoked.error().typeName().toStdString() << " "
                                           << revoked.error().message.toStdString();
  }
}

TEST_F(GptConnectionsTest, AnUnreachableServerIsOffline) {
  switchClient(unreachableClient());
  const GptRevokeResult revoked = run(controller().revokeAll());
  ASSERT_TRUE(revoked.isErr());
  EXPECT_EQ(revoked.error().kind, GptConnectionsErrorKind::offline);
  // Only that there is a message is checked, since the wording of a failed connection comes from
  // the network layer and may differ between machines.
  EXPECT_FALSE(revoked.error().message.isEmpty());
}

TEST_F(GptConnectionsTest, ASuccessfulRevokeReloadsTheListAndAFailedOneDoesNot) {
  // The queued answer serves the first load and the route those after it, so the size of the list
  // tells which load is being seen: two connections before the reload, one after.
  server.enqueue("GET", kList, okData(Json{{"connections", Json::array({Json{{"id", "fam_1"}}, Json{{"id", "fam_2"}}})}}));
  server.route("GET", kList, okData(Json{{"connections", Json::array({Json{{"id", "fam_2"}}})}}));
  // The watcher keeps the provider alive and in use, so a reload happens by itself and not just
  // because the test reads the list again.
  keepWatched(gptConnectionsProvider);
  ASSERT_EQ(view().connections.size(), 2);

  server.route("POST", kRevoke, Response::json(200, QByteArray(R"({"ok":false,"error":{"code":"family_not_found"}})")));
  ASSERT_TRUE(revokeOne().isErr());
  // That something does not happen can only be shown by waiting: events are processed for a short
  // while, and a second GET in that time would end the wait with true.
  EXPECT_FALSE(processEventsUntil([&] { return count("GET", "/api/gpt/connections") > 1; }, 50)) << "a refused revoke changes nothing";
  EXPECT_EQ(count("GET", "/api/gpt/connections"), 1) << "a refused revoke changes nothing";

  server.route("POST", kRevoke, okData(Json{{"revoked", 1}, {"instant", true}}));
  ASSERT_TRUE(revokeOne().isOk());
  // The request going out and the new list arriving are awaited separately. The count shows that
  // the list was asked for again, exactly once.
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/gpt/connections") == 2; }));
  EXPECT_TRUE(processEventsUntil([&] {
    const AsyncValue<GptConnectionsView> now = container().read(gptConnectionsProvider);
    // The old list may still be readable while the new one loads, so the wait needs a settled
    // state as well as the new size.
    return now.hasValue() && !now.isLoading() && now.value().connections.size() == 1;
  }));
}

}  // namespace
}  // namespace tavro::test::integrations_support
