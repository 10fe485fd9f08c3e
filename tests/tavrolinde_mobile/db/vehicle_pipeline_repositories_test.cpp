// The dealer pipeline on the device: bookings and what they do to their unit, leads with the booked-unit rule
// and the below-floor hint, test drives, and the fetched records' mirror.
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"

#include "tests/tavrolinde_mobile/db/vehicle_test_support.h"

#include <QRegularExpression>

namespace tavro::test::vehicle_support {
namespace vehicle_pipeline_test {

// Drives three repositories over one real database and reads back the outbox payloads, the stored
// rows and the unit statuses they leave. A create or update made on the device queues an outbox
// row and writes its own table at once, while server records come in through upsertFromList. The
// repositories share the workspace, the clock and the unit rows: a booking sets a stored unit to
// booked, and that status decides how a new lead on it is treated. Checks by queue index rely on
// the order of the calls before them, with refused calls adding nothing.
class VehiclePipelineTest : public VehicleDatabaseTest {
 protected:
  void SetUp() override {
    // The repositories are handed the open database, so the base set-up has to come first.
    VehicleDatabaseTest::SetUp();
    bookings = std::make_unique<VehicleBookingsRepository>(database, workspace(), clock);
    leads = std::make_unique<VehicleLeadsRepository>(database, workspace(), clock);
    drives = std::make_unique<VehicleTestDrivesRepository>(database, workspace(), clock);
  }

  // Meant for a unit that is stored: for an unknown id column() returns an empty SqlValue, which
  // holds no status.
  QString unitStatus(const QString &id) {
    return column(QStringLiteral("vehicle_units"), id, QStringLiteral("status")).asText();
  }
  // Amounts are in paisa, a hundredth of a taka, so 250000000 is 2,500,000 taka and the deposit is
  // 50,000. The hold time and the customer key stay unset for a test to fill in.
  static VehicleBookingCreate booking(const QString &unitId) {
    VehicleBookingCreate create;
    create.vehicleUnitId = unitId;
    create.buyerName = QStringLiteral("রাকিব হাসান");
    create.buyerPhone = QStringLiteral("01711000000");
    create.agreedPricePaisa = 250000000;
    create.depositPaisa = 5000000;
    return create;
  }
  // Unit and offer are left unset unless given, because a lead may have neither. The message is
  // not set here either.
  static VehicleLeadCreate lead(const QString &type, std::optional<QString> unitId = std::nullopt,
                                std::optional<qint64> offer = std::nullopt) {
    VehicleLeadCreate create;
    create.leadType = type;
    create.name = QStringLiteral("Buyer");
    create.phone = QStringLiteral("01811000000");
    create.source = QStringLiteral("walk_in");
    create.vehicleUnitId = std::move(unitId);
    create.offerPaisa = offer;
    return create;
  }

  std::unique_ptr<VehicleBookingsRepository> bookings;
  std::unique_ptr<VehicleLeadsRepository> leads;
  std::unique_ptr<VehicleTestDrivesRepository> drives;
};

TEST_F(VehiclePipelineTest, BookingHoldsAnAvailableUnitAndReleaseFreesOnlyABookedOne) {
  storeUnit(QStringLiteral("veh_1"));
  VehicleBookingCreate create = booking(QStringLiteral("veh_1"));
  // 18:00:00.400 at +06:00 is 12:00:00.400 UTC. The fraction is dropped both ways: the payload has
  // 1741608000 and the stored row reads back as exactly 12:00.
  create.holdUntil = QDateTime(QDate(2025, 3, 10), QTime(18, 0, 0, 400), QTimeZone(6 * 3600));
  create.mktCustomerId = QStringLiteral("mkt_7");
  const QString id = bookings->enqueueCreate(*outbox, create);

  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vbk_[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
  const QueuedRow row = queued().at(0);
  EXPECT_EQ(row.kind, QStringLiteral("vehicle_booking.create"));
  // The comparison covers the order of the keys as well as their values, and the Bengali name
  // shows that non-ASCII text reaches the payload unchanged.
  EXPECT_EQ(row.payload, (Json{{"vehicle_booking_id", id.toStdString()},
                               {"fields",
                                {{"vehicle_unit_id", "veh_1"},
                                 {"buyer_name", "রাকিব হাসান"},
                                 {"buyer_phone", "01711000000"},
                                 {"mkt_customer_id", "mkt_7"},
                                 {"agreed_price_paisa", 250000000},
                                 {"deposit_paisa", 5000000},
                                 {"hold_until", 1741608000}}}}));
  const std::optional<VehicleBookingRow> stored = bookings->findById(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->outcome, QStringLiteral("pending"));
  EXPECT_EQ(stored->holdUntil, QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC));
  // The unit leads back to its open booking, found by the pending outcome that a new booking
  // starts with.
  EXPECT_EQ(bookings->pendingForUnit(QStringLiteral("veh_1"))->id, id);
  EXPECT_EQ(unitStatus(QStringLiteral("veh_1")), QStringLiteral("booked"));

  // A second booking of the booked unit is refused before anything is stored: one car, one deposit.
  EXPECT_THROW(bookings->enqueueCreate(*outbox, booking(QStringLiteral("veh_1"))), VehicleUnitNotBookableError);
  EXPECT_EQ(queued().size(), 1);
  // Another unit's booking without a hold time or a key sends neither.
  storeUnit(QStringLiteral("veh_2"));
  const QString second = bookings->enqueueCreate(*outbox, booking(QStringLiteral("veh_2")));
  // Values that were not given are left out as keys; they are not sent as null.
  EXPECT_EQ(keysOf(queued().at(1).payload["fields"]),
            (QStringList{"vehicle_unit_id", "buyer_name", "buyer_phone", "agreed_price_paisa", "deposit_paisa"}));
  EXPECT_FALSE(bookings->findById(second)->holdUntil);

  // Releasing frees the booked unit, with the manager's approval in the payload.
  bookings->enqueueRelease(*outbox, id, QStringLiteral("pinhash"), QStringLiteral("usr_mgr"), QStringLiteral("released"));
  EXPECT_EQ(queued().at(2).kind, QStringLiteral("vehicle_booking.release"));
  EXPECT_EQ(queued().at(2).payload, (Json{{"vehicle_booking_id", id.toStdString()},
                                          {"fields", {{"outcome", "released"}}},
                                          {"manager_pin_hash", "pinhash"},
                                          {"manager_user_id", "usr_mgr"}}));
  EXPECT_EQ(bookings->findById(id)->outcome, QStringLiteral("released"));
  EXPECT_EQ(unitStatus(QStringLiteral("veh_1")), QStringLiteral("available"));

  // A sold unit takes no new booking, and is not freed by releasing the booking it had.
  storeUnit(QStringLiteral("veh_sold"), QStringLiteral("sold"));
  EXPECT_THROW(bookings->enqueueCreate(*outbox, booking(QStringLiteral("veh_sold"))), VehicleUnitNotBookableError);
  // The booking is mirrored as pending although its unit is sold. Had the mirror set the unit to
  // booked, the release below would have made it available, so "sold" at the end rules out both
  // changes.
  ASSERT_TRUE(bookings->upsertFromList(VehicleBookingDto::fromJson(Json{{"id", "vbk_on_sold"}, {"vehicle_unit_id", "veh_sold"},
                                                                         {"outcome", "pending"}})));
  bookings->enqueueRelease(*outbox, QStringLiteral("vbk_on_sold"), QStringLiteral("h"), QStringLiteral("u"),
                           QStringLiteral("walked_deposit_kept"));
  EXPECT_EQ(unitStatus(QStringLiteral("veh_sold")), QStringLiteral("sold"));

  // A booking this device never stored is still released on the server; no unit is touched.
  const QStringList statuses = {unitStatus(QStringLiteral("veh_1")), unitStatus(QStringLiteral("veh_sold"))};
  bookings->enqueueRelease(*outbox, QStringLiteral("vbk_elsewhere"), QStringLiteral("h"), QStringLiteral("u"),
                           QStringLiteral("released"));
  // Two accepted bookings and three releases make five rows; the two refused bookings have added
  // none.
  ASSERT_EQ(queued().size(), 5);
  EXPECT_EQ(queued().at(4).kind, QStringLiteral("vehicle_booking.release"));
  EXPECT_EQ((QStringList{unitStatus(QStringLiteral("veh_1")), unitStatus(QStringLiteral("veh_sold"))}), statuses);
}

TEST_F(VehiclePipelineTest, BookingsPageByThirtyAndAFetchKeepsTheFirstCreationTime) {
  for (int index = 0; index < 31; ++index) {
    // A millisecond between bookings gives each its own stored creation time, so the order of the
    // pages is certain.
    clock.advance(std::chrono::milliseconds(1));
    // None of these units is stored, and the bookings are accepted all the same: a unit unknown to
    // the device does not block one.
    bookings->enqueueCreate(*outbox, booking(QStringLiteral("veh_x%1").arg(index)));
  }
  const VehicleBookingPage first = bookings->listBookings();
  EXPECT_EQ(first.rows.size(), 30);
  ASSERT_TRUE(first.nextCursor);
  // The null status string means no filter, the same as leaving the argument out.
  const VehicleBookingPage second = bookings->listBookings(first.nextCursor, QString());
  ASSERT_EQ(second.rows.size(), 1);
  EXPECT_FALSE(second.nextCursor);
  // Pages run newest first, so the oldest booking is alone on the second page. The clock starts at
  // .089123 and moves on 1 ms before the first booking, which gives .090123, stored as .090.
  EXPECT_EQ(second.rows.at(0).createdAt, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 90), Qt::UTC));
  EXPECT_EQ(bookings->listBookings(std::nullopt, QStringLiteral("completed")).rows.size(), 0);

  // 10:00:00.250 at +06:00 is stored as 04:00:00.250 UTC, with the milliseconds kept. No outcome
  // is given in this first copy.
  const Json fetched = {{"id", "vbk_s"}, {"vehicle_unit_id", "veh_1"}, {"created_at", "2025-01-05T10:00:00.250+06:00"}};
  ASSERT_TRUE(bookings->upsertFromList(VehicleBookingDto::fromJson(fetched)));
  Json completed = fetched;
  completed["outcome"] = "completed";
  completed["sale_id"] = "sal_1";
  // A different creation time under the same id: the second fetch must update the outcome and the
  // sale but leave this column as first stored.
  completed["created_at"] = "2025-02-01T00:00:00Z";
  ASSERT_TRUE(bookings->upsertFromList(VehicleBookingDto::fromJson(completed)));
  const VehicleBookingRow row = *bookings->findById(QStringLiteral("vbk_s"));
  EXPECT_EQ(row.outcome, QStringLiteral("completed"));
  EXPECT_EQ(column(QStringLiteral("vehicle_bookings"), QStringLiteral("vbk_s"), QStringLiteral("created_at")),
            SqlValue(QStringLiteral("2025-01-05T04:00:00.250Z")));
  EXPECT_EQ(column(QStringLiteral("vehicle_bookings"), QStringLiteral("vbk_s"), QStringLiteral("sale_id")), SqlValue("sal_1"));
  EXPECT_EQ(bookings->listBookings(std::nullopt, QStringLiteral("completed")).rows.size(), 1);
  // Without an id the record is refused with false.
  EXPECT_FALSE(bookings->upsertFromList(VehicleBookingDto::fromJson(Json{{"outcome", "pending"}})));
}

TEST_F(VehiclePipelineTest, LeadsOnABookedUnitArePausedOrKeptAsBackup) {
  storeUnit(QStringLiteral("veh_b"), QStringLiteral("booked"));
  for (const char *type : {"offer", "test_drive"}) {
    // The refusal comes back in the Result with a code the caller can read. It has to happen
    // before any write, as the queue and the lead table are both found empty afterwards.
    const Result<QString, VehicleLeadError> refused = leads->enqueueCreate(*outbox, lead(QString::fromLatin1(type), QStringLiteral("veh_b"), 1));
    ASSERT_FALSE(refused.isOk()) << type;
    EXPECT_EQ(refused.error().code, QStringLiteral("lead_paused_while_booked"));
  }
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(count(QStringLiteral("vehicle_leads")), 0);

  // A message does not compete for the car, so it is accepted on a booked unit and marked as a
  // backup.
  VehicleLeadCreate message = lead(QStringLiteral("message"), QStringLiteral("veh_b"));
  message.message = QStringLiteral("Still for sale?");
  const Result<QString, VehicleLeadError> backup = leads->enqueueCreate(*outbox, message);
  ASSERT_TRUE(backup.isOk());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vld_[0-9a-f]{32}$")).match(backup.value()).hasMatch());
  const VehicleLeadRow stored = *leads->findById(backup.value());
  EXPECT_TRUE(stored.isBackup);
  EXPECT_EQ(stored.status, QStringLiteral("new"));
  EXPECT_FALSE(stored.assignedUserId);
  EXPECT_EQ(queued().at(0).kind, QStringLiteral("vehicle_lead.create"));
  // The backup mark and the status "new" are in the stored row but not in the payload, and no
  // offer key is sent because no offer was made.
  EXPECT_EQ(queued().at(0).payload["fields"], (Json{{"vehicle_unit_id", "veh_b"},
                                                    {"lead_type", "message"},
                                                    {"message", "Still for sale?"},
                                                    {"name", "Buyer"},
                                                    {"phone", "01811000000"},
                                                    {"source", "walk_in"}}));

  // Without a unit, or on an unknown one, an offer is an ordinary lead.
  for (const std::optional<QString> &unit : {std::optional<QString>(), std::optional<QString>(QString()),
                                            std::optional<QString>(QStringLiteral("veh_unknown"))}) {
    // The message above took queue index 0, so the leads without a unit, with an empty unit id and
    // with an unknown unit follow at 1, 2 and 3.
    const Result<QString, VehicleLeadError> ordinary = leads->enqueueCreate(*outbox, lead(QStringLiteral("offer"), unit, 5));
    ASSERT_TRUE(ordinary.isOk());
    // The backup mark needs a stored unit that is booked; with no unit row to look at, the lead
    // stays ordinary.
    EXPECT_FALSE(leads->findById(ordinary.value())->isBackup);
  }
  EXPECT_FALSE(queued().at(1).payload["fields"].contains("vehicle_unit_id"));
  EXPECT_FALSE(queued().at(2).payload["fields"].contains("vehicle_unit_id")) << "an empty unit id is no unit";
}

TEST_F(VehiclePipelineTest, LeadUpdatesQueueEvenWhenEmptyAndWriteOnlyWhatIsGiven) {
  const QString id = leads->enqueueCreate(*outbox, lead(QStringLiteral("call_reveal"))).value();
  // Despite its name, this holds updated_at as the create left it, to be compared after the empty
  // update.
  const QString created = column(QStringLiteral("vehicle_leads"), id, QStringLiteral("updated_at")).asText();
  // Without this step the update could write the same time again, and the comparison below could
  // not tell it from no write at all.
  clock.advance(std::chrono::seconds(5));
  leads->enqueueUpdate(*outbox, id);
  EXPECT_EQ(queued().at(1).kind, QStringLiteral("vehicle_lead.update"));
  // An empty update still sends "fields", as an empty object, so the payload keeps its shape.
  EXPECT_EQ(queued().at(1).payload, (Json{{"vehicle_lead_id", id.toStdString()}, {"fields", Json::object()}}));
  EXPECT_NE(column(QStringLiteral("vehicle_leads"), id, QStringLiteral("updated_at")).asText(), created);

  leads->enqueueUpdate(*outbox, id, QStringLiteral("contacted"), QStringLiteral("usr_9"));
  EXPECT_EQ(keysOf(queued().at(2).payload["fields"]), (QStringList{"status", "assigned_user_id"}));
  // The assignee is not given here, so the stored usr_9 has to survive the change of status.
  leads->enqueueUpdate(*outbox, id, QStringLiteral("negotiating"));
  const VehicleLeadRow row = *leads->findById(id);
  EXPECT_EQ(row.status, QStringLiteral("negotiating"));
  EXPECT_EQ(row.assignedUserId, QStringLiteral("usr_9"));
}

TEST_F(VehiclePipelineTest, LeadListsFilterByAssigneeAndFlagOffersBelowTheFloor) {
  // One unit has a floor of 100000 and the other has none; veh_gone, used further down, is not
  // stored at all.
  storeUnit(QStringLiteral("veh_floor"), QStringLiteral("available"), 100000);
  storeUnit(QStringLiteral("veh_nofloor"));
  // Builds a server record from an id, one fixed creation time and the extra keys. As the time is
  // the same for all five leads, their order in a list rests on the tie-break.
  const auto fetched = [&](const char *id, Json extra) {
    Json object = {{"id", id}, {"created_at", "2025-02-01T00:00:00.000Z"}};
    for (const auto &item : extra.items()) object[item.key()] = item.value();
    ASSERT_TRUE(leads->upsertFromList(VehicleLeadDto::fromJson(object)));
  };
  // The server says below_floor is false, but 90000 is under the floor of 100000, so the hint must
  // come out true: the device works it out from its own unit row.
  fetched("vld_a", {{"lead_type", "offer"}, {"vehicle_unit_id", "veh_floor"}, {"offer_paisa", 90000}, {"below_floor", false}});
  fetched("vld_b", {{"lead_type", "offer"}, {"vehicle_unit_id", "veh_floor"}, {"offer_paisa", 100000}, {"assigned_user_id", "usr_1"}});
  fetched("vld_c", {{"lead_type", "offer"}, {"vehicle_unit_id", "veh_nofloor"}, {"offer_paisa", 1}});
  fetched("vld_d", {{"vehicle_unit_id", "veh_floor"}, {"offer_paisa", 1}, {"status", "contacted"}});
  fetched("vld_e", {{"lead_type", "offer"}, {"vehicle_unit_id", "veh_gone"}, {"offer_paisa", 1}});

  struct Hint {
    const char *id;
    std::optional<bool> belowFloor;
  };
  // An offer equal to the floor, as in vld_b, is not below it. An unset hint differs from false
  // and means there was nothing to compare: vld_c has no floor, vld_d is no offer despite its low
  // amount, and the unit of vld_e is unknown.
  for (const Hint &hint : {Hint{"vld_a", true}, Hint{"vld_b", false}, Hint{"vld_c", std::nullopt},
                           Hint{"vld_d", std::nullopt}, Hint{"vld_e", std::nullopt}}) {
    EXPECT_EQ(leads->findById(QString::fromLatin1(hint.id))->belowFloor, hint.belowFloor) << hint.id;
  }

  // A server lead without type, source or status reads as a walk-in message, new.
  const VehicleLeadRow plain = *leads->findById(QStringLiteral("vld_d"));
  EXPECT_EQ(plain.leadType, QStringLiteral("message"));
  EXPECT_EQ(plain.source, QStringLiteral("walk_in"));

  // Collects the ids in list order, with a page size of 30 that holds all five leads at once.
  const auto ids = [&](const VehicleLeadListOptions &options) {
    QStringList found;
    for (const VehicleLeadRow &row : leads->listLeads(30, options).rows) found.append(row.id);
    return found;
  };
  EXPECT_EQ(ids({}), (QStringList{"vld_a", "vld_b", "vld_c", "vld_d", "vld_e"}));
  // "unassigned" is a special filter value that picks leads without an assignee, so vld_b drops
  // out.
  EXPECT_EQ(ids({.assignedUserId = QStringLiteral("unassigned"), .cursor = {}, .status = {}}), (QStringList{"vld_a", "vld_c", "vld_d", "vld_e"}));
  EXPECT_EQ(ids({.assignedUserId = QStringLiteral("usr_1"), .cursor = {}, .status = {}}), QStringList{"vld_b"});
  // Null strings in the options count as no filter, like unset ones; they do not search for an
  // empty assignee or status.
  EXPECT_EQ(ids({.assignedUserId = QString(), .cursor = {}, .status = QString()}).size(), 5);
  EXPECT_EQ(ids({.assignedUserId = {}, .cursor = {}, .status = QStringLiteral("contacted")}), QStringList{"vld_d"});
  // Leads fetched without a status count as new, so vld_a, vld_b, vld_c and vld_e match and the
  // first page of two ends at vld_b.
  const VehicleLeadPage first = leads->listLeads(2, {.assignedUserId = {}, .cursor = {}, .status = QStringLiteral("new")});
  EXPECT_EQ(first.rows.size(), 2);
  // The leads share one creation time, so a cursor holding the time alone could not place the next
  // page. It must resume right after vld_b, under the same filter.
  EXPECT_EQ(leads->listLeads(2, {.assignedUserId = {}, .cursor = first.nextCursor, .status = QStringLiteral("new")}).rows.at(0).id,
            QStringLiteral("vld_c"));
  EXPECT_EQ(leads->listLeads(2, {.assignedUserId = {}, .cursor = first.nextCursor, .status = QStringLiteral("new")}).rows.at(0).belowFloor,
            std::nullopt);
}

TEST_F(VehiclePipelineTest, TestDrivesAreSentInEpochSecondsAndUpcomingSkipsClosedOnes) {
  // 15:30:20.900 in Dhaka.
  const QDateTime dhaka(QDate(2025, 3, 8), QTime(15, 30, 20, 900), QTimeZone(6 * 3600));
  const QString id = drives->enqueueCreate(*outbox, QStringLiteral("bring licence"), dhaka, QStringLiteral("vld_1"),
                                           QStringLiteral("veh_1"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^tdb_[0-9a-f]{32}$")).match(id).hasMatch());
  EXPECT_EQ(queued().at(0).kind, QStringLiteral("test_drive.create"));
  // 15:30:20.900 at +06:00 is 09:30:20.900 UTC. The fraction is cut, not rounded up to 21, so
  // 1741426220 is sent and the stored text ends in 20.000Z.
  EXPECT_EQ(queued().at(0).payload, (Json{{"test_drive_id", id.toStdString()},
                                          {"fields",
                                           {{"vehicle_lead_id", "vld_1"},
                                            {"vehicle_unit_id", "veh_1"},
                                            {"scheduled_at", 1741426220},
                                            {"note", "bring licence"}}}}));
  EXPECT_EQ(column(QStringLiteral("test_drive_bookings"), id, QStringLiteral("scheduled_at")),
            SqlValue(QStringLiteral("2025-03-08T09:30:20.000Z")));

  // A counter-proposal moves the time; an empty update still queues.
  const QDateTime later(QDate(2025, 3, 9), QTime(9, 0), Qt::UTC);
  drives->enqueueUpdate(*outbox, id, later, QStringLiteral("confirmed"));
  drives->enqueueUpdate(*outbox, id);
  // The payload holds just the values that were passed: 09:00 UTC on 9 March becomes 1741510800,
  // and the note is not sent again.
  EXPECT_EQ(queued().at(1).payload["fields"], (Json{{"scheduled_at", 1741510800}, {"status", "confirmed"}}));
  EXPECT_EQ(queued().at(2).payload["fields"], Json::object());

  // These records have no lead, unit or note; an id, a status and a time are enough for the mirror
  // to take them.
  const auto fetched = [&](const char *driveId, const char *status, const char *at) {
    ASSERT_TRUE(drives->upsertFromList(
        TestDriveBookingDto::fromJson(Json{{"id", driveId}, {"status", status}, {"scheduled_at", at}})));
  };
  fetched("tdb_done", "done", "2025-03-05T09:00:00Z");
  fetched("tdb_noshow", "no_show", "2025-03-05T10:00:00Z");
  fetched("tdb_cancel", "cancelled", "2025-03-05T11:00:00Z");
  fetched("tdb_soon", "requested", "2025-03-06T09:00:00Z");
  fetched("tdb_far", "confirmed", "2025-04-01T09:00:00Z");
  // A drive without a time is refused by the database, so it surfaces as an SqliteError and not as
  // a false return.
  EXPECT_THROW(drives->upsertFromList(TestDriveBookingDto::fromJson(Json{{"id", "tdb_untimed"}})), SqliteError);

  QStringList upcoming;
  for (const TestDriveBookingRow &row : drives->upcoming()) upcoming.append(row.id);
  // Soonest first: 6 March, then the moved drive on 9 March, then 1 April. The done, no_show and
  // cancelled drives are earlier than these but do not appear.
  EXPECT_EQ(upcoming, (QStringList{"tdb_soon", id, "tdb_far"}));
  // The whole row is compared, so the empty update sent last must have left the new time, the
  // status and the note alone.
  EXPECT_EQ(drives->upcoming().at(1), (TestDriveBookingRow{id, QStringLiteral("vld_1"), QStringLiteral("veh_1"), later,
                                                           QStringLiteral("confirmed"), QStringLiteral("bring licence")}));
  fetched("tdb_done2", "done", "2025-03-07T09:00:00Z");
  QStringList done;
  for (const TestDriveBookingRow &row : drives->listByStatus(QStringLiteral("done"))) done.append(row.id);
  // This list runs the other way from upcoming(): the drive of 7 March comes before that of 5
  // March.
  EXPECT_EQ(done, (QStringList{"tdb_done2", "tdb_done"}));
}

TEST_F(VehiclePipelineTest, UpcomingIsTheSoonestOfBothOpenStatusesTogether) {
  // Requested drives every four minutes, confirmed ones every six (a minute later), closed ones before and
  // among them: the list's first hundred mix both statuses unevenly, and more than a hundred of each are
  // open. Every open drive has a time of its own.
  const QDateTime start(QDate(2025, 3, 6), QTime(9, 0), Qt::UTC);
  // The time is first in the pair so that sorting the list puts the drives in time order.
  QList<QPair<QDateTime, QString>> open;
  const auto book = [&](const QString &id, const char *status, int minute) {
    // Minutes are counted from the start and may be negative; addSecs takes seconds, hence the
    // factor of 60.
    const QDateTime at = start.addSecs(60LL * minute);
    ASSERT_TRUE(drives->upsertFromList(TestDriveBookingDto::fromJson(
        Json{{"id", id.toStdString()}, {"status", status}, {"scheduled_at", isoUtcTimestamp(at).toStdString()}})));
    // QByteArrayView compares the text; a bare == between two char pointers would compare
    // addresses. Only the two open statuses go into the list the expected result is built from.
    if (QByteArrayView(status) == "requested" || QByteArrayView(status) == "confirmed") open.append({at, id});
  };
  // Requested drives fall on even minutes (0, 4, 8) and confirmed ones on odd minutes (1, 7, 13),
  // so no two open drives share a time and the expected order has no ties.
  for (int i = 0; i < 130; ++i) book(QStringLiteral("tdb_r%1").arg(i, 3, 10, QLatin1Char('0')), "requested", 4 * i);
  for (int i = 0; i < 120; ++i) book(QStringLiteral("tdb_c%1").arg(i, 3, 10, QLatin1Char('0')), "confirmed", 6 * i + 1);
  // These run from 30 minutes before the start to 29 after it. If the limit were applied before
  // the status filter, they would take up places in the list.
  for (int i = 0; i < 60; ++i) book(QStringLiteral("tdb_d%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? "done" : "cancelled", i - 30);

  // Pairs sort by time and then by id, and the id is not needed here because the times differ.
  std::sort(open.begin(), open.end());  // soonest first
  QStringList expected;
  // The first hundred are 60 requested drives, up to minute 236, and 40 confirmed ones, up to
  // minute 235. Taking fifty of each, or one status before the other, would give a different list.
  // The loop needs at least kListLimit open drives, and 250 were booked.
  for (qsizetype i = 0; i < VehicleTestDrivesRepository::kListLimit; ++i) expected.append(open.at(i).second);
  QStringList listed;
  for (const TestDriveBookingRow &row : drives->upcoming()) listed.append(row.id);
  EXPECT_EQ(listed, expected);
}

}  // namespace vehicle_pipeline_test
}  // namespace tavro::test::vehicle_support
