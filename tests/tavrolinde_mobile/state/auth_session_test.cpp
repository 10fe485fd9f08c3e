// Session restore, session expiry and sign-out against a loopback server, a real encrypted store and a real
// database file.
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/state/permission_store.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <algorithm>

namespace tavro::auth_flow_test {
namespace {

// 2025-01-01 is the fake clock's start; these tokens expire a day later or a day earlier.
constexpr qint64 kTomorrow = 1735689600LL + 86400;
constexpr qint64 kYesterday = 1735689600LL - 86400;

// A null tenant leaves the claim out altogether, which makes a token that cannot be used for an
// offline restore. The role, subject and e-mail are the ones the offline tests expect to find in
// the restored user.
QString tokenOf(const char *tenant, qint64 exp) {
  Json claims = parsed(R"({"sub": "usr_1", "role": "cashier", "email": "cash@shop.example"})");
  if (tenant) claims["virarozi_id"] = tenant;
  claims["exp"] = exp;
  return jwtWith(claims);
}

// Each call builds an equal value, so tests can save one copy and compare the provider against
// another. Grade B and the id differ from what the server scripts here would bind, so a stored
// copy is easy to tell from a fresh one.
BranchContext storedBranch() {
  BranchContext context;
  context.branchId = QStringLiteral("brn_stored");
  context.businessName = QStringLiteral("Shanti Pharmacy");
  context.address = QStringLiteral("Road 7");
  context.licenseGrade = LicenseGrade::b;
  return context;
}

class SessionTest : public AuthFlowTest {
 protected:
  // Prepares only the active workspace and its token, stored under "jwt_" and the slug. The auth
  // state is left as it was, so in a loop hydrate starts from the state the case before ended in.
  void signedOutWithToken(const QString &token) {
    activate("shop");
    putSecret(QStringLiteral("jwt_shop"), token);
  }
  void answerMe(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), response);
  }
};

TEST_F(SessionTest, NothingToRestoreSendsNoRequest) {
  runVoid(auth().hydrate());
  EXPECT_EQ(state(), AuthState(Unauthenticated{}));
  activate("shop");
  // The first hydrate ran without a workspace, this one has a workspace but no token. Setting
  // Authenticating first makes the check meaningful: hydrate has to move the state back itself and
  // not leave the program waiting.
  auth().setAuthState(Authenticating{});
  runVoid(auth().hydrate());
  EXPECT_EQ(state(), AuthState(Unauthenticated{}));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SessionTest, RefusalsEndTheSessionAndDeleteTheTokenOnlyWhenAskedAndOnlyForAVerdict) {
  // Every row ends signed out; what differs is the token. A 401 or 403 is a verdict on the session
  // and deletes it, unless the caller passes false. The 500 says nothing about the token, so it is
  // kept even though deletion was asked for.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    bool clearJwtOnFailure;
    bool tokenKept;
  } cases[] = {
      // A refusal the client does not end the session for itself (it deletes the token of a final one).
      {"401", errorCode(401, "reauth_required", "Sign in again"), true, false},
      {"401, keep asked", errorCode(401, "reauth_required", "Sign in again"), false, true},
      {"validation", errorCode(403, "forbidden", "No"), true, false},
      {"outage with a code", errorCode(500, "db_unavailable", "Database down"), true, true},
  };
  for (const auto &c : cases) {
    // Written again for each case, because the case before may have deleted it.
    signedOutWithToken(tokenOf("ten_1", kTomorrow));
    answerMe(c.answer);
    runVoid(auth().hydrate(c.clearJwtOnFailure));
    EXPECT_EQ(state(), AuthState(Unauthenticated{})) << c.name;
    EXPECT_EQ(stored(QStringLiteral("jwt_shop")).has_value(), c.tokenKept) << c.name;
  }
}

TEST_F(SessionTest, AnUnreachableServerRestoresOfflineFromAUsableToken) {
  activate("shop");
  // The row is saved for a slug, role and user id that match the token's claims. The offline user
  // gets its permissions from here, as no server answer can supply them.
  container->read(permissionStoreProvider)
      ->save(QStringLiteral("shop"), {QStringLiteral("sales.view")}, QStringLiteral("cashier"), QStringLiteral("usr_1"));
  // A 503 without an error code counts as an unreachable server, while the 500 with a code in the
  // test above does not. The last two rows are just as unreachable, but their tokens fail: one
  // expired a day before the fake clock's time, the other names no tenant.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    QString token;
    bool offline;
  } cases[] = {
      {"dropped connection", LoopbackHttpResponse::connectionReset(), tokenOf("ten_1", kTomorrow), true},
      {"503 without a code", LoopbackHttpResponse::text(503, "Service Unavailable"), tokenOf("ten_1", kTomorrow), true},
      {"expired token", LoopbackHttpResponse::connectionReset(), tokenOf("ten_1", kYesterday), false},
      {"no tenant", LoopbackHttpResponse::connectionReset(), tokenOf(nullptr, kTomorrow), false},
  };
  for (const auto &c : cases) {
    signedOutWithToken(c.token);
    answerMe(c.answer);
    runVoid(auth().hydrate());
    if (c.offline) {
      // With no answer from the server, the id, role and e-mail can only come from the claims of
      // the stored token.
      const auto *signedIn = std::get_if<Authenticated>(&state());
      ASSERT_TRUE(signedIn) << c.name;
      EXPECT_TRUE(signedIn->offline);
      EXPECT_EQ(signedIn->user.id, QStringLiteral("usr_1"));
      EXPECT_EQ(signedIn->user.role, QStringLiteral("cashier"));
      EXPECT_EQ(signedIn->user.email, QStringLiteral("cash@shop.example"));
      EXPECT_EQ(signedIn->user.permissions, QStringList{QStringLiteral("sales.view")}) << "the cached row fits";
    } else {
      EXPECT_EQ(state(), AuthState(Unauthenticated{})) << c.name;
    }
    EXPECT_EQ(stored(QStringLiteral("jwt_shop")), c.token) << c.name << ": kept for the next start";
  }
}

// The program started again without the network keeps what the last online session held: the person's name
// (receipts say "Cashier: Mitu Akter", the dashboard greets her, not her e-mail) and the staff who may approve
// a discount over her cap, read with her own token when she was online.
TEST_F(SessionTest, AnOfflineRestartKeepsThePersonsNameAndTheApproversOfTheLastOnlineSession) {
  signedOutWithToken(tokenOf("ten_1", kTomorrow));
  answerMe(okData(parsed(R"({"user_id": "usr_1", "email": "cash@shop.example", "name": "Mitu Akter", "role": "cashier"})")));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
               okData(parsed(R"({"managers": [{"id": "usr_owner", "name": "Kamal Hossain", "role": "owner"}]})")));
  runVoid(auth().hydrate());
  ASSERT_TRUE(std::holds_alternative<Authenticated>(state()));
  // The approvers are fetched and stored beside the restore, so they may arrive after hydrate has
  // returned. The wait also makes sure they are on disk before the container is replaced below.
  ASSERT_TRUE(test::processEventsUntil([&] {
    return stored(QString::fromLatin1(OverrideManagersNotifier::kStoreKey)).value_or(QString()).contains(QStringLiteral("Kamal Hossain"));
  })) << "the approvers are kept once the session is online, before any approval was asked for";

  // The next start: no answer from the server at all.
  makeContainer();
  activate("shop");
  answerMe(LoopbackHttpResponse::connectionReset());
  // This route has to fail as well, so that the approvers found below can come only from the
  // stored copy.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"), LoopbackHttpResponse::connectionReset());
  runVoid(auth().hydrate());
  const auto *signedIn = std::get_if<Authenticated>(&state());
  ASSERT_TRUE(signedIn);
  EXPECT_TRUE(signedIn->offline);
  EXPECT_EQ(signedIn->user.name, QStringLiteral("Mitu Akter"));
  EXPECT_EQ(container->read(currentUserProvider)->displayName(), QStringLiteral("Mitu Akter"));
  (void)container->read(overrideManagersProvider);
  // The read above starts the provider, which may still be empty at that moment; the stored list
  // is filled in on a later turn of the event loop.
  ASSERT_TRUE(test::processEventsUntil([&] { return !container->read(overrideManagersProvider).isEmpty(); }));
  EXPECT_EQ(container->read(overrideManagersProvider).first().name, QStringLiteral("Kamal Hossain"));

  // Another person's token on this device does not take her name.
  signedOutWithToken(jwtWith([] {
    // Same tenant and role but another subject, so only the user id can keep the remembered name
    // from being applied.
    Json claims = parsed(R"({"sub": "usr_2", "role": "cashier", "email": "other@shop.example", "virarozi_id": "ten_1"})");
    claims["exp"] = kTomorrow;
    return claims;
  }()));
  runVoid(auth().hydrate());
  // The pointer has to be taken again, because hydrate replaced the state that the earlier one
  // pointed into.
  signedIn = std::get_if<Authenticated>(&state());
  ASSERT_TRUE(signedIn);
  EXPECT_TRUE(signedIn->user.name.isEmpty());
}

TEST_F(SessionTest, OnlineRestorePutsTheStoredBranchInPlaceAndReadsTheUser) {
  signedOutWithToken(tokenOf("ten_1", kTomorrow));
  // A type other than the default is set first, so that the reset checked at the end can be seen
  // to happen.
  test::awaitTask(workspaces().setBusinessType(QStringLiteral("shop"), QStringLiteral("gadget")));
  container->read(branchContextStoreProvider)->save(QStringLiteral("shop"), storedBranch());
  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::json(500, "{}"));
  // The answer gives no role, and the user becomes a viewer although the token says cashier:
  // online, the server's answer decides and the claim does not fill the gap. The pharmacist grade
  // in it opens the pharmacist session.
  answerMe(okData(parsed(R"({"user_id": "usr_1", "email": "cash@shop.example", "pharmacist_grade": "A"})")));
  runVoid(auth().hydrate());
  const auto *signedIn = std::get_if<Authenticated>(&state());
  ASSERT_TRUE(signedIn);
  EXPECT_FALSE(signedIn->offline);
  EXPECT_EQ(signedIn->user.id, QStringLiteral("usr_1"));
  EXPECT_EQ(signedIn->user.role, QStringLiteral("viewer"));
  EXPECT_EQ(container->read(branchContextProvider), storedBranch()) << "the failed list keeps the stored copy";
  EXPECT_EQ(container->read(pharmacistSessionProvider)->grade, LicenseGrade::a);
  // The reset is not part of what hydrate waits for, so it gets some turns of the event loop to
  // arrive.
  EXPECT_TRUE(test::processEventsUntil([&] { return workspaces().active()->businessType == QStringLiteral("virarozi"); }))
      << "an answer without a business type resets it";
}

TEST_F(SessionTest, ASessionExpiredSignalEndsOnlyTheActiveWorkspacesSession) {
  activate("shop");
  // An offline session is used on purpose: an expiry signal for its workspace has to end it like
  // an online one.
  const Authenticated offline{*workspaces().active(), AuthUser{QStringLiteral("usr_1"), QStringLiteral("e")}, true};
  const AuthState expired = AuthErrorState{QStringLiteral("Session expired. Please sign in again."),
                                           QStringLiteral("session_expired")};
  auth().setAuthState(offline);
  // A signal carries the workspace's slug and a number. This one names another workspace, so the
  // session of "shop" has to stay untouched.
  container->set(unauthorizedSignalStateProvider, UnauthorizedSignal{QStringLiteral("other"), 1});
  EXPECT_EQ(state(), AuthState(offline));
  container->set(unauthorizedSignalStateProvider, UnauthorizedSignal{QStringLiteral("shop"), 2});
  EXPECT_EQ(state(), expired);

  // The same signal again is handled once: a new session is not ended by it.
  auth().setAuthState(offline);
  container->set(unauthorizedSignalStateProvider, UnauthorizedSignal{QStringLiteral("shop"), 2});
  EXPECT_EQ(state(), AuthState(offline));

  auth().setAuthState(Unauthenticated{});
  // Number 3 is a new signal for the right workspace, but nobody is signed in. It must not turn a
  // plain signed-out state into an error message about an expired session.
  container->set(unauthorizedSignalStateProvider, UnauthorizedSignal{QStringLiteral("shop"), 3});
  EXPECT_EQ(state(), AuthState(Unauthenticated{}));
}

// A request sent without a token (a list reloading when the saved workspace is opened again) is refused
// while the cashier signs in. Its refusal is told on a later turn, by which time the new session has begun:
// it concerned the session before and must not end this one. A refusal raised during the session still does.
TEST_F(SessionTest, ARefusalRaisedBeforeTheSignInCompletedDoesNotEndTheNewSession) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
               LoopbackHttpResponse::json(401, R"({"ok": false, "error": {"code": "unauthenticated"}})"));
  const Authenticated signedIn{*workspaces().active(), AuthUser{QStringLiteral("usr_1"), QStringLiteral("e")}, false};
  const std::shared_ptr<ApiClient> client = container->read(apiClientProvider);
  const bool refused = run([](std::shared_ptr<ApiClient> api, AuthNotifier &notifier, Authenticated session) -> QCoro::Task<bool> {
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"));
    // The sign-in completes before the event loop turns again.
    notifier.setAuthState(session);
    co_return answer.isErr() && answer.error().isUnauthorized();
  }(client, auth(), signedIn));
  ASSERT_TRUE(refused);
  // Waits for a change that must not come. A single check right after the flow could pass simply
  // because the late refusal had not been delivered yet.
  EXPECT_FALSE(test::processEventsUntil([&] { return !(state() == AuthState(signedIn)); }, 50)) << "the refusal concerned the session before";
  EXPECT_EQ(state(), AuthState(signedIn)) << "the refusal concerned the session before";

  // The same request with the same 401, but this time the session was already in place when it was
  // sent, so its refusal counts.
  const bool refusedAgain = run([](std::shared_ptr<ApiClient> api) -> QCoro::Task<bool> {
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"));
    co_return answer.isErr();
  }(client));
  ASSERT_TRUE(refusedAgain);
  EXPECT_TRUE(test::processEventsUntil([&] { return std::holds_alternative<AuthErrorState>(state()); }))
      << "a refusal raised during the session ends it";
}

class SignOutTest : public SessionTest {
 protected:
  // Signed in to "shop" with its tokens, permission row, stored branch and list caches in use.
  void signedInWithEverything() {
    // The workspace comes first, because the Authenticated state below is built from the active
    // one. The tokens, permission row and branch are all stored under its slug, which is what the
    // purge has to find.
    activate("shop");
    test::awaitTask(workspaces().setBusinessType(QStringLiteral("shop"), QStringLiteral("gadget")));
    putSecret(QStringLiteral("jwt_shop"), QStringLiteral("bearer-1"));
    putSecret(QStringLiteral("refresh_token_shop"), QStringLiteral("refresh-1"));
    container->read(permissionStoreProvider)
        ->save(QStringLiteral("shop"), {QStringLiteral("sales.view")}, QStringLiteral("cashier"), QStringLiteral("usr_1"));
    container->read(branchContextStoreProvider)->save(QStringLiteral("shop"), storedBranch());
    container->set(branchContextProvider, storedBranch());
    auth().setAuthState(Authenticated{*workspaces().active(), AuthUser{QStringLiteral("usr_1"), QStringLiteral("e")}});
    setShared();
  }
  // What any sign-out clears, whether a workspace was active or not.
  void setShared() {
    container->set(pharmacistSessionProvider,
                   PharmacistSession{QStringLiteral("usr_1"), QStringLiteral("R"), QStringLiteral("pharmacist"), LicenseGrade::a});
    // The counters get values above zero so that a forgotten reset shows. These five add up to 17,
    // and expectSharedCleared wants the sum to be 0.
    container->set(customersCacheBumpProvider, 4);
    container->set(branchesCacheBumpProvider, 2);
    container->set(purchasingCacheBumpProvider, 1);
    container->set(rxListBumpProvider, 7);
    container->set(usersCacheBumpProvider, 3);
    Doctor doctor;
    doctor.id = QStringLiteral("doc_1");
    mutateDoctorCache(*container, [&](DoctorOverlay &overlay) { overlay.put(doctor); });
    container->set(syncAuthBrokenProvider, true);
    LastCompletedSale sold;
    sold.no = QStringLiteral("S-0042");
    sold.customerPhone = QStringLiteral("01711000000");
    container->set(lastCompletedSaleProvider, sold);
    // The crash log is one object for the whole process and outlives the container, so sign-out
    // has to reset its workspace id explicitly or later entries would carry this shop's.
    CrashLogSink::instance().setWorkspaceId(QStringLiteral("shop"));
  }
  void expectSharedCleared() {
    EXPECT_EQ(container->read(lastCompletedSaleProvider), std::nullopt) << "no receipt of this shop is left to reprint";
    EXPECT_EQ(state(), AuthState(Unauthenticated{}));
    EXPECT_EQ(container->read(pharmacistSessionProvider), std::nullopt);
    EXPECT_EQ(container->read(customersCacheBumpProvider) + container->read(branchesCacheBumpProvider) +
                  container->read(purchasingCacheBumpProvider) + container->read(rxListBumpProvider) +
                  container->read(usersCacheBumpProvider) + container->read(doctorsCacheBumpProvider),
              0);
    EXPECT_TRUE(container->read(doctorsOptimisticCacheProvider).isEmpty());
    EXPECT_FALSE(container->read(syncAuthBrokenProvider));
    EXPECT_EQ(CrashLogSink::instance().workspaceId(), QStringLiteral("__unknown__"));
  }
};

TEST_F(SignOutTest, WithTheServerUnreachableItStillPurgesTheWorkspace) {
  signedInWithEverything();
  // The logout request never gets an answer. The flow runner steps only over timers due within one
  // second, so a sign-out that waited longer than that for the server would fail here as
  // unfinished.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), LoopbackHttpResponse::stalled());
  runVoid(auth().signOut());
  expectSharedCleared();
  EXPECT_EQ(activeSlug(), std::nullopt);
  ASSERT_EQ(workspaces().state().size(), 1) << "the workspace stays listed";
  EXPECT_EQ(workspaces().state().at(0).businessType, QStringLiteral("virarozi"));
  EXPECT_EQ(stored(QStringLiteral("jwt_shop")), std::nullopt);
  EXPECT_EQ(stored(QStringLiteral("refresh_token_shop")), std::nullopt);
  EXPECT_EQ(container->read(branchContextStoreProvider)->read(QStringLiteral("shop")), std::nullopt);
  EXPECT_EQ(container->read(permissionStoreProvider)->read(QStringLiteral("shop"), QStringLiteral("cashier"), QStringLiteral("usr_1")),
            std::nullopt);
  EXPECT_FALSE(isRealBranch(container->read(branchContextProvider))) << "the next shop never sells under this branch";

  // Sign-out may return before the request has reached the server, so the test waits for it to
  // arrive.
  ASSERT_TRUE(test::processEventsUntil([&] { return !requestsTo("POST", "/api/auth/logout").isEmpty(); }));
  const auto logout = requestsTo("POST", "/api/auth/logout").front();
  // Both tokens are already gone from the store, yet the request carries them. Sign-out therefore
  // has to take them before it purges; with the order reversed there would be nothing to send.
  EXPECT_EQ(QString::fromUtf8(logout.body), QStringLiteral(R"({"refresh_token":"refresh-1"})"));
  EXPECT_EQ(logout.header("Authorization"), QByteArray("Bearer bearer-1"));
}

TEST_F(SignOutTest, WithoutAnActiveWorkspaceItClearsWhatIsShared) {
  // Only the shared state is filled in. With no active workspace there is no token to revoke, so
  // no logout request may go out.
  setShared();
  runVoid(auth().signOut());
  expectSharedCleared();
  EXPECT_EQ(server.requestCount(), 0);
}

// The real store whose removals of session tokens fail (a full or read-only disk).
class TokenRemovalFailsStore final : public SecureStore {
 public:
  using SecureStore::SecureStore;
  // As this is a coroutine, the error reaches the caller when it awaits the task, not at the call
  // itself. Other keys still go to the real store, so only the two token removals fail.
  QCoro::Task<void> remove(QString key) override {
    if (key.startsWith(QStringLiteral("jwt_")) || key.startsWith(QStringLiteral("refresh_token_"))) {
      throw SecureStoreError(QStringLiteral("disk full"));
    }
    co_await SecureStore::remove(std::move(key));
  }
};

class SignOutWithAFailingStoreTest : public SignOutTest {
 protected:
  // Opens the same folder as the usual store. SetUp calls this after the object is fully
  // constructed, so the override is the one that runs.
  std::shared_ptr<SecureStore> makeStore() override {
    return std::make_shared<TokenRemovalFailsStore>(secrets.folder.path());
  }
};

TEST_F(SignOutWithAFailingStoreTest, EveryStepStillRunsAndTheFirstFailureIsRaisedAfterTheSessionEnded) {
  signedInWithEverything();
  EXPECT_THROW(runVoid(auth().signOut()), SecureStoreError);
  // The checks after the throw matter most: the failing token removals must not keep the later
  // steps from clearing the branch, the active workspace and the shared state.
  expectSharedCleared();
  EXPECT_EQ(activeSlug(), std::nullopt);
  EXPECT_EQ(container->read(branchContextStoreProvider)->read(QStringLiteral("shop")), std::nullopt);
  EXPECT_FALSE(isRealBranch(container->read(branchContextProvider)));
  // Counted by text, since the sink installed in SetUp collects every report made during the test.
  // Two removals fail but only one exception can be raised, so the reports are where both can be
  // seen.
  const auto purgeFailures = std::count_if(reports.begin(), reports.end(), [](const ErrorReport &report) {
    return report.text.contains(QStringLiteral("auth.signout_purge_failed"));
  });
  EXPECT_EQ(purgeFailures, 2) << "the bearer and the refresh token, each reported";
}

}  // namespace
}  // namespace tavro::auth_flow_test
