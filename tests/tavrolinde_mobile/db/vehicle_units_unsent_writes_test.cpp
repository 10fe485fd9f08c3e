// The units mirror and this device's unsent unit writes: a fetch does not undo a write still waiting in the
// outbox, and the units created here stay findable until their create has gone.
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"

#include "tests/tavrolinde_mobile/db/vehicle_test_support.h"

namespace tavro::test::vehicle_support {
namespace vehicle_units_unsent_test {

// Nothing is really sent in these tests. They queue writes through the repositories, set the
// outbox rows to the state they need with SQL, and then offer a fetch to see whether it is stored.
class VehicleUnitsUnsentWritesTest : public VehicleDatabaseTest {
 protected:
  void SetUp() override {
    VehicleDatabaseTest::SetUp();
    units = std::make_unique<VehicleUnitsRepository>(database, workspace(), clock);
  }
  // The defaults, unlisted at a price of 100, differ from what the tests write locally, so a fetch
  // that overwrites a local write is visible in the row.
  static VehicleUnitDto fetched(const QString &id, const Json &extra) {
    Json object = {{"id", id.toStdString()}, {"status", "available"}, {"listed", false}, {"price_paisa", 100}};
    for (const auto &item : extra.items()) object[item.key()] = item.value();
    return VehicleUnitDto::fromJson(object);
  }
  // Acts on the row with the highest id, so it must directly follow the enqueue it is meant for.
  // An empty error is stored as NULL, because a pending row with an error counts as held and no
  // longer protects the unit.
  void markLastRow(const QString &status, const QString &lastError = {}) {
    db().execute(QStringLiteral("UPDATE outbox SET status = ?, last_error = ? WHERE id = (SELECT MAX(id) FROM outbox)"), status,
                 lastError.isEmpty() ? SqlValue() : SqlValue(lastError));
  }
  VehicleUnitCreateFields createFields(const QString &vehicleClass = QStringLiteral("car")) {
    VehicleUnitCreateFields fields;
    fields.productId = QStringLiteral("prd_1");
    fields.vehicleClass = vehicleClass;
    fields.vinChassis = QStringLiteral("VIN-NEW");
    fields.yearMfg = 2020;
    return fields;
  }

  std::unique_ptr<VehicleUnitsRepository> units;
};

TEST_F(VehicleUnitsUnsentWritesTest, AFetchWaitsForTheUnitsQueuedWritesWhileTheyArePending) {
  storeUnit(QStringLiteral("veh_1"));
  // The first turn of the loop marks this row as sent, so it has no effect on the steps.
  units->enqueueSetListed(*outbox, QStringLiteral("veh_1"), true);
  struct Step {
    const char *name;
    QString status, lastError;
    bool overwritten;
  };
  // The same fetch (listed false, price 100) meets the switch's row in each of its states.
  const QList<Step> steps = {
      {"pending: the switch stays", QStringLiteral("pending"), {}, false},
      {"held after a refusal: the server's value", QStringLiteral("pending"), QStringLiteral("rejected: no photos"), true},
      {"failed: the server's value", QStringLiteral("failed"), QStringLiteral("http_500"), true},
      {"sent: the server's value", QStringLiteral("sent"), {}, true},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    // Queued again on each turn, because a fetch that was stored has set listed back to false.
    // Each step therefore starts with the unit listed.
    units->enqueueSetListed(*outbox, QStringLiteral("veh_1"), true);
    markLastRow(step.status, step.lastError);
    // Leaves the newest row as the only one that can hold the fetch back. Otherwise the pending
    // row of the first step would still block the fetch in the second.
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE id < (SELECT MAX(id) FROM outbox)"));
    // upsert answers whether the fetch was stored. If it was, the unit takes the server's false;
    // if not, the local true remains.
    EXPECT_EQ(units->upsert(fetched(QStringLiteral("veh_1"), Json::object())), step.overwritten);
    EXPECT_EQ(units->findById(QStringLiteral("veh_1"))->listed, !step.overwritten);
  }
}

TEST_F(VehicleUnitsUnsentWritesTest, EditsAndBookingsOfTheUnitProtectItOthersDoNot) {
  storeUnit(QStringLiteral("veh_1"));
  storeUnit(QStringLiteral("veh_2"));
  VehicleUnitUpdateFields edit;
  // Differs from the fetched price of 100, so the check below can tell which of the two was kept.
  edit.pricePaisa = 99900;
  units->enqueueUpdate(*outbox, QStringLiteral("veh_1"), edit);
  EXPECT_FALSE(units->upsert(fetched(QStringLiteral("veh_1"), Json::object())));
  EXPECT_EQ(units->findById(QStringLiteral("veh_1"))->pricePaisa, 99900);
  // Another unit's write does not hold this one.
  EXPECT_TRUE(units->upsert(fetched(QStringLiteral("veh_2"), {{"price_paisa", 5}})));
  EXPECT_EQ(units->findById(QStringLiteral("veh_2"))->pricePaisa, 5);

  // A booking made here turns the unit booked; the server's "available" from before it must not undo that,
  // nor may it after the booking's release is queued.
  VehicleBookingsRepository bookings(database, workspace(), clock);
  VehicleBookingCreate booking;
  booking.vehicleUnitId = QStringLiteral("veh_2");
  booking.buyerName = QStringLiteral("Rahim");
  booking.buyerPhone = QStringLiteral("01711000000");
  booking.agreedPricePaisa = 100000;
  booking.depositPaisa = 5000;
  // Creating the booking queues its own row and marks the unit as booked. That row has to protect
  // the unit although it is not a unit write.
  const QString bookingId = bookings.enqueueCreate(*outbox, booking);
  EXPECT_FALSE(units->upsert(fetched(QStringLiteral("veh_2"), {{"status", "available"}})));
  EXPECT_EQ(units->findById(QStringLiteral("veh_2"))->status, QStringLiteral("booked"));
  // Marks the whole outbox as sent, so the booking no longer protects the unit and the next fetch
  // is stored.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  EXPECT_TRUE(units->upsert(fetched(QStringLiteral("veh_2"), {{"status", "booked"}})));
  // Queuing the release makes the unit available at once. The server still says booked until the
  // release arrives, so that answer must be refused while the row is pending.
  bookings.enqueueRelease(*outbox, bookingId, QStringLiteral("hash"), QStringLiteral("usr_1"), QStringLiteral("released"));
  EXPECT_FALSE(units->upsert(fetched(QStringLiteral("veh_2"), {{"status", "booked"}})));
  EXPECT_EQ(units->findById(QStringLiteral("veh_2"))->status, QStringLiteral("available"));
}

TEST_F(VehicleUnitsUnsentWritesTest, UnitsCreatedHereAreListedUntilTheirCreateIsSent) {
  // This unit is stored without a queued create, so it must not appear among the unsent ones.
  storeUnit(QStringLiteral("veh_server"));
  const QString car = units->enqueueCreate(*outbox, createFields());
  // The later creation time puts the motorbike ahead of the car, as the newest comes first.
  clock.advance(std::chrono::seconds(2));
  const QString bike = units->enqueueCreate(*outbox, createFields(QStringLiteral("motorbike")));
  const auto ids = [](const QList<VehicleUnitRow> &rows) {
    QStringList list;
    for (const VehicleUnitRow &row : rows) list.append(row.id);
    return list;
  };
  EXPECT_EQ(ids(units->unsentCreates()), (QStringList{bike, car}));
  VehicleUnitListOptions cars;
  cars.vehicleClass = QStringLiteral("car");
  EXPECT_EQ(ids(units->unsentCreates(cars)), QStringList{car});
  // Units created here start unlisted, so asking for listed ones finds none.
  VehicleUnitListOptions listed;
  listed.listed = true;
  EXPECT_TRUE(units->unsentCreates(listed).isEmpty());
  // A failed create has not reached the server either; a sent one has.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'failed' WHERE json_extract(payload_json, '$.vehicle_unit_id') = ?"), car);
  // The payload's unit id picks out the row of one create, so the two creates can be given
  // different outcomes.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE json_extract(payload_json, '$.vehicle_unit_id') = ?"), bike);
  EXPECT_EQ(ids(units->unsentCreates()), QStringList{car});
}

}  // namespace vehicle_units_unsent_test
}  // namespace tavro::test::vehicle_support
