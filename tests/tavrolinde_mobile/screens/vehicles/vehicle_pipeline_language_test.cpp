// The bookings, leads inbox and test drives pages when the language is switched while they are open, in the
// motors vertical with rows taller than the window and outside it with only the notice.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_pipeline_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::vehicles_test {
namespace vehicle_pipeline_language_test {

const QString kBookingsPath = QStringLiteral("/api/vehicles/bookings");
const QDateTime kNow(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);

// Bookings b1 to b12 for a count of 12, each an hour older than the one before, so b12 is the
// oldest. The outcome follows i % 3: b1 is completed, b2 released, b3 pending, and so on, four of
// each in twelve. There is no cursor, so this is the whole list.
Json bookingsPage(int count) {
  Json items = Json::array();
  const char *outcomes[] = {"pending", "completed", "released"};
  for (int i = 1; i <= count; ++i) {
    const QString created = kNow.addSecs(-3600LL * i).toString(Qt::ISODateWithMs);
    items.push_back(Json{{"id", "b" + std::to_string(i)},     {"vehicle_unit_id", "veh_x"},   {"buyer_name", "Rafiqul Islam"},
                         {"buyer_phone", "01711000111"},       {"agreed_price_paisa", 240000000}, {"deposit_paisa", 10000000},
                         {"outcome", outcomes[i % 3]},         {"hold_until", "2026-12-20T04:30:00.000Z"},
                         {"created_at", created.toStdString()}});
  }
  return Json{{"items", items}};
}

// Each rig holds twelve of each kind, served and (the test drives) already in the mirror, and the staff list.
void seed(PipelineRig &rig) {
  // The routes have to be in place before a page is opened, since its first requests go out then.
  rig.server.route(QStringLiteral("GET"), kBookingsPath, dataAnswer(bookingsPage(12)));
  rig.server.route(QStringLiteral("GET"), kLeadsPath, dataAnswer(leadPage(QStringLiteral("l"), 12)));
  rig.server.route(QStringLiteral("GET"), kUsersPath,
                   dataAnswer(Json{{"items", Json::array({staffUser("usr_7", "Rahim Uddin", "rahim@motors.test")})},
                                   {"page", 1}, {"limit", 100}, {"has_more", false}}));
  const char *statuses[] = {"requested", "confirmed"};
  Json drives = Json::array();
  for (int i = 1; i <= 12; ++i) {
    // Drive i is i hours ahead of kNow, so all twelve are upcoming and tdb_12 is the latest. Odd
    // numbers are confirmed and even ones requested.
    drives.push_back(serverDrive(QStringLiteral("tdb_%1").arg(i), statuses[i % 2], kNow.addSecs(3600LL * i)));
    // The very object that is served is also stored, so the server's answer brings no row that the
    // mirror doesn't already have.
    rig.storeDrive(drives.back());
  }
  rig.server.route(QStringLiteral("GET"), kDrivesPath, dataAnswer(Json{{"items", drives}}));
}

// Opens each page three times: in English, in Bengali, and in English with a switch while it is
// open. The first two give the texts to compare the third with. The switch must also leave the
// scroll position and the number of requests as they were.
TEST(VehiclePipelineLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The locale belongs to the whole process. Restoring it in a destructor covers an early exit as
  // well, so later tests don't inherit Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *page;
    BusinessVertical vertical;
    std::function<void(PipelineRig &, bool)> open;
    QString scroll;  // empty: nothing to scroll
    // The widget whose visibility shows that the page is filled: a row or card, or the notice
    // outside motors.
    QString shown;
  } cases[] = {
      {"bookings", BusinessVertical::motors,
       [](PipelineRig &rig, bool bengali) {
         rig.show([&rig](QWidget *parent) { return new VehicleBookingsScreen(*rig.container, rig.router.get(), parent); }, {900, 520}, bengali);
       },
       QStringLiteral("vehicle-bookings-list"), QStringLiteral("vehicle-booking-row-b12")},
      {"leads inbox", BusinessVertical::motors, [](PipelineRig &rig, bool bengali) { rig.openInbox(bengali, Brightness::light, {900, 520}); },
       QStringLiteral("vehicle-leads-list-new"), QStringLiteral("vehicle-lead-l1")},
      {"test drives", BusinessVertical::motors, [](PipelineRig &rig, bool bengali) { rig.openDrives(bengali, Brightness::light, {900, 520}); },
       QStringLiteral("vehicle-test-drive-scroll-upcoming"), QStringLiteral("vehicle-test-drive-tdb_12")},
      {"bookings outside motors", BusinessVertical::virarozi,
       [](PipelineRig &rig, bool bengali) {
         rig.show([&rig](QWidget *parent) { return new VehicleBookingsScreen(*rig.container, rig.router.get(), parent); }, {900, 520}, bengali);
       },
       QString(), QStringLiteral("vehicle-bookings-not-motors")},
      {"leads outside motors", BusinessVertical::virarozi, [](PipelineRig &rig, bool bengali) { rig.openInbox(bengali); }, QString(),
       QStringLiteral("vehicle-leads-not-motors")},
      {"test drives outside motors", BusinessVertical::virarozi, [](PipelineRig &rig, bool bengali) { rig.openDrives(bengali); }, QString(),
       QStringLiteral("vehicle-test-drives-not-motors")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    VehicleRigOptions options = pipelineUser();
    options.vertical = c.vertical;
    // Seeds, opens and waits, then returns the texts of the window. It uses EXPECT because ASSERT
    // needs a function that returns void, and this one returns a set.
    const auto opened = [&](PipelineRig &rig, bool bengali) {
      seed(rig);
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleAdvancing([&] { return rig.visible(c.shown) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    PipelineRig english(options);
    const QSet<QString> englishTexts = opened(english, false);
    PipelineRig bengali(options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PipelineRig rig(options);
    opened(rig, false);
    int scrolled = 0;
    if (!c.scroll.isEmpty()) {
      QScrollBar *bar = rig.visible<QScrollArea>(c.scroll)->verticalScrollBar();
      // Half way down, because a list rebuilt by the switch would start at 0 again. The check for
      // more than 0 makes sure that there is a position to lose.
      bar->setValue(bar->maximum() / 2);
      scrolled = bar->value();
      EXPECT_GT(scrolled, 0) << "the list is taller than its window";
    }
    // Counted after the page has settled and before the switch, so any request made by the switch
    // shows as a difference.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: given the English texts as if they were the result of the switch, the
    // helper must report some. Otherwise an empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_NE(rig.visible(c.shown), nullptr);
    if (!c.scroll.isEmpty()) {
      // The scroll area is looked up again by its key, so the test doesn't rely on the widget
      // found before the switch still being the one shown.
      EXPECT_EQ(rig.visible<QScrollArea>(c.scroll)->verticalScrollBar()->value(), scrolled);
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // Back to English before the next page; the restorer at the top runs just once, at the end of
    // the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace vehicle_pipeline_language_test
}  // namespace tavro::vehicles_test
