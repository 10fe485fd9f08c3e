/*
 * Builds receipt texts, receipt notes and warranty windows from fixed inputs and compares them
 * with literal expected strings. The receipt tests start from one shared two-line sale and change
 * only the fields they are about, so their amounts trace back to goods of 175.00. The note and
 * warranty tests call their functions directly and do not use that sale. Amounts go in as minor
 * units, and times go in as UTC but are printed in Dhaka time, six hours ahead.
 */
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <gtest/gtest.h>

namespace tavro::receipt_text_test {

using namespace till_fixtures;

// Napa comes to 10 × 2.50 = 25.00 and rice to 150.00. Changing a price or quantity here moves the
// amounts that the receipt tests expect.
ReceiptTextInput textInput() {
  ReceiptTextInput in;
  in.businessName = QStringLiteral("Lazz Pharma");
  CartLine napa = makeTillLine(250, 10, QStringLiteral("P1"));
  napa.product.name = QStringLiteral("Napa");
  napa.product.nameBn = QStringLiteral("নাপা");
  napa.isLoose = true;
  napa.product.form = QStringLiteral("tablet");
  napa.product.uom = QStringLiteral("tablet");
  CartLine rice = makeTillLine(15000, 1, QStringLiteral("R1"));
  rice.product.name = QStringLiteral("Miniket rice");
  // Thousandths of the unit, so 1250 prints as 1.25 kg. The line is still expected at 150.00: this
  // quantity does not multiply the price again.
  rice.qtyMilli = 1250;
  rice.uom = QStringLiteral("kg");
  in.cart.lines = {napa, rice};
  // 23:30 UTC is 05:30 the next day in Dhaka, so printing the UTC date would give 2024-03-05 and
  // fail.
  in.createdAt = QDateTime(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC);
  in.languageCode = QStringLiteral("en");
  in.saleNo = QStringLiteral("S-42");
  return in;
}

TEST(ReceiptText, WholeEnglishTextOfACashSale) {
  ReceiptTextInput in = textInput();
  in.payments = {Payment{PaymentKind::cash, Money(17500), std::nullopt, std::nullopt}};
  in.liveInvoiceUrl = QStringLiteral("https://r.example/abc");
  const QString expected = QStringLiteral(
      "Lazz Pharma\n"
      "Sales Receipt\n"
      "Sale #S-42\n"
      "Date: 2024-03-06 05:30\n"
      "\n"
      "Napa ×10 tablets — Tk 25.00\n"
      "Miniket rice ×1.25 kg — Tk 150.00\n"
      "\n"
      "Subtotal: Tk 175.00\n"
      "Total: Tk 175.00\n"
      "\n"
      "Cash: Tk 175.00\n"
      "\n"
      "View live invoice:\n"
      "https://r.example/abc\n"
      "\n"
      "Thank you! • ধন্যবাদ!");
  // Compared as UTF-8 std::string so that a mismatch prints as readable text.
  EXPECT_EQ(buildReceiptText(in).toStdString(), expected.toStdString());
}

TEST(ReceiptText, VatTitleDiscountsLoyaltyAndKhataRows) {
  ReceiptTextInput in = textInput();
  in.cart.discount = FlatDiscount{Money(500)};
  in.cart.lines[0].vatRateBps = 1000;
  in.isPharmacy = true;
  in.standing = {QStringLiteral("000123456-0101"), std::nullopt, QStringLiteral("2024-01-01"), 15.0};
  in.loyaltyRedeemPoints = 200;
  in.loyaltyRedeemMinor = 2000;
  in.payments = {Payment{PaymentKind::onAccount, Money(15000), std::nullopt, std::nullopt}};
  // A negative balance is money the customer owes. Taking this sale's 15000 off the 20000 now owed
  // gives the previous due of 5000, printed as 50.00.
  in.khataBalanceAfterMinor = -20000;
  const QString text = buildReceiptText(in);
  EXPECT_TRUE(text.contains(QStringLiteral("\nMushak 6.3 Receipt\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nDiscount: - Tk 5.00\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nLoyalty redeem (200 pts): - Tk 20.00\n")));
  // 2.50 VAT on the napa line, scaled by the 5.00 discount over 175.00 of goods: 2.42.
  EXPECT_TRUE(text.contains(QStringLiteral("\nVAT: Tk 2.42\n"))) << text.toStdString();
  // 17500 goods - 500 discount + 242 VAT - 2000 redeemed = 15242. The exact VAT is 250 × 17000 /
  // 17500 = 242.86, so the fraction is dropped, not rounded up.
  EXPECT_TRUE(text.contains(QStringLiteral("\nTotal: Tk 152.42\n"))) << "cart total less the redemption";
  EXPECT_TRUE(text.contains(QStringLiteral(
      "\nKHATA (DUE ACCOUNT)\nPrevious due: Tk 50.00\nThis sale (khata): +Tk 150.00\nCLOSING DUE: Tk 200.00\n*** DUE ***\n")))
      << text.toStdString();

  // A pharmacy that is not registered for VAT prints neither the title nor a zero VAT line.
  in.standing = {};
  in.cart.lines[0].vatRateBps.reset();
  const QString unregistered = buildReceiptText(in);
  EXPECT_TRUE(unregistered.contains(QStringLiteral("\nSales Receipt\n")));
  EXPECT_FALSE(unregistered.contains(QStringLiteral("VAT")));
}

// Rice has no Bengali name and falls back to its plain one. Its quantity and amount use Bengali
// digits, while the date and napa's count of 10 keep Latin ones.
TEST(ReceiptText, BengaliTextAndEmptySale) {
  ReceiptTextInput in = textInput();
  in.languageCode = QStringLiteral("bn_BD");
  const QString text = buildReceiptText(in);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Lazz Pharma\nবিক্রয় রসিদ\nবিক্রয় #S-42\nতারিখ: 2024-03-06 05:30\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nনাপা ×10 ")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nMiniket rice ×১.২৫ kg — ৳১৫০.০০\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nধন্যবাদ! • Thank you!")));
  // The sale has no payments, so neither the cash row nor the khata block may appear.
  EXPECT_FALSE(text.contains(QStringLiteral("নগদ")));
  EXPECT_FALSE(text.contains(QStringLiteral("বাকির খাতা")));
}

TEST(ReceiptNote, CleansCollapsesAndCutsWithoutHalvingAPair) {
  struct Case {
    const char *name;
    std::optional<QString> note;
    std::optional<QString> expected;
  };
  QString controls = QStringLiteral("  \t");
  controls.append(QChar(0x7F)).append(QChar(0x85)).append(QChar(0x01));
  // The emoji takes two UTF-16 units, the 200th and the 201st. A plain cut at 200 would leave half
  // of it, so the whole pair has to go and 199 units remain.
  const QString pairAt200 = QString(199, QLatin1Char('n')) + QStringLiteral("😀tail");
  const Case cases[] = {
      {"none", std::nullopt, std::nullopt},
      {"only blanks and controls", controls, std::nullopt},
      {"tab and line feeds", QStringLiteral("Deliver\tto\n\nflat"), QStringLiteral("Deliver to flat")},
      {"250 characters", QString(250, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
      {"a pair across the 200th unit", pairAt200, QString(199, QLatin1Char('n'))},
      {"cut then trimmed", QString(199, QLatin1Char('a')) + QStringLiteral(" b"), QString(199, QLatin1Char('a'))},
  };
  // The last case needs trimming after the cut: 199 letters and a blank fill the 200 units, and
  // the blank must then be dropped.
  for (const Case &c : cases) EXPECT_EQ(normalizeReceiptNote(c.note), c.expected) << c.name;
  EXPECT_EQ(receiptNoteLabels(QStringLiteral("bn_BD")), (ReceiptNoteLabels{QStringLiteral("নোট:"), QStringLiteral("নোট")}));
  EXPECT_EQ(receiptNoteLabels(QStringLiteral("en")), (ReceiptNoteLabels{QStringLiteral("Note:"), QStringLiteral("Note")}));
  EXPECT_EQ(receiptNoteLabels(QString()).lineLabel, QStringLiteral("Note:"));
}

// The last day is the Dhaka date of the sale plus the number of days: 1 March 2026 plus 365 gives
// 1 March 2027.
TEST(WarrantyWindow, DaysAndTheLastDayInDhakaTime) {
  const QDateTime sold(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
  EXPECT_EQ(warrantyWindowText(365, sold, false), QStringLiteral("365 days (until 01-03-2027)"));
  EXPECT_EQ(warrantyWindowText(365, sold, true), QStringLiteral("365 দিন (01-03-2027 পর্যন্ত)"));
  // Zero days and an absent period both give no text at all, not a window ending on the day of
  // sale.
  EXPECT_EQ(warrantyWindowText(0, sold, false), std::nullopt);
  EXPECT_EQ(warrantyWindowText(std::nullopt, sold, false), std::nullopt);
  // 20:00 UTC is already the next day in Dhaka.
  EXPECT_EQ(warrantyUntilDhaka(1, QDateTime(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC)), QStringLiteral("03-03-2026"));
  EXPECT_EQ(warrantyUntilDhaka(-3, sold), std::nullopt);
}

}  // namespace tavro::receipt_text_test
