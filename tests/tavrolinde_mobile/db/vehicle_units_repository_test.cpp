// The vehicle units mirror: what a fetch stores, how the offline list pages, and what the unit writes queue
// and store.
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"

#include "tests/tavrolinde_mobile/db/vehicle_test_support.h"

#include <QRegularExpression>
#include <QSet>

namespace tavro::test::vehicle_support {
namespace vehicle_units_test {

// Tests here drive a real repository on the base fixture's database and then look at three places:
// the rows it returns, the raw stored columns and the outbox. Raw columns matter because parsing a
// row would hide the exact text a time is stored as.
class VehicleUnitsRepositoryTest : public VehicleDatabaseTest {
 protected:
  // The base set-up has to run first, since the repository is built from the database, workspace
  // and clock that the base class supplies.
  void SetUp() override {
    VehicleDatabaseTest::SetUp();
    units = std::make_unique<VehicleUnitsRepository>(database, workspace(), clock);
  }

  // Builds the unit through fromJson, as a fetch would, so a key left out and a key sent as null
  // stay distinguishable. Entries in extra replace the defaults, so a test can override the status
  // as well as add keys.
  static VehicleUnitDto serverUnit(const QString &id, const Json &extra = Json::object()) {
    Json object = {{"id", id.toStdString()}, {"status", "available"}};
    for (const auto &item : extra.items()) object[item.key()] = item.value();
    return VehicleUnitDto::fromJson(object);
  }

  // Keeps the page's own order, so comparing the result checks the sorting as well as which units
  // came back.
  QStringList pageIds(const VehicleUnitPage &page) {
    QStringList ids;
    for (const VehicleUnitRow &row : page.rows) ids.append(row.id);
    return ids;
  }

  std::unique_ptr<VehicleUnitsRepository> units;
};

TEST_F(VehicleUnitsRepositoryTest, FetchKeepsDealerPricesItWasNotShownAndClearsThoseSentAsNull) {
  ASSERT_TRUE(units->upsert(serverUnit(QStringLiteral("veh_1"),
                                       {{"floor_price_paisa", 100000}, {"acquisition_cost_paisa", 80000},
                                        {"created_at", "2025-01-02T03:04:05.123456Z"}})));
  struct Case {
    const char *name;
    Json fetched;
    std::optional<qint64> floor, cost;
  };
  // The cases share one row and depend on their order. The last one sends no cost and expects
  // 70000, which is the value the manager's fetch stored just before it.
  const QList<Case> cases = {
      {"a viewer's fetch leaves both keys out", Json::object(), 100000, 80000},
      {"a manager's fetch with new values", {{"floor_price_paisa", 95000}, {"acquisition_cost_paisa", 70000}}, 95000, 70000},
      {"null clears the floor only", {{"floor_price_paisa", nullptr}}, std::nullopt, 70000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Three turns of one second take the clock from 05:06:07.089 to 05:06:10.089, the time
    // expected in updated_at after the loop.
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(units->upsert(serverUnit(QStringLiteral("veh_1"), c.fetched)));
    const std::optional<VehicleUnitRow> row = units->findById(QStringLiteral("veh_1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->floorPricePaisa, c.floor);
    EXPECT_EQ(row->acquisitionCostPaisa, c.cost);
  }
  // The first stored creation time stays, in the one millisecond form whatever the server wrote.
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_1"), QStringLiteral("created_at")),
            SqlValue(QStringLiteral("2025-01-02T03:04:05.123Z")));
  // The fetches carry no update time, so this column shows the device clock at the last store.
  // Unlike created_at, it moves with each fetch.
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_1"), QStringLiteral("updated_at")),
            SqlValue(QStringLiteral("2025-03-04T05:06:10.089Z")));
}

TEST_F(VehicleUnitsRepositoryTest, FetchStoresTheServersValuesAndSkipsAUnitWithoutId) {
  // A null QString turns into an empty id string, while the detail below has no unit object at
  // all. Both must answer false and leave the table empty.
  EXPECT_FALSE(units->upsert(serverUnit(QString())));
  EXPECT_FALSE(units->upsertFromDetail(VehicleUnitDetailDto::fromJson(Json{{"media", Json::array()}})));
  EXPECT_EQ(count(QStringLiteral("vehicle_units")), 0);

  // The values differ from the defaults, so a field that was dropped on the way would show. The
  // mileage of 1200.9 is cut to 1200, not rounded to 1201.
  const Json detail = {{"unit",
                        {{"id", "veh_9"}, {"vehicle_class", "motorbike"}, {"mileage_km", 1200.9}, {"negotiable", false},
                         {"status", "booked"}, {"listed", true}, {"featured_until", "2025-05-01T12:00:00+06:00"},
                         {"acquired_via", "trade_in"}}}};
  ASSERT_TRUE(units->upsertFromDetail(VehicleUnitDetailDto::fromJson(detail)));
  const std::optional<VehicleUnitRow> row = units->findById(QStringLiteral("veh_9"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->vehicleClass, QStringLiteral("motorbike"));
  EXPECT_EQ(row->mileageKm, 1200);
  EXPECT_FALSE(row->negotiable);
  EXPECT_EQ(row->status, QStringLiteral("booked"));
  EXPECT_TRUE(row->listed);
  // The detail has no registration status, so this is the default that fills the gap.
  EXPECT_EQ(row->regStatus, QStringLiteral("brand_new"));
  // 12:00 at +06:00 is 06:00 in UTC. Times are stored in UTC with three decimals.
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_9"), QStringLiteral("featured_until")),
            SqlValue(QStringLiteral("2025-05-01T06:00:00.000Z")));
  // Without a server creation time the row is as new as the fetch.
  EXPECT_EQ(row->createdAt, QDateTime::fromMSecsSinceEpoch(clock.nowMillis(), Qt::UTC));
  // Another workspace sees none of it.
  EXPECT_FALSE(VehicleUnitsRepository(database, QStringLiteral("motors-b"), clock).findById(QStringLiteral("veh_9")));
}

TEST_F(VehicleUnitsRepositoryTest, PagesEndWhereTheRowsEndAndTiesGoById) {
  // Three units created at one instant, one earlier.
  for (const char *id : {"veh_c", "veh_a", "veh_b"}) storeUnit(QString::fromLatin1(id), "available", {}, "2025-02-01T10:00:00.000Z");
  storeUnit(QStringLiteral("veh_old"), QStringLiteral("sold"), {}, QStringLiteral("2025-01-01T10:00:00.000Z"));

  // Four rows meet a page size of four, so a full page alone must not be taken as a sign that more
  // follows. The tied units were stored as c, a, b, which shows that their order comes from the id
  // and not from insertion.
  const VehicleUnitPage all = units->listUnits(4);
  EXPECT_EQ(pageIds(all), (QStringList{"veh_a", "veh_b", "veh_c", "veh_old"}));
  EXPECT_FALSE(all.nextCursor) << "a page of exactly the page size is the last";

  const VehicleUnitPage first = units->listUnits(2);
  EXPECT_EQ(pageIds(first), (QStringList{"veh_a", "veh_b"}));
  // The cursor is the last row's creation time in milliseconds, a dot and that row's id, here
  // 1738404000000.veh_b.
  const qint64 tiedMs = QDateTime(QDate(2025, 2, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
  EXPECT_EQ(first.nextCursor, QString::number(tiedMs) + QStringLiteral(".veh_b"));
  // The first page ended inside the tie. A cursor holding only the time would either return veh_a
  // and veh_b again or pass over veh_c; the id lets the list resume right after veh_b.
  const VehicleUnitPage second = units->listUnits(2, {.cursor = first.nextCursor, .listed = {}, .status = {}, .vehicleClass = {}});
  EXPECT_EQ(pageIds(second), (QStringList{"veh_c", "veh_old"}));
  EXPECT_FALSE(second.nextCursor);

  struct Case {
    const char *name;
    VehicleUnitListOptions options;
    QStringList ids;
  };
  // An option left unset does not filter, but listed set to false does; it still finds all four
  // because the stored units are unlisted. The first case sets status to a null string, which is
  // not the same as leaving it unset, yet must list the same rows. In the last case the part
  // before the dot is not a number.
  const QList<Case> cases = {
      {"empty status lists every status", {.cursor = {}, .listed = {}, .status = QString(), .vehicleClass = {}}, {"veh_a", "veh_b", "veh_c", "veh_old"}},
      {"status", {.cursor = {}, .listed = {}, .status = QStringLiteral("sold"), .vehicleClass = {}}, {"veh_old"}},
      {"listed false", {.cursor = {}, .listed = false, .status = {}, .vehicleClass = {}}, {"veh_a", "veh_b", "veh_c", "veh_old"}},
      {"listed true", {.cursor = {}, .listed = true, .status = {}, .vehicleClass = {}}, {}},
      {"class", {.cursor = {}, .listed = {}, .status = {}, .vehicleClass = QStringLiteral("motorbike")}, {}},
      {"a cursor that does not decode is the first page", {.cursor = QStringLiteral("x.veh_a"), .listed = {}, .status = {}, .vehicleClass = {}}, {"veh_a", "veh_b", "veh_c", "veh_old"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Ten is more than the four stored rows, so the page holds the whole filtered result.
    EXPECT_EQ(pageIds(units->listUnits(10, c.options)), c.ids);
  }
}

TEST_F(VehicleUnitsRepositoryTest, UnitsMadeWithinOneSecondPageThroughWithNothingRepeatedOrSkipped) {
  // Device writes at microsecond readings and server units with and without fractions, all in one second,
  // some sharing a millisecond.
  QSet<QString> expected;
  // This is 2025-03-04T05:06:07Z in microseconds, the same second the server units below use.
  const qint64 second = 1741064767000000LL;
  // 89123 and 89900 microseconds both fall in millisecond 089, where veh_s2 lands too. The other
  // three readings each share a millisecond with one server unit: 000 with veh_s1, 500 with veh_s3
  // and 999 with veh_s4, whose 11:06 at +06:00 is 05:06 in UTC.
  for (const qint64 micros : {0LL, 89123LL, 89900LL, 500001LL, 999999LL}) {
    clock.setNowMicros(second + micros);
    expected.insert(units->enqueueCreate(*outbox, VehicleUnitCreateFields{}));
  }
  const QList<std::pair<const char *, const char *>> server = {{"veh_s1", "2025-03-04T05:06:07Z"},
                                                               {"veh_s2", "2025-03-04T05:06:07.089456Z"},
                                                               {"veh_s3", "2025-03-04T05:06:07.5Z"},
                                                               {"veh_s4", "2025-03-04T11:06:07.999+06:00"}};
  for (const auto &[id, createdAt] : server) {
    ASSERT_TRUE(units->upsert(serverUnit(QString::fromLatin1(id), {{"created_at", createdAt}})));
    expected.insert(QString::fromLatin1(id));
  }

  // Pages of two split a tie. Newest first, the nine units fall into groups of 2, 2, 3 and 2, so
  // the third page ends after two of the three units at 089 and the fourth must begin with the
  // remaining one.
  QStringList seen;
  std::optional<QString> cursor;
  // Nine units need five pages. The limit of 20 makes a cursor that never ends fail the checks
  // below instead of hanging the test.
  for (int guard = 0; guard < 20; ++guard) {
    const VehicleUnitPage page = units->listUnits(2, {.cursor = cursor, .listed = {}, .status = {}, .vehicleClass = {}});
    seen += pageIds(page);
    cursor = page.nextCursor;
    if (!cursor) break;
  }
  // Both checks are needed: the size reveals a unit listed twice, which a set would hide, and the
  // set reveals a unit that is missing.
  EXPECT_EQ(seen.size(), expected.size()) << seen.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(QSet<QString>(seen.cbegin(), seen.cend()), expected);
  // Newest first throughout.
  QList<QDateTime> times;
  for (const QString &id : seen) times.append(*units->findById(id)->createdAt);
  // Walking the list backwards must give times that never decrease. Equal times pass, as the tied
  // units require.
  EXPECT_TRUE(std::is_sorted(times.crbegin(), times.crend()));
}

TEST_F(VehicleUnitsRepositoryTest, CreateQueuesOnlyTheFieldsGivenAndStoresAnAvailableUnlistedUnit) {
  // The branch, floor price, cost and several others stay unset here, so the payload and the
  // stored row can show how a missing value is treated.
  VehicleUnitCreateFields fields;
  fields.productId = QStringLiteral("cat_corolla_2018");
  fields.vinChassis = QStringLiteral("NZE141-1234567");
  fields.regStatus = QStringLiteral("registered");
  fields.pricePaisa = 250000000;
  fields.yearMfg = 2018;
  fields.mileageKm = 64000;
  fields.negotiable = false;
  fields.engineNo = QStringLiteral("1NZ-998877");  // kept on the device
  const QString id = units->enqueueCreate(*outbox, fields);

  EXPECT_TRUE(QRegularExpression(QStringLiteral("^veh_[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
  const QList<QueuedRow> rows = queued();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.at(0).kind, QStringLiteral("vehicle_unit.create"));
  EXPECT_EQ(rows.at(0).workspaceId, workspace());
  // The keys are compared as a complete list, so an extra key fails the test just as a missing one
  // does.
  EXPECT_EQ(keysOf(rows.at(0).payload), (QStringList{"vehicle_unit_id", "fields"}));
  EXPECT_EQ(rows.at(0).payload["vehicle_unit_id"], id.toStdString());
  const Json &sent = rows.at(0).payload["fields"];
  // The class, grade, fuel conversion, accident declaration and EMI keys were not set above, so
  // the create sends its defaults for them. The unset branch and floor price are absent, and so is
  // the engine number, although it was set.
  EXPECT_EQ(keysOf(sent), (QStringList{"product_id", "vehicle_class", "vin_chassis", "reg_status", "condition_grade",
                                       "price_paisa", "acquired_via", "year_mfg", "mileage_km", "fuel_conversion",
                                       "accident_declaration", "negotiable", "emi_override"}));
  EXPECT_EQ(sent["negotiable"], false);
  EXPECT_EQ(sent["acquired_via"], "existing_stock");
  EXPECT_EQ(sent["price_paisa"], 250000000);

  // The row can be read as soon as the create is queued, before anything has been sent.
  const std::optional<VehicleUnitRow> row = units->findById(id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, QStringLiteral("available"));
  EXPECT_FALSE(row->listed);
  EXPECT_FALSE(row->negotiable);
  EXPECT_FALSE(row->featuredUntil);
  EXPECT_EQ(row->engineNo, QStringLiteral("1NZ-998877"));
  for (const char *empty : {"branch_id", "registration_no", "color", "accident_note", "floor_price_paisa",
                            "acquisition_cost_paisa", "year_reg"}) {
    // A value not given is stored as NULL, so an unknown price or year cannot be mistaken for
    // zero.
    EXPECT_TRUE(column(QStringLiteral("vehicle_units"), id, QString::fromLatin1(empty)).isNull()) << empty;
  }
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), id, QStringLiteral("created_at")),
            SqlValue(QStringLiteral("2025-03-04T05:06:07.089Z")));

  // A unit bought from a seller says so.
  fields.acquiredVia = QStringLiteral("trade_in");
  // The same fields object is used again, so only these values differ from the first create. The
  // branch and floor price now have values and must therefore appear in the payload.
  fields.branchId = QStringLiteral("brn_1");
  fields.floorPricePaisa = 240000000;
  const QString traded = units->enqueueCreate(*outbox, fields);
  const Json tradedFields = queued().at(1).payload["fields"];
  EXPECT_EQ(tradedFields["acquired_via"], "trade_in");
  EXPECT_EQ(tradedFields["branch_id"], "brn_1");
  EXPECT_EQ(tradedFields["floor_price_paisa"], 240000000);
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), traded, QStringLiteral("acquired_via")),
            SqlValue(QStringLiteral("trade_in")));
}

TEST_F(VehicleUnitsRepositoryTest, EditQueuesAndWritesOnlyWhatChanged) {
  storeUnit(QStringLiteral("veh_1"));
  // The table holds a single unit, so no WHERE is needed. The featured time gives the first case
  // something to clear, and the colour is never edited, so the last check can prove it survived.
  db().execute(QStringLiteral("UPDATE vehicle_units SET color = 'white', featured_until = '2025-04-01T00:00:00.000Z'"));

  // An edit with no field set answers false and queues nothing, so the outbox does not fill with
  // empty updates.
  EXPECT_FALSE(units->enqueueUpdate(*outbox, QStringLiteral("veh_1"), {}));
  EXPECT_TRUE(queued().isEmpty());

  struct Case {
    const char *name;
    VehicleUnitUpdateFields fields;
    Json sent;
    QList<std::pair<const char *, SqlValue>> stored;
  };
  // An unset featured time means it was not given, so clearing needs its own flag. It is sent as
  // null and stored as NULL.
  VehicleUnitUpdateFields clear;
  clear.clearFeaturedUntil = true;
  VehicleUnitUpdateFields feature;
  // 12:00:00.750 in Dhaka: sent as whole seconds, stored as the same second in UTC.
  feature.featuredUntil = QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0, 750), QTimeZone(6 * 3600));
  VehicleUnitUpdateFields several;
  several.negotiable = false;
  several.pricePaisa = 199900000;
  several.regStatus = QStringLiteral("registered");
  // 12:00 at +06:00 is 06:00 UTC, or 1748757600 in Unix seconds, and both forms drop the 750
  // milliseconds. The last edit is filled in with negotiable first, while its payload begins with
  // reg_status.
  const QList<Case> cases = {
      {"clearing the featured time", clear, {{"featured_until", nullptr}}, {{"featured_until", SqlValue()}}},
      {"a featured time",
       feature,
       {{"featured_until", 1748757600}},
       {{"featured_until", SqlValue(QStringLiteral("2025-06-01T06:00:00.000Z"))}}},
      {"fields in their fixed order",
       several,
       {{"reg_status", "registered"}, {"price_paisa", 199900000}, {"negotiable", false}},
       {{"negotiable", SqlValue(0)}, {"price_paisa", SqlValue(199900000)}, {"reg_status", SqlValue("registered")}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without this step updated_at would be the same in each case, and an edit that failed to
    // renew it could go unnoticed.
    clock.advance(std::chrono::seconds(1));
    // Nothing is sent between cases, so the queue keeps growing and each edit is measured against
    // the count before it.
    const qsizetype before = queued().size();
    EXPECT_TRUE(units->enqueueUpdate(*outbox, QStringLiteral("veh_1"), c.fields));
    const QList<QueuedRow> rows = queued();
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_EQ(rows.last().kind, QStringLiteral("vehicle_unit.update"));
    // The whole payload is compared, so sending a field that was not edited would fail here.
    EXPECT_EQ(rows.last().payload, (Json{{"vehicle_unit_id", "veh_1"}, {"fields", c.sent}}));
    for (const auto &[name, value] : c.stored) {
      EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_1"), QString::fromLatin1(name)), value) << name;
    }
    EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_1"), QStringLiteral("updated_at")),
              SqlValue(isoUtcNow(clock)));
  }
  // Nothing not given was touched.
  EXPECT_EQ(column(QStringLiteral("vehicle_units"), QStringLiteral("veh_1"), QStringLiteral("color")), SqlValue("white"));
}

// Switches are not merged: on, off and on again leave three rows in the order they were made. The
// middle one shows that false is sent as a value and not left out, and the stored unit ends with
// the last switch.
TEST_F(VehicleUnitsRepositoryTest, ListingSwitchQueuesTheFlagAndStoresIt) {
  storeUnit(QStringLiteral("veh_1"));
  units->enqueueSetListed(*outbox, QStringLiteral("veh_1"), true);
  units->enqueueSetListed(*outbox, QStringLiteral("veh_1"), false);
  units->enqueueSetListed(*outbox, QStringLiteral("veh_1"), true);
  const QList<QueuedRow> rows = queued();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.at(1).kind, QStringLiteral("vehicle_unit.set_listed"));
  EXPECT_EQ(rows.at(1).payload, (Json{{"vehicle_unit_id", "veh_1"}, {"fields", {{"listed", false}}}}));
  EXPECT_TRUE(units->findById(QStringLiteral("veh_1"))->listed);
}

}  // namespace vehicle_units_test
}  // namespace tavro::test::vehicle_support
