// The filter bar as a person uses it: the kind chips toggling, a severity picked again not reloading, a
// staff member picked by name, a From and To of one day keeping that whole day, a long press clearing a date,
// and "Clear filters" emptying everything. Only the kind and the start reach the server.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include "tavrolinde_mobile/src/screens/activity/activity_filter_bar_p.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::activity_test {
namespace {

// These tests drive the filter bar's chips, boxes and date fields and check three things: the
// filter the screen holds, the query the server receives, and the rows left on show. The fixture
// owns one rig per test; open() sets the server's answer and loads the screen, and settledOn()
// waits for the expected rows. Most tests have the server return the same entries whatever is
// asked, so a shorter list proves that the device did the filtering. Times are built here in UTC
// seconds, so day boundaries do not depend on the machine's time zone.
qint64 utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch();
}

class ActivityFilterBarTest : public ::testing::Test {
 protected:
  // The route comes before openScreen, since opening starts the first request. That request is
  // already counted when a test looks at activityRequests().
  void open(std::vector<Json> entries) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageJson(entries, nullptr, false)));
    rig.openScreen();
    ASSERT_TRUE(rig.waitLoaded());
  }
  // The chip is looked up afresh at each call, after pending work is flushed, so a check does not
  // read a state from before the last press.
  FilterChip *chip(const char *key) {
    rig.flush();
    return rig.visible<FilterChip>(QStringLiteral("activity-filter-chip-") + QLatin1String(key));
  }
  // The cast gives null when the widget found is of another type, which pickDay turns into a
  // failed assertion.
  DateFilterField *dateField(const char *name) {
    rig.flush();
    return dynamic_cast<DateFilterField *>(rig.visible(QString::fromLatin1(name)));
  }
  void pickDay(const char *name, QDate day) {
    DateFilterField *field = dateField(name);
    ASSERT_NE(field, nullptr);
    // The calendar dialog is replaced by a coroutine that answers with the given day at once, so
    // the click runs the field's own path without a window waiting for input.
    field->setDatePicker([day](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return day; });
    QTest::mouseClick(field, Qt::LeftButton);
    rig.settle(30);
  }
  // Both conditions are needed: the ids must match in order, and no load may be under way that
  // could still change them. It returns false when the time runs out.
  bool settledOn(const QStringList &ids) {
    return rig.settleUntil([&] { return !rig.state().isLoading && rig.rowIds() == ids; });
  }

  ActivityRig rig;
};

TEST_F(ActivityFilterBarTest, AKindChipSetsTheKindAndAgainClearsIt) {
  open({entryJson("s1", "sale.completed", utc(2026, 6, 9, 2))});
  ASSERT_NE(chip("sale"), nullptr);
  EXPECT_EQ(chip("sale")->text(), QStringLiteral("Sales"));
  EXPECT_TRUE(chip("all")->isSelectedChip());
  rig.press(QStringLiteral("activity-filter-chip-sale"));
  EXPECT_EQ(rig.filter().actionType, QStringLiteral("sale"));
  EXPECT_TRUE(chip("sale")->isSelectedChip());
  EXPECT_FALSE(chip("all")->isSelectedChip());
  // The first request came from opening the screen, so the one caused by the chip is the second,
  // at index 1.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.activityRequests().size() == 2; }));
  EXPECT_EQ(rig.activityRequests().at(1).rawQuery, QByteArray("limit=50&kind=sale"));
  // Pressing the selected chip again removes the kind and selects "All" once more.
  rig.press(QStringLiteral("activity-filter-chip-sale"));
  EXPECT_EQ(rig.filter().actionType, std::nullopt);
  EXPECT_TRUE(chip("all")->isSelectedChip());
  // The label function is called directly for kinds without pressing a chip. The last case shows
  // how a name is turned into words: outer underscores are dropped, inner ones become spaces and
  // the first letter is raised, so "_price_list_" gives "Price list".
  EXPECT_EQ(chipLabelForActionType(QStringLiteral("stock_take"), true), QStringLiteral("স্টক গণনা"));
  EXPECT_EQ(chipLabelForActionType(QStringLiteral("_price_list_"), false), QStringLiteral("Price list"));
}

TEST_F(ActivityFilterBarTest, SeverityFiltersOnTheDeviceAndPickingItAgainDoesNotReload) {
  // One entry per severity, so each choice in the box leaves a different single row.
  open({entryJson("i", "sale.completed", utc(2026, 6, 9, 3)), entryJson("w", "sale.voided", utc(2026, 6, 9, 2)),
        entryJson("c", "security.login_failed", utc(2026, 6, 9, 1))});
  auto *severity = rig.visible<QComboBox>(QStringLiteral("activity-filter-severity"));
  ASSERT_NE(severity, nullptr);
  EXPECT_EQ(severity->currentText(), QStringLiteral("All severities"));
  // setCurrentIndex changes what the box shows, but Qt sends activated only for a choice made by
  // the user, so the test emits it by hand.
  severity->setCurrentIndex(2);
  emit severity->activated(2);
  ASSERT_TRUE(settledOn({QStringLiteral("w")}));
  EXPECT_EQ(rig.activityRequests().last().rawQuery, QByteArray("limit=50")) << "severity is not sent";
  // The count is taken after the list has settled, so a request still belonging to the first
  // choice is not blamed on the second.
  const qsizetype asked = rig.activityRequests().size();
  emit severity->activated(2);
  // The wait is meant to run out: it gives an unwanted reload time to turn up before the count is
  // compared.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.activityRequests().size() > asked; }, 100)) << "the same filter does not reload";
  EXPECT_EQ(rig.activityRequests().size(), asked) << "the same filter does not reload";
  emit severity->activated(0);
  ASSERT_TRUE(settledOn({QStringLiteral("i"), QStringLiteral("w"), QStringLiteral("c")}));
}

// Staff pick a person by name, never type an id: the picker offers everyone the log named, keeps them while
// one is chosen, and "Everyone" clears the choice.
TEST_F(ActivityFilterBarTest, APersonPickedByNameFiltersAndEveryoneClears) {
  // usr_7 appears twice to show that a person is offered once, and the last entry has neither id
  // nor name, so it must not be offered at all.
  open({entryJson("mine", "sale.completed", utc(2026, 6, 9, 3), Json{{"actor_user_id", "usr_7"}, {"actor_name", "Rahima Khatun"}}),
        entryJson("other", "sale.completed", utc(2026, 6, 9, 2), Json{{"actor_user_id", "usr_9"}, {"actor_name", "Abdul Karim"}}),
        entryJson("again", "sale.refunded", utc(2026, 6, 9, 1), Json{{"actor_user_id", "usr_7"}, {"actor_name", "Rahima Khatun"}}),
        entryJson("auto", "compliance.violation_detected", utc(2026, 6, 9),
                  Json{{"actor_user_id", nullptr}, {"actor_name", nullptr}, {"actor_role", "system"}})});
  auto *user = rig.visible<QComboBox>(QStringLiteral("activity-filter-user"));
  ASSERT_NE(user, nullptr);
  const auto offered = [&] {
    QStringList names;
    for (int i = 0; i < user->count(); ++i) names.append(user->itemText(i));
    return names;
  };
  // Three means "Everyone" and two people. The names come from the loaded entries, so the box
  // fills only after the load.
  ASSERT_TRUE(rig.settleUntil([&] { return user->count() == 3; }));
  // Abdul Karim comes first although the newest entry is Rahima Khatun's, so the order is by name
  // and not by time.
  EXPECT_EQ(offered(), (QStringList{QStringLiteral("Everyone"), QStringLiteral("Abdul Karim"), QStringLiteral("Rahima Khatun")}))
      << "by name, once each, the program's own work not among them";
  EXPECT_EQ(user->currentText(), QStringLiteral("Everyone"));
  user->setCurrentIndex(2);
  emit user->activated(2);
  EXPECT_EQ(rig.filter().userId, QStringLiteral("usr_7"));
  ASSERT_TRUE(settledOn({QStringLiteral("mine"), QStringLiteral("again")}));
  // The rows on show now name only usr_7, so a list built from them alone would have lost Abdul
  // Karim.
  EXPECT_EQ(offered(), (QStringList{QStringLiteral("Everyone"), QStringLiteral("Abdul Karim"), QStringLiteral("Rahima Khatun")}))
      << "the others stay to pick";
  EXPECT_EQ(user->currentText(), QStringLiteral("Rahima Khatun"));
  user->setCurrentIndex(0);
  emit user->activated(0);
  EXPECT_EQ(rig.filter().userId, std::nullopt);
  // The entry without an actor returns as well, since no user filter is left.
  ASSERT_TRUE(settledOn({QStringLiteral("mine"), QStringLiteral("other"), QStringLiteral("again"), QStringLiteral("auto")}));
}

TEST_F(ActivityFilterBarTest, FromAndToOfOneDayKeepThatWholeDay) {
  // The entries sit on both edges of 5 June: "start" is its first second and "late" its last,
  // while "before" and "next" lie one second outside.
  const std::vector<Json> entries{entryJson("next", "sale.completed", utc(2026, 6, 6)),
                                  entryJson("late", "sale.completed", utc(2026, 6, 5, 23, 59, 59)),
                                  entryJson("noon", "sale.completed", utc(2026, 6, 5, 12)),
                                  entryJson("start", "sale.completed", utc(2026, 6, 5)),
                                  entryJson("before", "sale.completed", utc(2026, 6, 4, 23, 59, 59))};
  // The server applies the start, as it does; the end never reaches it.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [entries](const LoopbackHttpRequest &request) {
    bool given = false;
    const qint64 since = request.query.queryItemValue(QStringLiteral("since")).toLongLong(&given);
    std::vector<Json> kept;
    for (const Json &entry : entries) {
      if (!given || entry["created_at"].get<qint64>() >= since) kept.push_back(entry);
    }
    return okData(pageJson(kept, nullptr, false));
  });
  // open() is not used here, because it would set a fixed answer over this handler.
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  pickDay("activity-filter-from", QDate(2026, 6, 5));
  pickDay("activity-filter-to", QDate(2026, 6, 5));
  EXPECT_EQ(rig.filter().since, utc(2026, 6, 5));
  // The end is the last second of the chosen day, not its midnight. For 5 June the range is
  // 1780617600 to 1780703999, and "next" at 1780704000 falls just outside. With midnight as the
  // end, only "start" would remain.
  EXPECT_EQ(rig.filter().until, utc(2026, 6, 5, 23, 59, 59));
  EXPECT_EQ(dateField("activity-filter-to")->shownText(), QStringLiteral("2026-06-05"));
  ASSERT_TRUE(settledOn({QStringLiteral("late"), QStringLiteral("noon"), QStringLiteral("start")}));
  EXPECT_EQ(rig.activityRequests().last().rawQuery, QByteArray("limit=50&since=") + QByteArray::number(utc(2026, 6, 5)))
      << "the end is applied on the device only";

  // A long press clears a date.
  DateFilterField *to = dateField("activity-filter-to");
  // The button stays down until the date has gone, because an early release would make this an
  // ordinary click. The wait is the platform's own hold time plus two seconds of slack.
  QTest::mousePress(to, Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.filter().until.has_value(); }, QGuiApplication::styleHints()->mousePressAndHoldInterval() + 2000));
  QTest::mouseRelease(to, Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return dateField("activity-filter-to")->showsPlaceholder(); }));
  EXPECT_EQ(rig.filter().since, utc(2026, 6, 5)) << "the other date stays";
}

TEST_F(ActivityFilterBarTest, ClearFiltersEmptiesEveryControlAndHidesItself) {
  open({entryJson("s1", "sale.completed", utc(2026, 6, 9, 2))});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-filter-clear")));
  rig.press(QStringLiteral("activity-filter-chip-auth"));
  auto *severity = rig.visible<QComboBox>(QStringLiteral("activity-filter-severity"));
  // The bar takes the choice from the signal's index, so the box's shown index need not be moved
  // first.
  emit severity->activated(3);
  auto *user = rig.visible<QComboBox>(QStringLiteral("activity-filter-user"));
  // The single entry's actor must be on offer before index 1 can be chosen: "Everyone" and one
  // person make two.
  ASSERT_TRUE(rig.settleUntil([&] { return user->count() == 2; }));
  emit user->activated(1);
  pickDay("activity-filter-from", QDate(2026, 6, 1));
  pickDay("activity-filter-to", QDate(2026, 6, 2));
  ASSERT_TRUE(rig.shows(QStringLiteral("activity-filter-clear")));
  rig.press(QStringLiteral("activity-filter-clear"));
  // Comparing with a default filter covers every field at once, including those that have no
  // control checked below.
  EXPECT_EQ(rig.filter(), ActivityLogFilter{});
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-filter-clear")));
  // The two boxes are read through pointers fetched before the clear, so they have to be reset in
  // place; the chips and date fields are looked up again.
  EXPECT_EQ(severity->currentIndex(), 0);
  EXPECT_EQ(user->currentText(), QStringLiteral("Everyone"));
  EXPECT_TRUE(chip("all")->isSelectedChip());
  EXPECT_FALSE(chip("auth")->isSelectedChip());
  EXPECT_TRUE(dateField("activity-filter-from")->showsPlaceholder());
  EXPECT_TRUE(dateField("activity-filter-to")->showsPlaceholder());
}

}  // namespace
}  // namespace tavro::activity_test
