// The leads inbox against a loopback server and a real mirror: the moves each status offers, the assignee
// filter and the staff list, what a card shows, assigning and moving (outbox row, local row, alerts, reload),
// what a user without the rights sees, the booking sheet from a lead, and how pages, cursors and this
// device's unsent changes meet the server's answers.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_pipeline_rig.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace leads_inbox_screen_test {

// Keeps the rows' order, so comparing the result with a QStringList checks the sequence as well as
// which leads are present.
QStringList idsOf(const QList<VehicleLeadRow> &rows) {
  QStringList ids;
  for (const VehicleLeadRow &row : rows) ids.append(row.id);
  return ids;
}

// With the port refused no request gets an answer, so what the inbox shows has to come from the
// mirror. The options are taken by value, so a caller's own copy stays as it was.
VehicleRigOptions offline(VehicleRigOptions options = {}) {
  options.refusedPort = true;
  return pipelineUser(options);
}

TEST(VehicleLeadsInbox, EachStatusOffersItsMovesInOrder) {
  PipelineRig rig(offline());
  // Stores one lead per status under a derived id, for example "l-test_drive" for "test_drive".
  // The temporary from toUtf8() lives until the end of the whole statement, so the char pointer
  // stays valid through the storeLead call.
  for (const QString &status : VehicleLeadsInboxScreen::statuses()) rig.storeLead(serverLead(QStringLiteral("l-") + status, status.toUtf8().constData()));
  rig.openInbox();
  // The order inside each list matters, because it is compared with the buttons in sequence. "won"
  // and "lost" are end states and offer no move at all.
  const struct {
    const char *status;
    QStringList moves;
  } cases[] = {{"new", {"contacted", "won", "lost"}},
               {"contacted", {"test_drive", "negotiating", "won", "lost"}},
               {"test_drive", {"negotiating", "won", "lost"}},
               {"negotiating", {"won", "lost"}},
               {"won", {}},
               {"lost", {}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    const QString id = QStringLiteral("l-") + QString::fromLatin1(c.status);
    rig.click(QStringLiteral("vehicle-leads-tab-") + QString::fromLatin1(c.status));
    ASSERT_TRUE(rig.inboxIdle());
    ASSERT_TRUE(rig.card(id));
    QStringList expected;
    for (const QString &move : c.moves) expected.append(QStringLiteral("vehicle-lead-transition-%1-%2").arg(id, move));
    // The dash after the id closes it, so a lead whose id merely begins with the same letters
    // cannot add its buttons. For "l-won" the expected list is empty, so a single stray button
    // fails the case.
    EXPECT_EQ(rig.buttonsNamed(QStringLiteral("vehicle-lead-transition-") + id + QLatin1Char('-')), expected);
    // The body's name holds the tab, a reload count and the chosen filter. The count stays at 0
    // through all the tab clicks here: changing tab is not a reload in this sense, while choosing
    // a filter is.
    EXPECT_EQ(rig.inbox->body()->objectName(), QStringLiteral("vehicle-leads-body-%1-0-all").arg(QString::fromLatin1(c.status)));
  }
  // A status outside the pipeline offers none.
  EXPECT_TRUE(vehicleLeadMoves(QStringLiteral("x")).isEmpty());
  // Statuses are matched with case, so "New" is not taken for "new".
  EXPECT_TRUE(vehicleLeadMoves(QStringLiteral("New")).isEmpty());
}

TEST(VehicleLeadsInbox, TheFilterSendsTheAssigneeAndNamesStaffByNameElseEmail) {
  PipelineRig rig;
  // usr_8 has an empty name on purpose: its menu entry has to fall back to the email address.
  rig.server.route(QStringLiteral("GET"), kUsersPath,
                   dataAnswer(Json{{"items", Json::array({staffUser("usr_7", "Rahim Uddin", "rahim@motors.test"), staffUser("usr_8", "", "karim@motors.test")})},
                                   {"page", 1}, {"limit", 100}, {"has_more", false}}));
  // An empty page is enough, since this test reads the requests and the menu, not the cards.
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array()}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  // The staff list is a request of its own, so an idle inbox does not prove that it has arrived.
  // The menu checks below need both colleagues.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.inbox->staff().size() == 2; }));
  // With the "all" filter the parameter is left out of the query altogether; it is not sent with
  // an empty or special value.
  EXPECT_FALSE(rig.lastLeadsQuery().hasQueryItem(QStringLiteral("assigned_user_id")));
  // The three fixed entries come first, then the staff in the order the server listed them. That
  // is why the two colleagues are read at indexes 3 and 4 below.
  EXPECT_EQ(rig.filterEntries(), (QStringList{"vehicle-leads-assignee-all", "vehicle-leads-assignee-mine", "vehicle-leads-assignee-unassigned",
                                              "vehicle-leads-assignee-usr_7", "vehicle-leads-assignee-usr_8"}));
  EXPECT_EQ(rig.inbox->filterMenu()->actions().at(3)->text(), QStringLiteral("Rahim Uddin"));
  EXPECT_EQ(rig.inbox->filterMenu()->actions().at(4)->text(), QStringLiteral("karim@motors.test"));
  // "mine" is turned into the signed-in user's id, usr_1, before it is sent, while "unassigned"
  // goes out as that very word. A null here means that the parameter must be missing from the
  // query.
  const struct {
    const char *entry, *sent;
  } cases[] = {{"mine", "usr_1"}, {"unassigned", "unassigned"}, {"usr_8", "usr_8"}, {"all", nullptr}};
  // Each choice of filter raises the count in the body's name by one: "mine" gives
  // "vehicle-leads-body-new-1-mine" and "all", the fourth choice, gives
  // "vehicle-leads-body-new-4-all".
  int reloads = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    rig.chooseFilter(QString::fromLatin1(c.entry));
    ASSERT_TRUE(rig.inboxIdle());
    ++reloads;
    EXPECT_EQ(rig.inbox->body()->objectName(), QStringLiteral("vehicle-leads-body-new-%1-%2").arg(reloads).arg(QString::fromLatin1(c.entry)));
    const QUrlQuery query = rig.lastLeadsQuery();
    // Changing the assignee must not lose the tab, so the status goes along with every filtered
    // request.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("status")), QStringLiteral("new"));
    if (c.sent) {
      EXPECT_EQ(query.queryItemValue(QStringLiteral("assigned_user_id")), QString::fromLatin1(c.sent));
    } else {
      EXPECT_FALSE(query.hasQueryItem(QStringLiteral("assigned_user_id")));
    }
  }
}

TEST(VehicleLeadsInbox, MineWithNobodySignedInListsEveryLeadAndTheStoreReadsUnassigned) {
  PipelineRig rig(offline([] {
    VehicleRigOptions options;
    // Clearing the role is how the rig is told that nobody is signed in.
    options.role.reset();
    return options;
  }()));
  rig.storeLead(serverLead(QStringLiteral("l-free")));
  rig.storeLead(serverLead(QStringLiteral("l-taken"), "new", 2, Json{{"assigned_user_id", "usr_3"}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  rig.chooseFilter(QStringLiteral("mine"));
  ASSERT_TRUE(rig.inboxIdle());
  // With no user there is no id to filter by, so "mine" narrows nothing and the lead held by usr_3
  // is listed too. An empty list here would hide leads that the mirror does hold.
  EXPECT_EQ(idsOf(rig.inbox->body()->list()->rows()), (QStringList{"l-free", "l-taken"}));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-fab-new")));
  rig.chooseFilter(QStringLiteral("unassigned"));
  ASSERT_TRUE(rig.inboxIdle());
  // "unassigned" needs no user id, so it still filters the mirror: l-taken has an assignee and
  // drops out.
  EXPECT_EQ(idsOf(rig.inbox->body()->list()->rows()), (QStringList{"l-free"}));
}

TEST(VehicleLeadsInbox, CardsShowTheOfferAgainstTheLocalFloorTheBackupMarkAndTheAssignee) {
  PipelineRig rig;
  rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio G"));
  // The floor is 125000000 paisa, which is Tk 1,250,000. The offers below lie on either side of
  // it: 120000000 is under and 130000000 is over.
  rig.storeUnit(QStringLiteral("veh_floor"), Json{{"floor_price_paisa", 125000000}, {"product_id", "prd_axio"}});
  // l-offer arrives with below_floor false although its offer is under the floor stored on this
  // device. The two disagree on purpose, so the card's mark shows which of them it follows.
  rig.server.route(QStringLiteral("GET"), kLeadsPath,
                   dataAnswer(Json{{"items", Json::array({
                                                 serverLead(QStringLiteral("l-offer"), "new", 1,
                                                            Json{{"lead_type", "offer"}, {"offer_paisa", 120000000}, {"vehicle_unit_id", "veh_floor"},
                                                                 {"below_floor", false}, {"message", "   "}}),
                                                 serverLead(QStringLiteral("l-fair"), "new", 2,
                                                            Json{{"lead_type", "offer"}, {"offer_paisa", 130000000}, {"vehicle_unit_id", "veh_floor"},
                                                                 {"message", "Cash this week"}}),
                                                 serverLead(QStringLiteral("l-backup"), "new", 3, Json{{"is_backup", true}, {"assigned_user_id", "usr_9"}}),
                                             })}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  // Waits for the last card of the page before any is read, because the card lookups below use
  // their result without a null check.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l-backup")) != nullptr; }));
  QWidget *offer = rig.card(QStringLiteral("l-offer"));
  // 120000000 paisa divided by 100 is 1200000, grouped in thousands.
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-offer"), QStringLiteral("Tk 1,200,000"));
  // The mark comes from comparing the offer with the unit's local floor, 120000000 against
  // 125000000, and not from the server's flag, which said false.
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-below-floor"), QStringLiteral("Below floor"));
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-message"), QStringLiteral("<none>"));
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-backup"), QStringLiteral("<none>"));
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-kind"), QStringLiteral("Offer · Marketplace"));
  // The card names the car it is about, not its id; a lead on no unit names none.
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-vehicle"), QStringLiteral("Toyota Axio G"));
  // 05:00 UTC is 11:00 on the same day in Dhaka, which is six hours ahead. The expected text is
  // made with the app's own formatter, so the check is about the right instant, zone and locale,
  // not about the pattern.
  EXPECT_EQ(rig.lineOf(offer, "vehicle-lead-created"),
            formatDhakaDateTime(QDateTime(QDate(2026, 12, 14), QTime(5, 0), Qt::UTC), QLocale(QStringLiteral("en_US"))));
  QWidget *fair = rig.card(QStringLiteral("l-fair"));
  EXPECT_EQ(rig.lineOf(fair, "vehicle-lead-below-floor"), QStringLiteral("<none>"));
  EXPECT_EQ(rig.lineOf(fair, "vehicle-lead-message"), QStringLiteral("Cash this week"));
  QWidget *backup = rig.card(QStringLiteral("l-backup"));
  EXPECT_EQ(rig.lineOf(backup, "vehicle-lead-backup"), QStringLiteral("BACKUP"));
  // No staff list was loaded to turn usr_9 into a name, so the raw id is shown instead of leaving
  // the line out.
  EXPECT_EQ(rig.lineOf(backup, "vehicle-lead-assignee"), QStringLiteral("Assigned: usr_9"));
  EXPECT_EQ(rig.lineOf(backup, "vehicle-lead-offer"), QStringLiteral("<none>"));
  EXPECT_EQ(rig.lineOf(backup, "vehicle-lead-vehicle"), QStringLiteral("<none>"));
  // The title is a LineCappedLabel, so it is fetched by that type and asked for its text directly.
  EXPECT_EQ(backup->findChild<LineCappedLabel *>(QStringLiteral("vehicle-lead-title"))->text(), QStringLiteral("Shahidul Alam · 01712345678"));
  // An assigned lead is not offered to the user; the staff list is empty, so nobody is offered "Assign to...".
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-lead-assign-l-offer")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-assign-l-backup")));
  EXPECT_TRUE(rig.visibleNamed<QPushButton>(QStringLiteral("vehicle-lead-assign-to-")).isEmpty());
}

TEST(VehicleLeadsInbox, AssignToMeQueuesTheAssigneeWritesTheRowAndReloadsOnce) {
  PipelineRig rig;
  // This answer never changes: the reload after the assign brings the lead back with no assignee.
  // The card can read "Assigned: usr_1" afterwards only because the unsent change outranks the
  // server's copy.
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array({serverLead(QStringLiteral("l1"))})}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  // The first alerts request has to be over before the click. Otherwise it could be mistaken for
  // the refresh that the assign sets off.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), kAlertsPath) == 1; }));
  const int loads = rig.requestsTo(QStringLiteral("GET"), kLeadsPath);
  rig.click(QStringLiteral("vehicle-lead-assign-l1"));
  // The card is looked up anew on each try, so the wait also works if the reload replaces the
  // widget.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee") == QStringLiteral("Assigned: usr_1"); }));
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().constFirst().first, QStringLiteral("vehicle_lead.update"));
  // Comparing the whole payload as text also proves that nothing else is sent: an assign must
  // carry no status or other field that could overwrite newer values.
  EXPECT_EQ(rig.queued().constFirst().second.dump(), (Json{{"vehicle_lead_id", "l1"}, {"fields", {{"assigned_user_id", "usr_1"}}}}).dump());
  EXPECT_EQ(rig.leads()->findById(QStringLiteral("l1"))->assignedUserId, std::optional<QString>(QStringLiteral("usr_1")));
  // One assign means one more page request, counted from the number taken just before the click.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath) - loads, 1);
  EXPECT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), kAlertsPath) == 2; }));
  // The count has already reached 2. Settling once more gives a surplus alerts request time to
  // turn up, so the next check means exactly two.
  rig.settle();
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kAlertsPath), 2);
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-assign-l1")));
}

TEST(VehicleLeadsInbox, AMoveQueuesTheStatusWithoutAskingAndTheCardLeavesItsTab) {
  PipelineRig rig(offline());
  rig.storeLead(serverLead(QStringLiteral("l1")));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  rig.click(QStringLiteral("vehicle-lead-transition-l1-contacted"));
  // One click is enough: no confirmation stands between the button and the queued change.
  ASSERT_TRUE(rig.inboxIdle());
  // The move is written to the mirror at once, so the lead no longer matches the New tab even
  // though no server has heard of it. As it was the only lead, the empty notice takes its place.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l1")) == nullptr; }));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-leads-empty")));
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().constFirst().second.dump(), (Json{{"vehicle_lead_id", "l1"}, {"fields", {{"status", "contacted"}}}}).dump());
  EXPECT_EQ(rig.leads()->findById(QStringLiteral("l1"))->status, QStringLiteral("contacted"));
}

TEST(VehicleLeadsInbox, AssignToWritesAChosenColleagueButNotThePresentAssignee) {
  VehicleRigOptions options = pipelineUser();
  options.role = QStringLiteral("supervisor");
  options.permissions = QStringList{QStringLiteral("customers.manage"), QStringLiteral("staff.view")};
  PipelineRig rig(options);
  rig.server.route(QStringLiteral("GET"), kUsersPath,
                   dataAnswer(Json{{"items", Json::array({staffUser("usr_7", "Rahim Uddin", "rahim@motors.test"), staffUser("usr_8", "", "karim@motors.test")})},
                                   {"page", 1}, {"limit", 100}, {"has_more", false}}));
  // The lead already belongs to usr_7, which lets the first half pick the present assignee and the
  // second half pick somebody else.
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array({serverLead(QStringLiteral("l1"), "new", 1, Json{{"assigned_user_id", "usr_7"}})})}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  // The button appears only once there are colleagues to choose from, so this also waits for the
  // staff request that is read next.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-to-l1")) != nullptr; }));
  const QUrlQuery users = rig.lastRequest(QStringLiteral("GET"), kUsersPath).query;
  EXPECT_EQ(users.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(users.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  EXPECT_EQ(users.queryItemValue(QStringLiteral("status")), QStringLiteral("active"));
  // The staff list is known here, so the card shows the colleague's name in place of the id.
  EXPECT_EQ(rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee"), QStringLiteral("Assigned: Rahim Uddin"));
  const int loads = rig.requestsTo(QStringLiteral("GET"), kLeadsPath);
  // The present assignee: nothing is written or reloaded.
  rig.click(QStringLiteral("vehicle-lead-assign-to-l1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-option-usr_7")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-lead-assign-title")), QStringLiteral("Assign to"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-lead-assign-option-usr_8"))->text(), QStringLiteral("karim@motors.test"));
  rig.click(QStringLiteral("vehicle-lead-assign-option-usr_7"));
  // Picking the present assignee still closes the sheet, just as a real choice would.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-option-usr_7")) == nullptr; }));
  // The checks that follow are for things that must not happen, so pending work gets time to run
  // first; without this they could pass too early.
  rig.settle();
  EXPECT_TRUE(rig.queued().isEmpty());
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath), loads);
  // Another colleague.
  rig.click(QStringLiteral("vehicle-lead-assign-to-l1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-option-usr_8")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-lead-assign-option-usr_8"));
  // The server's page still names usr_7 after the reload. The card shows usr_8's email because the
  // queued change has not been sent yet.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee") == QStringLiteral("Assigned: karim@motors.test"); }));
  ASSERT_EQ(rig.queued().size(), 1);
  EXPECT_EQ(rig.queued().constFirst().second.dump(), (Json{{"vehicle_lead_id", "l1"}, {"fields", {{"assigned_user_id", "usr_8"}}}}).dump());
}

TEST(VehicleLeadsInbox, TheStaffListComesOnlyForAReassigningRoleAndAFailureLeavesTheFixedEntries) {
  const struct {
    const char *name, *role;
    bool staffView;
    const char *answer;  // "ok", "500", "refused"
    // Whether the loopback server sees a staff request. In the refused case it is false because
    // nothing can reach the server, not because the role is barred: the "a 500" case has the same
    // role and rights and does ask.
    bool asked;
  } cases[] = {{"supervisor with staff.view", "supervisor", true, "ok", true},
               {"cashier", "cashier", true, "ok", false},
               {"supervisor without staff.view", "supervisor", false, "ok", false},
               {"a 500", "owner", true, "500", true},
               {"a refused port", "owner", true, "refused", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    VehicleRigOptions options = pipelineUser();
    options.role = QString::fromLatin1(c.role);
    QStringList rights{QStringLiteral("customers.manage")};
    if (c.staffView) rights.append(QStringLiteral("staff.view"));
    options.permissions = rights;
    // The answer is wrapped in std::string because comparing two char pointers would compare
    // addresses, not text.
    options.refusedPort = std::string(c.answer) == "refused";
    PipelineRig rig(options);
    rig.server.route(QStringLiteral("GET"), kUsersPath,
                     std::string(c.answer) == "500" ? refusedAnswer(500, "server_error", "Boom")
                                                    : dataAnswer(Json{{"items", Json::array({staffUser("usr_7", "Rahim Uddin", "rahim@motors.test")})},
                                                                      {"page", 1}, {"limit", 100}, {"has_more", false}}));
    rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array({serverLead(QStringLiteral("l1"))})}}));
    // The lead is also put in the mirror, so the refused case has a card to show when no page can
    // come from the server.
    rig.storeLead(serverLead(QStringLiteral("l1")));
    rig.openInbox();
    ASSERT_TRUE(rig.inboxIdle());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l1")) != nullptr; }));
    // Both parts are needed: the cashier's answer is "ok" but is never asked for, and the 500 is
    // asked for but brings no staff. Only the first case ends with a staff list.
    const bool expectStaff = std::string(c.answer) == "ok" && c.asked;
    if (expectStaff) { ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("vehicle-lead-assign-to-l1")) != nullptr; })); }
    // Ten steps of 400 ms move the rig's timers on by four seconds, with pending work handled
    // after each step. A late or repeated staff request would show by then, which the checks for
    // absence below rely on.
    for (int i = 0; i < 10; ++i) rig.timers.advance(std::chrono::milliseconds(400)), rig.settle();
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kUsersPath) > 0, c.asked);
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-lead-assign-to-l1")) != nullptr, expectStaff);
    // Three fixed entries, plus one for usr_7 when the staff list arrived. A failure therefore
    // shortens the menu but does not empty it.
    EXPECT_EQ(rig.filterEntries().size(), expectStaff ? 4 : 3);
    // Taking the lead and moving it work either way.
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-lead-assign-l1")));
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-lead-transition-l1-contacted")));
  }
}

TEST(VehicleLeadsInbox, WithoutCustomersManageOnlyTheBookingShowsAndItOpensTheSheetFilled) {
  VehicleRigOptions options = offline();
  options.role = QStringLiteral("cashier");
  // This right covers bookings but not leads, so the two groups of buttons can be told apart on
  // the same card.
  options.permissions = QStringList{QStringLiteral("inventory.manage")};
  PipelineRig rig(options);
  rig.storeUnit(QStringLiteral("veh_1"));
  rig.storeLead(serverLead(QStringLiteral("l-new"), "new", 1, Json{{"vehicle_unit_id", "veh_1"}, {"mkt_customer_id", "mkc_7"}, {"name", "Nusrat Jahan"}, {"phone", "01911000333"}}));
  // This lead names no unit. There is nothing to book, so its card must not offer the booking.
  rig.storeLead(serverLead(QStringLiteral("l-bare"), "new", 2));
  rig.storeLead(serverLead(QStringLiteral("l-won"), "won", 1, Json{{"vehicle_unit_id", "veh_1"}}));
  rig.storeLead(serverLead(QStringLiteral("l-lost"), "lost", 1, Json{{"vehicle_unit_id", "veh_1"}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-fab-new")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-assign-l-new")));
  EXPECT_TRUE(rig.visibleNamed<QPushButton>(QStringLiteral("vehicle-lead-transition-")).isEmpty());
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-lead-create-booking-l-new")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-create-booking-l-bare")));
  rig.click(QStringLiteral("vehicle-leads-tab-won"));
  ASSERT_TRUE(rig.inboxIdle());
  // A won lead can still be booked. Among the leads with a unit, only the lost one is refused the
  // button.
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-lead-create-booking-l-won")));
  rig.click(QStringLiteral("vehicle-leads-tab-lost"));
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_TRUE(rig.card(QStringLiteral("l-lost")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-create-booking-l-lost")));

  rig.click(QStringLiteral("vehicle-leads-tab-new"));
  ASSERT_TRUE(rig.inboxIdle());
  const int loads = rig.requestsTo(QStringLiteral("GET"), kLeadsPath);
  rig.click(QStringLiteral("vehicle-lead-create-booking-l-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-submit")) != nullptr; }));
  // The lead already fixes the unit, so the sheet does not ask for one.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-booking-unit-picker")));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-buyer-name")), QStringLiteral("Nusrat Jahan"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-booking-buyer-phone")), QStringLiteral("01911000333"));
  rig.click(QStringLiteral("vehicle-booking-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-booking-submit")) == nullptr; }));
  rig.settle();
  ASSERT_EQ(rig.queuedOf("vehicle_booking.create").size(), 1);
  // The customer id mkc_7 is not among the fields read from the sheet above, so the queued row is
  // where to see that it was carried over from the lead. A missing key reads as an empty string
  // and fails the comparison.
  const Json fields = rig.queuedOf("vehicle_booking.create").constFirst()["fields"];
  EXPECT_EQ(fields.value("vehicle_unit_id", ""), "veh_1");
  EXPECT_EQ(fields.value("mkt_customer_id", ""), "mkc_7");
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath), loads);
  // The count in the name is still 0 and the tab is still New, so closing the sheet after a
  // booking neither reloads the inbox nor moves the user.
  EXPECT_EQ(rig.inbox->body()->objectName(), QStringLiteral("vehicle-leads-body-new-0-all"));
}

TEST(VehicleLeadsInbox, ALoggedLeadOpensAFreshNewTabAndADismissedSheetKeepsTheTab) {
  PipelineRig rig(offline());
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  rig.click(QStringLiteral("vehicle-leads-tab-won"));
  ASSERT_TRUE(rig.inboxIdle());
  rig.click(QStringLiteral("vehicle-lead-fab-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-create-submit")) != nullptr; }));
  // Escape goes to the name field, where a user would be typing, and has to close the sheet from
  // there.
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("vehicle-lead-create-name")), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-create-submit")) == nullptr; }));
  rig.settle();
  // A dismissed sheet changes nothing: the Won tab stays and the reload count remains 0.
  EXPECT_EQ(rig.inbox->body()->objectName(), QStringLiteral("vehicle-leads-body-won-0-all"));
  rig.click(QStringLiteral("vehicle-lead-fab-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-create-submit")) != nullptr; }));
  rig.type(QStringLiteral("vehicle-lead-create-name"), QStringLiteral("Karim"));
  rig.type(QStringLiteral("vehicle-lead-create-phone"), QStringLiteral("017"));
  rig.click(QStringLiteral("vehicle-lead-create-submit"));
  ASSERT_TRUE(rig.inboxIdle());
  // A lead created from the Won tab would not be visible there, so the inbox goes to New and loads
  // it afresh. The count goes from 0 to 1, for one reload.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.inbox->body()->objectName() == QStringLiteral("vehicle-leads-body-new-1-all"); }));
  ASSERT_TRUE(rig.inboxIdle());
  EXPECT_EQ(rig.inbox->position(), 0);
  ASSERT_EQ(rig.inbox->body()->list()->rows().size(), 1);
  // The port is refused, so this row can only be the one just written to the mirror.
  EXPECT_EQ(rig.inbox->body()->list()->rows().constFirst().name, QStringLiteral("Karim"));
  // The position and the checked button are tested separately, since the inbox switched tabs
  // without a click on the tab button.
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-leads-tab-new"))->isChecked());
}

// --- Paging, cursors and this device's own changes -----------------------------------------------------

TEST(VehicleLeadsList, AnAssignDuringAStalledPageShowsOnceThatPageEnds) {
  PipelineRig rig;
  // The gate is shared between the test and the held answer, and the second page stays unanswered
  // until release() is called.
  auto gate = std::make_shared<test::LoopbackHttpGate>();
  // Queued answers are used up in order: the first page has a cursor, which is what makes a second
  // request possible, and the second page is the one that stalls.
  rig.server.enqueue(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array({serverLead(QStringLiteral("l1"))})}, {"next_cursor", "1"}}));
  rig.server.enqueue(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array()}}).heldBy(gate));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l1")) != nullptr; }));
  rig.inbox->body()->list()->requestNextPage();
  // Waits until the server has received the second request, so the assign below surely falls
  // inside a running load.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), kLeadsPath) == 2; }));
  rig.click(QStringLiteral("vehicle-lead-assign-l1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 1; }));
  // The change is queued, but the list does not redraw its rows while a page is under way. The
  // card still shows no assignee, and the assign must not be lost when the page ends.
  EXPECT_EQ(rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee"), QStringLiteral("<none>"));
  gate->release();
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee") == QStringLiteral("Assigned: usr_1"); }));
}

TEST(VehicleLeadsList, TheServersOlderCopyWaitsUntilTheAssignIsSent) {
  PipelineRig rig;
  // The server has no assignee, every time it is asked.
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(Json{{"items", Json::array({serverLead(QStringLiteral("l1"))})}}));
  rig.openInbox();
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l1")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-lead-assign-l1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 1; }));
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.lineOf(rig.card(QStringLiteral("l1")), "vehicle-lead-assignee") == QStringLiteral("Assigned: usr_1"); }));
  // One request for opening the inbox and one for the reload after the assign. The second brought
  // the old copy, and the card kept the assignee all the same.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath), 2);
  // Marks the change as sent by hand. From here on nothing unsent protects the lead, so the next
  // page from the server may overwrite the local row.
  rig.database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  rig.inbox->body()->list()->requestFirstPage();
  ASSERT_TRUE(rig.inboxIdle());
  // The server's copy has no assignee and now wins, which clears the one written on this device.
  EXPECT_EQ(rig.leads()->findById(QStringLiteral("l1"))->assignedUserId, std::nullopt);
  // A move the server has not heard of takes the card out of its tab at once.
  rig.click(QStringLiteral("vehicle-lead-transition-l1-won"));
  // The count is 2 because queued() still includes the assign that was marked as sent.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.queued().size() == 2; }));
  ASSERT_TRUE(rig.inboxIdle());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.card(QStringLiteral("l1")) == nullptr; }));
  // The server keeps listing l1 as "new", but the unsent move stops that copy from replacing the
  // local status.
  EXPECT_EQ(rig.leads()->findById(QStringLiteral("l1"))->status, QStringLiteral("won"));
}

TEST(VehicleLeadsList, UnsentCreatesLeadTheServersFirstPageUntilSent) {
  PipelineRig rig;
  VehicleLeadCreate create;
  create.leadType = QStringLiteral("message");
  create.name = QStringLiteral("Karim");
  create.phone = QStringLiteral("017");
  create.source = QStringLiteral("walk_in");
  // The repository hands back the id it gave the new lead on this device, which the checks below
  // use to find it among the server's rows.
  const QString local = rig.leads()->enqueueCreate(*rig.outbox(), create).value();
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("s"), 2)));
  // The list is used here without the inbox screen. Its arguments are the tab's status and the
  // assignee filter, where nullopt means no filter.
  VehicleLeadsList list(*rig.container, QStringLiteral("new"), std::nullopt);
  list.requestFirstPage();
  ASSERT_TRUE(rig.settleAdvancing([&] { return !list.isInFlight(); }));
  // The server's page cannot contain a lead it was never sent, so the list puts the local one in
  // front of s1 and s2.
  EXPECT_EQ(idsOf(list.rows()), (QStringList{local, "s1", "s2"}));
  // Another tab or assignee does not take it.
  VehicleLeadsList won(*rig.container, QStringLiteral("won"), std::nullopt);
  won.requestFirstPage();
  ASSERT_TRUE(rig.settleAdvancing([&] { return !won.isInFlight(); }));
  // The route gives the same page whatever status is asked for, so only the absence of the local
  // lead says anything about this tab.
  EXPECT_FALSE(idsOf(won.rows()).contains(local));
  rig.database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  list.requestFirstPage();
  ASSERT_TRUE(rig.settleAdvancing([&] { return !list.isInFlight(); }));
  // Once sent, the create is no longer added in front. The list then shows just what the server
  // returned, which avoids showing the lead twice when the server starts to list it.
  EXPECT_EQ(idsOf(list.rows()), (QStringList{"s1", "s2"}));
}

TEST(VehicleLeadsList, AFailureAfterServerPagesRestartsFromTheMirrorsFirstPage) {
  PipelineRig rig;
  // Two good pages of 30 and then an error. The cursors c30 and c60 are the server's own and mean
  // nothing to the mirror, which is what the fallback has to respect.
  rig.server.enqueue(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("a"), 30, "c30")));
  rig.server.enqueue(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("b"), 30, "c60", 40)));
  rig.server.enqueue(QStringLiteral("GET"), kLeadsPath, refusedAnswer(500, "server_error", "Boom"));
  VehicleLeadsList list(*rig.container, QStringLiteral("new"), std::nullopt);
  // Returns whether the load ended, so each use can sit inside ASSERT_TRUE and stop the test if
  // the list hangs.
  const auto idle = [&] { return rig.settleAdvancing([&] { return !list.isInFlight(); }); };
  list.requestFirstPage();
  ASSERT_TRUE(idle());
  list.requestNextPage();
  ASSERT_TRUE(idle());
  ASSERT_EQ(list.rows().size(), 60);
  list.requestNextPage();
  ASSERT_TRUE(idle());
  // The failed request did carry the server's cursor, so the list really was continuing the
  // server's pages when the error came.
  EXPECT_EQ(rig.lastLeadsQuery().queryItemValue(QStringLiteral("cursor")), QStringLiteral("c60"));
  QStringList expected;
  for (int i = 1; i <= 30; ++i) expected.append(QStringLiteral("a") + QString::number(i));
  // The 60 rows are replaced by the mirror's first 30, which the earlier server pages had filled.
  // Starting over avoids joining two orderings, which could repeat or skip leads.
  EXPECT_EQ(idsOf(list.rows()), expected);
  // Records where the next cursor belongs. Without it, a mirror cursor could be sent to the server
  // or c60 be used on the mirror.
  EXPECT_EQ(list.cursorSource(), VehicleLeadsList::Source::local);
  // The server still failing, the mirror's cursor goes back to the mirror.
  list.requestNextPage();
  ASSERT_TRUE(idle());
  // The mirror's second page is added to its first, 30 and 30, so the user can keep scrolling
  // while the server fails.
  EXPECT_EQ(list.rows().size(), 60);
}

// A switch for the test below: it starts as false, and setting it to true on the container stands
// for the store opening later.
inline const StateProvider<bool> leadsStoreOpen{QStringLiteral("testLeadsStoreOpen"), [](Ref &) { return false; }};

TEST(VehicleLeadsList, WithoutAStoreTheFirstLoadFailsAndRetryHealsOnceItOpens) {
  VehicleRigOptions options = pipelineUser();
  options.extraOverrides.push_back(overrideWith(vehicleLeadsRepositoryProvider, [](Ref &ref) -> std::shared_ptr<VehicleLeadsRepository> {
    // Watching the switch, not just reading it, makes the provider build again when the switch
    // changes; otherwise the null repository would stay in place.
    if (!ref.watch(leadsStoreOpen)) return nullptr;
    std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
    // Even with the switch on, the repository is built only when the database is ready; until then
    // the inbox still gets null.
    return database ? std::make_shared<VehicleLeadsRepository>(database, VehicleRig::kSlug) : nullptr;
  }));
  PipelineRig rig(options);
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("s"), 2)));
  rig.openInbox();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-leads-retry")) != nullptr; }));
  // Without a store the load fails before anything is sent, so the server is not asked for a page
  // that could not be kept.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath), 0);
  rig.container->set(leadsStoreOpen, true);
  rig.click(QStringLiteral("vehicle-leads-retry"));
  // s2 is the last row of the page, so its card shows that the whole page was drawn after the
  // retry.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.card(QStringLiteral("s2")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-leads-failed")));
}

TEST(VehicleLeadsInbox, OutsideTheMotorsVerticalOnlyTheNoticeShows) {
  VehicleRigOptions options = pipelineUser();
  // Only the vertical differs from the user of the other tests, so the missing tabs, filter and
  // button are due to it and not to missing rights.
  options.vertical = BusinessVertical::virarozi;
  PipelineRig rig(options);
  rig.openInbox();
  rig.settle();
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-leads-not-motors")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-leads-tabs")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-leads-assignee-filter")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-fab-new")));
  // The screen does more than hide its controls: it must not request any leads for a business
  // outside this vertical.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kLeadsPath), 0);
}

}  // namespace leads_inbox_screen_test
}  // namespace tavro::vehicles_test
