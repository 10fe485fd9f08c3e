// The reduced sign-in view and its sign-out.
#include "tavrolinde_mobile/src/state/session.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// The id, email and name are the ones the expected SessionUser values below repeat; only the role
// differs from case to case.
AuthUser userWithRole(const char *role) {
  AuthUser user{QStringLiteral("usr_1"), QStringLiteral("a@shop.example"), QStringLiteral("Rahima")};
  user.role = QString::fromLatin1(role);
  return user;
}

// Matching is case-sensitive and does not trim, so "Cashier" and " owner" are both unknown. A role
// missing altogether gives unknown as well, rather than an error.
TEST(OperatorRoleTest, ParsesOnlyExactWireNames) {
  const struct {
    const char *wire;
    OperatorRole role;
  } cases[] = {{"owner", OperatorRole::owner},       {"admin", OperatorRole::admin},
               {"pharmacist", OperatorRole::pharmacist}, {"supervisor", OperatorRole::supervisor},
               {"cashier", OperatorRole::cashier},   {"viewer", OperatorRole::viewer},
               {"Cashier", OperatorRole::unknown},   {" owner", OperatorRole::unknown},
               {"regional_manager", OperatorRole::unknown}, {"unknown", OperatorRole::unknown}};
  for (const auto &c : cases) EXPECT_EQ(operatorRoleFromWire(QString::fromLatin1(c.wire)), c.role) << c.wire;
  EXPECT_EQ(operatorRoleFromWire(std::nullopt), OperatorRole::unknown);
}

class SessionViewTest : public AuthFlowTest {};

TEST_F(SessionViewTest, FollowsEverySignInState) {
  activate("shop");
  const Workspace shop = *workspaces().active();
  // The cases run in this order in one container, so each also checks the change from the state
  // before it. For an expired session only the message reaches the view, not the code, and an
  // offline session is shown as signed in like an online one.
  const struct {
    const char *name;
    AuthState auth;
    SessionState session;
  } cases[] = {
      {"signed out", Unauthenticated{}, SessionSignedOut{}},
      {"signing in", Authenticating{}, SessionLoading{}},
      {"two-factor step", Awaiting2FA{}, SessionLoading{}},
      {"session expired",
       AuthErrorState{QStringLiteral("Session expired. Please sign in again."), QStringLiteral("session_expired")},
       SessionSignedOut{QStringLiteral("Session expired. Please sign in again.")}},
      {"offline session", Authenticated{shop, userWithRole("cashier"), true},
       SessionSignedIn{SessionUser{QStringLiteral("usr_1"), QStringLiteral("a@shop.example"), QStringLiteral("Rahima"),
                                   OperatorRole::cashier}}},
      {"capitalised role", Authenticated{shop, userWithRole("Owner"), false},
       SessionSignedIn{SessionUser{QStringLiteral("usr_1"), QStringLiteral("a@shop.example"), QStringLiteral("Rahima"),
                                   OperatorRole::unknown}}},
  };
  // The subscription is held for the whole loop, so the view has a listener while the sign-in
  // state changes under it.
  const auto watching = container->listen(sessionProvider, [](const auto &, const auto &) {});
  for (const auto &c : cases) {
    auth().setAuthState(c.auth);
    EXPECT_EQ(container->read(sessionProvider), c.session) << c.name;
  }
}

TEST_F(SessionViewTest, TheAdapterSignsOutCompletely) {
  activate("shop");
  auth().setAuthState(Authenticated{*workspaces().active(), userWithRole("owner"), false});
  // Signing out has to do more than reset the view: the active workspace is dropped too, which the
  // slug check below proves.
  runVoid(container->read(sessionAdapterProvider)->signOut());
  EXPECT_EQ(container->read(sessionProvider), SessionState(SessionSignedOut{}));
  EXPECT_EQ(activeSlug(), std::nullopt);
}

}  // namespace
}  // namespace tavro::auth_flow_test
