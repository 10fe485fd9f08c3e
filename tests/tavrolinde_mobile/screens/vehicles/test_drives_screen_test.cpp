// The test drives page over a real mirror and a loopback server: the Upcoming tab's rows and order, the
// buttons each status offers, confirm, counter-propose and the other moves as outbox rows, the propose
// sheet's checks and its new drive, the refresh that stores every status, and what rows show without their
// unit or lead.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_pipeline_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace test_drives_screen_test {

// Times in the tests are set as offsets from this instant, which is noon on 14 December in Dhaka
// (06:00 UTC plus six hours). The calendar limits in the counter-propose test are whole days
// counted from the same date, so moving it means moving those expected dates too.
const QDateTime kNow(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);

// Returns the ids of the drive rows on show, in the order the rig lists them, so callers can check
// filtering and sorting in one comparison. The search text ends in "tdb", which leaves out the
// buttons: their names carry a word such as "confirm" before the id. The prefix
// "vehicle-test-drive-" is 19 characters long, so mid(19) turns "vehicle-test-drive-tdb_late" into
// "tdb_late". Stored drives need ids starting with "tdb" to be counted here.
QStringList rowIds(PipelineRig &rig) {
  QStringList ids;
  for (QWidget *row : rig.visibleNamed<QWidget>(QStringLiteral("vehicle-test-drive-tdb"))) ids.append(row->objectName().mid(19));
  return ids;
}

// Takes the options by value and passes them through pipelineUser() with the port refused, so what
// these tests see on the page comes from rows they stored or changes they queued, not from a
// server answer.
VehicleRigOptions offline(VehicleRigOptions options = {}) {
  options.refusedPort = true;
  return pipelineUser(options);
}

// The rows are stored in neither time order nor expected order, so the result can't come from
// insertion order. Sorted by time they fall at minus two days, plus one hour and plus three days.
// The overdue request stays in Upcoming because status, not the clock, picks the tab.
TEST(VehicleTestDrives, UpcomingHoldsRequestedAndConfirmedSoonestFirstPastOnesToo) {
  PipelineRig rig(offline());
  rig.storeDrive(serverDrive(QStringLiteral("tdb_late"), "confirmed", kNow.addDays(3)));
  rig.storeDrive(serverDrive(QStringLiteral("tdb_past"), "requested", kNow.addDays(-2)));
  rig.storeDrive(serverDrive(QStringLiteral("tdb_soon"), "requested", kNow.addSecs(3600)));
  // Its time lies between the past and the soon drive, so if the status filter let it through it
  // would appear as the second Upcoming row and break the comparison below.
  rig.storeDrive(serverDrive(QStringLiteral("tdb_done"), "done", kNow.addDays(-1)));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  EXPECT_EQ(rowIds(rig), (QStringList{"tdb_past", "tdb_soon", "tdb_late"}));
  rig.click(QStringLiteral("vehicle-test-drive-tab-done"));
  ASSERT_TRUE(rig.drivesIdle());
  EXPECT_EQ(rig.drivesScreen->body()->objectName(), QStringLiteral("vehicle-test-drive-body-done"));
  EXPECT_EQ(rowIds(rig), (QStringList{"tdb_done"}));
  rig.click(QStringLiteral("vehicle-test-drive-tab-cancelled"));
  ASSERT_TRUE(rig.drivesIdle());
  // No cancelled drive was stored, so this tab has to show its empty notice rather than a blank
  // body.
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-test-drive-empty")));
}

TEST(VehicleTestDrives, EachStatusOffersItsButtonsAndOnlyToThoseWhoManageCustomers) {
  // Each status with the buttons a manager should see. The button lists follow the order of the
  // prefixes array below, because the lists are compared in order and not as sets. The last entry
  // is a status the page doesn't know.
  const struct {
    const char *status;
    QStringList buttons;
  } cases[] = {{"requested", {"confirm", "counter", "cancel"}},
               {"confirmed", {"counter", "done", "noshow", "cancel"}},
               {"done", {}},
               {"no_show", {}},
               {"cancelled", {}},
               {"x", {}}};
  // Every button is looked for on every row, so a button that should be absent is caught as well
  // as one that is missing. A new move needs its prefix here, or the test won't notice it.
  const char *prefixes[] = {"confirm", "counter", "done", "noshow", "cancel"};
  for (const bool manager : {true, false}) {
    VehicleRigOptions options = offline();
    if (!manager) {
      // Assigned after offline() has returned, so these values win over whatever pipelineUser()
      // put in the options.
      options.role = QStringLiteral("cashier");
      options.permissions = QStringList{QStringLiteral("inventory.manage")};
    }
    PipelineRig rig(options);
    for (const auto &c : cases) rig.storeDrive(serverDrive(QStringLiteral("tdb_") + QString::fromLatin1(c.status), c.status, kNow));
    rig.openDrives();
    ASSERT_TRUE(rig.drivesIdle());
    // The button for a new drive follows the same permission as the buttons on the rows.
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-test-drive-fab-new")) != nullptr, manager);
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.status) + (manager ? " manager" : " cashier"));
      const QString id = QStringLiteral("tdb_") + QString::fromLatin1(c.status);
      // Requested and confirmed share the Upcoming tab, while the other known statuses have a tab
      // named after themselves, so "no_show" opens "vehicle-test-drive-tab-no_show".
      const QString tab = QString::fromLatin1(c.status) == QLatin1String("requested") || QString::fromLatin1(c.status) == QLatin1String("confirmed")
                              ? QStringLiteral("upcoming")
                              : QString::fromLatin1(c.status);
      // An unknown status has no tab to click, so its row can't be reached through the page. The
      // function that lists the moves is asked directly instead, and must offer none.
      if (tab == QLatin1String("x")) {
        EXPECT_TRUE(vehicleTestDriveMoves(QStringLiteral("x")).isEmpty());
        continue;
      }
      rig.click(QStringLiteral("vehicle-test-drive-tab-") + tab);
      ASSERT_TRUE(rig.drivesIdle());
      QWidget *row = rig.visible(QStringLiteral("vehicle-test-drive-") + id);
      ASSERT_TRUE(row);
      QStringList shown;
      for (const char *prefix : prefixes) {
        if (rig.visible(QStringLiteral("vehicle-test-drive-%1-%2").arg(QString::fromLatin1(prefix), id))) shown.append(QString::fromLatin1(prefix));
      }
      // For the cashier the expected list is empty for every status, yet the row itself was found
      // above: lacking the permission hides the moves, not the drives.
      EXPECT_EQ(shown, manager ? c.buttons : QStringList());
      // The expected text comes from the shared label function, so this checks that badge and
      // function agree. The wording itself is pinned in other tests, for example "Confirmed" after
      // a confirm.
      EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-badge"), vehicleTestDriveStatusLabel(QString::fromLatin1(c.status), false));
    }
  }
}

TEST(VehicleTestDrives, ConfirmAndTheOtherMovesQueueTheStatusAndRedraw) {
  PipelineRig rig(offline());
  rig.storeDrive(serverDrive(QStringLiteral("tdb_1"), "requested", kNow.addDays(1)));
  rig.storeDrive(serverDrive(QStringLiteral("tdb_2"), "confirmed", kNow.addDays(2)));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  rig.click(QStringLiteral("vehicle-test-drive-confirm-tdb_1"));
  rig.settle();
  // One click makes exactly one outbox row, which stays queued while the port refuses connections.
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().constFirst().first, QStringLiteral("test_drive.update"));
  // Comparing the dumped text checks the whole payload, so an extra field sent along with the
  // status would fail here.
  EXPECT_EQ(rig.queued().constFirst().second.dump(), (Json{{"test_drive_id", "tdb_1"}, {"fields", {{"status", "confirmed"}}}}).dump());
  // The badge changes with no server answer, which shows that the local row was updated as well as
  // the outbox. The done button on the next line is one that a requested drive doesn't have, so
  // the row's buttons were redrawn too.
  EXPECT_EQ(rig.lineOf(rig.visible(QStringLiteral("vehicle-test-drive-tdb_1")), "vehicle-test-drive-badge"), QStringLiteral("Confirmed"));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-test-drive-done-tdb_1")));
  rig.click(QStringLiteral("vehicle-test-drive-noshow-tdb_2"));
  rig.settle();
  EXPECT_EQ(rig.queued().constLast().second.dump(), (Json{{"test_drive_id", "tdb_2"}, {"fields", {{"status", "no_show"}}}}).dump());
  // A no-show is neither requested nor confirmed, so tdb_2 leaves Upcoming at once and the drive
  // just confirmed remains.
  EXPECT_EQ(rowIds(rig), (QStringList{"tdb_1"}));
}

TEST(VehicleTestDrives, CounterProposingSendsOnlyTheNewTimeAndKeepsTheStatus) {
  PipelineRig rig(offline());
  rig.storeDrive(serverDrive(QStringLiteral("tdb_1"), "requested", kNow.addDays(1)));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  // The counter button opens two dialogs in turn, a calendar and then a time picker. Nothing is
  // queued until the second one is accepted.
  rig.click(QStringLiteral("vehicle-test-drive-counter-tdb_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
  auto *calendar = rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
  // The calendar opens on the 14th, the date of kNow, and not on the 15th, when the drive is
  // booked. Its range runs from one day before to 90 days after: 17 days left in December, 31 in
  // January, 28 in February and 14 in March.
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 14));
  EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 13));
  EXPECT_EQ(calendar->maximumDate(), QDate(2027, 3, 14));
  calendar->setSelectedDate(QDate(2027, 1, 5));
  rig.click(QStringLiteral("date-filter-ok"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("time-picker-period")) != nullptr; }));
  rig.visible<QSpinBox>(QStringLiteral("time-picker-hour"))->setValue(10);
  rig.visible<QSpinBox>(QStringLiteral("time-picker-minute"))->setValue(30);
  // Index 0 is the morning half of the day. With the other half the time would be 22:30 in Dhaka
  // and the seconds expected below would be twelve hours off.
  rig.visible<QComboBox>(QStringLiteral("time-picker-period"))->setCurrentIndex(0);
  rig.click(QStringLiteral("time-picker-ok"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 1; }));
  // 10:30 in Dhaka is 04:30 UTC.
  const qint64 seconds = QDateTime(QDate(2027, 1, 5), QTime(4, 30), Qt::UTC).toSecsSinceEpoch();
  // The payload has scheduled_at and no status, so a counter-proposal can't confirm or reset a
  // drive by accident. The badge checked below stays at Requested for the same reason.
  EXPECT_EQ(rig.queued().constFirst().second.dump(), (Json{{"test_drive_id", "tdb_1"}, {"fields", {{"scheduled_at", seconds}}}}).dump());
  rig.settle();
  QWidget *row = rig.visible(QStringLiteral("vehicle-test-drive-tdb_1"));
  EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-badge"), QStringLiteral("Requested"));
  EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-time"), formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), QLocale(QStringLiteral("en_US"))));
}

TEST(VehicleTestDrives, TheProposeSheetChecksInOrderAndTheNewDriveShowsAtOnce) {
  PipelineRig rig(offline());
  rig.storeUnit(QStringLiteral("veh_1"), Json{{"vin_chassis", "NZT260-7012211"}});
  // The lead is lost and is still expected in the picker, so the list isn't narrowed by lead
  // status.
  rig.storeLead(serverLead(QStringLiteral("vld_1"), "lost", 1, Json{{"name", "Nusrat Jahan"}, {"phone", "01911000333"}}));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  // Walks the sheet from empty to submitted. A failed ASSERT in here leaves only the lambda, not
  // the test, so the callers check the queue size afterwards before reading from it.
  const auto propose = [&](bool withNote) {
    // The second call starts with one row already queued, so the check for rejected submits
    // compares with this count and not with zero.
    const qsizetype before = rig.queued().size();
    rig.click(QStringLiteral("vehicle-test-drive-fab-new"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-test-drive-submit")) != nullptr; }));
    // Submitting an empty sheet reports the lead first. Each choice made below uncovers the next
    // complaint: unit, then date and time. It also shows that a picker holding a single entry
    // doesn't select it by itself.
    rig.click(QStringLiteral("vehicle-test-drive-submit"));
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-test-drive-error")), QStringLiteral("Select a lead"));
    auto *leads = rig.visible<QComboBox>(QStringLiteral("vehicle-test-drive-lead-picker"));
    ASSERT_EQ(leads->count(), 1);
    EXPECT_EQ(leads->itemText(0), QStringLiteral("Nusrat Jahan · 01911000333"));
    leads->setCurrentIndex(0);
    rig.click(QStringLiteral("vehicle-test-drive-submit"));
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-test-drive-error")), QStringLiteral("Select a unit"));
    auto *units = rig.visible<QComboBox>(QStringLiteral("vehicle-test-drive-unit-picker"));
    ASSERT_EQ(units->count(), 1);
    EXPECT_EQ(units->itemText(0), QStringLiteral("NZT260-7012211"));
    units->setCurrentIndex(0);
    rig.click(QStringLiteral("vehicle-test-drive-submit"));
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-test-drive-error")), QStringLiteral("Pick a date and time"));
    // Three rejected submits must have left the outbox as it was.
    EXPECT_EQ(rig.queued().size(), before);
    // Sets the time on the sheet directly, without going through the calendar and time dialogs.
    // The 15:00 given here is expected in the payload as 09:00 UTC, which is Dhaka time less six
    // hours.
    rig.visible<VehicleProposeTestDriveSheet>(QStringLiteral("vehicle-test-drive-propose-sheet"))->setMoment(QDateTime(QDate(2026, 12, 16), QTime(15, 0)));
    // The spaces around the text are deliberate: the last check of the test expects the note
    // trimmed to "Bring the papers".
    if (withNote) rig.visible<QPlainTextEdit>(QStringLiteral("vehicle-test-drive-note"))->setPlainText(QStringLiteral("  Bring the papers "));
    rig.click(QStringLiteral("vehicle-test-drive-submit"));
    // The submit button disappearing is the sign that the sheet accepted the input and closed.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-test-drive-submit")) == nullptr; }));
    rig.settle();
  };
  propose(false);
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().constFirst().first, QStringLiteral("test_drive.create"));
  const Json first = rig.queued().constFirst().second;
  const qint64 at = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
  // No note was typed, so the fields must have no note key at all, not an empty one.
  EXPECT_EQ(first.at("fields").dump(), (Json{{"vehicle_lead_id", "vld_1"}, {"vehicle_unit_id", "veh_1"}, {"scheduled_at", at}}).dump());
  // The id is read from the queued payload because the test can't know it beforehand. Finding a
  // row under that id proves that the local drive and the outbox entry share it.
  const QString id = QString::fromStdString(first.value("test_drive_id", ""));
  QWidget *row = rig.visible(QStringLiteral("vehicle-test-drive-") + id);
  ASSERT_TRUE(row);
  EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-badge"), QStringLiteral("Requested"));
  EXPECT_EQ(row->findChild<LineCappedLabel *>(QStringLiteral("vehicle-test-drive-unit"))->text(), QStringLiteral("NZT260-7012211"));
  EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-lead"), QStringLiteral("Nusrat Jahan · 01911000333"));
  propose(true);
  ASSERT_EQ(rig.queued().size(), 2);
  EXPECT_EQ(rig.queued().constLast().second.at("fields").value("note", ""), "Bring the papers");
}

// Opened straight after signing in: the leads come from the server whether or not the Leads page was opened,
// and the units are the cars a buyer can still drive, named by their model (a car sold since is not offered).
TEST(VehicleTestDrives, TheProposeSheetOffersTheServersLeadsAndOnlyCarsStillForSale) {
  // Uses the reachable server, since the pickers have to be filled from its answers.
  PipelineRig rig(pipelineUser());
  rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio G"));
  // The mirror starts out with this car and no word of a sale, while the server's list below calls
  // it sold. The picker must follow the server once the answer is in.
  rig.storeUnit(QStringLiteral("veh_sold"), Json{{"vin_chassis", "NZT260-7012211"}});
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("vld_"), 2)));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"),
                   dataAnswer(Json{{"items", Json::array({serverUnit(QStringLiteral("veh_sold"), 2, Json{{"vin_chassis", "NZT260-7012211"}, {"status", "sold"}}),
                                                          serverUnit(QStringLiteral("veh_axio"), 3, Json{{"product_id", "prd_axio"}, {"vin_chassis", "NZE161-3012345"}, {"year_mfg", 2018}}),
                                                          serverUnit(QStringLiteral("veh_demo_unknown"), 4, Json{{"vin_chassis", nullptr}})})}}));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  rig.click(QStringLiteral("vehicle-test-drive-fab-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-test-drive-submit")) != nullptr; }));
  auto *leads = rig.visible<QComboBox>(QStringLiteral("vehicle-test-drive-lead-picker"));
  auto *units = rig.visible<QComboBox>(QStringLiteral("vehicle-test-drive-unit-picker"));
  // The unit count of 2 also tells the cases apart: the mirror begins with one car, and keeping
  // the sold one beside the two that arrive would make 3. The counts are streamed out to show
  // which list fell short if the wait runs out.
  ASSERT_TRUE(rig.settleUntil([&] { return leads->count() == 2 && units->count() == 2; }))
      << leads->count() << " leads, " << units->count() << " units";
  EXPECT_EQ(leads->itemText(0), QStringLiteral("Shahidul Alam · 01712345678"));
  EXPECT_EQ(units->itemText(0), QStringLiteral("Toyota Axio G · 2018 · NZE161-3012345"));
  // This unit has neither a chassis number nor a product, so a fixed phrase stands in for its
  // title and the id stays hidden.
  EXPECT_EQ(units->itemText(1), QStringLiteral("Vehicle without a model or VIN"));
  // The entries carry the unit id as their data, and findData() returns -1 when no entry matches.
  EXPECT_EQ(units->findData(QStringLiteral("veh_sold")), -1) << "sold on the server";

  // Safe to pick by index now that both lists have arrived. The ids checked at the end show that
  // each entry maps to its own record, not just to its text.
  leads->setCurrentIndex(0);
  units->setCurrentIndex(0);
  rig.visible<VehicleProposeTestDriveSheet>(QStringLiteral("vehicle-test-drive-propose-sheet"))->setMoment(QDateTime(QDate(2026, 12, 16), QTime(15, 0)));
  rig.click(QStringLiteral("vehicle-test-drive-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.queued().isEmpty(); })) << rig.labelText(QStringLiteral("vehicle-test-drive-error")).toStdString();
  const Json fields = rig.queued().constFirst().second.at("fields");
  EXPECT_EQ(fields.value("vehicle_lead_id", ""), "vld_1");
  EXPECT_EQ(fields.value("vehicle_unit_id", ""), "veh_axio");
}

TEST(VehicleTestDrives, TheUpcomingRefreshSendsNoStatusAndStoresEveryStatus) {
  PipelineRig rig;
  rig.server.route(QStringLiteral("GET"), kDrivesPath,
                   dataAnswer(Json{{"items", Json::array({serverDrive(QStringLiteral("tdb_up"), "requested", kNow.addDays(1)),
                                                          serverDrive(QStringLiteral("tdb_gone"), "cancelled", kNow.addDays(-1),
                                                                      Json{{"vehicle_unit_id", "veh_unknown"}, {"vehicle_lead_id", "vld_unknown"}})})}}));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  ASSERT_EQ(rig.requestsTo(QStringLiteral("GET"), kDrivesPath), 1);
  // Leaving out the status is what brings back the cancelled drive along with the requested one.
  EXPECT_FALSE(rig.lastRequest(QStringLiteral("GET"), kDrivesPath).query.hasQueryItem(QStringLiteral("status")));
  EXPECT_EQ(rowIds(rig), (QStringList{"tdb_up"}));
  // The cancelled drive is hidden from Upcoming but has been stored, as the direct read of the
  // mirror shows.
  EXPECT_EQ(rig.drives()->listByStatus(QStringLiteral("cancelled")).size(), 1);
  // The cancelled tab asks for its status and already holds the row; with its unit known neither here nor
  // to the server it says so, never its id, and shows no lead line.
  rig.server.route(QStringLiteral("GET"), kDrivesPath, refusedAnswer(500, "server_error", "Boom"));
  // The route now answers with an error, so the row found below can come only from what the first
  // refresh stored.
  rig.click(QStringLiteral("vehicle-test-drive-tab-cancelled"));
  ASSERT_TRUE(rig.drivesIdle());
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kDrivesPath).query.queryItemValue(QStringLiteral("status")), QStringLiteral("cancelled"));
  QWidget *row = rig.visible(QStringLiteral("vehicle-test-drive-tdb_gone"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->findChild<LineCappedLabel *>(QStringLiteral("vehicle-test-drive-unit"))->text(), QStringLiteral("Unknown vehicle"));
  EXPECT_EQ(rig.lineOf(row, "vehicle-test-drive-lead"), QStringLiteral("<none>"));
  // The failed refresh said nothing.
  EXPECT_EQ(rig.snackText(), QString());
}

// The page opened before the stock list was ever read: the drives' units are fetched into the mirror and
// each row is titled by model and chassis; until they arrive it says the vehicle is loading, never its id.
TEST(VehicleTestDrives, OnFirstOpenTheTitleWaitsForTheVehiclesNameNeverShowingItsId) {
  // A new rig for each language keeps the mirror empty of the unit, so both runs go through the
  // loading stage.
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    PipelineRig rig;
    // The model name is already known locally. What the title waits for is the unit, which links
    // the drive to this product.
    rig.addProduct(QStringLiteral("prd_fz"), QStringLiteral("Yamaha FZS V3"));
    rig.server.route(QStringLiteral("GET"), kDrivesPath,
                     dataAnswer(Json{{"items", Json::array({serverDrive(QStringLiteral("tdb_fz"), "requested", kNow.addDays(1),
                                                                        Json{{"vehicle_unit_id", "veh_demo_fz"}})})}}));
    // The unit is on the list's second page.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"), [](const test::LoopbackHttpRequest &request) {
      // The answer depends on the cursor: without one the server gives another car and "p2" as the
      // next page. A fetch that stopped after one page would leave the title waiting.
      if (request.query.queryItemValue(QStringLiteral("cursor")) == QLatin1String("p2")) {
        return dataAnswer(Json{{"items", Json::array({serverUnit(QStringLiteral("veh_demo_fz"), 3,
                                                                 Json{{"product_id", "prd_fz"}, {"vin_chassis", "ME1RG0744K0012345"}, {"vehicle_class", "motorbike"}})})}});
      }
      return dataAnswer(Json{{"items", Json::array({serverUnit(QStringLiteral("veh_other"), 2)})}, {"next_cursor", "p2"}});
    });
    // Makes sure that the title seen later comes from the fetch and not from a unit that was
    // already there.
    ASSERT_FALSE(rig.units()->findById(QStringLiteral("veh_demo_fz")));
    rig.openDrives(bengali);
    QStringList titles;
    // The condition also records what it sees: each poll adds the row's title when it differs from
    // the last one. A usual run gives two entries, the loading text and then the model name.
    ASSERT_TRUE(rig.settleUntil([&] {
      if (QWidget *row = rig.visible(QStringLiteral("vehicle-test-drive-tdb_fz"))) {
        const QString title = row->findChild<LineCappedLabel *>(QStringLiteral("vehicle-test-drive-unit"))->text();
        if (titles.isEmpty() || titles.last() != title) titles.append(title);
      }
      return !titles.isEmpty() && titles.last().startsWith(QStringLiteral("Yamaha"));
    })) << titles.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral("Yamaha FZS V3 · ME1RG0744K0012345"));
    for (const QString &title : titles) EXPECT_FALSE(title.contains(QStringLiteral("veh_"))) << title.toStdString();
    // The loading text may come and go between two polls, so it is checked only when more than one
    // title was caught.
    if (titles.size() > 1) {
      EXPECT_EQ(titles.first(), bengali ? QStringLiteral("গাড়ির তথ্য আসছে…") : QStringLiteral("Loading vehicle…"));
    }
    EXPECT_TRUE(rig.units()->findById(QStringLiteral("veh_demo_fz"))) << "kept in the mirror";
    // One request for each page, so redrawing the row doesn't start the fetch again.
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units")), 2);
  }
}

TEST(VehicleTestDrives, AFetchedDriveWaitsForTheQueuedChangeAndAFailingWriteSaysSo) {
  PipelineRig rig;
  rig.server.route(QStringLiteral("GET"), kDrivesPath, dataAnswer(Json{{"items", Json::array({serverDrive(QStringLiteral("tdb_1"), "requested", kNow.addDays(1))})}}));
  rig.openDrives();
  ASSERT_TRUE(rig.drivesIdle());
  rig.click(QStringLiteral("vehicle-test-drive-confirm-tdb_1"));
  rig.settle();
  rig.click(QStringLiteral("vehicle-test-drive-refresh"));
  // Waits for the second request and for the body to stop loading, so the badge is read after the
  // answer has been handled. The server still says "requested", and the queued confirm must win
  // over it.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), kDrivesPath) == 2 && !rig.drivesScreen->body()->isLoading(); }));
  EXPECT_EQ(rig.lineOf(rig.visible(QStringLiteral("vehicle-test-drive-tdb_1")), "vehicle-test-drive-badge"), QStringLiteral("Confirmed"));

  // From here on SQLite aborts any UPDATE of a drive, while reads and other tables work as before.
  // The trigger fires on UPDATE alone, so a store that wrote with INSERT OR REPLACE would slip
  // past it.
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_drive BEFORE UPDATE ON test_drive_bookings BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  rig.click(QStringLiteral("vehicle-test-drive-cancel-tdb_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  // The single row is the earlier confirm. The cancel whose local write failed must not be queued,
  // or the server would hear of a change that the page doesn't show.
  EXPECT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.lineOf(rig.visible(QStringLiteral("vehicle-test-drive-tdb_1")), "vehicle-test-drive-badge"), QStringLiteral("Confirmed"));
}

TEST(VehicleTestDrives, OutsideTheMotorsVerticalOnlyTheNoticeShows) {
  VehicleRigOptions options = pipelineUser();
  // The user is otherwise the one pipelineUser() sets up, so the missing tabs and button come from
  // the business vertical and not from a lack of permission.
  options.vertical = BusinessVertical::virarozi;
  PipelineRig rig(options);
  rig.openDrives();
  // Gives a request time to go out, so the count of zero at the end means something.
  rig.settle();
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-test-drives-not-motors")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-test-drive-tabs")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-test-drive-fab-new")));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kDrivesPath), 0);
}

}  // namespace test_drives_screen_test
}  // namespace tavro::vehicles_test
