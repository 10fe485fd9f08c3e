// The signed-in user: reading the server's user record, the permission tests, the providers that follow the
// sign-in state, the PIN flag and the refresh of permissions from "/api/auth/me".
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/permission_store.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"


#include <gtest/gtest.h>

namespace tavro::auth_test {

using test::LoopbackHttpResponse;

// No list and an empty list are different things to can and canSee, so the caller has to choose
// one. The id stays usr_1, which cachedRow and the /api/auth/me answers refer to.
AuthUser userWith(const char *role, std::optional<QStringList> permissions) {
  AuthUser user;
  user.id = QStringLiteral("usr_1");
  user.email = QStringLiteral("op@shop.example");
  user.role = QString::fromLatin1(role);
  user.permissions = std::move(permissions);
  return user;
}

Json parsed(const char *text) { return parseJson(std::string_view(text)).value(); }

// --- can / canSee ---------------------------------------------------------------------------------------------

TEST(AuthUserPermissions, CanAndCanSeeByRoleAndList) {
  const QStringList sales{QStringLiteral("sales.view")};
  // The rules in the table: an owner passes with no list and with an empty one. For a cashier, no
  // list means that the permissions are unknown, so can says no and canSee yes; with a list both
  // follow it. Keys match in full, so "sales.view" grants neither "sales" nor "sales.view.all",
  // and "Owner" with a capital gets no owner rights.
  const struct {
    const char *name;
    AuthUser user;
    const char *key;
    bool can;
    bool canSee;
  } cases[] = {
      {"owner without a list", userWith("owner", std::nullopt), "inventory.manage", true, true},
      {"owner with an empty list", userWith("owner", QStringList{}), "inventory.manage", true, true},
      {"cashier without a list", userWith("cashier", std::nullopt), "sales.view", false, true},
      {"cashier without a list, any key", userWith("cashier", std::nullopt), "team.manage", false, true},
      {"cashier with an empty list", userWith("cashier", QStringList{}), "sales.view", false, false},
      {"granted key", userWith("cashier", sales), "sales.view", true, true},
      {"other key", userWith("cashier", sales), "sales.refund", false, false},
      {"no prefix match", userWith("cashier", sales), "sales", false, false},
      {"no longer key", userWith("cashier", sales), "sales.view.all", false, false},
      {"role name is not the role", userWith("Owner", sales), "team.manage", false, false},
  };
  for (const auto &c : cases) {
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(c.user.can(key), c.can) << c.name;
    EXPECT_EQ(c.user.canSee(key), c.canSee) << c.name;
  }
}

// --- the server's user record ---------------------------------------------------------------------------------

TEST(AuthUserJson, ReadsWhatTheServerSendsAndDropsTheRest) {
  // A field of the wrong type is dropped instead of failing the record: of the five permissions
  // two strings remain, and has_pin "true" is text, not a boolean. A role name of blanks counts as
  // absent.
  const std::optional<AuthUser> user = AuthUser::fromJson(parsed(R"({
    "id": "usr_9", "email": "a@x.example", "permissions": ["sales.view", 3, null, "pos.operate", {"k": 1}],
    "branch_scope": ["brn_1", 2], "has_pin": "true", "role_name": "   ", "pharmacist_grade": "",
    "branch_group_id": "", "business_type": "Gadget"
  })"));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->name, QString());
  EXPECT_EQ(user->role, QStringLiteral("viewer"));
  EXPECT_EQ(user->permissions, (QStringList{"sales.view", "pos.operate"}));
  EXPECT_EQ(user->branchScope, QStringList{"brn_1"});
  EXPECT_EQ(user->hasPin, std::nullopt);
  EXPECT_EQ(user->roleName, std::nullopt);
  EXPECT_EQ(user->pharmacistGrade, std::nullopt);
  EXPECT_EQ(user->branchGroupId, std::nullopt);
  // "Gadget" is not accepted as written, so the default applies; "motors" further down is kept.
  EXPECT_EQ(user->businessType, QStringLiteral("virarozi"));

  const std::optional<AuthUser> full = AuthUser::fromJson(parsed(R"({
    "id": "usr_9", "email": "a@x.example", "name": "Rina", "role": "pharmacist", "permissions": "all",
    "has_pin": false, "role_name": "  Night lead ", "pharmacist_grade": "B", "business_type": "motors"
  })"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->permissions, std::nullopt);  // not an array: no list at all
  EXPECT_EQ(full->hasPin, false);
  EXPECT_EQ(full->roleName, QStringLiteral("Night lead"));
  EXPECT_EQ(full->pharmacistGrade, QStringLiteral("B"));
  EXPECT_EQ(full->businessType, QStringLiteral("motors"));

  // id and email are required, and a number is not converted: id 9 makes the record unusable.
  EXPECT_FALSE(AuthUser::fromJson(parsed(R"({"email": "a@x.example"})")));
  EXPECT_FALSE(AuthUser::fromJson(parsed(R"({"id": "usr_9"})")));
  EXPECT_FALSE(AuthUser::fromJson(parsed(R"({"id": 9, "email": "a@x.example"})")));
}

// Optional fields without a value are left out: branch_group_id is missing from the expected keys
// because the user has none. business_type is there without being set by the test, since it has a
// default.
TEST(AuthUserJson, WritesItsKeysInOrderAndReadsBackTheSameUser) {
  AuthUser user = userWith("supervisor", QStringList{"sales.void"});
  user.name = QStringLiteral("Rina");
  user.pharmacistGrade = QStringLiteral("A");
  user.hasPin = true;
  user.branchScope = QStringList{"brn_1"};
  user.branchGroupName = QStringLiteral("North");
  user.roleName = QStringLiteral("Lead");
  const Json json = user.toJson();
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "email", "name", "role", "pharmacist_grade", "permissions",
                                            "has_pin", "business_type", "branch_scope", "branch_group_name",
                                            "role_name"}));
  EXPECT_EQ(AuthUser::fromJson(json), user);
}

// --- the notifier and its providers -----------------------------------------------------------------------------

class AuthNotifierTest : public ::testing::Test {
 protected:
  // The order matters: the database is opened first so that the container can be built around it,
  // and the provider's future is awaited so that the cache methods, which the tests call without
  // awaiting, find it ready.
  void SetUp() override {
    ASSERT_TRUE(server_.isListening());
    database_ = dbFolder_.open();
    container_ = std::make_unique<ProviderContainer>(
        std::vector<Override>{secrets_.override(), overrideWithValue(appDatabaseProvider, database_)});
    (void)test::awaitTask(container_->future(appDatabaseProvider));
  }

  AuthNotifier &auth() { return container_->notifier(authNotifierProvider); }

  Workspace shop(const char *slug = "shop") const { return Workspace{QString::fromLatin1(slug), server_.origin()}; }

  void signIn(AuthUser user, bool offline = false, const char *slug = "shop") {
    auth().setAuthState(Authenticated{shop(slug), std::move(user), offline});
  }

  std::shared_ptr<ApiClient> client(const char *slug = "shop") {
    return test::makeLoopbackApiClient(server_.origin(), secrets_.store, systemTimerFactory(),
                                       QString::fromLatin1(slug));
  }

  // With a delay the request stays under way long enough for a test to change the state before the
  // answer arrives.
  void answerMe(const char *body, int delayMs = 0) {
    LoopbackHttpResponse response = LoopbackHttpResponse::json(200, QByteArray(body));
    if (delayMs > 0) response.withDelay(delayMs);
    server_.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), response);
  }

  std::optional<QStringList> cachedRow(const char *role, const char *userId = "usr_1") {
    return container_->read(permissionStoreProvider)->read(QStringLiteral("shop"), QString::fromLatin1(role),
                                                           QString::fromLatin1(userId));
  }

  // Members are destroyed in reverse order, so the container goes first, then the database handle,
  // then the folder, the secrets and the server that they were set up with.
  test::LoopbackHttpServer server_;
  test::TempSecureStore secrets_;
  test::TempAppDatabase dbFolder_;
  std::shared_ptr<AppDatabase> database_;
  std::unique_ptr<ProviderContainer> container_;
};

TEST_F(AuthNotifierTest, PermissionProvidersAreFalseUnlessSignedInAndFollowTheState) {
  const QString key = QStringLiteral("sales.view");
  const AuthState signedOut[] = {Unauthenticated{}, Authenticating{}, Awaiting2FA{},
                                 AuthErrorState{QStringLiteral("Wrong password"), QStringLiteral("invalid_credentials"), 30}};
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(container_->read(authNotifierProvider)));

  int canChanges = 0;
  // Counts changes of the derived value, not of the auth state. The value is false through the
  // four signed-out states and the cashier without a list, then true, then false again, which
  // makes 0, 1 and 2 at the three checks.
  const auto watching = container_->listen(canProvider(key), [&](const auto &, bool) { ++canChanges; });
  for (const AuthState &state : signedOut) {
    auth().setAuthState(state);
    EXPECT_FALSE(container_->read(canProvider(key)));
    EXPECT_FALSE(container_->read(canSeeProvider(key)));
    EXPECT_EQ(container_->read(currentUserProvider), std::nullopt);
  }
  EXPECT_EQ(canChanges, 0);

  signIn(userWith("cashier", std::nullopt));
  EXPECT_FALSE(container_->read(canProvider(key)));
  EXPECT_TRUE(container_->read(canSeeProvider(key)));
  ASSERT_TRUE(container_->read(currentUserProvider));
  EXPECT_EQ(container_->read(currentUserProvider)->role, QStringLiteral("cashier"));

  signIn(userWith("cashier", QStringList{key}));
  EXPECT_TRUE(container_->read(canProvider(key)));
  EXPECT_EQ(canChanges, 1);

  auth().setAuthState(Unauthenticated{});
  EXPECT_FALSE(container_->read(canProvider(key)));
  EXPECT_FALSE(container_->read(canSeeProvider(key)));
  EXPECT_EQ(canChanges, 2);
}

TEST_F(AuthNotifierTest, MarkPinSetOnlyWhileSignedInAndKeepsTheOfflineFlag) {
  auth().markPinSet();
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(container_->read(authNotifierProvider)));

  // Both values are run, because a state rebuilt without the flag would look right for false
  // alone.
  for (const bool offline : {false, true}) {
    signIn(userWith("cashier", std::nullopt), offline);
    auth().markPinSet();
    const auto *state = std::get_if<Authenticated>(&auth().state());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->user.hasPin, true);
    EXPECT_EQ(state->offline, offline);
    EXPECT_EQ(container_->read(currentUserProvider)->hasPin, true);
  }
}

// The answer of /api/auth/me is merged into the signed-in user, not read as a new one: permissions
// and role name are replaced, while role, PIN flag, grade and branch scope stay. Replacing the
// whole user would lose them, as the answers here do not carry them.
TEST_F(AuthNotifierTest, RefreshReplacesPermissionsAndRoleNameAndCachesThem) {
  AuthUser before = userWith("supervisor", QStringList{"sales.view"});
  before.roleName = QStringLiteral("Day lead");
  before.hasPin = true;
  before.pharmacistGrade = QStringLiteral("A");
  before.branchScope = QStringList{"brn_1"};
  signIn(before, true);
  answerMe(R"({"ok": true, "data": {"id": "usr_1", "permissions": ["sales.void", 7, "pos.operate"]}})");

  test::awaitTask(auth().refreshPermissionsFromAuthMe(client(), QStringLiteral("shop")));

  const auto *state = std::get_if<Authenticated>(&auth().state());
  ASSERT_TRUE(state);
  // A refresh that succeeds does not turn an offline session into an online one.
  EXPECT_TRUE(state->offline);
  EXPECT_EQ(state->user.permissions, (QStringList{"sales.void", "pos.operate"}));
  EXPECT_EQ(state->user.roleName, std::nullopt);  // omitted: cleared
  // AuthUser::fromJson would turn the missing role into viewer; here the old role has to survive.
  EXPECT_EQ(state->user.role, QStringLiteral("supervisor"));
  EXPECT_EQ(state->user.hasPin, true);
  EXPECT_EQ(state->user.pharmacistGrade, QStringLiteral("A"));
  EXPECT_EQ(state->user.branchScope, QStringList{"brn_1"});
  EXPECT_TRUE(container_->read(canProvider(QStringLiteral("sales.void"))));
  EXPECT_EQ(cachedRow("supervisor"), (QStringList{"sales.void", "pos.operate"}));

  // The id may also come as user_id. An empty list is a valid answer and replaces the old one; it
  // does not become a missing list, with which canSee would say yes again.
  answerMe(R"({"ok": true, "data": {"user_id": "usr_1", "permissions": [], "role_name": " Closer "}})");
  test::awaitTask(auth().refreshPermissionsFromAuthMe(client(), QStringLiteral("shop")));
  EXPECT_EQ(container_->read(currentUserProvider)->permissions, QStringList{});
  EXPECT_EQ(container_->read(currentUserProvider)->roleName, QStringLiteral("Closer"));
}

// To be used, an answer has to succeed, hold an array of permissions, and belong to the user and
// the workspace that are signed in. A failed condition leaves both the state and the cache as they
// were.
TEST_F(AuthNotifierTest, RefreshChangesNothingWhenTheAnswerNoLongerFits) {
  const AuthUser user = userWith("cashier", QStringList{"sales.view"});
  // slug is the workspace the refresh is asked for; the session is in "shop" in each row, so
  // "other" stands for a request made for a different workspace.
  const struct {
    const char *name;
    const char *body;
    int status;
    const char *slug;
  } cases[] = {
      {"another user", R"({"ok": true, "data": {"id": "usr_2", "permissions": ["team.manage"]}})", 200, "shop"},
      {"no id", R"({"ok": true, "data": {"permissions": ["team.manage"]}})", 200, "shop"},
      {"another workspace", R"({"ok": true, "data": {"id": "usr_1", "permissions": ["team.manage"]}})", 200, "other"},
      {"no permission array", R"({"ok": true, "data": {"id": "usr_1", "permissions": "team.manage"}})", 200, "shop"},
      {"refused", R"({"ok": false, "error": {"code": "forbidden", "message": "no"}})", 403, "shop"},
      {"server error", R"({"ok": false})", 500, "shop"},
      {"not JSON", "<html>", 200, "shop"},
  };
  for (const auto &c : cases) {
    signIn(user);
    server_.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"),
                  LoopbackHttpResponse::json(c.status, QByteArray(c.body)));
    test::awaitTask(auth().refreshPermissionsFromAuthMe(client(), QString::fromLatin1(c.slug)));
    EXPECT_EQ(auth().state(), AuthState(Authenticated{shop(), user, false})) << c.name;
    EXPECT_EQ(cachedRow("cashier"), std::nullopt) << c.name;
  }
}

TEST_F(AuthNotifierTest, ALateRefreshAfterSignOutOrASwitchIsDropped) {
  // The delay keeps the request open while the state changes; the answer itself fits the user and
  // would be accepted if nothing had changed.
  answerMe(R"({"ok": true, "data": {"id": "usr_1", "permissions": ["team.manage"]}})", 100);

  signIn(userWith("cashier", QStringList{"sales.view"}));
  // A QCoro task starts at once and runs to its first suspension, so the refresh has begun in the
  // old state before the next line replaces it.
  QCoro::Task<void> late = auth().refreshPermissionsFromAuthMe(client(), QStringLiteral("shop"));
  auth().setAuthState(Unauthenticated{});
  test::awaitTask(std::move(late));
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(auth().state()));

  signIn(userWith("cashier", QStringList{"sales.view"}));
  QCoro::Task<void> switched = auth().refreshPermissionsFromAuthMe(client(), QStringLiteral("shop"));
  // Same user and role, other workspace: the slug alone tells the two sessions apart, so a check
  // of the user id would not be enough.
  signIn(userWith("cashier", QStringList{"sales.view"}), false, "branch-two");
  test::awaitTask(std::move(switched));
  EXPECT_EQ(container_->read(currentUserProvider)->permissions, QStringList{"sales.view"});
  EXPECT_EQ(cachedRow("cashier"), std::nullopt);
  // Proves that both requests were sent; without them the checks above would pass with nothing to
  // drop.
  EXPECT_EQ(server_.requestCount(QStringLiteral("GET"), QStringLiteral("/api/auth/me")), 2);
}

// A row belongs to a workspace, a role and a user together. A read that differs in one of them
// gets no value, so permissions saved for one role are not used after the role has changed.
TEST_F(AuthNotifierTest, TheOfflineCacheServesOnlyTheSameUserAndRole) {
  auth().cachePermissions(QStringLiteral("shop"), userWith("supervisor", QStringList{"sales.void", "stock.count"}));
  auth().cachePermissions(QStringLiteral("other"), userWith("supervisor", std::nullopt));  // no list: no row

  EXPECT_EQ(auth().cachedPermissions(QStringLiteral("shop"), QStringLiteral("supervisor"), QStringLiteral("usr_1")),
            (QStringList{"sales.void", "stock.count"}));
  // The token now says cashier: the row of the supervisor is not used.
  EXPECT_EQ(auth().cachedPermissions(QStringLiteral("shop"), QStringLiteral("cashier"), QStringLiteral("usr_1")),
            std::nullopt);
  EXPECT_EQ(auth().cachedPermissions(QStringLiteral("shop"), QStringLiteral("supervisor"), QStringLiteral("usr_2")),
            std::nullopt);
  EXPECT_EQ(auth().cachedPermissions(QStringLiteral("other"), QStringLiteral("supervisor"), QStringLiteral("usr_1")),
            std::nullopt);
}

// Saving drops the failure and reading reports no value, the same result as for a row that was
// never saved, so callers need no error handling of their own.
TEST(AuthNotifierWithoutDatabase, CacheFailuresNeverReachTheCaller) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override(), overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                                 throw StateError("disk is gone");
                                 // Not reached, yet needed: the co_return makes the lambda a
                                 // coroutine, so the exception ends up in the task instead of
                                 // leaving the call.
                                 co_return std::shared_ptr<AppDatabase>();
                               })});
  AuthNotifier &auth = container.notifier(authNotifierProvider);
  EXPECT_NO_THROW(auth.cachePermissions(QStringLiteral("shop"), userWith("owner", QStringList{"a.b"})));
  // Workspace, role and user match the save above, so the missing value is due to the database and
  // not to a key that differs.
  EXPECT_EQ(auth.cachedPermissions(QStringLiteral("shop"), QStringLiteral("owner"), QStringLiteral("usr_1")),
            std::nullopt);
}

}  // namespace tavro::auth_test
