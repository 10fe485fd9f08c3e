// Sign-in, sign-up and single sign-on against a loopback server: what is sent, stored and published.
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Builds the data object of a sign-in answer. Without a slug the tenant object is left out, and a
// given slug goes in as written, so a test can send capitals or padding. The user carries a grade
// and a business type; tests about their absence erase them from the result.
Json envelope(const char *tenantSlug = nullptr, bool withRefresh = true) {
  Json data = parsed(R"({"token": "jwt-new", "user": {"id": "usr_1", "email": "rahima@shop.example",
                         "name": "Rahima", "role": "pharmacist", "pharmacist_grade": "b", "business_type": "virarozi"}})");
  if (withRefresh) data["refresh_token"] = "refresh-new";
  if (tenantSlug) {
    Json tenant = Json::object();
    tenant["slug"] = tenantSlug;
    tenant["name"] = "Shanti Pharmacy";
    data["virarozi"] = tenant;
  }
  return data;
}

// A test scripts the loopback server first, then runs a method of auth() to its end, and reads the
// outcome from the state, the workspace list, the secret store and the container.
class SignInTest : public AuthFlowTest {
 protected:
  void SetUp() override {
    AuthFlowTest::SetUp();
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 okData(parsed(R"({"items": [{"id": "brn_1", "name": "Dhanmondi", "address": "Road 7", "is_default": true}]})")));
  }
  // Called again within one test, it has to replace the earlier answer: the case tables route a
  // new response for each row and expect that row's result.
  void answerLogin(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), response);
  }
};

// The test activates no workspace, and the envelope names one. Its slug is trimmed and put in
// lower case before use: "  Shanti-Pharma " becomes "shanti-pharma" in the state, in the active
// slug and in the keys of both tokens.
TEST_F(SignInTest, PasswordSignInWithoutAWorkspaceSavesTheTenantAndSeatsEverything) {
  answerLogin(okData(envelope("  Shanti-Pharma ")));
  const bool ok = run(auth().signIn(QStringLiteral("rahima@shop.example"), QStringLiteral("pw"),
                                    QStringLiteral("123456"), QStringLiteral("")));
  EXPECT_TRUE(ok);
  // The body is compared as text, so the order of the keys counts as well as their values.
  EXPECT_EQ(onlyBody("POST", "/api/auth/login"),
            QStringLiteral(R"({"email":"rahima@shop.example","password":"pw","app_vertical":"virarozi",)"
                           R"("issue_refresh_token":true,"totp":"123456"})"));
  const auto *signedIn = std::get_if<Authenticated>(&state());
  ASSERT_TRUE(signedIn);
  EXPECT_FALSE(signedIn->offline);
  EXPECT_EQ(signedIn->workspace.slug, QStringLiteral("shanti-pharma"));
  EXPECT_EQ(signedIn->workspace.name, QStringLiteral("Shanti Pharmacy"));
  EXPECT_EQ(signedIn->workspace.email, QStringLiteral("rahima@shop.example"));
  EXPECT_EQ(activeSlug(), QStringLiteral("shanti-pharma"));
  EXPECT_EQ(stored(QStringLiteral("jwt_shanti-pharma")), QStringLiteral("jwt-new"));
  EXPECT_EQ(stored(QStringLiteral("refresh_token_shanti-pharma")), QStringLiteral("refresh-new"));
  EXPECT_EQ(CrashLogSink::instance().workspaceId(), QStringLiteral("shanti-pharma"));
  EXPECT_EQ(container->read(pharmacistSessionProvider),
            (PharmacistSession{QStringLiteral("usr_1"), QStringLiteral("Rahima"), QStringLiteral("pharmacist"),
                               LicenseGrade::b}));
  const auto branch = container->read(branchContextProvider);
  ASSERT_TRUE(branch);
  EXPECT_EQ(branch->branchId, QStringLiteral("brn_1"));
  EXPECT_EQ(branch->address, QStringLiteral("Road 7"));
}

// Each row starts with "first" active. No tenant and "FIRST" both stay there, the latter since it
// equals the active slug once in lower case; "second" moves the session, and its token must not
// land under the old workspace.
TEST_F(SignInTest, TheEnvelopeDecidesTheWorkspaceOnlyWhenItNamesAnotherOne) {
  const struct {
    const char *name;
    const char *tenant;  // the envelope's slug
    const char *ends;    // the workspace signed in to
  } cases[] = {
      {"no tenant: the active workspace", nullptr, "first"},
      {"the same tenant", "FIRST", "first"},
      {"another shop's token goes to that shop", "second", "second"},
  };
  for (const auto &c : cases) {
    activate("first");
    // An old token to lose: in the last row it would be overwritten if the new token were saved
    // under the active workspace instead of the one named.
    putSecret(QStringLiteral("jwt_first"), QStringLiteral("jwt-of-first"));
    answerLogin(okData(envelope(c.tenant)));
    EXPECT_TRUE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw")))) << c.name;
    EXPECT_EQ(activeSlug(), QString::fromLatin1(c.ends)) << c.name;
    const QString other = QString::fromLatin1(c.ends) == QStringLiteral("first") ? QStringLiteral("second")
                                                                                  : QStringLiteral("first");
    EXPECT_EQ(stored(QStringLiteral("jwt_") + QString::fromLatin1(c.ends)), QStringLiteral("jwt-new")) << c.name;
    EXPECT_NE(stored(QStringLiteral("jwt_") + other), QStringLiteral("jwt-new")) << c.name;
    EXPECT_EQ(std::get<Authenticated>(state()).workspace.slug, QString::fromLatin1(c.ends)) << c.name;
    test::awaitTask(workspaces().remove(QStringLiteral("second")));
  }
}

// No workspace is active, so there is nothing to fall back on. The first three rows name a valid
// shop but lack a token or user field; the last two are complete but give no usable slug, and
// "-bad-" counts the same as no tenant.
TEST_F(SignInTest, IncompleteEnvelopesAndMissingTenantsStoreNothing) {
  const struct {
    const char *name;
    Json data;
    const char *message;
    const char *code;
  } cases[] = {
      {"no token", parsed(R"({"user": {"id": "u", "email": "e"}, "virarozi": {"slug": "shop"}})"),
       "Login response missing fields", "parse_error"},
      {"no user", parsed(R"({"token": "t", "virarozi": {"slug": "shop"}})"), "Login response missing fields",
       "parse_error"},
      {"user without e-mail", parsed(R"({"token": "t", "user": {"id": "u"}, "virarozi": {"slug": "shop"}})"),
       "Login response missing user fields", "parse_error"},
      {"invalid slug", parsed(R"({"token": "t", "user": {"id": "u", "email": "e"}, "virarozi": {"slug": "-bad-"}})"),
       "No workspace selected. Choose your pharmacy first.", "no_workspace"},
      {"no tenant", parsed(R"({"token": "t", "user": {"id": "u", "email": "e"}})"),
       "No workspace selected. Choose your pharmacy first.", "no_workspace"},
  };
  for (const auto &c : cases) {
    answerLogin(okData(c.data));
    EXPECT_FALSE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw")))) << c.name;
    EXPECT_EQ(state(), AuthState(AuthErrorState{QString::fromLatin1(c.message), QString::fromLatin1(c.code)}))
        << c.name;
    // The rows with a parse error name the valid slug "shop", so an empty list shows that the
    // fields are checked before a workspace is saved.
    EXPECT_TRUE(workspaces().state().isEmpty()) << c.name;
    EXPECT_EQ(stored(QStringLiteral("jwt_shop")), std::nullopt) << c.name;
  }
}

// The two-factor step gets a state of its own, while the other refusals become an AuthErrorState.
// A wait is kept when it is a positive number, rounded up to whole seconds: 2.2 gives 3, while 0,
// -4 and the text "30" give none.
TEST_F(SignInTest, RefusalsBecomeErrorStatesWithTheServersWait) {
  // The wait is inserted as raw JSON, so a row decides its type: 30 makes a number, "30" with its
  // quotes a string. The details stand beside the error object, not inside it.
  const auto rateLimited = [](const char *retry) {
    return LoopbackHttpResponse::json(
        400, QByteArray(R"({"ok": false, "error": {"code": "rate_limited", "message": "Slow down"}, "details": {"retry_after_seconds": )") +
                 retry + "}}");
  };
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    AuthState expected;
  } cases[] = {
      {"two-factor step", errorCode(400, "2fa_required", "Code needed"), Awaiting2FA{}},
      {"wrong code", errorCode(400, "invalid_2fa", "Wrong code"), AuthErrorState{"Wrong code", "invalid_2fa"}},
      {"wrong password", LoopbackHttpResponse::text(401, "no"), AuthErrorState{"", "invalid_credentials"}},
      {"wait 30", rateLimited("30"), AuthErrorState{"Slow down", "rate_limited", 30}},
      {"wait 2.2", rateLimited("2.2"), AuthErrorState{"Slow down", "rate_limited", 3}},
      {"wait 0", rateLimited("0"), AuthErrorState{"Slow down", "rate_limited"}},
      {"wait negative", rateLimited("-4"), AuthErrorState{"Slow down", "rate_limited"}},
      {"wait as text", rateLimited("\"30\""), AuthErrorState{"Slow down", "rate_limited"}},
      {"other refusal", errorCode(400, "account_locked", "Locked"), AuthErrorState{"Locked", "account_locked"}},
  };
  for (const auto &c : cases) {
    answerLogin(c.answer);
    EXPECT_FALSE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw")))) << c.name;
    AuthState got = state();
    // The refusal's own message text is the client's to word.
    if (auto *error = std::get_if<AuthErrorState>(&got); error && c.name == std::string("wrong password")) {
      error->message.clear();
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }

  // A server error never carries a wait, whatever it says.
  answerLogin(LoopbackHttpResponse::json(500, R"({"ok": false, "details": {"retry_after_seconds": 30}})"));
  EXPECT_FALSE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw"))));
  const auto *error = std::get_if<AuthErrorState>(&state());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, QStringLiteral("server_error"));
  EXPECT_EQ(error->retryAfterSeconds, std::nullopt);
}

// What an old session left is treated in two ways: a refresh token is removed when the answer
// brings none, while the seated pharmacist stays when the answer gives no grade.
TEST_F(SignInTest, CompletionKeepsOrReplacesWhatTheLastSessionLeft) {
  activate("shop");
  putSecret(QStringLiteral("refresh_token_shop"), QStringLiteral("old-refresh"));
  const PharmacistSession seated{QStringLiteral("usr_0"), QStringLiteral("Karim"), QStringLiteral("pharmacist"),
                                 LicenseGrade::a};
  container->set(pharmacistSessionProvider, seated);
  Json data = envelope(nullptr, false);
  data["user"].erase("pharmacist_grade");
  // The user object still says "virarozi", so the two values compete and the result shows which
  // one is used.
  data["business_type"] = "gadget";
  answerLogin(okData(data));
  ASSERT_TRUE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw"))));
  EXPECT_EQ(stored(QStringLiteral("refresh_token_shop")), std::nullopt) << "no refresh token deletes the old one";
  EXPECT_EQ(container->read(pharmacistSessionProvider), seated) << "a user without a grade seats nobody";
  // The business type may be saved after signIn has returned, so the test runs the event loop
  // until it shows up. The predicate dereferences the active workspace, which activate has set.
  ASSERT_TRUE(test::processEventsUntil([&] { return workspaces().active()->businessType == QStringLiteral("gadget"); }))
      << "the top-level business type wins over the user's";
  // An upper limit, as the test does not wait for the permission refresh. A second request would
  // mean asking for a business type that the answer already had.
  EXPECT_TRUE(requestsTo("GET", "/api/auth/me").size() <= 1) << "only the permission refresh asks";
}

TEST_F(SignInTest, WithoutABusinessTypeTheServerIsAsked) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"),
               okData(parsed(R"({"id": "usr_1", "business_type": "motors"})")));
  Json data = envelope();
  // The envelope has no top-level business type; with the user's one gone too, "motors" has to
  // come from the answer of /api/auth/me.
  data["user"].erase("business_type");
  answerLogin(okData(data));
  ASSERT_TRUE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw"))));
  EXPECT_TRUE(test::processEventsUntil([&] { return workspaces().active()->businessType == QStringLiteral("motors"); }));
}

// The queued outcomes take the place of the browser flow: an empty optional is a cancel, an
// exception a failure, an OAuthIdToken a success. A call of signInWithOAuth uses up one, so each
// is queued before its call.
TEST_F(SignInTest, SingleSignOnSendsTheTokenAndHandlesCancelAndFailure) {
  // A cancel keeps the earlier error on screen; a failure of the browser flow shows its own.
  auth().setAuthState(AuthErrorState{QStringLiteral("Earlier"), QStringLiteral("network")});
  oauth->outcomes.push_back(std::nullopt);
  EXPECT_FALSE(run(auth().signInWithOAuth(OAuthProvider::google)));
  EXPECT_EQ(state(), AuthState(AuthErrorState{QStringLiteral("Earlier"), QStringLiteral("network")}));
  oauth->outcomes.push_back(OAuthException(QStringLiteral("Browser closed"), QStringLiteral("browser_failed")));
  EXPECT_FALSE(run(auth().signInWithOAuth(OAuthProvider::apple)));
  EXPECT_EQ(state(), AuthState(AuthErrorState{QStringLiteral("Browser closed"), QStringLiteral("browser_failed")}));
  EXPECT_EQ(server.requestCount(), 0);

  // Sign-up mode: an answer without a tenant signs in to the slug of the sign-up fields.
  oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-token"), QStringLiteral("new@shop.example")});
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/token"), okData(envelope()));
  const Json fields = parsed(R"({"slug": "nabil-store", "virarozi_name": "Nabil Store"})");
  EXPECT_TRUE(run(auth().signInWithOAuth(OAuthProvider::google, QStringLiteral("signup"), fields)));
  EXPECT_EQ(onlyBody("POST", "/api/auth/oauth/google/token"),
            QStringLiteral(R"({"id_token":"id-token","mode":"signup","app_vertical":"virarozi",)"
                           R"("signup_fields":{"slug":"nabil-store","virarozi_name":"Nabil Store"}})"));
  EXPECT_EQ(activeSlug(), QStringLiteral("nabil-store"));
  EXPECT_EQ(std::get<Authenticated>(state()).workspace.name, QStringLiteral("Nabil Store"));
}

// Linking reports its result through the returned bool alone: an error from the server does not
// put an error state in place of the signed-in one.
TEST_F(SignInTest, LinkingNeedsASessionAndNeverChangesTheState) {
  EXPECT_FALSE(run(auth().linkOAuth(OAuthProvider::google)));
  EXPECT_EQ(oauth->calls, 0) << "signed out: the browser is not opened";

  activate("shop");
  answerLogin(okData(envelope()));
  ASSERT_TRUE(run(auth().signIn(QStringLiteral("a@x.example"), QStringLiteral("pw"))));
  const AuthState signedIn = state();
  // Queued answers, used one per call. They give true, false and false: the text "yes" is not
  // taken for a boolean true, and a 409 is a plain false.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/apple/link"),
                 QList<LoopbackHttpResponse>{okData(parsed(R"({"linked": true})")), okData(parsed(R"({"linked": "yes"})")),
                                             errorCode(409, "already_linked", "Linked elsewhere")});
  for (const bool expected : {true, false, false}) {
    oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("apple-token"), std::nullopt});
    EXPECT_EQ(run(auth().linkOAuth(OAuthProvider::apple)), expected);
    EXPECT_EQ(state(), signedIn);
  }
  EXPECT_EQ(QString::fromUtf8(requestsTo("POST", "/api/auth/oauth/apple/link").front().body),
            QStringLiteral(R"({"id_token":"apple-token"})"));
}

SignUpInput signUpOf(const char *slug) {
  SignUpInput input;
  input.businessType = QStringLiteral("gadget");
  input.email = QStringLiteral("owner@shop.example");
  input.password = QStringLiteral("pw");
  input.shopName = QStringLiteral("Nabil Gadgets");
  input.phone = QStringLiteral("+8801711000000");
  input.phoneVerifyTicket = QString();
  input.slug = QString::fromLatin1(slug);
  input.tin = QStringLiteral("");
  return input;
}

// An accepted sign-up that still needs verification returns false and leaves an AuthErrorState
// whose code, verify_email_sent, tells it apart from a real failure.
TEST_F(SignInTest, SignUpSendsItsBodyAndStopsAtEmailVerification) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/signup"), okData(parsed(R"({"verification_required": true})")));
  EXPECT_FALSE(run(auth().signUp(signUpOf("nabil"))));
  // shopName travels as virarozi_name. source and client_platform are not set by signUpOf but
  // added on the way, and no key is sent for the null phoneVerifyTicket.
  EXPECT_EQ(onlyBody("POST", "/api/signup"),
            QStringLiteral(R"({"email":"owner@shop.example","password":"pw","virarozi_name":"Nabil Gadgets",)"
                           R"("slug":"nabil","business_type":"gadget","source":"app","client_platform":"windows",)"
                           R"("phone":"+8801711000000"})"));
  EXPECT_EQ(state(), AuthState(AuthErrorState{QStringLiteral("Check your email for the verification link, then sign in."),
                                              QStringLiteral("verify_email_sent")}));
  EXPECT_EQ(activeSlug(), QStringLiteral("nabil")) << "the provisional workspace stays";
  EXPECT_EQ(stored(QStringLiteral("jwt_nabil")), std::nullopt);

  // The route above still answers with verification_required, so a different code shows that an
  // invalid slug is refused without regard to the server.
  EXPECT_FALSE(run(auth().signUp(signUpOf("Not a slug!"))));
  EXPECT_EQ(state(), AuthState(AuthErrorState{QStringLiteral("That URL is not valid."), QStringLiteral("validation_failed")}));
}

// signUp works on a provisional workspace, so a failure must undo it: the saved list and the
// active slug have to be as they were before the call.
TEST_F(SignInTest, AFailedSignUpPutsTheWorkspacesBack) {
  // A new slug: removed again, its token gone, the earlier workspace active again.
  activate("first");
  server.route(QStringLiteral("POST"), QStringLiteral("/api/signup"), LoopbackHttpResponse::text(401, "no"));
  EXPECT_FALSE(run(auth().signUp(signUpOf("nabil"))));
  // The same 401 gives invalid_credentials at sign-in; at sign-up the code is unauthorized.
  EXPECT_EQ(std::get<AuthErrorState>(state()).code, QStringLiteral("unauthorized"));
  EXPECT_EQ(activeSlug(), QStringLiteral("first"));
  ASSERT_EQ(workspaces().state().size(), 1);
  EXPECT_EQ(stored(QStringLiteral("jwt_nabil")), std::nullopt);

  // A slug saved before: its record comes back; with nothing active before, nothing is active after.
  test::activateWorkspace(*container, std::nullopt);
  Workspace saved{QStringLiteral("nabil"), server.origin()};
  saved.name = QStringLiteral("Old name");
  saved.email = QStringLiteral("old@shop.example");
  // Saved after "first" and therefore at index 1, which the check below relies on.
  test::awaitTask(workspaces().upsert(saved));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/signup"), errorCode(400, "slug_taken", "Taken"));
  EXPECT_FALSE(run(auth().signUp(signUpOf("nabil"))));
  EXPECT_EQ(state(), AuthState(AuthErrorState{QStringLiteral("Taken"), QStringLiteral("slug_taken")}));
  EXPECT_EQ(activeSlug(), std::nullopt);
  const Workspace back = workspaces().state().at(1);
  // The sign-up brought another name and e-mail; the old values show that the record was restored,
  // not just kept by slug.
  EXPECT_EQ(back.name, QStringLiteral("Old name"));
  EXPECT_EQ(back.email, QStringLiteral("old@shop.example"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
