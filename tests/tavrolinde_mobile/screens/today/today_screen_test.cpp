// The landing page over a loopback server: where its figures come from (the pill), the header's greeting
// and letter, the failure panel and its actions, the shift line, the branch switcher and the quick actions.
#include "tests/tavrolinde_mobile/screens/today/today_test_support.h"

#include "tavrolinde_mobile/src/screens/today/today_header.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/far_time_zone.h"

#include <QTimeZone>
#include <QComboBox>
#include <QToolButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::today_test {
namespace {

// Opens the dashboard against a loopback server whose default routes answer with a live day,
// overrides the routes a case is about, and reads the result from the visible widgets. A test sets
// the clock and the routes before open(), waits with settleLoaded() for the figures, and then
// checks texts, sections, requests or the router's location. Figures, site configuration and
// branches arrive separately, so several tests wait for a second provider before they look. The
// plain functions for greeting and avatar letter are also called directly, without a page. The
// last test collects the visible texts of a Bengali page and checks their digits.
StatusPill *pill(TodayRig &rig) { return static_cast<StatusPill *>(rig.visible(QStringLiteral("today-status-pill"))); }
// Dereferences the pill without a check, so the page must already be showing it; the callers wait
// for settleLoaded() first.
ConnectionStatus pillOf(TodayRig &rig) { return pill(rig)->status(); }

QString labelText(TodayRig &rig, const char *name) {
  auto *label = rig.visible<QLabel>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<none>");
}

// Five pages, each in a block of its own so that one rig is gone before the next is made.
TEST(TodayScreenTest, ThePillTellsWhereTheFiguresComeFrom) {
  // Signed out: no client, the sample figures.
  {
    TodayRig rig(TodayRigOptions{.signedIn = false});
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    EXPECT_EQ(pillOf(rig), ConnectionStatus::mock);
    EXPECT_EQ(pill(rig)->text(), QStringLiteral("Mock data"));
    // The exact trends tie the page to the sample figures; the pill's text alone wouldn't show
    // which figures stand beside it.
    EXPECT_EQ(rig.card(QStringLiteral("today-kpi-grid"), QStringLiteral("Sales today"))->trendChip()->text(), QStringLiteral("+12.4%"));
    EXPECT_EQ(rig.card(QStringLiteral("today-kpi-grid"), QStringLiteral("Cash position"))->trendChip()->text(), QStringLiteral("-3.1%"));
  }
  // The server refuses the figures' connection: the device's own, cached.
  {
    TodayRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), LoopbackHttpResponse::connectionReset());
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    // The pill is read only once the configuration is in as well, because a pill that followed the
    // configuration would go wrong at that moment.
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.container->read(siteConfigProvider).isLoading(); }));
    rig.settle();
    EXPECT_EQ(pillOf(rig), ConnectionStatus::cached);
  }
  // A configuration that could not be read leaves the figures what they are: the device's own stay cached,
  // the server's (a cashier refused the configuration) stay online. Only the sample is mock data.
  {
    TodayRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), LoopbackHttpResponse::connectionReset());
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::connectionReset());
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    // Waits for a value and not just for the end of loading: an unreadable configuration still
    // ends as a value, one marked isFallback.
    ASSERT_TRUE(rig.settleStepping([&] { return rig.container->read(siteConfigProvider).hasValue(); }));
    rig.settle();
    EXPECT_TRUE(rig.container->read(siteConfigProvider).value().isFallback);
    EXPECT_EQ(pillOf(rig), ConnectionStatus::cached);
  }
  {
    TodayRig rig(TodayRigOptions{.role = "cashier", .permissions = QStringList{QStringLiteral("pos.operate")}});
    // A 403 is an answer where the block above has a dropped connection, yet both lead to a
    // fallback configuration. The figures come from the default route here, so the pill must stay
    // online.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
                     LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", Json{{"code", "forbidden"}, {"message", "forbidden"}}}}));
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    ASSERT_TRUE(rig.settleStepping([&] { return rig.container->read(siteConfigProvider).hasValue(); }));
    rig.settle();
    EXPECT_TRUE(rig.container->read(siteConfigProvider).value().isFallback);
    EXPECT_EQ(pillOf(rig), ConnectionStatus::online);
  }
  // Live.
  {
    TodayRig rig;
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.container->read(siteConfigProvider).isLoading(); }));
    rig.settle();
    EXPECT_EQ(pillOf(rig), ConnectionStatus::online);
    EXPECT_EQ(labelText(rig, "today-business-name"), QStringLiteral("শান্তি ফার্মেসি অ্যান্ড ডায়াগনস্টিক সেন্টার (ধানমন্ডি)"));
  }
}

// A server error offers Retry and the support advice, a rejected request offers neither, and an
// expired session offers signing in again without the advice.
TEST(TodayScreenTest, FailedFiguresShowThePanelWithTheActionTheErrorCallsFor) {
  const struct {
    LoopbackHttpResponse answer;
    const char *action;  // nullptr: no button
    // Whether the message must end with the advice to contact support.
    bool support;
  } cases[] = {
      {refusal(500, "internal", "Boom"), "Retry", true},
      {refusal(422, "validation_failed", "Bad branch"), nullptr, false},
      {refusal(401, "unauthenticated", "Session expired"), "Sign in again", false},
  };
  for (const auto &c : cases) {
    TodayRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), c.answer);
    rig.open();
    ASSERT_TRUE(rig.settleLoaded()) << c.answer.status;
    EmptyState *panel = rig.emptyState(QStringLiteral("today-metrics-error"));
    ASSERT_NE(panel, nullptr) << c.answer.status << ": a failure never shows as a day of zero sales";
    EXPECT_EQ(rig.visible(QStringLiteral("today-kpi-grid")), nullptr);
    EXPECT_EQ(panel->setup().title, QStringLiteral("Couldn't load today's metrics"));
    // Compared with the expected flag, so the advice is required for the 500 and forbidden for the
    // 422 and the 401.
    EXPECT_EQ(panel->setup().message->endsWith(QStringLiteral("\nIf this keeps happening, contact support.")), c.support) << c.answer.status;
    // The 422 has no button, so the checks from here on, which press one, don't apply to it.
    if (!c.action) {
      EXPECT_EQ(panel->actionButton(), nullptr) << c.answer.status;
      continue;
    }
    ASSERT_NE(panel->actionButton(), nullptr) << c.answer.status;
    EXPECT_EQ(panel->actionButton()->text(), QString::fromLatin1(c.action));
    EXPECT_EQ(rig.visible(QStringLiteral("today-money-section")), nullptr) << "nothing else pretends to have figures";
    EXPECT_EQ(rig.visible(QStringLiteral("today-shift-status")), nullptr);
    if (c.answer.status == 500) {
      // Counted before the press, so that a larger number afterwards proves a new request and not
      // figures taken from somewhere else.
      const qsizetype before = rig.requests("GET", "/api/today/metrics").size();
      // Replaces the failing answer before Retry is pressed; otherwise the retry would fail in the
      // same way.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(liveMetrics()));
      QTest::mouseClick(panel->actionButton(), Qt::LeftButton);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("today-kpi-grid")) != nullptr; })) << "Retry fetches again";
      EXPECT_GT(rig.requests("GET", "/api/today/metrics").size(), before);
    } else {
      QTest::mouseClick(panel->actionButton(), Qt::LeftButton);
      EXPECT_TRUE(rig.settleStepping(
          [&] { return std::holds_alternative<SessionSignedOut>(rig.container->read(sessionProvider)); }))
          << "Sign in again signs out";
    }
  }
}

// The advice to contact support is worded in Bengali on a Bengali page.
TEST(TodayScreenTest, TheSupportAdviceOfAFailureIsInThePagesLanguage) {
  TodayRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), refusal(500, "internal", "Boom"));
  // The empty braces keep the default window size; the second argument asks for Bengali.
  rig.open({}, true);
  ASSERT_TRUE(rig.settleLoaded());
  EmptyState *panel = rig.emptyState(QStringLiteral("today-metrics-error"));
  ASSERT_NE(panel, nullptr);
  // The message is optional and is dereferenced next, so its absence ends the test here.
  ASSERT_TRUE(panel->setup().message.has_value());
  EXPECT_TRUE(panel->setup().message->endsWith(QStringLiteral("\nবারবার এমন হলে সহায়তায় যোগাযোগ করুন।"))) << panel->setup().message->toStdString();
}

TEST(TodayScreenTest, TheGreetingFollowsTheNameOrTheHour) {
  const struct {
    // Only the hour is passed to todayGreeting(); the minute serves the failure text. The four
    // rows sit on both sides of the two limits: 11 is still morning and 12 afternoon, 16 still
    // afternoon and 17 evening.
    int hour, minute;
    const char *greeting;
  } hours[] = {{11, 59, "Good morning"}, {12, 0, "Good afternoon"}, {16, 59, "Good afternoon"}, {17, 0, "Good evening"}};
  for (const auto &h : hours) {
    EXPECT_EQ(todayGreeting(h.hour, QString(), false), QString::fromLatin1(h.greeting)) << h.hour << ":" << h.minute;
  }
  // The name is trimmed and takes the place of the hour's greeting: 9 o'clock plays no part here.
  EXPECT_EQ(todayGreeting(9, QStringLiteral("  Rahima  "), false), QStringLiteral("Welcome back, Rahima"));
  // A role's code where the name should be is no name.
  EXPECT_EQ(todayGreeting(9, QStringLiteral("owner"), false), QStringLiteral("Good morning"));
  EXPECT_EQ(todayGreeting(14, QStringLiteral("manager"), false), QStringLiteral("Good afternoon"));
  // The role code is refused on a Bengali page too, so hour 18 gives the evening greeting.
  EXPECT_EQ(todayGreeting(18, QStringLiteral("cashier"), true), QStringLiteral("শুভ সন্ধ্যা"));
  EXPECT_EQ(todayAvatarLetter(QStringLiteral("রহিমা"), QString(), QStringLiteral("Tavrolinde")), QStringLiteral("র"));
  // The expected text is two code points, the consonant and its vowel sign, that read as one
  // letter. Taking just the first QChar would lose the sign.
  EXPECT_EQ(todayAvatarLetter(QStringLiteral("কিরণ"), QString(), QString()), QStringLiteral("কি")) << "the letter with its vowel sign";
  EXPECT_EQ(todayAvatarLetter(QString(), QString(), QStringLiteral("Tavrolinde")), QStringLiteral("T")) << "nobody: the brand's letter";

  // Through the page: a user without a name, at 16:59 in Dhaka (10:59 UTC).
  TodayRig rig(TodayRigOptions{.name = ""});
  // Dhaka is six hours ahead of UTC. Read as UTC, hour 10 would greet with "Good morning", so the
  // afternoon greeting also proves the conversion.
  rig.clock.setNow(QDateTime(QDate(2026, 5, 20), QTime(10, 59), Qt::UTC));
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  EXPECT_EQ(labelText(rig, "today-greeting"), QStringLiteral("Good afternoon"));
  EXPECT_EQ(labelText(rig, "today-avatar"), QStringLiteral("R")) << "the e-mail's letter, upper-cased";
}

// The hour the greeting reads is the shop's: 22:40 UTC is 04:40 the next morning in Dhaka, wherever the
// machine's clock is set.
TEST(TodayScreenTest, TheGreetingReadsTheDhakaHour) {
  // Declared before the rig, so the page is built and read entirely while it is in force.
  const test::FarTimeZone far;
  TodayRig rig(TodayRigOptions{.name = ""});
  // UTC hour 22 would give "Good evening" and Dhaka's hour 4 gives "Good morning", so the two
  // can't be confused.
  rig.clock.setNow(QDateTime(QDate(2027, 1, 1), QTime(22, 40), QTimeZone::utc()));
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  EXPECT_EQ(labelText(rig, "today-greeting"), QStringLiteral("Good morning"));
}

TEST(TodayScreenTest, TheDateIsTheShopsDhakaDay) {
  // 22:26 UTC on the 30th is 04:26 on the 31st in Dhaka: the day whose figures the page shows.
  TodayRig rig;
  // The clock is set before the page opens. A header that used the UTC day would read Wednesday,
  // December 30, 2026.
  rig.clock.setNow(QDateTime(QDate(2026, 12, 30), QTime(22, 26), QTimeZone::utc()));
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  EXPECT_EQ(labelText(rig, "today-date"), QStringLiteral("Thursday, December 31, 2026"));
}

// The header is made before the page joins the window: its refresh button speaks the page's language all the
// same, and follows a switch.
TEST(TodayScreenTest, TheRefreshButtonSpeaksThePagesLanguage) {
  // The locale is shared by the whole application, so it is put back by a destructor, which also
  // runs when an ASSERT leaves the test early.
  struct Restore {
    const QLocale saved;
    ~Restore() { setAppLocale(saved); }
  } restore{QLocale()};
  TodayRig rig;
  rig.open({}, true);
  ASSERT_TRUE(rig.settleLoaded());
  // Finds the button anew on each call, so the check holds whether the language switch keeps the
  // button or replaces it.
  const auto tip = [&rig] {
    const auto *reload = rig.find<QToolButton>(QStringLiteral("today-refresh"));
    return reload ? reload->toolTip() : QStringLiteral("<no button>");
  };
  EXPECT_EQ(tip(), QStringLiteral("রিফ্রেশ"));
  setAppLocale(localeOf(AppLanguage::en));
  rig.settle();
  EXPECT_EQ(tip(), QStringLiteral("Refresh"));
}

TEST(TodayScreenTest, TheShiftLineShowsOnlyWithFiguresAndLeadsToTheShift) {
  TodayRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), LoopbackHttpResponse::stalled());
  rig.open();
  // Waits for something that must not happen: the shift line appearing or the skeleton going away.
  // False means that neither was seen during the whole wait.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("today-shift-status")) != nullptr || rig.visible(QStringLiteral("today-kpi-skeleton")) == nullptr;
  }, 150)) << "the shift line showed while loading";
  EXPECT_EQ(rig.visible(QStringLiteral("today-shift-status")), nullptr) << "not while loading";
  EXPECT_NE(rig.visible(QStringLiteral("today-kpi-skeleton")), nullptr);
  // The skeleton holds no KpiCard, so nothing in it can be taken for a figure.
  EXPECT_EQ(rig.cardsOf(QStringLiteral("today-kpi-skeleton")).size(), 0);
  EXPECT_NE(rig.visible(QStringLiteral("today-money-skeleton")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("today-top-sellers-skeleton")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("today-top-cashiers")), nullptr);

  Json closed = liveMetrics();
  closed["shift_open"] = false;
  // The first request is still hanging, so the new answer can only reach the page through the
  // refresh below.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(closed));
  // The refresh is started without waiting for its result; the next line watches for its effect on
  // the page.
  fireAndForget(rig.screen->refresh(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("today-shift-status")) != nullptr; }));
  auto *shift = rig.visible<QPushButton>(QStringLiteral("today-shift-status"));
  EXPECT_EQ(shift->text(), QStringLiteral("No shift open · Open one"));
  EXPECT_EQ(shift->property("tone").toString(), QStringLiteral("muted"));
  // locationAfter() performs the press and gives the place the router then stands at.
  EXPECT_EQ(rig.locationAfter([&] { rig.press(QStringLiteral("today-shift-status")); }), QStringLiteral("/home/reports/shift"));

  // An open shift is told as a state, with what can be done to it, never as the command to open one.
  Json open = liveMetrics();
  open["shift_open"] = true;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(open));
  fireAndForget(rig.screen->refresh(), QStringLiteral("test"));
  // The line is already visible from the closed shift, so waiting for it to appear would pass at
  // once with the old text. The tone turning to success marks the new figures.
  ASSERT_TRUE(rig.settleStepping([&] {
    auto *line = rig.visible<QPushButton>(QStringLiteral("today-shift-status"));
    return line && line->property("tone").toString() == QLatin1String("success");
  }));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("today-shift-status"))->text(), QStringLiteral("Shift open · View or close"));
}

TEST(TodayScreenTest, TheBranchSwitcherShowsWithTwoActiveBranchesAndNarrowsTheFigures) {
  {
    TodayRig rig;
    // Two branches, of which the second is inactive, so a count of all branches would wrongly
    // bring up the switcher.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     okData(Json{{"items", Json::array({branchJson("brn_a", "Dhanmondi"), branchJson("brn_x", "Closed", false)})}}));
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    // The branch list has to be in before the switcher's absence means anything; while it loads
    // there would be none in any case.
    rig.settleStepping([&] { return !rig.container->read(branchesListProvider(BranchesQuery{})).isLoading(); });
    rig.settle();
    EXPECT_EQ(rig.visible(QStringLiteral("today-branch-switcher")), nullptr) << "one active branch: nothing to switch";
  }
  TodayRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   okData(Json{{"items", Json::array({branchJson("brn_a", "Dhanmondi", true, true), branchJson("brn_b", "Mirpur 10")})}}));
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("today-branch-switcher")) != nullptr; }));
  auto *combo = rig.visible<QComboBox>(QStringLiteral("today-branch-switcher"));
  // One entry for all branches, followed by the two active ones.
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("All branches"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Dhanmondi"));
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Mirpur 10"));
  EXPECT_EQ(combo->currentIndex(), 0);
  // All branches are asked for by leaving branch_id out, not by sending it empty.
  EXPECT_FALSE(rig.requests("GET", "/api/today/metrics").last().query.hasQueryItem(QStringLiteral("branch_id")));
  // Qt emits activated() for a choice made by the user and not for an index set in code, so the
  // signal is emitted by hand. Emitting it doesn't move the combo's own index, so the check of
  // index 2 further down shows that the page set it.
  emit combo->activated(2);
  EXPECT_EQ(rig.container->read(todayBranchFilterProvider), std::optional<QString>(QStringLiteral("brn_b")));
  // The last request is the one that counts, as the first one went out without a branch.
  ASSERT_TRUE(rig.settleStepping([&] {
    const QList<LoopbackHttpRequest> asked = rig.requests("GET", "/api/today/metrics");
    return !asked.isEmpty() && asked.last().query.queryItemValue(QStringLiteral("branch_id")) == QStringLiteral("brn_b");
  })) << "the server is asked for Mirpur's figures";
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("today-branch-switcher"))->currentIndex(), 2);
}

TEST(TodayScreenTest, NewFiguresRebuildOnlyTheSectionsWhoseDataChanged) {
  TodayRig rig;
  rig.open();
  ASSERT_TRUE(rig.settleLoaded());
  // A QPointer turns null when its widget is deleted. A rebuilt section therefore can't pass for
  // the old one, even if the new widget were given the same address.
  const QPointer<QWidget> grid = rig.visible(QStringLiteral("today-kpi-grid"));
  const QPointer<QWidget> sellers = rig.visible(QStringLiteral("today-top-sellers-section"));
  const QPointer<QWidget> cashiers = rig.visible(QStringLiteral("today-top-cashiers"));
  const QPointer<QWidget> money = rig.visible(QStringLiteral("today-money-section"));
  ASSERT_TRUE(grid && sellers && cashiers && money);
  // Done when the latest request was for that branch, the provider has finished and a grid other
  // than the first one is showing. It suits only a change that rebuilds the grid, and the
  // comparison is with the first grid, so the second change below has its own wait.
  const auto answeredFor = [&](const char *branch) {
    return rig.settleStepping([&] {
      const QList<LoopbackHttpRequest> asked = rig.requests("GET", "/api/today/metrics");
      const QWidget *shown = rig.visible(QStringLiteral("today-kpi-grid"));
      return !asked.isEmpty() && asked.last().query.queryItemValue(QStringLiteral("branch_id")) == QLatin1String(branch) &&
             !rig.container->read(todayMetricsProvider).isLoading() && shown && shown != grid;
    });
  };

  // Another branch's takings with the same lists: the key figures change, the lists stand.
  Json narrowed = liveMetrics();
  // The digit separators only group the literal, whose value is 1,234,500. They set off the last
  // two digits, for 12,345.00 in whole currency units.
  narrowed["revenue_minor"] = 12'345'00;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(narrowed));
  // Changing the filter makes the page ask for the figures again.
  rig.container->set(todayBranchFilterProvider, std::optional<QString>(QStringLiteral("brn_b")));
  ASSERT_TRUE(answeredFor("brn_b"));
  rig.settle();
  // Compares the widgets themselves: the same pointer means that the section wasn't rebuilt.
  EXPECT_EQ(rig.visible(QStringLiteral("today-top-sellers-section")), sellers.data());
  EXPECT_EQ(rig.visible(QStringLiteral("today-top-cashiers")), cashiers.data());
  EXPECT_EQ(rig.visible(QStringLiteral("today-money-section")), money.data());

  // A different best seller: that list is rebuilt, with its new first card.
  const QPointer<QWidget> secondGrid = rig.visible(QStringLiteral("today-kpi-grid"));
  // Starts from the narrowed day, so the takings equal those already shown and only the first
  // seller's name differs.
  Json reordered = narrowed;
  reordered["top_sellers"][0]["name"] = "Ace Plus";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(reordered));
  rig.container->set(todayBranchFilterProvider, std::optional<QString>(QStringLiteral("brn_c")));
  // Waits for the seller list to be replaced, since the key figures are expected to stand this
  // time.
  ASSERT_TRUE(rig.settleStepping([&] {
    const QList<LoopbackHttpRequest> asked = rig.requests("GET", "/api/today/metrics");
    return !asked.isEmpty() && asked.last().query.queryItemValue(QStringLiteral("branch_id")) == QStringLiteral("brn_c") &&
           !rig.container->read(todayMetricsProvider).isLoading() && rig.visible(QStringLiteral("today-top-sellers-section")) &&
           rig.visible(QStringLiteral("today-top-sellers-section")) != sellers.data();
  }));
  EXPECT_EQ(rig.visible(QStringLiteral("today-kpi-grid")), secondGrid.data()) << "the same key figures stand";
  EXPECT_EQ(rig.visible(QStringLiteral("today-top-cashiers")), cashiers.data());
  bool named = false;
  // Looks through all the labels of the new list, because it matters that the name is there and
  // not which label carries it.
  for (OneLineLabel *label : rig.visible(QStringLiteral("today-top-sellers-section"))->findChildren<OneLineLabel *>()) {
    named = named || label->text().contains(QStringLiteral("Ace Plus"));
  }
  EXPECT_TRUE(named);
}

// Profit, the cash in hand and each person's takings are financials: a role without "reports.view" sees the
// day's sales count and stock figures, never them, whatever the server's answer carried.
TEST(TodayScreenTest, FinancialsShowOnlyToARoleThatMaySeeThem) {
  const struct {
    const char *role;
    // No list and an empty list mean different things: the owner has none and sees the financials,
    // the viewer has an empty one and doesn't.
    std::optional<QStringList> permissions;
    bool financials;
  } cases[] = {
      {"owner", std::nullopt, true},
      {"supervisor", QStringList{QStringLiteral("pos.operate"), QStringLiteral("reports.view")}, true},
      {"cashier", QStringList{QStringLiteral("pos.operate")}, false},
      {"viewer", QStringList{}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.role);
    TodayRig rig(TodayRigOptions{.role = c.role, .permissions = c.permissions});
    rig.open();
    ASSERT_TRUE(rig.settleLoaded());
    rig.settle();
    // Presence is compared with the flag, so each row fails both when a section is missing and
    // when it shows to a role that may not see it.
    EXPECT_EQ(rig.visible(QStringLiteral("today-kpi-profit")) != nullptr, c.financials);
    EXPECT_EQ(rig.visible(QStringLiteral("today-top-cashiers")) != nullptr, c.financials);
    // The money taken in by method is the drawer's cash in another form.
    EXPECT_EQ(rig.visible(QStringLiteral("today-money-section")) != nullptr, c.financials);
    // The cash card keeps its place in the grid for every role; without the permission its value
    // is replaced by dashes.
    KpiCard *cash = rig.card(QStringLiteral("today-kpi-grid"), QStringLiteral("Cash position"));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->setup().value == QStringLiteral("— — —"), !c.financials) << cash->setup().value.toStdString();
    // The stock figure is no financial and reads the same in all four rows.
    EXPECT_EQ(rig.card(QStringLiteral("today-kpi-grid"), QStringLiteral("Low stock"))->setup().value, QStringLiteral("7"));
  }
}

TEST(TodayScreenTest, QuickActionsFollowThePermissionsAndLeadToTheirPages) {
  {
    TodayRig rig(TodayRigOptions{.role = "cashier", .permissions = QStringList{QStringLiteral("pos.operate")}});
    rig.open();
    // Only settles, without waiting for the figures, as the quick actions depend on the
    // permissions.
    rig.settle();
    QStringList shown;
    for (QWidget *button : rig.visibleNamed(QStringLiteral("today-quick-"))) {
      // The prefix also matches the row and the section that hold the buttons, so these two are
      // left out of the list.
      if (button->objectName() != QLatin1String("today-quick-row") && button->objectName() != QLatin1String("today-quick-actions")) {
        shown << button->objectName();
      }
    }
    EXPECT_EQ(shown, (QStringList{"today-quick-new-sale"}));
  }
  TodayRig rig;
  rig.open();
  rig.settle();
  EXPECT_EQ(rig.locationAfter([&] { rig.press(QStringLiteral("today-quick-new-sale")); }), QStringLiteral("/home/pos"));
  // New sale goes to the page in place of the dashboard, so a single page remains on the stack.
  EXPECT_EQ(rig.router->stack().size(), 1u) << "New sale switches";
  // New sale has left the dashboard, and the buttons pressed below are on it.
  rig.router->go(QStringLiteral("/home/today"));
  const struct {
    const char *key;
    const char *location;
  } pushed[] = {{"today-quick-add-product", "/home/inventory/products/new"},
                {"today-quick-receive", "/home/inventory/receive"},
                {"today-quick-expense", "/home/expenses"}};
  for (const auto &p : pushed) {
    EXPECT_EQ(rig.locationAfter([&] { rig.press(QString::fromLatin1(p.key)); }), QString::fromLatin1(p.location));
    EXPECT_EQ(rig.router->stack().size(), 2u) << p.key << " opens on top of the dashboard";
    // Returns to the dashboard, so that the next button can be pressed and the stack again grows
    // from one to two.
    rig.router->pop();
  }
}

}  // namespace
}  // namespace tavro::today_test

namespace tavro::today_test {
namespace {

// True as soon as one character lies in the Bengali Unicode block, U+0980 to U+09FF. The block
// also holds the Bengali digits and the taka sign, so an amount such as ৳500 counts as Bengali
// even without a word beside it.
bool readsBengali(const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF) return true;
  }
  return false;
}

// Compares with the ASCII digits 0 to 9; QChar::isDigit() would accept the Bengali digits as well.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// In Bengali every count, amount and change on the dashboard is written in Bengali digits: a Bengali text
// never carries a Latin digit beside its words (the sales count, the cashiers' sales and voids, the units
// sold, the money lines).
TEST(TodayScreenTest, InBengaliNoTextMixesLatinDigitsIntoItsWords) {
  TodayRig rig;
  rig.open({}, true);
  ASSERT_TRUE(rig.settleLoaded());
  rig.settle();
  // Makes sure that the cashiers' section, with its sales and voids, is among the texts collected.
  ASSERT_NE(rig.visible(QStringLiteral("today-top-cashiers")), nullptr);
  QStringList texts;
  for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
    // Hidden widgets are skipped: their texts are not on the page the user reads.
    if (!widget->isVisible()) continue;
    if (auto *label = qobject_cast<QLabel *>(widget)) texts << label->text();
    if (auto *line = dynamic_cast<OneLineLabel *>(widget)) texts << line->text();
    // A card's texts are taken from its setup; a caption or trend label it lacks adds an empty
    // string, which the Bengali test below passes over.
    if (auto *card = dynamic_cast<KpiCard *>(widget)) {
      texts << card->setup().label << card->setup().value << card->setup().caption.value_or(QString())
            << card->setup().trendLabel.value_or(QString());
    }
  }
  int bengaliTexts = 0;
  for (const QString &text : texts) {
    // A text without a Bengali character, such as a product name in English, may keep its Latin
    // digits.
    if (!readsBengali(text)) continue;
    ++bengaliTexts;
    EXPECT_FALSE(hasLatinDigit(text)) << text.toStdString();
  }
  // Guards against an empty success: on a page with no Bengali text the loop would check nothing
  // and still pass.
  EXPECT_GT(bengaliTexts, 10);
}

}  // namespace
}  // namespace tavro::today_test
