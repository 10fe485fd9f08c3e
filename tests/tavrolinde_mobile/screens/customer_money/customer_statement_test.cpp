// The due statement card on a customer's profile over a loopback server: the first page and older pages,
// how each movement reads, a first page reloaded after a collection, and the statement on the receipt
// printer (decoded from the ESC/POS bytes the loopback printer received).
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tests/support/escpos_decoder.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// Must name the same customer as owingCustomer, because the tests that register their own handler
// do so on the path serveCustomer uses for that id.
const QString kStatement = QStringLiteral("/api/customers/cus_1/statement");

// Owes 125050 paisa, which is Tk 1,250.50. The printing tests count on this figure again as the
// document's balance and closing due.
Json owingCustomer() { return customerJson("cus_1", "Anwar Hossain", "01711000101", -125050, 500000); }

// Collects the text of one named label from each visible statement row, in the order the rig lists
// the rows. A row without that label adds nothing, so the list can be shorter than the number of
// rows.
QStringList rowTexts(MoneyRig &rig, const char *child) {
  // Rows replaced by a reload may still be waiting for deleteLater. Deleting them now keeps old
  // rows out of the count and out of the order checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList texts;
  for (QWidget *row : rig.visibleNamed(QStringLiteral("customer-detail-statement-row-"))) {
    if (auto *label = row->findChild<QLabel *>(QString::fromLatin1(child))) texts.append(label->text());
  }
  return texts;
}

// Opens the profile and returns the statement card, or null if it does not show in time. The card
// can be there before its entries are, so the tests wait again for the rows or buttons they need.
CustomerStatementSection *openStatement(MoneyRig &rig) {
  rig.openDetail(QStringLiteral("cus_1"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement")) != nullptr; });
  return rig.visible<CustomerStatementSection>(QStringLiteral("customer-detail-statement"));
}

// The four entries cover a sale, a payment with a known method, a refund that carries a method,
// and a payment with an unknown method. The running balance passes from due to credit on the way:
// -200000, -125000, 25000, 25005.
TEST(CustomerStatementTest, RowsTellTheKindTheMethodOfPaymentsTheDueAfterAndTheSignedAmount) {
  MoneyRig rig;
  rig.serveCustomer(owingCustomer(),
                    statementPage(Json::array({statementEntry("e1", "sale", -200000, -200000, 1735689600, "S-101"),
                                               statementEntry("e2", "settlement", 75000, -125000, 1735776000, "", "bkash"),
                                               statementEntry("e3", "refund_credit", 150000, 25000, 1735862400, "R-9", "cash"),
                                               statementEntry("e4", "settlement", 5, 25005, 1735948800, "STL-4", "cheque")})));
  openStatement(rig);
  // The count must be right before the checks below, since they read the rows by index.
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").size() == 4; }));
  EXPECT_EQ(rowTexts(rig, "statement-row-kind"),
            (QStringList{"On-account sale · S-101", "Payment", "Refund credited · R-9", "Payment · STL-4"}));
  const QStringList meta = rowTexts(rig, "statement-row-meta");
  // Only the end of the line is compared, so the part in front of the first separator is left
  // unchecked.
  EXPECT_TRUE(meta.at(0).endsWith(QStringLiteral(" · Due Tk 2,000"))) << meta.at(0).toStdString();
  EXPECT_TRUE(meta.at(1).endsWith(QStringLiteral(" · bKash · Due Tk 1,250"))) << meta.at(1).toStdString();
  EXPECT_TRUE(meta.at(2).endsWith(QStringLiteral(" · Due Tk 0"))) << "a refund credit names no method; a credit is no due";
  // One separator means two parts, with the due as the second. The refund was served with the
  // method "cash", so a method label would have made it two separators.
  EXPECT_EQ(meta.at(2).count(QStringLiteral(" · ")), 1);
  EXPECT_EQ(meta.at(3).count(QStringLiteral(" · ")), 1) << "an unknown method has no label";
  // The minus is the character U+2212 and not a hyphen. Whole taka amounts have no decimals, while
  // 5 paisa read as 0.05.
  EXPECT_EQ(rowTexts(rig, "statement-row-amount"),
            (QStringList{QStringLiteral("\u2212Tk 2,000"), "+Tk 750", "+Tk 1,500", "+Tk 0.05"}));
  EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-statement-load-older")), nullptr) << "no cursor, no older pages";
  EXPECT_NE(rig.visible(QStringLiteral("customer-detail-statement-print")), nullptr);
}

// The first request for the older page fails and the second succeeds, which checks that a failure
// keeps both the loaded row and the cursor needed to ask again.
TEST(CustomerStatementTest, OlderPagesGoFirstAndAFailedOneKeepsTheButton) {
  MoneyRig rig;
  int olderAsks = 0;
  rig.serveCustomer(owingCustomer());
  // Registered after serveCustomer on the same path, so this handler answers in place of the empty
  // page served there.
  rig.server.route(QStringLiteral("GET"), kStatement, [&](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor.isEmpty()) return statementPage(Json::array({statementEntry("e3", "sale", -300, -900, 1735862400, "S-3")}), "c2");
    // The counter goes up only for requests with cursor c2, because && stops at the first false
    // operand. The first such request is refused here; the second makes the count 2 and falls
    // through to the page below.
    if (cursor == QLatin1String("c2") && ++olderAsks == 1) return refusal(500, "internal", "Down");
    if (cursor == QLatin1String("c2")) {
      return statementPage(Json::array({statementEntry("e1", "sale", -300, -300, 1735689600, "S-1"),
                                        statementEntry("e2", "sale", -300, -600, 1735776000, "S-2")}));
    }
    return refusal(500, "internal", "No such page");
  });
  CustomerStatementSection *section = openStatement(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-load-older")) != nullptr; }));
  EXPECT_EQ(section->cursor(), std::optional<QString>(QStringLiteral("c2")));
  rig.click(QStringLiteral("customer-detail-statement-load-older"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.snackText() == QStringLiteral("Could not load older transactions."); }));
  // The retry needs a button that can be clicked, so the test waits for it to be enabled again
  // after the failed load.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.enabled(QStringLiteral("customer-detail-statement-load-older")); }));
  rig.click(QStringLiteral("customer-detail-statement-load-older"));
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").size() == 3; }));
  // Entries read oldest first, so the older page [e1 e2] goes above the row e3 that was already
  // shown.
  EXPECT_EQ(rowTexts(rig, "statement-row-kind"),
            (QStringList{"On-account sale · S-1", "On-account sale · S-2", "On-account sale · S-3"}));
  EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-statement-load-older")), nullptr) << "the last page ends the paging";
  EXPECT_FALSE(section->cursor().has_value());
}

// A lost connection and a refusal share one label but differ in its text, so the text is what
// tells them apart. The empty book is a loaded page and has a label of its own.
TEST(CustomerStatementTest, FailuresAndAnEmptyBookReadAsTheirLines) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *key;
    const char *text;
  } cases[] = {
      {"offline", LoopbackHttpResponse::connectionReset(), "customer-detail-statement-offline",
       "Statement is available online. Reconnect to view the full khata ledger."},
      {"refused", refusal(403, "forbidden", "No"), "customer-detail-statement-offline", "Could not load the statement."},
      {"empty", statementPage(Json::array()), "customer-detail-statement-empty", "No on-account activity yet."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MoneyRig rig;
    rig.serveCustomer(owingCustomer(), c.answer);
    openStatement(rig);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.textOf(QString::fromLatin1(c.key)) != QStringLiteral("<none>"); }));
    EXPECT_EQ(rig.textOf(QString::fromLatin1(c.key)), QString::fromUtf8(c.text));
    // Comparing through std::string compares the characters; two const char pointers would compare
    // addresses. A page with no entries still counts as a page, so printing and sending are
    // offered for it.
    const bool page = std::string(c.name) == "empty";
    EXPECT_EQ(rig.visible(QStringLiteral("customer-detail-statement-print")) != nullptr, page) << "print only with a page";
    EXPECT_EQ(rig.visible(QStringLiteral("send-statement-actions")) != nullptr, page);
  }
}

TEST(CustomerStatementTest, AReloadedFirstPageRestartsThePagingSoThePushedEntryComesBackOnce) {
  MoneyRig rig;
  rig.serveCustomer(owingCustomer());
  // Before the collection: [e3 e4] on the first page, [e1 e2] older. After it the new payment p5 pushes e3
  // onto the older page: [e4 p5] and [e2 e3], then [e1].
  bool collected = false;
  // The handler reads the flag by reference on each request, so setting it later switches the
  // server to the book after the collection. Before that, a request with a cursor gets [e1 e2] as
  // the last page.
  rig.server.route(QStringLiteral("GET"), kStatement, [&](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    const Json e1 = statementEntry("e1", "sale", -100, -100, 1735689600, "S-1");
    const Json e2 = statementEntry("e2", "sale", -100, -200, 1735776000, "S-2");
    const Json e3 = statementEntry("e3", "sale", -100, -300, 1735862400, "S-3");
    const Json e4 = statementEntry("e4", "sale", -100, -400, 1735948800, "S-4");
    // The payment of 400 clears the four sales of 100 each, taking the running balance from -400
    // to 0.
    const Json p5 = statementEntry("p5", "settlement", 400, 0, 1736035200, "STL-5", "cash");
    if (!collected) {
      if (cursor.isEmpty()) return statementPage(Json::array({e3, e4}), "b2");
      return statementPage(Json::array({e1, e2}));
    }
    if (cursor.isEmpty()) return statementPage(Json::array({e4, p5}), "a3");
    if (cursor == QLatin1String("a3")) return statementPage(Json::array({e2, e3}), "a1");
    return statementPage(Json::array({e1}));
  });
  CustomerStatementSection *section = openStatement(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-load-older")) != nullptr; }));
  rig.click(QStringLiteral("customer-detail-statement-load-older"));
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").size() == 4; }));

  // The flag must change before the invalidation, or the reload could be answered with the old
  // first page.
  collected = true;
  rig.container->invalidate(customerStatementProvider(QStringLiteral("cus_1")));
  // Waits for the payment in second place, where the four old rows have S-2, so the condition
  // cannot hold before the reload. With fewer than two rows value(1) gives an empty string and the
  // wait goes on.
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").value(1) == QStringLiteral("Payment · STL-5"); }));
  // The older rows have to go with the reload. Keeping [e1 e2] above the new [e4 p5] would lose
  // e3, which has moved to the page behind cursor a3.
  EXPECT_EQ(rowTexts(rig, "statement-row-kind"), (QStringList{"On-account sale · S-4", "Payment · STL-5"}));
  EXPECT_EQ(section->cursor(), std::optional<QString>(QStringLiteral("a3")));
  // This click asks for a3 and adds e2 and e3, making four rows. The next asks for a1 and adds e1,
  // making five.
  rig.click(QStringLiteral("customer-detail-statement-load-older"));
  rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").size() == 4; });
  rig.click(QStringLiteral("customer-detail-statement-load-older"));
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-kind").size() == 5; }));
  EXPECT_EQ(rowTexts(rig, "statement-row-kind"),
            (QStringList{"On-account sale · S-1", "On-account sale · S-2", "On-account sale · S-3", "On-account sale · S-4",
                         "Payment · STL-5"}))
      << "each movement once, in order";
}

// The lines of the decoded job that carry text, trimmed.
QStringList printedLines(const QByteArray &job, ReceiptWidth width) {
  // The width must be the one the job was printed for, since the decoder lays the bytes out in
  // rows of that paper.
  const test::DecodedReceipt decoded = test::decodeEscPos(job, width);
  EXPECT_TRUE(decoded.ok()) << decoded.error.toStdString();
  QStringList lines;
  for (const QString &row : decoded.rows) {
    // Blank rows and outer spaces are dropped, so the comparisons do not depend on feeds, centring
    // or padding.
    if (!row.trimmed().isEmpty()) lines.append(row.trimmed());
  }
  return lines;
}

// Builds the expected document from the same inputs with buildStatementDoc and compares it line by
// line with what the printer received. This checks that the page passes the right data and that it
// survives the trip to the printer; the figures themselves are checked against the card in the
// next test.
TEST(CustomerStatementTest, PrintsTheLoadedEntriesOnTheReceiptPrinterAsTheStatementDocument) {
  MoneyRig rig;
  rig.useLoopbackPrinter();
  // The cursor "c0" leaves older entries unloaded, which is why the expected input below is marked
  // as truncated.
  rig.serveCustomer(owingCustomer(), statementPage(Json::array({statementEntry("e1", "sale", -125050, -125050, 1735689600, "S-1")}), "c0"));
  CustomerStatementSection *section = openStatement(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-print")) != nullptr; }));
  rig.click(QStringLiteral("customer-detail-statement-print"));
  // The job is complete only when the connection has closed; reading it earlier could give part of
  // the bytes.
  ASSERT_TRUE(rig.printer.waitForClosed(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Statement sent to printer"); }));

  const ReceiptWidth width = rig.container->read(paperWidthProvider);
  StatementDocInput input;
  input.balanceMinor = -125050;
  input.shopName = rig.container->read(brandNameProvider);
  // The branch is optional. Without one the shop name stays the brand name and the tax numbers
  // keep their defaults.
  if (const std::optional<BranchContext> branch = rig.container->read(branchContextProvider)) {
    input.bin = branch->bin;
    input.tin = branch->tin;
    input.shopName = businessNameOrBrand(branch->businessName, input.shopName);
  }
  input.customerName = QStringLiteral("Anwar Hossain");
  input.phone = QStringLiteral("01711000101");
  // Taken from the card and not from the served JSON, because the print covers the entries loaded
  // so far.
  input.entries = section->shownEntries();
  input.languageCode = QStringLiteral("en");
  input.truncated = true;
  // The rig's clock is the fake one the page runs on, so a time printed in the document is the
  // same on both sides.
  input.now = rig.clock.nowUtc();
  input.width = width;
  QStringList expected;
  for (const QString &line : buildStatementDoc(input).lines) {
    if (!line.trimmed().isEmpty()) expected.append(line.trimmed());
  }
  EXPECT_EQ(printedLines(rig.printer.connections().value(0), width), expected);
  EXPECT_TRUE(expected.contains(QStringLiteral("Recent activity shown"))) << "a cursor remains";
}

// A money text in paisa, whatever its currency mark, grouping and sign ("−Tk 2,000", "+750.00", "1,250.50").
std::optional<qint64> paisaOf(const QString &text) {
  // Finds the first number in the text: digits with grouping commas, then one or two decimals if
  // there are any. A text holding several numbers must be cut down first, as is done for the dues
  // below. Without a digit the result is empty.
  static const QRegularExpression amount(QStringLiteral("([0-9][0-9,]*)(?:\\.([0-9]{1,2}))?"));
  const QRegularExpressionMatch found = amount.match(text);
  if (!found.hasMatch()) return std::nullopt;
  const qint64 taka = QString(found.captured(1)).remove(QLatin1Char(',')).toLongLong();
  // Pads on the right, so ".5" becomes 50 paisa, ".05" stays 5, and a missing part becomes 00.
  // "1,250.50" gives 1250 * 100 + 50 = 125050.
  const qint64 paisa = found.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
  // The card writes the minus as U+2212 while a printed line may use a plain hyphen, so both count
  // as negative.
  const bool negative = text.contains(QLatin1Char('-')) || text.contains(QChar(0x2212));
  return (negative ? -1 : 1) * (taka * 100 + paisa);
}

// The statement as the printer received it, read by the ESC/POS decoder alone: each movement's signed
// amount and the due after it, and the closing due, are the figures the card shows for the same movements.
TEST(CustomerStatementTest, ThePrintedStatementReadsBackToTheFiguresTheCardShows) {
  MoneyRig rig;
  rig.useLoopbackPrinter();
  // The running balances follow from the deltas: -200000, -125000, -185050, -125050. The last one
  // equals the balance of owingCustomer, which the closing due is compared with.
  rig.serveCustomer(owingCustomer(),
                    statementPage(Json::array({statementEntry("e1", "sale", -200000, -200000, 1735689600, "S-101"),
                                               statementEntry("e2", "settlement", 75000, -125000, 1735776000, "", "bkash"),
                                               statementEntry("e3", "sale", -60050, -185050, 1735862400, "S-102"),
                                               statementEntry("e4", "settlement", 60000, -125050, 1735948800, "STL-4", "cash")})));
  openStatement(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rowTexts(rig, "statement-row-amount").size() == 4; }));
  QList<qint64> shownAmounts;
  for (const QString &text : rowTexts(rig, "statement-row-amount")) shownAmounts.append(*paisaOf(text));
  QList<qint64> shownDues;
  // Only the text after the last "Due" is read, so digits earlier in the line are not taken for
  // the amount. " Tk 1,250.50" gives 125050, without a sign.
  for (const QString &meta : rowTexts(rig, "statement-row-meta")) shownDues.append(*paisaOf(meta.section(QStringLiteral("Due"), -1)));
  // Ties the card to the served deltas first. Without this, the card and the print could agree on
  // the same wrong figures.
  ASSERT_EQ(shownAmounts, (QList<qint64>{-200000, 75000, -60050, 60000}));

  rig.click(QStringLiteral("customer-detail-statement-print"));
  ASSERT_TRUE(rig.printer.waitForClosed(1));
  const QStringList lines = printedLines(rig.printer.connections().value(0), rig.container->read(paperWidthProvider));
  // Two lines a movement, newest first: its kind against the due after it, then its reference against the
  // signed amount.
  static const QRegularExpression trailing(QStringLiteral("\\s([+-]?[0-9][0-9,]*\\.[0-9]{2})$"));
  QList<qint64> printedAmounts;
  QList<qint64> printedDues;
  std::optional<qint64> closing;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    // Matches only a number with two decimals that ends the line and has a space before it, so a
    // reference such as S-101 is not read as an amount.
    const QRegularExpressionMatch number = trailing.match(line);
    if (!number.hasMatch()) continue;
    if (line.startsWith(QLatin1String("CLOSING DUE"))) closing = paisaOf(number.captured(1));
    // The line with the kind holds the due, and the next line holds the signed amount. The bound
    // on i keeps the look-ahead inside the list if the job ends after a kind line.
    if ((line.contains(QLatin1String("Payment")) || line.contains(QLatin1String("On-acct sale"))) && i + 1 < lines.size()) {
      // The print runs newest first and the card oldest first, so prepending puts the printed
      // figures in the card's order.
      printedDues.prepend(*paisaOf(number.captured(1)));
      const QRegularExpressionMatch amount = trailing.match(lines[i + 1]);
      // Stops the test with the line in the message before the amount of a failed match is
      // dereferenced.
      ASSERT_TRUE(amount.hasMatch()) << lines[i + 1].toStdString();
      printedAmounts.prepend(*paisaOf(amount.captured(1)));
    }
  }
  EXPECT_EQ(printedAmounts, shownAmounts) << lines.join(u'\n').toStdString();
  EXPECT_EQ(printedDues, shownDues) << lines.join(u'\n').toStdString();
  ASSERT_TRUE(closing.has_value()) << lines.join(u'\n').toStdString();
  // The closing due prints as a positive amount, although the balance behind it is -125050.
  EXPECT_EQ(*closing, 125050) << "the due after the last movement, as the card shows it";
  EXPECT_EQ(*closing, std::abs(shownDues.last()));
}

// The two blocks tell a printer that was never set up from one that is set up but cannot be
// reached, each with its own message.
TEST(CustomerStatementTest, WithoutAPrinterOrWithARefusingOneThePrintSaysSo) {
  {
    MoneyRig rig;
    rig.serveCustomer(owingCustomer());
    openStatement(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-print")) != nullptr; }));
    rig.click(QStringLiteral("customer-detail-statement-print"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("No printer configured — connect one in Settings"));
    // The rig's loopback printer exists here but was not put in the settings, so no connection may
    // have reached it.
    EXPECT_TRUE(rig.printer.connections().isEmpty());
  }
  {
    MoneyRig rig;
    // The settings name a port that refuses connections, so the print gets past the check for a
    // configured printer and fails on connecting.
    rig.usePrinterPort(test::LoopbackRawPrinter::refusingPort());
    rig.serveCustomer(owingCustomer());
    openStatement(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-print")) != nullptr; }));
    rig.click(QStringLiteral("customer-detail-statement-print"));
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Print failed — check the printer and try again"));
  }
}

}  // namespace
}  // namespace tavro::customer_money_test
