// Switching to a saved workspace and forgetting one, against a loopback server and a real encrypted store: the
// stored sign-in is reused while the server accepts it, deleted when it refuses it, kept when it cannot answer.
#include "tavrolinde_mobile/src/state/workspace_switch.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// 2025-01-01 is the fake clock's start; this token expires a day later.
QString usableToken() {
  Json claims = parsed(R"({"sub": "usr_1", "role": "owner", "email": "a@shop.example", "virarozi_id": "ten_1"})");
  // 1735689600 is the first second of 2025 in UTC, and 86400 seconds make the day. An expiry
  // counted from the real date would not fit the fake clock.
  claims["exp"] = 1735689600LL + 86400;
  return jwtWith(claims);
}

class WorkspaceSwitchTest : public AuthFlowTest {
 protected:
  // The base set-up comes first, since the store and the server are used right after it. "shanti"
  // starts as the active workspace with a sign-in of its own, and "karim" is saved with the
  // loopback address so that its requests arrive at this server.
  void SetUp() override {
    AuthFlowTest::SetUp();
    activate("shanti");
    putSecret(QStringLiteral("jwt_shanti"), QStringLiteral("jwt-shanti"));
    test::awaitTask(workspaces().upsert(Workspace{QStringLiteral("karim"), server.origin(), QStringLiteral("Karim Store")}));
  }
  void answerMe(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), response);
  }
  WorkspaceSwitchEnd switchToKarim() { return run(switchToSavedWorkspace(*container, QStringLiteral("karim"))); }
};

TEST_F(WorkspaceSwitchTest, WithoutAStoredTokenTheServerIsNotAsked) {
  // The switch goes ahead even though no sign-in is stored: "karim" is active with a fresh last
  // use, and the caller learns that a sign-in is needed.
  EXPECT_EQ(switchToKarim(), WorkspaceSwitchEnd::needsSignIn);
  EXPECT_EQ(activeSlug(), QStringLiteral("karim"));
  EXPECT_TRUE(workspaces().active()->lastUsedAt.has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WorkspaceSwitchTest, AnAcceptedTokenSignsInAndARefusedOneIsDeleted) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    WorkspaceSwitchEnd end;
    bool tokenKept;
  } cases[] = {
      {"accepted", okData(parsed(R"({"user": {"id": "usr_1", "email": "a@shop.example", "role": "owner"}})")),
       WorkspaceSwitchEnd::signedIn, true},
      {"unauthorised", errorCode(401, "reauth_required", "Again"), WorkspaceSwitchEnd::needsSignIn, false},
      {"invalid", errorCode(403, "forbidden", "No"), WorkspaceSwitchEnd::needsSignIn, false},
  };
  // Each case starts from the same point: "shanti" active, nobody signed in, and a usable token
  // for "karim". The token must be written anew because a refusal in the case before has deleted
  // it.
  for (const auto &c : cases) {
    runVoid(workspaces().switchWorkspace(QStringLiteral("shanti")));
    auth().setAuthState(Unauthenticated{});
    putSecret(QStringLiteral("jwt_karim"), usableToken());
    answerMe(c.answer);
    EXPECT_EQ(switchToKarim(), c.end) << c.name;
    EXPECT_EQ(stored(QStringLiteral("jwt_karim")).has_value(), c.tokenKept) << c.name;
    EXPECT_EQ(std::holds_alternative<Authenticated>(state()), c.end == WorkspaceSwitchEnd::signedIn) << c.name;
    EXPECT_EQ(stored(QStringLiteral("jwt_shanti")), QStringLiteral("jwt-shanti")) << c.name << ": the other sign-in is untouched";
  }
  // The token sent is the stored one of the workspace being switched to, not that of the workspace
  // being left.
  EXPECT_EQ(requestsTo("GET", "/api/auth/me").last().header("Authorization"), QByteArray("Bearer ") + usableToken().toLatin1());
}

TEST_F(WorkspaceSwitchTest, AnUnreachableServerKeepsTheTokenAndWorksOfflineFromIt) {
  putSecret(QStringLiteral("jwt_karim"), usableToken());
  // A dropped connection says nothing about the token, so it is no ground for deleting it. The
  // token is still valid by the fake clock and becomes an offline session.
  answerMe(LoopbackHttpResponse::connectionReset());
  EXPECT_EQ(switchToKarim(), WorkspaceSwitchEnd::signedIn);
  const auto *signedIn = std::get_if<Authenticated>(&state());
  ASSERT_NE(signedIn, nullptr);
  EXPECT_TRUE(signedIn->offline);
  EXPECT_EQ(stored(QStringLiteral("jwt_karim")), usableToken());

  // A kept token the device cannot work from (not a token at all) still asks for a sign-in, and stays.
  runVoid(workspaces().switchWorkspace(QStringLiteral("shanti")));
  auth().setAuthState(Unauthenticated{});
  // The server still resets the connection here, so the difference to the first half lies in the
  // token alone.
  putSecret(QStringLiteral("jwt_karim"), QStringLiteral("not-a-token"));
  EXPECT_EQ(switchToKarim(), WorkspaceSwitchEnd::needsSignIn);
  EXPECT_EQ(stored(QStringLiteral("jwt_karim")), QStringLiteral("not-a-token"));
}

TEST_F(WorkspaceSwitchTest, ForgettingTheActiveWorkspaceDropsItsTokenAndAnotherLeavesTheSessionAlone) {
  // "karim" is not the active workspace, so forgetting it must take away just its own token and
  // leave "shanti" active.
  putSecret(QStringLiteral("jwt_karim"), QStringLiteral("jwt-karim"));
  runVoid(forgetSavedWorkspace(*container, QStringLiteral("karim")));
  EXPECT_FALSE(stored(QStringLiteral("jwt_karim")).has_value());
  EXPECT_EQ(stored(QStringLiteral("jwt_shanti")), QStringLiteral("jwt-shanti"));
  EXPECT_EQ(activeSlug(), QStringLiteral("shanti"));

  runVoid(forgetSavedWorkspace(*container, QStringLiteral("shanti")));
  EXPECT_FALSE(stored(QStringLiteral("jwt_shanti")).has_value());
  // Forgetting the active workspace leaves no active slug behind, and with "karim" already gone
  // the list is empty too.
  EXPECT_EQ(activeSlug(), std::nullopt);
  EXPECT_TRUE(workspaces().state().isEmpty());
}

}  // namespace
}  // namespace tavro::auth_flow_test
