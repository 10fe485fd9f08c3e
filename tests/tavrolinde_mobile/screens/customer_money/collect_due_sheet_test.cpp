// The collect due sheet driven by its keys over a loopback server: what the server receives for one tender
// and for a split, what the form refuses before sending, how each failure reads, a payment recorded once
// whatever happens to its answers, and what the sheet hands back however it closes.
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/render_checks.h"
#include "tests/support/booking_route.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// The customer in the path is the one `openSheet` hands to the sheet.
const QString kSettle = QStringLiteral("/api/customers/cus_1/settle");
const QString kUnknownOutcome = QStringLiteral(
    "We could not confirm this payment — it may have been recorded. Check the customer's balance; collecting again "
    "records it only once.");

// Steps the fake time through the client's 8-second time-outs and back-off waits until `done`.
bool settleThroughTimeouts(MoneyRig &rig, const std::function<bool()> &done) {
  // 80 steps of half a second cover 40 seconds of fake time, which leaves room for three 8-second
  // time-outs and the waits between them.
  for (int i = 0; i < 80; ++i) {
    // Real socket work has to run between the steps: the timer of the next attempt is armed only
    // after the last one has ended, so one large jump would not carry a request through all its
    // attempts.
    if (rig.settleUntil(done, 100)) return true;
    rig.timers.advance(std::chrono::milliseconds(500));
  }
  // Looks once more, because the last advance comes after the last check in the loop.
  return done();
}

// `result` is empty both while the sheet is open and after it closed without a settlement;
// `finished` tells the two apart.
struct SheetRun {
  bool finished = false;
  std::optional<SettlementResult> result;
};

// Opens the sheet over a bare page; `run` is filled when the sheet's wait ends.
std::shared_ptr<SheetRun> openSheet(MoneyRig &rig, qint64 due, bool bengali = false) {
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 900}, bengali);
  // Shared between the test and the waiting coroutine, so whichever ends first leaves it valid for
  // the other.
  auto run = std::make_shared<SheetRun>();
  // The lambda captures nothing and takes its values as parameters, because parameters are kept in
  // the coroutine's frame while captures would go with the temporary lambda at the first
  // suspension. The container is passed by reference and has to outlive the wait.
  fireAndForget(
      [](std::shared_ptr<SheetRun> run, QWidget *host, ProviderContainer &container, qint64 due) -> QCoro::Task<void> {
        // The result is stored before `finished` is set, so a test that has seen `finished` can
        // read it.
        run->result = co_await showCollectDueSheet(host, container, QStringLiteral("cus_1"), QStringLiteral("01711000101"), due,
                                                   QStringLiteral("anwar@example.com"));
        run->finished = true;
      }(run, host, *rig.container, due),
      QStringLiteral("test.collect_due"));
  // The outcome of this wait is not checked, so a sheet that fails to open shows up at the test's
  // next step.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; });
  return run;
}

// Money still owed is a negative balance: -1000 after the payment reads as a new due of Tk 10, and
// a positive balance is the customer's credit.
LoopbackHttpResponse settled(const char *number, qint64 balanceAfter, qint64 amount) {
  return okData(Json{{"settlement_no", number}, {"balance_after_minor", balanceAfter}, {"amount_minor", amount}});
}

// The assertion leaves only this helper when no overlay is found; the caller goes on and fails at
// its own wait.
void dismiss(MoneyRig &rig) {
  auto *overlay = rig.window()->findChild<ModalOverlay *>();
  ASSERT_NE(overlay, nullptr);
  QTest::keyClick(overlay, Qt::Key_Escape);
}

// A rounded prefill asks for more than is due, which the server refuses as an overpayment.
TEST(CollectDueSheetTest, ThePrefillIsTheExactDue) {
  // Dues are in hundredths of a taka. 125050 becomes "1250.50", 125000 drops its decimals, 5 keeps
  // the leading zero as "0.05", and a customer in credit (-500) gets "0", never a negative amount.
  const struct {
    qint64 due;
    const char *shown;
  } cases[] = {{125050, "1250.50"}, {31424, "314.24"}, {125049, "1250.49"}, {125000, "1250"}, {5, "0.05"}, {0, "0"}, {-500, "0"}};
  for (const auto &c : cases) EXPECT_EQ(collectDuePrefill(c.due), QString::fromLatin1(c.shown)) << c.due;
}

TEST(CollectDueSheetTest, TheServerReceivesExactlyTheTendersOfTheViewShownAtSubmit) {
  const struct {
    const char *name;
    std::function<void(MoneyRig &)> fill;
    // Compared as text, so the order of the fields counts, and a field that should have been left
    // out fails the case as surely as a wrong value.
    const char *body;
  } cases[] = {
      {"single, prefilled, bKash, trimmed note, advance on",
       [](MoneyRig &rig) {
         // The second entry is bKash, as the expected body shows.
         rig.visible<QComboBox>(QStringLiteral("collect-due-method"))->setCurrentIndex(1);
         rig.setText(QStringLiteral("collect-due-notes"), QStringLiteral("  paid at the counter  "));
         rig.click(QStringLiteral("collect-due-allow-advance"));
       },
       R"({"amount_minor":125050,"method":"bkash","notes":"paid at the counter","allow_advance":true})"},
      {"split of cash and an added bank row; a blank note and the advance off send neither",
       [](MoneyRig &rig) {
         rig.click(QStringLiteral("collect-due-split-toggle"));
         rig.setText(QStringLiteral("collect-due-split-amount-0"), QStringLiteral("500"));
         rig.click(QStringLiteral("collect-due-split-add"));
         // A second row starts on bank, not on cash again.
         EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("collect-due-split-method-1"))->currentData().toString(), QStringLiteral("bank"));
         // 500 and 250.50 make 750.50, less than the due of 1250.50: a part payment is accepted as
         // it stands.
         rig.setText(QStringLiteral("collect-due-split-amount-1"), QStringLiteral("250.50"));
         rig.setText(QStringLiteral("collect-due-notes"), QStringLiteral("   "));
         EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-split-total")), QStringLiteral("Split total: Tk 750.50"));
       },
       R"({"tenders":[{"method":"cash","amount_minor":50000},{"method":"bank","amount_minor":25050}]})"},
      {"split and back: only the single amount goes",
       [](MoneyRig &rig) {
         rig.click(QStringLiteral("collect-due-split-toggle"));
         // This 7 belongs to the split view. After switching back, the single amount must still
         // hold its own text and the 7 must not be sent.
         rig.setText(QStringLiteral("collect-due-split-amount-0"), QStringLiteral("7"));
         rig.click(QStringLiteral("collect-due-split-toggle"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"))->text(), QStringLiteral("1250.50"));
         // A third decimal is rounded to the nearest hundredth: 10.555 is 1055.5 hundredths and
         // goes out as 1056.
         rig.setText(QStringLiteral("collect-due-amount"), QStringLiteral("10.555"));
       },
       R"({"amount_minor":1056,"method":"cash"})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MoneyRig rig;
    // The answer is the same for every case and need not match the amounts entered, since only the
    // request is under test.
    rig.server.route(QStringLiteral("POST"), kSettle, settled("STL-1", -10000, 50000));
    const auto run = openSheet(rig, 125050);
    c.fill(rig);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-success")) != nullptr; }));
    const QList<LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("POST"), kSettle);
    // One press makes one request when the first answer arrives.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().bodyJson().dump(), std::string(c.body));
  }
}

// While the payment is recorded, Record payment keeps its words and shows its ring where the tick was, not at
// the button's far left.
TEST(CollectDueSheetTest, WhileThePaymentIsRecordedItsRingStandsWhereTheTickWas) {
  MoneyRig rig;
  // The gate holds the answer back, which keeps the sheet busy for as long as the checks need.
  const auto gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("POST"), kSettle, settled("STL-1", -10000, 50000).heldBy(gate));
  const auto run = openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-submit"));
  auto *submit = rig.visible<QPushButton>(QStringLiteral("collect-due-submit"));
  ASSERT_NE(submit, nullptr);
  ButtonSpinner *ring = nullptr;
  // The ring may not exist yet, or may exist hidden, so each pass looks for it again and asks
  // whether it would show within the button.
  ASSERT_TRUE(rig.settleUntil([&] {
    ring = submit->findChild<ButtonSpinner *>();
    return ring && ring->isVisibleTo(submit);
  }));
  EXPECT_FALSE(submit->isEnabled());
  EXPECT_EQ(submit->text(), QStringLiteral("Record payment"));
  // A sixth of the width is a bound and not an exact place: on a button 300 pixels wide, the ring
  // has to start beyond pixel 50.
  EXPECT_GT(ring->geometry().left(), submit->width() / 6);
  EXPECT_EQ(test::busyIndicatorFindings(rig.window(), rig.window()), QStringList());
  // Released only once the busy state has been checked; the sheet must then go on to its success
  // view as usual.
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-success")) != nullptr; }));
}

TEST(CollectDueSheetTest, AmountsTheFormRefusesAreNeverSent) {
  const struct {
    const char *name;
    qint64 due;
    std::function<void(MoneyRig &)> fill;
    const char *error;
  } cases[] = {
      {"a due of 0 prefills 0", 0, [](MoneyRig &) {}, "Enter a valid amount."},
      {"two points", 125050, [](MoneyRig &rig) { rig.setText(QStringLiteral("collect-due-amount"), QStringLiteral("1.2.3")); },
       "Enter a valid amount."},
      {"a split row left empty", 125050,
       [](MoneyRig &rig) {
         rig.click(QStringLiteral("collect-due-split-toggle"));
         // The first row is valid, so it is the empty second one that makes the sheet refuse the
         // whole split.
         rig.setText(QStringLiteral("collect-due-split-amount-0"), QStringLiteral("500"));
         rig.click(QStringLiteral("collect-due-split-add"));
       },
       "Enter a valid amount for every tender."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MoneyRig rig;
    // The server would accept a payment here, so a form sent by mistake would reach it and be
    // counted.
    rig.server.route(QStringLiteral("POST"), kSettle, settled("STL-1", 0, 1));
    openSheet(rig, c.due);
    if (c.due == 0) { EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"))->text(), QStringLiteral("0")); }
    c.fill(rig);
    rig.click(QStringLiteral("collect-due-submit"));
    // The wait's own result is dropped so that the comparison after it can print the text that did
    // show.
    rig.settleUntil([&] { return rig.errorText() == QString::fromUtf8(c.error); });
    EXPECT_EQ(rig.errorText(), QString::fromUtf8(c.error));
    // Waits for a request that must not come. A single look straight after the click could pass
    // before a stray one had reached the server.
    EXPECT_FALSE(rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("POST"), kSettle).isEmpty(); }, 100)) << "a refused form was sent";
    EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("POST"), kSettle).isEmpty());
    EXPECT_NE(rig.visible(QStringLiteral("collect-due-submit")), nullptr) << "the form stays for a correction";
  }
}

TEST(CollectDueSheetTest, TypedAmountsAreFilteredToDigitsAndPoints) {
  MoneyRig rig;
  openSheet(rig, 125050);
  auto *amount = rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"));
  // The field opens with 1250.50, and typed characters would be added to that.
  amount->clear();
  // The letters, the space and the comma are dropped one by one as typed, which leaves 1, 2, 0,
  // the point and 5.
  rig.type(QStringLiteral("collect-due-amount"), QStringLiteral("Tk 1,2a0.5"));
  EXPECT_EQ(amount->text(), QStringLiteral("120.5"));
}

// The amount field opens filled with the due, so its name has to stand outside it to be seen at all.
TEST(CollectDueSheetTest, TheAmountIsNamedAboveItsFieldInBothViews) {
  for (const bool bengali : {false, true}) {
    MoneyRig rig;
    auto run = openSheet(rig, 125050, bengali);
    const QString amount = bengali ? QString::fromUtf8("পরিমাণ (টাকা)") : QStringLiteral("Amount (Tk)");
    // The premise of the test: placeholder text inside a filled field would not be seen.
    ASSERT_FALSE(rig.visible<QLineEdit>(QStringLiteral("collect-due-amount"))->text().isEmpty());
    EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-amount-label")), amount);
    rig.click(QStringLiteral("collect-due-split-toggle"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-split-amount-label")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-split-amount-label")), amount);
    EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-split-method-label")), bengali ? QString::fromUtf8("মাধ্যম") : QStringLiteral("Method"));
    // Each name stands over its own field.
    QWidget *label = rig.visible(QStringLiteral("collect-due-split-amount-label"));
    QWidget *field = rig.visible(QStringLiteral("collect-due-split-amount-0"));
    ASSERT_TRUE(label && field);
    // Compared in global coordinates, since a label and a field may have different parents and
    // their own positions could not then be compared.
    EXPECT_EQ(label->mapToGlobal(QPoint(0, 0)).x(), field->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_LT(label->mapToGlobal(QPoint(0, 0)).y(), field->mapToGlobal(QPoint(0, 0)).y());
    dismiss(rig);
  }
}

TEST(CollectDueSheetTest, SplitRowsRenumberAfterARemovalAndTheLastRowStays) {
  MoneyRig rig;
  openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-split-toggle"));
  EXPECT_FALSE(rig.enabled(QStringLiteral("collect-due-split-remove-0"))) << "one row cannot be removed";
  rig.click(QStringLiteral("collect-due-split-add"));
  rig.click(QStringLiteral("collect-due-split-add"));
  // Before the removal the rows hold 1250.50, 11 and 22. Taking out the middle one moves 22 into
  // its place under the name ending in 1, and the name ending in 2 disappears.
  rig.setText(QStringLiteral("collect-due-split-amount-1"), QStringLiteral("11"));
  rig.setText(QStringLiteral("collect-due-split-amount-2"), QStringLiteral("22"));
  rig.click(QStringLiteral("collect-due-split-remove-1"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-split-amount-2")) == nullptr; });
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-split-amount-1"))->text(), QStringLiteral("22"));
  EXPECT_EQ(rig.visible(QStringLiteral("collect-due-split-amount-2")), nullptr);
  // Turning the split on put the whole due in the first row, and removing another row leaves it
  // alone.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("collect-due-split-amount-0"))->text(), QStringLiteral("1250.50"));
  // This time the button ending in 1 belongs to the row with 22. One row is left, and its remove
  // button must be disabled again.
  rig.click(QStringLiteral("collect-due-split-remove-1"));
  rig.settleUntil([&] { return !rig.enabled(QStringLiteral("collect-due-split-remove-0")); });
  EXPECT_FALSE(rig.enabled(QStringLiteral("collect-due-split-remove-0")));
}

TEST(CollectDueSheetTest, EachFailureLeavesTheFormWithItsMessage) {
  {
    // A rig without a sign-in: the sheet opens as usual, and the refusal comes with the press on
    // submit.
    MoneyRig rig(false);
    openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    EXPECT_EQ(rig.errorText(), QStringLiteral("Sign in to collect a payment."));
  }
  {
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kSettle, refusal(400, "overpayment", "Too much"));
    openSheet(rig, 125050);
    // Turned on first, so that finding it off after the refusal shows the sheet cleared it. The
    // cashier has to choose the advance again before a surplus can be taken.
    rig.click(QStringLiteral("collect-due-allow-advance"));
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); }));
    EXPECT_EQ(rig.errorText(), QStringLiteral("Amount is more than the outstanding due. Turn on “Allow advance” to accept the surplus as credit."));
    EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("collect-due-allow-advance"))->isChecked()) << "the advance is turned off";
  }
  {
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kSettle, refusal(403, "forbidden", "Cashiers cannot settle"));
    openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); }));
    // A refusal without wording of its own shows the server's message after a fixed lead.
    EXPECT_EQ(rig.errorText(), QStringLiteral("Settlement failed: Cashiers cannot settle"));
    EXPECT_TRUE(rig.enabled(QStringLiteral("collect-due-submit")));
  }
  {
    // The server takes the payment and never answers: every attempt times out, each under the one key of
    // this payment, and the cashier is told the outcome is unknown.
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kSettle, LoopbackHttpResponse::stalled());
    openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    EXPECT_FALSE(rig.enabled(QStringLiteral("collect-due-submit"))) << "busy while the request runs";
    ASSERT_TRUE(settleThroughTimeouts(rig, [&] { return rig.errorText() != QStringLiteral("<none>"); }));
    EXPECT_EQ(rig.errorText(), kUnknownOutcome);
    EXPECT_TRUE(rig.enabled(QStringLiteral("collect-due-submit")));
    const QList<LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("POST"), kSettle);
    // One press makes up to three attempts before the sheet gives up.
    ASSERT_EQ(sent.size(), 3);
    // The shared key is what lets a server see three attempts as one payment.
    for (const LoopbackHttpRequest &request : sent) EXPECT_EQ(request.header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  }
  {
    // No connection at all: every attempt is refused before anything is written, so the payment never left and
    // the cashier is told to try again online, not that it may have been recorded.
    MoneyRig rig;
    openSheet(rig, 125050);
    rig.server.refuseConnections();
    rig.click(QStringLiteral("collect-due-submit"));
    // The waits between attempts run on the fake clock, so time has to be stepped here too, even
    // though no request hangs.
    ASSERT_TRUE(settleThroughTimeouts(rig, [&] { return rig.errorText() != QStringLiteral("<none>"); }));
    EXPECT_EQ(rig.errorText(), QStringLiteral("You are offline. Collecting a due needs a connection — try again when back online."));
    EXPECT_TRUE(rig.enabled(QStringLiteral("collect-due-submit")));
  }
}

// The answers of a collection are lost and the cashier closes the sheet; opened again for the same due and
// amount, the collection goes under the first key and the server books it once.
TEST(CollectDueSheetTest, ASheetOpenedAgainAfterALostAnswerSendsTheSamePaymentUnderItsFirstKey) {
  MoneyRig rig;
  // Three lost answers use up every attempt of the first press, so the fourth request, sent by the
  // second sheet, is the first whose answer arrives.
  test::BookingRoute route(rig.server, QStringLiteral("POST"), kSettle, settled("STL-7", 0, 125100), test::BookingRoute::Loss::drop, 3);
  {
    const auto run = openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.errorText() != QStringLiteral("<none>"); }));
    EXPECT_EQ(rig.errorText(), kUnknownOutcome);
    dismiss(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
    // The sheet hands back nothing although the server did book the payment: an unknown outcome is
    // not reported as a settlement.
    EXPECT_FALSE(run->result) << "nothing known to be settled";
  }
  const auto run = openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-submit"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("collect-due-success")) != nullptr; }));
  EXPECT_EQ(route.bookings(), 1);
  // Three attempts from the first sheet and one from the second, with a single booking between
  // them.
  ASSERT_EQ(route.requests(), 4);
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
}

// The server records the payment and every answer of the first press is lost: the sheet says the outcome
// is unknown, and collecting again sends the same payment under the same key, recorded once.
TEST(CollectDueSheetTest, ACollectionWhoseAnswersWereLostIsRecordedOnceWhenCollectedAgain) {
  MoneyRig rig;
  // The three lost answers are all the attempts of the first press; the second press sends the
  // fourth request and gets its answer.
  test::BookingRoute route(rig.server, QStringLiteral("POST"), kSettle, settled("STL-5", 0, 125100), test::BookingRoute::Loss::drop, 3);
  openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-submit"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.errorText() != QStringLiteral("<none>"); }));
  EXPECT_EQ(rig.errorText(), kUnknownOutcome);
  // The second press depends on this: an unknown outcome must leave the form usable.
  ASSERT_TRUE(rig.enabled(QStringLiteral("collect-due-submit")));
  rig.click(QStringLiteral("collect-due-submit"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("collect-due-success")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-success-line")), QStringLiteral("STL-5 · New due: Tk 0"));
  EXPECT_EQ(route.bookings(), 1);
  ASSERT_EQ(route.requests(), 4);
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
  // Without this check, four empty keys would equal one another and pass the loop above.
  EXPECT_FALSE(route.keys().first().isEmpty());
}

// A payment the server recorded whose answer holds the settlement number as a number: the sheet stops
// spinning and tells the cashier the outcome is unknown, rather than waiting for ever.
TEST(CollectDueSheetTest, ARecordedPaymentWhoseAnswerCannotBeReadEndsBusyWithTheUnknownOutcome) {
  MoneyRig rig;
  // The request itself succeeds, so the money may well be booked. An answer that cannot be read
  // therefore counts as an unknown outcome and not as a failed settlement.
  rig.server.route(QStringLiteral("POST"), kSettle,
                   okData(Json{{"settlement_no", 1042}, {"balance_after_minor", 0}, {"amount_minor", 125100}}));
  openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); })) << "still spinning";
  EXPECT_EQ(rig.errorText(), kUnknownOutcome);
  EXPECT_TRUE(rig.enabled(QStringLiteral("collect-due-submit")));
  EXPECT_FALSE(rig.visible(QStringLiteral("collect-due-success")));
}

// The key belongs to one opening of the sheet: the same amount collected in two openings is two payments.
TEST(CollectDueSheetTest, TwoOpeningsAreTwoPayments) {
  MoneyRig rig;
  // No answer is lost here, so each opening ends in a known success.
  test::BookingRoute route(rig.server, QStringLiteral("POST"), kSettle, settled("STL-6", 0, 125100), test::BookingRoute::Loss::drop, 0);
  for (int opening = 0; opening < 2; ++opening) {
    const auto run = openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
    rig.click(QStringLiteral("collect-due-done"));
    // The first sheet must be fully closed before the next one opens over the same rig.
    ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
  }
  EXPECT_EQ(route.bookings(), 2);
  // Asserted before the keys are indexed, as the second key exists only if there were two
  // requests.
  ASSERT_EQ(route.requests(), 2);
  // After a known success the same due gets a new key. It is the unknown outcome that carries a
  // key over to the next opening.
  EXPECT_NE(route.keys()[0], route.keys()[1]);
}

TEST(CollectDueSheetTest, SuccessShowsTheNumberAndTheNewDueAndEveryCloseHandsBackTheResult) {
  {
    MoneyRig rig;
    // An answer without a settlement number is still readable and leaves the number blank, unlike
    // a number of the wrong type, which makes the whole answer unreadable.
    rig.server.route(QStringLiteral("POST"), kSettle,
                     okData(Json{{"balance_after_minor", 2500}, {"amount_minor", 125100}}));
    const auto run = openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-success")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-success-line")), QStringLiteral(" · New due: Tk 0"))
        << "no number, and a credit is no due";
    EXPECT_NE(rig.visible(QStringLiteral("send-statement-sms")), nullptr);
    dismiss(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
    // Escape after a recorded payment must hand back the same result as the Done button, or the
    // caller would not learn of the settlement.
    ASSERT_TRUE(run->result.has_value()) << "dismissed after a success";
    // The amount is the one in the server's answer, 125100, and not the 125050 that was prefilled.
    EXPECT_EQ(run->result->amountMinor, 125100);
  }
  {
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kSettle, settled("STL-77", -1000, 124050));
    const auto run = openSheet(rig, 125050);
    rig.click(QStringLiteral("collect-due-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
    // A balance of -1000 hundredths is Tk 10 still owed.
    EXPECT_EQ(rig.textOf(QStringLiteral("collect-due-success-line")), QStringLiteral("STL-77 · New due: Tk 10"));
    rig.click(QStringLiteral("collect-due-done"));
    ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
    ASSERT_TRUE(run->result.has_value());
    EXPECT_EQ(run->result->settlementNo, QStringLiteral("STL-77"));
  }
  {
    MoneyRig rig;
    const auto run = openSheet(rig, 125050);
    dismiss(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
    EXPECT_FALSE(run->result.has_value()) << "closed without a settlement";
  }
}

TEST(CollectDueSheetTest, AnAnswerAfterTheSheetClosedIsDropped) {
  MoneyRig rig;
  LoopbackHttpResponse late = settled("STL-9", 0, 125100);
  // Holding the answer makes sure it arrives after the sheet has closed.
  late.gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("POST"), kSettle, late);
  const auto run = openSheet(rig, 125050);
  rig.click(QStringLiteral("collect-due-submit"));
  // The request has to be at the server before the sheet is dismissed; otherwise the test could
  // close a sheet that had nothing under way.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestsTo(QStringLiteral("POST"), kSettle).size() == 1; }));
  dismiss(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return run->finished; }));
  late.gate->release();
  // Gives the released answer time to arrive, since checking at once would prove nothing. `run` is
  // shared with the coroutine, so a late write would be seen here.
  EXPECT_FALSE(rig.settleUntil([&] { return run->result.has_value(); }, 300)) << "a dismissed sheet took the late answer";
  EXPECT_FALSE(run->result.has_value());
}

// A language switched while the sheet is open, on one tender with a refusal showing, on a split, and after a
// payment was recorded: no English text is left where the sheet has a Bengali one, the method, amounts and note
// stay as typed, and nothing is sent again.
TEST(CollectDueSheetTest, ALanguageSwitchTurnsTheOpenSheetBengali) {
  // The locale belongs to the whole process. Restoring it in a destructor also covers an early
  // return, so later tests do not start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // `shown` names a widget that must still be there after the switch, and `typed` a field whose
  // text must stay; `typed` is null when the view has no field left to compare.
  const struct {
    const char *view;
    LoopbackHttpResponse answer;
    std::function<void(MoneyRig &)> fill;
    const char *shown;
    const char *typed;
    const char *text;
  } cases[] = {
      {"one tender, refused", refusal(403, "forbidden", "Cashiers cannot settle"),
       [](MoneyRig &rig) {
         // The fourth entry is card, which is what the check after the switch expects.
         rig.visible<QComboBox>(QStringLiteral("collect-due-method"))->setCurrentIndex(3);
         rig.setText(QStringLiteral("collect-due-notes"), QStringLiteral("paid at the counter"));
         rig.click(QStringLiteral("collect-due-submit"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); }));
       },
       "collect-due-error", "collect-due-notes", "paid at the counter"},
      {"split over two tenders", settled("STL-1", 0, 125050),
       [](MoneyRig &rig) {
         rig.click(QStringLiteral("collect-due-split-toggle"));
         rig.click(QStringLiteral("collect-due-split-add"));
         rig.setText(QStringLiteral("collect-due-split-amount-1"), QStringLiteral("250.50"));
       },
       "collect-due-split-remove-1", "collect-due-split-amount-1", "250.50"},
      {"recorded", settled("STL-77", -1000, 124050),
       [](MoneyRig &rig) {
         rig.click(QStringLiteral("collect-due-submit"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
       },
       "collect-due-done", nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.view);
    const auto texts = [](MoneyRig &rig) {
      QSet<QString> shown = test::settledTextsIn(rig.window());
      // The entries of a closed combo box are not on screen, so they are added by hand; otherwise
      // one left in English would go unnoticed.
      if (auto *method = rig.visible<QComboBox>(QStringLiteral("collect-due-method"))) {
        for (int i = 0; i < method->count(); ++i) shown << method->itemText(i);
      }
      return shown;
    };
    // The same answer and the same steps for all three rigs, so that their texts differ by
    // language alone.
    const auto opened = [&](MoneyRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("POST"), kSettle, c.answer);
      openSheet(rig, 125050, bengali);
      c.fill(rig);
      return texts(rig);
    };
    // Two rigs give the reference texts, one opened in English and one in Bengali. The third is
    // opened in English and switched while its sheet is open.
    MoneyRig english;
    const QSet<QString> englishTexts = opened(english, false);
    MoneyRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    MoneyRig rig;
    opened(rig, false);
    // Counted after the case's own steps, so a payment already sent by them is not mistaken for a
    // repeat.
    const qsizetype sent = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, texts(rig));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: given the English texts as if nothing had changed, the comparison must
    // report some left over. If it could not, the empty list above would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_NE(rig.visible(QString::fromLatin1(c.shown)), nullptr);
    if (c.typed) {
      EXPECT_EQ(rig.visible<QLineEdit>(QString::fromLatin1(c.typed))->text(), QString::fromUtf8(c.text)) << "what was typed stays";
    }
    // The method box shows in the single-tender view only, so the split and the recorded case skip
    // this.
    if (auto *method = rig.visible<QComboBox>(QStringLiteral("collect-due-method"))) {
      EXPECT_EQ(method->currentData().toString(), QStringLiteral("card")) << "the method chosen stays";
    }
    EXPECT_EQ(rig.server.requests().size(), sent) << "nothing is sent again";
    // Back to English for the next case, since `restore` acts only when the whole test ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::customer_money_test
