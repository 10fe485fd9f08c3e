// The activity log screen driven as an owner would: the first load once after the first frame behind eight
// placeholders, a failed load told as an error with Retry (never the samples), the samples only while signed
// out under their strip, paging near the end exactly once per page, day headers, notes on warning and
// critical rows only, a self target, and a filter changed while the first page loads.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include "tavrolinde_mobile/src/screens/activity/activity_log_rows_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/far_time_zone.h"
#include "tests/support/live_language_check.h"

#include <QComboBox>

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::activity_test {
namespace {

using test::LoopbackHttpGate;

QString rowText(ActivityRig &rig, const QString &id, const char *part) {
  rig.flush();
  auto *row = qobject_cast<ActivityRow *>(rig.visible(QStringLiteral("activity-row-") + id));
  if (!row) return QStringLiteral("<no row>");
  const QLatin1String which(part);
  if (which == QLatin1String("activity-row-title")) return row->title();
  if (which == QLatin1String("activity-row-subtitle")) return row->subtitle();
  if (which == QLatin1String("activity-row-note")) return row->note().value_or(QStringLiteral("<none>"));
  return QStringLiteral("<none>");
}

TEST(ActivityLogScreen, LoadsOnceAfterTheFirstFrameBehindEightPlaceholders) {
  ActivityRig rig;
  // The gate keeps the answer back until it is released, so the placeholders can be counted
  // without racing the load.
  const auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("a1", "sale.completed", dhakaSeconds(QDate(2026, 6, 9), QTime(10, 0)))}, nullptr, false))
                       .heldBy(gate));
  rig.openScreen();
  // The request must have arrived before the count below: from here the load is surely under way
  // and its answer is still held.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  EXPECT_EQ(rig.visibleNamed<QWidget>(QStringLiteral("activity-skeleton")).size(), 8);
  gate->release();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("a1")});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-mock-strip")));
  // Further renders of the same screen do not load again.
  rig.container->set(activityLogFilterProvider, rig.filter());
  // A wait that is meant to run out: the condition gets its time to come true, and the check
  // passes when it does not. Comparing the count straight away would miss a request sent a moment
  // later.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.activityRequests().size() > 1; }, 100)) << "a further render loaded again";
  EXPECT_EQ(rig.activityRequests().size(), 1);
  // The whole query is compared, so an unset filter or a missing cursor must add no parameter, not
  // even an empty one.
  EXPECT_EQ(rig.activityRequests().at(0).rawQuery, QByteArray("limit=50"));
}

TEST(ActivityLogScreen, AServerFailureIsAnErrorWithRetryNeverTheSamples) {
  ActivityRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Worker crashed"}}}}));
  rig.openScreen();
  // A failed first page never counts as loaded: the error is what to wait for.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-error")); }));
  EXPECT_TRUE(rig.rowIds().isEmpty()) << "no invented history";
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-mock-strip")));
  EXPECT_FALSE(rig.state().isMock);

  // Replaces the failing answer on the same path, so Retry meets a server that works again.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("a1", "sale.completed", dhakaSeconds(QDate(2026, 6, 9), QTime(10, 0)))}, nullptr, false)));
  rig.press(QStringLiteral("activity-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("a1")}; }));

  // A later failure keeps the rows shown.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  rig.press(QStringLiteral("activity-refresh"));
  // Both halves matter: the error shows that the refresh has failed, and the end of loading that
  // the state has settled, so the rows are not checked in the middle of the refresh.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.state().error.has_value() && !rig.state().isLoading; }));
  // Fails as soon as either the rows change or the full error view takes their place, at any
  // moment of the wait and not just at its end.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.rowIds() != QStringList{QStringLiteral("a1")} || rig.shows(QStringLiteral("activity-error")); }, 40))
      << "a later failure hid the rows";
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("a1")});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-error")));
}

// The server words its failure in English whatever the page's language: the page says what went wrong in its
// reader's own, and again in the other when the language is switched while the error shows.
TEST(ActivityLogScreen, AFailedLoadIsToldInThePagesLanguageAndFollowsASwitch) {
  ActivityRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Server error"}}}}));
  rig.openScreen({900, 760}, true);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-error")); }));
  // The state holds the server's English text while the page shows its own sentence in Bengali.
  // That split lets the message be worded anew on a switch without another request.
  EXPECT_EQ(rig.state().error, QStringLiteral("Server error")) << "the state keeps the server's words";
  EXPECT_EQ(rig.textOf(QStringLiteral("empty-state-message")), QStringLiteral("সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।"));
  // Sets the locale on the window only; Qt passes it down to the child widgets and tells them of
  // the change.
  rig.window()->setLocale(localeOf(AppLanguage::en));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("empty-state-message")) != QStringLiteral("<none>") &&
                                           !rig.textOf(QStringLiteral("empty-state-message")).startsWith(QStringLiteral("সার্ভারে")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("empty-state-message")), QStringLiteral("Server problem — please try again shortly."));
  EXPECT_EQ(rig.activityRequests().size(), 1) << "the switch asked the server nothing again";
}

TEST(ActivityLogScreen, SignedOutTheSamplesShowUnderTheirStripAndFilterOnTheDevice) {
  ActivityRig rig(RigOptions{std::nullopt});
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_TRUE(rig.shows(QStringLiteral("activity-mock-strip")));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-mock-strip-box-text")), QStringLiteral("Showing cached / mock results — worker unreachable."));
  EXPECT_EQ(rig.rowIds(), (QStringList{QStringLiteral("aud_mock_1"), QStringLiteral("aud_mock_2"), QStringLiteral("aud_mock_3")}));
  // The samples are filtered in place: of the three, only the one of the compliance kind stays.
  rig.press(QStringLiteral("activity-filter-chip-compliance"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("aud_mock_3")}; }));
  EXPECT_EQ(rowText(rig, QStringLiteral("aud_mock_3"), "activity-row-subtitle"), QStringLiteral("Tavrolinde (automatic) · Stock batch"));
  // Counted at the end, so it covers the first load and the filter change alike: signed out,
  // neither may reach the server.
  EXPECT_EQ(rig.server.requestCount(), 0);
}

TEST(ActivityLogScreen, NearTheEndOnePageIsAskedForAndTheLastEndsTheLog) {
  ActivityRig rig;
  const auto gate = LoopbackHttpGate::create();
  std::vector<Json> first;
  // Fifty entries, as many as the page size asked for, one minute apart from 05:00 back to 04:11.
  // All fall on 9 June, so the first page makes one day header and the entry of 8 June on the
  // second page makes the other.
  for (int i = 0; i < 50; ++i) first.push_back(entryJson("p1_" + std::to_string(i), "sale.completed", dhakaSeconds(QDate(2026, 6, 9), QTime(5, 0)) - i * 60));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&](const LoopbackHttpRequest &request) {
    // The answer is chosen by the cursor, not by the order of requests: a repeated first page
    // would get the first page again and show up as doubled rows. Only the second page is held, so
    // the loading footer can be seen.
    if (request.query.queryItemValue(QStringLiteral("cursor")) == QLatin1String("c2")) {
      return okData(pageJson({entryJson("p2_0", "sale.voided", dhakaSeconds(QDate(2026, 6, 8), QTime(9, 0)))}, nullptr, false)).heldBy(gate);
    }
    return okData(pageJson(first, "c2", true));
  });
  rig.openScreen({900, 700});
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-footer"))) << "more may come and none is loading";
  auto *list = rig.visible<QScrollArea>(QStringLiteral("activity-list"));
  ASSERT_NE(list, nullptr);
  // Down the list as a person scrolls it, until every row is made and the end is near.
  for (int step = 0; step < 200 && rig.activityRequests().size() < 2; ++step) {
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(std::min(bar->maximum(), bar->value() + 300));
    rig.settle(10);
  }
  ASSERT_EQ(rig.activityRequests().size(), 2);
  EXPECT_EQ(rig.activityRequests().at(1).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
  EXPECT_TRUE(rig.shows(QStringLiteral("activity-loading-more")));
  // Moves the bar by one each time within reach of the end (maximum, maximum - 1, down to maximum
  // - 4), so the list has several occasions to ask for the next page while one is still loading.
  for (int i = 0; i < 5; ++i) {
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - i);
    rig.settle(10);
  }
  EXPECT_EQ(rig.activityRequests().size(), 2) << "nothing more while the page loads";
  // Released only after the count above; an earlier answer would end the log, and the check would
  // no longer be about a page still loading.
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-end")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-end")), QStringLiteral("End of activity log"));
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  EXPECT_FALSE(rig.settleUntil([&] { return rig.activityRequests().size() > 2; }, 60)) << "the log has ended";
  EXPECT_EQ(rig.activityRequests().size(), 2) << "the log has ended";
  EXPECT_EQ(rig.state().entries.size(), 51);
  // The further page's rows come after the ones made, each once, its new day under its own header.
  const QStringList ids = rig.rowIds();
  ASSERT_EQ(ids.size(), 51);
  EXPECT_EQ(ids.first(), QStringLiteral("p1_0"));
  EXPECT_EQ(ids.last(), QStringLiteral("p2_0"));
  // The size of the list alone would not show a row made twice in place of a missing one; the set
  // does.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 51) << "each row once";
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("activity-day-header")).size(), 2);
}

TEST(ActivityLogScreen, DayHeadersFollowTheDhakaDaysAndComeBackWithADay) {
  const QDate today(2026, 6, 9);
  // Built in a lambda called on the spot, so the list can be const for the checks that look
  // entries up by index.
  const QList<AuditLogEntry> entries = [&] {
    QList<AuditLogEntry> list;
    // Kept out of order on purpose: the last entry is today's again, after one of 1 June. 00:01
    // and 23:59 are two minutes apart but lie on either side of midnight, so the split has to come
    // from the date and not from the time between entries.
    const std::pair<QDate, QTime> times[] = {{today, QTime(0, 5)}, {today, QTime(0, 1)}, {today.addDays(-1), QTime(23, 59)},
                                             {QDate(2026, 6, 1), QTime(12, 0)}, {today, QTime(0, 0)}};
    int n = 0;
    for (const auto &[day, time] : times) {
      AuditLogEntry entry;
      entry.id = QStringLiteral("e%1").arg(++n);
      entry.action = QStringLiteral("sale.completed");
      entry.createdAt = dhakaSeconds(day, time);
      list.append(entry);
    }
    return list;
  }();
  // Called without a screen, with today passed in, so no clock takes part. A header comes whenever
  // the day differs from that of the entry before, not once for each day: five entries give four
  // headers, nine items in all.
  const QList<ActivityListItem> items = groupActivityByDay(entries, today, activityLocale(false), false);
  QStringList shape;
  // An item is either a header with its text or a row that holds an index into the entries; the
  // index is read only when there is no header.
  for (const ActivityListItem &item : items) shape.append(item.header ? *item.header : entries.at(item.entry).id);
  EXPECT_EQ(shape, (QStringList{QStringLiteral("Today"), QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("Yesterday"),
                                QStringLiteral("e3"), QStringLiteral("Jun 1, 2026"), QStringLiteral("e4"), QStringLiteral("Today"),
                                QStringLiteral("e5")}));
  // The same entries give the same shape, so the places carry over: headers at 0, 3 and 5, with e1
  // and e2 at 1 and 2 and e3 at 4.
  const QList<ActivityListItem> bengali = groupActivityByDay(entries, today, activityLocale(true), true);
  EXPECT_EQ(bengali.at(0).header, QStringLiteral("আজ"));
  EXPECT_EQ(bengali.at(3).header, QStringLiteral("গতকাল"));
  // Only the year in Bengali digits is looked for, as the order and the month's name are left to
  // the locale. The header is tested first, because an item may have none.
  EXPECT_TRUE(bengali.at(5).header && bengali.at(5).header->contains(QStringLiteral("২০২৬"))) << bengali.at(5).header->toStdString();
}

TEST(ActivityLogScreen, RowsTellTheNarrativeWithNotesOnlyWhereTheyWarn) {
  ActivityRig rig;
  // The three entries are a minute apart, at 9:30, 9:29 and 9:28, which is where the time checked
  // on the last row comes from.
  const qint64 at = dhakaSeconds(QDate(2026, 6, 9), QTime(9, 30));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("void", "sale.voided", at),
                                    entryJson("pk", "passkey.login", at - 60, Json{{"target_table", "users"}, {"target_id", "usr_cashier"}}),
                                    entryJson("viol", "compliance.violation_detected", at - 120, Json{{"actor_name", nullptr}, {"actor_role", "system"}})},
                                   nullptr, false)));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-title"), QStringLiteral("Voided a sale"));
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-subtitle"), QStringLiteral("Rahim Uddin · Sale")) << "no id for staff to read";
  EXPECT_TRUE(rowText(rig, QStringLiteral("void"), "activity-row-note").contains(QLatin1String("Mushak"))) << "a warning with a note";
  EXPECT_EQ(rowText(rig, QStringLiteral("pk"), "activity-row-note"), QStringLiteral("<none>")) << "an info row never shows it";
  EXPECT_EQ(rowText(rig, QStringLiteral("pk"), "activity-row-subtitle"), QStringLiteral("Rahim Uddin")) << "the actor's own account";
  EXPECT_TRUE(rowText(rig, QStringLiteral("viol"), "activity-row-note").contains(QLatin1String("refused at the counter")));
  auto *row = qobject_cast<ActivityRow *>(rig.visible(QStringLiteral("activity-row-viol")));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->severityText(), QStringLiteral("Critical"));
  EXPECT_EQ(row->severity(), AuditSeverity::critical);
  EXPECT_EQ(row->timeText(), QStringLiteral("9:28 AM"));
}

// Entries the server sent with the acting user's id only: each names the person, from the one signed in or the
// shop's staff list (asked once); one whom nobody on the list is stays a staff member, never the program's own
// automatic work, which only what no person did is.
TEST(ActivityLogScreen, RowsNameThePersonFromTheStaffTheDeviceKnowsAndAutomaticOnlyForNobody) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    ActivityRig rig;
    const qint64 at = dhakaSeconds(QDate(2026, 6, 9), QTime(9, 30));
    const Json nameless{{"actor_name", nullptr}, {"actor_role", nullptr}};
    // Copies the nameless fields and adds the user id, so each call gives an object of its own and
    // nameless stays as it was.
    const auto by = [&](const char *user) {
      Json extra = nameless;
      extra["actor_user_id"] = user;
      return extra;
    };
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                     okData(pageJson({entryJson("mine", "sale.completed", at, by("usr_1")),
                                      entryJson("hers", "sale.refunded", at - 60, by("usr_farzana")),
                                      entryJson("gone", "sale.completed", at - 120, by("usr_left_the_shop")),
                                      entryJson("auto", "compliance.violation_detected", at - 180,
                                                Json{{"actor_user_id", nullptr}, {"actor_name", nullptr}, {"actor_role", "system"}})},
                                     nullptr, false)));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                     okData(Json{{"items", Json::array({{{"id", "usr_farzana"}, {"email", "farzana@example.com"},
                                                         {"name", "মোছাম্মৎ ফারজানা আক্তার"}, {"role", "cashier"}}})}}));
    rig.openScreen({900, 760}, bengali);
    ASSERT_TRUE(rig.waitLoaded());
    // Keeps the part before the first separator, so "Tavrolinde (automatic) · Stock batch" gives
    // "Tavrolinde (automatic)". A subtitle without a separator comes back whole.
    const auto actorOf = [&](const char *id) { return rowText(rig, QString::fromLatin1(id), "activity-row-subtitle").section(QStringLiteral(" · "), 0, 0); };
    EXPECT_EQ(actorOf("mine"), QStringLiteral("owner@example.com"));
    EXPECT_EQ(actorOf("hers"), QString::fromUtf8("মোছাম্মৎ ফারজানা আক্তার"));
    // Only the start is compared: the row must say it is a staff member and begin the id, while
    // how much of the id follows is left open.
    EXPECT_TRUE(actorOf("gone").startsWith(bengali ? QString::fromUtf8("কর্মী usr_") : QStringLiteral("Staff member usr_")))
        << actorOf("gone").toStdString();
    EXPECT_EQ(actorOf("auto"), bengali ? QString::fromUtf8("Tavrolinde (স্বয়ংক্রিয়)") : QStringLiteral("Tavrolinde (automatic)"));
    int staffReads = 0;
    // Each comparison adds 0 or 1. Two entries need the staff list, usr_farzana and
    // usr_left_the_shop, and the second is not found on it, yet the list may be read only once.
    for (const LoopbackHttpRequest &request : rig.server.requests()) staffReads += request.path == QLatin1String("/api/users");
    EXPECT_EQ(staffReads, 1);
  }
}

// A machine set far from Dhaka still shows the shop's clock: 18:30 UTC is 00:30 the next day in Dhaka, so that
// entry is today's and the one of 17:30 UTC (23:30) yesterday's, and the row reads the Dhaka hour.
TEST(ActivityLogScreen, TimesAndDaysAreDhakasWhateverTheMachinesZone) {
  // Declared before the rig, so the zone is changed before the rig and its screen are built, and
  // is undone only after they are gone.
  const test::FarTimeZone far;
  ActivityRig rig;
  // 19:00 UTC is 01:00 on 2 January in Dhaka, so today is 2 January there. In UTC the clock and
  // both entries fall on 1 January: days counted in UTC would give a single header.
  rig.clock.setNow(QDateTime(QDate(2027, 1, 1), QTime(19, 0), Qt::UTC));
  const qint64 lateEvening = QDateTime(QDate(2027, 1, 1), QTime(17, 30), Qt::UTC).toSecsSinceEpoch();
  // 3600 seconds after 17:30 UTC is 18:30 UTC, so one hour between the two entries puts them on
  // different Dhaka days.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("after", "sale.completed", lateEvening + 3600), entryJson("before", "sale.completed", lateEvening)},
                                   nullptr, false)));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  rig.flush();
  QStringList headers;
  for (QLabel *header : rig.visibleNamed<QLabel>(QStringLiteral("activity-day-header"))) headers << header->text();
  EXPECT_EQ(headers, (QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday")}));
  auto *after = qobject_cast<ActivityRow *>(rig.visible(QStringLiteral("activity-row-after")));
  auto *before = qobject_cast<ActivityRow *>(rig.visible(QStringLiteral("activity-row-before")));
  ASSERT_TRUE(after && before);
  EXPECT_EQ(after->timeText(), QStringLiteral("12:30 AM"));
  EXPECT_EQ(before->timeText(), QStringLiteral("11:30 PM"));
}

TEST(ActivityLogScreen, AFilterChangedDuringTheFirstLoadShowsOnlyTheNewFiltersRows) {
  ActivityRig rig;
  const auto gate = LoopbackHttpGate::create();
  const qint64 at = dhakaSeconds(QDate(2026, 6, 9), QTime(9, 0));
  // The first filter's answer is held and the device one is sent at once, which forces the order
  // that matters: the older request is answered after the newer. The choice goes by the query, so
  // it does not depend on how many requests come.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("kind")) == QLatin1String("device")) {
      return okData(pageJson({entryJson("dev", "device.revoked", at)}, nullptr, false));
    }
    return okData(pageJson({entryJson("any", "sale.completed", at)}, nullptr, false)).heldBy(gate);
  });
  rig.openScreen();
  // The first request must be out before the chip is pressed; otherwise the filter could change
  // before any load had begun, and there would be no late answer to drop.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  rig.press(QStringLiteral("activity-filter-chip-device"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("dev")}; }));
  gate->release();
  // The held answer arrives during this wait. If it were taken in, the row "any" would show up and
  // end the wait early, so the time allowed is what gives the mistake room to appear.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.rowIds() != QStringList{QStringLiteral("dev")}; }, 200)) << "the first filter's late answer is dropped";
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("dev")}) << "the first filter's late answer is dropped";
}

TEST(ActivityLogScreen, BengaliSwitchesEveryFixedTextAndTheNarrative) {
  ActivityRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("void", "sale.voided", dhakaSeconds(QDate(2026, 6, 9), QTime(9, 0)))}, nullptr, false)));
  rig.openScreen({900, 760}, true);
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-title"), QStringLiteral("একটি বিক্রয় বাতিল করেছেন"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-filter-clear")), QStringLiteral("<none>")) << "nothing filtered";
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-end")), QStringLiteral("কার্যক্রমের তালিকা শেষ"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-day-header")), QStringLiteral("আজ"));
}

// What the log says: its labels and buttons, the painted rows, the painted date fields' hints and the severity
// choices.
QSet<QString> logTexts(ActivityRig &rig) {
  QSet<QString> texts = test::settledTextsIn(rig.window());
  for (auto *row : rig.window()->findChildren<ActivityRow *>()) {
    // Visibility is asked relative to the window, so rows scrolled out of sight are still read
    // while hidden ones are left out.
    if (!row->isVisibleTo(rig.window())) continue;
    texts << row->title() << row->subtitle() << row->severityText() << row->timeText();
    if (row->note()) texts << *row->note();
  }
  // The date field is no QObject class of its own: found by its key.
  for (const char *key : {"activity-filter-from", "activity-filter-to"}) {
    // dynamic_cast and not qobject_cast, as the latter needs a class with Qt's own type data. It
    // gives null for a missing widget too, and the field is then skipped.
    if (auto *field = dynamic_cast<DateFilterField *>(rig.visible(QString::fromLatin1(key)))) texts << field->shownText();
  }
  if (auto *severity = rig.visible<QComboBox>(QStringLiteral("activity-filter-severity"))) {
    // Reads all the choices of the closed box, not just the current one, so an untranslated choice
    // further down is also found.
    for (int i = 0; i < severity->count(); ++i) texts << severity->itemText(i);
  }
  return texts;
}

// A language switched while the log, its samples, its error, its empty state or an entry's sheet is open: no
// English text is left where the page has a Bengali one, a user id being typed and the place scrolled to stay,
// the raw record stays open, and nothing is asked of the server again.
TEST(ActivityLogLanguage, ALanguageSwitchTurnsTheOpenLogBengali) {
  // Puts the application's locale back when the test ends, also when an ASSERT leaves it early, so
  // that tests run later do not start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const qint64 at = dhakaSeconds(QDate(2026, 6, 9), QTime(5, 0));
  std::vector<Json> many;
  // Thirty entries an hour apart, from 05:00 on 9 June back to 00:00 on 8 June: two day headers
  // and a list taller than its window. Each third one, e0 included, is a voided sale, so the sheet
  // opened from e0 is that of a warning with a record to show.
  for (int i = 0; i < 30; ++i) {
    many.push_back(entryJson("e" + std::to_string(i), i % 3 ? "sale.completed" : "sale.voided", at - i * 3600,
                             Json{{"diff_json", R"({"status":{"from":"open","to":"void"}})"}}));
  }
  // shown is the key that proves the page is open; it is looked for before the switch and again
  // after it. scrolls and sheet say what else is done first.
  const struct {
    const char *page;
    std::optional<QString> role;
    LoopbackHttpResponse answer;
    const char *shown;
    bool scrolls;
    bool sheet;
  } cases[] = {
      {"the list", QStringLiteral("owner"), okData(pageJson(many, nullptr, false)), "activity-row-e0", true, false},
      {"the samples", std::nullopt, okData(pageJson({})), "activity-mock-strip", false, false},
      {"an error", QStringLiteral("owner"), LoopbackHttpResponse::json(500, Json{{"ok", false}}), "activity-retry", false, false},
      {"nothing yet", QStringLiteral("owner"), okData(pageJson({}, nullptr, false)), "activity-empty", false, false},
      {"an entry's sheet", QStringLiteral("owner"), okData(pageJson(many, nullptr, false)), "activity-detail-toggle-diff", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Brings a rig to the state of the case and returns its texts. It uses EXPECT throughout,
    // since ASSERT needs a function that returns nothing.
    const auto opened = [&](ActivityRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), c.answer);
      rig.openScreen({900, 700}, bengali);
      // For the sheet case the wait ends at once, because its key is on the sheet, which opens
      // only with the click below.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QString::fromLatin1(c.shown)) || c.sheet; }));
      if (c.sheet) {
        EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-row-e0")); }));
        QTest::mouseClick(rig.visible(QStringLiteral("activity-row-e0")), Qt::LeftButton);
        EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-detail-toggle-diff")); }));
        rig.press(QStringLiteral("activity-detail-toggle-diff"));
      }
      return logTexts(rig);
    };
    // Three rigs for each case: one opened in English, one opened in Bengali, and one opened in
    // English and then switched. The first two give the texts to compare with, and these are taken
    // before the switch, so it cannot change them.
    ActivityRig english(RigOptions{c.role});
    const QSet<QString> englishTexts = opened(english, false);
    ActivityRig bengali(RigOptions{c.role});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ActivityRig rig(RigOptions{c.role});
    opened(rig, false);
    // The picker and the scroll bar are fetched before the switch and read again after it. The
    // page therefore has to change its words in place: widgets built anew would leave these
    // pointers behind.
    auto *user = rig.visible<QComboBox>(QStringLiteral("activity-filter-user"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->currentText(), QStringLiteral("Everyone"));
    QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("activity-list"))->verticalScrollBar();
    if (c.scrolls) {
      bar->setValue(bar->maximum() / 2);
      EXPECT_GT(bar->value(), 0) << "the list is taller than its window";
    }
    // Noted after the scrolling and just before the switch, so any move of the list or any new
    // request counted below comes from the switch itself.
    const int scrolled = bar->value();
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = logTexts(rig);
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Proves that the check can fail: given the English texts as if they were the switched ones,
    // it must report some left over. Without this, an empty result above could come from a
    // comparison that finds nothing at all.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(rig.shows(QString::fromLatin1(c.shown)));
    EXPECT_EQ(user->currentText(), QStringLiteral("সবাই")) << "the picker's words switch with the rest";
    EXPECT_EQ(bar->value(), scrolled);
    if (c.sheet) {
      EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-toggle-diff")), QStringLiteral("লুকান")) << "the raw record stays open";
    }
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Back to English for the next case, which opens its rigs anew; the saved locale is put back
    // only once, at the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::activity_test
