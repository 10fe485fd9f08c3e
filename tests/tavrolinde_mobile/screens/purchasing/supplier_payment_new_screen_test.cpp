// The supplier payment form over a real database file with its outbox, a loopback server as the cloud API
// and the fake timers: the lookup 450 ms after the last key, an answer for an older id dropped, the
// overpayment guard and "Use remaining", a failed lookup, the settled invoice, and the "payment.create" row
// under the manager PIN.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen_p.h"

#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::supplier_payment_test {

using namespace purchase_paper_test;
using namespace std::chrono_literals;

// The answer carries a total and a paid amount, both in minor units, and no remainder, so the form
// has to work out what is left itself: 80000 with 30000 paid leaves 50000, shown as Tk 500.00. The
// supplier is fixed to the one that the default prefill of open() names.
Json invoiceAnswer(const char *id, qint64 amount, qint64 paid) {
  return Json{{"id", id}, {"invoice_no", "SQ-1"}, {"supplier_id", "sup_square"}, {"amount_minor", amount}, {"paid_minor", paid}};
}

TEST(SupplierPaymentMethodLabelTest, KnownCodesHaveWordsAndOthersANeutralOne) {
  // The last row is a code without words of its own; it must come back as the neutral label, not
  // as the raw code or as empty text. The two wallet brands read the same in both languages.
  const std::tuple<const char *, const char *, const char *> cases[] = {
      {"cash", "Cash", "ক্যাশ"},
      {"bkash", "bKash", "bKash"},
      {"nagad", "Nagad", "Nagad"},
      {"bank_transfer", "Bank transfer", "ব্যাংক ট্রান্সফার"},
      {"cheque", "Cheque", "চেক"},
      {"mobile_wallet_other", "Other method", "অন্য পদ্ধতি"},
  };
  // Codes are plain ASCII, but the expected labels hold Bengali text, so they are decoded as
  // UTF-8; fromLatin1 would garble them and the comparison would fail.
  for (const auto &[code, en, bn] : cases) {
    EXPECT_EQ(supplierPaymentMethodLabel(QString::fromLatin1(code), false), QString::fromUtf8(en));
    EXPECT_EQ(supplierPaymentMethodLabel(QString::fromLatin1(code), true), QString::fromUtf8(bn));
  }
}

// Shared fixture for the form tests. A test sets up server routes, calls open(), then drives the
// form through the helpers. Debounce time moves only when a test advances rig.timers, while settle
// and settleUntil let pending work such as server answers and outbox writes come through.
class PaymentNewTest : public ::testing::Test {
 protected:
  // The default argument lets ordinary tests build the fixture without options, while a derived
  // fixture can start the rig in another state, such as signed out.
  explicit PaymentNewTest(PaperRigOptions options = {}) : rig(std::move(options)) {}
  // The window is closed while the fixture's members still exist, because the PIN callback given
  // to the form captures this and uses pin and pinAsked.
  void TearDown() override { rig.closeWindow(); }
  // Opens a fresh form and returns it. The default prefill names a supplier and no invoice, so
  // there is no ceiling and the payment counts as an advance. It may be called again within a
  // test: screen then points to the new form, while the outbox, the server's request counts and
  // pinAsked carry on from before.
  SupplierPaymentNewScreen *open(std::optional<QMap<QString, QString>> prefill = QMap<QString, QString>{
                                     {QStringLiteral("supplier_id"), QStringLiteral("sup_square")}}) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/payments/new"));
    screen = rig.show([&](QWidget *parent) { return new SupplierPaymentNewScreen(*rig.container, rig.router.get(), prefill, parent); });
    // Stands in for the PIN dialog. The ask is counted before the reply, so a dismissed PIN counts
    // too. The value of pin is read when the form asks, not when it opens; nullopt means
    // dismissed.
    screen->setPinAsker([this](QWidget *, bool) -> QCoro::Task<std::optional<QString>> {
      ++pinAsked;
      co_return pin;
    });
    rig.settle(20);
    return screen;
  }
  // Types like a person, with 100 ms of fake time after every key, the last one included. A caller
  // that measures the debounce must therefore count 100 ms as already gone when this returns. A
  // failed ASSERT here leaves only the helper, not the test.
  void typeKeys(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    for (const QChar c : text) {
      QTest::keyClicks(field, QString(c));
      rig.timers.advance(100ms);
    }
  }
  // Replaces the whole text in one step and advances no fake time, so the full 450 ms debounce is
  // still ahead when this returns. A test that needs the lookup has to advance the timers itself.
  void setText(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->setText(text);
    rig.settle(5);
  }
  // Counts requests for one exact id since the server started, across all forms opened in the
  // test. Compare with the server's total count to catch lookups of other ids.
  int lookups(const char *id) const {
    return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/") + QString::fromLatin1(id));
  }
  // The save button must be on screen: the result of the search is used without a null check.
  bool saveEnabled() const { return rig.visible<QPushButton>(QStringLiteral("payment-new-save"))->isEnabled(); }

  PaperRig rig;
  SupplierPaymentNewScreen *screen = nullptr;
  // The expected PIN hash in the saving test depends on this value, so the two have to change
  // together.
  std::optional<QString> pin = QStringLiteral("1234");
  int pinAsked = 0;
};

TEST_F(PaymentNewTest, TypingAnInvoiceLooksItUpOnce450MsAfterTheLastKey) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(invoiceAnswer("sinv_1", 80000, 30000)));
  open();
  // Six keys take 600 ms of fake time, more than the 450 ms delay. A timer that started at the
  // first key and was not restarted by later ones would already have fired here.
  typeKeys(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-new-remaining-unknown")), QStringLiteral("Checking what is left on this invoice…"));
  // A wait that is expected to run out: it gives a wrongly sent request the chance to reach the
  // server before the count is read. Checking the count straight away could pass too early.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 0; }, 30)) << "looked up while still typing";
  EXPECT_EQ(rig.server.requestCount(), 0) << "still typing";
  // With the 100 ms from typeKeys this makes 449 ms since the last key, one short of the delay.
  rig.timers.advance(349ms);
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 0; }, 30)) << "looked up 349 ms after the last key";
  EXPECT_EQ(rig.server.requestCount(), 0);
  // The 450th millisecond: 100 + 349 + 1. The lookup goes out now, and the ceiling appears once
  // its answer is in.
  rig.timers.advance(1ms);
  ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); }));
  EXPECT_EQ(lookups("sinv_1"), 1);
  // The total over all paths equals the count for the full id, so nothing was asked for a prefix
  // such as "sinv_".
  EXPECT_EQ(rig.server.requestCount(), 1) << "no lookup for the partial ids";
  EXPECT_EQ(screen->ceiling(), 50000);
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-new-remaining-hint")), QStringLiteral("Remaining on this invoice: Tk 500.00"));
  EXPECT_EQ(rig.visible(QStringLiteral("payment-new-remaining-unknown")), nullptr);
}

TEST_F(PaymentNewTest, AnAnswerForAnOlderIdIsDropped) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), [](const LoopbackHttpRequest &) {
    LoopbackHttpResponse slow = dataAnswer(invoiceAnswer("sinv_1", 10000, 0));
    // The delay keeps this answer under way long enough for the id to be edited before it arrives.
    slow.delayMs = 300;
    return slow;
  });
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_2"), dataAnswer(invoiceAnswer("sinv_2", 90000, 0)));
  open();
  setText(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_1"));
  rig.timers.advance(450ms);
  // The first request must have reached the server before the edit. Otherwise the edit would
  // merely restart the debounce, and there would be no outdated answer to drop.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  setText(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_2"));
  // The bound is larger than the 300 of the delay so that the old answer gets time to arrive. Fake
  // time stands still meanwhile, so the lookup for the second id cannot have started and a ceiling
  // here could come only from the first.
  EXPECT_FALSE(rig.settleUntil([&] { return screen->ceiling().has_value(); }, 400)) << "the first id's answer arrived after the edit";
  EXPECT_FALSE(screen->ceiling().has_value()) << "the first id's answer arrived after the edit";
  rig.timers.advance(450ms);
  ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); }));
  // The two invoices leave different amounts, 10000 and 90000, so the figure shows which answer
  // was used.
  EXPECT_EQ(screen->ceiling(), 90000);
}

TEST_F(PaymentNewTest, AnAmountAboveWhatIsLeftIsRefusedAndUseRemainingTakesIt) {
  open(QMap<QString, QString>{{QStringLiteral("supplier_id"), QStringLiteral("sup_square")},
                              {QStringLiteral("invoice_id"), QStringLiteral("sinv_1")},
                              {QStringLiteral("invoice_remaining_minor"), QStringLiteral("50000")}});
  EXPECT_EQ(rig.server.requestCount(), 0) << "a prefilled ceiling needs no lookup";
  EXPECT_EQ(rig.visible<PickField>(QStringLiteral("payment-new-supplier")) != nullptr, true);
  // 600 is read as 60000 minor units, above the ceiling of 50000.
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("600"));
  EXPECT_TRUE(screen->isOverpayment());
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-new-amount-error")),
            QStringLiteral("Tk 600.00 is more than the Tk 500.00 remaining on this invoice. Record the extra as a separate advance."));
  EXPECT_FALSE(saveEnabled());
  // The error already names the remaining amount, so the hint gives way to it and comes back once
  // the amount fits.
  EXPECT_EQ(rig.visible(QStringLiteral("payment-new-remaining-hint")), nullptr);
  // The button writes the ceiling into the field as text, 50000 becoming "500.00", and that text
  // goes through the same check again. The comparison is strict: an amount equal to the ceiling
  // passes.
  rig.click(QStringLiteral("payment-new-use-remaining"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("payment-new-amount"))->text(), QStringLiteral("500.00"));
  EXPECT_FALSE(screen->isOverpayment()) << "exactly what is left is allowed";
  EXPECT_TRUE(saveEnabled());
  EXPECT_NE(rig.visible(QStringLiteral("payment-new-remaining-hint")), nullptr);
}

TEST_F(PaymentNewTest, ASettledInvoiceRefusesEveryAmountWithoutUseRemaining) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(invoiceAnswer("sinv_1", 10000, 12000)));
  open(QMap<QString, QString>{{QStringLiteral("supplier_id"), QStringLiteral("sup_square")},
                              {QStringLiteral("invoice_id"), QStringLiteral("sinv_1")},
                              {QStringLiteral("invoice_remaining_minor"), QStringLiteral("-2000")}});
  // A negative prefilled remainder is not accepted as a ceiling, so the form asks the server. No
  // fake time is advanced here, which shows that a prefilled invoice skips the typing delay.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); })) << "no ceiling from the prefill: looked up at once";
  // 10000 less 12000 paid gives -2000, which is held at 0. Zero is a real ceiling that refuses
  // amounts; an empty optional means that nothing is known and refuses nothing.
  EXPECT_EQ(screen->ceiling(), 0);
  EXPECT_NE(rig.visible(QStringLiteral("payment-new-remaining-settled")), nullptr);
  // One minor unit, the smallest amount above a ceiling of 0.
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("0.01"));
  EXPECT_TRUE(screen->isOverpayment());
  EXPECT_EQ(rig.visible(QStringLiteral("payment-new-use-remaining")), nullptr);
  EXPECT_FALSE(saveEnabled());
  // The amount stays at 0.01 while the invoice is cleared, so the change from refused to allowed
  // comes from the missing invoice alone.
  setText(QStringLiteral("payment-new-invoice"), QString());
  EXPECT_FALSE(screen->isOverpayment()) << "a blank invoice makes it an advance";
  EXPECT_EQ(rig.visible(QStringLiteral("payment-new-remaining-settled")), nullptr);
  EXPECT_TRUE(saveEnabled());
}

TEST_F(PaymentNewTest, AFailedLookupWarnsAndLeavesSavingOpen) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), refusedAnswer(404, "not_found", "No such invoice"));
  open();
  setText(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_1"));
  rig.timers.advance(450ms);
  // Waits on the failure flag, since a failed lookup gives no ceiling to wait for.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->lookupFailed(); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-new-remaining-unknown")),
            QStringLiteral("Could not check what is left on this invoice — if you overpay it, the server will refuse it later."));
  // Without a ceiling even a very large amount is not an overpayment; the form warns and leaves
  // the decision to the server.
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("99999"));
  EXPECT_TRUE(saveEnabled());
}

TEST_F(PaymentNewTest, SavingUnderThePinQueuesOnePaymentRowWithTheHash) {
  open(QMap<QString, QString>{{QStringLiteral("supplier_id"), QStringLiteral("sup_square")},
                              {QStringLiteral("invoice_id"), QStringLiteral("sinv_1")},
                              {QStringLiteral("invoice_remaining_minor"), QStringLiteral("50000")}});
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("500"));
  rig.click(QStringLiteral("payment-method-bkash"));
  // The surrounding spaces are there to be trimmed; the payload is expected to hold "TXN-88".
  setText(QStringLiteral("payment-new-reference"), QStringLiteral(" TXN-88 "));
  rig.click(QStringLiteral("payment-new-save"));
  // The result is not checked here because the assertions below report a missing ask or row more
  // precisely. The size check must come before rows[0] is read.
  rig.settleUntil([&] { return pinAsked == 1 && !rig.outboxRows().isEmpty(); });
  EXPECT_EQ(pinAsked, 1);
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("payment.create"));
  const Json &payload = rows[0].second;
  // The order of the keys is compared as well as their names, so moving a field in the payload
  // fails this test even when its contents stay the same.
  EXPECT_EQ(keysOf(payload), (std::vector<std::string>{"client_temp_id", "supplier_id", "amount_minor", "method", "invoice_id", "reference",
                                                      "manager_pin_hash", "manager_user_id", "created_at", "created_by"}));
  EXPECT_EQ(payload["amount_minor"], 50000);
  EXPECT_EQ(payload["method"], "bkash");
  EXPECT_EQ(payload["reference"], "TXN-88");
  // The hash covers the user id together with the PIN, so it changes with either: the same PIN
  // entered for another user gives a different value.
  EXPECT_EQ(payload["manager_pin_hash"], "3b454065198d794f1c4f42ea754e92a87204b8adfa588d9c431a8c502108a3dc") << "SHA-256 of \"usr_1:1234\"";
  EXPECT_EQ(payload["manager_user_id"], "usr_1");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Payment recorded (queued)"));
}

TEST_F(PaymentNewTest, ADismissedPinWritesNothing) {
  pin.reset();
  open();
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("100"));
  rig.click(QStringLiteral("payment-new-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return pinAsked == 1; }));
  // Waits for any of three unwanted effects and expects none, so that a late write or message
  // would still be caught before the checks below.
  EXPECT_FALSE(rig.settleUntil([&] { return pinAsked > 1 || !rig.outboxRows().isEmpty() || !rig.snackText().isEmpty(); }, 20))
      << "a dismissed PIN asked again, wrote or said something";
  EXPECT_EQ(pinAsked, 1);
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  EXPECT_TRUE(rig.snackText().isEmpty());
  EXPECT_TRUE(saveEnabled()) << "the form keeps its values";
}

TEST_F(PaymentNewTest, APrefillWithoutANameShowsTheSupplierId) {
  open();
  EXPECT_EQ(rig.visible<PickField>(QStringLiteral("payment-new-supplier"))->shownText(), QStringLiteral("sup_square"));
  // The id is the same as the prefilled one and only the name is new. Repeating the call after the
  // invoice is typed shows that it is the id that decides whether the invoice is kept.
  screen->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square"));
  setText(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_1"));
  screen->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("payment-new-invoice"))->text(), QStringLiteral("sinv_1")) << "the same supplier";
  // An invoice belongs to one supplier, so a changed supplier id clears it; otherwise a payment
  // could name an invoice of someone else.
  screen->setSupplier(QStringLiteral("sup_beximco"), QStringLiteral("Beximco"));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("payment-new-invoice"))->text().isEmpty()) << "another supplier";
}

// What this device has queued for an invoice counts against it: the form opened again, by a typed invoice, by
// the invoice page's prefill, or for an invoice recorded offline under its temporary id, says what is left
// after the payments not sent yet and refuses a second payment of the same money.
class PaymentQueuedTest : public PaymentNewTest {
 protected:
  // Records a payment through the form as a manager would: the invoice typed, the amount, Save, the PIN.
  void payThroughTheForm(const QString &invoice, const QString &amount, qsizetype rowsAfter) {
    // rowsAfter is the total number of outbox rows expected afterwards, not the number added: a
    // row that was queued earlier, such as an offline invoice, has to be included.
    open();
    setText(QStringLiteral("payment-new-invoice"), invoice);
    rig.timers.advance(450ms);
    // Saving is possible without a ceiling too, so this wait makes sure that the payment is made
    // against a known remainder.
    ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); })) << invoice.toStdString();
    setText(QStringLiteral("payment-new-amount"), amount);
    ASSERT_TRUE(saveEnabled());
    rig.click(QStringLiteral("payment-new-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxRows().size() == rowsAfter; }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Payment recorded (queued)"));
  }
  void openFor(const QString &invoice, const QString &remaining = QString()) {
    QMap<QString, QString> prefill{{QStringLiteral("supplier_id"), QStringLiteral("sup_square")}, {QStringLiteral("invoice_id"), invoice}};
    // Without a remaining figure the key is left out altogether, so the form has to find the
    // ceiling by itself. Fake time is not advanced in either case, because a prefilled invoice
    // does not wait for the typing delay.
    if (!remaining.isEmpty()) prefill.insert(QStringLiteral("invoice_remaining_minor"), remaining);
    open(prefill);
    ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); })) << invoice.toStdString();
  }
};

TEST_F(PaymentQueuedTest, AQueuedPaymentCountsWhenTheFormOpensAgainForTheInvoice) {
  // Tk 800.00 with Tk 300.00 paid on the server, which has not received this device's payments.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(invoiceAnswer("sinv_1", 80000, 30000)));
  payThroughTheForm(QStringLiteral("sinv_1"), QStringLiteral("200"), 1);
  open();
  setText(QStringLiteral("payment-new-invoice"), QStringLiteral("sinv_1"));
  rig.timers.advance(450ms);
  ASSERT_TRUE(rig.settleUntil([&] { return screen->ceiling().has_value(); }));
  // 80000 - 30000 - 20000 = 30000. The server's answer is the same as before the payment; the
  // difference comes from the outbox.
  EXPECT_EQ(screen->ceiling(), 30000) << "Tk 500.00 left on the server less the Tk 200.00 queued";
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("500"));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-new-amount-error")),
            QStringLiteral("Tk 500.00 is more than the Tk 300.00 remaining on this invoice. Record the extra as a separate advance."));
  EXPECT_FALSE(saveEnabled());
  // What is left is paid too: the form then has nothing left to take for the invoice.
  rig.click(QStringLiteral("payment-new-use-remaining"));
  // This queues the remaining 30000, which brings the queued payments to 20000 + 30000 = 50000,
  // all that the server still shows as open.
  rig.click(QStringLiteral("payment-new-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxRows().size() == 2; }));
  openFor(QStringLiteral("sinv_1"), QStringLiteral("50000"));  // the invoice page's prefill: the server's Tk 500.00
  // The prefilled 50000 is not taken as it stands: the queued 50000 comes off it first.
  EXPECT_EQ(screen->ceiling(), 0);
  EXPECT_NE(rig.visible(QStringLiteral("payment-new-remaining-settled")), nullptr);
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("0.01"));
  EXPECT_FALSE(saveEnabled());
  // The two lookups came from the first payment and from the second opening, where the invoice was
  // typed.
  EXPECT_EQ(lookups("sinv_1"), 2) << "the prefill's figure needs no lookup";
  // A payment the server refused pays nothing: its money is left on the invoice again.
  rig.db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:overpayment' WHERE id = (SELECT MAX(id) FROM outbox)"));
  openFor(QStringLiteral("sinv_1"), QStringLiteral("50000"));
  // The newest row, the one of 30000, is now marked as rejected and no longer counts. The 20000
  // still queued does: 50000 - 20000 = 30000.
  EXPECT_EQ(screen->ceiling(), 30000);
}

TEST_F(PaymentQueuedTest, APrefillReadBeforeAPaymentWentOutIsReadAgain) {
  qint64 paid = 30000;
  // The route reads paid through a reference at each request, so changing the variable later
  // changes the next answer.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"),
                   [&paid](const LoopbackHttpRequest &) { return dataAnswer(invoiceAnswer("sinv_1", 80000, paid)); });
  payThroughTheForm(QStringLiteral("sinv_1"), QStringLiteral("200"), 1);
  // The payment reached the server, after the invoice page had read Tk 500.00 left.
  rig.db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  // The server now includes the payment that was sent: 30000 + 20000.
  paid = 50000;
  openFor(QStringLiteral("sinv_1"), QStringLiteral("50000"));
  // One lookup was made for the payment and one for this opening. Using the prefilled 50000 unread
  // would offer the 20000 already paid a second time.
  EXPECT_EQ(lookups("sinv_1"), 2) << "the page's figure is read again";
  // 80000 - 50000 = 30000. The sent payment is in the server's figure and must not be taken off
  // again from the outbox, which would leave 10000.
  EXPECT_EQ(screen->ceiling(), 30000);
}

TEST_F(PaymentQueuedTest, AnInvoiceRecordedOfflineIsGuardedByItsTemporaryId) {
  SupplierInvoiceFormInput invoice;
  invoice.supplierId = QStringLiteral("sup_square");
  invoice.invoiceNo = QStringLiteral("SQ-3001");
  invoice.invoiceDate = 1'765'670'400;
  invoice.dueDate = 1'766'275'200;
  invoice.amountMinor = 80000;
  // The invoice is created through the same container that the form uses, so it lands in the
  // outbox that the form reads. The value returned is the temporary id.
  const PurchasingActionResult made = rig.container->read(purchasingActionsControllerProvider)->createSupplierInvoice(invoice);
  ASSERT_TRUE(made.isOk());
  const QString tempId = made.value();
  openFor(tempId);
  EXPECT_EQ(screen->ceiling(), 80000) << "the invoice's own amount, nothing paid yet";
  // Two rows are expected because the invoice itself already takes up the first.
  payThroughTheForm(tempId, QStringLiteral("500"), 2);
  // Sent or not, a payment recorded here against the invoice counts: the server knows it by no id the form holds.
  rig.db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  openFor(tempId);
  // 80000 - 50000 = 30000. Unlike a payment against an invoice with a server id, this one keeps
  // counting after it is marked as sent, since no server figure is read that could include it.
  EXPECT_EQ(screen->ceiling(), 30000);
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("500"));
  EXPECT_TRUE(screen->isOverpayment());
  EXPECT_FALSE(saveEnabled());
  EXPECT_EQ(rig.server.requestCount(), 0) << "nothing asked of the server for an invoice it cannot name";
}

// Runs the same form with no user signed in, the state in which a payment has nobody to be
// recorded under.
class PaymentSignedOutTest : public PaymentNewTest {
 protected:
  PaymentSignedOutTest() : PaymentNewTest(PaperRigOptions::signedOut()) {}
};

TEST_F(PaymentSignedOutTest, WithoutAUserNothingIsWritten) {
  open();
  setText(QStringLiteral("payment-new-amount"), QStringLiteral("100"));
  rig.click(QStringLiteral("payment-new-save"));
  // The outbox is checked after this message has appeared, so the attempt to save has been
  // answered by then and an empty outbox is not just an early reading.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Sign in required to record a payment."); })) << rig.snackText().toStdString();
  EXPECT_TRUE(rig.outboxRows().isEmpty());
}

}  // namespace tavro::supplier_payment_test
