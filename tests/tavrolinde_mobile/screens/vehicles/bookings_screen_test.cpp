// The bookings screen against a loopback server and a real mirror: the filter chips, the rows and their
// actions, the release under the manager PIN (outbox row, unit, reload, alerts), completing a sale through
// the sell sheet, and how pages, cursors and this device's unsent changes meet the server's answers.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace bookings_screen_test {

// kBookings is used both to set the loopback server's answers and to count what was asked of it.
// kAlerts is counted but given no answer in these tests, so they don't depend on what the alerts
// hold.
const QString kBookings = QStringLiteral("/api/vehicles/bookings");
const QString kAlerts = QStringLiteral("/api/vehicles/alerts");

// Builds one booking as the server would send it. Amounts are in paisa, so 240000000 is Tk
// 2,400,000 and 10000000 is Tk 100,000. The time counts back from a fixed 06:00 UTC, so hoursAgo =
// 1 gives 05:00 and a larger value gives an older booking. There is no hold_until; a test that
// needs one adds it.
Json serverBooking(const QString &id, const QString &unitId, const char *outcome = "pending", int hoursAgo = 1) {
  const QDateTime created = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).addSecs(-3600LL * hoursAgo);
  return Json{{"id", id.toStdString()},          {"vehicle_unit_id", unitId.toStdString()}, {"buyer_name", "Rafiqul Islam"},
              {"buyer_phone", "01711000111"},      {"agreed_price_paisa", 240000000},         {"deposit_paisa", 10000000},
              {"outcome", outcome},                {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
}

// Ids are the prefix plus 1 to count, and each booking is an hour older than the one before,
// starting at firstHour + 1. With the default, 30 items are 2 to 31 hours old; with firstHour 40
// they are 41 to 70, so the second page is wholly older than the first. Without a cursor the
// next_cursor key is left out altogether.
Json bookingPage(const QString &prefix, int count, std::optional<std::string> cursor = std::nullopt, int firstHour = 1) {
  Json items = Json::array();
  for (int i = 1; i <= count; ++i) items.push_back(serverBooking(prefix + QString::number(i), QStringLiteral("veh_x"), "pending", firstHour + i));
  Json data{{"items", items}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as which
// bookings are there.
QStringList idsOf(const QList<VehicleBookingRow> &rows) {
  QStringList ids;
  for (const VehicleBookingRow &row : rows) ids.append(row.id);
  return ids;
}

class BookingsRig : public SheetsRig {
 public:
  explicit BookingsRig(VehicleRigOptions options = withUser()) : SheetsRig(std::move(options)) {}
  // Static because it supplies the constructor's default argument, before any rig exists. A
  // release needs a signed-in user, whose id goes into the approval.
  static VehicleRigOptions withUser() {
    VehicleRigOptions options;
    options.userId = QStringLiteral("usr_1");
    return options;
  }
  VehicleBookingsScreen *open(bool bengali = false, Brightness brightness = Brightness::light) {
    screen = show([this](QWidget *parent) { return new VehicleBookingsScreen(*container, router.get(), parent); }, {}, bengali, brightness);
    return screen;
  }
  // Waits for the list's loads, not for the widgets: a row can turn up a little later, so tests
  // that touch one also wait for that row. Gives no success before open(), as screen is still
  // null.
  bool idle() {
    return settleAdvancing([this] { return screen && !screen->list()->isInFlight() && !screen->list()->isFirstLoad(); });
  }
  QWidget *row(const QString &id) const { return visible(QStringLiteral("vehicle-booking-row-") + id); }
  QString rowText(const QString &id, const char *line) const {
    QWidget *shown = row(id);
    if (!shown) return QStringLiteral("<no row>");
    if (auto *capped = shown->findChild<LineCappedLabel *>(QString::fromLatin1(line))) return capped->text();
    auto *label = shown->findChild<QLabel *>(QString::fromLatin1(line));
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Gives an empty string while the row or its badge is missing, so a wait on a badge text just
  // keeps polling when the rows are being rebuilt.
  QString badge(const QString &id) const {
    QWidget *shown = row(id);
    auto *found = shown ? shown->findChild<VehicleBookingBadge *>(QStringLiteral("vehicle-booking-badge")) : nullptr;
    return found ? found->text() : QString();
  }
  // Chooses a release entry of the row's menu and answers the PIN dialog (or cancels it).
  void releaseWith(const QString &id, const char *outcome, const QString &pin) {
    // A failed ASSERT here leaves this helper but not the test that called it, so callers check
    // the effect of the release themselves.
    QWidget *shown = row(id);
    ASSERT_TRUE(shown);
    // The entry is found by its object name and triggered directly, so the menu need not be opened
    // first.
    auto *action = shown->findChild<QAction *>(QStringLiteral("vehicle-booking-release-") + QString::fromLatin1(outcome));
    ASSERT_TRUE(action);
    action->trigger();
    ASSERT_TRUE(settleUntil([this] { return visible<QLineEdit>(QStringLiteral("vehicle-booking-release-pin")) != nullptr; }));
    // An empty PIN stands for cancelling: Escape goes to the PIN field and nothing is typed or
    // confirmed.
    if (pin.isEmpty()) {
      QTest::keyClick(visible<QLineEdit>(QStringLiteral("vehicle-booking-release-pin")), Qt::Key_Escape);
      settle();
      return;
    }
    type(QStringLiteral("vehicle-booking-release-pin"), pin);
    type(QStringLiteral("vehicle-booking-release-reason"), QStringLiteral("Buyer changed his mind"));
    click(QStringLiteral("vehicle-booking-release-confirm"));
  }

  // Null until open() has run, so idle() checks it before asking for the list.
  VehicleBookingsScreen *screen = nullptr;
};

TEST(VehicleBookingsScreen, RowsShowTheirTitlesLinesAndActionsOnlyWhenPending) {
  BookingsRig rig;
  // Three units give the three steps of the title: the product's name if the unit has a product
  // (b1), else the chassis number (b2), else the bare unit id when the mirror has no such unit
  // (b3).
  rig.addProduct(QStringLiteral("prd_premio"), QStringLiteral("Toyota Premio F EX 2017"));
  rig.storeUnit(QStringLiteral("veh_named"), Json{{"product_id", "prd_premio"}});
  rig.storeUnit(QStringLiteral("veh_vin"), Json{{"vin_chassis", "NZT260-7012211"}});
  Json held = serverBooking(QStringLiteral("b1"), QStringLiteral("veh_named"), "pending", 1);
  // Set on b1 alone, so b2 can show that the hold line is absent when there is no hold.
  held["hold_until"] = "2026-12-20T04:30:00.000Z";
  rig.server.enqueue(QStringLiteral("GET"), kBookings,
                     dataAnswer(Json{{"items", Json::array({held, serverBooking(QStringLiteral("b2"), QStringLiteral("veh_vin"), "completed", 2),
                                                            serverBooking(QStringLiteral("b3"), QStringLiteral("veh_gone"), "walked_deposit_refunded", 3)})}}));
  rig.open();
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b3")) != nullptr; }));
  EXPECT_EQ(rig.rowText(QStringLiteral("b1"), "vehicle-booking-title"), QStringLiteral("Toyota Premio F EX 2017"));
  EXPECT_EQ(rig.rowText(QStringLiteral("b2"), "vehicle-booking-title"), QStringLiteral("NZT260-7012211"));
  EXPECT_EQ(rig.rowText(QStringLiteral("b3"), "vehicle-booking-title"), QStringLiteral("veh_gone"));
  EXPECT_EQ(rig.rowText(QStringLiteral("b1"), "vehicle-booking-buyer"), QStringLiteral("Rafiqul Islam · 01711000111"));
  // 10000000 paisa divided by 100 is Tk 100,000; the price below goes from 240000000 to Tk
  // 2,400,000 in the same way.
  EXPECT_EQ(rig.rowText(QStringLiteral("b1"), "vehicle-booking-deposit"), QStringLiteral("Deposit: Tk 100,000"));
  EXPECT_EQ(rig.rowText(QStringLiteral("b1"), "vehicle-booking-price"), QStringLiteral("Tk 2,400,000"));
  // 04:30 UTC is 10:30 in Dhaka. The expected text goes through the same formatter, so this pins
  // the label and the moment, not the date format.
  EXPECT_EQ(rig.rowText(QStringLiteral("b1"), "vehicle-booking-hold"),
            QStringLiteral("Hold until: ") + formatDhakaDateTime(QDateTime(QDate(2026, 12, 20), QTime(4, 30), Qt::UTC), QLocale(QStringLiteral("en_US"))));
  EXPECT_EQ(rig.rowText(QStringLiteral("b2"), "vehicle-booking-hold"), QStringLiteral("<none>"));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-booking-complete-b1")));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-booking-release-menu-b1")));
  // One completed and one walked booking: neither may offer a sale or a release, as both are
  // settled.
  for (const char *id : {"b2", "b3"}) {
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-complete-") + QString::fromLatin1(id))) << id;
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-release-menu-") + QString::fromLatin1(id))) << id;
  }
  EXPECT_EQ(rig.badge(QStringLiteral("b1")), QStringLiteral("Pending"));
  // Opening the screen asks for the alerts once, not once per row or per list answer.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlerts), 1);
}

TEST(VehicleBookingsScreen, ChipsSendTheOutcomeAndNoChipSelectsRefundedWalks) {
  BookingsRig rig;
  rig.open();
  ASSERT_TRUE(rig.idle());
  // Checks that the parameter is missing, which the loop below can't tell: queryItemValue returns
  // an empty string both for a missing item and for an empty one.
  EXPECT_FALSE(rig.lastRequest(QStringLiteral("GET"), kBookings).query.hasQueryItem(QStringLiteral("outcome")));
  QStringList sent;
  // The empty value is the chip without a filter. It comes last, so the test also covers going
  // back from a filtered list to the full one.
  for (const char *value : {"pending", "completed", "walked_deposit_kept", "released", ""}) {
    rig.click(QStringLiteral("vehicle-booking-filter-") + QString::fromLatin1(value));
    // Each load must end before the next click, or the last request could still be that of an
    // earlier chip.
    ASSERT_TRUE(rig.idle());
    sent.append(rig.lastRequest(QStringLiteral("GET"), kBookings).query.queryItemValue(QStringLiteral("outcome")));
    EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("vehicle-booking-filter-") + QString::fromLatin1(value))->isSelectedChip());
  }
  EXPECT_EQ(sent, (QStringList{"pending", "completed", "walked_deposit_kept", "released", ""}));
  // The outcome exists and a row can carry it, but no chip filters by it.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-filter-walked_deposit_refunded")));
}

TEST(VehicleBookingsScreen, ReleasingQueuesTheApprovalAndFreesABookedUnit) {
  BookingsRig rig;
  rig.storeUnit(QStringLiteral("veh_booked"), Json{{"status", "booked"}});
  rig.storeUnit(QStringLiteral("veh_sold"), Json{{"status", "sold"}});
  // route() answers each request the same way, so the server still says "pending" after the
  // release. The new badge further down therefore comes from this device's own change.
  rig.server.route(QStringLiteral("GET"), kBookings,
                   dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_booked"), "pending", 1),
                                                          serverBooking(QStringLiteral("b2"), QStringLiteral("veh_sold"), "pending", 2)})}}));
  rig.open();
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b2")) != nullptr; }));
  // Both counts are taken after the opening loads, so the differences below belong to the release
  // alone.
  const int loadsBefore = rig.requestsTo(QStringLiteral("GET"), kBookings);
  const int alertsBefore = rig.requestsTo(QStringLiteral("GET"), kAlerts);
  rig.releaseWith(QStringLiteral("b1"), "walked_deposit_kept", QStringLiteral("2468"));
  // The alerts request marks that the release went through; idle() then waits for the list's
  // reload, so both counts are final when compared.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), kAlerts) > alertsBefore; }));
  ASSERT_TRUE(rig.idle());
  ASSERT_EQ(rig.queued().size(), 1);
  // The PIN goes out as the SHA-256 of user id, colon and PIN, here "usr_1:2468", not as plain
  // text. Comparing the whole dump means that an extra key fails the test too, such as the reason
  // typed into the dialog.
  const Json expected{{"vehicle_booking_id", "b1"},
                      {"fields", {{"outcome", "walked_deposit_kept"}}},
                      {"manager_pin_hash", sha256Hex(QStringLiteral("usr_1:2468")).toStdString()},
                      {"manager_user_id", "usr_1"}};
  EXPECT_EQ(rig.queued().constFirst().first, QStringLiteral("vehicle_booking.release"));
  EXPECT_EQ(rig.queued().constFirst().second.dump(), expected.dump());
  // The unit is free again in the mirror while the release is still waiting in the outbox, so a
  // device without a network can book it at once.
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_booked"))->status, QStringLiteral("available"));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings) - loadsBefore, 1);
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlerts) - alertsBefore, 1);
  // The rows may be redrawn after the load has ended, hence the wait. Once the badge has changed,
  // the actions must be gone as well.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.badge(QStringLiteral("b1")) == vehicleBookingOutcomeLabel(QStringLiteral("walked_deposit_kept"), false); }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-complete-b1")));

  // A sold unit keeps its status.
  rig.releaseWith(QStringLiteral("b2"), "released", QStringLiteral("2468"));
  // The first release is still queued, so the second brings the outbox to two entries.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 2; }));
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_sold"))->status, QStringLiteral("sold"));
}

TEST(VehicleBookingsScreen, ACancelledPinOrNoSignedInUserReleasesNothing) {
  for (const bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "cancelled" : "signed out");
    VehicleRigOptions options = BookingsRig::withUser();
    // An empty user id stands for nobody being signed in.
    if (!signedIn) options.userId = QString();
    BookingsRig rig(options);
    rig.server.enqueue(QStringLiteral("GET"), kBookings,
                       dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_1"))})}}));
    rig.open();
    ASSERT_TRUE(rig.idle());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b1")) != nullptr; }));
    const int loads = rig.requestsTo(QStringLiteral("GET"), kBookings);
    if (signedIn) {
      rig.releaseWith(QStringLiteral("b1"), "released", QString());
    } else {
      // releaseWith() can't be used here: it asserts that the PIN dialog opens, and without a user
      // it must not.
      rig.row(QStringLiteral("b1"))->findChild<QAction *>(QStringLiteral("vehicle-booking-release-released"))->trigger();
      rig.settle();
      EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-release-pin")));
    }
    // Gives a late write or request time to show up before the checks below claim that there was
    // none.
    rig.settle();
    EXPECT_TRUE(rig.queued().isEmpty());
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings), loads);
    // The mirror is checked as well as the outbox, since a release changes both.
    EXPECT_EQ(rig.bookings()->findById(QStringLiteral("b1"))->outcome, QStringLiteral("pending"));
  }
}

TEST(VehicleBookingsScreen, CompletingASaleReloadsAndShowsTheDialogWithTheProduct) {
  BookingsRig rig;
  rig.addProduct(QStringLiteral("prd_premio"), QStringLiteral("Toyota Premio F EX 2017"));
  rig.storeUnit(QStringLiteral("veh_1"), Json{{"product_id", "prd_premio"}, {"status", "booked"}});
  rig.server.route(QStringLiteral("GET"), kBookings,
                   dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_1"))})}}));
  // Answers the sale itself; the sale number comes back in the dialog's text.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell"), dataAnswer(Json{{"sale_no", "V-0042"}}));
  rig.open();
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-complete-b1")) != nullptr; }));
  // Dismissed: no reload.
  int loads = rig.requestsTo(QStringLiteral("GET"), kBookings);
  rig.click(QStringLiteral("vehicle-booking-complete-b1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) != nullptr; }));
  // The sheet starts with the booking's agreed price in whole taka without separators: 240000000
  // paisa becomes 2400000.
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-sell-price")), QStringLiteral("2400000"));
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("vehicle-sell-buyer-name")), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) == nullptr; }));
  rig.settle();
  // The settle() before this lets a stray reload arrive, so an unchanged count means that
  // dismissing the sheet asked for nothing.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings), loads);
  // Sold: one reload, then the dialog.
  rig.click(QStringLiteral("vehicle-booking-complete-b1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-sell-submit"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-sale-completed-number")) != nullptr; }));
  // No further wait is needed: the reload comes before the dialog, so it is already counted once
  // the sale number is visible.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings), loads + 1);
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sale-completed-number")), QStringLiteral("Sale No: V-0042"));
  const Json body = rig.lastRequest(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell")).bodyJson();
  // value() with a default makes a missing key fail the comparison instead of throwing. The
  // booking's whole deposit is set against the sale.
  EXPECT_EQ(body.value("booking_id", ""), "b1");
  EXPECT_EQ(body.value("deposit_adjust_paisa", qint64(0)), 10000000);
}

// The sale goes through but the list cannot be read again (the server fails, then the network goes): the sold
// car's booking shows completed, and neither "Complete sale" nor a release is offered for it.
TEST(VehicleBookingsScreen, ABookingCompletedHereStaysCompletedWhenTheReloadFails) {
  for (const bool offlineReload : {false, true}) {
    SCOPED_TRACE(offlineReload ? "no answer at all" : "the server fails");
    BookingsRig rig;
    rig.storeUnit(QStringLiteral("veh_1"), Json{{"status", "booked"}});
    // The queued answer serves the first load; the route set next takes over from the reload on.
    // Without that first good page there would be no row to sell from.
    rig.server.enqueue(QStringLiteral("GET"), kBookings,
                       dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_1"))})}}));
    rig.server.route(QStringLiteral("GET"), kBookings,
                     offlineReload ? test::LoopbackHttpResponse::connectionReset() : test::LoopbackHttpResponse::json(500, "{}"));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/vehicles/units/veh_1/sell"), dataAnswer(Json{{"sale_no", "V-0042"}}));
    rig.open();
    ASSERT_TRUE(rig.idle());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-complete-b1")) != nullptr; }));
    rig.click(QStringLiteral("vehicle-booking-complete-b1"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-submit")) != nullptr; }));
    rig.click(QStringLiteral("vehicle-sell-submit"));
    ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-sale-completed-number")) != nullptr; }));
    // At least two rather than exactly two, so the test doesn't fix how often a failing load is
    // tried.
    ASSERT_GE(rig.requestsTo(QStringLiteral("GET"), kBookings), 2) << "the list was asked again";
    rig.click(QStringLiteral("vehicle-sale-completed-close"));
    ASSERT_TRUE(rig.idle());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b1")) != nullptr; }));
    EXPECT_EQ(rig.badge(QStringLiteral("b1")), QStringLiteral("Completed"));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-complete-b1")));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-release-menu-b1")));
    // The mirror's own row is completed, so the result doesn't rest on what the widgets happen to
    // show.
    EXPECT_EQ(rig.bookings()->findById(QStringLiteral("b1"))->outcome, QStringLiteral("completed"));
  }
}

// --- Paging, cursors and this device's own changes -----------------------------------------------------

TEST(VehicleBookingsList, AReleaseDuringAStalledPageShowsOnceThatPageEnds) {
  BookingsRig rig;
  // Holds back the second page's answer until release(), which keeps the list in flight for as
  // long as the test needs.
  auto gate = std::make_shared<test::LoopbackHttpGate>();
  rig.server.enqueue(QStringLiteral("GET"), kBookings,
                     dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_1"))})}, {"next_cursor", "1"}}));
  rig.server.enqueue(QStringLiteral("GET"), kBookings, dataAnswer(Json{{"items", Json::array()}}).heldBy(gate));
  rig.open();
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b1")) != nullptr; }));
  rig.screen->list()->requestNextPage();
  // Waits until the request has reached the server. Releasing earlier could happen before the page
  // is in flight, and the stalled case would not be tested.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kBookings) == 2; }));
  rig.releaseWith(QStringLiteral("b1"), "released", QStringLiteral("2468"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 1; }));
  // The release is already queued, yet the row keeps its old badge while the page is open. The
  // change must not be lost, only shown later.
  EXPECT_EQ(rig.badge(QStringLiteral("b1")), QStringLiteral("Pending"));
  gate->release();
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.badge(QStringLiteral("b1")) == QStringLiteral("Released"); }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-complete-b1")));
}

TEST(VehicleBookingsList, TheServersOlderCopyWaitsUntilTheReleaseIsSentOrRefused) {
  // The two ways in which a queued change stops counting as unsent. After either one the server's
  // copy is taken over again.
  for (const char *fate : {"sent", "refused"}) {
    SCOPED_TRACE(fate);
    BookingsRig rig;
    // The server still says "pending" after the release, every time it is asked.
    rig.server.route(QStringLiteral("GET"), kBookings,
                     dataAnswer(Json{{"items", Json::array({serverBooking(QStringLiteral("b1"), QStringLiteral("veh_1"))})}}));
    rig.open();
    ASSERT_TRUE(rig.idle());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.row(QStringLiteral("b1")) != nullptr; }));
    rig.releaseWith(QStringLiteral("b1"), "released", QStringLiteral("2468"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 1; }));
    ASSERT_TRUE(rig.idle());
    // The reload has just brought "pending" once more, but the unsent release outranks it, so the
    // row stays released and offers no actions.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.badge(QStringLiteral("b1")) == QStringLiteral("Released"); }));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-complete-b1")));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-release-menu-b1")));
    // Writes the outbox directly instead of running a sync. "Sent" changes the status; "refused"
    // leaves the status alone and sets an error that begins with "rejected:".
    rig.database->connection().execute(std::string(fate) == "sent"
                                           ? QStringLiteral("UPDATE outbox SET status = 'sent'")
                                           : QStringLiteral("UPDATE outbox SET last_error = 'rejected: booking_not_pending'"));
    rig.screen->list()->requestFirstPage();
    ASSERT_TRUE(rig.idle());
    // With nothing left unsent for b1, the next first page overwrites the local outcome with the
    // server's "pending".
    EXPECT_EQ(rig.bookings()->findById(QStringLiteral("b1"))->outcome, QStringLiteral("pending"));
  }
}

TEST(VehicleBookingsList, UnsentCreatesLeadTheServersFirstPageUntilSent) {
  BookingsRig rig;
  rig.storeUnit(QStringLiteral("veh_1"));
  VehicleBookingCreate create;
  create.vehicleUnitId = QStringLiteral("veh_1");
  create.buyerName = QStringLiteral("Karim");
  create.buyerPhone = QStringLiteral("017");
  create.agreedPricePaisa = 100000;
  // Stores the booking in the mirror and queues it under an id made on this device, which is how
  // the list can show it before the server knows it.
  const QString local = rig.bookings()->enqueueCreate(*rig.outbox(), create);
  rig.server.route(QStringLiteral("GET"), kBookings, dataAnswer(bookingPage(QStringLiteral("s"), 2)));
  // A list of its own, without a screen, so no widget starts loads besides the ones requested
  // here.
  VehicleBookingsList list(*rig.container);
  list.requestFirstPage();
  ASSERT_TRUE(rig.settleAdvancing([&] { return !list.isInFlight(); }));
  // The unsent booking leads, followed by the server's two in their own order.
  EXPECT_EQ(idsOf(list.rows()), (QStringList{local, "s1", "s2"}));
  // Once sent, the booking is left to the server's answer. That answer doesn't list it, so it
  // drops out of the first page.
  rig.database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  list.requestFirstPage();
  ASSERT_TRUE(rig.settleAdvancing([&] { return !list.isInFlight(); }));
  EXPECT_EQ(idsOf(list.rows()), (QStringList{"s1", "s2"}));
}

TEST(VehicleBookingsList, AFailureAfterServerPagesRestartsFromTheMirrorsFirstPage) {
  BookingsRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kBookings, dataAnswer(bookingPage(QStringLiteral("a"), 30, "c30")));
  // firstHour 40 makes b1 to b30 older than all of a1 to a30. The mirror's newest 30 are then
  // exactly the "a" page, which the check after the failure relies on.
  rig.server.enqueue(QStringLiteral("GET"), kBookings, dataAnswer(bookingPage(QStringLiteral("b"), 30, "c60", 40)));
  rig.server.enqueue(QStringLiteral("GET"), kBookings, refusedAnswer(500, "server_error", "Boom"));
  VehicleBookingsList list(*rig.container);
  const auto idle = [&] { return rig.settleAdvancing([&] { return !list.isInFlight(); }); };
  list.requestFirstPage();
  ASSERT_TRUE(idle());
  list.requestNextPage();
  ASSERT_TRUE(idle());
  ASSERT_EQ(list.rows().size(), 60);
  EXPECT_EQ(list.cursorSource(), VehicleBookingsList::Source::server);
  list.requestNextPage();
  ASSERT_TRUE(idle());
  // The third request carries the cursor from the second answer, not the first page's c30.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("GET"), kBookings).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c60"));
  QStringList expected;
  for (int i = 1; i <= 30; ++i) expected.append(QStringLiteral("a") + QString::number(i));
  // The failure drops the 60 rows and starts over with the mirror's newest 30. A server cursor
  // means nothing to the mirror, so its paging has to begin at its own first page.
  EXPECT_EQ(idsOf(list.rows()), expected);
  EXPECT_EQ(list.cursorSource(), VehicleBookingsList::Source::local);
  list.requestNextPage();
  ASSERT_TRUE(idle());
  // The next page now comes from the mirror, which kept the "b" bookings from the earlier answer:
  // 30 + 30 rows.
  EXPECT_EQ(list.rows().size(), 60);
}

// A switch for the test below: closed at first, then opened through the container.
inline const StateProvider<bool> storeOpen{QStringLiteral("testBookingsStoreOpen"), [](Ref &) { return false; }};

TEST(VehicleBookingsList, WithoutAStoreTheFirstLoadFailsAndRetryHealsOnceItOpens) {
  VehicleRigOptions options = BookingsRig::withUser();
  // Watching storeOpen makes the provider build again when the switch flips. It gives null while
  // the store is closed, and also when the database isn't ready.
  options.extraOverrides.push_back(overrideWith(vehicleBookingsRepositoryProvider, [](Ref &ref) -> std::shared_ptr<VehicleBookingsRepository> {
    if (!ref.watch(storeOpen)) return nullptr;
    std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
    return database ? std::make_shared<VehicleBookingsRepository>(database, VehicleRig::kSlug) : nullptr;
  }));
  BookingsRig rig(options);
  rig.server.route(QStringLiteral("GET"), kBookings, dataAnswer(bookingPage(QStringLiteral("s"), 2)));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bookings-retry")) != nullptr; }));
  // Without a store the load fails before the network: no request goes out.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings), 0);
  rig.container->set(storeOpen, true);
  // The retry button starts the new load, which now finds a repository and can store and show the
  // server's page.
  rig.click(QStringLiteral("vehicle-bookings-retry"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.row(QStringLiteral("s2")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-bookings-failed")));
}

TEST(VehicleBookingsScreen, OutsideTheMotorsVerticalOnlyTheNoticeShows) {
  VehicleRigOptions options = BookingsRig::withUser();
  options.vertical = BusinessVertical::virarozi;
  BookingsRig rig(options);
  rig.open();
  // settle() rather than idle(), since no load is expected to start, as the request count below
  // confirms.
  rig.settle();
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-bookings-not-motors")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-fab-new")));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kBookings), 0);
}

TEST(VehicleBookingsScreen, ANewBookingFromTheSheetReloadsTheList) {
  BookingsRig rig;
  rig.storeUnit(QStringLiteral("veh_1"));
  // Each list request is cut off, so whatever the screen shows comes from the mirror: first the
  // empty state, later the new booking.
  rig.server.route(QStringLiteral("GET"), kBookings, LoopbackHttpResponse::connectionReset());
  rig.open();
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bookings-empty")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-booking-fab-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-unit-picker")) != nullptr; }));
  auto *picker = rig.visible<QComboBox>(QStringLiteral("vehicle-booking-unit-picker"));
  // Picks the unit by the id stored with the entry, so the test doesn't depend on the picker's
  // order or wording.
  picker->setCurrentIndex(picker->findData(QStringLiteral("veh_1")));
  rig.type(QStringLiteral("vehicle-booking-buyer-name"), QStringLiteral("Karim"));
  rig.type(QStringLiteral("vehicle-booking-buyer-phone"), QStringLiteral("017"));
  rig.type(QStringLiteral("vehicle-booking-agreed-price"), QStringLiteral("1000"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  // The id is made on the device and not known beforehand, so the row is looked up by the "vbk_"
  // start of its name.
  ASSERT_TRUE(rig.settleAdvancing([&] { return !rig.visibleNamed<QWidget>(QStringLiteral("vehicle-booking-row-vbk_")).isEmpty(); }));
  // Booking marks the unit in the mirror at once, the counterpart of a release setting it back to
  // available.
  EXPECT_EQ(rig.units()->findById(QStringLiteral("veh_1"))->status, QStringLiteral("booked"));
}

}  // namespace bookings_screen_test
}  // namespace tavro::vehicles_test
