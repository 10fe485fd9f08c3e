// The supplier statement card (fetched only once opened, its balances and rows, its print and share PDF),
// the send row (WhatsApp addresses, copy, SMS and e-mail answers and the quota), the payment reversal sheet
// (blocked payments, the reason check after the PIN, one idempotency key over a dropped answer) and the
// payment voucher, over a loopback server.
#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_reversal_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section_p.h"

#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QDir>
#include <gtest/gtest.h>

namespace tavro::supplier_account_statement_test {

using namespace supplier_account_test;

// Drives four purchasing widgets through their buttons and checks both what they show and what
// they send. Each fixture owns a fresh AccountRig, so answers and request counts do not carry over
// between tests. The usual path is to register the server's answers, call the fixture's open(),
// press by object name, and wait with settleUntil until a label, snack or request appears. A
// queued answer is used up before the standing route for the same path, which is how a failure
// followed by a success is staged. Tests that need a different setup, such as no API client, build
// a second rig of their own.
Json statementJson(qint64 closing, Json entries = Json::array(), bool truncated = false) {
  return Json{{"supplier", {{"name", "Square Pharmaceuticals"}, {"phone", "01711000001"}, {"email", "orders@square.test"}}},
              {"opening_balance_minor", 0},
              {"closing_balance_minor", closing},
              {"entries", entries},
              {"truncated", truncated}};
}

// A positive delta raises what is owed and a negative one lowers it. The running balance is not
// summed here, so the caller must keep it consistent: 200000 followed by -350000 has to be given
// as -150000.
Json entry(const char *id, const char *type, const char *ref, qint64 delta, qint64 at, qint64 running) {
  return Json{{"id", id}, {"type", type}, {"ref", ref}, {"delta_minor", delta}, {"created_at", at}, {"running_balance_minor", running}};
}

// `section` belongs to the window it was shown in, so the fixture never deletes it; the pointer is
// good only while that window stands.
class StatementTest : public ::testing::Test {
 protected:
  SupplierStatementSection *open(bool bengali = false) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    // The language is passed twice, once to the section and once to show(), and the two have to
    // agree. The address has blanks around it on purpose of the PDF check, which looks for the
    // bare "48 Mohakhali".
    section = rig.show([&](QWidget *parent) {
      return new SupplierStatementSection(*rig.container, QStringLiteral("sup_square"), bengali, QStringLiteral(" 48 Mohakhali "), parent);
    }, {}, bengali);
    return section;
  }
  // Answers must be registered before this call, because the click starts the fetch. Waiting for
  // the loading mark to go covers success and failure alike, so the error test can use it too. An
  // ASSERT that fails in here leaves only this helper, and the test body carries on.
  void expand() {
    rig.click(QStringLiteral("supplier-statement-toggle"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-statement-loading")) == nullptr; }));
    rig.settle(30);
  }
  AccountRig rig;
  SupplierStatementSection *section = nullptr;
};

// The standing answer is ready from the start, so a fetch made too early would succeed and be
// recorded instead of failing unnoticed.
TEST_F(StatementTest, NothingIsFetchedUntilTheCardOpens) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(0)));
  open();
  // This wait is meant to run out. A request within the 100 ms ends it early with true, which
  // fails the check.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/statement")).isEmpty(); }, 100))
      << "the closed card fetched its statement";
  EXPECT_TRUE(rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/statement")).isEmpty());
  EXPECT_NE(rig.visible(QStringLiteral("supplier-statement-subtitle")), nullptr);
  expand();
  const auto asked = rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/statement"));
  // Exactly one: opening the card may not fetch twice. The size is asserted because asked[0] is
  // read next.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-closing-words")), QStringLiteral("Account is square"));
  // A closing balance of 0 is neither a debt nor an advance, so it takes the plain text colour. A
  // positive one is painted as a warning, as the retry test below checks with 500.
  EXPECT_TRUE(rig.paintedIn(QStringLiteral("supplier-statement-closing"), ColorToken::fg));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-empty")), QStringLiteral("No invoices, payments or credit notes yet."));
}

TEST_F(StatementTest, AnAdvanceAndTheEntryRows) {
  // The three rows cover a plain invoice, a payment with a blank ref and no date, and a credit
  // note that changes nothing. The balances follow on: 0 + 200000 = 200000, then 200000 - 350000 =
  // -150000, then -150000 again.
  const Json entries = Json::array({entry("e1", "invoice", "SQ-1", 200000, 1'797'000'000, 200000), entry("e2", "payment", "  ", -350000, 0, -150000),
                                    entry("e3", "credit_note", "CN-1", 0, 1'797'100'000, -150000)});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(-150000, entries, true)));
  open();
  expand();
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-closing-words")), QStringLiteral("Advance paid to this supplier"));
  // -150000 minor units are shown as 1,500.00 without a sign, because the words beside it already
  // say that it is an advance. The closing line has no such words next to it, so it adds
  // "(advance)".
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-closing")), QStringLiteral("Tk 1,500.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-closing-line-amount")), QStringLiteral("Tk 1,500.00 (advance)"));
  auto *e1 = rig.visible<PaintedTextBlock>(QStringLiteral("supplier-statement-row-e1"));
  auto *e2 = rig.visible<PaintedTextBlock>(QStringLiteral("supplier-statement-row-e2"));
  auto *e3 = rig.visible<PaintedTextBlock>(QStringLiteral("supplier-statement-row-e3"));
  // Stops the test here if a row is missing, since all three pointers are used below.
  ASSERT_TRUE(e1 && e2 && e3);
  EXPECT_EQ(e1->lineText(0), QStringLiteral("Invoice · SQ-1"));
  EXPECT_EQ(e1->trailingText(), QStringLiteral("+Tk 2,000.00"));
  EXPECT_EQ(e1->trailingTone(), ColorToken::fg);
  EXPECT_EQ(e2->lineText(0), QStringLiteral("Payment")) << "a blank ref leaves the type word";
  // The payment was given a time of 0, which is shown as a dash and not as a day in 1970. Only the
  // start of the line is compared, so whatever follows the balance is left open.
  EXPECT_TRUE(e2->lineText(1).startsWith(QStringLiteral("— · Balance Tk 1,500.00 (advance)")));
  // A delta of 0 does not get the plus sign. The sign is the true minus character, not a hyphen,
  // so a check typed with a hyphen would fail.
  EXPECT_EQ(e3->trailingText(), QStringLiteral("−Tk 0.00"));
  EXPECT_EQ(e3->trailingTone(), ColorToken::success);
  EXPECT_NE(rig.visible(QStringLiteral("supplier-statement-truncated")), nullptr);
}

TEST_F(StatementTest, AFailureIsLoggedAndRetriedAndNoClientAsksToReconnect) {
  // This refusal is queued once and the good answer stands behind it, so the first load fails and
  // the retry finds the statement without any change on the server.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), refusedAnswer(400, "bad_request"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(500)));
  open();
  expand();
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-error")), QStringLiteral("Could not load the statement."));
  // One failed load gives one log entry. A second entry would mean that the same failure was
  // reported twice or that the load ran again.
  EXPECT_EQ(rig.reportsNaming(QStringLiteral("supplier.statement_load_failed")), 1);
  rig.click(QStringLiteral("supplier-statement-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-statement-closing")) != nullptr; }));
  EXPECT_TRUE(rig.paintedIn(QStringLiteral("supplier-statement-closing"), ColorToken::warning));

  // A second rig is needed because the null API client is an override, and those are set when the
  // container is made. It gets its own window, router and reports, and ends before the fixture's
  // rig does.
  AccountRigOptions offline;
  offline.online = false;
  AccountRig away(offline);
  away.router->go(QStringLiteral("/home/purchasing"));
  away.show([&](QWidget *parent) { return new SupplierStatementSection(*away.container, QStringLiteral("sup_square"), false, std::nullopt, parent); });
  away.click(QStringLiteral("supplier-statement-toggle"));
  ASSERT_TRUE(away.settleUntil([&] { return away.visible(QStringLiteral("supplier-statement-error")) != nullptr; }));
  // Having no client is told apart from a refused request: the text asks to reconnect, where the
  // refusal above said that the statement could not be loaded.
  EXPECT_EQ(away.textOf(QStringLiteral("supplier-statement-error")), QStringLiteral("The statement is available online. Reconnect to view it."));
}

TEST_F(StatementTest, PrintNamesTheJobAndShareSavesThePdf) {
  const Json entries = Json::array({entry("e1", "invoice", "SQ-1", 200000, 1'797'000'000, 200000)});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(200000, entries)));
  open();
  expand();
  rig.click(QStringLiteral("supplier-statement-print"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->printedJobs.size() == 1; }));
  // The job carries the supplier's id, and the shared file below uses the same name with ".pdf"
  // added.
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("supplier-statement-sup_square"));
  // Gives the print action time to finish. A share pressed while it is still busy would be
  // ignored, and the wait below would run out.
  rig.settle(20);
  rig.click(QStringLiteral("supplier-statement-share-pdf"));
  // Waits for the file as well as the path, since a recorded path alone does not show that
  // anything has been written.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->lastSavedPath().isEmpty() && QFile::exists(rig.dialogs->lastSavedPath()); }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("supplier-statement-sup_square.pdf"));
  QFile file(rig.dialogs->lastSavedPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The saved file is parsed and its page text searched, so the test covers what a reader would
  // see and not just that some bytes were written.
  const test::ReadPdf pdf = test::readPdf(file.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  const QString text = pdf.pageTexts.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Supplier account statement"), Qt::CaseInsensitive));
  EXPECT_TRUE(text.contains(QStringLiteral("SQ-1")));
  EXPECT_TRUE(text.contains(QStringLiteral("48 Mohakhali")));
  // The closing balance is 200000, above zero, so the sheet words it as a debt. The case is
  // ignored, which leaves the layout free to print it in capitals.
  EXPECT_TRUE(text.contains(QStringLiteral("We owe this supplier"), Qt::CaseInsensitive));
}

// The print and share rows must survive a failed save: the message appears, the statement stays on
// screen, and the busy state is cleared so that the button works again.
TEST_F(StatementTest, ASheetThatCannotBeSavedIsSaidAndThePageStays) {
  const Json entries = Json::array({entry("e1", "invoice", "SQ-1", 200000, 1'797'000'000, 200000)});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(200000, entries)));
  // A folder stands where the sheet would be saved.
  ASSERT_TRUE(QDir(*rig.dialogs->saveFolder).mkpath(QStringLiteral("supplier-statement-sup_square.pdf")));
  open();
  expand();
  rig.click(QStringLiteral("supplier-statement-share-pdf"));
  // The folder made above has exactly the name the share offers, so opening that path for writing
  // fails. If the offered name changed, the save would succeed and this wait would run out.
  ASSERT_TRUE(rig.settleUntil(
      [&] { return rig.snackText() == QStringLiteral("Could not produce the statement sheet. Try again, or send the statement link instead."); }));
  EXPECT_NE(rig.visible(QStringLiteral("supplier-statement-row-e1")), nullptr);
  EXPECT_TRUE(rig.find<QWidget>(QStringLiteral("supplier-statement-share-pdf"))->isEnabled()) << "it can be tried again";
}

TEST_F(StatementTest, ASecondPressWhileBusyDoesNothing) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(0)));
  open();
  expand();
  auto *actions = rig.visible<SupplierStatementPrintActions>(QStringLiteral("supplier-statement-print-actions"));
  ASSERT_NE(actions, nullptr);
  // The sheet is built at once here, so the second press comes from inside the print dialog, while the first is busy.
  bool sawBusy = false;
  bool shareDisabled = false;
  // Runs inside the first action's print dialog, so everything read here is the state in the
  // middle of that action. It holds references to locals of this test and must not be called after
  // the body has ended.
  rig.dialogs->whilePrinting = [&] {
    sawBusy = actions->isBusy();
    shareDisabled = !rig.visible<QPushButton>(QStringLiteral("supplier-statement-share-pdf"))->isEnabled();
    // run(true) shares and run(false) prints. This inner call has to return at once: if it waited
    // for the first action to end, neither could finish, because the first is itself waiting for
    // this hook.
    test::awaitTask(actions->run(true));
  };
  test::awaitTask(actions->run(false));
  EXPECT_TRUE(sawBusy);
  EXPECT_TRUE(shareDisabled);
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 1);
  // No file name was ever offered, so the second press was dropped and not kept for later. The
  // checks after it show that the first action still cleared its busy state.
  EXPECT_TRUE(rig.dialogs->lastOfferedName().isEmpty()) << "the share pressed while busy was ignored";
  EXPECT_FALSE(actions->isBusy());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("supplier-statement-share-pdf"))->isEnabled());
}

// The statement open, its print and send rows built, an SMS send waiting for its answer: a language switched
// then tells the card, its rows and both action rows in Bengali, the send goes on (it is not sent twice) and its
// outcome is told in the language in force when it ends.
TEST_F(StatementTest, ASendUnderWayGoesOnThroughALanguageSwitch) {
  // The locale belongs to the whole process, so a Bengali one left behind would change the texts
  // later tests compare. The destructor restores it even when an ASSERT leaves the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const Json entries = Json::array({entry("e1", "invoice", "SQ-1", 200000, 1'797'000'000, 200000)});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), dataAnswer(statementJson(200000, entries)));
  // The gate holds the answer back until release(), which keeps the send in flight for as long as
  // the checks need, with no dependence on timing.
  const auto gate = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers/sup_square/send-statement"), dataAnswer(Json{{"sent", true}}).heldBy(gate));
  open();
  expand();
  auto *send = rig.visible<SendSupplierDocActions>(QStringLiteral("send-supplier-statement"));
  ASSERT_NE(send, nullptr);
  auto *print = rig.visible<SupplierStatementPrintActions>(QStringLiteral("supplier-statement-print-actions"));
  rig.click(QStringLiteral("send-supplier-statement-sms"));
  // Waits until the server has the request. Switching earlier could test a send that had not yet
  // left.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/send-statement")).size() == 1; }));
  ASSERT_TRUE(send->isBusy());
  // Counts the requests to every path, so a statement or quota fetched again by the switch would
  // show up as well as a second send.
  const qsizetype asked = rig.server.requests().size();

  // The switch is told to every widget before it returns.
  setAppLocale(localeOf(AppLanguage::bn));
  // These checks follow the switch with no settling in between, so a widget that retold its texts
  // only on a later event would fail them.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-title")), QStringLiteral("হিসাব বিবরণী"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("supplier-statement-print"))->text(), QStringLiteral("A4 প্রিন্ট"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("send-supplier-statement-sms"))->text(), QStringLiteral("এসএমএস"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-statement-closing-words")), QStringLiteral("এই সরবরাহকারীকে দিতে হবে"));
  auto *row = rig.visible<PaintedTextBlock>(QStringLiteral("supplier-statement-row-e1"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->lineText(0), QStringLiteral("ইনভয়েস · SQ-1"));
  // Compares addresses: the very same widget has to remain. A rebuilt row would have lost track of
  // the send under way and offered its button again.
  EXPECT_EQ(rig.visible<SendSupplierDocActions>(QStringLiteral("send-supplier-statement")), send) << "the send row is kept";
  EXPECT_EQ(rig.visible<SupplierStatementPrintActions>(QStringLiteral("supplier-statement-print-actions")), print);
  EXPECT_TRUE(send->isBusy());
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("send-supplier-statement-sms"))->isEnabled()) << "still sending";
  EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";

  gate->release();
  // The answer arrives after the switch, so Bengali here shows that the wording is chosen when the
  // send ends, not when it starts.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("এসএমএস গেটওয়েতে জমা হয়েছে — ডেলিভারি নিশ্চিত নয়।"); }));
  EXPECT_FALSE(send->isBusy());
  EXPECT_EQ(rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/send-statement")).size(), 1);
}

// Checks the PDF's texts straight from the input structure, with no window or server. One input is
// changed step by step, so the second half still carries the supplier name, phone, time and brand
// set in the first.
TEST(SupplierStatementPdfTest, LabelsAndRowsInBothLanguages) {
  SupplierStatementPdfInput input;
  input.page.supplierName = QStringLiteral("Square");
  input.page.supplierPhone = QStringLiteral(" 01711000001 ");
  input.page.closingBalanceMinor = -150000;
  input.supplierAddress = QStringLiteral("  ");
  input.now = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
  input.locale = QLocale(QStringLiteral("en_US"));
  input.brandName = QStringLiteral("Virarozi");
  SiteConfig site;
  site.businessName = QStringLiteral("Lazz Pharma");
  site.bin = QStringLiteral("000000000");
  site.tin = QStringLiteral(" 123456789012 ");
  input.site = site;
  SupplierStatementPdfLabels labels = supplierStatementPdfLabels(input);
  EXPECT_EQ(labels.title, QStringLiteral("Supplier account statement"));
  EXPECT_EQ(labels.businessName, QStringLiteral("Lazz Pharma"));
  // The TIN is trimmed and the all-zero BIN is treated as not filled in, so the line holds one
  // number and no separator.
  EXPECT_EQ(labels.statutoryLine, QStringLiteral("TIN: 123456789012")) << "a BIN of zeros is left out";
  // The blank address gives no line of its own, and the phone is trimmed. An untrimmed blank would
  // leave an empty line under the supplier's name.
  EXPECT_EQ(labels.partyLines, QStringList{QStringLiteral("01711000001")});
  EXPECT_TRUE(labels.periodText.startsWith(QStringLiteral("As of ")));
  // Both come from the closing balance of -150000. closingText has to say by itself that this is
  // an advance, while verdictAmount carries the bare sum.
  EXPECT_EQ(labels.closingText, QStringLiteral("Tk 1,500.00 (advance)"));
  EXPECT_EQ(labels.verdictAmount, QStringLiteral("Tk 1,500.00"));
  EXPECT_TRUE(labels.squareNote.isEmpty());
  input.vertical = BusinessVertical::motors;
  input.bengali = true;
  input.site.reset();
  input.page.closingBalanceMinor = 0;
  // The fields are filled by position, type first and then id, the reverse of the order entry()
  // takes. The rows use the entry's own running balance, so it does not matter that the closing
  // balance was just set to 0.
  input.page.entries = {SupplierStatementEntry{QStringLiteral("payment"), QStringLiteral("e1"), std::nullopt, -25000, 0, -25000}};
  labels = supplierStatementPdfLabels(input);
  EXPECT_EQ(labels.title, QStringLiteral("পার্টস সরবরাহকারী হিসাব বিবরণী"));
  EXPECT_EQ(labels.partySignature, QStringLiteral("পার্টস সরবরাহকারী-এর স্বাক্ষর"));
  EXPECT_EQ(labels.businessName, QStringLiteral("Virarozi")) << "no site configuration: the brand";
  // Filled only now that the closing balance is 0; with -150000 above it was empty.
  EXPECT_FALSE(labels.squareNote.isEmpty());
  const QList<SupplierStatementPdfRow> rows = supplierStatementPdfRows(input);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].date, QStringLiteral("-"));
  EXPECT_EQ(rows[0].reference, QStringLiteral("-"));
  // The sign of the delta picks the column: -25000 goes under paid as 250.00 without a minus, and
  // the invoiced cell stays empty instead of showing a zero.
  EXPECT_EQ(rows[0].invoiced, QString());
  EXPECT_EQ(rows[0].paid, QStringLiteral("Tk 250.00")) << "en_BD money in Bengali too";
  EXPECT_EQ(rows[0].balance, QStringLiteral("Tk 250.00 (অগ্রিম)"));
  AccountRigOptions motors;
  motors.vertical = BusinessVertical::motors;
  // Only the language changes back here, so the signature line shows that the motors wording for a
  // supplier is used in English as well.
  input.bengali = false;
  EXPECT_EQ(supplierStatementPdfLabels(input).partySignature, QStringLiteral("Parts supplier signature"));
}

class SendRowTest : public ::testing::Test {
 protected:
  // `extra` chooses the whole variant: empty gives the statement row, anything else the voucher
  // row with its own provider, id, copy and object name. These have to change together, since the
  // tests find the buttons by that name.
  SendSupplierDocActions *open(std::optional<QString> phone, std::optional<QString> email, QStringList extra = {}) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    row = rig.show([&](QWidget *parent) {
      return new SendSupplierDocActions(*rig.container, extra.isEmpty() ? supplierStatementShareProvider : supplierPaymentVoucherShareProvider,
                                        extra.isEmpty() ? QStringLiteral("sup_square") : QStringLiteral("sp_1"),
                                        extra.isEmpty() ? supplierStatementCopy() : supplierVoucherCopy(),
                                        extra.isEmpty() ? QStringLiteral("send-supplier-statement") : QStringLiteral("send-supplier-voucher"), phone, email, extra, parent);
    });
    // Gives the row time for what it loads by itself, such as the e-mail quota, before a test
    // presses anything.
    rig.settle(60);
    return row;
  }
  AccountRig rig;
  SendSupplierDocActions *row = nullptr;
};

TEST(SupplierDocWhatsAppTest, AddressesAndMessages) {
  // The path of the link is the number after the slash, so the cases can be compared without the
  // message text.
  const auto numberOf = [](const char *phone) {
    const QUrl url(supplierDocWhatsAppUrl(QString::fromLatin1(phone), QStringLiteral("x")));
    return url.path();
  };
  // The local form 01711000001 becomes 8801711000001 by putting 88 in front. The next case already
  // has that prefix and must not get it twice.
  EXPECT_EQ(numberOf("01711000001"), QStringLiteral("/8801711000001"));
  EXPECT_EQ(numberOf("8801711000001"), QStringLiteral("/8801711000001"));
  EXPECT_EQ(numberOf("029123456"), QStringLiteral("/")) << "a landline: the link without a number";
  EXPECT_EQ(numberOf(""), QStringLiteral("/"));
  const QUrl bare(supplierDocWhatsAppUrl(std::nullopt, QStringLiteral("Account statement\nhttps://s.test/1")));
  EXPECT_EQ(bare.scheme(), QStringLiteral("https"));
  // Decoding fully before comparing shows that the line break between title and link survives the
  // trip through the query string.
  EXPECT_EQ(QUrlQuery(bare).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Account statement\nhttps://s.test/1"));
  EXPECT_EQ(supplierDocWhatsAppMessage(QStringLiteral("Account statement"), {}, QStringLiteral("L")), QStringLiteral("Account statement\nL"));
  // Extra lines go between the title and the link, and with none given no empty line is left in
  // their place.
  EXPECT_EQ(supplierDocWhatsAppMessage(QStringLiteral("Payment voucher"), {QStringLiteral("PAY-9")}, QStringLiteral("L")), QStringLiteral("Payment voucher\nPAY-9\nL"));
}

TEST(SupplierDocRefusalTest, TheEightCodes) {
  const SupplierDocCopy copy = supplierStatementCopy();
  const std::pair<const char *, const char *> cases[] = {
      {"no_phone", "This supplier has no phone number on file."},
      {"no_email", "This supplier has no email address on file."},
      {"no_sms_credit", "Out of SMS credits — top up to send."},
      {"sms_platform_budget", "SMS is paused platform-wide today. Copy the link and share it by hand."},
      {"email_not_configured", "Email sending is not configured yet."},
      {"send_cooldown", "A statement was just sent to this supplier. Wait a moment."},
      {"rate_limited", "Send limit reached for now — try again later."},
      {"other", "Could not send. Try again."},
  };
  // The code is added to the failure message, because all rows share this one line and a failure
  // would not otherwise say which row it was.
  for (const auto &[code, text] : cases) EXPECT_EQ(supplierDocRefusalText(QString::fromLatin1(code), copy, false), QString::fromUtf8(text)) << code;
  // With no code at all the general sentence is used, the same one "other" gets in English above.
  EXPECT_EQ(supplierDocRefusalText(std::nullopt, copy, true), QStringLiteral("পাঠানো যায়নি। আবার চেষ্টা করুন।"));
  // The cooldown text comes from the copy passed in, so a voucher is not called a statement.
  EXPECT_EQ(supplierDocRefusalText(QStringLiteral("send_cooldown"), supplierVoucherCopy(), false), QStringLiteral("This voucher was just sent. Wait a moment."));
}

TEST_F(SendRowTest, WhatsAppGoesThroughTheLauncherAndARefusalIsSaid) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement-link"), dataAnswer(Json{{"url", "https://s.test/abc"}}));
  open(QStringLiteral("01711000001"), std::nullopt);
  // Each channel depends on its own contact detail: with a phone and no e-mail, only the e-mail
  // button is off, and a hint says why.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("send-supplier-statement-email"))->isEnabled()) << "no e-mail on file";
  EXPECT_NE(rig.visible(QStringLiteral("send-supplier-statement-no-email")), nullptr);
  rig.click(QStringLiteral("send-supplier-statement-whatsapp"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.launcher->launched.isEmpty(); }));
  const QUrl url = rig.launcher->launched.first();
  EXPECT_EQ(url.host(), QStringLiteral("wa.me"));
  EXPECT_EQ(url.path(), QStringLiteral("/8801711000001"));
  // The link in the message is the one the server gave, so the row has to fetch it before it can
  // open WhatsApp.
  EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Account statement\nhttps://s.test/abc"));
  // From here the fake launcher reports that nothing opened. The link is still fetched, so the
  // message that follows can only come from the launch.
  rig.launcher->opens = false;
  // The first send has to end before the second press, since the row's buttons are off while it is
  // busy.
  rig.settleUntil([&] { return !row->isBusy(); });
  rig.click(QStringLiteral("send-supplier-statement-whatsapp"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not open WhatsApp"); }));
}

TEST_F(SendRowTest, CopyLinkAndAMissingLink) {
  // Only one refusal is queued ahead of the good answer. A repeat made by the client itself would
  // have found the good link, and the failure text would never have appeared.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement-link"), refusedAnswer(500, "internal"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement-link"), dataAnswer(Json{{"url", "https://s.test/copy"}}));
  open(std::nullopt, QStringLiteral("a@b.test"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("send-supplier-statement-sms"))->isEnabled());
  // The clipboard is shared by the whole process, so text left by another test would spoil the
  // check that a failed fetch copies nothing.
  QGuiApplication::clipboard()->clear();
  rig.click(QStringLiteral("send-supplier-statement-copy"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not fetch the link — check the connection."); }));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  ASSERT_TRUE(rig.settleUntil([&] { return !row->isBusy(); }));
  rig.click(QStringLiteral("send-supplier-statement-copy"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Link copied."); }));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://s.test/copy"));
}

TEST_F(SendRowTest, SmsAndEmailAnswersAndTheQuota) {
  // This standing answer keeps saying 2 remaining until it is replaced further down, which matters
  // for the count checked after the e-mail.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), dataAnswer(Json{{"enabled", true}, {"limit", 20}, {"remaining", 2}}));
  // The two POST answers are used in order, so the SMS has to be sent before the e-mail. A logged
  // message and a sent one are worded differently, though both are successes.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers/sup_square/send-statement"), dataAnswer(Json{{"log_only", true}}));
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers/sup_square/send-statement"), dataAnswer(Json{{"sent", true}}));
  open(QStringLiteral("01711000001"), QStringLiteral("orders@square.test"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("send-supplier-statement-quota")) == QStringLiteral("2 of 20 invoice emails left this hour"); }));
  rig.click(QStringLiteral("send-supplier-statement-sms"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Logged (no SMS gateway configured)."); }));
  ASSERT_TRUE(rig.settleUntil([&] { return !row->isBusy(); }));
  rig.click(QStringLiteral("send-supplier-statement-email"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Sent."); }));
  // The server would still answer 2, so the 1 is counted down by the row itself. Two sends have
  // gone out by now and only one was taken off, so the SMS does not use up the e-mail quota.
  EXPECT_EQ(rig.textOf(QStringLiteral("send-supplier-statement-quota")), QStringLiteral("1 of 20 invoice emails left this hour"));
  const auto sent = rig.requestsTo(QStringLiteral("/api/suppliers/sup_square/send-statement"));
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].bodyJson().value("channel", std::string()), "sms");
  EXPECT_EQ(sent[1].bodyJson().value("channel", std::string()), "email");
  // A refusal for the rate reloads the quota, which now reads 0 and disables e-mail.
  ASSERT_TRUE(rig.settleUntil([&] { return !row->isBusy(); }));
  // Replaces the standing answer before the press, so that the reload caused by the refusal
  // already finds 0.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), dataAnswer(Json{{"enabled", true}, {"limit", 20}, {"remaining", 0}}));
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers/sup_square/send-statement"), refusedAnswer(429, "rate_limited"));
  rig.click(QStringLiteral("send-supplier-statement-email"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("send-supplier-statement-quota")) == QStringLiteral("0 of 20 invoice emails left this hour"); }));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("send-supplier-statement-email"))->isEnabled());
}

// `done` records the text the panel hands to its callback, and stays empty as long as no reversal
// has gone through. The panel belongs to the window, and the callback holds the fixture, which
// outlives the test body.
class ReversalTest : public ::testing::Test {
 protected:
  Json payment(Json extra = Json::object()) {
    Json p{{"id", "sp_1"}, {"payment_no", "PAY-000001"}, {"paid_at", 1'797'000'000}, {"method", "bkash"}, {"amount_minor", 300000},
           {"invoice_no", "SQ-2291"}, {"supplier", {{"id", "sup_square"}, {"name", "Square"}}}};
    // Merges at the top level: a key in `extra` replaces the one here, so {"amount_minor",
    // -300000} turns the payment negative, and a new `supplier` would replace the whole object.
    p.update(extra);
    return p;
  }
  SupplierPaymentReversalPanel *open() {
    rig.router->go(QStringLiteral("/home/purchasing"));
    done.reset();
    panel = rig.show([&](QWidget *parent) {
      return new SupplierPaymentReversalPanel(*rig.container, false, QStringLiteral("sp_1"), [this](QString text) { done = text; }, parent);
    });
    // An EXPECT, because this helper returns a pointer and ASSERT works only in functions that
    // return nothing.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-loading")) == nullptr; }));
    rig.settle(20);
    return panel;
  }
  // Goes through the whole confirm step, and may be called again after a failed attempt. It does
  // not check the outcome: once the PIN field has gone, the caller looks for the error or for
  // `done`.
  void answerPin(const QString &reason) {
    rig.click(QStringLiteral("payment-reversal-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-pin-field")) != nullptr; }));
    QTest::keyClicks(rig.visible(QStringLiteral("payment-reversal-pin-field")), QStringLiteral("1234"));
    QTest::keyClicks(rig.visible(QStringLiteral("payment-reversal-reason-field")), reason);
    rig.click(QStringLiteral("payment-reversal-confirm"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-pin-field")) == nullptr; });
  }
  AccountRig rig;
  SupplierPaymentReversalPanel *panel = nullptr;
  std::optional<QString> done;
};

TEST_F(ReversalTest, BlockedPaymentsOfferNoButton) {
  // A link to another payment or a negative amount is enough, each by itself, to make the row a
  // reversal. Being reversed already is a separate case with its own sentence.
  const std::pair<Json, const char *> cases[] = {
      {Json{{"reversal_of_payment_id", "sp_0"}}, "This row is itself a reversal. To undo it, record the payment again."},
      {Json{{"amount_minor", -300000}}, "This row is itself a reversal. To undo it, record the payment again."},
      {Json{{"reversed_at", 1'797'100'000}}, "This payment has already been reversed."},
  };
  for (const auto &[extra, text] : cases) {
    // Each case needs its own payment answer and an untouched window, so each gets its own rig.
    // The callback is empty, since without a submit button nothing can complete.
    AccountRig fresh;
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(payment(extra)));
    fresh.router->go(QStringLiteral("/home/purchasing"));
    fresh.show([&](QWidget *parent) { return new SupplierPaymentReversalPanel(*fresh.container, false, QStringLiteral("sp_1"), {}, parent); });
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("payment-reversal-blocked")) != nullptr; })) << text;
    EXPECT_EQ(fresh.textOf(QStringLiteral("payment-reversal-blocked")), QString::fromUtf8(text));
    EXPECT_EQ(fresh.visible(QStringLiteral("payment-reversal-submit")), nullptr);
  }
}

TEST_F(ReversalTest, AShortReasonIsRefusedAfterThePin) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(payment()));
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-invoice-value")), QStringLiteral("SQ-2291"));
  // Two characters, one short of the least allowed.
  answerPin(QStringLiteral("ab"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-error")) != nullptr; }));
  // Shown through _submitErrorText: a validation error without one of the three codes reads as humanErrorText says.
  const PurchasingError shortReason(PurchasingErrorKind::validation, QStringLiteral("A reason of at least 3 characters is required."),
                                    QStringLiteral("reason_too_short"));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-error")), supplierReversalErrorText(shortReason, false));
  // The reason is checked before anything is sent, so the refusal comes from the app and the
  // server never hears of the attempt.
  EXPECT_TRUE(rig.requestsTo(QStringLiteral("/api/supplier-payments/sp_1/reverse")).isEmpty());
}

// A refusal shown, then a language switched while the sheet is open: the sheet is told in Bengali from what
// it read (nothing is read again), the refusal with it, and a press after sends under the same key.
TEST_F(ReversalTest, ALanguageSwitchTellsTheSheetAndItsRefusalAgain) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(payment()));
  open();
  answerPin(QStringLiteral("ab"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-error")) != nullptr; }));
  // Focus is placed on the button first, so that losing it during the switch would show below.
  rig.visible(QStringLiteral("payment-reversal-submit"))->setFocus();
  ASSERT_TRUE(rig.visible(QStringLiteral("payment-reversal-submit"))->hasFocus());
  const QString key = panel->idempotencyKey();
  const qsizetype asked = rig.server.requests().size();

  // The switch is told to every widget before it returns.
  setAppLocale(localeOf(AppLanguage::bn));
  const PurchasingError shortReason(PurchasingErrorKind::validation, QStringLiteral("A reason of at least 3 characters is required."),
                                    QStringLiteral("reason_too_short"));
  // The wording is compared in Bengali for the same error, so the panel has to keep the error
  // itself and not just the sentence it first showed.
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-error")), supplierReversalErrorText(shortReason, true));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-title")), QStringLiteral("পেমেন্ট ফেরত নিন"));
  // 300000 minor units, now with Bengali digits and the taka sign: 3,000.00.
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-amount-value")), QStringLiteral("৳৩,০০০.০০"));
  // Looked up again by name, since the switch may have put another widget in its place.
  QWidget *submit = rig.visible(QStringLiteral("payment-reversal-submit"));
  ASSERT_NE(submit, nullptr);
  EXPECT_TRUE(submit->hasFocus()) << "the focus stays on the button it was on";
  EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is read again";
  // A new key after the switch would make the next press a different request to the server, and a
  // reversal already recorded could be made a second time.
  EXPECT_EQ(panel->idempotencyKey(), key);
}

TEST_F(ReversalTest, ADroppedAnswerThenARetrySendsTheSameKey) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(payment()));
  // Four dropped connections come first, and the good answer stands behind them. A drop leaves the
  // app unsure whether the reversal was recorded, which is the case the key exists for.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/supplier-payments/sp_1/reverse"),
                     QList<LoopbackHttpResponse>{LoopbackHttpResponse::connectionReset(), LoopbackHttpResponse::connectionReset(),
                                                 LoopbackHttpResponse::connectionReset(), LoopbackHttpResponse::connectionReset()});
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-payments/sp_1/reverse"), dataAnswer(Json{{"id", "sp_2"}, {"payment_no", "PAY-000002"}}));
  open();
  answerPin(QStringLiteral("Wrong supplier"));
  ASSERT_TRUE(rig.settleRetrying([&] { return done.has_value() || rig.visible(QStringLiteral("payment-reversal-error")) != nullptr; }));
  // How many times the client repeats by itself is left open: either one press gets through the
  // drops, or the error shows and the user presses again. Both ways must end with the same key.
  if (!done) {
    answerPin(QStringLiteral("Wrong supplier"));
    ASSERT_TRUE(rig.settleRetrying([&] { return done.has_value(); }));
  }
  // Names the payment that was undone first, then in brackets the new row the server made for it.
  EXPECT_EQ(*done, QStringLiteral("PAY-000001 reversed (PAY-000002)"));
  const auto sent = rig.requestsTo(QStringLiteral("/api/supplier-payments/sp_1/reverse"));
  ASSERT_GE(sent.size(), 2);
  // Looks at every attempt, including those after a second press. The key has to stay the same
  // after an error too, because that error does not prove the server did nothing.
  for (const LoopbackHttpRequest &request : sent) {
    EXPECT_EQ(QString::fromLatin1(request.header("Idempotency-Key")), panel->idempotencyKey());
    EXPECT_EQ(request.bodyJson().value("reason", std::string()), "Wrong supplier");
    EXPECT_EQ(request.bodyJson().value("manager_user_id", std::string()), "usr_1");
  }
  // However many attempts it took, one reversal marks the purchasing lists as changed once.
  EXPECT_EQ(rig.container->read(purchasingCacheBumpProvider), 1);
}

TEST_F(ReversalTest, AlreadyReversedElsewhereHasItsOwnText) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(payment()));
  // The payment read on opening still looks open, so the sheet offers its button, and only the
  // server's 409 tells that another device was faster.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-payments/sp_1/reverse"), refusedAnswer(409, "already_reversed"));
  open();
  answerPin(QStringLiteral("Duplicate entry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payment-reversal-error")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("payment-reversal-error")),
            QStringLiteral("This payment was already reversed — probably from another device. Nothing new was recorded."));
  // The callback stays silent, so whoever opened the sheet is not told of a reversal this device
  // did not make.
  EXPECT_FALSE(done.has_value());
}

class VoucherTest : public ::testing::Test {
 protected:
  // Takes the rig as an argument so that the test without a client can pass its own. The router is
  // placed on the payment's address first, which lets a later move to the supplier be seen.
  void open(AccountRig &r) {
    r.router->go(QStringLiteral("/home/purchasing/payments/sp_1"));
    r.show([&](QWidget *parent) { return new SupplierPaymentVoucherScreen(*r.container, r.router.get(), QStringLiteral("sp_1"), parent); });
    ASSERT_TRUE(r.settleUntil([&] { return r.visible(QStringLiteral("supplier-voucher-loading")) == nullptr; }));
    r.settle(30);
  }
  AccountRig rig;
};

TEST_F(VoucherTest, AReversedVoucherIsStruckThroughWithoutSending) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"),
                   dataAnswer(Json{{"id", "sp_1"}, {"payment_no", "PAY-1"}, {"amount_minor", 300000}, {"reversed_at", 1'797'000'000},
                                   {"supplier", {{"id", "sup_square"}, {"name", "Square"}}}}));
  open(rig);
  // Everything here follows from `reversed_at`; the amount itself is still positive.
  EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("supplier-voucher-amount"))->font().strikeOut());
  EXPECT_EQ(rig.visible(QStringLiteral("send-supplier-voucher")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("supplier-voucher-send-blocked")), nullptr);
  // The answer has no `invoice_no`, and a payment tied to no invoice is worded as an advance.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-voucher-invoice-value")), QStringLiteral("Advance / on account"));
  rig.click(QStringLiteral("supplier-voucher-open-supplier"));
  // The result is not checked here; the comparison after it prints the actual address if the move
  // never came.
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/suppliers/sup_square"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/suppliers/sup_square"));
}

// This screen goes by `reversed_at` alone, unlike the reversal sheet, which also takes a negative
// amount for a reversal. The supplier is sent as a plain string to show that an unexpected shape
// leaves the page standing, only without its link.
TEST_F(VoucherTest, ANegativePaymentWithoutTheMarkStillOffersSending) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"),
                   dataAnswer(Json{{"id", "sp_1"}, {"payment_no", "PAY-1"}, {"amount_minor", -300000}, {"invoice_no", "SQ-1"}, {"supplier", "not an object"}}));
  open(rig);
  EXPECT_NE(rig.visible(QStringLiteral("send-supplier-voucher")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-voucher-open-supplier")), nullptr) << "no supplier id";
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-voucher-invoice-value")), QStringLiteral("SQ-1"));
}

TEST_F(VoucherTest, WithoutAClientItAsksToBeOnline) {
  AccountRigOptions offline;
  offline.online = false;
  AccountRig away(offline);
  open(away);
  // The panel is found by name, but its message and button are looked for by their text among its
  // children, in any position, so the flags just record whether one of them matched.
  auto *panel = away.visible<QWidget>(QStringLiteral("supplier-voucher-error"));
  ASSERT_NE(panel, nullptr);
  bool said = false;
  for (const QLabel *label : panel->findChildren<QLabel *>()) said = said || label->text() == QStringLiteral("You need to be online.");
  EXPECT_TRUE(said);
  bool retry = false;
  for (const QPushButton *button : panel->findChildren<QPushButton *>()) retry = retry || button->text() == QStringLiteral("Retry");
  EXPECT_TRUE(retry);
}

}  // namespace tavro::supplier_account_statement_test
