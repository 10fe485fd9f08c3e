// The custom domains page against its loopback server, driven through its controls: who may see it, the
// typed hostname's rules, the limit, every answer of add, verify and remove, the claim records, the DNS
// steps and their copy buttons, and the expiry notices.
#include "tests/tavrolinde_mobile/screens/settings/custom_domains_fixture.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// The leading dot is part of the suffix, so it matches names under the storefront domain but not
// the bare domain itself, which the rules test below expects to pass.
const QString kPharmacySuffix = QLatin1Char('.') + storefrontDomainFor(QStringLiteral("virarozi"));

TEST(CustomDomainRules, TypedTextIsNormalisedBeforeTheRulesJudgeIt) {
  const struct {
    const char *typed;
    const char *host;
  } cases[] = {
      {"  HTTPS://Shop.Example.COM/path?x=1 ", "shop.example.com"},
      {"http://a.example.com///", "a.example.com"},
      {"a.example.com/", "a.example.com"},
      {"shop.example.com.", "shop.example.com."},
      {"shop.example.com:8080", "shop.example.com:8080"},
      {"ftp://shop.example.com", "ftp:"},
  };
  for (const auto &c : cases) EXPECT_EQ(normalizeCustomHost(QString::fromUtf8(c.typed)), QString::fromUtf8(c.host)) << c.typed;
}

// Several hosts break more than one rule or sit right at a limit, so the expected message also
// fixes which rule is asked first. Moving a check in validateCustomHost can change the message
// even when the host is still refused.
TEST(CustomDomainRules, EachRuleDecidesInItsOrder) {
  const CustomDomainExamples pharmacy = customDomainExamplesFor(BusinessVertical::virarozi);
  const QString invalid = QStringLiteral("Use a valid hostname (letters, numbers, dots and hyphens only).");
  const QString canonical = QStringLiteral("That's your canonical URL — add a custom domain instead.");
  // 63 characters is the longest label DNS allows. The pair of 63 and 64 pins both sides of that
  // limit: the first is accepted, the second refused.
  const QString label63(63, QLatin1Char('a'));
  const QString label64(64, QLatin1Char('a'));
  // 254 characters in all: four labels of 63 and the dots.
  const QString long254 = QStringList{label63, label63, label63, QString(62, QLatin1Char('b'))}.join(QLatin1Char('.'));
  // The sum is 3 * 63 + 62 + 3 dots = 254, one past the 253 characters a DNS name may have in text
  // form. Each label alone is short enough, so only the rule on the total length can refuse this
  // host.
  ASSERT_EQ(long254.size(), 254);
  // The storefront domain without a label in front of it. It does not end in the dotted suffix and
  // is otherwise well formed, so it is accepted.
  const QString bare = storefrontDomainFor(QStringLiteral("virarozi"));
  const struct {
    QString host;
    // Empty means the host is accepted. Comparing optionals checks both at once: whether there is
    // a message, and its exact text.
    std::optional<QString> message;
  } cases[] = {
      {QStringLiteral("shop.example.com"), std::nullopt},
      {QStringLiteral("shop.example.com."), invalid},
      {QStringLiteral("shop.example.com:8080"), invalid},
      {QStringLiteral("my_shop.example.com"), invalid},
      {QStringLiteral("my shop.example.com"), invalid},
      {QStringLiteral("দোকান.example.com"), invalid},
      {label63 + QStringLiteral(".example.com"), std::nullopt},
      {label64 + QStringLiteral(".example.com"), invalid},
      {QStringLiteral("-shop.example.com"), invalid},
      {QStringLiteral("shop-.example.com"), invalid},
      {long254, invalid},
      {QStringLiteral("anything") + kPharmacySuffix, canonical},
      {QStringLiteral("shanti") + kPharmacySuffix, canonical},
      {QStringLiteral("a_b") + kPharmacySuffix, canonical},
      {bare, std::nullopt},
      {QStringLiteral("shop"), QStringLiteral("A custom domain needs at least one dot (e.g. ") + pharmacy.hostname + QStringLiteral(").")},
      {QString(), QStringLiteral("Enter a hostname.")},
  };
  // "a_b" under the suffix has an underscore, yet it gets the canonical message, so the suffix is
  // checked before the allowed characters. "anything" gets it as well as "shanti", so the rule
  // covers names under the storefront domain in general and not just one shop's slug.
  for (const auto &c : cases) EXPECT_EQ(validateCustomHost(c.host, kPharmacySuffix, pharmacy, false), c.message) << c.host.toStdString();
  // The last argument selects the Bangla texts; the rules themselves are the same.
  EXPECT_EQ(validateCustomHost(QString(), kPharmacySuffix, pharmacy, true), QStringLiteral("একটি হোস্টনেম লিখুন।"));
  // The no-dot message names the example of the shop's own vertical.
  const CustomDomainExamples gadget = customDomainExamplesFor(BusinessVertical::gadget);
  // Guards the next check: if both verticals had the same example hostname, finding it in the
  // message would not show which vertical was used.
  EXPECT_NE(gadget.hostname, pharmacy.hostname);
  EXPECT_TRUE(validateCustomHost(QStringLiteral("shop"), kPharmacySuffix, gadget, false)->contains(gadget.hostname));
}

// The notice has two forms, chosen by comparing the expiry with the time passed in. No system
// clock is involved, so the dates here stay valid whenever the test runs.
TEST(CustomDomainRules, TheExpiryNoticeTellsTheDhakaDateOfALaterExpiry) {
  const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
  const QString shortly = QStringLiteral("Not connected yet — will be removed shortly unless you finish the DNS setup.");
  // An expiry equal to the current time already counts as due, like the one 60 seconds past below.
  // Only a later expiry is told with a date.
  EXPECT_EQ(customDomainExpiryNotice(now.toSecsSinceEpoch(), now, false), shortly);
  EXPECT_EQ(customDomainExpiryNotice(now.toSecsSinceEpoch() - 60, now, false), shortly);
  // 20:00 UTC is already the next day in Dhaka.
  const qint64 later = QDateTime(QDate(2026, 12, 20), QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
  // Dhaka is six hours ahead of UTC, so 20:00 on Dec 20 becomes 02:00 on Dec 21. A notice built
  // from the UTC date would say Dec 20 and fail here.
  EXPECT_EQ(customDomainExpiryNotice(later, now, false), QStringLiteral("Not connected yet — removed on Dec 21, 2026 unless you finish the DNS setup."));
  // The Bangla notice writes the same day, 21, in Bangla digits. Only the digits are checked, not
  // the whole sentence.
  EXPECT_TRUE(customDomainExpiryNotice(later, now, true).contains(QStringLiteral("২১")));
}

// The page as its own widget over the fixture's container, for states the router does not open it in.
struct StandalonePage {
  // Builds the page, shows it and lets its first list answer arrive. Declare it after the fixture,
  // as the tests do: locals are destroyed in reverse order, so the page goes before the container
  // it was given.
  explicit StandalonePage(CustomDomainsFixture &f) : host(new QWidget) {
    // A page opened outside the router still sits under a theme, as every window of the program does.
    applyThemeTo(host.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    host->resize(900, 700);
    auto *layout = new QVBoxLayout(host.get());
    page = new CustomDomainsScreen(f.container, nullptr, host.get());
    layout->addWidget(page);
    host->show();
    // Either sign of progress ends the wait. A page without a client sends no request, so waiting
    // for a list read alone would use up the whole limit. Running out of time is not an error
    // here; the test's own checks decide.
    f.settleUntil([&] { return f.listReads() > 0 || page->findChild<QWidget *>(QStringLiteral("domain-list")); }, 500);
    // The request reaches the server before its answer is drawn, so the page gets some further
    // turns of the event loop.
    f.settle(60);
  }
  // Finds a widget by object name and type, and returns null when it is missing or hidden.
  // Visibility is judged relative to the host, so a widget inside a hidden parent counts as
  // absent, which lets the tests use null for "the user does not see this".
  template <class T = QWidget>
  T *named(const char *name) const {
    T *found = host->findChild<T *>(QString::fromLatin1(name));
    return found && found->isVisibleTo(host.get()) ? found : nullptr;
  }
  // Owns the whole widget tree; destroying it deletes the page too.
  std::unique_ptr<QWidget> host;
  // Not owned through this pointer: the page is a child of the host and is deleted with it.
  CustomDomainsScreen *page = nullptr;
};

// The gate decides what is drawn, not what is loaded. Cashiers and a missing user get the refusal,
// yet the page still reads the list exactly once for them, as it does for an admin or owner.
TEST(CustomDomainGate, OnlyAnOwnerOrAdminSeesTheListButItIsWatchedForEveryone) {
  const struct {
    // Empty stands for no user at all, which must be refused like a role without the right.
    std::optional<SettingsUser> user;
    bool allowed;
  } cases[] = {{SettingsUser{QStringLiteral("cashier")}, false}, {std::nullopt, false}, {SettingsUser{QStringLiteral("admin")}, true},
               {SettingsUser{QStringLiteral("owner")}, true}};
  for (const auto &c : cases) {
    SettingsSetup setup;
    setup.user = c.user;
    CustomDomainsFixture f(setup, Json::array({pendingHost("shop.example.com")}));
    StandalonePage page(f);
    const std::string who = c.user ? c.user->role.toStdString() : "nobody";
    f.settleUntil([&] { return f.listReads() > 0; });
    // The card shows once the list's answer is drawn, a turn after the server was asked.
    if (c.allowed) {
      EXPECT_TRUE(f.settleUntil([&] { return page.named("domain-card-shop.example.com") != nullptr; })) << who;
    }
    // Exactly one, not at least one: a gate that skipped the list would give 0, and a page that
    // read it again on being drawn would give more.
    EXPECT_EQ(f.listReads(), 1) << who << ": the list is watched behind the gate too";
    EXPECT_EQ(page.named("domain-not-allowed") != nullptr, !c.allowed) << who;
    EXPECT_EQ(page.named("domain-card-shop.example.com") != nullptr, c.allowed) << who;
    // Null for the allowed roles, so the texts are checked only where the refusal is shown.
    if (auto *denied = page.named<EmptyState>("domain-not-allowed")) {
      EXPECT_EQ(denied->setup().title, QStringLiteral("Not allowed"));
      EXPECT_EQ(denied->setup().message, QStringLiteral("Only an owner or admin can manage custom domains."));
    }
  }
}

// With neither a client nor a workspace the page must settle on an empty list instead of waiting
// or failing. There is no slug to build an address from, so the canonical URL falls back to a
// dash.
TEST(CustomDomainGate, WithoutAWorkspaceTheListIsEmptyAndTheCanonicalUrlIsADash) {
  SettingsSetup setup;
  setup.client = false;
  // Replaces the provider's value for this container only, so the page sees no active workspace.
  setup.extra = {overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return std::nullopt; })};
  CustomDomainsFixture f(setup);
  StandalonePage page(f);
  f.settleUntil([&] { return page.named("domain-list") != nullptr; });
  ASSERT_TRUE(page.named("domain-empty"));
  EXPECT_EQ(page.named<QLabel>("domain-canonical-url")->text(), QStringLiteral("—"));
  // Counts requests of every method and path, so this also rules out a list read sent without a
  // workspace.
  EXPECT_EQ(f.server.requestCount(), 0);
}

// The address and the placeholder both follow the workspace's vertical. A vertical other than the
// pharmacy one is used so that a fixed domain or example in the page would show up as a
// difference.
TEST(CustomDomainsPage, TheCanonicalUrlIsTheSlugUnderTheVerticalsDomain) {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  CustomDomainsFixture f(setup);
  f.openDomains();
  EXPECT_EQ(f.shown<QLabel>("domain-canonical-url")->text(), QStringLiteral("shanti.") + storefrontDomainFor(QStringLiteral("gadget")));
  ASSERT_TRUE(f.shown("domain-empty"));
  EXPECT_EQ(f.shown<QLineEdit>("domain-add-field")->placeholderText(), customDomainExamplesFor(BusinessVertical::gadget).hostname);
}

// Follows one successful add from the typed text to the request body, the notice, the emptied
// field and the new read of the list.
TEST(CustomDomainsPage, TheFieldShowsTheNormalisedHostnameWhichIsSent) {
  CustomDomainsFixture f;
  f.server.route(QStringLiteral("POST"), QString::fromLatin1(kHostnames), okData(Json{{"hostname", "shop.example.com"}}));
  f.openDomains();
  f.typeHost(QStringLiteral("  HTTPS://Shop.Example.COM/path?x=1 "));
  // Taken before the click, so that a higher count afterwards can only come from a read that
  // followed it. The tests of answers below use the same baseline.
  const int reads = f.listReads();
  EXPECT_EQ(f.clickAndWait(QStringLiteral("domain-add-submit")), QStringLiteral("Added shop.example.com. Configure DNS as shown below."));
  const auto posts = f.server.requestsTo(QStringLiteral("POST"), QString::fromLatin1(kHostnames));
  // Stops the test when nothing was sent, because first() must not be called on an empty list.
  ASSERT_EQ(posts.size(), 1);
  // Compares the whole body, so the raw typed text or an additional key would fail.
  EXPECT_EQ(posts.first().bodyJson(), (Json{{"hostname", "shop.example.com"}}));
  EXPECT_EQ(f.fieldText(), QString()) << "cleared after an add";
  // The notice and the new list read need not come in the same turn, so the read is waited for.
  EXPECT_TRUE(f.settleUntil([&] { return f.listReads() > reads; }));
}

// A host that breaks a rule is stopped on the page. The user gets the error beside the field, and
// the normalised text stays there to be corrected.
TEST(CustomDomainsPage, ARefusedHostnameStaysInTheFieldWithItsErrorAndNothingIsSent) {
  CustomDomainsFixture f;
  f.openDomains();
  f.typeHost(QStringLiteral("Shop.Example.com:8080"));
  f.click("domain-add-submit");
  // "Shop.Example.com:8080" is lowercased but keeps its port, and the port is what the rule
  // refuses.
  EXPECT_EQ(f.fieldText(), QStringLiteral("shop.example.com:8080")) << "the field shows what was judged";
  ASSERT_TRUE(f.shown<QLabel>("domain-add-error"));
  EXPECT_EQ(f.shown<QLabel>("domain-add-error")->text(), QStringLiteral("Use a valid hostname (letters, numbers, dots and hyphens only)."));
  EXPECT_EQ(f.server.requestCount(QStringLiteral("POST"), QString::fromLatin1(kHostnames)), 0);
  // Typing again clears the error.
  QTest::keyClick(f.shown<QLineEdit>("domain-add-field"), Qt::Key_Backspace);
  f.settle();
  // Deleting one character leaves a host that still has a port and is still invalid, so the error
  // goes because the text was edited and not because it became correct.
  EXPECT_FALSE(f.shown("domain-add-error"));
}

// Two hosts fill the limit, but not every entry in the list takes a place. One active plus one
// displaced host counts as 1, so the form stays. A failed host counts if it has an upstream id and
// is free if it has none.
TEST(CustomDomainsPage, TheLimitCountsAllButDisplacedAndNeverRegisteredHosts) {
  const struct {
    const char *name;
    Json hosts;
    bool form;
    // The note belongs to the failed host that has no upstream id; neither a displaced host nor a
    // failed one with an id brings it up.
    bool unprovisionedNote;
  } cases[] = {
      {"active and displaced", Json::array({pendingHost("a.example.com", {{"ssl_status", "active"}}), pendingHost("b.example.com", {{"ssl_status", "displaced"}})}),
       true, false},
      {"two pending", Json::array({pendingHost("a.example.com"), pendingHost("b.example.com")}), false, false},
      {"failed without an upstream id", Json::array({pendingHost("a.example.com"), Json{{"hostname", "b.example.com"}, {"ssl_status", "failed"}}}), true, true},
      {"failed with an upstream id", Json::array({pendingHost("a.example.com"), pendingHost("b.example.com", {{"ssl_status", "failed"}})}), false, false},
  };
  for (const auto &c : cases) {
    CustomDomainsFixture f({}, c.hosts);
    f.openDomains();
    EXPECT_EQ(f.shown("domain-add-field") != nullptr, c.form) << c.name;
    // The notice replaces the form, so exactly one of the two is expected in each case.
    EXPECT_EQ(f.shown("domain-limit-notice") != nullptr, !c.form) << c.name;
    EXPECT_EQ(f.shown("domain-unprovisioned-note") != nullptr, c.unprovisionedNote) << c.name;
    if (!c.form) {
      EXPECT_TRUE(f.texts(QStringLiteral("domain-limit-notice")).contains(QStringLiteral("You've added the maximum of 2 custom domains. Remove one to add another.")));
    }
  }
}

// The page picks its message by the error code in the body, not by the HTTP status: rate_limited
// arrives with status 200 and is still a refusal. Codes it does not know, such as "boom" or
// "something_new", fall back to the general message.
TEST(CustomDomainsPage, EachAnswerOfAnAddHasItsMessage) {
  const QString host = QStringLiteral("shop.example.com");
  const struct {
    LoopbackHttpResponse answer;
    // Details from the answer are filled in, so retry_after_seconds 7 gives "7s", and blocked_by
    // names the covering domain. The limit is an exception: the answer says max 5 while the
    // message still says 2, the page's own limit.
    const char *message;
    // The text stays so that the user can try again. It is cleared for saas_not_enabled, where the
    // host was saved despite the refusal and typing it again would serve no purpose.
    bool keepsText;
    // True where the stored list may differ from the one on screen: the host was saved, its
    // upstream call timed out, or the limit was already reached. Other refusals leave the list as
    // it is.
    bool reloads;
  } cases[] = {
      {refusal(200, "rate_limited", {{"retry_after_seconds", 7}}), "Please wait 7s before trying again.", true, false},
      {refusal(409, "hostname_verified_elsewhere"),
       "Another account has proved they control shop.example.com. If the domain is yours, change its DNS and try again.", true, false},
      {refusal(409, "hostname_verified_elsewhere", {{"blocked_by", "example.com"}}),
       "Another account has proved they control example.com, which covers shop.example.com.", true, false},
      {refusal(409, "hostname_registered_elsewhere"),
       "We already serve shop.example.com for another store on our platform. Support has to move it before you can add it here.", true, false},
      {refusal(502, "cf_api_timeout"), "Cloudflare is slow. Retry from the row in a moment.", true, true},
      {refusal(409, "saas_not_enabled"),
       "Domain saved. Custom domains aren't activated on the platform yet — retry from the row once they're enabled.", false, true},
      {refusal(422, "invalid_hostname"), "Invalid hostname.", true, false},
      {refusal(409, "hostname_taken"), "That hostname is already registered.", true, false},
      {refusal(409, "domain_limit_reached", {{"max", 5}}), "You've reached the maximum of 2 custom domains.", true, true},
      {refusal(500, "boom"), "Could not add hostname.", true, false},
      {refusal(400, "something_new"), "Could not add hostname.", true, false},
      {LoopbackHttpResponse::connectionReset(), "You're offline — try again later.", true, false},
  };
  // A new fixture for each answer, so that neither a notice nor a read count carries over from the
  // case before.
  for (const auto &c : cases) {
    CustomDomainsFixture f;
    f.server.route(QStringLiteral("POST"), QString::fromLatin1(kHostnames), c.answer);
    f.openDomains();
    f.typeHost(host);
    const int reads = f.listReads();
    EXPECT_EQ(f.clickAndWait(QStringLiteral("domain-add-submit")), QString::fromUtf8(c.message));
    EXPECT_EQ(f.fieldText(), c.keepsText ? host : QString()) << c.message;
    EXPECT_FALSE(f.shown("domain-add-error")) << "server answers are notices, never the field's error";
    // A reload is waited for; where none is due, nothing reads the list again within the time.
    if (c.reloads) {
      EXPECT_TRUE(f.settleUntil([&] { return f.listReads() > reads; })) << c.message;
    }
    if (!c.reloads) {
      // Proving that nothing happens needs a limited wait; 100 is used in place of the default
      // limit, since this wait runs to its end whenever the page behaves.
      EXPECT_FALSE(f.settleUntil([&] { return f.listReads() > reads; }, 100)) << c.message;
    }
    EXPECT_EQ(f.listReads() > reads, c.reloads) << c.message;
    // The form must become usable again after a failure too, including a reset connection.
    EXPECT_TRUE(f.enabled(QStringLiteral("domain-add-submit")));
  }
}

// The gate holds the server's answer back, which keeps the add in flight for as long as the test
// needs to look at the form.
TEST(CustomDomainsPage, AnAddInFlightDisablesTheFormAndASecondPressSendsNothing) {
  CustomDomainsFixture f;
  const auto gate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("POST"), QString::fromLatin1(kHostnames), okData(Json::object()).heldBy(gate));
  f.openDomains();
  f.typeHost(QStringLiteral("shop.example.com"));
  f.click("domain-add-submit");
  // The gate matters only once the request has arrived. Checking the form earlier could see it
  // before the add had begun.
  ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("POST"), QString::fromLatin1(kHostnames)) == 1; }));
  EXPECT_FALSE(f.enabled(QStringLiteral("domain-add-submit")));
  EXPECT_FALSE(f.enabled(QStringLiteral("domain-add-field")));
  QTest::keyClick(f.shown<QLineEdit>("domain-add-field"), Qt::Key_Return);
  (void)f.screen()->add();
  // The Return key and the direct call to add() go round the disabled button, so this shows that
  // add() itself refuses to run twice. The short wait gives a wrong second request time to arrive.
  EXPECT_FALSE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("POST"), QString::fromLatin1(kHostnames)) > 1; }, 60)) << "a second add while one runs";
  EXPECT_EQ(f.server.requestCount(QStringLiteral("POST"), QString::fromLatin1(kHostnames)), 1);
  gate->release();
  // Releasing the gate lets the first add finish, and finishing is what must enable the form
  // again.
  EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("domain-add-submit")); }));
}

// The host goes into the path as it is, without escaping, which is enough for the plain ASCII
// hosts used here.
QString verifyPath(const char *host) { return QString::fromLatin1(kHostnames) + QLatin1Char('/') + QString::fromLatin1(host) + QStringLiteral("/verify"); }

// Builds a successful verify answer. Keys in `more` are added after the status, so one with the
// same name replaces it.
LoopbackHttpResponse verified(const char *status, const Json &more = Json::object()) {
  Json data{{"ssl_status", status}};
  for (auto it = more.begin(); it != more.end(); ++it) data[it.key()] = it.value();
  return okData(data);
}

// A successful answer is told by its ssl_status, with proof_pending separating the two messages
// for pending_validation: the ownership record is not visible yet, or the other DNS records still
// need checking. Refusals are told by their error code.
TEST(CustomDomainsPage, EachAnswerOfAVerifyHasItsMessage) {
  const struct {
    LoopbackHttpResponse answer;
    const char *message;
    // Each answer with a status reloads the list, even "failed" and "displaced". Among the
    // refusals only the two that say another store or account holds the domain do; being told to
    // wait, or that DNS is unreachable, does not.
    bool reloads;
  } cases[] = {
      {verified("active"), "shop.example.com is verified and live.", true},
      {verified("active", {{"displaced_claims", 2}}), "shop.example.com is verified and live. 2 other pending claim(s) on it were released.", true},
      {verified("pending_validation", {{"proof_pending", true}}),
       "The ownership record isn't visible yet. DNS usually spreads within a few minutes — press Verify again in a moment.", true},
      {verified("pending_validation"), "shop.example.com is still pending validation. Check your DNS records.", true},
      {verified("failed"), "shop.example.com validation failed. Review your DNS records.", true},
      {verified("displaced"), "Another account proved DNS control of shop.example.com, so this claim was released.", true},
      {refusal(404, "hostname_not_found"), "That hostname is no longer registered.", false},
      {refusal(200, "rate_limited", {{"retry_after_seconds", 7}}), "Please wait 7s before checking again — DNS doesn't change faster than that.", false},
      {refusal(503, "dns_unreachable"), "We couldn't reach DNS just now. Nothing has changed — please try again in a moment.", false},
      {refusal(409, "hostname_wildcard_dns"),
       "A wildcard DNS record (*.shop.example.com) is answering for this domain, so the ownership record cannot prove control.", false},
      {refusal(409, "hostname_verified_elsewhere", {{"blocked_by", "example.com"}}),
       "Another account has proved they control example.com, which covers shop.example.com.", true},
      {refusal(409, "hostname_verification_required"), "We already serve shop.example.com for another store on our platform. Support has to move it.", true},
      {refusal(500, "boom"), "Could not check status.", false},
  };
  for (const auto &c : cases) {
    CustomDomainsFixture f({}, Json::array({pendingHost("shop.example.com")}));
    f.server.route(QStringLiteral("POST"), verifyPath("shop.example.com"), c.answer);
    f.openDomains();
    const int reads = f.listReads();
    EXPECT_EQ(f.clickAndWait(QStringLiteral("domain-verify-shop.example.com")), QString::fromUtf8(c.message));
    // A reload is waited for; where none is due, nothing reads the list again within the time.
    if (c.reloads) {
      EXPECT_TRUE(f.settleUntil([&] { return f.listReads() > reads; })) << c.message;
    }
    if (!c.reloads) {
      EXPECT_FALSE(f.settleUntil([&] { return f.listReads() > reads; }, 100)) << c.message;
    }
    EXPECT_EQ(f.listReads() > reads, c.reloads) << c.message;
    EXPECT_TRUE(f.enabled(QStringLiteral("domain-verify-shop.example.com")));
  }
}

// While a verify runs, its host accepts neither a second verify nor a removal. The hold is kept
// per host, so the second card stays usable.
TEST(CustomDomainsPage, AVerifyRunsOnceAndBlocksTheRemovalOfItsHost) {
  CustomDomainsFixture f({}, Json::array({pendingHost("shop.example.com"), pendingHost("b.example.com")}));
  const auto gate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("POST"), verifyPath("shop.example.com"), verified("pending_validation").heldBy(gate));
  f.openDomains();
  f.click("domain-verify-shop.example.com");
  ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("POST"), verifyPath("shop.example.com")) == 1; }));
  EXPECT_FALSE(f.enabled(QStringLiteral("domain-verify-shop.example.com")));
  EXPECT_FALSE(f.enabled(QStringLiteral("domain-remove-shop.example.com")));
  EXPECT_TRUE(f.enabled(QStringLiteral("domain-remove-b.example.com"))) << "another host is not held";
  (void)f.screen()->verify(QStringLiteral("shop.example.com"));
  (void)f.screen()->remove(QStringLiteral("shop.example.com"));
  // The calls to verify() and remove() just above bypass the disabled buttons. The wait ends early
  // on either sign that one got through: a dialog on screen or a second request.
  EXPECT_FALSE(f.settleUntil([&] {
    return f.shown("domain-remove-dialog") != nullptr || f.server.requestCount(QStringLiteral("POST"), verifyPath("shop.example.com")) > 1;
  }, 60)) << "a held host took a second action";
  EXPECT_FALSE(f.shown("domain-remove-dialog"));
  EXPECT_EQ(f.server.requestCount(QStringLiteral("POST"), verifyPath("shop.example.com")), 1);
  gate->release();
  EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("domain-verify-shop.example.com")); }));
}

TEST(CustomDomainsPage, ARemovalAsksFirstAndEachAnswerHasItsMessage) {
  // The same collection path as for an add, with the host appended; only the method tells a
  // removal apart.
  const QString path = QString::fromLatin1(kHostnames) + QStringLiteral("/shop.example.com");
  {
    CustomDomainsFixture f({}, Json::array({pendingHost("shop.example.com")}));
    f.openDomains();
    f.click("domain-remove-shop.example.com");
    ASSERT_TRUE(f.shown("domain-remove-dialog"));
    EXPECT_EQ(f.shown<QLabel>("domain-remove-text")->text(), QStringLiteral("Removing shop.example.com will make your store unreachable at that domain."));
    f.click("domain-remove-cancel");
    // Opening the dialog again also shows that cancelling left the host's remove button working.
    f.click("domain-remove-shop.example.com");
    QTest::keyClick(f.shown("domain-remove-dialog"), Qt::Key_Escape);
    // The dialog has to be gone before requests are counted, so that the dismissal has fully run
    // its course.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("domain-remove-dialog") == nullptr; }));
    EXPECT_FALSE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("DELETE"), path) > 0; }, 60)) << "cancel and a dismissal remove nothing";
    EXPECT_EQ(f.server.requestCount(QStringLiteral("DELETE"), path), 0) << "cancel and a dismissal remove nothing";
  }
  // Only the confirm button sends the request. Both upstream failures share one message, which
  // says the domain is unchanged, and both reload the list; a host the server no longer knows does
  // not.
  const struct {
    LoopbackHttpResponse answer;
    const char *message;
    bool reloads;
  } cases[] = {
      {okData(Json{{"removed", true}}), "Removed shop.example.com.", true},
      {refusal(404, "not_found"), "That hostname is no longer registered.", false},
      {refusal(502, "cf_delete_failed"),
       "Couldn't remove shop.example.com — Cloudflare didn't confirm the change, so the domain is unchanged. Please try again in a moment.", true},
      {refusal(502, "cf_api_error"),
       "Couldn't remove shop.example.com — Cloudflare didn't confirm the change, so the domain is unchanged. Please try again in a moment.", true},
      {refusal(500, "boom"), "Could not remove hostname.", false},
  };
  for (const auto &c : cases) {
    CustomDomainsFixture f({}, Json::array({pendingHost("shop.example.com")}));
    f.server.route(QStringLiteral("DELETE"), path, c.answer);
    f.openDomains();
    f.click("domain-remove-shop.example.com");
    // Read after the dialog is open and before the confirmation, so just the reads caused by the
    // removal are counted.
    const int reads = f.listReads();
    EXPECT_EQ(f.clickAndWait(QStringLiteral("domain-remove-confirm")), QString::fromUtf8(c.message));
    EXPECT_EQ(f.server.requestCount(QStringLiteral("DELETE"), path), 1);
    // A reload is waited for; where none is due, nothing reads the list again within the time.
    if (c.reloads) {
      EXPECT_TRUE(f.settleUntil([&] { return f.listReads() > reads; })) << c.message;
    }
    if (!c.reloads) {
      EXPECT_FALSE(f.settleUntil([&] { return f.listReads() > reads; }, 100)) << c.message;
    }
    EXPECT_EQ(f.listReads() > reads, c.reloads) << c.message;
  }
}

// Where the claim record shows: "top" (a required first step), "bottom" (under its caption) or "none".
QString claimPlace(CustomDomainsFixture &f, const QString &host) {
  QWidget *steps = f.shown(QStringLiteral("domain-dns-steps-") + host);
  // Kept apart from "none", so that a host with no visible steps cannot pass for one whose steps
  // lack a claim.
  if (!steps) return QStringLiteral("no steps");
  // Searches inside this host's box, because the claim rows carry no host in their names and a
  // search of the whole window could find another card's row.
  const auto visible = [&](const char *name) {
    QWidget *found = steps->findChild<QWidget *>(QString::fromLatin1(name));
    return found && found->isVisibleTo(&f.window);
  };
  // Asked first, so if both rows were visible the answer would be "top".
  if (visible("domain-claim-txt-required")) return QStringLiteral("top");
  if (visible("domain-claim-txt-bottom")) return QStringLiteral("bottom");
  return QStringLiteral("none");
}

// The claim comes only from the verify answer and not from the list, so the page has to remember
// it between checks. A later answer without a proof request lowers it from a required step to a
// captioned record but does not drop it.
TEST(CustomDomainsPage, AProofRequestPutsTheClaimOnTopUntilALaterVerifySucceeds) {
  const Json claim{{"name", "_tavro-claim.shop.example.com"}, {"value", "claim-7f3a"}};
  CustomDomainsFixture f({}, Json::array({pendingHost("shop.example.com")}));
  // The queued answers are used in order: the first verify is refused and brings the claim, the
  // second succeeds and carries no claim of its own.
  f.server.enqueue(QStringLiteral("POST"), verifyPath("shop.example.com"),
                   {refusal(409, "hostname_dns_proof_required", {{"claim_txt", claim}}), verified("pending_validation")});
  f.openDomains();
  EXPECT_EQ(claimPlace(f, QStringLiteral("shop.example.com")), QStringLiteral("none"));
  EXPECT_TRUE(f.clickAndWait(QStringLiteral("domain-verify-shop.example.com")).startsWith(QStringLiteral("Another account is also claiming shop.example.com")));
  EXPECT_EQ(claimPlace(f, QStringLiteral("shop.example.com")), QStringLiteral("top"));
  EXPECT_TRUE(f.texts(QStringLiteral("domain-claim-txt-required")).contains(QStringLiteral("claim-7f3a")));
  f.clickAndWait(QStringLiteral("domain-verify-shop.example.com"));
  EXPECT_EQ(claimPlace(f, QStringLiteral("shop.example.com")), QStringLiteral("bottom")) << "the record stays in view, under its caption";
}

// A displaced host brings its claim in the list entry, so the record is on top before any verify
// is pressed.
TEST(CustomDomainsPage, ADisplacedHostShowsItsClaimOnTopAndALiveOneIsToldNothingChanged) {
  const Json claim{{"name", "_tavro-claim.b.example.com"}, {"value", "claim-b"}};
  CustomDomainsFixture f({}, Json::array({pendingHost("a.example.com", {{"ssl_status", "active"}}),
                                          pendingHost("b.example.com", {{"ssl_status", "displaced"}, {"claim_txt", claim}})}));
  // The same code as in the test before, but with ssl_status "active". That makes the page say the
  // domain is still live instead of telling the user that another account is claiming it.
  f.server.route(QStringLiteral("POST"), verifyPath("a.example.com"), refusal(409, "hostname_dns_proof_required", {{"ssl_status", "active"}}));
  f.openDomains();
  ASSERT_TRUE(f.shown("domain-displaced-b.example.com"));
  EXPECT_EQ(claimPlace(f, QStringLiteral("b.example.com")), QStringLiteral("top"));
  EXPECT_FALSE(f.shown("domain-dns-steps-a.example.com")) << "a live host has no steps";
  EXPECT_EQ(f.clickAndWait(QStringLiteral("domain-verify-a.example.com")),
            QStringLiteral("We couldn't confirm control of a.example.com just now. Your domain is still live and serving — nothing has changed."));
}

TEST(CustomDomainsPage, ExpiryNoticesShowOnlyOnHostsThatAreNotConnected) {
  CustomDomainsFixture f;
  // Taken from the fixture's clock, so that an expiry of exactly `now` is due for the page as
  // well.
  const qint64 now = f.clock.nowUtc().toSecsSinceEpoch();
  // Served before the page opens, so the first read already has these hosts. 86400 * 3 seconds
  // puts the second expiry three days ahead, which gives the dated form. The active and displaced
  // hosts have an expiry that is due, so it is their status that keeps the notice away.
  f.serve(Json::array({pendingHost("a.example.com", {{"expires_at", now}}), pendingHost("b.example.com", {{"expires_at", now + 86400 * 3}}),
                       pendingHost("c.example.com", {{"ssl_status", "active"}, {"expires_at", now}}),
                       pendingHost("d.example.com", {{"ssl_status", "displaced"}, {"expires_at", now}})}));
  f.openDomains();
  EXPECT_EQ(f.shown<QLabel>("domain-expiry-a.example.com")->text(),
            QStringLiteral("Not connected yet — will be removed shortly unless you finish the DNS setup."));
  // Only the start is compared, because the date that follows depends on the fixture's clock.
  EXPECT_TRUE(f.shown<QLabel>("domain-expiry-b.example.com")->text().startsWith(QStringLiteral("Not connected yet — removed on ")));
  EXPECT_FALSE(f.shown("domain-expiry-c.example.com"));
  EXPECT_FALSE(f.shown("domain-expiry-d.example.com"));
}

// The registrable domain is one label plus the public suffix, which may itself have two labels.
// For shop.example.com.bd that is example.com.bd, leaving "shop"; taking just the last two labels
// would give "shop.example". Where nothing is left in front, as for example.com, co.uk or
// localhost, the name is "@".
TEST(DomainDnsStepsRules, TheRecordNameIsWhatComesBeforeTheRegistrableDomain) {
  const struct {
    const char *host;
    const char *name;
  } cases[] = {{"example.com.bd", "@"},      {"shop.example.com.bd", "shop"}, {"example.com", "@"},  {"shop.example.com", "shop"},
               {"a.b.c.example.com", "a.b.c"}, {"co.uk", "@"},                  {"www.shop.co.uk", "www"}, {"localhost", "@"}};
  for (const auto &c : cases) EXPECT_EQ(dnsRecordNameFor(QString::fromLatin1(c.host)), QString::fromLatin1(c.name)) << c.host;
}

// One host is a registrable domain with its own target, the other a subdomain without one, so that
// both forms of the record name and both sources of the target are covered.
TEST(CustomDomainsPage, TheStepsShowTheRecordAndCopyExactValues) {
  CustomDomainsFixture f({}, Json::array({pendingHost("example.com.bd", {{"cname_target", "edge.shanti.example.net"}}), pendingHost("shop.example.com")}));
  f.openDomains();
  QWidget *bare = f.shown("domain-dns-steps-example.com.bd");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("domain-value-record-name"))->text(), QStringLiteral("@"));
  EXPECT_TRUE(bare->findChild<QWidget *>(QStringLiteral("domain-dns-bare-note")));
  EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("domain-value-record-target"))->text(), QStringLiteral("edge.shanti.example.net"));
  EXPECT_FALSE(bare->findChild<QWidget *>(QStringLiteral("domain-copy-domain-record-table-type"))) << "the Type row has no copy button";
  QWidget *sub = f.shown("domain-dns-steps-shop.example.com");
  EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("domain-value-record-name"))->text(), QStringLiteral("shop"));
  EXPECT_FALSE(sub->findChild<QWidget *>(QStringLiteral("domain-dns-bare-note")));
  // The default workspace has the slug "shanti" in the pharmacy vertical, hence this suffix.
  EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("domain-value-record-target"))->text(), QStringLiteral("shanti") + kPharmacySuffix)
      << "without a target of its own the record points at the canonical URL";

  // Cleared first, so that text left from an earlier copy cannot satisfy the check below.
  QGuiApplication::clipboard()->clear();
  auto *copy = bare->findChild<QWidget *>(QStringLiteral("domain-copy-record-target"));
  ASSERT_TRUE(copy);
  // Hides a notice that may still be up, so that the one waited for comes from this click.
  AppSnackBarMessenger::of(&f.window).hideCurrent();
  QTest::mouseClick(copy, Qt::LeftButton);
  f.settleUntil([&] { return !f.snack().isEmpty(); });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("edge.shanti.example.net"));
  EXPECT_EQ(f.snack(), QStringLiteral("Copied"));
}

// The records come from the verify answer alone. A row needs a complete pair, so a TXT name
// without its value shows neither a row nor the caption, and stub mode alone shows its note
// without the caption.
TEST(CustomDomainsPage, ValidationRecordsShowOnlyWhatTheLastCheckReturned) {
  const struct {
    const char *name;
    Json validation;
    bool caption;
    // The number in a row's name is the index of its record. One record with both a TXT and an
    // HTTP part therefore gives two rows that both end in 0.
    QStringList rows;
    bool stub;
  } cases[] = {
      {"a TXT name without value", Json{{"ssl_validation_records", Json::array({Json{{"txt_name", "_acme"}}})}}, false, {}, false},
      {"stub mode alone", Json{{"stub_mode", true}}, false, {}, true},
      {"an ownership record", Json{{"ownership_verification", {{"name", "_cf.shop"}, {"value", "own-1"}}}}, true, {QStringLiteral("domain-dns-ownership-txt")}, false},
      {"TXT and HTTP records",
       Json{{"ssl_validation_records", Json::array({Json{{"txt_name", "_acme"}, {"txt_value", "t1"}, {"http_url", "http://x/.well-known/a"}, {"http_body", "b1"}}})}},
       true, {QStringLiteral("domain-dns-ssl-txt-0"), QStringLiteral("domain-dns-ssl-http-0")}, false},
  };
  for (const auto &c : cases) {
    // A failed host with an upstream id, and with no validation data in the list entry, so
    // whatever rows appear must come from the check.
    CustomDomainsFixture f({}, Json::array({Json{{"hostname", "shop.example.com"}, {"ssl_status", "failed"}, {"cf_hostname_id", "cf_1"}}}));
    f.server.route(QStringLiteral("POST"), verifyPath("shop.example.com"), verified("failed", {{"validation", c.validation}}));
    f.openDomains();
    f.clickAndWait(QStringLiteral("domain-verify-shop.example.com"));
    // Looked up after the verify, so that it is the box drawn with the answer.
    QWidget *steps = f.shown("domain-dns-steps-shop.example.com");
    ASSERT_TRUE(steps) << c.name;
    const auto visible = [&](const QString &key) {
      QWidget *found = steps->findChild<QWidget *>(key);
      return found && found->isVisibleTo(&f.window);
    };
    EXPECT_EQ(visible(QStringLiteral("domain-dns-advanced-caption")), c.caption) << c.name;
    EXPECT_EQ(visible(QStringLiteral("domain-dns-stub-note")), c.stub) << c.name;
    for (const QString &row : c.rows) EXPECT_TRUE(visible(row)) << c.name << " " << row.toStdString();
    // The failed note closes the box, under everything else.
    auto *column = qobject_cast<QVBoxLayout *>(steps->layout());
    ASSERT_TRUE(column);
    // The last layout item must be the note itself. A stretch added to the end of the box would
    // become the last item and has no widget to ask for a name.
    EXPECT_EQ(column->itemAt(column->count() - 1)->widget()->objectName(), QStringLiteral("domain-dns-failed-note")) << c.name;
  }
}

// The add form outlives the page's rebuilds; a language switch tells its texts again and keeps what was typed.
TEST(CustomDomainsPage, ALanguageSwitchRetellsTheAddFormAndKeepsTheTypedHost) {
  // Puts the application locale back when the test ends, also when an ASSERT leaves it early. It
  // is declared before the fixture and so destroyed after it: the page is gone by the time the
  // locale changes back.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  CustomDomainsFixture f;
  f.openDomains();
  f.typeHost(QStringLiteral("shop.example.com"));
  setAppLocale(localeOf(AppLanguage::bn));
  f.settle();
  // The form is given new texts in place; rebuilding it from nothing would lose this unsent host.
  EXPECT_EQ(f.fieldText(), QStringLiteral("shop.example.com"));
  auto *add = f.shown<QPushButton>("domain-add-submit");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), QStringLiteral("যোগ করুন"));
  EXPECT_EQ(f.shown<QLineEdit>("domain-add-field")->accessibleName(), QStringLiteral("কাস্টম ডোমেইন যোগ করুন"));
  QStringList shown;
  // Collects all labels in the form, because the heading is looked for by its text and not by an
  // object name. The joined list is printed if it is missing.
  for (const QLabel *label : f.shown("domain-add-form")->findChildren<QLabel *>()) shown.append(label->text());
  EXPECT_TRUE(shown.contains(QStringLiteral("কাস্টম ডোমেইন যোগ করুন"))) << shown.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace tavro::settings_test
