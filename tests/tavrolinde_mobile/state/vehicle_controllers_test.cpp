// The vehicle pages' offline writes as state/ makes them: each queues one outbox row in the transaction that
// changes the mirror, a manager's release carries the PIN's attestation hash and never the PIN, the listing
// switch goes through the photo gate, and without the mirror nothing is stored.
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_mobile/src/state/vehicle_media.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_controllers_test {

// The cases call the booking, release, lead, edit and listing functions on a SheetsRig's
// container, then check both sides of a write: the queued rows, as pairs of operation name and
// JSON payload, and the unit or booking as stored. bookingOf() gives any unit the same buyer and
// amounts, so the unit's own state decides whether a booking is accepted. A unit has to be stored
// before it is booked or listed, and a release takes the id that the booking returned. The last
// case removes the repositories and expects empty results and an empty queue.
VehicleBookingCreate bookingOf(const QString &unitId) {
  VehicleBookingCreate booking;
  booking.vehicleUnitId = unitId;
  booking.buyerName = QStringLiteral("রাকিব হাসান");
  booking.buyerPhone = QStringLiteral("01711000000");
  booking.agreedPricePaisa = 250000000;
  booking.depositPaisa = 5000000;
  return booking;
}

TEST(VehicleControllers, BookingAndReleaseEachQueueOneRowAndTheReleaseCarriesThePinHash) {
  SheetsRig rig;
  rig.storeUnit(QStringLiteral("veh_1"));

  const std::optional<QString> id = bookVehicleUnit(*rig.container, bookingOf(QStringLiteral("veh_1")));
  ASSERT_TRUE(id.has_value());
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().at(0).first, QStringLiteral("vehicle_booking.create"));
  // The booking moves the unit to "booked" in the local store at once, before anything is sent.
  EXPECT_EQ(findVehicleUnit(*rig.container, QStringLiteral("veh_1"))->status, QStringLiteral("booked"));
  EXPECT_EQ(pendingVehicleBooking(*rig.container, QStringLiteral("veh_1"))->id, *id);

  ASSERT_TRUE(releaseVehicleBooking(*rig.container, *id, QStringLiteral("usr_mgr"), QStringLiteral("4711"), QStringLiteral("released")));
  const QList<std::pair<QString, Json>> rows = rig.queued();
  // Rows pile up in the order they were queued: the booking stays at index 0 and the release
  // follows at index 1.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(1).first, QStringLiteral("vehicle_booking.release"));
  const Json &release = rows.at(1).second;
  // The hash is made from the manager's id together with the PIN, so the same PIN gives a
  // different proof for another manager. The payload has to name the manager as well for the two
  // to be matched.
  EXPECT_EQ(QString::fromStdString(release.value("manager_pin_hash", "")), pinAttestationHash(QStringLiteral("usr_mgr"), QStringLiteral("4711")));
  EXPECT_EQ(QString::fromStdString(release.value("manager_user_id", "")), QStringLiteral("usr_mgr"));
  // The whole payload is searched as text, so the PIN would be found in any field, also a nested
  // one; -1 means it does not occur.
  EXPECT_EQ(QString::fromStdString(release.dump()).indexOf(QStringLiteral("4711")), -1) << release.dump();
}

// One car, one deposit: a unit with a pending booking, or one booked or sold, takes no second booking; nothing
// is queued or stored for the refused one. Released, the unit books again.
TEST(VehicleControllers, AUnitBookedOrSoldTakesNoSecondBooking) {
  SheetsRig rig;
  rig.storeUnit(QStringLiteral("veh_1"));
  // Sold by its status alone, with no booking stored for it, so this unit tests the status check
  // apart from the pending booking check.
  rig.storeUnit(QStringLiteral("veh_sold"), Json{{"status", "sold"}});
  const std::optional<QString> first = bookVehicleUnit(*rig.container, bookingOf(QStringLiteral("veh_1")));
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(vehicleUnitIsTaken(*rig.container, QStringLiteral("veh_1")));
  EXPECT_TRUE(vehicleUnitIsTaken(*rig.container, QStringLiteral("veh_sold")));
  for (const char *unit : {"veh_1", "veh_sold"}) {
    SCOPED_TRACE(unit);
    // An unbookable unit is reported by an exception, while an empty id is the answer when there
    // is no repository; callers have to handle the two separately.
    EXPECT_THROW(bookVehicleUnit(*rig.container, bookingOf(QString::fromLatin1(unit))), VehicleUnitNotBookableError);
  }
  ASSERT_EQ(rig.queued().size(), 1) << "only the first booking was queued";
  EXPECT_EQ(pendingVehicleBooking(*rig.container, QStringLiteral("veh_1"))->id, *first);
  // Counted in the table itself because pendingVehicleBooking() hands back a single booking and
  // would not reveal a second row.
  const qint64 stored = rig.database->connection()
                            .queryOne(QStringLiteral("SELECT COUNT(*) FROM vehicle_bookings WHERE vehicle_unit_id = 'veh_1'"))
                            ->at(0)
                            .asInt();
  EXPECT_EQ(stored, 1);

  ASSERT_TRUE(releaseVehicleBooking(*rig.container, *first, QStringLiteral("usr_mgr"), QStringLiteral("4711"), QStringLiteral("released")));
  // The release must free the unit as well as close the booking; if either still counted, the
  // booking on the next line would throw.
  EXPECT_FALSE(vehicleUnitIsTaken(*rig.container, QStringLiteral("veh_1")));
  EXPECT_TRUE(bookVehicleUnit(*rig.container, bookingOf(QStringLiteral("veh_1"))).has_value());
}

TEST(VehicleControllers, ListingGoesThroughThePhotoGateAndUnlistingAlwaysGoes) {
  SheetsRig rig;
  rig.storeUnit(QStringLiteral("veh_2"));
  // Two photos leave the unit just short of the gate: the third one added below lets it through.
  rig.addPhotos(QStringLiteral("veh_2"), 2, true);

  // The last argument is the state the unit is in now, not the one wanted: false asks to list it,
  // true asks to take it off again.
  const VehicleListingSwitch refused = switchVehicleUnitListing(*rig.container, QStringLiteral("veh_2"), false);
  EXPECT_EQ(refused.kind, VehicleListingSwitch::Kind::refused);
  // The refusal brings the count the gate worked with, so a caller can say how many photos there
  // are.
  EXPECT_EQ(refused.gate.photoCount, 2);
  EXPECT_TRUE(rig.queued().isEmpty());
  EXPECT_FALSE(findVehicleUnit(*rig.container, QStringLiteral("veh_2"))->listed);

  // The photo is written straight into the table and queues no row, so the rows counted at the end
  // come from the listing switches alone.
  rig.database->connection().execute(
      QStringLiteral("INSERT INTO vehicle_unit_media (workspace_id, id, vehicle_unit_id, r2_key, sort_order, is_cover, created_at, updated_at) "
                     "VALUES (?, 'veh_2-m9', 'veh_2', 'k', 9, 0, '2026-12-01T00:00:00.000Z', '2026-12-01T00:00:00.000Z')"),
      VehicleRig::kSlug);
  const VehicleListingSwitch listed = switchVehicleUnitListing(*rig.container, QStringLiteral("veh_2"), false);
  EXPECT_EQ(listed.kind, VehicleListingSwitch::Kind::switched);
  EXPECT_TRUE(findVehicleUnit(*rig.container, QStringLiteral("veh_2"))->listed);
  EXPECT_EQ(switchVehicleUnitListing(*rig.container, QStringLiteral("veh_2"), true).kind, VehicleListingSwitch::Kind::switched);
  const QList<std::pair<QString, Json>> rows = rig.queued();
  // Two rows for three calls: the refused attempt left nothing behind. Listing and unlisting share
  // one operation name, so the name alone does not tell them apart.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).first, QStringLiteral("vehicle_unit.set_listed"));
  EXPECT_EQ(rows.at(1).first, QStringLiteral("vehicle_unit.set_listed"));
  EXPECT_FALSE(findVehicleUnit(*rig.container, QStringLiteral("veh_2"))->listed);
}

TEST(VehicleControllers, WithoutTheMirrorNoWriteIsStored) {
  VehicleRigOptions options;
  // The providers still exist but hold a null pointer, which is how the functions learn that there
  // is no local store. The units repository is switched off through the rig's own option instead.
  options.extraOverrides.push_back(overrideWithValue(vehicleBookingsRepositoryProvider, std::shared_ptr<VehicleBookingsRepository>()));
  options.extraOverrides.push_back(overrideWithValue(vehicleLeadsRepositoryProvider, std::shared_ptr<VehicleLeadsRepository>()));
  options.unitsRepository = false;
  // The options are moved into the rig and must not be used after this.
  SheetsRig rig(std::move(options));

  // Each kind of write has its own way to say that nothing was stored: an empty optional, false,
  // or for the listing switch a kind of its own.
  EXPECT_FALSE(bookVehicleUnit(*rig.container, bookingOf(QStringLiteral("veh_3"))).has_value());
  EXPECT_FALSE(releaseVehicleBooking(*rig.container, QStringLiteral("vbk_1"), QStringLiteral("usr_mgr"), QStringLiteral("4711"),
                                     QStringLiteral("released")));
  VehicleLeadCreate lead;
  lead.leadType = QStringLiteral("message");
  lead.name = QStringLiteral("Buyer");
  lead.phone = QStringLiteral("01811000000");
  lead.source = QStringLiteral("walk_in");
  EXPECT_FALSE(logVehicleLead(*rig.container, lead).has_value());
  EXPECT_FALSE(moveVehicleLead(*rig.container, QStringLiteral("vld_1"), QStringLiteral("contacted"), std::nullopt));
  // Unavailable is kept apart from refused: the photo gate has not turned the unit down, there was
  // just nothing to write to.
  EXPECT_EQ(switchVehicleUnitListing(*rig.container, QStringLiteral("veh_3"), false).kind, VehicleListingSwitch::Kind::unavailable);
  EXPECT_FALSE(editVehicleUnit(*rig.container, QStringLiteral("veh_3"), VehicleUnitUpdateFields{}).has_value());
  EXPECT_TRUE(rig.queued().isEmpty());
}

}  // namespace vehicle_controllers_test
}  // namespace tavro::vehicles_test
