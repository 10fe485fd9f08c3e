// Renders the sale and the bookings in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the sell sheet plain, financed (customer, deposit line) and with an error; the
// sale-completed dialog and the receipt's preview; the booking sheet with and without the unit picker; the
// time picker; the bookings list with a row's menu open, empty and failed.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"
#include "tests/support/hold_still.h"

#include <QCheckBox>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_bookings_gallery_test {

// Each test draws its states in four versions, both languages times both brightnesses. The flag is
// passed on as bn, so false is English and true Bengali.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
const QString kLongName = QStringLiteral("টয়োটা ল্যান্ড ক্রুজার প্রাডো টিএক্স-এল প্যাকেজ হাইব্রিড সানরুফ ২০২০ (রিকন্ডিশন্ড)");

// The creation time counts back from 06:00 UTC on 14 December 2026, so hoursAgo 2 gives 04:00 and
// a larger number an older booking. The price, 98765432100 paisa, is 987654321 taka and needs 64
// bits. Without held the hold_until key is absent, not null.
Json galleryBooking(const char *id, const char *unit, const char *name, const char *outcome, int hoursAgo, bool held) {
  const QDateTime created = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).addSecs(-3600LL * hoursAgo);
  Json booking{{"id", id},
               {"vehicle_unit_id", unit},
               {"buyer_name", name},
               {"buyer_phone", "01711000111"},
               {"agreed_price_paisa", 98765432100LL},
               {"deposit_paisa", 1250000000},
               {"outcome", outcome},
               {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
  if (held) booking["hold_until"] = "2026-12-20T04:30:00.000Z";
  return booking;
}

// veh_long names its product by id, so the product is stored along with it. A booking on a unit
// not stored here, as veh_gone in the list below, has no unit row to read from.
void seed(SheetsRig &rig) {
  rig.addProduct(QStringLiteral("prd_long"), kLongName);
  rig.storeUnit(QStringLiteral("veh_long"), Json{{"product_id", "prd_long"}, {"vin_chassis", "JTDBT123400012345"}, {"price_paisa", 98765432100LL}});
  rig.storeUnit(QStringLiteral("veh_vin"), Json{{"vin_chassis", "NZT260-7012211"}});
}

// Carries a long name in both scripts, so that whichever of the two the sheet picks, the picture
// shows a long one.
Customer longCustomer() {
  Customer buyer;
  buyer.id = QStringLiteral("cus_1");
  buyer.phone = QStringLiteral("01711000111");
  buyer.name = QStringLiteral("Mohammad Abdullah Al Mamun Chowdhury");
  buyer.nameBn = QStringLiteral("মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী");
  return buyer;
}

TEST(VehicleBookingsGallery, RendersTheSellSheetAndTheSale) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // Each state has a block and a rig of its own: the window and the mirror of one picture
        // are gone before the next is set up.
        SheetsRig rig;
        seed(rig);
        QWidget *on = rig.host(bn, brightness);
        rig.openSell(on, *rig.units()->findById(QStringLiteral("veh_long")));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sell-sheet-plain"), bn, brightness));
        rig.click(QStringLiteral("vehicle-sell-submit"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sell-sheet-error"), bn, brightness));
      }
      {
        SheetsRig rig;
        seed(rig);
        QWidget *on = rig.host(bn, brightness);
        // The stored row is handed to the sell sheet, which so knows of the deposit: 1250000000
        // paisa, or 12500000 taka.
        const VehicleBookingRow booking = rig.storeBooking(galleryBooking("vbk_1", "veh_long", "মোহাম্মদ আব্দুল্লাহ আল মামুন", "pending", 2, true));
        rig.openSell(on, *rig.units()->findById(QStringLiteral("veh_long")), booking);
        rig.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"))->click();
        rig.visible<VehicleSellSheet>(QStringLiteral("vehicle-sell-sheet"))->attachCustomer(longCustomer());
        rig.type(QStringLiteral("vehicle-sell-down-payment"), QStringLiteral("200000"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sell-sheet-financed"), bn, brightness));
        // More down than the price leaves after the deposit: refused where it was typed.
        rig.retype(QStringLiteral("vehicle-sell-down-payment"), QStringLiteral("987654321"));
        rig.click(QStringLiteral("vehicle-sell-submit"));
        // The refusal stands by the sheet's button, at its foot.
        QWidget *said = rig.visible(QStringLiteral("vehicle-sell-error"));
        ASSERT_TRUE(said);
        // The label may sit in a scroll area inside another, and each one scrolls only its own
        // contents, so every area on the way up is asked to show it. Otherwise the picture could
        // miss the refusal.
        for (QWidget *up = said->parentWidget(); up; up = up->parentWidget()) {
          if (auto *area = qobject_cast<QScrollArea *>(up)) area->ensureWidgetVisible(said);
        }
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sell-sheet-down-too-large"), bn, brightness));
      }
      {
        SheetsRig rig;
        seed(rig);
        QWidget *on = rig.host(bn, brightness);
        // The outcome is written by hand, so no sale has to run first. The call is let go and not
        // waited for, since the test itself must press the dialog's button; the button's appearing
        // tells that the dialog is up.
        fireAndForget(showVehicleSaleCompletedDialog(on, *rig.container, VehicleSellOutcome{{QStringLiteral("V-0042")}, 98765432100LL, PaymentKind::onAccount},
                                                     kLongName, *rig.units()->findById(QStringLiteral("veh_long"))),
                      QStringLiteral("gallery.completed"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-print-receipt")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sale-completed"), bn, brightness));
        rig.click(QStringLiteral("vehicle-sell-print-receipt"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("pos-print-dialog")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sale-receipt"), bn, brightness));
      }
    }
  }
}

TEST(VehicleBookingsGallery, RendersTheBookingSheetAndTheTimePicker) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        SheetsRig rig;
        seed(rig);
        QWidget *on = rig.host(bn, brightness);
        rig.openBooking(on);
        // Nothing has been filled in, so the picture includes the first refusal, the one asking
        // for a unit.
        rig.click(QStringLiteral("vehicle-booking-submit"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-booking-sheet"), bn, brightness));
      }
      {
        SheetsRig rig;
        seed(rig);
        QWidget *on = rig.host(bn, brightness);
        VehicleBookingSheetArgs args;
        args.preselectUnitId = QStringLiteral("veh_long");
        args.buyerName = QStringLiteral("মোহাম্মদ আব্দুল্লাহ আল মামুন");
        args.buyerPhone = QStringLiteral("01711000111");
        rig.openBooking(on, args);
        rig.visible<VehicleBookingCreateSheet>(QStringLiteral("vehicle-booking-create-sheet"))->setHoldUntil(QDateTime(QDate(2026, 12, 20), QTime(22, 45)));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-booking-sheet-unit"), bn, brightness));
        // Another buyer holds the unit already: no second booking and deposit.
        rig.storeBooking(galleryBooking("vbk_held", "veh_long", "Rafiqul Islam", "pending", 1, true));
        rig.retype(QStringLiteral("vehicle-booking-agreed-price"), QStringLiteral("1850000"));
        rig.click(QStringLiteral("vehicle-booking-submit"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-booking-sheet-taken"), bn, brightness));
        // The refused sheet stays usable. The time picker comes up only after the calendar is
        // confirmed, so the calendar is passed through to reach it.
        rig.click(QStringLiteral("vehicle-booking-hold-until"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("date-filter-ok")) != nullptr; }));
        rig.click(QStringLiteral("date-filter-ok"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("time-picker-ok")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("kit-time-picker"), bn, brightness));
      }
    }
  }
}

TEST(VehicleBookingsGallery, RendersTheBookingsList) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        SheetsRig rig;
        seed(rig);
        // Four bookings with four different outcomes; b1 and b4 have a hold, and the unit of b3 is
        // not in the mirror. The next_cursor says that the list goes on after b4.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/bookings"),
                         dataAnswer(Json{{"items", Json::array({galleryBooking("b1", "veh_long", "মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী", "pending", 1, true),
                                                                galleryBooking("b2", "veh_vin", "Nusrat Jahan", "completed", 2, false),
                                                                galleryBooking("b3", "veh_gone", "Karim", "walked_deposit_refunded", 3, false),
                                                                galleryBooking("b4", "veh_vin", "Rafiqul Islam", "released", 4, true)})},
                                         {"next_cursor", "4"}}));
        auto *screen = rig.show([&rig](QWidget *parent) { return new VehicleBookingsScreen(*rig.container, rig.router.get(), parent); }, {}, bn,
                                brightness);
        ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-booking-row-b4")) != nullptr; }));
        auto *row = rig.visible<VehicleBookingRowWidget>(QStringLiteral("vehicle-booking-row-b1"));
        auto *button = rig.visible<QToolButton>(QStringLiteral("vehicle-booking-release-menu-b1"));
        ASSERT_TRUE(row && button);
        // popup() returns at once, where exec() would hold the test until the menu closed. The
        // point is the button's lower left corner, so the menu hangs under it.
        row->releaseMenu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        rig.settle(200);
        // The menu is a window of its own: painted onto the page's picture where it opened.
        test::holdStill(rig.window());
        QImage shot = rig.window()->grab().toImage();
        {
          // The menu's pos() is in screen coordinates and is mapped into the window's before it is
          // drawn. The painter has a block of its own because it must be done with the image
          // before the image is saved.
          QPainter painter(&shot);
          painter.drawPixmap(rig.window()->mapFromGlobal(row->releaseMenu()->pos()), row->releaseMenu()->grab());
        }
        EXPECT_TRUE(shot.save(test::galleryPath(QStringLiteral("vehicle-bookings-menu"), bn, brightness)));
        row->releaseMenu()->hide();
        (void)screen;
      }
      {
        SheetsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/bookings"), dataAnswer(Json{{"items", Json::array()}}));
        rig.show([&rig](QWidget *parent) { return new VehicleBookingsScreen(*rig.container, rig.router.get(), parent); }, {}, bn, brightness);
        ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-bookings-empty")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bookings-empty"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        // With a null repository the failed state needs no answer from the server. The options
        // have to be filled in before the rig is built from them.
        options.extraOverrides.push_back(overrideWithValue(vehicleBookingsRepositoryProvider, std::shared_ptr<VehicleBookingsRepository>()));
        SheetsRig rig(options);
        rig.show([&rig](QWidget *parent) { return new VehicleBookingsScreen(*rig.container, rig.router.get(), parent); }, {}, bn, brightness);
        ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-bookings-failed")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bookings-failed"), bn, brightness));
      }
    }
  }
}

}  // namespace vehicle_bookings_gallery_test
}  // namespace tavro::vehicles_test
