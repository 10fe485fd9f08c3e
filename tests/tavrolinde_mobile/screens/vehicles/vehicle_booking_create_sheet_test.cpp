// The booking sheet over a real mirror: what it opens with, the unit picker, the checks in order, amounts as
// typed, the hold moment from the date and time pickers as Dhaka wall-clock time, the outbox row and the
// unit turned booked, and a failing local write that keeps every value.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/widgets/time_picker_panel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_booking_create_sheet_test {

// Drives one sheet per test on a rig of its own, since gtest builds the fixture anew for each
// test. A test stores its units, calls open(), fills the form by widget name and presses Book,
// then reads the error label, the outbox and the unit's status in the mirror. The helpers address
// the open sheet, so open() has to come first; answer is null until then.
class BookingSheetTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE leaves only this helper, not the test that called it: after a failure here the
  // test still runs on with a sheet that may not be there.
  void open(VehicleBookingSheetArgs args = {}) {
    QWidget *on = rig.host();
    answer = rig.openBooking(on, std::move(args));
    ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-booking-submit")));
  }
  void fill(const QString &name, const QString &phone, const QString &agreed, const QString &deposit = {}) {
    rig.retype(QStringLiteral("vehicle-booking-buyer-name"), name);
    rig.retype(QStringLiteral("vehicle-booking-buyer-phone"), phone);
    rig.retype(QStringLiteral("vehicle-booking-agreed-price"), agreed);
    rig.retype(QStringLiteral("vehicle-booking-deposit"), deposit);
  }
  QString error() const { return rig.labelText(QStringLiteral("vehicle-booking-error")); }
  // Takes the first booking row in the outbox and steps over rows of other kinds; nullopt means
  // that no booking was queued. The fields are copied out, so they outlive the queue's list.
  std::optional<Json> createdFields() {
    for (const auto &[kind, payload] : rig.queued()) {
      if (kind == QLatin1String("vehicle_booking.create")) return payload["fields"];
    }
    return std::nullopt;
  }

  SheetsRig rig;
  std::shared_ptr<SheetAnswer> answer;
};

TEST_F(BookingSheetTest, APreselectedUnitHasNoPickerAndOpensAtItsPriceInWholeTaka) {
  // 1250060 paisa is 12500.60 taka: rounding opens the field at 12501, where cutting off would
  // give 12500. The sheet then books what it shows, 12501 * 100 = 1250100, which is 40 paisa over
  // the unit's own price.
  rig.storeUnit(QStringLiteral("veh_1"), Json{{"price_paisa", 1250060}});
  VehicleBookingSheetArgs args;
  args.preselectUnitId = QStringLiteral("veh_1");
  args.buyerName = QStringLiteral("Nusrat Jahan");
  args.buyerPhone = QStringLiteral("01911000333");
  args.mktCustomerId = QStringLiteral("mkc_7");
  open(args);
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-unit-picker")));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-agreed-price")), QStringLiteral("12501"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-buyer-name")), QStringLiteral("Nusrat Jahan"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return answer->done; }));
  EXPECT_EQ(answer->booked, std::optional<bool>(true));
  const std::optional<Json> fields = createdFields();
  ASSERT_TRUE(fields);
  // There is no hold_until here, as no hold was picked. Comparing the dumped texts is stricter
  // than comparing values: an extra key fails, and so does an amount written as 1250100.0, which
  // as a Json number equals 1250100.
  const Json expected{{"vehicle_unit_id", "veh_1"}, {"buyer_name", "Nusrat Jahan"}, {"buyer_phone", "01911000333"},
                      {"mkt_customer_id", "mkc_7"}, {"agreed_price_paisa", 1250100}, {"deposit_paisa", 0}};
  EXPECT_EQ(fields->dump(), expected.dump());
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_1"))->status, QStringLiteral("booked"));
}

TEST_F(BookingSheetTest, ThePickerListsTheNewestHundredAvailableUnitsOnly) {
  // With novin below there are 121 units besides the sold one, so a count of exactly 100 shows the
  // cap at work and not just the end of the data.
  for (int i = 1; i <= 120; ++i) rig.units()->upsert(VehicleUnitDto::fromJson(serverUnit(QStringLiteral("a") + QString::number(i), i)));
  rig.storeUnit(QStringLiteral("sold1"), Json{{"status", "sold"}});
  // Without a chassis number the entry falls back to the unit's id. Its created_at is one minute
  // before the rig's present, 06:00 UTC, which puts it ahead of VIN-a1.
  rig.storeUnit(QStringLiteral("novin"), Json{{"vin_chassis", nullptr}, {"created_at", "2026-12-14T05:59:00.000Z"}});
  open();
  auto *picker = rig.visible<QComboBox>(QStringLiteral("vehicle-booking-unit-picker"));
  ASSERT_TRUE(picker);
  ASSERT_EQ(picker->count(), 100);
  EXPECT_EQ(picker->itemText(0), QStringLiteral("novin"));
  EXPECT_EQ(picker->itemText(1), QStringLiteral("VIN-a1"));
  for (int i = 0; i < picker->count(); ++i) EXPECT_NE(picker->itemData(i).toString(), QStringLiteral("sold1"));
  EXPECT_FALSE(createdFields());
}

TEST_F(BookingSheetTest, ChecksComeInOrderAndKeepTheValues) {
  rig.storeUnit(QStringLiteral("veh_1"));
  open();
  // Three things are wrong at once: no unit, no phone, and a price of 0.001 taka, a tenth of a
  // paisa. Each press names only the first that still stands, so the messages follow the order
  // unit, buyer, price.
  fill(QStringLiteral("Karim"), QString(), QStringLiteral("0.001"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  // The message is read right after the press with no settling between, so these checks have to
  // answer within the click itself.
  EXPECT_EQ(error(), QStringLiteral("Select a unit"));
  auto *picker = rig.visible<QComboBox>(QStringLiteral("vehicle-booking-unit-picker"));
  // findData gives -1 for an unknown id, and index -1 selects nothing; the next press would then
  // ask for a unit again and not reach the buyer check.
  picker->setCurrentIndex(picker->findData(QStringLiteral("veh_1")));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  EXPECT_EQ(error(), QStringLiteral("Buyer name and phone are required"));
  rig.type(QStringLiteral("vehicle-booking-buyer-phone"), QStringLiteral("017"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  EXPECT_EQ(error(), QStringLiteral("Enter a valid agreed price"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-agreed-price")), QStringLiteral("0.001"));
  EXPECT_FALSE(answer->done);
  EXPECT_TRUE(rig.queued().isEmpty());
}

TEST(VehicleBookingSheet, AmountsAsTyped) {
  struct Case {
    const char *agreed, *deposit;
    qint64 agreedPaisa, depositPaisa;
  };
  // 1,50,000 loses its commas and becomes 150000 taka, or 15000000 paisa. 12.345 taka is 1234.5
  // paisa and goes up to 1235. A deposit that is empty, negative or no number counts as 0 and
  // doesn't stop the booking.
  for (const Case &c : {Case{"1,50,000", "", 15000000, 0}, Case{"1250000", "-5", 125000000, 0}, Case{"1250000", "abc", 125000000, 0},
                        Case{"12.345", "50,000", 1235, 5000000}}) {
    SCOPED_TRACE(c.agreed + std::string(" / ") + c.deposit);
    // A rig per case: the booking turns veh_1 booked, and a booked unit would refuse the next
    // case. It also makes the last queued row the one this case wrote.
    SheetsRig rig;
    rig.storeUnit(QStringLiteral("veh_1"));
    QWidget *on = rig.host();
    VehicleBookingSheetArgs args;
    args.preselectUnitId = QStringLiteral("veh_1");
    auto answer = rig.openBooking(on, args);
    rig.type(QStringLiteral("vehicle-booking-buyer-name"), QStringLiteral("Karim"));
    rig.type(QStringLiteral("vehicle-booking-buyer-phone"), QStringLiteral("017"));
    rig.retype(QStringLiteral("vehicle-booking-agreed-price"), QString::fromLatin1(c.agreed));
    rig.retype(QStringLiteral("vehicle-booking-deposit"), QString::fromLatin1(c.deposit));
    rig.click(QStringLiteral("vehicle-booking-submit"));
    ASSERT_TRUE(rig.settleUntil([&] { return answer->done; }));
    const Json fields = rig.queued().constLast().second["fields"];
    // A missing key reads as -1, which no case expects, so a deposit that was left out can't pass
    // for a deposit of 0.
    EXPECT_EQ(fields.value("agreed_price_paisa", qint64(-1)), c.agreedPaisa);
    EXPECT_EQ(fields.value("deposit_paisa", qint64(-1)), c.depositPaisa);
    EXPECT_FALSE(fields.contains("hold_until"));
    EXPECT_FALSE(fields.contains("mkt_customer_id"));
  }
}

TEST_F(BookingSheetTest, TheHoldIsPickedAsDhakaWallClockTimeAndSentInWholeSeconds) {
  rig.storeUnit(QStringLiteral("veh_1"));
  VehicleBookingSheetArgs args;
  args.preselectUnitId = QStringLiteral("veh_1");
  open(args);
  fill(QStringLiteral("Karim"), QStringLiteral("017"), QStringLiteral("1000"));
  // The calendar: from yesterday to a year ahead, today first.
  rig.click(QStringLiteral("vehicle-booking-hold-until"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
  auto *calendar = rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 14));
  EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 13));
  EXPECT_EQ(calendar->maximumDate(), QDate(2027, 12, 14));
  calendar->setSelectedDate(QDate(2026, 12, 20));
  rig.click(QStringLiteral("date-filter-ok"));
  // A cancelled time picker keeps no value.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("time-picker-cancel")) != nullptr; }));
  rig.click(QStringLiteral("time-picker-cancel"));
  rig.settle();
  // The date confirmed a step earlier is dropped with the time: the button still shows its prompt.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-booking-hold-until"))->text(), QStringLiteral("Hold until (optional)"));
  // 10:30 AM on 5 March 2025 in Dhaka.
  auto *sheet = rig.visible<VehicleBookingCreateSheet>(QStringLiteral("vehicle-booking-create-sheet"));
  // Setting the value directly also allows a date before the calendar's first day. A QDateTime
  // made this way is in the machine's local zone, yet it is read as a Dhaka clock time: 10:30
  // there, six hours ahead of UTC, is 04:30 UTC.
  sheet->setHoldUntil(QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
  rig.settle();
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-booking-hold-until"))->text(),
            formatDhakaDateTime(QDateTime(QDate(2025, 3, 5), QTime(4, 30), Qt::UTC), QLocale(QStringLiteral("en_US"))));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return answer->done; }));
  const std::optional<Json> fields = createdFields();
  ASSERT_TRUE(fields);
  // The outbox carries the hold in seconds since 1970, not milliseconds: 1741149000 is 04:30 UTC
  // on 5 March 2025. The local row keeps the same moment as ISO text, found below by the id in the
  // queued payload.
  EXPECT_EQ(fields->value("hold_until", qint64(0)), 1741149000);
  const QString id = QString::fromStdString(rig.queued().constLast().second.value("vehicle_booking_id", ""));
  const SqlRow stored = *rig.database->connection().queryOne(QStringLiteral("SELECT hold_until, outcome FROM vehicle_bookings WHERE id = ?"), id);
  EXPECT_EQ(stored["hold_until"].asText(), QStringLiteral("2025-03-05T04:30:00.000Z"));
  EXPECT_EQ(stored["outcome"].asText(), QStringLiteral("pending"));
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_1"))->status, QStringLiteral("booked"));
}

// A unit another buyer holds, or one sold, takes no second booking: the sheet says so where Book was pressed
// and nothing is queued.
TEST(VehicleBookingSheet, AUnitBookedOrSoldTakesNoSecondBooking) {
  for (const char *unit : {"veh_held", "veh_sold"}) {
    SCOPED_TRACE(unit);
    SheetsRig rig;
    rig.storeUnit(QStringLiteral("veh_held"), Json{{"status", "booked"}});
    rig.storeBooking(Json{{"id", "vbk_held"}, {"vehicle_unit_id", "veh_held"}, {"buyer_name", "Rafiqul Islam"}, {"buyer_phone", "017"},
                          {"agreed_price_paisa", 100000}, {"deposit_paisa", 50000}, {"outcome", "pending"},
                          {"created_at", "2026-12-10T06:00:00.000Z"}});
    rig.storeUnit(QStringLiteral("veh_sold"), Json{{"status", "sold"}});
    VehicleBookingSheetArgs args;
    args.preselectUnitId = QString::fromLatin1(unit);
    QWidget *on = rig.host();
    const std::shared_ptr<SheetAnswer> answer = rig.openBooking(on, std::move(args));
    rig.retype(QStringLiteral("vehicle-booking-buyer-name"), QStringLiteral("Karim"));
    rig.retype(QStringLiteral("vehicle-booking-buyer-phone"), QStringLiteral("017"));
    rig.retype(QStringLiteral("vehicle-booking-agreed-price"), QStringLiteral("1000"));
    rig.click(QStringLiteral("vehicle-booking-submit"));
    // Name, phone and price are all valid, so the earlier checks pass and the refusal can only
    // come from the unit.
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-booking-error")),
              QStringLiteral("This unit is already booked or sold — it cannot take another booking or deposit."));
    EXPECT_FALSE(answer->done);
    EXPECT_TRUE(rig.queued().isEmpty());
  }
}

TEST_F(BookingSheetTest, TheTimePickerCountsTheLocalesTwelveHourClock) {
  rig.storeUnit(QStringLiteral("veh_1"));
  VehicleBookingSheetArgs args;
  args.preselectUnitId = QStringLiteral("veh_1");
  open(args);
  rig.click(QStringLiteral("vehicle-booking-hold-until"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("date-filter-ok")) != nullptr; }));
  rig.click(QStringLiteral("date-filter-ok"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("time-picker-period")) != nullptr; }));
  // Now is 12:00 in Dhaka (06:00 UTC): 12 PM.
  auto *hours = rig.visible<QSpinBox>(QStringLiteral("time-picker-hour"));
  auto *period = rig.visible<QComboBox>(QStringLiteral("time-picker-period"));
  EXPECT_EQ(hours->minimum(), 1);
  EXPECT_EQ(hours->maximum(), 12);
  EXPECT_EQ(hours->value(), 12);
  EXPECT_EQ(period->currentText(), QStringLiteral("PM"));
  hours->setValue(10);
  rig.visible<QSpinBox>(QStringLiteral("time-picker-minute"))->setValue(30);
  // Index 0 is the first half of the day. Left on PM, the same 10 and 30 would give 22:30.
  period->setCurrentIndex(0);
  rig.click(QStringLiteral("time-picker-ok"));
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *sheet = rig.visible<VehicleBookingCreateSheet>(QStringLiteral("vehicle-booking-create-sheet"));
    return sheet && sheet->holdUntil().has_value();
  }));
  auto *sheet = rig.visible<VehicleBookingCreateSheet>(QStringLiteral("vehicle-booking-create-sheet"));
  EXPECT_EQ(*sheet->holdUntil(), QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
  EXPECT_EQ(localeClockForm(QStringLiteral("bn")).twelveHour, true);
  // Bengali names the halves of the day in Bengali, not ICU's English "AM"/"PM".
  EXPECT_EQ(localeClockForm(QStringLiteral("bn")).am, QStringLiteral("পূর্বাহ্ণ"));
  EXPECT_EQ(localeClockForm(QStringLiteral("bn")).pm, QStringLiteral("অপরাহ্ণ"));
  EXPECT_EQ(localeClockForm(QStringLiteral("en_US")).pm, QStringLiteral("PM"));
  EXPECT_EQ(localeClockForm(QStringLiteral("de")).twelveHour, false);
}

TEST_F(BookingSheetTest, AFailingLocalWriteKeepsTheValuesAndQueuesNothing) {
  rig.storeUnit(QStringLiteral("veh_1"));
  // The trigger makes SQLite itself refuse the row, so the error arises inside the sheet's own
  // write. It touches only vehicle_bookings: the unit's row could still be changed and the outbox
  // still written to.
  rig.database->connection().execute(QStringLiteral(
      "CREATE TRIGGER refuse_booking BEFORE INSERT ON vehicle_bookings BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  VehicleBookingSheetArgs args;
  args.preselectUnitId = QStringLiteral("veh_1");
  open(args);
  fill(QStringLiteral("Karim"), QStringLiteral("017"), QStringLiteral("1000"), QStringLiteral("50"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  rig.settle();
  EXPECT_FALSE(error().isEmpty());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-booking-submit"))->isEnabled());
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-deposit")), QStringLiteral("50"));
  EXPECT_FALSE(answer->done);
  // The booking, its outbox row and the unit's status stand or fall together. A row queued alone
  // would announce a booking that the mirror doesn't hold, and a unit left booked would refuse the
  // next try.
  EXPECT_TRUE(rig.queued().isEmpty());
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_1"))->status, QStringLiteral("available"));
}

}  // namespace vehicle_booking_create_sheet_test
}  // namespace tavro::vehicles_test
