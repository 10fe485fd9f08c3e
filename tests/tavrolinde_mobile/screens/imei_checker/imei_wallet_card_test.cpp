// The wallet card on the checker screen and its top-up: the sheet's amounts and limits, the payment page,
// the poll after the return and its three endings.
#include "tavrolinde_mobile/src/screens/imei_checker/imei_wallet_card_p.h"

#include "tests/tavrolinde_mobile/screens/imei_checker/imei_checker_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/booking_route.h"
#include "tests/support/live_language_check.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace tavro::imei_checker_test {
namespace {

// Drives the top-up sheet on its own and the wallet card on the checker screen against a loopback
// server. The sheet tests build ImeiTopupSheet from a hand-made summary and read back its amount,
// validity and texts. The card tests follow one path: routes are set, the checker is opened, a
// POST starts the top-up, a launcher opens the payment page, and the return from the browser
// begins the status poll. The routes the screen reads on opening must be set before openChecker.
// Amounts are in minor units, 100 to the taka.
const QString kTopupPath = QStringLiteral("/api/gadget/imei-checker/wallet/topup");
// Ends in the id t1 that the start answers below hand out. The two must stay equal, or the poll
// asks a path that has no route.
const QString kTopupT1 = QStringLiteral("/api/gadget/imei-checker/wallet/topups/t1");

TEST(ImeiTopupSheetTest, AmountsAndLimits) {
  test::ScreenRig rig;
  registerBundledFonts();
  // The last two values are the limits: 10000 and 500000 are the Tk 100.00 and Tk 5,000.00 of the
  // error text further down. The preselected 20000 lies between them, so the sheet opens ready to
  // pay.
  ImeiWalletSummary summary{32000, 10000, 500000};
  std::optional<qint64> submitted;
  auto *sheet = rig.show([&](QWidget *parent) { return new ImeiTopupSheet(summary, false, [&](qint64 a) { submitted = a; }, parent); });
  auto *field = rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"));
  auto *submit = rig.find<QAbstractButton>(QStringLiteral("imei-topup-submit"));
  auto chip = [&](qint64 preset) { return rig.find<FilterChip>(QStringLiteral("imei-topup-preset-") + QString::number(preset)); };
  EXPECT_TRUE(chip(20000)->isSelectedChip());
  EXPECT_EQ(submit->text(), QStringLiteral("Pay Tk 200.00"));

  // Amount and validity are held apart. "50" parses to 5000 but lies below the minimum of 10000,
  // so it has an amount and is still invalid, while "12.345" has a third decimal and gives no
  // amount at all. Bengali digits and a grouping comma are read: "1,500.50" becomes 150050.
  struct Case {
    QString typed;
    std::optional<qint64> amount;
    bool valid;
    bool errorLine;
  } cases[] = {
      {QStringLiteral("৩০০"), 30000, true, false},
      {QStringLiteral("1,500.50"), 150050, true, false},
      {QStringLiteral("12.345"), std::nullopt, false, true},
      {QStringLiteral("0"), std::nullopt, false, true},
      {QStringLiteral("abc"), std::nullopt, false, true},
      {QStringLiteral("50"), 5000, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    field->setText(c.typed);
    EXPECT_EQ(sheet->amountMinor(), c.amount);
    EXPECT_EQ(submit->isEnabled(), c.valid);
    // isVisibleTo asks whether the label would show if the sheet did, so the answer does not hang
    // on the window being on screen.
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("imei-topup-error"))->isVisibleTo(sheet), c.errorLine);
    EXPECT_FALSE(chip(20000)->isSelectedChip()) << "a typed amount stands instead of the chip";
    if (!c.valid) {
      EXPECT_EQ(submit->text(), QStringLiteral("Enter a valid amount"));
    }
  }
  // Typed again so that the message check does not depend on which case ran last.
  field->setText(QStringLiteral("50"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("imei-topup-error"))->text(), QStringLiteral("Enter an amount between Tk 100.00 and Tk 5,000.00"));

  QTest::mouseClick(chip(50000), Qt::LeftButton);
  EXPECT_TRUE(field->text().isEmpty()) << "a chip clears the typed amount";
  EXPECT_TRUE(chip(50000)->isSelectedChip());
  // The button is the one the cases left disabled. Choosing a chip within the limits must enable
  // it again, or this click would submit nothing.
  QTest::mouseClick(submit, Qt::LeftButton);
  EXPECT_EQ(submitted, std::optional<qint64>(50000));
}

// A sheet left open while the language is switched says what a sheet opened in the new language says, its
// amounts in that language's digits, and keeps the amount typed.
TEST(ImeiTopupSheetTest, AnOpenSheetFollowsALanguageSwitch) {
  // Restores the locale in a destructor, so it also happens when an ASSERT leaves the test early.
  // Being declared before the rig it is destroyed after it, when the rig's widgets are no longer
  // there to follow the change.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  test::ScreenRig rig;
  registerBundledFonts();
  const ImeiWalletSummary summary{0, 10000, 500000};
  setAppLocale(localeOf(AppLanguage::bn));
  auto *opened = rig.show([&](QWidget *parent) { return new ImeiTopupSheet(summary, true, {}, parent); });
  // 50 is below the minimum on purpose: the error text with both limits then belongs to the
  // compared texts, which brings the amounts' digits into the comparison.
  rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"))->setText(QStringLiteral("50"));
  const QSet<QString> bengali = test::settledTextsIn(opened);
  EXPECT_TRUE(bengali.contains(QStringLiteral("ওয়ালেটে টাকা লোড করুন")));

  setAppLocale(localeOf(AppLanguage::en));
  // Built with false where the Bengali sheet got true. After the switch the texts must come from
  // the new locale and not from this constructor value.
  auto *sheet = rig.show([&](QWidget *parent) { return new ImeiTopupSheet(summary, false, {}, parent); });
  rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"))->setText(QStringLiteral("50"));
  // Taken before the switch to prove that the sheet really spoke English; otherwise the comparison
  // with the Bengali set could pass without a change.
  const QSet<QString> english = test::settledTextsIn(sheet);
  ASSERT_TRUE(english.contains(QStringLiteral("Enter a valid amount")));
  setAppLocale(localeOf(AppLanguage::bn));
  // Sets compare without order or repeats, so one text left in English is enough to fail.
  EXPECT_EQ(test::settledTextsIn(sheet), bengali);
  // What was typed stays as it was typed: 50 is not rewritten in Bengali digits.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"))->text(), QStringLiteral("50"));
}

TEST(ImeiTopupSheetTest, APresetOutsideTheLimitsShowsNoLineButCannotBePaid) {
  test::ScreenRig rig;
  // In the first summary the preselected 20000 is below the minimum of 30000; in the second the
  // maximum is 0, so no positive amount fits. Nothing has been typed in either, which is why the
  // error line stays hidden.
  for (const ImeiWalletSummary &summary : {ImeiWalletSummary{0, 30000, 500000}, ImeiWalletSummary{0, 0, 0}}) {
    auto *sheet = rig.show([&](QWidget *parent) { return new ImeiTopupSheet(summary, false, {}, parent); });
    EXPECT_FALSE(rig.find<QLabel>(QStringLiteral("imei-topup-error"))->isVisibleTo(sheet));
    EXPECT_FALSE(rig.find<QAbstractButton>(QStringLiteral("imei-topup-submit"))->isEnabled());
    EXPECT_EQ(rig.find<QAbstractButton>(QStringLiteral("imei-topup-submit"))->text(), QStringLiteral("Enter a valid amount"));
    // 400 is 40000 minor units, inside 30000 to 500000 but above a maximum of 0, so the expected
    // validity differs between the two summaries.
    rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"))->setText(QStringLiteral("400"));
    EXPECT_EQ(sheet->valid(), summary.maxTopupMinor > 0);
  }
}

// Looks the card up anew at each call, so the tests do not hold a pointer to it across renders.
ImeiWalletCard *card(ImeiRig &rig) {
  return rig.visible<ImeiWalletCard>(QStringLiteral("imei-wallet-card-host"));
}

// Brings a test to the point where the payment page is open and the card waits for the return. The
// GET routes must be set by the caller first. A failed ASSERT in here ends this helper, not the
// calling test.
void startTopup(ImeiRig &rig) {
  rig.server.route(QStringLiteral("POST"), kTopupPath, okData(Json{{"topup_id", "t1"}, {"gateway_url", "https://sandbox.sslcommerz.com/t1"}}));
  rig.openChecker();
  // The start is not awaited here, so the wait for awaitingReturn that follows is what shows that
  // the POST was answered and the page launched.
  fireAndForget(card(rig)->startTopup(50000), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return card(rig)->awaitingReturn(); }));
  // The whole body is compared, so an extra field in the request fails as well.
  EXPECT_EQ(Json::parse(rig.server.requestsTo(QStringLiteral("POST"), kTopupPath).at(0).body.toStdString()), (Json{{"amount_minor", 50000}}));
}

TEST(ImeiWalletCardTest, LoadStaysOffUntilASummaryIsKnownAndOnWhileItReloads) {
  ImeiRig rig;
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kServicesPath), okData(services()));
  // The queued refusal is used up by the first read; later reads get the routed answer. Its delay
  // of 200 ms keeps a reload under way long enough to look at the card meanwhile.
  rig.server.enqueue(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), refusal(500, "internal", "boom"));
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), okData(wallet(20000)).withDelay(200));
  rig.openChecker();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-failed")); }));
  EXPECT_FALSE(rig.button(QStringLiteral("imei-wallet-load"))->isEnabled());
  rig.container->invalidate(imeiWalletProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-balance")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-wallet-balance")), QStringLiteral("Tk 200.00"));
  rig.container->invalidate(imeiWalletProvider);
  // Each render makes the label anew and a new child shows on the next turn of the loop: what must not come
  // is a card with no balance at all, shown or about to be.
  EXPECT_FALSE(rig.settleUntil([&] {
    // Labels given up with deleteLater are destroyed now. Otherwise findChild could still find an
    // outgoing one and hide a moment without a balance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rig.window()->findChild<QWidget *>(QStringLiteral("imei-wallet-balance")) == nullptr;
  }, 20)) << "the balance stays while it reloads";
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-wallet-balance"))) << "the balance stays while it reloads";
  EXPECT_TRUE(rig.button(QStringLiteral("imei-wallet-load"))->isEnabled());

  rig.click(QStringLiteral("imei-wallet-load"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-topup-sheet")); }));
  // This is the preselected 20000 chip and not the balance, which happens to be the same sum.
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-topup-submit")), QStringLiteral("Pay Tk 200.00"));
}

TEST(ImeiWalletCardTest, APaidTopUpIsToldAndTheBalanceRefreshedOnce) {
  ImeiRig rig;
  rig.serveBasics();
  // The first two questions get a pending answer and a 404, and later ones get paid. A 404 must
  // therefore count as not yet known and leave the poll running.
  rig.server.enqueue(QStringLiteral("GET"), kTopupT1,
                     QList<LoopbackHttpResponse>{okData(Json{{"status", "pending"}}), refusal(404, "not_found", "not yet")});
  rig.server.route(QStringLiteral("GET"), kTopupT1, okData(Json{{"status", "paid"}, {"amount_minor", 50000}}));
  startTopup(rig);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Complete the payment in your browser — the balance updates when you return."));
  // Time passing while the payer is still in the browser must not start the poll; the return does
  // that.
  rig.advance(6s);
  EXPECT_EQ(rig.requests("GET", kTopupT1), 0);
  const int walletReads = rig.requests("GET", kWalletPath);
  rig.returnFromBrowser();
  EXPECT_TRUE(rig.shows(QStringLiteral("imei-wallet-confirming")));
  rig.tickPoll(3, kTopupT1);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Tk 500.00 added to your wallet"); }));
  EXPECT_GE(rig.requests("GET", kTopupT1), 3);
  EXPECT_FALSE(card(rig)->confirming());
  // More ticks after the ending, so that a poll still running would show up as a second wallet
  // read.
  rig.tickPoll(3, kTopupT1);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kWalletPath) > walletReads; }));
  // Exact where the wait before it asks for more than before: one refresh, not one per tick.
  EXPECT_EQ(rig.requests("GET", kWalletPath), walletReads + 1);
  EXPECT_EQ(card(rig)->pendingTopupId(), std::nullopt);
}

TEST(ImeiWalletCardTest, APendingTopUpGivesUpAfterThirtySecondsAndAFailedOneSaysNoMoneyWasTaken) {
  {
    ImeiRig rig;
    rig.serveBasics();
    rig.server.route(QStringLiteral("GET"), kTopupT1, okData(Json{{"status", "pending"}}));
    startTopup(rig);
    const int walletReads = rig.requests("GET", kWalletPath);
    rig.returnFromBrowser();
    for (int tick = 0; tick < 15; ++tick) {
      // A tick while the answer before it is still awaited asks nothing (on a busy machine the answer can take
      // longer than a tick's wait): each tick is made once that answer was read.
      ASSERT_TRUE(rig.settleUntil([&] { return !card(rig)->askingTopup(); }));
      rig.tickPoll(1, kTopupT1);
    }
    // Counts the return and the fifteen ticks together.
    EXPECT_EQ(rig.requests("GET", kTopupT1), 15);
    EXPECT_EQ(rig.snackText(), QStringLiteral("Payment confirmation hasn't arrived yet — the balance updates once it does."));
    // Giving up also refreshes the balance, once, in case the money arrived without the status
    // saying so.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("GET", kWalletPath) > walletReads; }));
    EXPECT_EQ(rig.requests("GET", kWalletPath), walletReads + 1);
    EXPECT_FALSE(card(rig)->confirming());
  }
  {
    ImeiRig rig;
    rig.serveBasics();
    rig.server.route(QStringLiteral("GET"), kTopupT1, okData(Json{{"status", "expired"}}));
    startTopup(rig);
    rig.returnFromBrowser();
    // No tick has been made by the test at this point, so the first status question does not wait
    // for one.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("The payment didn't complete — no money was taken."); }));
    // A final status ends the poll: two more ticks leave the count at 1.
    rig.tickPoll(2, kTopupT1);
    EXPECT_EQ(rig.requests("GET", kTopupT1), 1);
  }
}

TEST(ImeiWalletCardTest, TopUpFailuresLeaveNothingPending) {
  {
    ImeiRig rig;
    rig.serveBasics();
    rig.launcher->throws = true;
    // Routed here and not through startTopup, whose wait for awaitingReturn would fail when the
    // launch throws.
    rig.server.route(QStringLiteral("POST"), kTopupPath, okData(Json{{"topup_id", "t1"}, {"gateway_url", "https://sandbox.sslcommerz.com/t1"}}));
    rig.openChecker();
    fireAndForget(card(rig)->startTopup(50000), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Could not open the payment page"));
    ASSERT_EQ(rig.reports.size(), 1);
    EXPECT_TRUE(rig.reports[0].text.contains(QStringLiteral("launch_url_failed:imei_topup")));
    EXPECT_EQ(card(rig)->pendingTopupId(), std::nullopt);
    // The server did start t1, but with the page unopened the card has dropped it, so a return has
    // nothing to ask about.
    rig.returnFromBrowser();
    EXPECT_EQ(rig.requests("GET", kTopupT1), 0);
  }
  {
    ImeiRig rig;
    rig.serveBasics();
    rig.server.route(QStringLiteral("POST"), kTopupPath, refusal(502, "gateway", "down"));
    rig.openChecker();
    fireAndForget(card(rig)->startTopup(50000), QStringLiteral("test"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Could not start the top-up. Please try again."));
    EXPECT_FALSE(card(rig)->awaitingReturn());
  }
}

// After the balance was known once, a reload that fails keeps the top-up open with the summary last known.
TEST(ImeiWalletCardTest, AFailedReloadLeavesLoadOnWithTheSummaryLastKnown) {
  ImeiRig rig;
  rig.serveBasics(20000);
  rig.openChecker();
  ASSERT_TRUE(rig.shows(QStringLiteral("imei-wallet-balance")));
  // Routing the same path again replaces the answer that serveBasics gave, so the reload fails.
  rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), refusal(500, "internal", "boom"));
  rig.container->invalidate(imeiWalletProvider);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-failed")); }));
  ASSERT_TRUE(rig.button(QStringLiteral("imei-wallet-load"))->isEnabled()) << "one failed reload must not stop a top-up";
  rig.click(QStringLiteral("imei-wallet-load"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-topup-sheet")); }));
  // Shows that the old limits survived too: with a summary of zeros the button would read "Enter a
  // valid amount".
  EXPECT_EQ(rig.textOf(QStringLiteral("imei-topup-submit")), QStringLiteral("Pay Tk 200.00"));
}

// A top-up start whose answer was lost is asked again under the same key: the server starts it once. A new
// top-up after one that started is a new intent with a key of its own.
TEST(ImeiWalletCardTest, ATopUpStartWhoseAnswerWasLostIsAskedAgainUnderItsKey) {
  ImeiRig rig;
  rig.serveBasics();
  // Loses the answer to the first start but books it, and counts requests apart from bookings.
  // That is how two requests can come to one top-up.
  test::BookingRoute booking(rig.server, QStringLiteral("POST"), kTopupPath,
                             okData(Json{{"topup_id", "t1"}, {"gateway_url", "https://sandbox.sslcommerz.com/t1"}}));
  rig.openChecker();
  // Goes through the sheet as a user does, so the retry's key has to outlive the sheet that sent
  // the first request.
  const auto pay = [&] {
    rig.click(QStringLiteral("imei-wallet-load"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-topup-submit")); }));
    rig.click(QStringLiteral("imei-topup-submit"));
  };
  pay();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not start the top-up. Please try again."); }));
  EXPECT_FALSE(card(rig)->awaitingReturn());
  // The first sheet has to be gone before the second pay, or the wait for a submit button could be
  // met by the old one.
  rig.settleUntil([&] { return !rig.shows(QStringLiteral("imei-topup-sheet")); });
  pay();
  ASSERT_TRUE(rig.settleUntil([&] { return card(rig)->awaitingReturn(); }));
  ASSERT_EQ(booking.requests(), 2);
  EXPECT_EQ(booking.bookings(), 1) << "the retry started a second top-up";
  // Checked first because two empty keys would also be equal.
  EXPECT_FALSE(booking.keys().at(0).isEmpty());
  EXPECT_EQ(booking.keys().at(0), booking.keys().at(1));

  // The same amount as the sheet's preselected chip, so the new key can come from the new intent
  // alone and not from a changed sum.
  fireAndForget(card(rig)->startTopup(20000), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return booking.requests() == 3; }));
  EXPECT_NE(booking.keys().at(2), booking.keys().at(0)) << "a started top-up's key is not used again";
}

}  // namespace
}  // namespace tavro::imei_checker_test
