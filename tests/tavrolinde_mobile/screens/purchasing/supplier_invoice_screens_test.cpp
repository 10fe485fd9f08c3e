// The supplier invoice form and page over a real database file with its outbox and a loopback server as
// the cloud API: the amount prefill, the linked stock receipt card, the days, the "invoice.create" row, the
// page's badges and payment prefill, and the dispute PATCH.
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen_p.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/invoice_receipt_choices.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::supplier_invoice_test {

using namespace purchase_paper_test;

// Paisa turn into taka with two decimals only when paisa are left over: 500000 gives "5000", 105
// gives "1.05" with its zero kept. Zero, negative and absent amounts all give an empty text, so
// the form opens with a blank amount rather than a figure it would refuse.
TEST(SupplierInvoiceAmountTextTest, PaisaBecomeTheTakaTyped) {
  const std::pair<std::optional<qint64>, const char *> cases[] = {
      {500000, "5000"}, {123456, "1234.56"}, {105, "1.05"}, {0, ""}, {-1, ""}, {std::nullopt, ""}};
  for (const auto &[minor, text] : cases) EXPECT_EQ(supplierInvoiceAmountText(minor), QString::fromLatin1(text)) << text;
}

// Fixture for the form's tests. The screen is built on the rig's container and a raw router
// pointer, so TearDown closes the window while the rig, a member destroyed after it, is still
// alive. The screen pointer is borrowed and is not deleted here.
class InvoiceNewTest : public ::testing::Test {
 protected:
  void TearDown() override { rig.closeWindow(); }
  // Goes to the purchasing page first and pushes the form on top, so the form has a page beneath
  // it to go back to. Answers the form needs while it opens have to be registered on the server
  // before this call, since it settles before returning.
  SupplierInvoiceNewScreen *open(SupplierInvoiceNewArguments arguments = {}) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
    screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); });
    rig.settle(40);
    return screen;
  }
  // Types with key events instead of setText, because QLineEdit applies its validator and emits
  // textEdited only for a user's edits. Selecting all and pressing Backspace clears a prefill
  // first, and an empty text just leaves the field cleared. The ASSERT returns from this helper
  // alone, so the calling test goes on after a missing field.
  void typeInto(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(5);
  }
  // Replaces the date dialog with a coroutine that answers at once, then waits for pickDate to
  // finish; true picks the due day, false the invoice day. The day is captured by value because
  // the screen still holds the picker after this function has returned.
  void pickDay(bool due, QDate day) {
    screen->setDatePicker([day](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return day; });
    test::awaitTask(screen->pickDate(due));
    rig.settle(5);
  }
  // Reads the button without a null check, so the save button has to be on screen when this is
  // called.
  bool saveEnabled() const { return rig.visible<QPushButton>(QStringLiteral("invoice-new-save"))->isEnabled(); }

  PaperRig rig;
  SupplierInvoiceNewScreen *screen = nullptr;
};

// Follows one invoice from its prefilled arguments through the save button to the outbox row. The
// receipt arrives as a number, GRN-000007, and has to leave as the id grn_7, which the form can
// learn only from the receipts list routed here.
TEST_F(InvoiceNewTest, ASavedInvoiceQueuesItsKeysInOrderWithDatesInSeconds) {
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  arguments.supplierName = QStringLiteral("Square");
  arguments.amountMinor = 123456;
  arguments.grnId = QStringLiteral("GRN-000007");
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "grn_7"}, {"grn_no", "GRN-000007"}, {"supplier_id", "sup_square"}}})},
                                   {"has_more", false}}));
  open(arguments);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-amount"))->text(), QStringLiteral("1234.56"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-grn"))->text(), QStringLiteral("GRN-000007"))
      << "a receipt named by its number stays as given until it is told";
  EXPECT_FALSE(saveEnabled()) << "no invoice number";
  // The spaces around the number are deliberate: the payload below has to hold "SQ-2291" without
  // them.
  typeInto(QStringLiteral("invoice-new-no"), QStringLiteral("  SQ-2291 "));
  ASSERT_TRUE(saveEnabled());
  rig.click(QStringLiteral("invoice-new-save"));
  const auto rows = rig.outboxRows();
  // Asserted rather than expected, because the next lines index the first row.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("invoice.create"));
  const Json &payload = rows[0].second;
  // The comparison covers order as well as names. The expected keys are not alphabetical, so it
  // holds only while the payload keeps the order in which they were written.
  EXPECT_EQ(keysOf(payload), (std::vector<std::string>{"client_temp_id", "supplier_id", "invoice_no", "invoice_date", "due_date", "amount_minor",
                                                      "grn_id", "created_at", "created_by"}));
  EXPECT_EQ(payload["invoice_no"], "SQ-2291");
  EXPECT_EQ(payload["amount_minor"], 123456);
  EXPECT_EQ(payload["grn_id"], "grn_7") << "the receipt's id, not its number";
  // The time is read after the save and still compared exactly, so this counts on the rig's clock,
  // not the machine's, being the one the form reads, and on it not having moved in between.
  const qint64 now = rig.clock.nowUtc().toSecsSinceEpoch();
  EXPECT_EQ(payload["invoice_date"], now) << "seconds, not milliseconds";
  // With no day picked, the due date is 30 days of 86400 seconds after the invoice date, that is
  // 2592000 seconds later, at the same time of day.
  EXPECT_EQ(payload["due_date"], now + 30 * 86400);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Invoice recorded (queued)"));
}

// Checks that the two dates are compared as days, and that moving the invoice day past the due day
// drags the due day along instead of leaving an error.
TEST_F(InvoiceNewTest, AnInvoiceDayAfterTheDueDayMovesItAndTheSameDayIsAllowed) {
  open();
  const QDate today = QDate(2026, 12, 14);
  // The untouched invoice date still carries the clock's time of day, while a picked day begins at
  // Dhaka midnight. As instants the due date is then the earlier one, so a plain comparison of the
  // two would report an error on a day that is allowed.
  pickDay(true, today);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-new-due-error")), nullptr) << "today's due day beside now's time of day";
  // 40 days on is past the due day picked above, so this is the case where the due day has to
  // move.
  pickDay(false, today.addDays(40));
  EXPECT_EQ(screen->invoiceDate(), dhakaDayStart(today.addDays(40)));
  EXPECT_EQ(screen->dueDate(), screen->invoiceDate()) << "the due day follows";
  EXPECT_FALSE(screen->dueBeforeInvoice());
  // The due picker's first day is the invoice day.
  QDate offeredFirst;
  // This picker only notes the first day it is offered, its third QDate, and returns nullopt as a
  // cancelled dialog would. Capturing by reference works because the await below finishes while
  // offeredFirst is in scope.
  screen->setDatePicker([&offeredFirst](QWidget *, QDate, QDate first, QDate) -> QCoro::Task<std::optional<QDate>> {
    offeredFirst = first;
    co_return std::nullopt;
  });
  test::awaitTask(screen->pickDate(true));
  EXPECT_EQ(offeredFirst, today.addDays(40));
  // Dhaka is six hours ahead of UTC, so 14 December begins there at 18:00 UTC on 13 December.
  // Without this check, the comparisons above would pass with a wrong day start too, as they use
  // the same helper on both sides.
  EXPECT_EQ(dhakaDayStart(QDate(2026, 12, 14)).toSecsSinceEpoch(), QDateTime(QDate(2026, 12, 13), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
}

// Takes one form through the card's whole life: ready with grn_5, kept for the same supplier,
// cleared for another, then loading and failed with grn_9, and removed at the end. Each stage
// starts from the state the one before it left, so the order matters.
TEST_F(InvoiceNewTest, ALinkedReceiptShowsItsCardThroughLoadingFailedAndReady) {
  // Held until the card has been seen loading, however fast the machine answers.
  const auto refusal = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_9"), refusedAnswer(500, "internal", "Boom").heldBy(refusal));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"),
                   dataAnswer(Json{{"id", "grn_5"}, {"grn_no", "GRN-000005"}, {"supplier_id", "sup_square"}, {"total_minor", 100000},
                                   {"shipping_cost_minor", 5000}, {"vat_minor", 17400}, {"discount_minor", 2400}, {"received_at", 1'797'000'000},
                                   {"lines", Json::array({Json::object(), Json::object()})}}));
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  arguments.grnId = QStringLiteral("grn_5");
  open(arguments);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-new-grn")), nullptr) << "the card stands in for the field";
  // The title is the sign that the answer has arrived; the checks after it read the total,
  // subtitle and line count without waiting again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("invoice-new-grn-title")) == QStringLiteral("GRN-000005"); }));
  // 100000 + 5000 + 17400 − 2400 = 120000 paisa, which is Tk 1,200.00.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-total")), QStringLiteral("Tk 1,200.00")) << "total + shipping + VAT − discount";
  // The line count has a label of its own after the subtitle, so the subtitle ends with the
  // separator that goes between them.
  EXPECT_TRUE(rig.textOf(QStringLiteral("invoice-new-grn-subtitle")).endsWith(QStringLiteral(" · ")));
  // Two empty objects are enough for "2 items": the count comes from the length of the list, not
  // from what the lines hold.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-lines")), QStringLiteral("2 items"));
  // Another supplier clears the link; the same keeps it.
  screen->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square"));
  EXPECT_NE(rig.visible(QStringLiteral("invoice-new-grn-card")), nullptr);
  screen->setSupplier(QStringLiteral("sup_beximco"), QStringLiteral("Beximco"));
  // The result is left unchecked because the expectation right after it reports the failure if the
  // card never goes.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-card")) == nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-new-grn-card")), nullptr);
  ASSERT_NE(rig.visible<QLineEdit>(QStringLiteral("invoice-new-grn")), nullptr);
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("invoice-new-grn"))->text().isEmpty());
  // An id typed into the field is enough to bring up the card; no Return is pressed here.
  typeInto(QStringLiteral("invoice-new-grn"), QStringLiteral("grn_9"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-card")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-subtitle")), QStringLiteral("Loading receipt…"));
  // Released only after the loading text has been read. The 500 then has to change the subtitle
  // and nothing else: the card stays, since a receipt whose details fail to load is still linked.
  refusal->release();
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.textOf(QStringLiteral("invoice-new-grn-subtitle")) == QStringLiteral("Couldn’t load receipt details — the link is still saved.");
  }));
  rig.click(QStringLiteral("invoice-new-grn-remove"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn")) != nullptr; });
  EXPECT_NE(rig.visible(QStringLiteral("invoice-new-grn")), nullptr);
}

// The supplier's receipts on the server, one of another supplier among them (a server that ignores the filter).
LoopbackHttpResponse squareReceipts() {
  // The numbers are chosen to collide: 7, 17 and 107 all end in the digit 7, and 8 exists but
  // belongs to sup_beximco. One of the Square receipts is a draft, and a draft can be linked as
  // well.
  return dataAnswer(Json{{"items", Json::array({Json{{"id", "grn_7"}, {"grn_no", "GRN-000007"}, {"supplier_id", "sup_square"},
                                                     {"total_minor", 180000}, {"received_at", 1'797'000'000}, {"status", "finalized"}},
                                                Json{{"id", "grn_17"}, {"grn_no", "GRN-000017"}, {"supplier_id", "sup_square"},
                                                     {"total_minor", 5000}, {"status", "draft"}},
                                                Json{{"id", "grn_107"}, {"grn_no", "GRN-000107"}, {"supplier_id", "sup_square"},
                                                     {"total_minor", 5000}, {"status", "finalized"}},
                                                Json{{"id", "grn_8"}, {"grn_no", "GRN-000008"}, {"supplier_id", "sup_beximco"},
                                                     {"total_minor", 9000}, {"status", "finalized"}}})},
                         {"has_more", false}});
}

// A receipt typed by its number (or the digits of it, in either script) is linked by its id, and that id goes;
// a number that names none of the supplier's receipts is told under the field in the page's language, nothing
// is queued and every field keeps what was typed.
TEST(InvoiceNewReceiptTest, ATypedNumberLinksItsReceiptAndAnUnknownOneIsRefusedLosingNothing) {
  // A null sent marks a refusal, and such a case must also give told, the exact message. "7" and
  // "০০৭" both have the value 7 and so mean GRN-000007; 17 and 107 do not match, because the value
  // is compared and not the last digit. "8" is refused although the server lists it, as it is
  // another supplier's.
  const struct {
    const char *typed;
    const char *sent;  // the id queued; none when refused
    bool bengali = false;
    const char *told = nullptr;
  } cases[] = {
      {"GRN-000007", "grn_7"},
      {"grn-000007", "grn_7"},
      {"7", "grn_7"},
      {"০০৭", "grn_7"},
      {"17", "grn_17"},
      {"8", nullptr, false, "No stock receipt “8” from this supplier. Choose one from the list or check the number."},
      {"GRN-7 from the van", nullptr, true,
       "এই সরবরাহকারীর “GRN-7 from the van” নম্বরের কোনো স্টক রসিদ নেই। তালিকা থেকে বাছাই করুন বা নম্বরটি মিলিয়ে দেখুন।"},
  };
  // Each case gets a rig of its own, so its outbox starts empty and one case's row can't be
  // counted in the next. An ASSERT that fails ends the whole test, and the trace names the case it
  // happened in.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    PaperRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), squareReceipts());
    // The card asks for the linked receipt by its id, apart from the list, so both receipts that
    // can be linked need a detail answer too.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_7"),
                     dataAnswer(Json{{"id", "grn_7"}, {"grn_no", "GRN-000007"}, {"total_minor", 180000}, {"lines", Json::array()}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_17"),
                     dataAnswer(Json{{"id", "grn_17"}, {"grn_no", "GRN-000017"}, {"total_minor", 5000}, {"lines", Json::array()}}));
    SupplierInvoiceNewArguments arguments;
    arguments.supplierId = QStringLiteral("sup_square");
    arguments.supplierName = QStringLiteral("Square");
    arguments.amountMinor = 180000;
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
    auto *screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); },
                            {1000, 800}, c.bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-no")) != nullptr; }));
    rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->setText(QStringLiteral("SQ-7"));
    auto *field = rig.visible<QLineEdit>(QStringLiteral("invoice-new-grn"));
    field->setFocus();
    field->setText(QString::fromUtf8(c.typed));
    // Return ends the entry, and the typed number is then matched against the supplier's receipts.
    // What follows is either a card or an error under the field, and the test waits for the one
    // its case expects.
    QTest::keyClick(field, Qt::Key_Return);
    if (c.sent) {
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-card")) != nullptr; }));
      // Compared as std::string, since == between two char pointers would compare addresses and
      // not text.
      const QString number = c.sent == std::string("grn_7") ? QStringLiteral("GRN-000007") : QStringLiteral("GRN-000017");
      EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("invoice-new-grn-title")) == number; }));
    } else {
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-error")) != nullptr; }));
      EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-error")), QString::fromUtf8(c.told));
    }
    // Called directly and not through the save button, so the refusal has to hold in submit
    // itself, whatever state the button is in.
    screen->submit();
    rig.settle(5);
    const auto rows = rig.outboxRows();
    if (c.sent) {
      ASSERT_EQ(rows.size(), 1);
      EXPECT_EQ(rows[0].second["grn_id"], c.sent);
    } else {
      EXPECT_TRUE(rows.isEmpty()) << "nothing queued";
      // The text is compared as it was typed, so a refused entry must not be trimmed, recased or
      // turned into other digits.
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-grn"))->text(), QString::fromUtf8(c.typed));
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->text(), QStringLiteral("SQ-7"));
      // 180000 paisa were passed in, shown as "1800"; the refusal must leave the prefill alone
      // too.
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-amount"))->text(), QStringLiteral("1800"));
      EXPECT_NE(rig.visible(QStringLiteral("invoice-new-grn-error")), nullptr);
    }
    rig.closeWindow();
  }
}

// "7" could be GRN-000007 or GRN-000107 only if both end in 7 as a value: "107" names one, and digits that
// end two numbers' values are refused as several. Offline, a number cannot be checked and says so.
TEST(InvoiceNewReceiptTest, DigitsThatFitSeveralReceiptsOrNoListAreTold) {
  // Builds a choice for the matcher alone, without a form. An empty number marks the receipt as
  // queued, one that has no number yet and can be named only by its id.
  const auto receipt = [](const char *id, const char *number) {
    InvoiceReceiptChoice choice;
    choice.summary.id = QString::fromLatin1(id);
    choice.summary.grnNo = QString::fromLatin1(number);
    choice.queued = choice.summary.grnNo.isEmpty();
    return choice;
  };
  const QList<InvoiceReceiptChoice> choices = {receipt("grn_7", "GRN-000007"), receipt("grn_b7", "B-7"), receipt("grn_107", "GRN-000107"),
                                               receipt("grn_tmp_1", "")};
  // "7" is the value of both GRN-000007 and B-7, hence several, while "107" fits one receipt.
  // "b-7" is a whole number in other letter case, so it is found even though its digits alone
  // would be ambiguous. "GRN-7" is neither a full number nor bare digits, and "0" must not match
  // the receipt whose number is empty.
  const struct {
    const char *typed;
    InvoiceReceiptMatch::Kind kind;
    const char *id;
  } cases[] = {{"", InvoiceReceiptMatch::Kind::empty, nullptr},        {"  ", InvoiceReceiptMatch::Kind::empty, nullptr},
               {"7", InvoiceReceiptMatch::Kind::several, nullptr},     {"107", InvoiceReceiptMatch::Kind::found, "grn_107"},
               {"b-7", InvoiceReceiptMatch::Kind::found, "grn_b7"},    {"grn_tmp_1", InvoiceReceiptMatch::Kind::found, "grn_tmp_1"},
               {"0", InvoiceReceiptMatch::Kind::unknown, nullptr},     {"GRN-7", InvoiceReceiptMatch::Kind::unknown, nullptr}};
  for (const auto &c : cases) {
    const InvoiceReceiptMatch match = matchInvoiceReceipt(QString::fromUtf8(c.typed), choices);
    EXPECT_EQ(match.kind, c.kind) << c.typed;
    // The choice is set only when one receipt was found. Turning both sides into strings makes a
    // missing choice and a null id compare as equal empty texts.
    EXPECT_EQ(match.choice ? match.choice->summary.id.toStdString() : std::string(), c.id ? std::string(c.id) : std::string()) << c.typed;
  }

  // The second half needs a form, because the failure lies in loading the list and not in
  // matching. A list that could not be loaded has to give a different message from a number that
  // is not in it.
  PaperRig rig;  // the server refuses the list
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), refusedAnswer(500, "internal", "Boom"));
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  arguments.amountMinor = 5000;
  // The number comes from the arguments and is never typed, so no Return has had it looked up;
  // submit has to stop on it by itself.
  arguments.grnId = QStringLiteral("GRN-000007");
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
  auto *screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-no")) != nullptr; }));
  rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->setText(QStringLiteral("SQ-8"));
  screen->submit();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-error")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-error")),
            QStringLiteral("The supplier’s receipts couldn’t be loaded, so “GRN-000007” can’t be checked. Choose a receipt from the list or try "
                           "again online."));
  // A number that could not be checked must not be queued in place of an id.
  EXPECT_TRUE(rig.outboxRows().isEmpty());
}

// A receipt recorded on this device and not sent yet is offered with the server's; picked, its card says so,
// and the invoice names it by its temporary id and waits behind it in the outbox.
TEST(InvoiceNewReceiptTest, AnUnsentReceiptIsPickedByItsTemporaryIdAndTheInvoiceWaitsBehindIt) {
  PaperRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), squareReceipts());
  // Queued before the form opens, with the same supplier as the form's. That puts it among the
  // choices beside the server's own receipts.
  rig.container->read(outboxWriterProvider)
      ->enqueue(QStringLiteral("grn.create"),
                Json{{"client_temp_id", "grn_tmp_van"}, {"supplier_id", "sup_square"}, {"created_at", "2026-12-14T05:30:00.000Z"},
                     {"lines", Json::array()}},
                QStringLiteral("shop"));
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  arguments.supplierName = QStringLiteral("Square");
  arguments.amountMinor = 5000;
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
  auto *screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); });
  // The picker button is waited for, then the option after the click, because the choices come
  // partly from the server's answer and may not be there at once.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-pick")) != nullptr; }));
  rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->setText(QStringLiteral("SQ-9"));
  rig.click(QStringLiteral("invoice-new-grn-pick"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("selection-picker-option-grn_tmp_van")) != nullptr; }));
  // Seeing a server receipt beside the unsent one shows that the two sources are merged and
  // neither replaces the other.
  EXPECT_NE(rig.visible(QStringLiteral("selection-picker-option-grn_7")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("selection-picker-option-grn_8")), nullptr) << "another supplier's receipt is not offered";
  rig.click(QStringLiteral("selection-picker-option-grn_tmp_van"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-card")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-title")), QStringLiteral("Stock receipt not sent yet"));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_tmp_van")).size(), 0) << "nothing asked of the server about it";
  screen->submit();
  rig.settle(5);
  const auto rows = rig.outboxRows();
  // Two rows, in the order they were queued: the receipt enqueued above at index 0 and the invoice
  // at index 1.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].first, QStringLiteral("invoice.create"));
  EXPECT_EQ(rows[1].second["grn_id"], "grn_tmp_van");
  // Read straight from the table, as the rows from outboxRows are used here only for their kind
  // and payload.
  const std::optional<SqlRow> keys =
      rig.db().queryOne(QStringLiteral("SELECT after_key FROM outbox WHERE kind = 'invoice.create'"));
  ASSERT_TRUE(keys.has_value());
  // The key is "grn:" followed by the receipt's client_temp_id. If the two were built differently,
  // the invoice would not be tied to the receipt it has to wait for.
  EXPECT_EQ(keys->at(0).asText(), QStringLiteral("grn:grn_tmp_van"));
}

// The receipt's line count keeps ASCII digits in both languages, while the date beside it is written in the
// page's own digits.
TEST(InvoiceNewLineCountTest, TheCountKeepsAsciiDigitsBesideADateInThePagesDigits) {
  struct Case {
    bool bengali;
    int lines;
    const char *count;
  };
  // One and twelve cover the English singular and plural, while the Bengali wording is the same
  // for both. Twelve also puts two digits in the text, so a conversion to Bengali digits would
  // show.
  for (const Case &c : {Case{false, 1, "1 item"}, Case{false, 12, "12 items"}, Case{true, 1, "1টি পণ্য"}, Case{true, 12, "12টি পণ্য"}}) {
    PaperRig rig;
    Json lines = Json::array();
    for (int i = 0; i < c.lines; ++i) lines.push_back(Json::object());
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"),
                     dataAnswer(Json{{"id", "grn_5"}, {"grn_no", "GRN-000005"}, {"total_minor", 100000}, {"received_at", 1'797'000'000},
                                     {"lines", lines}}));
    // No supplier is given: the receipt's id alone is enough for the form to show its card.
    SupplierInvoiceNewArguments arguments;
    arguments.grnId = QStringLiteral("grn_5");
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
    rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); },
             {1000, 700}, c.bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.textOf(QStringLiteral("invoice-new-grn-lines")).isEmpty(); })) << c.count;
    EXPECT_EQ(rig.textOf(QStringLiteral("invoice-new-grn-lines")), QString::fromUtf8(c.count));
    // The English texts would look right with or without digit conversion, so the label's own mark
    // is checked as well.
    EXPECT_TRUE(keepsAsciiDigits(rig.visible(QStringLiteral("invoice-new-grn-lines"))));
    const QString date = rig.textOf(QStringLiteral("invoice-new-grn-subtitle"));
    // Compared with the language flag, so this works both ways: a Bengali page must have Bengali
    // digits in the date and an English one must have none.
    EXPECT_EQ(date.contains(QRegularExpression(QStringLiteral("[০-৯]"))), c.bengali) << date.toStdString();
    rig.closeWindow();
  }
}

// The supplier and invoice number are filled in first, so that in the loop the amount is the only
// thing left to hold the save button back.
TEST_F(InvoiceNewTest, ARefusedAmountIsToldAndABlankOneIsNot) {
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  open(arguments);
  typeInto(QStringLiteral("invoice-new-no"), QStringLiteral("SQ-1"));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-new-amount-error")), nullptr);
  // "12.345" has a third decimal, finer than one paisa, and "0" is a number but no amount to
  // invoice. Both must be accepted as typed and then explained, not silently cut by the field.
  for (const char *typed : {"12.345", "0"}) {
    typeInto(QStringLiteral("invoice-new-amount"), QString::fromLatin1(typed));
    EXPECT_FALSE(rig.textOf(QStringLiteral("invoice-new-amount-error")).isEmpty()) << typed;
    EXPECT_FALSE(saveEnabled()) << typed;
  }
}

// --- The invoice page -----------------------------------------------------------------------------------

Json invoiceJson(const char *status, qint64 amount, qint64 paid, bool overdue = false) {
  // The id matches the path the fixture routes. The receipt has an id but no number, and the
  // single payment carries the whole paid sum, so it is present with 0 when nothing has been paid.
  return Json{{"id", "sinv_1"}, {"invoice_no", "SQ-2291"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"status", status}, {"amount_minor", amount}, {"paid_minor", paid}, {"is_overdue", overdue},
              {"invoice_date", 1'796'000'000}, {"due_date", 1'798'000'000}, {"grn_id", "grn_5"},
              {"payments", Json::array({Json{{"payment_no", "PAY-1"}, {"method", "bank_transfer"}, {"paid_at", 1'796'500'000}, {"amount_minor", paid}}})}};
}

// Fixture for the page's tests, with the same order of closing as the form's: the window goes
// first, then the rig that its screen refers to.
class InvoiceDetailTest : public ::testing::Test {
 protected:
  void TearDown() override { rig.closeWindow(); }
  // Routes the invoice before building the page, which asks for it on opening. The wait ends on
  // the body or on the error, so a failed load shows up in the test's own checks without using up
  // the whole wait.
  SupplierInvoiceDetailScreen *open(const Json &invoice) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(invoice));
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoices/sinv_1"));
    screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sinv_1"), parent); });
    rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-detail-body")) || rig.visible(QStringLiteral("invoice-detail-error")); });
    rig.settle(40);
    return screen;
  }

  PaperRig rig;
  SupplierInvoiceDetailScreen *screen = nullptr;
};

TEST_F(InvoiceDetailTest, APaidInvoiceOffersNoPaymentAndOthersPrefillIt) {
  open(invoiceJson("paid", 100000, 100000));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-detail-pay")), nullptr);
  // 100000 paid of 100000 fills the bar, and a full bar has the value 1000, not 100.
  EXPECT_EQ(rig.visible<QProgressBar>(QStringLiteral("invoice-detail-progress"))->value(), 1000);
  // The label holds several parts joined by " · "; only the first, the method, is compared. The
  // stored code is bank_transfer.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-detail-payment-method-0")).section(QStringLiteral(" · "), 0, 0), QStringLiteral("Bank transfer"))
      << "the method's name, not the code as stored";
}

TEST_F(InvoiceDetailTest, AnUnpaidInvoicePrefillsThePaymentFormWithWhatIsLeft) {
  open(invoiceJson("partial", 100000, 40000));
  rig.click(QStringLiteral("invoice-detail-pay"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/payments/new"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing/payments/new"));
  // The form's values travel as the route's extra, a map of strings. If the page passed another
  // type, this would be empty and the assertion would stop the test before the reads below.
  const auto prefill = rig.router->current()->state.extraAs<QMap<QString, QString>>();
  ASSERT_TRUE(prefill);
  EXPECT_EQ(prefill->value(QStringLiteral("invoice_id")), QStringLiteral("sinv_1"));
  EXPECT_EQ(prefill->value(QStringLiteral("supplier_id")), QStringLiteral("sup_square"));
  // 100000 − 40000 = 60000, handed over in paisa as text and not as the taka a user would type.
  EXPECT_EQ(prefill->value(QStringLiteral("invoice_remaining_minor")), QStringLiteral("60000"));
}

TEST_F(InvoiceDetailTest, AnOverdueUnpaidInvoiceShowsTwoBadgesAndAnEmptyAmountAnEmptyBar) {
  open(invoiceJson("unpaid", 0, 0, true));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-detail-status")), QStringLiteral("Unpaid"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-detail-overdue")), QStringLiteral("Overdue"));
  // With an amount of 0, the paid share would be a division by zero; the page has to give an empty
  // bar instead.
  EXPECT_EQ(rig.visible<QProgressBar>(QStringLiteral("invoice-detail-progress"))->value(), 0);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-detail-grn")), QStringLiteral("Stock receipt: grn_5")) << "no number: the id";
  // A status the badge has no wording for is shown as its raw code, so a new one from the server
  // is still readable.
  EXPECT_EQ(supplierInvoiceBadgeLook(QStringLiteral("written_off")).en, QStringLiteral("written_off"));
}

TEST_F(InvoiceDetailTest, DisputingWithAnEmptyNoteSendsOnlyTheFlagAndReloads) {
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(Json{{"status", "disputed"}, {"changed", true}}));
  open(invoiceJson("unpaid", 100000, 0));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-detail-dispute"))->text(), QStringLiteral("Dispute"));
  // The asker's answer has two levels: nullopt means the dialog was cancelled, while an empty
  // string means it was confirmed without a note. This one confirms, and marking is true because
  // the invoice is not disputed yet.
  screen->setDisputeAsker([](QWidget *, bool marking) -> QCoro::Task<std::optional<QString>> {
    EXPECT_TRUE(marking);
    co_return QString();
  });
  // Read after the page has loaded and before the click, so the difference below comes from the
  // dispute alone.
  const int bump = rig.container->read(purchasingCacheBumpProvider);
  rig.click(QStringLiteral("invoice-detail-dispute"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")) == 1; }));
  // The request is counted when it reaches the server, before the page has handled the answer. The
  // snack is the later sign, so the counter and the text are read only after it.
  rig.settleUntil([&] { return !rig.snackText().isEmpty(); });
  // The whole body is compared, so an empty note must be left out and not sent as "".
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")).front().bodyJson(), (Json{{"disputed", true}}));
  EXPECT_EQ(rig.container->read(purchasingCacheBumpProvider), bump + 1);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Invoice marked as disputed"));
}

TEST_F(InvoiceDetailTest, ADisputedInvoiceResolvesWithItsNoteAndACancelledDialogSendsNothing) {
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1"), dataAnswer(Json{{"status", "unpaid"}, {"changed", true}}));
  open(invoiceJson("disputed", 100000, 0));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-detail-dispute"))->text(), QStringLiteral("Resolve"));
  // Only the paid invoice above hides the payment button.
  EXPECT_NE(rig.visible(QStringLiteral("invoice-detail-pay")), nullptr) << "a disputed invoice may still be paid";
  screen->setDisputeAsker([](QWidget *, bool) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
  rig.click(QStringLiteral("invoice-detail-dispute"));
  // This wait is meant to run out: it gives a wrongly sent request time to arrive, where a check
  // straight after the click could pass too early.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")) > 0; }, 60))
      << "a cancelled dialog sent a change";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")), 0);
  // The same button is used again after the cancel, which also shows that a cancelled dialog
  // leaves the page ready for another try.
  screen->setDisputeAsker([](QWidget *, bool) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("Credit note came"); });
  rig.click(QStringLiteral("invoice-detail-dispute"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")) == 1; }));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/supplier-invoices/sinv_1")).front().bodyJson(),
            (Json{{"disputed", false}, {"note", "Credit note came"}}));
}

// Builds the page without the fixture's open, as no invoice is routed here: the placeholder id has
// to fail inside the app, before any request is made.
TEST_F(InvoiceDetailTest, APlaceholderIdFailsToLoad) {
  rig.router->go(QStringLiteral("/home/purchasing"));
  screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sinv_mock_1"), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-detail-error")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-detail-pay")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-detail-dispute")), nullptr);
  // Counts requests of every method and path, so a call to some other address would be noticed as
  // well.
  EXPECT_EQ(rig.server.requestCount(), 0);
  // "Retry" reads again, and a placeholder is still never asked for.
  QWidget *failed = rig.visible(QStringLiteral("invoice-detail-error"));
  rig.click(QStringLiteral("invoice-detail-retry"));
  // The error is on screen before the retry too, so waiting for it to be visible would prove
  // nothing. A different widget shows that the page was built again; the old pointer is only
  // compared, not followed, since its widget may be gone by then.
  ASSERT_TRUE(rig.settleUntil([&] {
    QWidget *now = rig.visible(QStringLiteral("invoice-detail-error"));
    return now && now != failed;
  }));
  EXPECT_EQ(rig.server.requestCount(), 0);
  // The way back is named, for the tip and for a screen reader.
  auto *back = rig.visible<QToolButton>(QStringLiteral("invoice-detail-back"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
  EXPECT_EQ(back->accessibleName(), QStringLiteral("Back"));
}

}  // namespace tavro::supplier_invoice_test
