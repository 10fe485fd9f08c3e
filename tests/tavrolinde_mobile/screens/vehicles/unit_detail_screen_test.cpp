// The unit page against a loopback server and a real mirror: how it loads (local first, the error states,
// Retry), its title, the status, price, count line, booking block and specification, who sees which
// controls, the listing switch and its gate, selling from the page and the route that opens it.
#include "tests/tavrolinde_mobile/screens/vehicles/unit_detail_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_sections.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicles_routes.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::vehicles_test {
namespace unit_detail_screen_test {

const QString kUnit = QStringLiteral("veh_1");

// Here a client exists but its requests fail, so the page goes through a whole load with retries.
// withoutClient differs in that no load is attempted.
VehicleRigOptions refusedPort() {
  VehicleRigOptions options;
  options.refusedPort = true;
  return options;
}

// With no API client the page lives on the mirror alone. Most content tests use it, because what
// they stored can't be changed by a fetch.
VehicleRigOptions withoutClient() {
  VehicleRigOptions options;
  options.withoutApiClient = true;
  return options;
}

// A role that may sell but lacks the permission to manage inventory, which the page's editing
// controls depend on.
VehicleRigOptions cashier() {
  VehicleRigOptions options;
  options.role = QStringLiteral("cashier");
  options.permissions = QStringList{QStringLiteral("sales.create")};
  return options;
}

TEST(VehicleUnitDetailLoad, AKnownUnitShowsAtOnceWithoutAConnectionAndTheSpinnerNeverReplacesIt) {
  UnitDetailRig rig(refusedPort());
  rig.storeUnit(kUnit, Json{{"color", "Pearl white"}});
  rig.open(kUnit);
  // Bounds the loop, so a load that never ends can't hang the test. Sixty rounds of 400 ms give
  // the retries 24 seconds of fake time, and the idle check after the loop then fails if the load
  // still runs.
  int rounds = 0;
  // Watched through the whole load: the content stays up while the request fails and its retries run.
  while (rig.screen->isLoading() && rounds++ < 60) {
    // The check comes before each step forward, so the very first round already covers the moment
    // right after opening.
    ASSERT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-loading")));
    ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-content")));
    rig.settle(20);
    rig.timers.advance(std::chrono::milliseconds(400));
  }
  ASSERT_TRUE(rig.idle());
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-content")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-failed")));
  // The failed fetch leaves no error on the screen object when the mirror could show the unit; the
  // failure panel belongs to units that aren't known locally.
  EXPECT_FALSE(rig.screen->loadError().has_value());
  // No product is stored for this unit, so the title falls back to its VIN.
  EXPECT_EQ(rig.title(), QStringLiteral("VIN-veh_1"));
}

TEST(VehicleUnitDetailLoad, AnUnknownUnitThatFailsToLoadOffersRetryWhichShowsItOnceTheServerAnswers) {
  UnitDetailRig rig;
  // Nothing is stored for the unit, so when the fetch fails there is no content to fall back on
  // and the failure panel takes the page.
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit), refusedAnswer(503, "unavailable", "down"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-failed")));
  // Gathers each label inside the panel, so the test depends on the wording and not on how the
  // panel names or nests its labels.
  QStringList texts;
  for (QLabel *label : rig.find(QStringLiteral("vehicle-unit-detail-failed"))->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Could not load"))) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Connection problem. Please try again."))) << texts.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-retry")));

  // The new answer takes the place of the 503 for the same path, so the tap on Retry is what
  // brings the content.
  rig.serveDetail(kUnit);
  rig.click(QStringLiteral("vehicle-unit-detail-retry"));
  ASSERT_TRUE(rig.idle());
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-content")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-failed")));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-price")), QStringLiteral("Tk 1,250,000"));
}

// The failure panel words its reason by the error: a 404 with unit_not_found reads differently
// from the 503 above, which speaks of the connection.
TEST(VehicleUnitDetailLoad, AUnitTheServerDoesNotKnowReadsVehicleNotFound) {
  UnitDetailRig rig;
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit), refusedAnswer(404, "unit_not_found", "No such unit"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  QStringList texts;
  for (QLabel *label : rig.find(QStringLiteral("vehicle-unit-detail-failed"))->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Vehicle not found."))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST(VehicleUnitDetailLoad, WithoutAnApiClientNothingIsFetchedAndAnUnknownUnitIsNotFoundWithoutRetry) {
  {
    // First a unit the mirror knows: it shows in full, and no request is made for it.
    UnitDetailRig rig(withoutClient());
    rig.storeUnit(kUnit);
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle());
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-content")));
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)), 0);
  }
  // Then one it doesn't know. This is a panel of its own, apart from the failure panel, and it has
  // no Retry, since without a client there is nothing to ask again.
  UnitDetailRig rig(withoutClient());
  rig.open(QStringLiteral("veh_missing"));
  ASSERT_TRUE(rig.idle());
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-not-found")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-retry")));
  EXPECT_EQ(rig.title(), QStringLiteral("Vehicle detail"));
}

TEST(VehicleUnitDetailLoad, TheTitleIsTheProductNameElseTheVinElseVehicleDetail) {
  struct Case {
    const char *name;
    Json unit;
    bool storeProduct;
    QString title;
  };
  // The cases go down the fallback chain. The second differs from the first just in the product
  // not being stored, and the third has to null the VIN because the rig's unit comes with one.
  const Case cases[] = {
      {"stored product", Json{{"product_id", "prd_axio"}}, true, QStringLiteral("Toyota Axio X 2018")},
      {"product not on this device", Json{{"product_id", "prd_axio"}}, false, QStringLiteral("VIN-veh_1")},
      {"neither", Json{{"vin_chassis", nullptr}}, false, QStringLiteral("Vehicle detail")},
  };
  for (const Case &c : cases) {
    UnitDetailRig rig(withoutClient());
    // Stored before the page opens, so the name is there for the first drawing of the title.
    if (c.storeProduct) rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio X 2018"));
    rig.storeUnit(kUnit, c.unit);
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle()) << c.name;
    EXPECT_EQ(rig.title(), c.title) << c.name;
  }
}

TEST(VehicleUnitDetailContent, TheStatusBadgeTakesItsToneAndOnlyAnAvailableUnitOffersBookAndSell) {
  struct Case {
    const char *status;
    ColorToken tone;
    bool bookAndSell;
  };
  // Four statuses with four tones. Returned is grouped with booked and sold here: a unit that came
  // back isn't offered for sale until its status is available again.
  const Case cases[] = {{"available", ColorToken::success, true},
                        {"booked", ColorToken::info, false},
                        {"sold", ColorToken::fgMuted, false},
                        {"returned", ColorToken::danger, false}};
  for (const Case &c : cases) {
    UnitDetailRig rig(withoutClient());
    rig.storeUnit(kUnit, Json{{"status", c.status}});
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle()) << c.status;
    auto *badge = rig.visible<VehicleBadge>(QStringLiteral("vehicle-unit-detail-status"));
    ASSERT_TRUE(badge) << c.status;
    EXPECT_EQ(badge->tone(), c.tone) << c.status;
    // The lookup gives a pointer or null; comparing with nullptr turns it into the yes or no the
    // table holds.
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-unit-detail-book-this")) != nullptr, c.bookAndSell) << c.status;
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-unit-detail-sell-this")) != nullptr, c.bookAndSell) << c.status;
    // No booking is stored in any of these cases, so the block shows either the two buttons or the
    // "no booking" text, and not both.
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-unit-detail-no-booking")) != nullptr, !c.bookAndSell) << c.status;
  }
}

TEST(VehicleUnitDetailContent, APendingBookingShowsItsBuyerAndCompleteSaleWhateverTheUnitsStatus) {
  UnitDetailRig rig(withoutClient());
  // A returned unit without a booking shows the "no booking" text, as the table test has it. The
  // pending booking must win over that.
  rig.storeUnit(kUnit, Json{{"status", "returned"}});
  rig.storeBooking(Json{{"id", "vbk_1"},
                        {"vehicle_unit_id", "veh_1"},
                        {"buyer_name", "Rahim"},
                        {"buyer_phone", "01711000000"},
                        {"agreed_price_paisa", 125000000},
                        {"deposit_paisa", 5000000},
                        {"outcome", "pending"},
                        {"created_at", "2026-12-13T06:00:00.000Z"}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-booking-buyer")), QStringLiteral("Rahim · 01711000000"));
  // Amounts are stored in paisa, a hundred to the taka: 125000000 is shown as Tk 1,250,000.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-booking-agreed")), QStringLiteral("Agreed: Tk 1,250,000"));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-complete-booking")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-no-booking")));
}

TEST(VehicleUnitDetailContent, TheCountLineCountsStoredAndQueuedPhotos) {
  UnitDetailRig rig(withoutClient());
  rig.storeUnit(kUnit);
  rig.storeUnit(QStringLiteral("veh_2"));
  // Three photos and a cover are exactly what the listing gate asks for, so the hint is expected
  // to be missing below.
  rig.addPhotos(kUnit, 3, true);
  rig.queue()->enqueue(QStringLiteral("veh_2"), pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.countLine(), QStringLiteral("3 photo(s)"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-gate-hint")));
  // The same rig opens a second page, and its screen pointer moves to the new one, so the lookups
  // that follow read veh_2.
  rig.open(QStringLiteral("veh_2"));
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.countLine(), QStringLiteral("0 photo(s) · 1 queued"));
}

TEST(VehicleUnitDetailContent, WithoutInventoryManageOnlyTheReadingPartsShow) {
  UnitDetailRig rig(cashier());
  rig.storeUnit(kUnit);
  rig.addPhotos(kUnit, 1, false);
  // The pending booking would give a manager the button that completes the sale, so its absence
  // below comes from the missing permission.
  rig.storeBooking(Json{{"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rahim"}, {"buyer_phone", "017"},
                        {"agreed_price_paisa", 1000}, {"outcome", "pending"}, {"created_at", "2026-12-13T06:00:00.000Z"}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // The names cover editing, listing, booking, selling and the photo controls. The photo stored by
  // addPhotos has the id veh_1-m0, which is where the last name comes from.
  for (const char *hidden : {"vehicle-unit-detail-edit", "vehicle-unit-detail-listed-switch", "vehicle-unit-detail-listed-label",
                             "vehicle-unit-detail-complete-booking", "vehicle-unit-detail-book-this", "vehicle-unit-detail-sell-this",
                             "vehicle-unit-photo-add-gallery", "vehicle-unit-photo-delete-veh_1-m0"}) {
    EXPECT_FALSE(rig.visible(QString::fromLatin1(hidden))) << hidden;
  }
  EXPECT_EQ(rig.countLine(), QStringLiteral("1 photo(s)"));
  // The hint is reading matter and stays for a cashier. One photo without a cover misses both
  // conditions, so both are named.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-gate-hint")), QStringLiteral("Needed before listing on Zephorn: at least 3 photos and a cover photo."));
  // Holds if the registration row is left out as well as if it is there but can't be pressed.
  EXPECT_FALSE(rig.paper(QStringLiteral("registration")) && rig.paper(QStringLiteral("registration"))->isEnabled());
}

TEST(VehicleUnitDetailContent, TheSpecificationGridListsItsRowsInOrderAndLeavesOutTheEmptyOnes) {
  // The rows come from a plain function over the unit, so no rig or window is needed and the order
  // can be compared as one list.
  VehicleUnitRow unit;
  unit.vehicleClass = QStringLiteral("motorbike");
  // Zero is a value and prints as "0 km", whereas the null colour below and the year that is never
  // set get no row at all.
  unit.mileageKm = 0;
  unit.color = QString();
  unit.regStatus = QStringLiteral("recon_unregistered");
  unit.fuelConversion = QStringLiteral("cng");
  unit.accidentDeclaration = QStringLiteral("minor_repair");
  unit.emiOverride = QStringLiteral("off");
  unit.negotiable = true;
  unit.conditionGrade = QStringLiteral("good");
  QStringList shown;
  for (const auto &[label, value] : vehicleSpecRows(unit, false)) shown.append(label + QStringLiteral("=") + value);
  EXPECT_EQ(shown, (QStringList{"Class=Motorbike", "Condition=Good", "Mileage=0 km", "Registration=Recon, unregistered", "Fuel conversion=CNG",
                                "Accident=Minor repair", "EMI=Forced OFF", "Negotiable=Yes"}));
  // The same unit again with the gaps filled: year and colour now get their rows, the year behind
  // the class and the colour behind the registration.
  unit.yearMfg = 2019;
  unit.color = QStringLiteral("Red");
  unit.mileageKm = 125000;
  // Petrol isn't a conversion, so the row reads "none" in Bengali and doesn't name the fuel.
  unit.fuelConversion = QStringLiteral("petrol");
  unit.emiOverride = QStringLiteral("on");
  // A status the page doesn't know falls back to the label for "new" and isn't printed raw.
  unit.regStatus = QStringLiteral("something_else");
  shown.clear();
  for (const auto &[label, value] : vehicleSpecRows(unit, true)) shown.append(label + QStringLiteral("=") + value);
  // The labels are Bengali, but the year and the mileage keep their Latin digits and "km", unlike
  // the photo count line, which changes its digits.
  EXPECT_EQ(shown, (QStringList{"ধরন=মোটরসাইকেল", "তৈরির বছর=2019", "কন্ডিশন=" + vehicleConditionGradeLabel(QStringLiteral("good"), true),
                                "মাইলেজ=125000 km", "রেজিস্ট্রেশন=নতুন", "রং=Red", "ফুয়েল কনভার্সন=কোনোটি নয়", "দুর্ঘটনা=ছোট মেরামত",
                                "EMI=চালু (জোরপূর্বক)", "দর কষাকষিযোগ্য=হ্যাঁ"}));
}

TEST(VehicleUnitDetailListing, TheGateRefusesListingTwoPhotosAndQueuesNothing) {
  UnitDetailRig rig(withoutClient());
  rig.storeUnit(kUnit);
  // Two photos with a cover: one condition is met and the other is short by one, so the hint names
  // just the photos.
  rig.addPhotos(kUnit, 2, true);
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-gate-hint")), QStringLiteral("Needed before listing on Zephorn: at least 3 photos."));
  rig.click(QStringLiteral("vehicle-unit-detail-listed-switch"));
  // The refusal uses the same sentence as the hint, so the user reads one reason in both places.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Needed before listing on Zephorn: at least 3 photos."));
  ASSERT_TRUE(rig.listedSwitch());
  // The click had turned the box on; the page must turn it back, or it would show a listing that
  // doesn't exist.
  EXPECT_FALSE(rig.listedSwitch()->isChecked());
  EXPECT_TRUE(rig.queued().isEmpty());
  // Read from the mirror, to show that the refusal came before the local write and not just before
  // the queueing.
  EXPECT_FALSE(rig.units()->findById(kUnit)->listed);
}

TEST(VehicleUnitDetailListing, TurningAListedUnitOffIsNeverGated) {
  UnitDetailRig rig(withoutClient());
  // Listed with no photos at all. The gate would refuse to turn this unit on, so the click below
  // succeeds just because turning off skips it.
  rig.storeUnit(kUnit, Json{{"listed", true}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-listed-label")), QStringLiteral("Listed"));
  rig.click(QStringLiteral("vehicle-unit-detail-listed-switch"));
  const auto rows = rig.queued();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("vehicle_unit.set_listed"));
  // The queued operation carries the one field that changed, so sending it later can't overwrite
  // other fields of the unit.
  EXPECT_EQ(rows[0].second["fields"], (Json{{"listed", false}}));
  // The label changes right away from the local write, with no client there to confirm it.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-listed-label")), QStringLiteral("Not listed"));
  EXPECT_FALSE(rig.listedSwitch()->isChecked());
}

TEST(VehicleUnitDetailSell, ASaleReloadsOnceAndShowsTheDialogWhileDismissedSheetsChangeNothing) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell"), dataAnswer(Json{{"sale_no", "V-0042"}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  const QString path = UnitDetailRig::detailPath(kUnit);
  ASSERT_EQ(rig.requestsTo(QStringLiteral("GET"), path), 1);

  // Each sheet dismissed: no fetch, nothing queued.
  for (const char *button : {"vehicle-unit-detail-sell-this", "vehicle-unit-detail-book-this"}) {
    rig.click(QString::fromLatin1(button));
    // Each sheet is recognised by its own field for the buyer's name, which also takes the Escape
    // key that dismisses it.
    const QString field = QString::fromLatin1(button).endsWith(QLatin1String("sell-this")) ? QStringLiteral("vehicle-sell-buyer-name")
                                                                                             : QStringLiteral("vehicle-booking-buyer-name");
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(field) != nullptr; })) << button;
    QTest::keyClick(rig.visible<QLineEdit>(field), Qt::Key_Escape);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(field) == nullptr; })) << button;
    // Gives a reload that was wrongly started by the dismissal time to reach the server, so that
    // the count after it means something.
    rig.settle();
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), path), 1) << button;
  }
  EXPECT_TRUE(rig.queued().isEmpty());

  // Now a real sale from the same page. The dismissed sheets must not have left it unable to open
  // another.
  rig.click(QStringLiteral("vehicle-unit-detail-sell-this"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-buyer-name")) != nullptr; }));
  rig.type(QStringLiteral("vehicle-sell-buyer-name"), QStringLiteral("Karim"));
  rig.click(QStringLiteral("vehicle-sell-submit"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-sale-completed-number")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sale-completed-number")), QStringLiteral("Sale No: V-0042"));
  // The opening load and one more: the reload has gone out by the time the dialog shows, and the
  // sale didn't cause two.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), path), 2);
}

TEST(VehicleUnitDetailSell, CompletingTheOpenBookingLeavesNoBookingToCompleteAgain) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json{{"status", "booked"}});
  // The detail answer holds the unit, its photos and its papers but no bookings, so the pending
  // booking has to be put in the mirror.
  rig.storeBooking(Json{{"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rahim"}, {"buyer_phone", "01711000000"},
                        {"agreed_price_paisa", 120000000}, {"deposit_paisa", 0}, {"outcome", "pending"},
                        {"created_at", "2026-12-13T06:00:00.000Z"}});
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell"), dataAnswer(Json{{"sale_no", "V-0043"}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.click(QStringLiteral("vehicle-unit-detail-complete-booking"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) != nullptr; }));
  // Changed before the sale is submitted, so the reload that follows reads the unit as sold. The
  // page would otherwise be told that it is still booked.
  rig.serveDetail(kUnit, Json{{"status", "sold"}});
  rig.click(QStringLiteral("vehicle-sell-submit"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-sale-completed-number")) != nullptr; }));
  // The sale names the booking it settles. If the key were missing, the empty default would make
  // the comparison fail.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell")).bodyJson().value("booking_id", ""), "vbk_1");
  // The server's answer gave just a sale number, so the outcome was written on the device. That is
  // what keeps the button from coming back after the reload.
  EXPECT_EQ(rig.bookings()->findById(QStringLiteral("vbk_1"))->outcome, QStringLiteral("completed"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-complete-booking")));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-detail-no-booking")));
}

TEST(VehicleUnitDetailSell, AFinancedSaleUnderABookingPrintsTheDownPaymentTheDepositAndTheRemainderBesideTheModel) {
  UnitDetailRig rig;
  rig.addProduct(QStringLiteral("prd_premio"), QStringLiteral("Toyota Premio F EX 2017"));
  // The unit asks 1,950,000 taka but the booking agreed on 1,900,000, so the receipt's sums show
  // which price the sale went by.
  const Json unit{{"status", "booked"}, {"product_id", "prd_premio"}, {"vin_chassis", "NZT260-7012211"}, {"price_paisa", 195000000}};
  rig.serveDetail(kUnit, unit);
  // The same values are stored and served, so the page and the receipt read the same unit whether
  // they look before or after the fetch.
  rig.storeUnit(kUnit, unit);
  rig.storeBooking(Json{{"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rahim"}, {"buyer_phone", "01711000000"},
                        {"agreed_price_paisa", 190000000}, {"deposit_paisa", 10000000}, {"outcome", "pending"},
                        {"created_at", "2026-12-13T06:00:00.000Z"}});
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell"), dataAnswer(Json{{"sale_no", "V-0044"}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.click(QStringLiteral("vehicle-unit-detail-complete-booking"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) != nullptr; }));
  rig.visible<QCheckBox>(QStringLiteral("vehicle-sell-financed-toggle"))->click();
  // Lets the sheet lay itself out for a financed sale before the down payment is typed.
  rig.settle();
  // Typed in whole taka, while the booking above is stored in paisa: 500000 here would be 50000000
  // there.
  rig.type(QStringLiteral("vehicle-sell-down-payment"), QStringLiteral("500000"));
  Customer buyer;
  buyer.id = QStringLiteral("cus_9");
  buyer.name = QStringLiteral("Rahim");
  buyer.phone = QStringLiteral("01711000000");
  // The customer is handed straight to the sheet, which spares the test the customer search.
  rig.visible<VehicleSellSheet>(QStringLiteral("vehicle-sell-sheet"))->attachCustomer(buyer);
  rig.click(QStringLiteral("vehicle-sell-submit"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-sell-print-receipt")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-sell-print-receipt"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("pos-print-preview")) != nullptr; }));
  const QString preview = rig.labelText(QStringLiteral("pos-print-preview"));
  // Looks for a line that has the label and ends with the amount. The two are padded apart on the
  // receipt, so they can't be matched as one string.
  const auto printed = [&preview](const QString &label, const QString &amount) {
    for (const QString &line : preview.split(QLatin1Char('\n'))) {
      if (line.contains(label) && line.trimmed().endsWith(amount)) return true;
    }
    return false;
  };
  EXPECT_TRUE(preview.contains(QStringLiteral("Toyota Premio F EX 2017"))) << preview.toStdString();
  EXPECT_TRUE(preview.contains(QStringLiteral("NZT260-7012211"))) << preview.toStdString();
  // 1,900,000 less 100,000 of deposit and 500,000 down leaves 1,300,000 on account.
  EXPECT_TRUE(printed(QStringLiteral("Cash"), QStringLiteral("500,000.00"))) << preview.toStdString();
  // The note may wrap on narrow paper.
  EXPECT_TRUE(preview.simplified().contains(QStringLiteral("Booking deposit settled: Tk 100,000.00"))) << preview.toStdString();
  EXPECT_TRUE(printed(QStringLiteral("On account (due)"), QStringLiteral("1,300,000.00"))) << preview.toStdString();
  // The whole agreed price on account would mean that neither the deposit nor the down payment had
  // been taken off.
  EXPECT_FALSE(printed(QStringLiteral("On account (due)"), QStringLiteral("1,900,000.00"))) << preview.toStdString();
}

TEST(VehicleUnitDetailSell, BookingThisUnitOpensTheSheetAtItsAskingPriceAndReloadsOnceBooked) {
  UnitDetailRig rig;
  // The price has half a taka in it on purpose: 125006050 paisa is 1,250,060.50 taka, which the
  // sheet can't show in whole taka without rounding.
  rig.serveDetail(kUnit, Json{{"price_paisa", 125006050}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  const QString path = UnitDetailRig::detailPath(kUnit);
  ASSERT_EQ(rig.requestsTo(QStringLiteral("GET"), path), 1);
  rig.click(QStringLiteral("vehicle-unit-detail-book-this"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-agreed-price")) != nullptr; }));
  // The unit is settled by the page it was opened from, so the sheet doesn't ask for one.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-unit-picker")));
  // The half is rounded up, from 1,250,060.50 to 1250061.
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-agreed-price")), QStringLiteral("1250061"));
  rig.type(QStringLiteral("vehicle-booking-buyer-name"), QStringLiteral("Rahim"));
  rig.type(QStringLiteral("vehicle-booking-buyer-phone"), QStringLiteral("01711000000"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), path) == 2; }));
  ASSERT_TRUE(rig.idle());
  const auto rows = rig.queued();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("vehicle_booking.create"));
  // What is sent is the figure the user saw and not the unit's exact price: 1250061 taka times 100
  // is 125006100 paisa.
  EXPECT_EQ(rows[0].second["fields"].value("agreed_price_paisa", qint64(0)), 125006100);
  // The reload's answer has no bookings in it, so the agreed price shown comes from the booking
  // written on the device.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-booking-agreed")), QStringLiteral("Agreed: Tk 1,250,061"));
}

// A language switched while the page is open: no English text is left where the page has a Bengali one, the
// place scrolled to stays and nothing is asked of the server again.
TEST(VehicleUnitDetailLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The app's locale is shared by the whole test process. Restoring it in a destructor brings it
  // back however the test ends, so later tests don't run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    bool known;
    QString shown;
  } cases[] = {{"a booked unit with photos", true, QStringLiteral("vehicle-unit-detail-content")},
               {"a unit that fails to load", false, QStringLiteral("vehicle-unit-detail-failed")}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Opens the page in one state and language and returns the texts it settles on. All three rigs
    // go through it, so their pages differ in nothing but the language.
    const auto opened = [&](UnitDetailRig &rig, bool bengali) {
      if (c.known) {
        rig.serveDetail(kUnit, Json{{"status", "booked"}, {"reg_status", "registered"}},
                        Json::array({serverPhoto(QStringLiteral("ph_1"), 0, true), serverPhoto(QStringLiteral("ph_2"), 1, false)}));
        rig.storeBooking(Json{{"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rahim"}, {"buyer_phone", "01711000000"},
                              {"agreed_price_paisa", 120000000}, {"deposit_paisa", 0}, {"outcome", "pending"},
                              {"created_at", "2026-12-13T06:00:00.000Z"}});
      } else {
        rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit), refusedAnswer(503, "unavailable", "down"));
      }
      // A low window, so the content is taller than its view and there is a place to scroll to.
      rig.open(kUnit, bengali, Brightness::light, {900, 520});
      EXPECT_TRUE(rig.idle());
      return test::settledTextsIn(rig.window());
    };
    // Two reference pages opened directly in each language. Comparing them tells which texts the
    // page translates; names and numbers that are the same in both aren't counted as left over.
    UnitDetailRig english;
    const QSet<QString> englishTexts = opened(english, false);
    UnitDetailRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    UnitDetailRig rig;
    opened(rig, false);
    // The failure panel has no such scroll area, so the bar is null there and the scroll checks
    // are skipped.
    QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("vehicle-unit-detail-content"))
                          ? rig.visible<QScrollArea>(QStringLiteral("vehicle-unit-detail-content"))->verticalScrollBar()
                          : nullptr;
    // Halfway down, so a page that jumped to its top or its bottom after the switch would both be
    // noticed.
    if (bar) bar->setValue(bar->maximum() / 2);
    const int scrolled = bar ? bar->value() : 0;
    if (c.known) { EXPECT_GT(scrolled, 0) << "the page is taller than its window"; }
    // Counted after the page has settled, so whatever comes on top of it was caused by the switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check of the check: English texts passed off as the result must be reported, or the empty
    // list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_NE(rig.visible(c.shown), nullptr);
    if (bar) { EXPECT_EQ(bar->value(), scrolled); }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // Back to English before the next case opens its pages.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(VehicleUnitDetailRoute, TheRouteOpensThePageOfThePathsUnit) {
  std::vector<Route> routes;
  attachVehicleRoutes(routes);
  // Looked up by name and not by position, so routes may be added or reordered without breaking
  // this test.
  const auto route = std::find_if(routes.begin(), routes.end(),
                                  [](const Route &each) { return each.name == QLatin1String("vehicle-unit-detail"); });
  // Has to stop the test here, as the iterator is dereferenced on the next line.
  ASSERT_NE(route, routes.end());
  ASSERT_TRUE(route->page);
  UnitDetailRig rig(withoutClient());
  rig.storeUnit(kUnit);
  RouterState state;
  // Filled by hand in place of the router's own matching; the page must take its unit from the
  // "id" parameter.
  state.pathParameters.insert(QStringLiteral("id"), kUnit);
  auto *page = rig.show([&](QWidget *parent) { return route->page(state, *rig.container, *rig.router, parent); });
  // The route hands back a plain widget. The cast shows that it is the detail screen and gives
  // access to the unit it was built for.
  auto *screen = qobject_cast<VehicleUnitDetailScreen *>(page);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->unitId(), kUnit);
}

}  // namespace unit_detail_screen_test
}  // namespace tavro::vehicles_test
