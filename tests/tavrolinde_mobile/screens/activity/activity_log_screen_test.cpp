// The activity log screen driven as an owner would: the first load once after the first frame behind eight
// placeholders, a failed load told as an error with Retry (never the samples), the samples only while signed
// out under their strip, paging near the end exactly once per page, day headers, notes on warning and
// critical rows only, a self target, and a filter changed while the first page loads.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"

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
  const auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("a1", "sale.completed", localSeconds(QDate(2026, 6, 9), QTime(10, 0)))}, nullptr, false))
                       .heldBy(gate));
  rig.openScreen();
  ASSERT_TRUE(rig.server.waitForRequests(1));
  EXPECT_EQ(rig.visibleNamed<QWidget>(QStringLiteral("activity-skeleton")).size(), 8);
  gate->release();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("a1")});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-mock-strip")));
  // Further renders of the same screen do not load again.
  rig.container->set(activityLogFilterProvider, rig.filter());
  rig.settle(100);
  EXPECT_EQ(rig.activityRequests().size(), 1);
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

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("a1", "sale.completed", localSeconds(QDate(2026, 6, 9), QTime(10, 0)))}, nullptr, false)));
  rig.press(QStringLiteral("activity-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("a1")}; }));

  // A later failure keeps the rows shown.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  rig.press(QStringLiteral("activity-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.state().error.has_value() && !rig.state().isLoading; }));
  rig.settle(40);
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("a1")});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-error")));
}

TEST(ActivityLogScreen, SignedOutTheSamplesShowUnderTheirStripAndFilterOnTheDevice) {
  ActivityRig rig(RigOptions{std::nullopt});
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_TRUE(rig.shows(QStringLiteral("activity-mock-strip")));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-mock-strip-box-text")), QStringLiteral("Showing cached / mock results — worker unreachable."));
  EXPECT_EQ(rig.rowIds(), (QStringList{QStringLiteral("aud_mock_1"), QStringLiteral("aud_mock_2"), QStringLiteral("aud_mock_3")}));
  rig.press(QStringLiteral("activity-filter-chip-compliance"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("aud_mock_3")}; }));
  EXPECT_EQ(rowText(rig, QStringLiteral("aud_mock_3"), "activity-row-subtitle"), QStringLiteral("Tavrolinde (automatic) · Stock batch · bat_xyz"));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

TEST(ActivityLogScreen, NearTheEndOnePageIsAskedForAndTheLastEndsTheLog) {
  ActivityRig rig;
  const auto gate = LoopbackHttpGate::create();
  std::vector<Json> first;
  for (int i = 0; i < 50; ++i) first.push_back(entryJson("p1_" + std::to_string(i), "sale.completed", localSeconds(QDate(2026, 6, 9), QTime(5, 0)) - i * 60));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("cursor")) == QLatin1String("c2")) {
      return okData(pageJson({entryJson("p2_0", "sale.voided", localSeconds(QDate(2026, 6, 8), QTime(9, 0)))}, nullptr, false)).heldBy(gate);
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
  for (int i = 0; i < 5; ++i) {
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - i);
    rig.settle(10);
  }
  EXPECT_EQ(rig.activityRequests().size(), 2) << "nothing more while the page loads";
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-end")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-end")), QStringLiteral("End of activity log"));
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  rig.settle(60);
  EXPECT_EQ(rig.activityRequests().size(), 2) << "the log has ended";
  EXPECT_EQ(rig.state().entries.size(), 51);
  // The further page's rows come after the ones made, each once, its new day under its own header.
  const QStringList ids = rig.rowIds();
  ASSERT_EQ(ids.size(), 51);
  EXPECT_EQ(ids.first(), QStringLiteral("p1_0"));
  EXPECT_EQ(ids.last(), QStringLiteral("p2_0"));
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 51) << "each row once";
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("activity-day-header")).size(), 2);
}

TEST(ActivityLogScreen, DayHeadersFollowTheLocalDaysAndComeBackWithADay) {
  const QDate today(2026, 6, 9);
  const QList<AuditLogEntry> entries = [&] {
    QList<AuditLogEntry> list;
    const std::pair<QDate, QTime> times[] = {{today, QTime(0, 5)}, {today, QTime(0, 1)}, {today.addDays(-1), QTime(23, 59)},
                                             {QDate(2026, 6, 1), QTime(12, 0)}, {today, QTime(0, 0)}};
    int n = 0;
    for (const auto &[day, time] : times) {
      AuditLogEntry entry;
      entry.id = QStringLiteral("e%1").arg(++n);
      entry.action = QStringLiteral("sale.completed");
      entry.createdAt = localSeconds(day, time);
      list.append(entry);
    }
    return list;
  }();
  const QList<ActivityListItem> items = groupActivityByDay(entries, today, activityLocale(false), false);
  QStringList shape;
  for (const ActivityListItem &item : items) shape.append(item.header ? *item.header : entries.at(item.entry).id);
  EXPECT_EQ(shape, (QStringList{QStringLiteral("Today"), QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("Yesterday"),
                                QStringLiteral("e3"), QStringLiteral("Jun 1, 2026"), QStringLiteral("e4"), QStringLiteral("Today"),
                                QStringLiteral("e5")}));
  const QList<ActivityListItem> bengali = groupActivityByDay(entries, today, activityLocale(true), true);
  EXPECT_EQ(bengali.at(0).header, QStringLiteral("আজ"));
  EXPECT_EQ(bengali.at(3).header, QStringLiteral("গতকাল"));
  EXPECT_TRUE(bengali.at(5).header && bengali.at(5).header->contains(QStringLiteral("২০২৬"))) << bengali.at(5).header->toStdString();
}

TEST(ActivityLogScreen, RowsTellTheNarrativeWithNotesOnlyWhereTheyWarn) {
  ActivityRig rig;
  const qint64 at = localSeconds(QDate(2026, 6, 9), QTime(9, 30));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("void", "sale.voided", at),
                                    entryJson("pk", "passkey.login", at - 60, Json{{"target_table", "users"}, {"target_id", "usr_cashier"}}),
                                    entryJson("viol", "compliance.violation_detected", at - 120, Json{{"actor_name", nullptr}, {"actor_role", "system"}})},
                                   nullptr, false)));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-title"), QStringLiteral("Voided a sale"));
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-subtitle"), QStringLiteral("Rahim Uddin · Sale · sal_void"));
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

TEST(ActivityLogScreen, AFilterChangedDuringTheFirstLoadShowsOnlyTheNewFiltersRows) {
  ActivityRig rig;
  const auto gate = LoopbackHttpGate::create();
  const qint64 at = localSeconds(QDate(2026, 6, 9), QTime(9, 0));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("kind")) == QLatin1String("device")) {
      return okData(pageJson({entryJson("dev", "device.revoked", at)}, nullptr, false));
    }
    return okData(pageJson({entryJson("any", "sale.completed", at)}, nullptr, false)).heldBy(gate);
  });
  rig.openScreen();
  ASSERT_TRUE(rig.server.waitForRequests(1));
  rig.press(QStringLiteral("activity-filter-chip-device"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.rowIds() == QStringList{QStringLiteral("dev")}; }));
  gate->release();
  rig.settle(200);
  EXPECT_EQ(rig.rowIds(), QStringList{QStringLiteral("dev")}) << "the first filter's late answer is dropped";
}

TEST(ActivityLogScreen, BengaliSwitchesEveryFixedTextAndTheNarrative) {
  ActivityRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("void", "sale.voided", localSeconds(QDate(2026, 6, 9), QTime(9, 0)))}, nullptr, false)));
  rig.openScreen({900, 760}, true);
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rowText(rig, QStringLiteral("void"), "activity-row-title"), QStringLiteral("একটি বিক্রয় বাতিল করেছেন"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-filter-clear")), QStringLiteral("<none>")) << "nothing filtered";
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-end")), QStringLiteral("কার্যক্রমের তালিকা শেষ"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-day-header")), QStringLiteral("আজ"));
}

}  // namespace
}  // namespace tavro::activity_test
