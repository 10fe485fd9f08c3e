// The shared pieces of the dealer's report page: the Dhaka day count and its phrases, band and person
// labels, the rounding, the bucket bar and the jump tile; and the five CSV files to the byte.
#include "tavrolinde_mobile/src/screens/vehicles/reports/deposits_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/summary_tab.h"
#include "tavrolinde_mobile/src/util/csv.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// A Dhaka wall-clock time as an instant.
QDateTime dhaka(int year, int month, int day, int hour, int minute) {
  // Dhaka runs at UTC+6, so the wall-clock digits are first read as UTC and then moved back six
  // hours. dhaka(2026, 12, 14, 0, 10) is therefore 18:10 UTC on 13 December, which is why a test
  // that compares dates near midnight fails if the code under test takes the UTC date.
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).addSecs(-6 * 3600);
}

// The distance in hours must not decide the result. The first case is 23 h 40 min apart but on one
// date, so 0; the second is 20 minutes apart across midnight, so -1; the third is 24 h 1 min apart
// but touches two midnights, so 2. In the 1969 case the instant plus six hours is 19 hours before
// the epoch: flooring gives day -1, while plain integer division would give day 0 and the phrase
// "expires today".
TEST(VehicleReportBits, CountsDaysByDhakaCalendarDate) {
  const struct {
    QDateTime instant, now;
    qint64 days;
    const char *phrase;
  } cases[] = {
      {dhaka(2026, 12, 14, 0, 10), dhaka(2026, 12, 14, 23, 50), 0, "expires today"},
      {dhaka(2026, 12, 13, 23, 50), dhaka(2026, 12, 14, 0, 10), -1, "1 day overdue"},
      {dhaka(2026, 12, 16, 0, 0), dhaka(2026, 12, 14, 23, 59), 2, "expires in 2 days"},
      // Before 1970 the day number still floors.
      {dhaka(1969, 12, 31, 5, 0), dhaka(1970, 1, 1, 5, 0), -1, "1 day overdue"},
  };
  for (const auto &c : cases) {
    // The target instant goes in as a QDateTime but the current time as epoch milliseconds. A
    // negative result means the date has passed.
    const qint64 days = daysUntilDhaka(c.instant, c.now.toMSecsSinceEpoch());
    EXPECT_EQ(days, c.days) << c.instant.toString(Qt::ISODate).toStdString();
    // The phrase is built from the computed day count, not from the expected one, so this line
    // checks the two functions chained as a caller would use them.
    EXPECT_EQ(holdPhrase(days, false), QString::fromUtf8(c.phrase));
  }
}

// The long hold phrase has an English singular ("1 day", "2 days"), while the short expiry phrase
// uses "d" for both. Zero has wording of its own in all four columns, and overdue counts are shown
// without their minus sign. The Bengali columns also need Bengali digits.
TEST(VehicleReportBits, PhrasesDaysInBothLanguages) {
  const struct {
    qint64 days;
    const char *holdEn, *holdBn, *expiryEn, *expiryBn;
  } cases[] = {
      {-2, "2 days overdue", "২ দিন পার", "2d overdue", "২ দিন পার"},
      {-1, "1 day overdue", "১ দিন পার", "1d overdue", "১ দিন পার"},
      {0, "expires today", "আজ শেষ", "today", "আজ"},
      {1, "expires in 1 day", "১ দিনে শেষ", "in 1d", "১ দিনে"},
      {45, "expires in 45 days", "৪৫ দিনে শেষ", "in 45d", "৪৫ দিনে"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(holdPhrase(c.days, false), QString::fromUtf8(c.holdEn));
    EXPECT_EQ(holdPhrase(c.days, true), QString::fromUtf8(c.holdBn));
    EXPECT_EQ(expiryPhrase(c.days, false), QString::fromUtf8(c.expiryEn));
    EXPECT_EQ(expiryPhrase(c.days, true), QString::fromUtf8(c.expiryBn));
  }
}

TEST(VehicleReportBits, LabelsBandsAndPeople) {
  // A band the code does not know and a missing band both give an empty string, not a fallback
  // label, so a caller can show the result without checking the band first.
  EXPECT_EQ(docBandLabel(QStringLiteral("expired"), false), QStringLiteral("Expired"));
  EXPECT_EQ(docBandLabel(QStringLiteral("within_30"), true), QStringLiteral("৩০ দিনের মধ্যে"));
  EXPECT_EQ(docBandLabel(QStringLiteral("within_60"), false), QStringLiteral("Within 60 days"));
  EXPECT_EQ(docBandLabel(QStringLiteral("x"), false), QString());
  EXPECT_EQ(docBandLabel(std::nullopt, true), QString());

  // The missing id decides here: a lead row without an assigned user id is "Unassigned" even
  // though it carries a name.
  VehicleLeadConversionAssigneeDto nobody;
  nobody.assignedUserName = QStringLiteral("Karim");
  EXPECT_EQ(assigneeLabel(nobody, false), QStringLiteral("Unassigned"));
  EXPECT_EQ(assigneeLabel(nobody, true), QStringLiteral("অনির্ধারিত"));
  // The salesman label works the other way round from the assignee label: a name is enough, even
  // without a user id. The "No salesman recorded" text needs both to be absent.
  VehicleSalesmanRollupDto named;
  named.cashierName = QStringLiteral("Karim");
  EXPECT_EQ(salesmanLabel(named, false), QStringLiteral("Karim"));
  EXPECT_EQ(salesmanLabel(VehicleSalesmanRollupDto{}, false), QStringLiteral("No salesman recorded"));

  // The name is set but holds an empty string, which has to count as no name. With an id still
  // present, both labels then fall back to the deleted-user text with the id in brackets, so two
  // deleted people stay distinguishable.
  VehicleLeadConversionAssigneeDto gone;
  gone.assignedUserId = QStringLiteral("usr_7");
  gone.assignedUserName = QString();
  VehicleSalesmanRollupDto goneSeller;
  goneSeller.cashierUserId = QStringLiteral("usr_7");
  goneSeller.cashierName = QString();
  EXPECT_EQ(assigneeLabel(gone, false), QStringLiteral("Deleted user (usr_7)"));
  EXPECT_EQ(salesmanLabel(goneSeller, false), QStringLiteral("Deleted user (usr_7)"));
  EXPECT_EQ(salesmanLabel(goneSeller, true), QStringLiteral("মুছে ফেলা ব্যবহারকারী (usr_7)"));
}

// The sign may sit on either side: -5/2 and 5/-2 are both -2.5 and both go to -3. A zero
// denominator gives 0 instead of dividing. INT64_MAX is odd, so INT64_MAX - 1 halves exactly and
// the result must come back unchanged; an implementation that doubled the numerator to find the
// half would overflow on these rows.
TEST(VehicleReportBits, RoundsHalvesAwayFromZeroInWholeNumbers) {
  const struct {
    qint64 numerator, denominator, expected;
  } cases[] = {{100001, 3, 33334}, {-5, 2, -3}, {5, 2, 3}, {5, -2, -3}, {1, 3, 0}, {-1, 3, 0}, {7, 0, 0},
               // Far above what a double holds exactly.
               {INT64_MAX, 1, INT64_MAX}, {INT64_MAX - 1, 2, (INT64_MAX - 1) / 2}};
  for (const auto &c : cases) EXPECT_EQ(roundedQuotient(c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;
  // The percentages follow the same half-up rule: 1 of 200 is 0.5 and becomes 1, and 2 of 3 is
  // 66.67 and becomes 67. A total of zero gives 0 even when the count is not zero.
  EXPECT_EQ(bucketPercent(1, 200), 1);
  EXPECT_EQ(bucketPercent(2, 3), 67);
  EXPECT_EQ(bucketPercent(1, 8), 13);  // 12.5 rounds up
  EXPECT_EQ(bucketPercent(5, 0), 0);
}

// Text and fill are allowed to disagree. 1 of 1000 reads "0%" because 0.1 rounds down, yet the bar
// is filled to 0.02 so that something can be seen. The two percent floor applies to a count above
// zero; a count of zero leaves the bar at 0.0, with or without a total.
TEST(VehicleReportBits, BucketBarShowsItsShareAndNeverLessThanTwoPercent) {
  const struct {
    qint64 count, total;
    const char *text;
    double fill;
  } cases[] = {{1, 200, "1 · 1%", 0.02}, {0, 0, "0 · 0%", 0.0}, {1, 1000, "1 · 0%", 0.02}, {3, 4, "3 · 75%", 0.75}, {0, 9, "0 · 0%", 0.0}};
  QWidget holder;
  for (const auto &c : cases) {
    // The bar lives on the stack with the holder as its parent, so it must be destroyed before the
    // holder. Declaring it inside the loop ensures that; a parent destroyed first would try to
    // delete a stack object.
    ReportBucketBar bar(new QLabel(QStringLiteral("Sold")), c.count, c.total, ColorToken::success, QStringLiteral("Sold: 1 / 200"),
                        QStringLiteral("bar"), &holder);
    EXPECT_EQ(bar.figureText(), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(bar.fill(), c.fill);
    // The accessible name is the string handed in, unchanged. It reads the same for all the rows
    // because it is not built from the count and the total.
    EXPECT_EQ(bar.bar()->accessibleName(), QStringLiteral("Sold: 1 / 200"));
  }
}

TEST(VehicleReportBits, JumpTileAnswersOnlyWithAnAction) {
  QWidget holder;
  // There is no layout, so the tiles are placed by hand side by side. Without separate areas they
  // would overlap and a click could not be tied to one of them. The holder owns both tiles and
  // deletes them when the test ends.
  holder.resize(400, 200);
  int taps = 0;
  auto *tappable = new ReportJumpTile(QStringLiteral("Available now"), QStringLiteral("4"), QStringLiteral("1 booked · 2 listed"),
                                      ColorToken::info, [&] { ++taps; }, QStringLiteral("tile"), &holder);
  // An empty callback is what makes a tile inert; the absent tone and the empty caption are the
  // other optional parts, left out here as well.
  auto *still = new ReportJumpTile(QStringLiteral("Units sold"), QStringLiteral("3"), QString(), std::nullopt, {}, QStringLiteral("still"), &holder);
  tappable->setGeometry(0, 0, 200, 108);
  still->setGeometry(200, 0, 200, 108);
  // The tiles are created before this call, so showing the holder shows them too. In Qt, a child
  // added to a parent that is already visible stays hidden until it is shown itself.
  holder.show();
  QTest::mouseClick(tappable, Qt::LeftButton);
  QTest::mouseClick(still, Qt::LeftButton);
  tappable->setFocus();
  QTest::keyClick(tappable, Qt::Key_Return);
  // One tap comes from the mouse click and one from the Return key. The click on the tile without
  // an action must add nothing, so 3 would be as wrong as 1.
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(tappable->isTappable());
  EXPECT_FALSE(still->isTappable());
  EXPECT_EQ(still->caption(), QString()) << "no caption line without a caption";
  EXPECT_EQ(tappable->caption(), QStringLiteral("1 booked · 2 listed"));
}

// --- CSV --------------------------------------------------------------------------------------------------

QStringList csvLines(const QString &csv) {
  // The byte order mark is checked here because mid(1) below drops the first character whatever it
  // is. The file must not end in a line break, or the split would yield an extra empty line at the
  // end.
  EXPECT_TRUE(csv.startsWith(QChar(0xFEFF)));
  EXPECT_FALSE(csv.endsWith(QStringLiteral("\n")));
  // Rows are split on CR LF alone. A row ended with a bare LF would stay joined to the next one
  // and fail the comparison.
  return csv.mid(1).split(QStringLiteral("\r\n"));
}

// A field holding a comma is quoted, which covers the dates as well as "Rahim, Jr.". A phone
// starts with "+", which a spreadsheet may read as a formula, so it gets a leading apostrophe; the
// -1 in days_left is a number and stays bare. A missing vehicle id, hold date or day count leaves
// its field empty, so the last row ends in two commas.
TEST(VehicleReportCsv, DepositsWriteEnglishDatesQuotedAndDaysLeftDefused) {
  const qint64 now = dhaka(2026, 12, 14, 12, 0).toMSecsSinceEpoch();
  VehicleDepositHeldRowDto today{QStringLiteral("bk_1"), QStringLiteral("veh_1"), QStringLiteral("Rahim, Jr."), QStringLiteral("+8801711"), 5000000,
                                 dhaka(2026, 12, 14, 23, 0)};
  VehicleDepositHeldRowDto lapsed{QStringLiteral("bk_2"), QStringLiteral("veh_2"), QStringLiteral("করিম"), QStringLiteral("+8801819"), 100,
                                  dhaka(2026, 12, 13, 9, 0)};
  VehicleDepositHeldRowDto open{QStringLiteral("bk_3"), QString(), QStringLiteral("Nasrin"), QStringLiteral("+8801912"), 0, std::nullopt};
  const QString csv = buildVehicleDepositsCsv({today, lapsed, open}, now);
  EXPECT_EQ(csvLines(csv), (QStringList{QStringLiteral("booking_id,vehicle_unit_id,buyer_name,buyer_phone,deposit_paisa,hold_until,days_left"),
                                        QStringLiteral("bk_1,veh_1,\"Rahim, Jr.\",'+8801711,5000000,\"Dec 14, 2026\",0"),
                                        QStringLiteral("bk_2,veh_2,করিম,'+8801819,100,\"Dec 13, 2026\",-1"),
                                        QStringLiteral("bk_3,,Nasrin,'+8801912,0,,")}));
  // U+FEFF becomes the three bytes EF BB BF in UTF-8, so this also proves that the bytes are UTF-8
  // and that the mark survives the conversion.
  const QByteArray bytes = csvBytes(csv);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\xEF\xBB\xBF", 3)));
  // With the clock at noon on 14 December, a hold until 23:00 that day still stands, yesterday's
  // has lapsed, and a booking without a hold date does not lapse.
  EXPECT_FALSE(vehicleHoldLapsed(today, now));
  EXPECT_TRUE(vehicleHoldLapsed(lapsed, now));
  EXPECT_FALSE(vehicleHoldLapsed(open, now));
  // On the page the phone is written without the apostrophe used in the CSV, and the "held until"
  // part disappears together with its separator when there is no date.
  EXPECT_EQ(vehicleHoldSubtitle(open, false), QStringLiteral("+8801912"));
  EXPECT_EQ(vehicleHoldSubtitle(today, false), QStringLiteral("+8801711 · held until Dec 14, 2026"));
}

TEST(VehicleReportCsv, LeadConversionWritesEnglishLabelsAndShortestRates) {
  // The name starts with "=", so it needs the same apostrophe as the phones. Rates keep at least
  // one decimal (40.0, 0.0) and otherwise use the fewest digits that read back to the same double,
  // which for 100.0 / 3 is 33.333333333333336.
  VehicleLeadConversionAssigneeDto evil{QStringLiteral("usr_1"), QStringLiteral("=Evil"), 5, 2, 40.0};
  VehicleLeadConversionAssigneeDto third{QStringLiteral("usr_2"), std::nullopt, 3, 1, 100.0 / 3};
  VehicleLeadConversionAssigneeDto nobody{std::nullopt, QStringLiteral("ignored"), 2, 0, 0.0};
  EXPECT_EQ(csvLines(buildVehicleLeadConversionCsv({evil, third, nobody})),
            (QStringList{QStringLiteral("assigned_user_id,assigned_user_name,leads,won,conversion_rate"), QStringLiteral("usr_1,'=Evil,5,2,40.0"),
                         QStringLiteral("usr_2,Deleted user (usr_2),3,1,33.333333333333336"), QStringLiteral(",Unassigned,2,0,0.0")}));
  // The row without an id is put in the middle, so the lookup has to go by the missing id and not
  // by position. A report without such a row gives 0.
  VehicleLeadConversionReportDto report;
  report.byAssignee = {evil, nobody, third};
  EXPECT_EQ(vehicleUnassignedLeads(report), 2);
  EXPECT_EQ(vehicleUnassignedLeads(VehicleLeadConversionReportDto{}), 0);
}

TEST(VehicleReportCsv, SummaryStockAndDocumentsFiles) {
  // Unlike the lead file, this one leaves a missing name empty instead of writing a label. A
  // missing margin is an empty last field too, which keeps "not known" apart from a margin of 0.
  VehicleSalesmanRollupDto named{QStringLiteral("usr_1"), QStringLiteral("Rahim, Jr."), 3, -3};
  VehicleSalesmanRollupDto gone{QStringLiteral("usr_7"), std::nullopt, 1, std::nullopt};
  EXPECT_EQ(csvLines(buildVehicleSalesmanCsv({named, gone})),
            (QStringList{QStringLiteral("cashier_user_id,cashier_name,units_sold,margin_paisa"), QStringLiteral("usr_1,\"Rahim, Jr.\",3,-3"),
                         QStringLiteral("usr_7,,1,")}));
  // No rows still gives the header, with the byte order mark in front and no line break after it.
  EXPECT_EQ(buildVehicleSalesmanCsv({}), QStringLiteral("\uFEFFcashier_user_id,cashier_name,units_sold,margin_paisa"));

  VehicleStockAgingUnitDto unit;
  unit.id = QStringLiteral("veh_1");
  unit.registrationNo = QStringLiteral("DHAKA METRO GA 27-1234");
  unit.vehicleClass = QStringLiteral("motorbike");
  unit.pricePaisa = 28500000;
  unit.daysInStock = 112;
  unit.bucket = QStringLiteral("90+");
  // The default unit pins the values used when the data leaves them out: class "car", 0 days,
  // bucket "0-30" and price 0. "90+" needs no apostrophe because the sign is not its first
  // character.
  EXPECT_EQ(csvLines(buildVehicleStockAgingCsv({unit, VehicleStockAgingUnitDto{}})),
            (QStringList{QStringLiteral("id,vin_chassis,registration_no,branch_id,vehicle_class,days_in_stock,bucket,price_paisa"),
                         QStringLiteral("veh_1,,DHAKA METRO GA 27-1234,,motorbike,112,90+,28500000"), QStringLiteral(",,,,car,0,0-30,0")}));

  VehicleDocExpiringRowDto paper;
  paper.docType = QStringLiteral("fitness");
  paper.vinChassis = QStringLiteral("NZT260-7012211");
  // expiresAt is in seconds, not in the milliseconds daysUntilDhaka takes for the current time.
  paper.expiresAt = dhaka(2025, 3, 5, 10, 0).toSecsSinceEpoch();
  // The builder gets no clock, so days_to_expiry is copied from the row and not worked out from
  // the date.
  paper.daysToExpiry = -3;
  paper.band = QStringLiteral("expired");
  paper.listed = true;
  VehicleDocExpiringRowDto bare;
  // 00:30 in Dhaka is 18:30 UTC on 1 January, so the file shows "Jan 2, 2027" if it uses the Dhaka
  // date and "Jan 1" if it uses the UTC one.
  bare.expiresAt = dhaka(2027, 1, 2, 0, 30).toSecsSinceEpoch();
  bare.daysToExpiry = 19;
  EXPECT_EQ(csvLines(buildVehicleDocumentsExpiringCsv({paper, bare})),
            (QStringList{QStringLiteral("doc_type,registration_no,vin_chassis,expires_at,days_to_expiry,band,unit_status,listed"),
                         QStringLiteral("fitness,,NZT260-7012211,\"Mar 5, 2025\",-3,expired,available,yes"),
                         QStringLiteral("tax_token,,,\"Jan 2, 2027\",19,,available,no")}));
}

TEST(VehicleReportTones, StockAgeingAndPapers) {
  // The stale share is the two older buckets over all four: {5, 3, 1, 1} gives 2 of 10, or 20. The
  // last two rows fix the edge of the tone, 29 being a warning and 30 a danger. No stock at all
  // gives 0 and the success tone.
  const struct {
    qint64 b0, b31, b61, b90, percent;
    ColorToken tone;
  } stale[] = {{5, 3, 1, 1, 20, ColorToken::warning}, {1, 0, 1, 1, 67, ColorToken::danger}, {0, 0, 0, 0, 0, ColorToken::success},
               {7, 0, 3, 0, 30, ColorToken::danger}, {71, 0, 29, 0, 29, ColorToken::warning}};
  for (const auto &c : stale) {
    EXPECT_EQ(vehicleStalePercent(c.b0, c.b31, c.b61, c.b90), c.percent);
    EXPECT_EQ(vehicleStaleTone(c.percent), c.tone) << c.percent;
  }
  // An unknown bucket is labelled like the youngest one but gets no tone, so label and tone do not
  // fall back in the same way.
  EXPECT_EQ(vehicleStockBucketLabel(QStringLiteral("x"), false), QStringLiteral("0–30 days"));
  EXPECT_EQ(vehicleStockBucketLabel(QStringLiteral("90+"), true), QStringLiteral("৯০+ দিন"));
  EXPECT_EQ(vehicleStockBucketTone(QStringLiteral("x")), std::nullopt);
  // The rows sit on both edges: a paper that expires today is a warning and not yet a danger, and
  // day 30 is the last one with a tone.
  const struct {
    qint64 days;
    std::optional<ColorToken> tone;
  } papers[] = {{-1, ColorToken::danger}, {0, ColorToken::warning}, {30, ColorToken::warning}, {31, std::nullopt}};
  for (const auto &c : papers) EXPECT_EQ(vehicleDocExpiryTone(c.days), c.tone) << c.days;
}

TEST(VehicleReportTexts, MarginHintAndPerUnit) {
  // An unset margin means the figure is withheld, and that is tested before the number of units.
  VehicleReportSummaryDto hidden;
  hidden.unitsSold = 3;
  EXPECT_EQ(vehicleMarginHint(hidden, false), QStringLiteral("Not visible to your role"));
  VehicleReportSummaryDto third;
  // 100001 paisa over 3 units rounds to 33334, shown as Tk 333.34. Once lines without cost are
  // set, their count replaces the per-unit figure, since the margin then rests on incomplete
  // costs.
  third.unitsSold = 3;
  third.grossMarginPaisa = 100001;
  EXPECT_EQ(vehicleMarginHint(third, false), QStringLiteral("Tk 333.34 per unit"));
  third.linesWithoutCost = 2;
  EXPECT_EQ(vehicleMarginHint(third, false), QStringLiteral("2 without cost"));
  VehicleReportSummaryDto none;
  none.grossMarginPaisa = 0;
  EXPECT_EQ(vehicleMarginHint(none, true), QStringLiteral("বিক্রি নেই"));
  // -5 over 2 is -2.5 paisa, rounded away from zero to -3 and shown as -0.03. With no units or no
  // margin there is no text at all, not a zero.
  VehicleSalesmanRollupDto loss{QStringLiteral("usr_1"), QStringLiteral("A"), 2, -5};
  EXPECT_EQ(vehicleMarginPerUnit(loss, false), std::optional<QString>(QStringLiteral("Tk -0.03 / unit")));
  EXPECT_EQ(vehicleMarginPerUnit(VehicleSalesmanRollupDto{QStringLiteral("usr_1"), QStringLiteral("A"), 0, 500}, false), std::nullopt);
  EXPECT_EQ(vehicleMarginPerUnit(VehicleSalesmanRollupDto{QStringLiteral("usr_1"), QStringLiteral("A"), 2, std::nullopt}, false), std::nullopt);
}

}  // namespace
}  // namespace tavro
