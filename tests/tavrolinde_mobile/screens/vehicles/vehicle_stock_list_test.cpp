// How the stock list pages: server pages written through to the mirror and read back, the mirror's own pages
// when the server fails or cannot be reached, cursors kept to their source, first pages asked for during a
// load, units created here ahead of the server's first page, and the sort.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list_p.h"

#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_stock_list_test {

// Runs a VehicleStockList against a loopback server and a real mirror, and checks which units it
// shows, in what order and from which source. A test queues the server's answers, asks for a page,
// waits for idle() and then compares ids through idsOf and numbered. Later requests depend on
// earlier ones, as the source of the last page decides whether a cursor may be sent, so the order
// of answers and calls in a test matters. The last two tests need no rig and check the sort and
// the days in stock as plain functions.
const QString kUnits = QStringLiteral("/api/vehicles/units");

QStringList idsOf(const QList<VehicleUnitRow> &rows) {
  QStringList ids;
  for (const VehicleUnitRow &row : rows) ids.append(row.id);
  return ids;
}

// Both ends are included: numbered("u", 1, 3) gives u1, u2, u3.
QStringList numbered(const QString &prefix, int from, int to) {
  QStringList ids;
  for (int i = from; i <= to; ++i) ids.append(prefix + QString::number(i));
  return ids;
}

class StockListRig : public VehicleRig {
 public:
  using VehicleRig::VehicleRig;
  // `count` units in the mirror only, "loc1" the newest.
  void storeLocal(int count) {
    // The second argument grows with i and makes a unit older, so loc1 comes first when the mirror
    // lists by time.
    for (int i = 1; i <= count; ++i) units()->upsert(VehicleUnitDto::fromJson(serverUnit(QStringLiteral("loc") + QString::number(i), 100 + i)));
  }
  // Waits for both flags to clear, so the checks that follow do not read a list halfway through a
  // load.
  bool idle(VehicleStockList &list) { return settleAdvancing([&] { return !list.isInFlight() && !list.isLoading(); }); }
};

TEST(VehicleStockList, AServerPageIsWrittenThroughAndReadBackInTheServersOrder) {
  StockListRig rig;
  rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio X 2018"));
  Json page = unitPage(QStringLiteral("u"), 30, "c30");
  // The server's order is not the mirror's (by time): the list keeps the server's.
  std::swap(page["items"][0], page["items"][5]);
  // Index 2 is u3, the unit through which the product's name has to be found.
  page["items"][2]["product_id"] = "prd_axio";
  page["items"].push_back(Json{{"id", ""}, {"status", "available"}});
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(page));
  VehicleStockList list(*rig.container);
  list.requestFirstPage();
  ASSERT_TRUE(rig.idle(list));
  QStringList expected = numbered(QStringLiteral("u"), 1, 30);
  // The same swap as in the answer: u6 comes first and u1 sixth.
  expected.swapItemsAt(0, 5);
  EXPECT_EQ(idsOf(list.units()), expected);
  EXPECT_TRUE(list.hasMore());
  EXPECT_EQ(list.cursorSource(), VehicleStockList::Source::server);
  for (const QString &id : expected) EXPECT_TRUE(rig.units()->findById(id)) << id.toStdString();
  // The answer carried 31 items, but the last one pushed is not stored. The limit of 100 leaves
  // room for it, so 30 is the mirror's true count and not a cut-off page.
  EXPECT_EQ(rig.units()->listUnits(100).rows.size(), 30);
  EXPECT_EQ(list.productNames().value(QStringLiteral("prd_axio")), QStringLiteral("Toyota Axio X 2018"));
  const QUrlQuery query = rig.lastRequest(QStringLiteral("GET"), kUnits).query;
  EXPECT_EQ(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("30"));
  // A first page has no cursor to continue from, so the request must not carry one.
  EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cursor")));
}

TEST(VehicleStockList, AFailingOrUnreachableServerGivesTheMirrorsPagesSilently) {
  // Two ways to fail: a server that answers with an error, and a port that refuses the connection.
  // Both must end in the same list.
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused port" : "500");
    VehicleRigOptions options;
    options.refusedPort = refused;
    StockListRig rig(options);
    // A standing answer, because asking for the next page after a mirror page tries the server
    // again.
    rig.server.route(QStringLiteral("GET"), kUnits, refusedAnswer(500, "server_error", "Boom"));
    // One full page of 30 and a second of 5, enough to see the mirror's paging reach its end.
    rig.storeLocal(35);
    VehicleStockList list(*rig.container);
    list.requestFirstPage();
    ASSERT_TRUE(rig.idle(list));
    EXPECT_EQ(idsOf(list.units()), numbered(QStringLiteral("loc"), 1, 30));
    // The mirror's page counts as a success, so the user sees units and no error.
    EXPECT_FALSE(list.hasFailed());
    ASSERT_EQ(list.cursorSource(), VehicleStockList::Source::local);
    list.requestNextPage();
    ASSERT_TRUE(rig.idle(list));
    EXPECT_EQ(idsOf(list.units()), numbered(QStringLiteral("loc"), 1, 35));
    EXPECT_FALSE(list.hasMore());
  }
}

TEST(VehicleStockList, AfterServerPagesAFailureRestartsFromTheMirrorsFirstPage) {
  StockListRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("a"), 30, "c30")));
  // The last argument makes these units older than the first page's, so the mirror's newest 30 are
  // exactly a1 to a30.
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("b"), 30, "c60", 40)));
  rig.server.enqueue(QStringLiteral("GET"), kUnits, refusedAnswer(500, "server_error", "Boom"));
  VehicleStockList list(*rig.container);
  list.requestFirstPage();
  ASSERT_TRUE(rig.idle(list));
  list.requestNextPage();
  ASSERT_TRUE(rig.idle(list));
  ASSERT_EQ(list.units().size(), 60);
  list.requestNextPage();
  ASSERT_TRUE(rig.idle(list));
  // The failed request did continue from the server's second page. That cursor means nothing to
  // the mirror, which is why the list starts over there.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kUnits).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c60"));
  // The mirror's newest 30 of the 60 it holds, alone: the server's pages are not kept beside them.
  const QStringList ids = idsOf(list.units());
  EXPECT_EQ(ids, numbered(QStringLiteral("a"), 1, 30));
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 30);
  EXPECT_EQ(list.cursorSource(), VehicleStockList::Source::local);
}

TEST(VehicleStockList, AfterMirrorPagesTheServerStartsAgainFromItsFirstPage) {
  StockListRig rig;
  rig.storeLocal(40);
  rig.server.enqueue(QStringLiteral("GET"), kUnits, refusedAnswer(500, "server_error", "Boom"));
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("s"), 3)));
  VehicleStockList list(*rig.container);
  list.requestFirstPage();
  ASSERT_TRUE(rig.idle(list));
  ASSERT_EQ(list.cursorSource(), VehicleStockList::Source::local);
  list.requestNextPage();
  ASSERT_TRUE(rig.idle(list));
  // The mirror's cursor is not sent to the server; the request asks for a first page instead.
  EXPECT_FALSE(rig.lastRequest(QStringLiteral("GET"), kUnits).query.hasQueryItem(QStringLiteral("cursor")));
  // The server's three units replace the 30 from the mirror. Appending them would mix two orders
  // and could show a unit twice.
  EXPECT_EQ(idsOf(list.units()), numbered(QStringLiteral("s"), 1, 3));
  EXPECT_FALSE(list.hasMore());
}

TEST(VehicleStockList, AFilterChangeDuringAStalledLoadWinsAndTheStalledPageOnlyReachesTheMirror) {
  StockListRig rig;
  // Holds back the first answer so that the filter can change while its load is still running.
  const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
  Json mixed = unitPage(QStringLiteral("m"), 4);
  // m2 is sold, so it would not fit the new filter; finding it in the mirror later shows that the
  // late page was stored all the same.
  mixed["items"][1]["status"] = "sold";
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(mixed).heldBy(gate));
  Json available = unitPage(QStringLiteral("av"), 2);
  rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(available));
  VehicleStockList list(*rig.container);
  list.requestFirstPage();
  // The first request must have reached the server before the filter changes, or there would be no
  // stalled load to overtake.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 1; }));
  VehicleStockFilters filters;
  filters.status = QStringLiteral("available");
  list.setFilters(filters);
  list.requestNextPage();  // dropped: a load runs
  rig.settle();
  // The filter change is remembered but does not start a second load beside the first, so the
  // count stays at 1 until the gate opens.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUnits), 1);
  gate->release();
  // Both conditions are needed: the count reaches 2 as soon as the second request arrives, before
  // its answer has been applied.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kUnits) == 2 && !list.isInFlight(); }));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kUnits).query.queryItemValue(QStringLiteral("status")), QStringLiteral("available"));
  EXPECT_EQ(idsOf(list.units()), numbered(QStringLiteral("av"), 1, 2));
  EXPECT_TRUE(rig.units()->findById(QStringLiteral("m2")));
  EXPECT_EQ(rig.units()->findById(QStringLiteral("m2"))->status, QStringLiteral("sold"));
}

TEST(VehicleStockList, UnitsCreatedHereLeadTheServersFirstPageUntilSent) {
  StockListRig rig;
  VehicleUnitCreateFields fields;
  fields.productId = QStringLiteral("prd_1");
  fields.vinChassis = QStringLiteral("VIN-LOCAL");
  fields.yearMfg = 2021;
  // Stores the unit here and queues it in the outbox for sending; the id returned is the one the
  // server's copy carries later.
  const QString created = rig.units()->enqueueCreate(*rig.outbox(), fields);
  rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(unitPage(QStringLiteral("s"), 2)));
  VehicleStockList list(*rig.container);
  list.requestFirstPage();
  ASSERT_TRUE(rig.idle(list));
  // The server's answer does not include the new unit, so the list puts it in front for as long as
  // it waits in the outbox.
  EXPECT_EQ(idsOf(list.units()), (QStringList{created, QStringLiteral("s1"), QStringLiteral("s2")}));
  // A motorbike filter leaves the car out.
  VehicleStockFilters bikes;
  bikes.vehicleClass = QStringLiteral("motorbike");
  list.setFilters(bikes);
  ASSERT_TRUE(rig.idle(list));
  EXPECT_FALSE(idsOf(list.units()).contains(created));
  // Once the server has it (and sends it), it shows once.
  rig.database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  Json page = unitPage(QStringLiteral("s"), 2);
  // The server now sends the same id as its third item.
  page["items"].push_back(serverUnit(created, 0));
  rig.server.route(QStringLiteral("GET"), kUnits, dataAnswer(page));
  list.setFilters({});
  ASSERT_TRUE(rig.idle(list));
  // The unit has moved from first to third place: it is no longer put in front once sent, and
  // appears only where the server lists it.
  EXPECT_EQ(idsOf(list.units()), (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), created}));
}

TEST(VehicleStockList, SortingIsByCreationAndStableForEqualTimes) {
  const auto unit = [](const char *id, std::optional<qint64> ms) {
    VehicleUnitRow row;
    row.id = QString::fromLatin1(id);
    if (ms) row.createdAt = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    return row;
  };
  // a1 and a2 share a time and keep their loaded order in both directions, so newest is not simply
  // oldest reversed. A unit with no time counts as the earliest: first under oldest, last under
  // newest.
  const QList<VehicleUnitRow> loaded = {unit("b", 2000), unit("none", std::nullopt), unit("a1", 1000), unit("c", 3000), unit("a2", 1000)};
  EXPECT_EQ(idsOf(sortedVehicleUnits(loaded, VehicleUnitSortOrder::oldest)), (QStringList{"none", "a1", "a2", "b", "c"}));
  EXPECT_EQ(idsOf(sortedVehicleUnits(loaded, VehicleUnitSortOrder::newest)), (QStringList{"c", "b", "a1", "a2", "none"}));
}

TEST(VehicleStockList, DaysInStockAreWholeDaysAndOnlyForUnitsStillInStock) {
  // The current time is passed in, so the results do not depend on the day the test runs.
  const QDateTime now(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
  VehicleUnitRow unit;
  // 47 hours are one day and 23 hours, and the part day is dropped, giving 1. At 48 hours the
  // result becomes 2.
  unit.createdAt = now.addSecs(-47 * 3600);
  EXPECT_EQ(vehicleDaysInStock(unit, now), std::optional<qint64>(1));
  unit.createdAt = now.addSecs(-48 * 3600);
  EXPECT_EQ(vehicleDaysInStock(unit, now), std::optional<qint64>(2));
  // The creation time is still set here, so it is the status alone that removes the count.
  for (const char *status : {"sold", "returned"}) {
    unit.status = QString::fromLatin1(status);
    EXPECT_EQ(vehicleDaysInStock(unit, now), std::nullopt) << status;
  }
  // A booked unit is still in stock, so the empty result below comes from the missing creation
  // time.
  unit.status = QStringLiteral("booked");
  unit.createdAt.reset();
  EXPECT_EQ(vehicleDaysInStock(unit, now), std::nullopt);
}

}  // namespace vehicle_stock_list_test
}  // namespace tavro::vehicles_test
