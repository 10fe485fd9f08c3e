// The Z report card and its CSV: the expected-cash rule and payment labels they share with the receipt, the
// signed variance and the Dhaka clock, which blocks show, and the CSV document to the byte.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"
#include "tests/tavrolinde_mobile/screens/reports/z_report_fixtures.h"

#include "tavrolinde_mobile/src/screens/reports/z_report_card_p.h"
#include "tavrolinde_mobile/src/state/z_report_csv.h"
#include "tavrolinde_mobile/src/state/z_report_rules.h"
#include "tavrolinde_mobile/src/util/csv.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace z_report_card_csv_test {

// Feeds JSON fixtures through ZReportSummary::fromJson and checks what the rules, the card and the
// CSV builder make of the result. The rule and CSV tests call plain functions and compare text.
// The card tests go through a fixture class that mounts one card at a time in a ScreenRig and then
// looks labels up by object name, so a check speaks of the card shown last. Amounts go in as whole
// paisa, 100 to the taka: the card's text shows taka, while the CSV keeps the paisa.
ZReportSummary summary(const Json &json) { return ZReportSummary::fromJson(json); }

TEST(ZReportRules, ExpectedCashPrefersTheDrawerFigureThenTheFirstCashRow) {
  // A drawer figure of 0 is still a figure, so it beats the cash row of 50000; testing its value
  // instead of its presence would give 50000.
  Json drawerZero = minimalZReportJson();
  drawerZero["drawer_cash_minor"] = 0;
  drawerZero["payment_breakdown"] = Json::array({Json{{"provider", "cash"}, {"count", 3}, {"total_minor", 50000}}});
  // With no drawer figure the first row whose provider is cash decides: the bkash row of 900 is
  // passed over and the two cash rows are not summed, so the answer is 700 and not 1000.
  Json twoCash = minimalZReportJson();
  twoCash["payment_breakdown"] = Json::array({Json{{"provider", "bkash"}, {"count", 1}, {"total_minor", 900}},
                                              Json{{"provider", "cash"}, {"count", 1}, {"total_minor", 700}},
                                              Json{{"provider", "cash"}, {"count", 1}, {"total_minor", 300}}});
  // The provider match is case-sensitive: a row named Cash is not found, which leaves 0 as if
  // there were no payments.
  Json upperCash = minimalZReportJson();
  upperCash["payment_breakdown"] = Json::array({Json{{"provider", "Cash"}, {"count", 1}, {"total_minor", 700}}});
  EXPECT_EQ(zReportExpectedCash(summary(drawerZero)), 0);
  EXPECT_EQ(zReportExpectedCash(summary(twoCash)), 700);
  EXPECT_EQ(zReportExpectedCash(summary(minimalZReportJson())), 0);
  EXPECT_EQ(zReportExpectedCash(summary(upperCash)), 0);
  // The last row, bank, is a provider without a label of its own: its key comes back unchanged in
  // both languages. The brand names keep one spelling in both as well.
  const struct {
    const char *key, *en, *bn;
  } labels[] = {{"cash", "Cash", "নগদ"}, {"bkash", "bKash", "bKash"}, {"nagad", "Nagad", "Nagad"},
                {"card", "Card", "কার্ড"}, {"on_account", "On account", "খাতে"}, {"bank", "bank", "bank"}};
  for (const auto &l : labels) {
    EXPECT_EQ(zReportPaymentLabel(QString::fromLatin1(l.key), false), QString::fromUtf8(l.en));
    EXPECT_EQ(zReportPaymentLabel(QString::fromLatin1(l.key), true), QString::fromUtf8(l.bn));
  }
}

TEST(ZReportRules, VarianceAndClockTexts) {
  // The sign goes before the currency and a zero fraction is dropped: 12550 paisa is +Tk 125.50,
  // while -5000 is -Tk 50. Zero has neither sign nor currency.
  EXPECT_EQ(zReportFormatVariance(12550, false), QStringLiteral("+Tk 125.50"));
  EXPECT_EQ(zReportFormatVariance(-5000, false), QStringLiteral("-Tk 50"));
  EXPECT_EQ(zReportFormatVariance(0, false), QStringLiteral("0"));
  // Dhaka is six hours ahead of UTC, so 22:13 becomes 04:13 on the next day; the text carries no
  // date. A missing time gives a dash.
  EXPECT_EQ(zReportDhakaClock(QDateTime(QDate(2026, 1, 5), QTime(22, 13), Qt::UTC).toSecsSinceEpoch()), QStringLiteral("04:13"));
  EXPECT_EQ(zReportDhakaClock(std::nullopt), QStringLiteral("—"));
}

class ZReportCardTest : public ::testing::Test {
 protected:
  // Builds a card with fixed shop and cashier names under the parent the rig hands in. That parent
  // owns the card, so a test must not delete the returned pointer.
  ZReportCard *show(const Json &json, std::optional<ZReportCashAdjustment> adjustment = std::nullopt, bool hide = false,
                    bool bn = false) {
    return rig.show([&](QWidget *parent) {
      return new ZReportCard(summary(json), adjustment, QStringLiteral("Shapla Pharmacy"), QStringLiteral("Rahim"), hide, parent);
    }, {700, 1600}, bn);
  }
  // Counts the labels of one name inside a block. A block that is not visible gives -1, so a
  // failed comparison tells a missing block from one with 0 rows.
  int valuesIn(const QString &block, const QString &name) const {
    QWidget *holder = rig.visible(block);
    return holder ? int(test::findAllNamed<QLabel>(holder, name).size()) : -1;
  }
  test::ScreenRig rig;
};

TEST_F(ZReportCardTest, TheBlocksShowWhatTheReportCarries) {
  // Counted 8095000 against the drawer's 8100000 leaves -5000 paisa, shown as -Tk 50 in the
  // warning tone. The fixture's cash payments are 8000000, so the Tk 81,000 below also proves that
  // the drawer figure was taken.
  show(fullZReportJson(), ZReportCashAdjustment{8095000, QStringLiteral("  Two notes torn  ")});
  for (const char *block : {"z-card-unbooked", "z-card-totals", "z-card-channels", "z-card-vehicle", "z-card-payments", "z-card-cashiers",
                            "z-card-drawer", "z-card-recon", "z-card-top-products", "z-card-compliance"}) {
    EXPECT_TRUE(rig.visible(QString::fromLatin1(block))) << block;
  }
  // The fixture carries eight products and the card stops at five, whereas the CSV writes all
  // eight.
  EXPECT_EQ(valuesIn(QStringLiteral("z-card-top-products"), QStringLiteral("z-card-product-value")), 5);
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-expected"))->text(), QStringLiteral("Tk 81,000"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-variance"))->text(), QStringLiteral("-Tk 50"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-variance"))->property("tone").toInt(), int(ColorToken::warning));
  // 1767571980 is 00:13 UTC on 5 January 2026, thus 06:13 in Dhaka.
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-first-sale"))->text(), QStringLiteral("06:13"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-net"))->text(), QStringLiteral("Tk 121,000.50"));
  EXPECT_TRUE(rig.visible(QStringLiteral("z-card-notes")));

  // A report without payments or a count still has something to show for them: an empty line for
  // the payments, Tk 0 expected and a not-counted line. Those are checked after the blocks that
  // must be gone.
  show(minimalZReportJson());
  for (const char *block : {"z-card-unbooked", "z-card-channels", "z-card-vehicle", "z-card-cashiers", "z-card-recon",
                            "z-card-top-products", "z-card-compliance"}) {
    EXPECT_FALSE(rig.visible(QString::fromLatin1(block))) << block;
  }
  EXPECT_TRUE(rig.visible(QStringLiteral("z-card-payments-empty")));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-expected"))->text(), QStringLiteral("Tk 0"));
  EXPECT_TRUE(rig.visible(QStringLiteral("z-card-not-counted")));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-first-sale"))->text(), QStringLiteral("—"));

  // Counted equal to expected, notes of spaces alone, drug registers hidden.
  show(fullZReportJson(), ZReportCashAdjustment{8100000, QStringLiteral("   ")}, true);
  // 8100000 counted less 8100000 expected is 0, which takes the success tone. The full fixture has
  // both NCD and antibiotic figures, so the compliance block checked below goes because of the
  // hide flag and not for want of data.
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-variance"))->text(), QStringLiteral("0"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-variance"))->property("tone").toInt(), int(ColorToken::success));
  EXPECT_FALSE(rig.visible(QStringLiteral("z-card-notes")));
  EXPECT_FALSE(rig.visible(QStringLiteral("z-card-compliance")));

  // Antibiotics alone make the block; counter sales without online ones do not make a channels block.
  Json antibiotic = minimalZReportJson();
  antibiotic["antibiotic_dispenses"] = {{"count", 3}, {"without_rx_count", 0}};
  antibiotic["channel_breakdown"] = {{"counter", {{"count", 5}, {"total_minor", 500}}}, {"online", {{"count", 0}, {"total_minor", 0}}}};
  // Deposit cash alone, with no deposits taken or refunded and no purchases, is not enough to
  // bring up the vehicle block.
  antibiotic["vehicle_money"] = {{"deposit_cash_minor", 9000}};
  show(antibiotic);
  EXPECT_TRUE(rig.visible(QStringLiteral("z-card-antibiotic")));
  EXPECT_FALSE(rig.visible(QStringLiteral("z-card-channels")));
  EXPECT_FALSE(rig.visible(QStringLiteral("z-card-vehicle")));
}

// The drawer block reckons the expected cash part by part, each on a row of its own, in both languages; a
// day whose shifts were counted at close shows that count and its variance, not "Counted cash not entered yet".
TEST_F(ZReportCardTest, TheDrawerShowsEachPartAndTheCountBesideIt) {
  Json json = minimalZReportJson();
  // The parts add up to the expected cash: 100000 + 30000 - 10000 + 4000 + 6000 - 20000 - 2500 =
  // 107500. Change one and the expected figure, the variance and both text columns below must
  // follow.
  json["cash_drawer"] = {{"opening_float_minor", 100000}, {"cash_sales_minor", 30000}, {"cash_refunds_minor", 10000},
                         {"cash_dues_minor", 4000},       {"cash_receipts_minor", 6000}, {"cash_drop_minor", 20000},
                         {"drawer_expense_minor", 2500},  {"expected_cash_minor", 107500}};
  // The shifts' count gives 107000 - 107500 = -500, thus -Tk 5. The loop below passes no device
  // count, so the counted figure can come from here alone.
  json["shift_reconciliation"] = {{"shift_count", 1}, {"total_float_opened_minor", 100000}, {"total_expected_cash_minor", 107500},
                                  {"total_counted_cash_minor", 107000}, {"total_variance_minor", -500}, {"drift_override_count", 0}};
  // The drawer rows use the minus sign U+2212 with a space after it, while the variance uses a
  // plain hyphen joined to the currency. The texts are compared exactly, so the two are not
  // interchangeable.
  const struct {
    const char *key;
    const char *en;
    const char *bn;
  } rows[] = {
      {"z-card-drawer-opening", "Tk 1,000", "৳১,০০০"},
      {"z-card-drawer-cash_sales", "+ Tk 300", "+ ৳৩০০"},
      {"z-card-drawer-refunds", "\u2212 Tk 100", "\u2212 ৳১০০"},
      {"z-card-drawer-dues", "+ Tk 40", "+ ৳৪০"},
      {"z-card-drawer-receipts", "+ Tk 60", "+ ৳৬০"},
      {"z-card-drawer-drops", "\u2212 Tk 200", "\u2212 ৳২০০"},
      {"z-card-drawer-paid_out", "\u2212 Tk 25", "\u2212 ৳২৫"},
      {"z-card-expected", "Tk 1,075", "৳১,০৭৫"},
      {"z-card-counted", "Tk 1,070", "৳১,০৭০"},
      {"z-card-variance", "-Tk 5", "-৳৫"},
  };
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn);
    show(json, std::nullopt, false, bn);
    QWidget *drawer = rig.visible(QStringLiteral("z-card-drawer"));
    ASSERT_TRUE(drawer);
    for (const auto &row : rows) {
      // Searching inside the drawer block and asking for exactly one label catches a figure that
      // moved to another block or a row drawn twice. The ASSERT also guards the found[0] that
      // follows.
      const QList<QLabel *> found = test::findAllNamed<QLabel>(drawer, QString::fromLatin1(row.key));
      ASSERT_EQ(found.size(), 1) << row.key;
      EXPECT_EQ(found[0]->text(), QString::fromUtf8(bn ? row.bn : row.en)) << row.key;
    }
    EXPECT_FALSE(rig.visible(QStringLiteral("z-card-not-counted")));
  }
  // A count entered on this device stands over the shifts' count.
  show(json, ZReportCashAdjustment{107500, QString()});
  // The device's 107500 equals the expected cash and gives 0; the shifts' 107000 would have given
  // -Tk 5 again.
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-counted"))->text(), QStringLiteral("Tk 1,075"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("z-card-variance"))->text(), QStringLiteral("0"));
}

TEST(ZReportCsv, TheMinimalReportWritesOnlyTheRowsThatAlwaysStand) {
  // The minimal report carries neither a timezone nor a net revenue, yet they are written as
  // Asia/Dhaka and 0. The Payment header stands without rows under it, and there is no line for a
  // business, branch or cashier that was not given.
  const QString csv = buildZReportCsv(summary(minimalZReportJson()), std::nullopt, std::nullopt, std::nullopt, false);
  const QString expected = QStringLiteral(
      "\uFEFFZ-Report,2026-01-05\r\n"
      "Timezone,Asia/Dhaka\r\n"
      "\r\n"
      "Section,Metric,Value\r\n"
      "Totals,Sales,0\r\n"
      "Totals,Gross revenue (paisa),0\r\n"
      "Totals,Refunds count,0\r\n"
      "Totals,Refunds total (paisa),0\r\n"
      "Totals,Voids,0\r\n"
      "Totals,Net revenue (paisa),0\r\n"
      "Totals,Cash to count (paisa),0\r\n"
      "\r\n"
      "Payment,Provider,Count,Total (paisa)\r\n"
      "\r\n"
      "Drawer,Expected cash (paisa),0\r\n");
  EXPECT_EQ(csv.toStdString(), expected.toStdString());
  // U+FEFF at the head of the text becomes the three UTF-8 bytes EF BB BF, by which a spreadsheet
  // can tell the encoding.
  EXPECT_EQ(csvBytes(csv).left(3), QByteArray("\xEF\xBB\xBF"));
}

TEST(ZReportCsv, TheFullReportWritesEverySectionWithCellsDefused) {
  Json json = fullZReportJson();
  // Without a name the row falls back to the user id, hence Cashier,usr_1 below. The system row
  // has no name either, but becomes Online orders.
  json["cashier_breakdown"][0].erase("cashier_name");
  // Counted 8099500 less expected 8100000 gives the variance of -500. The shop name begins with an
  // equals sign and the cashier's has spaces round it, which exercises the defusing and the
  // trimming.
  const QString csv = buildZReportCsv(summary(json), ZReportCashAdjustment{8099500, QStringLiteral("Line one\nline two")},
                                      QStringLiteral("=Shapla"), QStringLiteral(" Rahim "), false);
  const QStringList lines = csv.split(QStringLiteral("\r\n"));
  // The apostrophe in front makes the cell text, where a leading equals sign would start a formula
  // in a spreadsheet. Negative amounts such as the -500 below get no apostrophe, as they have to
  // stay numbers.
  EXPECT_EQ(lines[1], QStringLiteral("Business,'=Shapla"));
  EXPECT_EQ(lines[3], QStringLiteral("Branch,brn_dhanmondi"));
  EXPECT_EQ(lines[4], QStringLiteral("Cashier,Rahim"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Totals,Cash to count (paisa),8100000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Totals,Collected on delivery (paisa),120000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Channel,Online,34,2550050")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Unbooked,Missing revenue (paisa),180000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Vehicle,Purchases paid out (paisa),90000000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Payment,bkash,40,3000050")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Cashier,usr_1,150,10000000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Cashier,Online orders,34,2550050")));
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Top product,SKU-"))).size(), 8);
  // A comma inside a cell puts the cell in quotes. Product 2 of the fixture has the quantity 40 -
  // 2 = 38 and the total 250000 - 2 * 1000 = 248000.
  EXPECT_TRUE(lines.contains(QStringLiteral("Top product,SKU-2,\"Napa Extra, 500 mg\",38,248000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Drawer,Variance (paisa),-500")));
  // The note's own break is a bare \n and stays inside the quotes. Records end in \r\n, so the
  // split above does not cut the note in two.
  EXPECT_TRUE(csv.contains(QStringLiteral("Drawer,Notes,\"Line one\nline two\"\r\n")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Reconciliation,Over/short (paisa),-5000")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Reconciliation,Drift overrides,1")));
  EXPECT_TRUE(lines.contains(QStringLiteral("NCD,B,6,60")));
  // The last element is the row itself and not an empty string, so this document has no line end
  // after its final row. The comma at its end leaves a fourth column empty.
  EXPECT_EQ(lines.last(), QStringLiteral("Antibiotic,Without Rx,1,"));

  // With the registers hidden the document stops at the reconciliation and, unlike the one above,
  // does end in \r\n.
  const QString hidden = buildZReportCsv(summary(json), std::nullopt, std::nullopt, std::nullopt, true);
  EXPECT_FALSE(hidden.contains(QStringLiteral("NCD")));
  EXPECT_TRUE(hidden.endsWith(QStringLiteral("Reconciliation,Drift overrides,1\r\n")));
}

TEST(ZReportCsv, TheFileNameTakesTheDateAndABranchThatIsNotBlank) {
  Json noDate = minimalZReportJson();
  // A missing date leaves its place empty in both the file name and the title row; today's date is
  // not put in instead.
  noDate.erase("date");
  EXPECT_EQ(zReportCsvFilename(summary(noDate)), QStringLiteral("z-report-.csv"));
  EXPECT_TRUE(buildZReportCsv(summary(noDate), std::nullopt, std::nullopt, std::nullopt, false).startsWith(QStringLiteral("\uFEFFZ-Report,\r\n")));
  Json blank = minimalZReportJson();
  // Spaces alone count as no branch: the file name gets no second dash and part, and the CSV no
  // Branch line.
  blank["branch_id"] = "   ";
  EXPECT_EQ(zReportCsvFilename(summary(blank)), QStringLiteral("z-report-2026-01-05.csv"));
  EXPECT_FALSE(buildZReportCsv(summary(blank), std::nullopt, std::nullopt, std::nullopt, false).contains(QStringLiteral("Branch")));
  Json branch = minimalZReportJson();
  branch["branch_id"] = "brn_1";
  EXPECT_EQ(zReportCsvFilename(summary(branch)), QStringLiteral("z-report-2026-01-05-brn_1.csv"));
}

TEST(ZReportCsv, OnlineOrdersAreNamedInEnglishWhateverTheLanguage) {
  // The user id system marks the row of the online orders. Its label follows the language flag,
  // but a name sent with the row wins over the label.
  ZReportCashierRow system;
  system.cashierUserId = QStringLiteral("system");
  EXPECT_EQ(zReportCashierName(system, false), QStringLiteral("Online orders"));
  EXPECT_EQ(zReportCashierName(system, true), QStringLiteral("অনলাইন অর্ডার"));
  system.cashierName = QStringLiteral("Web shop");
  EXPECT_EQ(zReportCashierName(system, true), QStringLiteral("Web shop"));
}

}  // namespace z_report_card_csv_test
}  // namespace tavro::reports_test
