// Every offline vehicle write commits its outbox row and its local change together or not at all: a failure of
// the local write queues nothing, and a failure of the outbox insert changes nothing here.
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"

#include "tests/tavrolinde_mobile/db/vehicle_test_support.h"

#include <functional>

namespace tavro::test::vehicle_support {
namespace vehicle_kill_test {

// Makes SQLite itself fail at a chosen table and compares the vehicle rows before and after. The
// outbox is not part of the compared state; its rows are counted separately.
class VehicleKillSafetyTest : public VehicleDatabaseTest {
 protected:
  // Every vehicle row of the device, as text.
  QStringList localState() {
    QStringList state;
    for (const char *table : {"vehicle_units", "vehicle_unit_documents", "vehicle_bookings", "vehicle_leads",
                              "test_drive_bookings"}) {
      // Whole rows are compared, so a change in any column shows, and the order by id keeps two
      // readings comparable.
      for (const SqlRow &row : db().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
        QStringList values;
        for (const SqlValue &value : row.values()) values.append(value.toDebugString());
        state.append(QString::fromLatin1(table) + QLatin1Char(':') + values.join(QLatin1Char(',')));
      }
    }
    return state;
  }
  // A narrower view of what localState() holds as well: when a booking leaves its unit in the
  // wrong status, this comparison names the unit in a short message.
  QStringList unitStatuses() {
    QStringList statuses;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT id, status FROM vehicle_units ORDER BY id"))) {
      statuses.append(row["id"].asText() + QLatin1Char('=') + row["status"].asText());
    }
    return statuses;
  }
  // Both events are blocked because a write may insert or update. RAISE(ABORT) undoes the failing
  // statement but leaves an open transaction and its earlier statements in place, so the
  // repository has to roll those back itself. Deletes still work.
  void abortWritesTo(const QString &table) {
    for (const char *event : {"INSERT", "UPDATE"}) {
      db().exec(QStringLiteral("CREATE TEMP TRIGGER kill_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                    .arg(table, QLatin1String(event)));
    }
  }
  // Names must match those made above, such as kill_outbox_INSERT. Each abortWritesTo() needs this
  // call before the next one on the same table, since a second trigger of the same name cannot be
  // created.
  void stopAborting(const QString &table) {
    for (const char *event : {"INSERT", "UPDATE"}) {
      db().exec(QStringLiteral("DROP TRIGGER kill_%1_%2;").arg(table, QLatin1String(event)));
    }
  }
};

// Each write runs three times: with its local table blocked, with the outbox blocked, and freely.
// The first two must leave nothing behind, or the third would start from a changed state.
TEST_F(VehicleKillSafetyTest, EveryWriteQueuesAndStoresTogetherOrNotAtAll) {
  VehicleUnitsRepository units(database, workspace(), clock);
  VehicleMediaRepository media(database, workspace(), clock);
  VehicleBookingsRepository bookings(database, workspace(), clock);
  VehicleLeadsRepository leads(database, workspace(), clock);
  VehicleTestDrivesRepository drives(database, workspace(), clock);

  // An available unit, a booked one with its booking, a lead and a test drive.
  storeUnit(QStringLiteral("veh_1"));
  storeUnit(QStringLiteral("veh_2"), QStringLiteral("booked"));
  // Stored directly, which gives the release case a booking to end without depending on the
  // booking create case.
  db().execute(QStringLiteral("INSERT INTO vehicle_bookings (workspace_id, id, vehicle_unit_id, buyer_name, buyer_phone, "
                              "created_at, updated_at) VALUES (?, 'vbk_2', 'veh_2', 'B', '0', 'x', 'x')"),
               workspace());
  const QString leadId = leads.enqueueCreate(*outbox, {QStringLiteral("message"), {}, QStringLiteral("L"), {},
                                                       QStringLiteral("0"), QStringLiteral("phone"), {}})
                             .value();
  const QString driveId = drives.enqueueCreate(*outbox, {}, clock.nowUtc(), leadId, QStringLiteral("veh_1"));
  // The lead and the test drive were made through the repositories and queued rows of their own;
  // the counts below start from zero.
  db().execute(QStringLiteral("DELETE FROM outbox"));

  VehicleUnitUpdateFields priceCut;
  priceCut.pricePaisa = 1;
  struct Case {
    const char *name;
    // Blocking the last statement lets the earlier ones run first, so there is something to roll
    // back. Blocking an earlier table would stop the write before that was put to the test.
    QString localTable;  // the table of the write's last local statement
    std::function<void()> write;
  };
  // The cases share one database and the third run of each is kept, so later ones build on earlier
  // ones. The booking create takes veh_1, while the release works on veh_2's booking, so neither
  // disturbs the other.
  const QList<Case> cases = {
      {"unit create", "vehicle_units", [&] { units.enqueueCreate(*outbox, VehicleUnitCreateFields{}); }},
      {"unit update", "vehicle_units", [&] { units.enqueueUpdate(*outbox, QStringLiteral("veh_1"), priceCut); }},
      {"unit listed", "vehicle_units", [&] { units.enqueueSetListed(*outbox, QStringLiteral("veh_1"), true); }},
      {"document edit", "vehicle_unit_documents",
       [&] { media.enqueueDocumentUpsert(*outbox, {QStringLiteral("veh_1"), QStringLiteral("insurance"), {}, {}}); }},
      {"booking create", "vehicle_units", [&] {
         VehicleBookingCreate create;
         create.vehicleUnitId = QStringLiteral("veh_1");
         bookings.enqueueCreate(*outbox, create);
       }},
      {"booking release", "vehicle_units",
       [&] { bookings.enqueueRelease(*outbox, QStringLiteral("vbk_2"), QStringLiteral("h"), QStringLiteral("u"),
                                     QStringLiteral("released")); }},
      {"lead create", "vehicle_leads",
       [&] { (void)leads.enqueueCreate(*outbox, {QStringLiteral("call_reveal"), {}, QStringLiteral("N"), {},
                                                 QStringLiteral("0"), QStringLiteral("phone"), QStringLiteral("veh_1")}); }},
      {"lead update", "vehicle_leads", [&] { leads.enqueueUpdate(*outbox, leadId, QStringLiteral("won")); }},
      {"test drive create", "test_drive_bookings",
       [&] { drives.enqueueCreate(*outbox, {}, clock.nowUtc(), leadId, QStringLiteral("veh_1")); }},
      {"test drive update", "test_drive_bookings",
       [&] { drives.enqueueUpdate(*outbox, driveId, std::nullopt, QStringLiteral("done")); }},
  };

  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = localState();
    const QStringList statusesBefore = unitStatuses();

    abortWritesTo(c.localTable);
    // The error must reach the caller; a write that swallowed it would look like a success.
    EXPECT_THROW(c.write(), SqliteError);
    stopAborting(c.localTable);
    EXPECT_EQ(count(QStringLiteral("outbox")), 0) << "a failed local write queues nothing";
    EXPECT_EQ(localState(), before);

    // The opposite failure: now the local tables accept the write and the queue does not. Testing
    // both sides covers either order of the two inside the transaction.
    abortWritesTo(QStringLiteral("outbox"));
    EXPECT_THROW(c.write(), SqliteError);
    stopAborting(QStringLiteral("outbox"));
    EXPECT_EQ(unitStatuses(), statusesBefore);
    EXPECT_EQ(localState(), before) << "a failed outbox insert changes nothing here";

    // Unhindered, the same write does both.
    c.write();
    // One write queues exactly one row, also where it touches more than one vehicle table.
    EXPECT_EQ(count(QStringLiteral("outbox")), 1);
    // Guards against a write that changes nothing, for which the two checks above would pass
    // without proving anything.
    EXPECT_NE(localState(), before);
    // Empties the queue so that the next case can again expect 0 and then 1.
    db().execute(QStringLiteral("DELETE FROM outbox"));
  }
}

}  // namespace vehicle_kill_test
}  // namespace tavro::test::vehicle_support
