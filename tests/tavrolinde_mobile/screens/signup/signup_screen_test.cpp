// The sign-up page driven as a new owner would, against the loopback API: the slug derived and checked,
// the validation order, the e-mail domain stop, the phone gate, and what each answer of the server leads to.
#include "tavrolinde_mobile/src/screens/signup/signup_inputs.h"
#include "tavrolinde_mobile/src/screens/signup/signup_screen_p.h"
#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"

#include "tests/support/find_named.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Builds the data of a slug check. A null reason leaves the key out, while suggestions is always
// an array, empty when none are given. The hostname is made from the slug: "shop-three" gives
// shop-three.example.com, which the help text later shows.
LoopbackHttpResponse slugAnswer(const char *slug, bool available, const char *reason = nullptr,
                                QStringList suggestions = {}) {
  Json data = Json::object();
  data["hostname"] = std::string(slug) + ".example.com";
  data["available"] = available;
  if (reason) data["reason"] = reason;
  data["suggestions"] = Json::array();
  for (const QString &s : suggestions) data["suggestions"].push_back(s.toStdString());
  return okData(data);
}

// Puts the whole page in the window with a real router. The server's request log lasts for the
// test and not for one page, so the counts below add up when a test opens the page several times.
class SignupTest : public ScreenTest {
 protected:
  SignupScreen *open(QSize size = {1200, 900}) {
    openWindow(size);
    // openWindow() must run first, since it creates both the router and the window used here. The
    // window owns the page, so window.reset() deletes it and leaves the screen pointer stale until
    // the next open().
    screen = new SignupScreen(*container, *router, window.get());
    screen->resize(size);
    window->show();
    drainEvents();
    return screen;
  }
  QLineEdit *edit(const char *key) const { return find<QLineEdit>(key); }
  QAbstractButton *button(const char *key) const { return find<QAbstractButton>(key); }
  int slugChecks() const { return requestsTo("GET", "/api/signup/check-slug").size(); }
  int signups() const { return requestsTo("POST", "/api/signup").size(); }
  // The page already counts as checking during the pause after an edit, before any request goes
  // out. Advance the fake timers by 450 ms first, or there is no request whose answer could end
  // this wait.
  void waitSlugAnswer() {
    test::processEventsUntil([&] { return !screen->isCheckingSlug(); });
    drainEvents();
  }
  // The name goes in before the slug, because setting a name can derive a slug. "Green Leaf" may
  // first put greenleaf in the field, and the slug given here then replaces it.
  void fill(const char *name, const char *slug, const char *email, const char *password, const char *confirmation) {
    edit("signup-name")->setText(QString::fromUtf8(name));
    edit("signup-slug")->setText(QString::fromUtf8(slug));
    edit("signup-email")->setText(QString::fromUtf8(email));
    edit("signup-password")->setText(QString::fromUtf8(password));
    edit("signup-confirm")->setText(QString::fromUtf8(confirmation));
  }
  // Submits with Return in the last field. This reaches the page's validation even while the
  // submit button is disabled for want of a verified phone, which is the state most validation
  // checks start from.
  void pressDone() {
    QTest::keyClick(edit("signup-confirm"), Qt::Key_Return);
    drainEvents();
  }
  // Takes the phone step inside the page through both requests and leaves the page holding the
  // ticket vt_secret_1. The answer names +8801712345678 whichever number is passed in. A failed
  // ASSERT here leaves this helper and not the calling test, so the test goes on and fails again
  // further down.
  void verifyPhone(const char *number = "01712345678") {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/request"),
                   LoopbackHttpResponse::json(200, R"({"ok": true, "resend_after_seconds": 60})"));
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/verify"),
                   LoopbackHttpResponse::json(200, R"({"ok": true, "verify_ticket": "vt_secret_1", "phone_e164": "+8801712345678"})"));
    edit("signup-phone")->setText(QString::fromLatin1(number));
    button("signup-otp-send")->click();
    // The code field has to be visible and enabled before the digits go in, which happens once the
    // first answer has arrived.
    ASSERT_TRUE(test::processEventsUntil([&] { return edit("signup-otp-code")->isVisibleTo(window.get()) && edit("signup-otp-code")->isEnabled(); }));
    edit("signup-otp-code")->setText(QStringLiteral("123456"));
    button("signup-otp-verify")->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return screen->hasPhoneTicket(); }));
  }
  // Ends when the page stops submitting or when the router has gone somewhere, whichever is seen
  // first. The router's location is empty until then, so it works once per router.
  bool waitSubmitted() {
    return test::processEventsUntil([&] { return !screen->isSubmitting() || !router->location().isEmpty(); });
  }

  SignupScreen *screen = nullptr;
};

TEST_F(SignupTest, SlugRulesAndTheFilter) {
  // The two long slugs have 30 and 31 characters and sit on either side of the upper limit; "ab"
  // and "a-b" do the same for the lower limit of 3. A dash may not begin or end a slug, and
  // capitals are refused.
  const struct {
    const char *slug;
    bool ok;
  } slugs[] = {{"ab", false}, {"a-b", true}, {"abc", true}, {"a23456789012345678901234567890", true},
               {"a234567890123456789012345678901", false}, {"shop-", false}, {"-shop", false}, {"Shop", false}};
  for (const auto &c : slugs) EXPECT_EQ(matchesSignupSlug(QString::fromLatin1(c.slug)), c.ok) << c.slug;
  // The edit filter is looser than the rule above. It lowers case, drops foreign characters, folds
  // a run of dashes into one and removes leading dashes, but keeps a trailing one. So "--green-"
  // becomes "green-", which can be typed on from but would not pass as a finished slug.
  const struct {
    const char *typed;
    const char *kept;
  } edits[] = {{"Green Leaf", "greenleaf"}, {"green__leaf", "greenleaf"}, {"green---leaf", "green-leaf"},
               {"--green-", "green-"}, {"গ্রিন shop!", "shop"}, {"a.b/c", "abc"}};
  for (const auto &c : edits) EXPECT_EQ(filterSlugEdit(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
  EXPECT_EQ(slugFromShopName(QStringLiteral("Green Leaf 24")), QStringLiteral("greenleaf24"));
  // A name with no usable letters gives an empty slug and not a made-up one; the page then leaves
  // the field blank.
  EXPECT_EQ(slugFromShopName(QStringLiteral("শান্তি ফার্মেসি")), QString());
}

// The web address reads whole around what is typed: "https://" before the slug and the edition's domain after
// it, neither of them part of the slug that is checked and sent.
TEST_F(SignupTest, TheSlugStandsBetweenTheAddresssFixedParts) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), slugAnswer("green", true));
  open();
  QLabel *prefix = find<QLabel>("signup-slug-prefix");
  QLabel *suffix = find<QLabel>("signup-slug-suffix");
  ASSERT_TRUE(prefix && suffix);
  EXPECT_EQ(prefix->text(), QStringLiteral("https://"));
  // The expected domain is worked out from the edition the container holds, so this check follows
  // the edition and names no fixed domain.
  EXPECT_EQ(suffix->text(), QLatin1Char('.') + webAppDomainFor(businessVerticalWireName(container->read(flavorVerticalProvider))));
  EXPECT_FALSE(prefix->isVisibleTo(window.get())) << "the resting label needs the whole line";
  edit("signup-slug")->setFocus();
  QTest::keyClicks(edit("signup-slug"), QStringLiteral("green"));
  ASSERT_TRUE(test::processEventsUntil([&] { return prefix->isVisibleTo(window.get()); }));
  EXPECT_TRUE(suffix->isVisibleTo(window.get()));
  EXPECT_EQ(edit("signup-slug")->text(), QStringLiteral("green"));
  // Visibility alone would not show overlap, so the edges are compared as well: prefix, typed text
  // and domain have to follow one another from left to right.
  EXPECT_LE(prefix->geometry().right(), edit("signup-slug")->geometry().left()) << "the prefix stands before the text";
  EXPECT_GE(suffix->geometry().left(), edit("signup-slug")->geometry().right()) << "the domain after it";
  timers.advance(std::chrono::milliseconds(450));
  ASSERT_TRUE(server.waitForRequests(1));
  // The query holds the bare slug, which shows that the fixed parts are not sent along.
  EXPECT_EQ(requestsTo("GET", "/api/signup/check-slug").back().query.queryItemValue(QStringLiteral("slug")), QStringLiteral("green"));
}

TEST_F(SignupTest, TheNameDerivesTheSlugUntilTheUserTypesOne) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), slugAnswer("x", true));
  open();
  edit("signup-name")->setText(QStringLiteral("শান্তি ফার্মেসি"));
  // 500 ms is past the 450 ms pause, so a check would have been due by now if one had been
  // started.
  timers.advance(std::chrono::milliseconds(500));
  // The wait is meant to run out. It gives the event loop a short time in which a wrong slug or
  // request could still turn up, which a plain check straight after the edit would miss.
  EXPECT_FALSE(test::processEventsUntil([&] { return !edit("signup-slug")->text().isEmpty() || slugChecks() > 0; }, 20)) << "a slug from a Bengali name";
  EXPECT_TRUE(edit("signup-slug")->text().isEmpty());
  EXPECT_EQ(slugChecks(), 0) << "no check for an empty slug";
  edit("signup-name")->setText(QStringLiteral("Green Leaf 24"));
  EXPECT_EQ(edit("signup-slug")->text(), QStringLiteral("greenleaf24"));
  // Typed capitals are lowered on the way in, and from this edit on the slug belongs to the user.
  QTest::keyClicks(edit("signup-slug"), QStringLiteral("-BD"));
  EXPECT_EQ(edit("signup-slug")->text(), QStringLiteral("greenleaf24-bd"));
  // Emptying the field does not hand it back to the name: the next name leaves it blank.
  edit("signup-slug")->clear();
  edit("signup-name")->setText(QStringLiteral("Another Name"));
  EXPECT_TRUE(edit("signup-slug")->text().isEmpty()) << "a slug the user touched stays theirs";
}

TEST_F(SignupTest, FastTypingChecksOnceAfterThePauseAndALateOlderAnswerIsIgnored) {
  open();
  // The first answer is held back for 300 ms and says taken, the second comes at once and says
  // available. They are queued in the order the checks will go out, so the older answer arrives
  // last.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), slugAnswer("shop-two", false, "taken").withDelay(300));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), slugAnswer("shop-three", true));
  QTest::keyClicks(edit("signup-slug"), QStringLiteral("shop"));
  timers.advance(std::chrono::milliseconds(200));
  QTest::keyClicks(edit("signup-slug"), QStringLiteral("-two"));
  // Typing "-two" starts the pause again. 449 ms after it there is still no request, although 649
  // ms have passed since "shop"; one more millisecond completes the 450.
  timers.advance(std::chrono::milliseconds(449));
  EXPECT_FALSE(test::processEventsUntil([&] { return slugChecks() > 0 || !screen->isCheckingSlug(); }, 20)) << "checked before the pause";
  EXPECT_EQ(slugChecks(), 0);
  EXPECT_TRUE(screen->isCheckingSlug());
  timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(requestsTo("GET", "/api/signup/check-slug").front().query.queryItemValue(QStringLiteral("slug")),
            QStringLiteral("shop-two"));
  // The slug changes while the first answer is still held back, which makes that answer out of
  // date before it arrives.
  edit("signup-slug")->setText(QStringLiteral("shop-three"));
  timers.advance(std::chrono::milliseconds(450));
  // Two requests have gone out and the newer one is settled. The wait after this lasts longer than
  // the 300 ms delay, so the old answer comes in during it and must leave the result alone.
  ASSERT_TRUE(test::processEventsUntil([&] { return slugChecks() == 2 && !screen->isCheckingSlug(); }));
  // the older answer arrives meanwhile
  EXPECT_FALSE(test::processEventsUntil([&] { return !screen->availability() || !screen->availability()->available; }, 500))
      << "the late older answer was shown";
  ASSERT_TRUE(screen->availability());
  EXPECT_TRUE(screen->availability()->available);
  // The address in the help text is the hostname from the server's answer.
  EXPECT_EQ(find<QLabel>("signup-slug-help")->text(), QStringLiteral("shop-three.example.com is available!"));
}

TEST_F(SignupTest, ATakenSlugOffersTheServersSuggestionsAndATapChecksAgain) {
  open();
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"),
                 slugAnswer("greenleaf", false, "taken", {QStringLiteral("greenleaf-bd"), QStringLiteral("greenleaf24")}));
  edit("signup-slug")->setText(QStringLiteral("greenleaf"));
  timers.advance(std::chrono::milliseconds(450));
  waitSlugAnswer();
  ASSERT_TRUE(button("signup-slug-suggestion-greenleaf-bd"));
  EXPECT_TRUE(button("signup-slug-suggestion-greenleaf24"));
  // The error belongs to the field around the line edit, so the right field is found by the line
  // edit it holds. If none matched, the optional would stay empty and the comparison below would
  // fail.
  std::optional<QString> shownError;
  for (const PremiumAuthField *field : test::findAllNamed<PremiumAuthField>(window.get())) {
    if (field->lineEdit() == edit("signup-slug")) shownError = field->errorText();
  }
  EXPECT_EQ(shownError, QStringLiteral("That address is already taken — try another."));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/signup/check-slug"), slugAnswer("greenleaf-bd", true));
  button("signup-slug-suggestion-greenleaf-bd")->click();
  EXPECT_EQ(edit("signup-slug")->text(), QStringLiteral("greenleaf-bd"));
  // Picking a suggestion goes through the same path as an edit: the page is checking at once, but
  // the request waits for the pause.
  EXPECT_TRUE(screen->isCheckingSlug());
  timers.advance(std::chrono::milliseconds(450));
  waitSlugAnswer();
  EXPECT_EQ(slugChecks(), 2);
  edit("signup-name")->setText(QStringLiteral("Other"));
  EXPECT_EQ(edit("signup-slug")->text(), QStringLiteral("greenleaf-bd")) << "a picked suggestion counts as the user's";
}

TEST_F(SignupTest, ValidationStopsAtTheFirstProblemInOrder) {
  open();
  // 100 characters is the longest name accepted. 101 is refused with the same text as a blank
  // name.
  const QString hundred(100, QLatin1Char('n'));
  const QString hundredOne(101, QLatin1Char('n'));
  const struct {
    QString name;
    const char *slug;
    const char *email;
    const char *password;
    const char *confirmation;
    const char *field;  // "name", "slug" or "form"
    // Each row is valid up to the field it names, so the text shows which check came first: name,
    // slug, e-mail, password length, matching passwords, phone. "passwor" is one character short.
    // " passwo " has 8 only when its spaces are counted, so reaching the phone message shows that
    // passwords are not trimmed.
    QString text;
  } cases[] = {
      {hundredOne, "green-leaf", "o@shop.example", "password1", "password1", "name", QStringLiteral("Enter your pharmacy name.")},
      {QStringLiteral("   "), "green-leaf", "o@shop.example", "password1", "password1", "name", QStringLiteral("Enter your pharmacy name.")},
      {hundred, "", "o@shop.example", "password1", "password1", "slug",
       QStringLiteral("Your web address is required — enter one to continue.")},
      {hundred, "gr", "o@shop.example", "password1", "password1", "slug",
       QStringLiteral("Use 3–30 small English letters, numbers or dashes — no spaces.")},
      {hundred, "green-", "o@shop.example", "password1", "password1", "slug",
       QStringLiteral("Use 3–30 small English letters, numbers or dashes — no spaces.")},
      {hundred, "a-b", "not-an-email", "password1", "password1", "form", QStringLiteral("Enter a valid email.")},
      {hundred, "a-b", "o@shop.example", "passwor", "passwor", "form", QStringLiteral("Password must be at least 8 characters.")},
      {hundred, "a-b", "o@shop.example", "password", "passw0rd", "form", QStringLiteral("Passwords do not match.")},
      {hundred, "a-b", "o@shop.example", " passwo ", " passwo ", "form", QStringLiteral("Verify your mobile number above to continue.")},
  };
  for (const auto &c : cases) {
    // Emptying the fields makes the following setText() calls real changes even where two rows
    // share a value, because a line edit reports no change when it is given the text it already
    // holds.
    fill("", "", "", "", "");
    edit("signup-name")->setText(c.name);
    // Set after the name, so that the row with an empty slug really has one and not a slug derived
    // from the hundred letters.
    edit("signup-slug")->setText(QString::fromLatin1(c.slug));
    edit("signup-email")->setText(QString::fromLatin1(c.email));
    edit("signup-password")->setText(QString::fromLatin1(c.password));
    edit("signup-confirm")->setText(QString::fromLatin1(c.confirmation));
    pressDone();
    const std::optional<QString> got = QByteArray(c.field) == "name"   ? screen->nameError()
                                       : QByteArray(c.field) == "slug" ? screen->slugError()
                                                                      : screen->formError();
    EXPECT_EQ(got, std::optional<QString>(c.text)) << c.field << " " << c.slug << " " << c.password;
  }
  // Even the last row, whose fields are all valid, sends nothing, because the phone gate stops it.
  EXPECT_EQ(signups(), 0);
}

TEST_F(SignupTest, ATypoDomainStopsTheFirstSubmissionOnlyAndAnEditBringsTheStopBack) {
  open();
  fill("Green Leaf", "green-leaf", "owner@gmial.com", "password1", "password1");
  EXPECT_TRUE(find<QWidget>("signup-email-domain-hint")->isVisibleTo(window.get()));
  pressDone();
  EXPECT_EQ(screen->formError(), QStringLiteral("Please confirm your email address before continuing."));
  EXPECT_TRUE(find<QWidget>("signup-email-domain-confirm")->isVisibleTo(window.get()));
  // The same address is submitted again with no edit in between. That counts as confirmation, and
  // the form gets as far as the next gate.
  pressDone();
  EXPECT_EQ(screen->formError(), QStringLiteral("Verify your mobile number above to continue.")) << "the second goes on";
  // The address ends up exactly as it was, yet the stop returns: the confirmation is lost through
  // the editing and is not remembered for the text.
  edit("signup-email")->setText(QStringLiteral("owner@gmial.co"));
  edit("signup-email")->setText(QStringLiteral("owner@gmial.com"));
  pressDone();
  EXPECT_EQ(screen->formError(), QStringLiteral("Please confirm your email address before continuing."));
  button("signup-email-domain-accept")->click();
  EXPECT_EQ(edit("signup-email")->text(), QStringLiteral("owner@gmail.com"));
  EXPECT_FALSE(find<QWidget>("signup-email-domain-hint")->isVisibleTo(window.get()));
}

TEST_F(SignupTest, SubmitWaitsForAVerifiedNumberAndAChangedNumberTakesItAway) {
  open();
  fill("Green Leaf", "green-leaf", "owner@shop.example", "password1", "password1");
  EXPECT_FALSE(button("signup-submit")->isEnabled());
  EXPECT_TRUE(find<QWidget>("signup-phone-gate-hint")->isVisibleTo(window.get()));
  // The phone is the last thing missing here, since the other fields were filled in with valid
  // values above.
  verifyPhone();
  EXPECT_TRUE(button("signup-submit")->isEnabled());
  EXPECT_FALSE(find<QWidget>("signup-phone-gate-hint")->isVisibleTo(window.get()));
  // A different number drops the ticket at once, without a request, and the button follows.
  edit("signup-phone")->setText(QStringLiteral("01812345678"));
  EXPECT_FALSE(screen->hasPhoneTicket());
  EXPECT_FALSE(button("signup-submit")->isEnabled());
}

TEST_F(SignupTest, ALanguageSwitchedMidwayRetellsThePageAndKeepsTheForm) {
  // The language is set for the whole application, so it is put back in a destructor. That also
  // covers a test that returns early from a failed ASSERT; otherwise later tests would run in
  // Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // 1280 is above the 1000 limit of the wide layout, so the brand panel is on show and its texts
  // have to change too.
  open({1280, 900});
  fill("Green Leaf", "green-leaf", "owner@shop.example", "password1", "password1");
  verifyPhone();
  setAppLocale(localeOf(AppLanguage::bn));
  drainEvents();
  // The set is searched for whole texts, so "Password" is found only where it stands alone and not
  // inside a longer sentence.
  const QSet<QString> shown = test::shownTextsIn(screen);
  for (const char *english : {"Create a workspace", "Store details", "Owner account", "Create pharmacy", "Back",
                              "Already have an account? Sign in", "Build your pharmacy workspace.", "Start selling",
                              "Bangla & English", "Sign up with Google", "Password", "Confirm password"}) {
    EXPECT_FALSE(shown.contains(QString::fromUtf8(english))) << english;
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("ফার্মেসি তৈরি করুন")));
  EXPECT_EQ(button("signup-back")->toolTip(), QStringLiteral("ফিরে যান"));
  // What the owner typed and verified stays: the form can be sent as it is.
  EXPECT_EQ(edit("signup-name")->text(), QStringLiteral("Green Leaf"));
  EXPECT_EQ(edit("signup-email")->text(), QStringLiteral("owner@shop.example"));
  EXPECT_EQ(edit("signup-confirm")->text(), QStringLiteral("password1"));
  // The switch must not rebuild the phone step from nothing: a lost ticket would send the owner
  // through the code again.
  EXPECT_TRUE(screen->hasPhoneTicket());
  EXPECT_TRUE(button("signup-submit")->isEnabled());
}

TEST_F(SignupTest, APasswordSignUpSendsTheFormAndLandsOnToday) {
  // The breadcrumbs are shared across the program, so they are emptied to make the check at the
  // end speak for this sign-up alone.
  Breadcrumbs::clear();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/signup"),
               okData(parsed(R"({"token": "jwt-new", "refresh_token": "r", "user": {"id": "usr_1", "email": "owner@shop.example",
                 "name": "Owner", "role": "owner"}, "virarozi": {"slug": "green-leaf", "name": "Green Leaf"}})")));
  open();
  // The spaces and capitals are deliberate. The name is sent trimmed, the e-mail trimmed and in
  // lower case, and the password exactly as typed, since changing it would lock the owner out of
  // what they chose.
  fill("  Green Leaf ", "Green-Leaf", " Owner@Shop.example ", " pass word ", " pass word ");
  edit("signup-slug")->setText(QStringLiteral("green-leaf"));
  verifyPhone();
  QTest::mouseClick(find<QWidget>("signup-optional-toggle"), Qt::LeftButton);
  button("signup-grade-B")->click();
  // A field with nothing but spaces counts as empty and its key is left out, while the BIN beside
  // it loses just its outer spaces.
  edit("signup-tin")->setText(QStringLiteral("  "));
  edit("signup-bin")->setText(QStringLiteral(" 000123456-0101 "));
  button("signup-submit")->click();
  ASSERT_TRUE(waitSubmitted());
  ASSERT_EQ(signups(), 1);
  const Json body = requestsTo("POST", "/api/signup").front().bodyJson();
  EXPECT_EQ(body["virarozi_name"], "Green Leaf");
  EXPECT_EQ(body["slug"], "green-leaf");
  EXPECT_EQ(body["email"], "owner@shop.example");
  EXPECT_EQ(body["password"], " pass word ");
  EXPECT_EQ(body["phone_verify_ticket"], "vt_secret_1");
  // The phone in the body is the form that came with the ticket, not the 01712345678 that was
  // typed.
  EXPECT_EQ(body["phone"], "+8801712345678");
  EXPECT_EQ(body["license_grade"], "B");
  EXPECT_EQ(body["bin"], "000123456-0101");
  EXPECT_FALSE(body.contains("tin")) << "an empty TIN is not sent";
  EXPECT_FALSE(body.contains("turnstile_token"));
  // Signing in goes on after the answer has arrived, so the final location needs a wait of its
  // own.
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == QStringLiteral("/home/today"); }));
  const QString crumbs = Breadcrumbs::snapshot().join(QLatin1Char('\n'));
  // Neither the password, the ticket nor the code may reach the breadcrumbs. The BIN
  // 000123456-0101 also contains 123456, so a logged BIN would fail this check as well.
  EXPECT_FALSE(crumbs.contains(QStringLiteral("pass word")) || crumbs.contains(QStringLiteral("vt_secret_1")) ||
               crumbs.contains(QStringLiteral("123456")))
      << crumbs.toStdString();
}

TEST_F(SignupTest, AnswersThatNeedTheUserLeadToTheirDialogsOrErrors) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *dialogButton;  // the button pressed in the dialog that opens, or none
    // An empty location means the router was never moved, so the owner stays on the form. The
    // first row shows that a 200 is not enough to be signed in: with verification_required the way
    // leads to the login page.
    QString location;          // where the screen is afterwards
    std::optional<QString> slugError;
    std::optional<QString> formError;
  } cases[] = {
      {"verification", LoopbackHttpResponse::json(200, R"({"ok": true, "data": {"verification_required": true}})"),
       "signup-verify-go-signin", QStringLiteral("/login"), std::nullopt, std::nullopt},
      {"email taken", errorCode(409, "email_taken", "Taken"), "signup-go-signin", QStringLiteral("/login"), std::nullopt, std::nullopt},
      {"email taken, not now", errorCode(409, "email_taken", "Taken"), "signup-not-now", QString(), std::nullopt, std::nullopt},
      {"slug taken", errorCode(409, "slug_taken", "Taken"), nullptr, QString(),
       QStringLiteral("That address is already taken — try another."), std::nullopt},
      {"rate limited", errorCode(429, "rate_limited", "Slow"), nullptr, QString(), std::nullopt,
       QStringLiteral("Too many attempts. Please try again later.")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Queued for this row alone; one row sends one sign-up, so no answer is left over for the
    // next.
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup"), c.answer);
    open();
    fill("Green Leaf", "green-leaf", "owner@shop.example", "password1", "password1");
    verifyPhone();
    button("signup-submit")->click();
    if (c.dialogButton) {
      ASSERT_TRUE(test::processEventsUntil([&] {
        // Looked up afresh on every pass, because the dialog and its button do not exist until the
        // answer has been handled.
        QAbstractButton *b = button(c.dialogButton);
        return b && b->isVisible();
      }));
      button(c.dialogButton)->click();
    }
    test::processEventsUntil([&] { return !screen->isSubmitting() && (c.location.isEmpty() || router->location() == c.location); });
    // A second, short wait that should run out: it catches a page that reaches the right place and
    // then moves on by itself.
    EXPECT_FALSE(test::processEventsUntil([&] { return router->location() != c.location; }, 20)) << "moved on afterwards";
    EXPECT_EQ(router->location(), c.location);
    EXPECT_EQ(screen->slugError(), c.slugError);
    EXPECT_EQ(screen->formError(), c.formError);
    // The page can still be asked after the router has gone to /login, because it belongs to the
    // test's window and not to the router.
    EXPECT_TRUE(screen->hasPhoneTicket()) << "a failed request keeps the ticket";
    // The page was built with a reference to the router, so the window holding it goes first, in
    // the same order as in TearDown().
    window.reset();
    router.reset();
  }
}

TEST_F(SignupTest, ASecondDemandForTheHumanCheckRunsNoSecondCheck) {
  // The second demand answers the repeated request that already carries a token. It has to end the
  // submission; otherwise the page could go round between check and request.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup"), errorCode(403, "turnstile_required", "Prove it"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup"), errorCode(403, "turnstile_required", "Again"));
  open();
  fill("Green Leaf", "green-leaf", "owner@shop.example", "password1", "password1");
  verifyPhone();
  button("signup-submit")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return browser->launched.size() == 1; }));
  // The test plays the browser. The page tells it through its URL which local port to call and
  // which state to bring back along with the token.
  const QUrl page = browser->launched.front();
  browserGet(quint16(queryOf(page, "port").toUInt()),
             QStringLiteral("/turnstile?state=") + QString::fromLatin1(QUrl::toPercentEncoding(queryOf(page, "state"))) +
                 QStringLiteral("&token=tok-1"));
  ASSERT_TRUE(test::processEventsUntil([&] { return signups() == 2 && !screen->isSubmitting(); }));
  // Both requests are done by now, so a second browser window would have to show up during this
  // short wait.
  EXPECT_FALSE(test::processEventsUntil([&] { return browser->launched.size() > 1; }, 20)) << "one check per submission";
  EXPECT_EQ(requestsTo("POST", "/api/signup").at(1).bodyJson()["turnstile_token"], "tok-1");
  EXPECT_EQ(browser->launched.size(), 1u) << "one check per submission";
  EXPECT_EQ(screen->formError(),
            QStringLiteral("Couldn't complete human verification. Check your connection and try again."));
}

TEST_F(SignupTest, ARequestThatTimesOutSuggestsSigningIn) {
  // The request arrives but is never answered, so the page cannot know whether the account was
  // made.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup"), LoopbackHttpResponse::stalled());
  open();
  fill("Green Leaf", "green-leaf", "owner@shop.example", "password1", "password1");
  verifyPhone();
  button("signup-submit")->click();
  // The fake clock may move only once the request is with the server; the case under test is a
  // sign-up that was sent and whose outcome is unknown.
  ASSERT_TRUE(test::processEventsUntil([&] { return signups() == 1; }));
  timers.advance(std::chrono::seconds(29));
  ASSERT_TRUE(test::processEventsUntil([&] {
    // Goes through all buttons of that name and accepts a visible one, so a hidden one found first
    // cannot spoil the wait.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>(QStringLiteral("signup-go-signin"))) {
      if (b->isVisible()) return true;
    }
    return false;
  }));
  bool said = false;
  for (QLabel *label : window->findChildren<QLabel *>()) {
    said = said || (label->isVisible() && label->text() == QStringLiteral("Signup may have completed — please try signing in."));
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(screen->isSubmitting());
  // Sending again after a timeout could create a second account, so the page leaves the decision
  // to the owner.
  EXPECT_EQ(signups(), 1) << "a sign-up is never sent twice by itself";
}

class SupermarketSignupTest : public SignupTest {
 protected:
  void SetUp() override {
    // Added before the base set-up runs, the same order ScreenTest uses for its browser override,
    // so the edition is in place before a page is opened.
    extraOverrides.push_back(overrideWithValue(flavorVerticalProvider, BusinessVertical::supermarket));
    SignupTest::SetUp();
  }
};

TEST_F(SupermarketSignupTest, NoLicenceGradeOutsidePharmaciesAndTheShopWording) {
  // A refusal is enough here: it ends the submission, and the body that was sent can be read all
  // the same.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/signup"), errorCode(400, "server_busy", "Busy"));
  open();
  EXPECT_FALSE(button("signup-grade-A"));
  EXPECT_FALSE(find<QWidget>("signup-public-listing-disclosure"));
  fill("", "green-mart", "owner@shop.example", "password1", "password1");
  pressDone();
  EXPECT_EQ(screen->nameError(), QStringLiteral("Enter your shop name."));
  edit("signup-name")->setText(QStringLiteral("Green Mart"));
  edit("signup-slug")->setText(QStringLiteral("green-mart"));
  verifyPhone();
  button("signup-submit")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return signups() == 1 && !screen->isSubmitting(); }));
  const Json body = requestsTo("POST", "/api/signup").front().bodyJson();
  EXPECT_EQ(body["business_type"], "supermarket");
  EXPECT_FALSE(body.contains("license_grade"));
  // The BIN was never filled in, and a blank optional field sends no key.
  EXPECT_FALSE(body.contains("bin"));
}

TEST_F(SignupTest, TheOutsideAccountPathSendsTheFieldsWithoutAPassword) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/token"),
               okData(parsed(R"({"token": "jwt-new", "refresh_token": "r", "user": {"id": "usr_1", "email": "owner@gmail.com",
                 "name": "Owner", "role": "owner"}, "virarozi": {"slug": "green-leaf", "name": "Green Leaf"}})")));
  open();
  button("signup-google-button")->click();
  // The result of this wait is not checked; the comparison after it fails with the actual text,
  // which says more than a plain false.
  test::processEventsUntil([&] { return screen->nameError() == QStringLiteral("Enter your pharmacy name first, then continue."); });
  EXPECT_EQ(screen->nameError(), QStringLiteral("Enter your pharmacy name first, then continue."));
  edit("signup-name")->setText(QStringLiteral("Green Leaf"));
  // "gl" has two characters, one under the minimum. On this path a slug that is too short gets the
  // same text as a missing one.
  edit("signup-slug")->setText(QStringLiteral("gl"));
  button("signup-google-button")->click();
  test::processEventsUntil([&] { return screen->slugError() == QStringLiteral("Enter your store web address first, then continue."); });
  EXPECT_EQ(screen->slugError(), QStringLiteral("Enter your store web address first, then continue."));
  edit("signup-slug")->setText(QStringLiteral("green-leaf"));
  EXPECT_TRUE(find<QWidget>("signup-oauth-phone-gate-hint")->isVisibleTo(window.get()));
  verifyPhone();
  // The outside account's reply is queued before the click, since the sign-in started by the click
  // takes it from there.
  oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-token"), QStringLiteral("owner@gmail.com")});
  button("signup-google-button")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return router->location() == QStringLiteral("/home/today"); }));
  const Json body = requestsTo("POST", "/api/auth/oauth/google/token").front().bodyJson();
  EXPECT_EQ(body["mode"], "signup");
  // The shop's data travels in a signup_fields object of its own, with the phone ticket inside,
  // next to the mode that marks this as a sign-up.
  EXPECT_EQ(body["signup_fields"]["virarozi_name"], "Green Leaf");
  EXPECT_EQ(body["signup_fields"]["slug"], "green-leaf");
  EXPECT_EQ(body["signup_fields"]["phone_verify_ticket"], "vt_secret_1");
  EXPECT_FALSE(body.contains("password"));
}

TEST_F(SignupTest, ThreeLayoutsByWidth) {
  const struct {
    int width;
    // The widths sit on both sides of the two limits: 600 is the first medium width and 1000 the
    // first wide one.
    SignupScreen::Layout layout;
  } cases[] = {{599, SignupScreen::Layout::narrow}, {600, SignupScreen::Layout::medium},
               {999, SignupScreen::Layout::medium}, {1000, SignupScreen::Layout::wide}};
  for (const auto &c : cases) {
    open({c.width, 800});
    EXPECT_EQ(screen->layoutKind(), c.layout) << c.width;
    EXPECT_EQ(find<QWidget>("signup-brand-panel")->isVisibleTo(window.get()), c.layout == SignupScreen::Layout::wide);
    // The submit button moves between parents: in the narrow layout it sits in the bottom dock, in
    // the other two outside it.
    EXPECT_EQ(find<QWidget>("signup-bottom-dock")->isAncestorOf(button("signup-submit")), c.layout == SignupScreen::Layout::narrow)
        << c.width;
    window.reset();
  }
}

// The brand panel's notes stand in a row that wraps: on the wide layout the first notes share a line, and none is
// cut or pushed out of the panel.
TEST_F(SignupTest, TheBrandPanelsNotesFlowInARow) {
  open({1280, 900});
  QWidget *notes = find<QWidget>("signup-brand-notes");
  ASSERT_TRUE(notes);
  QList<QWidget *> items;
  // Direct children only, so that the labels inside a note are not counted as notes.
  for (QWidget *child : notes->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) items.append(child);
  ASSERT_EQ(items.size(), 3);
  // The same top edge means the first two notes share a line; the third may wrap, so it is not
  // compared.
  EXPECT_EQ(items[0]->y(), items[1]->y()) << "the first two notes are stacked";
  for (QWidget *item : items) {
    // The right edge is in the coordinates of the notes' own row, so it can be held against that
    // row's width directly.
    EXPECT_LE(item->geometry().right(), notes->width()) << "a note leaves the panel";
    for (QLabel *label : item->findChildren<QLabel *>()) {
      if (!label->text().isEmpty()) {
        // A label narrower than its size hint would cut its text. Labels without text are passed
        // over, as they have nothing to cut.
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
