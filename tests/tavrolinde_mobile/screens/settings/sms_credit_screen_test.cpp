// The SMS credit page in the real window over a loopback server: who may open it, the balance card's
// boxes and lines, the summary's failures, a test send with each answer, and buying a pack up to the
// payment page in the browser (the launcher answering yes, no or throwing).
#include "tests/tavrolinde_mobile/screens/settings/sms_pages_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/sms_credit_screen_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/loopback_api_client.h"

#include <gtest/gtest.h>

#include <stdexcept>


namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Builds the fixture's setup for one user. A null optional means nobody is signed in, which
// differs from a default SettingsUser.
SettingsSetup as(std::optional<SettingsUser> user, bool bengali = false) {
  SettingsSetup setup;
  setup.user = std::move(user);
  setup.bengali = bengali;
  return setup;
}

SettingsUser role(const char *name) {
  SettingsUser user;
  user.role = QString::fromLatin1(name);
  return user;
}

TEST(SmsCreditPage, CashiersViewersAndNobodyAreTurnedAwayWithoutARequest) {
  // Shared by the page opened through its route and the one built by hand. An ASSERT inside leaves
  // only this lambda, not the test.
  const auto expectRefused = [](SmsPagesFixture &f) {
    auto *gate = f.shown<EmptyState>(QStringLiteral("sms-credit-not-allowed"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->setup().title, QStringLiteral("Not allowed"));
    EXPECT_EQ(gate->setup().message, QStringLiteral("Ask an owner or admin for access."));
    EXPECT_EQ(gate->actionButton(), nullptr);
    EXPECT_EQ(f.shown(QStringLiteral("sms-credit-refresh")), nullptr);
    // F5 reloads the page for an allowed user, so pressing it here shows that the role is checked
    // on refresh as well as on opening.
    QTest::keyClick(f.shown(QStringLiteral("sms-credit-page")), Qt::Key_F5);
    // A request that should not happen needs time to show up: the wait is expected to run out
    // after its limit with the condition still false.
    EXPECT_FALSE(f.settleUntil([&] { return f.count("GET", "/api/sms/summary") > 0; }, 100)) << "a refused role loaded";
    EXPECT_EQ(f.count("GET", "/api/sms/summary"), 0);
  };
  for (const char *refused : {"cashier", "viewer"}) {
    SCOPED_TRACE(refused);
    SmsPagesFixture f(as(role(refused)));
    f.openPage("/home/settings/sms-credit", QStringLiteral("sms-credit-not-allowed"));
    expectRefused(f);
  }
  SmsPagesFixture f(as(std::nullopt));
  // With nobody signed in the screen is built directly on the fixture's window instead of being
  // reached through its route, which tests the screen's own check.
  auto *page = new SmsCreditScreen(f.container, nullptr, &f.window);
  page->resize(800, 600);
  page->show();
  f.settle(60);
  expectRefused(f);
  // Deleted here, while the fixture's container it was given still exists. Qt takes it off its
  // parent's list, so the window does not delete it again.
  delete page;
}

TEST(SmsCreditPage, APharmacistSeesTheBalanceAndTestCardsButNoBuyCard) {
  SmsPagesFixture f(as(role("pharmacist")));
  f.openCredit();
  EXPECT_NE(f.shown(QStringLiteral("sms-credit-balance-card")), nullptr);
  EXPECT_NE(f.shown(QStringLiteral("sms-credit-test-card")), nullptr);
  EXPECT_EQ(f.shown(QStringLiteral("sms-credit-buy-card")), nullptr);
  EXPECT_EQ(f.shown(QStringLiteral("sms-credit-topup-toggle")), nullptr);
  // The default user is the contrast: with the same summary the top-up toggle is there, so its
  // absence above comes from the role.
  SmsPagesFixture owner;
  owner.openCredit();
  EXPECT_NE(owner.shown(QStringLiteral("sms-credit-topup-toggle")), nullptr);
}

TEST(SmsCreditPage, TheBalanceCardShowsItsBoxesBadgeAndLines) {
  // A null text means that the box or line must be missing. The threshold is inclusive: with 5, a
  // balance of 5 is low and 6 is not. Zero gives the empty box, while -2 gives the low one even
  // with a threshold of 0.
  struct Case {
    Json summary;
    const char *box;       // "empty", "low" or none
    const char *lowText;
    const char *badge;
    const char *allowance;
    const char *trial;
  } cases[] = {
      {smsSummaryJson({{"balance", 0}}), "empty", nullptr, "Live", nullptr, nullptr},
      {smsSummaryJson({{"balance", 5}, {"low_credit_threshold", 5}}), "low", "Balance is low (5) — top up soon.", "Live", nullptr, nullptr},
      {smsSummaryJson({{"balance", 6}, {"low_credit_threshold", 5}}), nullptr, nullptr, "Live", nullptr, nullptr},
      {smsSummaryJson({{"balance", 3}, {"low_credit_threshold", 0}}), nullptr, nullptr, "Live", nullptr, nullptr},
      {smsSummaryJson({{"balance", -2}, {"low_credit_threshold", 0}}), "low", "Balance is low (-2) — top up soon.", "Live", nullptr, nullptr},
      {smsSummaryJson({{"simulated", true}, {"gateway_configured", true}}), nullptr, nullptr, "Simulated", nullptr, nullptr},
      {smsSummaryJson({{"gateway_configured", false}, {"monthly_allowance", 300}, {"trial_credits", 50}}), nullptr, nullptr, "Not configured",
       "You get 300 credits included every month.", "Includes 50 trial credits."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.summary.dump());
    SmsPagesFixture f;
    // Served before the page opens, because opening it is what reads the summary.
    f.serveSummary(c.summary);
    f.openCredit();
    // The comparison is on both sides: a box that should be missing fails when shown. Wrapping in
    // std::string compares the text and not the pointers, and the null test before it keeps a null
    // from reaching the constructor.
    EXPECT_EQ(f.shown(QStringLiteral("sms-credit-empty-box")) != nullptr, c.box && std::string(c.box) == "empty");
    EXPECT_EQ(f.shown(QStringLiteral("sms-credit-low-box")) != nullptr, c.box && std::string(c.box) == "low");
    if (c.lowText) {
      EXPECT_EQ(f.text(QStringLiteral("sms-credit-low-box-text")), QString::fromUtf8(c.lowText));
    }
    if (c.box && std::string(c.box) == "empty") {
      EXPECT_EQ(f.text(QStringLiteral("sms-credit-empty-box-text")), QStringLiteral("No SMS credits left — sends will fail."));
    }
    // The badge depends on two flags: simulated wins even when the gateway is configured, and
    // without a gateway the badge says so.
    EXPECT_EQ(f.text(QStringLiteral("sms-credit-status-badge")), QString::fromLatin1(c.badge));
    // A line that is not shown reads as empty text, so one comparison covers both its absence and
    // its wording.
    EXPECT_EQ(f.text(QStringLiteral("sms-credit-allowance")), c.allowance ? QString::fromUtf8(c.allowance) : QString());
    EXPECT_EQ(f.text(QStringLiteral("sms-credit-trial")), c.trial ? QString::fromUtf8(c.trial) : QString());
  }
  SmsPagesFixture bn(as(SettingsUser{}, true));
  // 1500 is used for both numbers because it needs a group separator, which shows that Bengali
  // digits and grouping reach the balance and the sentence alike.
  bn.serveSummary(smsSummaryJson({{"balance", 1500}, {"trial_credits", 1500}}));
  bn.openCredit();
  EXPECT_EQ(bn.text(QStringLiteral("sms-credit-balance")), QStringLiteral("১,৫০০"));
  EXPECT_EQ(bn.text(QStringLiteral("sms-credit-trial")), QStringLiteral("১,৫০০ ট্রায়াল ক্রেডিট অন্তর্ভুক্ত।"));
}

TEST(SmsCreditPage, EachSummaryFailureHasItsPanelAndRetryWhereItHelps) {
  // Only the 403 has no retry: the role stays refused however often the page asks. A lost session,
  // a lost connection and a server error may pass.
  struct Case {
    LoopbackHttpResponse answer;
    const char *title;
    bool retry;
  } cases[] = {{smsRefusal(403, "forbidden"), "Not allowed", false},
               {smsRefusal(401, "unauthenticated"), "Session expired", true},
               {LoopbackHttpResponse::connectionReset(), "You are offline", true},
               {LoopbackHttpResponse::json(500, Json{{"ok", false}}), "Could not load", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    SmsPagesFixture f;
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), c.answer);
    // Waits for the error panel in place of the usual body, which does not appear after a failed
    // summary.
    f.openCredit(QStringLiteral("sms-credit-error-panel"));
    auto *panel = f.shown<EmptyState>(QStringLiteral("sms-credit-error-panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->setup().title, QString::fromLatin1(c.title));
    EXPECT_EQ(f.shown(QStringLiteral("sms-credit-retry")) != nullptr, c.retry);
    if (!c.retry) continue;
    // The route must answer well before the click, since the retry sends its request at once.
    f.serveSummary(smsSummaryJson());
    f.click("sms-credit-retry");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-body")) != nullptr; }));
  }
}

TEST(SmsCreditPage, ATestSendNeedsANumberAndTellsHowItWent) {
  SmsPagesFixture f;
  f.openCredit();
  // Spaces alone count as no number: the page answers by itself and nothing reaches the server.
  f.type("sms-credit-test-phone", QStringLiteral("   "));
  f.click("sms-credit-send-button");
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-send-feedback")), QStringLiteral("Enter a phone number"));
  EXPECT_EQ(f.count("POST", "/api/sms/send"), 0);

  // The cases run in order on one page and share its balance: the second sets 41, and the two
  // failures after it carry none, so 41 has to stay.
  struct Case {
    LoopbackHttpResponse answer;
    const char *feedback;
    const char *balance;
    bool cleared;
  } cases[] = {
      {okData(Json{{"id", "m1"}, {"status", "log_only"}, {"balance", 1500}}), "Logged only — no credit was charged.", "1,500", true},
      {okData(Json{{"id", "m2"}, {"status", "sent"}, {"balance", 41}}), "Sent. Balance: 41", "41", true},
      {smsRefusal(422, "invalid_recipient"), "Enter a valid Bangladeshi phone number.", "41", false},
      {LoopbackHttpResponse::json(500, Json{{"ok", false}}), "Could not send. Please try again.", "41", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.feedback);
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), c.answer);
    // A failed send keeps the number in the field, so without clearing it the fourth case would
    // type after the third's number.
    f.shown<QLineEdit>("sms-credit-test-phone")->clear();
    f.type("sms-credit-test-phone", QStringLiteral(" 01711000000 "));
    // Return in the field sends like the button, which the blank case above has used.
    QTest::keyClick(f.shown<QLineEdit>("sms-credit-test-phone"), Qt::Key_Return);
    // The four feedback texts differ, so the wait cannot be met by the line left from the case
    // before.
    ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-send-feedback")) == QString::fromUtf8(c.feedback); }));
    EXPECT_EQ(f.text(QStringLiteral("sms-credit-balance")), QString::fromLatin1(c.balance));
    // A send that went through empties the field; a failure keeps the number so the user can
    // correct it or try again.
    EXPECT_EQ(f.text(QStringLiteral("sms-credit-test-phone")).isEmpty(), c.cleared);
  }
  const QString brand = f.container.read(brandNameProvider);
  ASSERT_FALSE(brand.isEmpty());
  // The whole body is compared, so an extra field fails too. The number was typed with spaces
  // around it and arrives without them.
  EXPECT_EQ(f.lastBody("POST", "/api/sms/send"),
            (Json{{"to", "01711000000"}, {"body", ("A test SMS from " + brand + ".").toStdString()}, {"kind", "test"}}));
}

TEST(SmsCreditPage, NoCreditShowsTheBalanceFromTheRefusalAndOpensThePickerForAnOwner) {
  for (const char *who : {"owner", "pharmacist"}) {
    // Two refusal codes with the same meaning for the page, each tried for a role that may buy and
    // one that may not.
    for (const char *code : {"sms_no_credit", "quota_exceeded"}) {
      SCOPED_TRACE(std::string(who) + " " + code);
      SmsPagesFixture f(as(role(who)));
      // The refusal carries a balance of its own, and the page must take it over without reading
      // the summary again.
      f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), smsRefusal(402, code, Json{{"balance", 0}}));
      f.openCredit();
      f.type("sms-credit-test-phone", QStringLiteral("01711000000"));
      f.click("sms-credit-send-button");
      ASSERT_TRUE(f.settleUntil([&] {
        return f.text(QStringLiteral("sms-credit-send-feedback")) == QStringLiteral("No SMS credits left — buy a pack to continue.");
      }));
      EXPECT_EQ(f.text(QStringLiteral("sms-credit-balance")), QStringLiteral("0"));
      EXPECT_NE(f.shown(QStringLiteral("sms-credit-empty-box")), nullptr);
      const bool owner = std::string(who) == "owner";
      // For an owner the picker opens by itself and loads the packs, so there is something to wait
      // for; a pharmacist gets the message alone.
      if (owner) {
        ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-pack-sms_500")) != nullptr; }));
      }
      EXPECT_EQ(f.shown(QStringLiteral("sms-credit-picker")) != nullptr, owner);
      // One request for the owner's picker and none for the pharmacist, who cannot buy.
      EXPECT_EQ(f.count("GET", "/api/sms/packs"), owner ? 1 : 0);
    }
  }
}

TEST(SmsCreditPage, ARefreshShowsTheNewSummarysBalanceOverALearntOne) {
  SmsPagesFixture f;
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), okData(Json{{"status", "sent"}, {"balance", 41}}));
  f.openCredit();
  // Remembered to tell an updated body from a rebuilt one, which would lose the feedback line and
  // the field's text.
  QWidget *body = f.shown(QStringLiteral("sms-credit-body"));
  f.type("sms-credit-test-phone", QStringLiteral("01711000000"));
  f.click("sms-credit-send-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-balance")) == QStringLiteral("41"); }));
  // The balance learnt from the send is 41; the newer summary says 2500 and must win, otherwise
  // the page would go on showing the old figure after a refresh.
  f.serveSummary(smsSummaryJson({{"balance", 2500}}));
  // Pressed in the text field, so the shortcut has to work while the user is typing there.
  QTest::keyClick(f.shown(QStringLiteral("sms-credit-test-phone")), Qt::Key_F5);
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-balance")) == QStringLiteral("2,500"); }));
  // The same body: the feedback line stays.
  EXPECT_EQ(f.shown(QStringLiteral("sms-credit-body")), body);
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-send-feedback")), QStringLiteral("Sent. Balance: 41"));
  // One read on opening and one for F5; the send itself caused none.
  EXPECT_EQ(f.count("GET", "/api/sms/summary"), 2);
}

TEST(SmsCreditPage, ALanguageSwitchedMidwayKeepsThePickerOpenAndTellsTheLastSendsOutcomeAgain) {
  SmsPagesFixture f;
  f.openCredit();
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), okData(Json{{"id", "m1"}, {"status", "sent"}, {"balance", 41}}));
  f.type("sms-credit-test-phone", QStringLiteral("01711000000"));
  f.click("sms-credit-send-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-send-feedback")) == QStringLiteral("Sent. Balance: 41"); }));
  f.click("sms-credit-topup-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-pack-sms_1000")) != nullptr; }));
  // Changing the window's locale switches the language while the page is open, with a finished
  // send and an open picker on it.
  f.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  // The line is worded anew from the remembered outcome, digits included: a stored English
  // sentence could not become this one.
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-send-feedback")) == QStringLiteral("পাঠানো হয়েছে। ব্যালেন্স: ৪১"); }));
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-balance")), QStringLiteral("৪১"));
  // Waits because the rows are laid out again in the new language.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-pack-sms_500")) != nullptr; }));
  QStringList texts;
  for (QLabel *label : f.shown(QStringLiteral("sms-credit-pack-sms_500"))->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("৫০০ ক্রেডিট")));
  EXPECT_TRUE(f.enabled(QStringLiteral("sms-credit-buy-button")));
  // The packs are not asked for again.
  EXPECT_EQ(f.count("GET", "/api/sms/packs"), 1);
}

TEST(SmsCreditPage, TheTopUpToggleFetchesOnceAndSelectsTheFirstPack) {
  SmsPagesFixture f;
  f.openCredit();
  f.click("sms-credit-topup-toggle");
  // Waiting for the second pack means that the first is there too, so its row can be used right
  // after.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-pack-sms_1000")) != nullptr; }));
  QWidget *row = f.shown(QStringLiteral("sms-credit-pack-sms_500"));
  QStringList texts;
  for (QLabel *label : row->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("500 credits")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Tk 250.00")));
  // No row was clicked: the button is enabled because the first pack is selected as soon as the
  // list arrives.
  EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  f.click("sms-credit-topup-toggle");
  EXPECT_EQ(f.shown(QStringLiteral("sms-credit-picker")), nullptr);
  f.click("sms-credit-topup-toggle");
  // Checked without a wait, since the rows come from the list already fetched; a new request would
  // show in the count below.
  EXPECT_NE(f.shown(QStringLiteral("sms-credit-pack-sms_500")), nullptr);
  EXPECT_EQ(f.count("GET", "/api/sms/packs"), 1);

  SmsPagesFixture empty;
  empty.servePacks(Json::array());
  // An answer with no packs is a valid one: it gets its own text and no buy button, as there is
  // nothing to select.
  empty.openCredit();
  empty.click("sms-credit-topup-toggle");
  ASSERT_TRUE(empty.settleUntil([&] { return empty.shown(QStringLiteral("sms-credit-packs-empty")) != nullptr; }));
  EXPECT_EQ(empty.text(QStringLiteral("sms-credit-packs-empty")), QStringLiteral("No top-up packs available."));
  EXPECT_EQ(empty.shown(QStringLiteral("sms-credit-buy-button")), nullptr);

  SmsPagesFixture failed;
  // Queued for a single request: the first fetch fails, and the next one is answered with the
  // fixture's usual packs.
  failed.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sms/packs"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  failed.openCredit();
  failed.click("sms-credit-topup-toggle");
  ASSERT_TRUE(failed.settleUntil([&] { return failed.text(QStringLiteral("sms-credit-pack-message")) == QStringLiteral("Could not load top-up packs"); }));
  // Closes the picker and the next click opens it. Opening after a failure fetches again, hence
  // two requests, while a list once loaded is kept.
  failed.click("sms-credit-topup-toggle");
  failed.click("sms-credit-topup-toggle");
  ASSERT_TRUE(failed.settleUntil([&] { return failed.shown(QStringLiteral("sms-credit-pack-sms_500")) != nullptr; }));
  EXPECT_EQ(failed.count("GET", "/api/sms/packs"), 2);
}

TEST(SmsCreditPage, TopUpRefusalsSetThePackMessage) {
  // A 200 answer can fail as well: an empty gateway_url gives the same message as a refusal code
  // the page does not treat specially.
  struct Case {
    LoopbackHttpResponse answer;
    const char *message;
  } cases[] = {{smsRefusal(422, "sslcommerz_not_configured"), "Online payment is not enabled yet."},
               {smsRefusal(422, "billing_pay_unavailable"), "Online payment is not enabled yet."},
               {okData(Json{{"gateway_url", ""}}), "Could not start payment. Please try again."},
               {smsRefusal(422, "pack_sold_out"), "Could not start payment. Please try again."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    SmsPagesFixture f;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), c.answer);
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
    // Picks the second pack instead of the one selected at the start, so the request body below
    // proves that the click counted.
    f.click("sms-credit-pack-sms_1000");
    f.click("sms-credit-buy-button");
    ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-pack-message")) == QString::fromUtf8(c.message); }));
    EXPECT_EQ(f.lastBody("POST", "/api/sms/topup"), (Json{{"pack", "sms_1000"}}));
    // The picker lays out a new button with the message; Qt shows it a turn later.
    EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
    // After a refusal no browser may open.
    EXPECT_TRUE(f.browser->launched.isEmpty());
  }
}

TEST(SmsCreditPage, AnUnknownPackClearsTheListUntilThePickerOpensAgain) {
  SmsPagesFixture f;
  // The server no longer knows the pack, so the list on the page is out of date and must not be
  // offered again.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), smsRefusal(422, "unknown_pack"));
  f.openCredit();
  f.click("sms-credit-topup-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  f.click("sms-credit-pack-sms_1000");
  f.click("sms-credit-buy-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-pack-message")) == QStringLiteral("The pack list changed — please try again."); }));
  EXPECT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-packs-empty")) != nullptr; }));
  // With the list emptied there is no selection, and so nothing to buy until the packs are fetched
  // anew.
  EXPECT_EQ(f.shown(QStringLiteral("sms-credit-buy-button")), nullptr);
  f.servePacks(Json::array({Json{{"id", "sms_2000"}, {"credits", 2000}, {"price_minor", 80000}}}));
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", "https://pay.example.com/s/9"}}));
  // The first click closes the picker, the second opens it and fetches, because the emptied list
  // does not count as loaded.
  f.click("sms-credit-topup-toggle");
  f.click("sms-credit-topup-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  EXPECT_EQ(f.count("GET", "/api/sms/packs"), 2);
  // Bought without clicking a row: sms_2000 is first in the new list and selected by itself. The
  // old choice of sms_1000 must not be sent.
  f.click("sms-credit-buy-button");
  ASSERT_TRUE(f.settleUntil([&] { return !f.browser->launched.isEmpty(); }));
  EXPECT_EQ(f.lastBody("POST", "/api/sms/topup"), (Json{{"pack", "sms_2000"}}));
}

TEST(SmsCreditPage, OnlyAWellFormedWebAddressReachesTheLauncher) {
  // One text that is no address and two with a scheme other than the web's. The server's answer is
  // a success in all three, so the refusal is the page's own.
  for (const char *address : {"not a url", "file:///x", "javascript:alert(1)"}) {
    SCOPED_TRACE(address);
    SmsPagesFixture f;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", address}}));
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
    EXPECT_EQ(f.clickAndWaitForSnack(QStringLiteral("sms-credit-buy-button")), QStringLiteral("Invalid payment link"));
    EXPECT_TRUE(f.browser->launched.isEmpty());
    // The attempt has ended, so the button must come back for another try.
    EXPECT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  }
}

TEST(SmsCreditPage, ThePaymentPageOpensInTheBrowserOrTheFailureIsLogged) {
  const QString address = QStringLiteral("https://pay.example.com/s/1?t=abc");
  {
    // Declared before the fixture, so it is destroyed after it and still collects what is reported
    // while the window closes.
    ReportedErrors reported;
    SmsPagesFixture f;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", address.toStdString()}}));
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
    EXPECT_EQ(f.clickAndWaitForSnack(QStringLiteral("sms-credit-buy-button")), QStringLiteral("Complete the payment in your browser, then pull to refresh."));
    // The address arrives whole, with its query part unchanged.
    EXPECT_EQ(f.browser->launched, QList<QUrl>{QUrl(address)});
    EXPECT_TRUE(reported.reports.isEmpty());
    // The balance is not read again until the user refreshes.
    EXPECT_EQ(f.count("GET", "/api/sms/summary"), 1);
  }
  {
    ReportedErrors reported;
    SmsPagesFixture f;
    // The launcher answers no without throwing; the user is told, and the failure is reported
    // once.
    f.browser->opens = false;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", address.toStdString()}}));
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
    EXPECT_EQ(f.clickAndWaitForSnack(QStringLiteral("sms-credit-buy-button")), QStringLiteral("Could not open the payment page"));
    // An ASSERT, because the next line reads the first report and an empty list would have none.
    ASSERT_EQ(reported.reports.size(), 1);
    EXPECT_EQ(reported.reports[0].text, QStringLiteral("launchUrl returned false\n[context: launch_url_failed:sms_topup]"));
  }
}

TEST(SmsCreditPage, AThrowingLauncherIsLoggedAndTold) {
  ReportedErrors reported;
  SmsPagesFixture f;
  f.browser->throws = true;  // fails the way a broken system handler does
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", "https://pay.example.com/s/2"}}));
  f.openCredit();
  f.click("sms-credit-topup-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  EXPECT_EQ(f.clickAndWaitForSnack(QStringLiteral("sms-credit-buy-button")), QStringLiteral("Could not open the payment page"));
  // The launcher was asked once; the page does not try again by itself after the exception.
  EXPECT_EQ(f.browser->launched.size(), 1);
  ASSERT_EQ(reported.reports.size(), 1);
  // Only the ends are compared: the exception's own text comes first and the context last, and
  // what stands between them is left open.
  EXPECT_TRUE(reported.reports[0].text.startsWith(QStringLiteral("no handler for the payment page")));
  EXPECT_TRUE(reported.reports[0].text.endsWith(QStringLiteral("[context: launch_url_failed:sms_topup]")));
}

TEST(SmsCreditPage, ASecondTapWhileBuyingSendsNothingAndLeavingShowsNothing) {
  SmsPagesFixture f;
  const auto gate = LoopbackHttpGate::create();
  // The answer is held until the gate is released, which keeps the purchase running for as long as
  // the test needs.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), okData(Json{{"gateway_url", "https://pay.example.com/s/3"}}).heldBy(gate));
  f.openCredit();
  f.click("sms-credit-topup-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled(QStringLiteral("sms-credit-buy-button")); }));
  f.click("sms-credit-buy-button");
  // Waits until the request has reached the server, so that the taps below fall within the
  // purchase and not before it.
  ASSERT_TRUE(f.settleUntil([&] { return f.count("POST", "/api/sms/topup") == 1; }));
  EXPECT_FALSE(f.enabled(QStringLiteral("sms-credit-buy-button")));
  f.click("sms-credit-pack-sms_1000");  // rows ignore taps while buying
  // Calls the button's click slot by name. Qt's click() does nothing on a disabled button, so no
  // second request may follow.
  QMetaObject::invokeMethod(f.shown<QPushButton>("sms-credit-buy-button"), "click");
  EXPECT_FALSE(f.settleUntil([&] { return f.count("POST", "/api/sms/topup") > 1; }, 60)) << "a second top-up while one runs";
  EXPECT_EQ(f.count("POST", "/api/sms/topup"), 1);
  f.router().pop();
  // pop() leaves the page to a deferred deletion. It is carried out here so that the answer finds
  // the page really gone, not just hidden.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f.settle(60);
  gate->release();
  // The late answer has a good address, so a page that went on would open the browser or show a
  // message within this time.
  EXPECT_FALSE(f.settleUntil([&] { return !f.snack().isEmpty() || !f.browser->launched.isEmpty(); }, 200)) << "the closed page went on";
  EXPECT_TRUE(f.snack().isEmpty());
  EXPECT_TRUE(f.browser->launched.isEmpty());
}

// Against the API stand-in's books: the test send's one answer is lost after the message went; the page says
// the outcome is unknown and keeps the number; Send pressed again goes under the first key and is answered
// from the server's record: one message, one credit.
TEST(SmsCreditPageStandin, ATestSendPressedAgainAfterALostAnswerSendsOneMessage) {
  QTemporaryDir state;
  QTemporaryDir secrets;
  test::ApiStandin standin(test::ApiStandin::Options{state.path()});
  ASSERT_TRUE(standin.isListening());
  const QString slug = QString::fromLatin1(test::ApiStandin::kPharmacy);
  SettingsSetup setup;
  setup.extra.push_back(overrideWithValue(
      apiClientProvider, test::signedInStandinClient(standin.origin(), std::make_shared<SecureStore>(secrets.path()), systemTimerFactory(), slug,
                                                     QStringLiteral("owner@demo-pharmacy.test"), QStringLiteral("owner-pass-1"),
                                                     QStringLiteral("246810"))));
  SmsPagesFixture f(setup);
  f.openCredit();
  ASSERT_TRUE(f.settleUntil([&] { return !f.text(QStringLiteral("sms-credit-balance")).isEmpty(); }));
  // Reads the books anew at each call, so later checks see the state at that moment and not a copy
  // from the start.
  const auto books = [&] { return standin.books(slug)["sms"]; };
  // The starting figures are noted and later checks are relative to them, so the test does not
  // depend on the shop's seeded numbers.
  const qint64 balance = books().value("balance", qint64(0));
  const qint64 sent = books().value("sent", qint64(0));

  // Set before the send: the server handles the next request in full and only its answer is lost.
  standin.dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/sms/send"));
  f.type("sms-credit-test-phone", QStringLiteral("01711000101"));
  f.click("sms-credit-send-button");
  // Waits on the beginning alone and prints the actual line on a timeout; the full wording is
  // compared afterwards.
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-send-feedback")).startsWith(QLatin1String("We could not confirm")); }))
      << f.text(QStringLiteral("sms-credit-send-feedback")).toStdString();
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-send-feedback")),
            QStringLiteral("We could not confirm the send — it may have gone. Sending again to this number sends it only once."));
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-test-phone")), QStringLiteral("01711000101")) << "the number stays for the next press";
  EXPECT_EQ(books().value("sent", qint64(0)), sent + 1) << "the lost answer's message went";

  // The number is unchanged, so this press repeats the earlier send under its key. A new key would
  // make it a second message and cost a second credit.
  f.click("sms-credit-send-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-credit-send-feedback")).startsWith(QLatin1String("Sent.")); }))
      << f.text(QStringLiteral("sms-credit-send-feedback")).toStdString();
  EXPECT_EQ(books().value("sent", qint64(0)), sent + 1) << "one message";
  EXPECT_EQ(books().value("balance", qint64(0)), balance - 1) << "one credit";
  // The page's figure must match the books after the repeat: the starting balance less one,
  // grouped the English way.
  EXPECT_EQ(f.text(QStringLiteral("sms-credit-balance")), QLocale(QLocale::English).toString(balance - 1));
}

}  // namespace
}  // namespace tavro::settings_test
