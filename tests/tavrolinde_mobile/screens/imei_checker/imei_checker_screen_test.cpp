// The IMEI checker screen driven as a shop's staff would: choosing a check, typing the IMEI, paying from the
// wallet or on the payment page, following the order on the poll, and the failures on the way.
#include "tests/tavrolinde_mobile/screens/imei_checker/imei_checker_test_support.h"

#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/booking_route.h"
#include "tests/support/live_language_check.h"

#include <QLineEdit>

#include <functional>

namespace tavro::imei_checker_test {
namespace {

// The id o1 is the one the checkout answers below hand out, so counting GETs on this path counts
// the fetches of that order.
const QString kOrderPath = QStringLiteral("/api/gadget/imei-checker/orders/o1");

// Ready to pay: the checker open, the 150-taka check chosen and a valid IMEI typed.
void readyToPay(ImeiRig &rig) {
  // The order matters: openChecker returns after the services have loaded, so the card to click
  // exists, and typeImei throws if the page shows no IMEI field.
  rig.openChecker();
  rig.chooseService(123);
  rig.typeImei(QString::fromLatin1(kValidImei));
}

// Steps the fake time in small strides, through the client's back-off waits, until `count` attempts went.
bool stepUntilAttempts(ImeiRig &rig, const std::function<int()> &attempts, int count) {
  // The back-off waits run on the fake timers, so waiting in real time alone would never end them.
  // Each evaluation reads the count first and moves time by 10 ms only if it is still short, so
  // time stops once the attempt wanted has arrived. The result is false if settleUntil gives up
  // first.
  return rig.settleUntil([&] {
    if (attempts() >= count) return true;
    rig.timers.advance(std::chrono::milliseconds(10));
    return false;
  });
}

// Presses pay with a checkout that the wallet covers whole. The caller must route the order path
// beforehand, because the first fetch of the order follows the checkout without any tick. On
// return that fetch has been counted, so later ticks add to a count of one.
void walletCheckout(ImeiRig &rig) {
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath),
                   okData(Json{{"order_id", "o1"}, {"paid_from_wallet", true}, {"wallet_paid_minor", 15000}}));
  readyToPay(rig);
  rig.click(QStringLiteral("imei-pay-and-check"));
  rig.settleUntil([&] { return rig.requests("GET", kOrderPath) >= 1; });
  rig.settle(40);
}

TEST(ImeiCheckerScreenTest, ChoosingACheckAndTypingTheImei) {
  ImeiRig rig;
  // Amounts are in minor units: 5000 is Tk 50.00, less than the 15000 (Tk 150.00) of check 123,
  // which gives the split label further down.
  rig.serveBasics(5000);
  rig.openChecker();
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-pay-and-check")), QStringLiteral("Choose a check first"));
  EXPECT_FALSE(rig.button(QStringLiteral("imei-pay-and-check"))->isEnabled());

  QWidget *card = rig.visible<QWidget>(QStringLiteral("imei-service-123"));
  ASSERT_NE(card, nullptr);
  // The check by its name; the provider's number only as the name's tip.
  EXPECT_EQ(test::findNamed<QLabel>(card, QStringLiteral("imei-service-name"))->text(), QStringLiteral("Carrier check"));
  // The name is served as "#123 [x] Carrier  check". The number, the bracketed tag and the doubled
  // space are gone from the label, and the number remains in the tip alone.
  EXPECT_EQ(test::findNamed<QLabel>(card, QStringLiteral("imei-service-name"))->toolTip(), QStringLiteral("ID 123"));
  // Looks through all labels of the card, not only the name, so the number cannot turn up in the
  // price or the description either. The tip is not part of text(), so it does not count here.
  for (QLabel *shown : card->findChildren<QLabel *>()) EXPECT_FALSE(shown->text().contains(QStringLiteral("123"))) << shown->text().toStdString();
  // Service 5 is the one served with a price of 0. It stays in the list, marked unavailable, and
  // its name keeps the brackets because nothing stands outside them.
  QWidget *unavailable = rig.visible<QWidget>(QStringLiteral("imei-service-5"));
  ASSERT_NE(unavailable, nullptr);
  EXPECT_EQ(test::findNamed<QLabel>(unavailable, QStringLiteral("imei-service-name"))->text(), QStringLiteral("[GSX only]"));
  EXPECT_NE(test::findNamed<QLabel>(unavailable, QStringLiteral("imei-service-unavailable")), nullptr);
  EXPECT_NE(unavailable->graphicsEffect(), nullptr);
  // A click on the unavailable card must select nothing, and the list must still hold its three
  // services.
  rig.chooseService(5);
  EXPECT_EQ(rig.container->read(imeiCheckerServicesProvider).value().services.size(), 3);
  EXPECT_FALSE(rig.shows(QStringLiteral("imei-service-selected")));

  rig.chooseService(123);
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-service-selected")));
  // The wallet goes in first and the rest is paid: 15000 - 5000 = 10000, so Tk 50.00 from the
  // wallet and Tk 100.00 on the page.
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-pay-and-check")), QStringLiteral("Wallet Tk 50.00 + pay Tk 100.00"));
  // A null error means that no error label may show. An empty field is such a case: it earns no
  // complaint, yet the button stays disabled.
  struct Typed {
    const char *text;
    const char *error;
  } typed[] = {{"", nullptr}, {"49015420323751", "IMEI must be exactly 15 digits"}, {"490154203237519", "IMEI checksum looks wrong"}};
  // The last row differs from the valid IMEI only in its check digit. By the Luhn sum,
  // 490154203237518 gives 60, a multiple of 10, while ending in 9 gives 61, so the length passes
  // and the checksum fails.
  for (const Typed &t : typed) {
    rig.typeImei(QString::fromLatin1(t.text));
    EXPECT_EQ(rig.shows(QStringLiteral("imei-input-error")), t.error != nullptr) << t.text;
    if (t.error) {
      EXPECT_EQ(rig.textOf(QStringLiteral("imei-input-error")), QString::fromLatin1(t.error));
    }
    EXPECT_FALSE(rig.button(QStringLiteral("imei-pay-and-check"))->isEnabled()) << t.text;
  }
  // The text is 20 characters long with a stray letter at its end. Cutting it to 15 characters
  // before filtering would leave "49 0154 2032 37", only 12 digits, so the filtering has to come
  // before any limit on length.
  rig.typeImei(QStringLiteral("49 0154 2032 3751 8x"));  // pasted with spaces: the digits stay
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("imei-input"))->text(), QString::fromLatin1(kValidImei));
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-input-counter")), QStringLiteral("15/15"));
  EXPECT_TRUE(rig.button(QStringLiteral("imei-pay-and-check"))->isEnabled());
}

// The order never settles here, so only the time limit can end the poll. With a tick each 2
// seconds and an end at 30, there is one fetch at once and one at each tick from 2 to 28 seconds,
// 15 in all.
TEST(ImeiCheckerScreenTest, AWalletCheckoutPollsFifteenTimesAndKeepsTheLastState) {
  ImeiRig rig;
  rig.serveBasics(20000);
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("paid", "pending")));
  walletCheckout(rig);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Paid from your wallet — running the check…"));
  // The first read of the wallet came when the checker opened, the second comes after the charge.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kWalletPath) == 2; })) << "the wallet is refreshed after the charge";
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-result-processing")));
  // 14 ticks bring the fake time to 28 seconds: 1 fetch from the checkout + 14 = 15.
  rig.tickPoll(14, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 15);
  // These ticks fall at 30, 32 and 34 seconds. None may fetch, so tickPoll waits out its bound
  // after each one before the count is compared.
  rig.tickPoll(3, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 15) << "the 30-second tick ends the poll";
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-result-processing")));
}

TEST(ImeiCheckerScreenTest, APollEndsAtTheFirstTickAfterTheOrderSettled) {
  ImeiRig rig;
  rig.serveBasics(20000);
  // The queued answers serve the first two fetches and the route serves those after. The fetch
  // after the checkout and the first tick see a pending check, and the second tick sees success,
  // which makes three requests.
  rig.server.enqueue(QStringLiteral("GET"), kOrderPath,
                     QList<LoopbackHttpResponse>{okData(orderState("paid", "pending")), okData(orderState("paid", "pending"))});
  rig.server.route(QStringLiteral("GET"), kOrderPath,
                   okData(orderState("paid", "success", Json{{"blacklist_status", "Clean"}, {"carrier", {{"locked", true}}}})));
  walletCheckout(rig);
  // Read after walletCheckout has settled, so that the refresh after the charge belongs to the
  // baseline and the one more expected below is the refresh on settling.
  const int walletReads = rig.requests("GET", kWalletPath);
  rig.tickPoll(2, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 3);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-success")); })) << "the settled order's answer is drawn";
  // This only gives the refresh time to arrive. The exact count is checked after three more ticks,
  // which catches a missing refresh as well as a repeated one.
  rig.settleUntil([&] { return rig.requests("GET", kWalletPath) > walletReads; });
  rig.tickPoll(3, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 3);
  EXPECT_EQ(rig.requests("GET", kWalletPath), walletReads + 1) << "settling refreshes the wallet once";
}

TEST(ImeiCheckerScreenTest, ATickWhileAFetchRunsIsSkippedSoAnOldAnswerCannotComeLast) {
  ImeiRig rig;
  rig.serveBasics(20000);
  LoopbackHttpResponse slow = okData(orderState("paid", "pending"));
  // The delay runs in real time on the loopback server while the poll runs on fake time, so a
  // whole 2-second tick can pass with this answer still out.
  slow.withDelay(400);
  rig.server.enqueue(QStringLiteral("GET"), kOrderPath, slow);
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("paid", "success", Json{{"ok", true}})));
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath),
                   okData(Json{{"order_id", "o1"}, {"paid_from_wallet", true}}));
  readyToPay(rig);
  rig.click(QStringLiteral("imei-pay-and-check"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kOrderPath) >= 1; }));
  const int walletReads = rig.requests("GET", kWalletPath);
  // Advances the timers directly instead of through tickPoll, which would wait up to 2000 ms for a
  // fetch and so let the 400 ms answer arrive.
  rig.timers.advance(2s);  // the slow answer is still out
  // The result wanted is false, meaning that no second request came. The short bound of 20 ends
  // the wait while the first answer is still out.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", kOrderPath) > 1; }, 20)) << "a second poll while the first is out";
  EXPECT_EQ(rig.requests("GET", kOrderPath), 1);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-processing")); }));
  // The first fetch is over, so this tick may fetch again. It is the second request and gets the
  // routed success, after which the ticks below must add none.
  rig.tickPoll(1, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 2);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-success")); }));
  rig.tickPoll(2, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 2);
  // The wallet is read again once the check is paid for.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kWalletPath) > walletReads; }));
  EXPECT_EQ(rig.requests("GET", kWalletPath), walletReads + 1);
}

TEST(ImeiCheckerScreenTest, APaymentPageCheckoutWaitsForTheReturn) {
  ImeiRig rig;
  // With an empty wallet the whole price is due on the payment page, so the button names Tk 150.00
  // with no wallet share.
  rig.serveBasics(0);
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath),
                   okData(Json{{"order_id", "o1"}, {"gateway_url", "https://sandbox.sslcommerz.com/pay?s=o1"}}));
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("pending", "pending")));
  readyToPay(rig);
  rig.returnFromBrowser();  // no page opened yet: nothing happens
  EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->orderId(), std::nullopt);
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-pay-and-check")), QStringLiteral("Pay and check — Tk 150.00"));
  rig.click(QStringLiteral("imei-pay-and-check"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-awaiting-return")); }));
  ASSERT_EQ(rig.launcher->launched.size(), 1);
  EXPECT_EQ(rig.launcher->launched[0], QUrl(QStringLiteral("https://sandbox.sslcommerz.com/pay?s=o1")));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Complete the payment in your browser — the result shows when you return."));
  // Ten seconds would be five ticks of a running poll, so a count of 0 shows that none has
  // started.
  rig.advance(10s);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 0) << "no poll before the return";
  rig.returnFromBrowser();
  // The return itself fetches the order once, before any tick. The tick below then makes it two,
  // which shows that the poll goes on from there.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-pending")); }));
  EXPECT_EQ(rig.requests("GET", kOrderPath), 1);
  rig.tickPoll(1, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 2);
  EXPECT_FALSE(rig.container->read(imeiWalletProvider).isLoading());
}

// Two kinds of failure are kept apart. A link that is refused leaves no order and no report, while
// a good link that the launcher fails to open leaves the order on the screen and one report.
TEST(ImeiCheckerScreenTest, APaymentPageThatCannotBeOpenedIsLoggedAndTheOrderKept) {
  enum class Launch { refuses, throws, notHttps };
  for (const Launch launch : {Launch::refuses, Launch::throws, Launch::notHttps}) {
    SCOPED_TRACE(int(launch));
    ImeiRig rig;
    rig.serveBasics(0);
    const char *url = launch == Launch::notHttps ? "file:///etc/passwd" : "https://sandbox.sslcommerz.com/pay?s=o1";
    rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath), okData(Json{{"order_id", "o1"}, {"gateway_url", url}}));
    // In the notHttps case the launcher would open whatever it is given, so an empty launched list
    // means the link was turned down before the launcher was asked.
    rig.launcher->opens = launch != Launch::refuses;
    rig.launcher->throws = launch == Launch::throws;
    readyToPay(rig);
    rig.click(QStringLiteral("imei-pay-and-check"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    if (launch == Launch::notHttps) {
      EXPECT_EQ(rig.snackText(), QStringLiteral("Invalid payment link"));
      EXPECT_TRUE(rig.launcher->launched.isEmpty());
      EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->orderId(), std::nullopt);
      EXPECT_TRUE(rig.reports.isEmpty());
      continue;
    }
    EXPECT_EQ(rig.snackText(), QStringLiteral("Could not open the payment page"));
    ASSERT_EQ(rig.reports.size(), 1);
    // Staff see the same message in both launcher failures. Only the start of the report tells a
    // launcher that returned false from one that threw, and the context is the same for both.
    EXPECT_TRUE(rig.reports[0].text.contains(QStringLiteral("[context: launch_url_failed:imei_checkout]")));
    EXPECT_TRUE(rig.reports[0].text.startsWith(launch == Launch::refuses ? QStringLiteral("launchUrl returned false")
                                                                          : QStringLiteral("no handler for the payment page")));
    // The order already exists on the server, so its id stays on the screen. No page was opened,
    // so the screen must not wait for a return.
    EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->orderId(), std::optional<QString>(QStringLiteral("o1")));
    EXPECT_FALSE(rig.screen<ImeiCheckerScreen>()->awaitingReturn());
  }
}

TEST(ImeiCheckerScreenTest, CheckoutRefusalsAreToldPlainly) {
  // The status alone does not choose the message: three of the rows are a 400 and each gets its
  // own text, by the error code. An unknown code falls to the general message. A 200 that has
  // neither a wallet payment nor a page address counts as a gateway error.
  struct Case {
    LoopbackHttpResponse answer;
    const char *snack;
    bool reloads;
    bool triedAgain = false;  // an outage the client asks again about, the check's key with it
  } cases[] = {
      {refusal(409, "service_not_available", "paused"), "That check is no longer available — refreshing the list.", true},
      {refusal(404, "not_found", "gone"), "That check is no longer available — refreshing the list.", true},
      {refusal(400, "invalid_imei", "bad"), "Enter a valid 15-digit IMEI", false},
      {refusal(400, "imei_checker_unavailable", "off"), "Online payment is not enabled yet.", false},
      {refusal(502, "bad_gateway", "upstream"), "Payment gateway error. Please try again shortly.", false, true},
      {okData(Json{{"order_id", "o1"}, {"gateway_url", ""}}), "Payment gateway error. Please try again shortly.", false},
      {refusal(500, "internal", "boom"), "Could not start the check. Please try again.", false},
      {refusal(400, "other_code", "no"), "Could not start the check. Please try again.", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.snack);
    // A fresh rig for each row, so that no message, order or request of the row before can satisfy
    // the checks.
    ImeiRig rig;
    rig.serveBasics(20000);
    rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath), c.answer);
    readyToPay(rig);
    // The services were already read when the checker opened, so a reload shows only as a rise
    // over this count.
    const int servicesBefore = rig.requests("GET", kServicesPath);
    rig.click(QStringLiteral("imei-pay-and-check"));
    // The client waits between its attempts on the fake timers. Without these steps the third
    // attempt would not go and the message would not appear.
    if (c.triedAgain) { ASSERT_TRUE(stepUntilAttempts(rig, [&] { return rig.requests("POST", kCheckoutPath); }, 3)); }
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    // Read as UTF-8 because some of the texts hold a long dash, which fromLatin1 would turn into
    // three wrong characters.
    EXPECT_EQ(rig.snackText(), QString::fromUtf8(c.snack));
    if (c.reloads) {
      rig.settleUntil([&] { return rig.requests("GET", kServicesPath) > servicesBefore; });
    } else {
      rig.settle(60);  // a reload of the services would be asked now
    }
    EXPECT_EQ(rig.requests("GET", kServicesPath) > servicesBefore, c.reloads);
    // A refusal must leave the page ready for another press: no order held and the button enabled,
    // with the check and the IMEI still in place.
    EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->orderId(), std::nullopt);
    EXPECT_TRUE(rig.button(QStringLiteral("imei-pay-and-check"))->isEnabled());
  }
}

// The server charges the wallet for each booking and every answer of the first press is lost: the cashier
// presses again and the same check goes under the same key, so the wallet is charged once.
TEST(ImeiCheckerScreenTest, ACheckPaidAgainAfterLostAnswersChargesTheWalletOnce) {
  ImeiRig rig;
  rig.serveBasics(20000);
  // Routed before the presses because the screen fetches the order as soon as the second press
  // succeeds.
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("paid", "pending")));
  // The first three answers are dropped, as many as one press makes attempts, so the first press
  // fails as a whole although the server has booked it.
  test::BookingRoute route(rig.server, QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath),
                           okData(Json{{"order_id", "o1"}, {"paid_from_wallet", true}, {"wallet_paid_minor", 15000}}),
                           test::BookingRoute::Loss::drop, 3);
  readyToPay(rig);
  rig.click(QStringLiteral("imei-pay-and-check"));
  ASSERT_TRUE(stepUntilAttempts(rig, [&] { return route.requests(); }, 3));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Could not start the check. Please try again."));
  // The second click must wait for this: a disabled button ignores clicks, and no fourth request
  // would go.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.button(QStringLiteral("imei-pay-and-check"))->isEnabled(); }));

  rig.click(QStringLiteral("imei-pay-and-check"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.screen<ImeiCheckerScreen>()->orderId() == QStringLiteral("o1"); }));
  EXPECT_EQ(route.bookings(), 1);
  // Three attempts of the first press and one of the second. The single booking counted above
  // means that the server took all four for the same one.
  EXPECT_EQ(route.requests(), 4);
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
  // Equal keys would prove nothing if they were all empty, so the first one is checked as well.
  EXPECT_FALSE(route.keys().first().isEmpty());
}

// A language switched while the checker is open: no English text is left where the page has a Bengali one,
// the IMEI as typed and the check chosen stay, the counter reads in Bengali digits and nothing is asked of
// the server again.
TEST(ImeiCheckerScreenTest, ALanguageSwitchTurnsTheOpenCheckerBengali) {
  // The default locale belongs to the whole program, so a test that ends early on a failed ASSERT
  // must still put it back. The destructor does so on any way out, and after the rigs in the loop
  // are gone.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    bool gadget;
    std::optional<QString> order;
    QString shown;
  } cases[] = {{"choosing a check", true, std::nullopt, QStringLiteral("imei-service-selected")},
               {"a settled order", true, QStringLiteral("o1"), QStringLiteral("imei-result-payment-failed")},
               {"not a gadget shop", false, std::nullopt, QStringLiteral("imei-not-gadget")}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Brings a rig to the state of the case and returns the texts it shows. All three rigs go
    // through the same steps, so their texts differ only by language. It uses EXPECT because
    // ASSERT cannot return from a function that has a value to return.
    const auto opened = [&](ImeiRig &rig, bool bengali) {
      rig.serveBasics(5000);
      rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("expired", "pending")));
      rig.openChecker(c.order, bengali);
      if (c.order) { EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-payment-failed")); })); }
      if (c.gadget && !c.order) {
        rig.chooseService(123);
        // Ten digits, an IMEI half typed, so the counter after the switch has to read 10/15 in
        // Bengali digits.
        rig.typeImei(QStringLiteral("4901542032"));
      }
      return test::settledTextsIn(rig.window());
    };
    // One rig opened in English and one in Bengali give the texts to compare with. The third is
    // opened in English and switched while it shows, and it is the one under test.
    ImeiRig english(c.gadget);
    const QSet<QString> englishTexts = opened(english, false);
    ImeiRig bengali(c.gadget);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ImeiRig rig(c.gadget);
    opened(rig, false);
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check of the comparison itself: given the English texts as if they were the switched page,
    // it must find some left over. Otherwise the empty list above could come from a comparison
    // that finds nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(rig.shows(c.shown));
    if (c.gadget && !c.order) {
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("imei-input"))->text(), QStringLiteral("4901542032"));
      EXPECT_EQ(rig.textOf(QStringLiteral("imei-input-counter")), QStringLiteral("১০/১৫"));
      EXPECT_EQ(test::findNamed<QLabel>(rig.visible<QWidget>(QStringLiteral("imei-service-123")), QStringLiteral("imei-service-name"))->toolTip(),
                QStringLiteral("আইডি ১২৩"));
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// A finished check's report names its entries as staff write them, and in Bengali once the language is
// switched while it shows; the provider's values stay as written.
TEST(ImeiCheckerScreenTest, AReportsKeysReadAsWordsAndFollowALanguageSwitch) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  ImeiRig rig;
  rig.serveBasics();
  // The JSON type keeps its keys in the order written, so the tree's entries can be compared by
  // position. The last key has no Bengali name and reads "MDM status" in both languages.
  const Json report{{"imei", "490154203237518"}, {"sim_lock", "Unlocked"}, {"icloud_lock", "OFF"}, {"mdm_status", "None"}};
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("paid", "success", report)));
  rig.openChecker(QStringLiteral("o1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-success")); }));
  const auto shown = [&] {
    QStringList names;
    QStringList values;
    // The tree is made anew on a switch: none shows for a moment.
    auto *tree = rig.visible<ImeiResultTree>(QStringLiteral("imei-result-tree"));
    // Two empty lists stand for a tree that is not there, so the lambda can be called again and
    // again during the switch.
    if (!tree) return std::pair{names, values};
    for (const ImeiResultTree::Entry &entry : tree->entries()) {
      names.append(entry.name);
      values.append(entry.value);
    }
    return std::pair{names, values};
  };
  const QStringList values{QStringLiteral("490154203237518"), QStringLiteral("Unlocked"), QStringLiteral("OFF"), QStringLiteral("None")};
  EXPECT_EQ(shown().first, (QStringList{QStringLiteral("IMEI"), QStringLiteral("SIM lock"), QStringLiteral("iCloud lock"), QStringLiteral("MDM status")}));
  EXPECT_EQ(shown().second, values);
  const int asked = rig.requests("GET", kOrderPath);
  setAppLocale(localeOf(AppLanguage::bn));
  // value(0) gives an empty string for an empty list, where first() would not be allowed, so the
  // wait simply goes on until the new tree shows.
  ASSERT_TRUE(rig.settleUntil([&] { return shown().first.value(0) == QStringLiteral("আইএমইআই"); }));
  EXPECT_EQ(shown().first, (QStringList{QStringLiteral("আইএমইআই"), QStringLiteral("সিম লক"), QStringLiteral("আইক্লাউড লক"), QStringLiteral("MDM status")}));
  EXPECT_EQ(shown().second, values);
  EXPECT_EQ(rig.requests("GET", kOrderPath), asked) << "nothing is asked again";
}

// An expired payment settles the order even though its check still reads pending. The one fetch on
// opening is enough, and the three ticks must add none.
TEST(ImeiCheckerScreenTest, OpeningOnASettledOrderFetchesItOnce) {
  ImeiRig rig;
  rig.serveBasics();
  rig.server.route(QStringLiteral("GET"), kOrderPath, okData(orderState("expired", "pending")));
  rig.openChecker(QStringLiteral("o1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-payment-failed")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-result-text")), QStringLiteral("The payment session expired — please try again."));
  rig.tickPoll(3, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 1);
  EXPECT_FALSE(rig.shows(QStringLiteral("imei-pay-and-check")));
}

TEST(ImeiCheckerScreenTest, AnAnswerAfterRunAnotherCheckChangesNothing) {
  ImeiRig rig;
  rig.serveBasics();
  LoopbackHttpResponse late = okData(orderState("paid", "success", Json{{"x", 1}}));
  // The answer is held for 300 ms of real time, so the click on "imei-new-check" comes while the
  // fetch is still out.
  late.withDelay(300);
  rig.server.enqueue(QStringLiteral("GET"), kOrderPath, late);
  rig.openChecker(QStringLiteral("o1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kOrderPath) >= 1; }));
  rig.click(QStringLiteral("imei-new-check"));
  // The result wanted is false. The wait of 500 outlasts the 300 ms delay, so the late answer has
  // arrived by its end, and the condition would catch even a brief showing of the order that was
  // left.
  EXPECT_FALSE(rig.settleUntil([&] {
    auto *screen = rig.screen<ImeiCheckerScreen>();
    return screen->orderId().has_value() || screen->order().has_value() || rig.shows(QStringLiteral("imei-result-success"));
  }, 500)) << "the late answer of the order left was shown";
  EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->orderId(), std::nullopt);
  EXPECT_EQ(rig.screen<ImeiCheckerScreen>()->order(), std::nullopt);
  EXPECT_FALSE(rig.shows(QStringLiteral("imei-result-success")));
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-pay-and-check")));
  // The poll of the order left must have stopped too, so the ticks leave the count at one.
  rig.tickPoll(2, kOrderPath);
  EXPECT_EQ(rig.requests("GET", kOrderPath), 1);
}

TEST(ImeiCheckerScreenTest, WithoutAWorkspaceNothingIsSent) {
  ImeiRig rig;
  rig.serveBasics();
  readyToPay(rig);
  const int before = rig.server.requestCount();
  // The rig's client provider watches this switch and now hands out a null client, as when the
  // workspace goes away with the page open.
  rig.container->set(imeiRigSignedInProvider, false);
  rig.settle(40);
  // Calls the checkout directly instead of clicking, so what is tested is the refusal of the
  // checkout itself, whatever the button's state.
  fireAndForget(rig.screen<ImeiCheckerScreen>()->checkout(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("No active workspace"));
  EXPECT_EQ(rig.requests("POST", kCheckoutPath), 0);
  // Compares all requests, not only the checkout's, so a reload of the services or the wallet
  // without a workspace would be caught too.
  EXPECT_EQ(rig.server.requestCount(), before);
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-load-error")));
}

TEST(ImeiCheckerScreenTest, NotAGadgetShop) {
  ImeiRig rig(false);
  rig.serveBasics();
  // Shown directly because openChecker also reads the services and wallet providers, which this
  // page is opened without.
  rig.show([&](QWidget *parent) { return new ImeiCheckerScreen(*rig.container, rig.router.get(), std::nullopt, parent); });
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-not-gadget")));
  EXPECT_FALSE(rig.shows(QStringLiteral("imei-wallet-card")));
}

// The bar's icons stand on one middle line, the help among them, each a target of at least 40 by 40, in both
// languages (the Bengali tooltips change nothing of the bar's geometry).
TEST(ImeiCheckerScreenTest, TheBarsIconsShareOneMiddleLineAndTheHelpIsA40PixelTarget) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    ImeiRig rig;
    rig.serveBasics();
    rig.openChecker(std::nullopt, bengali);
    QWidget *help = rig.visible<QWidget>(QStringLiteral("help-action-imei"));
    ASSERT_NE(help, nullptr);
    EXPECT_GE(help->width(), 40);
    EXPECT_GE(help->height(), 40);
    const auto middle = [&](const char *key) {
      QWidget *w = rig.visible<QWidget>(QString::fromLatin1(key));
      // The centre is mapped to the window so that icons with different parents can be compared. A
      // hidden icon gives -1000, far from any real line, so the comparison fails without touching
      // a null pointer.
      return w ? w->mapTo(rig.window(), w->rect().center()).y() : -1000;
    };
    const int line = middle("imei-refresh");
    // One pixel of difference is allowed, since rect().center() rounds to whole pixels and heights
    // may be odd or even.
    for (const char *key : {"help-action-imei", "imei-history"}) EXPECT_NEAR(middle(key), line, 1) << key;
  }
}

TEST(ImeiCheckerScreenTest, BackPopsOrGoesToTheLandingRoute) {
  // The rig reaches the checker by go, with no page pushed beneath it by the test, and sets the
  // landing route to /home/today, so that is where back must end.
  ImeiRig rig;
  rig.serveBasics();
  rig.openChecker();
  rig.click(QStringLiteral("imei-back"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/today"));
}

}  // namespace
}  // namespace tavro::imei_checker_test
