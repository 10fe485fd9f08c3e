#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"

#include <gtest/gtest.h>

namespace tavro::khata_block_test {

QString plainMoney(qint64 minor) { return QStringLiteral("%1.%2").arg(minor / 100).arg(minor % 100, 2, 10, QLatin1Char('0')); }

QStringList block(std::optional<qint64> balanceAfter, qint64 charged, int cols = 32, bool enabled = true,
                  std::optional<QString> asOf = std::nullopt) {
  return buildKhataBlock(asOf, balanceAfter, charged, cols, enabled, khataLabels(QStringLiteral("en")), plainMoney);
}

QString lr(const char *left, const char *right, int cols = 32) {
  return khataLr(QString::fromUtf8(left), QString::fromUtf8(right), cols);
}

TEST(KhataBlock, NothingChargedOrSwitchedOffPrintsNothing) {
  EXPECT_TRUE(block(-80000, 0).isEmpty());
  EXPECT_TRUE(block(-80000, -100).isEmpty());
  EXPECT_TRUE(block(-80000, 50000, 32, false).isEmpty());
  EXPECT_TRUE(buildKhataRows(QStringLiteral("now"), 0, 0, khataLabels({}), plainMoney).isEmpty());
}

TEST(KhataBlock, TheThreeBalancesAfterACharge) {
  const QString rule(32, QLatin1Char('-'));
  const QString doubleRule(32, QLatin1Char('='));
  struct Case {
    const char *name;
    qint64 balanceAfter;
    QStringList expected;
  };
  const Case cases[] = {
      {"owes more",
       -80000,
       {rule, QStringLiteral("KHATA (DUE ACCOUNT)"), lr("Previous due", "300.00"), lr("This sale (khata)", "+500.00"),
        doubleRule, lr("CLOSING DUE", "800.00"), khataCenter(QStringLiteral("*** DUE ***"), 32)}},
      {"used up an advance",
       0,
       {rule, QStringLiteral("KHATA (DUE ACCOUNT)"), lr("Advance before", "500.00"), lr("This sale (khata)", "+500.00"),
        doubleRule, lr("BALANCE", "0.00"), khataCenter(QStringLiteral("SETTLED"), 32)}},
      {"advance left",
       20000,
       {rule, QStringLiteral("KHATA (DUE ACCOUNT)"), lr("Advance before", "700.00"), lr("This sale (khata)", "+500.00"),
        doubleRule, lr("IN ADVANCE", "200.00")}},
  };
  for (const Case &c : cases) EXPECT_EQ(block(c.balanceAfter, 50000), c.expected) << c.name;
  EXPECT_EQ(khataCenter(QStringLiteral("*** DUE ***"), 32), QString(10, QLatin1Char(' ')) + QStringLiteral("*** DUE ***"));
}

TEST(KhataBlock, UnconfirmedBalancePrintsOnlyTheWrappedNotice) {
  EXPECT_EQ(block(std::nullopt, 50000),
            (QStringList{QString(32, QLatin1Char('-')), QStringLiteral("KHATA (DUE ACCOUNT)"),
                         QStringLiteral("Khata balance not confirmed -"), QStringLiteral("ask for a statement")}));
  const QList<KhataRow> rows = buildKhataRows(std::nullopt, std::nullopt, 50000, khataLabels({}), plainMoney);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, KhataRowKind::unknown);
  EXPECT_FALSE(rows[0].value.has_value());
}

TEST(KhataBlock, RowsCarryKindsSignsEmphasisAndTheAsOfTime) {
  const QList<KhataRow> rows =
      buildKhataRows(QStringLiteral("  06 Mar 02:30 "), -80000, 50000, khataLabels(QStringLiteral("bn_BD")), plainMoney);
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], (KhataRow{KhataRowKind::opening, QStringLiteral("আগের বাকি"), QStringLiteral("300.00"), {}, false}));
  EXPECT_EQ(rows[1].sign, QStringLiteral("+"));
  EXPECT_TRUE(rows[2].emphasis);
  EXPECT_EQ(rows[3].kind, KhataRowKind::stamp);
  EXPECT_EQ(rows[4], (KhataRow{KhataRowKind::asOf, QStringLiteral("হিসাব সময় 06 Mar 02:30"), std::nullopt, {}, false}));
}

TEST(KhataBlock, ARowTooWideSplitsIntoTwoEntries) {
  const QStringList lines = block(-99999999999, 50000, 20);
  EXPECT_TRUE(lines.contains(QStringLiteral("Previous due")));
  EXPECT_TRUE(lines.contains(QString(8, QLatin1Char(' ')) + QStringLiteral("999999499.99")));
  for (const QString &line : lines) EXPECT_FALSE(line.contains(QLatin1Char('\n')));
}

StatementEntry entry(const char *type, const char *ref, qint64 amount, qint64 running, const char *at) {
  StatementEntry e;
  e.type = QString::fromLatin1(type);
  e.reference = QString::fromLatin1(ref);
  e.amountMinor = amount;
  e.runningBalanceMinor = running;
  e.at = QDateTime::fromString(QString::fromLatin1(at), Qt::ISODate);
  return e;
}

StatementDocInput statementInput() {
  StatementDocInput in;
  in.balanceMinor = -45000;
  in.bin = QStringLiteral("000123456-0101");
  in.tin = QStringLiteral("000-000");
  in.shopName = QStringLiteral("Lazz Pharma\x1B" "p");
  in.customerName = QStringLiteral("Rahim Uddin");
  in.phone = QStringLiteral("01712345678");
  in.languageCode = QStringLiteral("en");
  in.now = QDateTime(QDate(2024, 3, 5), QTime(20, 30), Qt::UTC);
  in.width = ReceiptWidth::mm58;
  // Newest first, as loaded.
  in.entries = {entry("settlement", "", -15000, -45000, "2024-03-04T19:00:00Z"),
                entry("sale", "S-0042", -60000, -60000, "2024-03-01T05:00:00Z")};
  return in;
}

TEST(DueStatement, PrintsEntriesOldestFirstWithTheDueAfterEach) {
  const ReceiptDoc doc = buildStatementDoc(statementInput());
  const QString rule(32, QLatin1Char('-'));
  const QString doubleRule(32, QLatin1Char('='));
  const QStringList expected{
      khataCenter(QStringLiteral("Lazz Pharmap"), 32),
      khataCenter(QStringLiteral("DUE STATEMENT (KHATA)"), 32),
      rule,
      receipt_layout::kv(QStringLiteral("BIN"), QStringLiteral("000123456-0101"), 32),
      receipt_layout::kv(QStringLiteral("Customer"), QStringLiteral("Rahim Uddin"), 32),
      receipt_layout::kv(QStringLiteral("Phone"), QStringLiteral("01712345678"), 32),
      receipt_layout::kv(QStringLiteral("Date"), QStringLiteral("2024-03-06"), 32),
      receipt_layout::kv(QStringLiteral("Time"), QStringLiteral("02:30"), 32),
      rule,
      lr("Date / Type", "Balance"),
      rule,
      lr("2024-03-01 On-acct sale", "600.00"),
      lr("  S-0042", "-600.00"),
      lr("2024-03-05 Payment", "450.00"),
      lr("  Paid", "+150.00"),
      doubleRule,
      lr("CLOSING DUE", "450.00"),
      khataCenter(QStringLiteral("*** DUE ***"), 32),
      doubleRule,
      khataCenter(QStringLiteral("This is not a tax invoice"), 32),
      QString(),
      QString(),
      QString(),
  };
  EXPECT_EQ(doc.lines, expected);
  EXPECT_TRUE(doc.qrUrl.isEmpty());
  EXPECT_EQ(doc.width, ReceiptWidth::mm58);
}

TEST(DueStatement, AnEntryWithoutATimePrintsADashNot1970) {
  StatementDocInput in = statementInput();
  in.entries = {*StatementEntry::fromJson(Json::object({{"type", "sale"}, {"ref", "S-7"}, {"delta_minor", -100}}))};
  const QStringList lines = buildStatementDoc(in).lines;
  EXPECT_TRUE(lines.contains(lr("- On-acct sale", "0.00")));
  for (const QString &line : lines) EXPECT_FALSE(line.contains(QStringLiteral("1970")));
}

TEST(DueStatement, EmptyHistorySettledBalanceAndTruncationNote) {
  StatementDocInput in = statementInput();
  in.entries.clear();
  in.balanceMinor = 0;
  in.truncated = true;
  in.languageCode = QStringLiteral("bn");
  in.width = ReceiptWidth::mm80;
  const QStringList lines = buildStatementDoc(in).lines;
  EXPECT_TRUE(lines.contains(khataCenter(QStringLiteral("কোনো লেনদেন নেই"), 48)));
  EXPECT_TRUE(lines.contains(khataLr(QStringLiteral("বকেয়া"), QStringLiteral("০.০০"), 48)));
  EXPECT_TRUE(lines.contains(khataCenter(QStringLiteral("পরিশোধিত"), 48)));
  EXPECT_TRUE(lines.contains(khataCenter(QStringLiteral("সাম্প্রতিক লেনদেন দেখানো হয়েছে"), 48)));
  EXPECT_FALSE(lines.contains(khataLr(QStringLiteral("তারিখ / ধরন"), QStringLiteral("বাকি"), 48)));
}

}  // namespace tavro::khata_block_test
