// The alerts page in the real shell against a loopback server: who may open it, the matrix as the server's
// kinds and the Telegram link decide it, each write shown at once and taken back when refused, the quiet
// hours with the time picker, test alerts, linking and unlinking the chat, and the page's own texts.
#include "tests/tavrolinde_mobile/screens/settings/alerts_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/alerts/alert_kind_meta.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/alerts_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/connection_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/quiet_hours_card_p.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_queued.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Runs the page on AlertsFixture, whose server records each request and answers as the test has
// set it. A test builds the fixture with a status, replaces routes where it wants a refusal or a
// delay, opens the page, clicks by widget name and waits for a request, a widget or a notice. A
// gate on an answer freezes a save half way, so the state in between can be checked before
// release. Where nothing should happen, a short wait is expected to time out. Two tests, on kinds
// and on texts, call plain functions without opening the page.
TEST(AlertsPage, OnlyAnOwnerOrAdminGetsInAndNothingIsAskedForAnyoneElse) {
  for (const std::optional<QString> &role : {std::optional<QString>(QStringLiteral("cashier")), std::optional<QString>(QStringLiteral("viewer")),
                                             std::optional<QString>()}) {
    // Each role gets a fresh fixture, so the request count starts at zero.
    SettingsSetup setup;
    setup.user = role ? std::optional<SettingsUser>(SettingsUser{*role}) : std::nullopt;
    AlertsFixture f(setup);
    if (!role) {
      // Nobody signed in: the page is built as the router would build it for a session that just ended.
      AlertsScreen page(f.container, nullptr, &f.window);
      page.show();
      f.settle(80);
      // This page was built by hand and not through the router, so it is searched directly.
      auto *gate = test::findNamed<EmptyState>(&page, QStringLiteral("alerts-not-allowed"));
      ASSERT_NE(gate, nullptr);
      EXPECT_TRUE(gate->isVisibleTo(&page));
    } else {
      f.openAlerts();
      auto *gate = f.shown<EmptyState>("alerts-not-allowed");
      ASSERT_NE(gate, nullptr) << role->toStdString();
      EXPECT_EQ(gate->setup().title, QStringLiteral("Not allowed"));
      EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can change alert settings."));
      EXPECT_EQ(f.shown("alerts-page-body"), nullptr);
    }
    // Waits 80 ms for a request that must not come. A count read at once could be 0 simply because
    // the request was still on its way.
    EXPECT_FALSE(f.settleUntil([&] { return f.statusGets() > 0; }, 80)) << (role ? role->toStdString() : "nobody");
    EXPECT_EQ(f.statusGets(), 0) << (role ? role->toStdString() : "nobody");
  }
  SettingsSetup admin;
  // The counterpart to the loop: with an allowed role the same steps do show the body and send
  // exactly one request, so the zeros above mean something.
  admin.user = SettingsUser{QStringLiteral("admin")};
  AlertsFixture f(admin);
  f.openAlerts();
  EXPECT_NE(f.shown("alerts-page-body"), nullptr);
  EXPECT_EQ(f.statusGets(), 1);
}

TEST(AlertsPage, EachKindShowsItsEffectiveChannelTheDefaultSuffixAndWhatCanBeChosen) {
  // Each case gives the kind as served, whether a chat is linked, and what the selector must then
  // show. "auto" means Telegram when linked and SMS when not. A channel of the kind's own carries
  // no default suffix, even an unknown one, which shows as off. An own "both" stays marked without
  // a link, although it can no longer be chosen.
  const struct {
    const char *label;
    Json kind;
    bool linked;
    const char *selected;
    const char *suffixOn;  // nullptr: no segment carries it
    QStringList enabled;
  } cases[] = {
      {"auto, linked", alertKind("stock_digest", "auto"), true, "telegram", "telegram", {"off", "telegram", "sms", "both"}},
      {"auto, not linked", alertKind("stock_digest", "auto"), false, "sms", "sms", {"off", "sms"}},
      {"off default", alertKind("stock_digest", "off"), true, "off", "off", {"off", "telegram", "sms", "both"}},
      {"own sms over telegram", alertKind("stock_digest", "telegram", "sms"), true, "sms", nullptr, {"off", "telegram", "sms", "both"}},
      {"own both, not linked", alertKind("stock_digest", "telegram", "both"), false, "both", nullptr, {"off", "sms"}},
      {"own weird", alertKind("stock_digest", "telegram", "weird"), true, "off", nullptr, {"off", "telegram", "sms", "both"}},
  };
  for (const auto &c : cases) {
    // A single kind is served, so the selector and its test button belong to the case at hand.
    AlertsFixture f({}, alertsStatus({{"connected", c.linked}, {"alerts", Json::array({c.kind})}}));
    f.openAlerts();
    const QString kind = QStringLiteral("stock_digest");
    EXPECT_EQ(f.selected(kind), QString::fromLatin1(c.selected)) << c.label;
    for (const char *channel : {"off", "telegram", "sms", "both"}) {
      // QByteArray compares the text; two char pointers compared with == would compare addresses.
      // A null suffixOn makes this false for all four channels.
      const bool suffix = c.suffixOn && QByteArray(channel) == c.suffixOn;
      EXPECT_EQ(f.segmentText(kind, channel).endsWith(QStringLiteral(" (default)")), suffix) << c.label << " " << channel;
    }
    // Off and SMS can always be chosen here; Telegram and both need a linked chat.
    EXPECT_EQ(f.enabledSegments(kind), c.enabled) << c.label;
    // The test button only while a chat is linked.
    EXPECT_EQ(f.shown("alerts-test-stock_digest") != nullptr, c.linked) << c.label;
  }
}

TEST(AlertsPage, KindsFallUnderTheirGroupHeadingsInServerOrderAndAnUnknownKindUnderOther) {
  {
    // The sales kind is served first, yet its group must stand below the inventory group: the
    // order of groups does not follow the server.
    AlertsFixture f({}, alertsStatus({{"alerts", Json::array({alertKind("daily_digest"), alertKind("stock_digest")})}}));
    f.openAlerts();
    QStringList groups = f.shownNames(QStringLiteral("alerts-group-"));
    // Sorted because this step checks which groups exist; their order on the page is checked by
    // position below.
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"inventoryOps", "inventoryOps-title", "salesStorefront", "salesStorefront-title"}));
    EXPECT_EQ(f.labelText("alerts-group-inventoryOps-title"), QStringLiteral("INVENTORY & OPERATIONS"));
    EXPECT_EQ(f.labelText("alerts-group-salesStorefront-title"), QStringLiteral("SALES & WEBSITE"));
    // Both positions are mapped to the window, since y values relative to different parents could
    // not be compared.
    EXPECT_LT(f.shown("alerts-group-inventoryOps")->mapTo(&f.window, QPoint()).y(), f.shown("alerts-group-salesStorefront")->mapTo(&f.window, QPoint()).y());
  }
  for (const bool bengali : {false, true}) {
    SettingsSetup setup;
    setup.bengali = bengali;
    // The unknown kind is served first and still ends up in the last group.
    AlertsFixture f(setup, alertsStatus({{"alerts", Json::array({alertKind("x_new"), alertKind("void_refund")})}}));
    f.openAlerts();
    QStringList groups = f.shownNames(QStringLiteral("alerts-group-"));
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"moneyRisk", "moneyRisk-title", "other", "other-title"}));
    EXPECT_LT(f.shown("alerts-group-moneyRisk")->mapTo(&f.window, QPoint()).y(), f.shown("alerts-group-other")->mapTo(&f.window, QPoint()).y());
    // With no known label, the raw kind is shown in both languages, and there is no description
    // line.
    EXPECT_EQ(f.labelText("alerts-label-x_new"), QStringLiteral("x_new"));
    EXPECT_EQ(f.shown("alerts-description-x_new"), nullptr);
    EXPECT_EQ(f.labelText("alerts-group-other-title"), bengali ? QStringLiteral("অন্যান্য অ্যালার্ট") : QStringLiteral("OTHER ALERTS"));
  }
}

TEST(AlertKinds, EachVerticalDropsOnlyTheKindsItHasNoUseForAndKeepsTheServerOrder) {
  QList<AlertPref> all;
  // The input runs against the catalogue's order, so a function that sorted its result by the
  // catalogue would fail.
  QStringList reversed = catalogedAlertKinds();
  std::reverse(reversed.begin(), reversed.end());
  for (const QString &kind : reversed) all.append(AlertPref{kind});
  // An unknown kind must survive in each of the four verticals, since none of them lists it as
  // dropped.
  all.append(AlertPref{QStringLiteral("x_new")});
  const QStringList vehicles = {"vehicle_lead_new", "vehicle_booking_new", "test_drive_new", "vehicle_doc_expiring"};
  // The flags are those passed to the filter: nonPharmacy drops prescriptions, a false hasExpiry
  // drops the expiry warning, and a false motors drops the four vehicle kinds. A gadget shop
  // therefore loses six and a motors shop two.
  const struct {
    const char *vertical;
    bool nonPharmacy, hasExpiry, motors;
    QStringList dropped;
  } cases[] = {
      {"pharmacy", false, true, false, vehicles},
      {"supermarket", true, true, false, QStringList{"rx_uploaded"} + vehicles},
      {"gadget", true, false, false, QStringList{"rx_uploaded", "expiry_warning"} + vehicles},
      {"motors", true, false, true, {"rx_uploaded", "expiry_warning"}},
  };
  for (const auto &c : cases) {
    // The expected list is the input with the dropped kinds taken out, so it checks order and
    // content together.
    QStringList expected;
    for (const AlertPref &pref : all) {
      if (!c.dropped.contains(pref.kind)) expected.append(pref.kind);
    }
    QStringList kept;
    for (const AlertPref &pref : alertKindsForVertical(all, c.nonPharmacy, c.hasExpiry, c.motors)) kept.append(pref.kind);
    EXPECT_EQ(kept, expected) << c.vertical;
  }
  EXPECT_EQ(resolveDefaultChannel(QStringLiteral("auto"), true), QStringLiteral("telegram"));
  EXPECT_EQ(resolveDefaultChannel(QStringLiteral("auto"), false), QStringLiteral("sms"));
  // Only "auto" depends on the link; any other value tried here comes back unchanged, even one
  // that is no channel.
  EXPECT_EQ(resolveDefaultChannel(QStringLiteral("weird"), false), QStringLiteral("weird"));
  EXPECT_EQ(alertGroupText(AlertGroup::salesStorefront), QStringLiteral("AlertGroup.salesStorefront"));
}

TEST(AlertsPage, TheGadgetShopsPageLeavesOutPrescriptionsExpiryAndVehicles) {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  // Three of the four kinds have no use in a gadget shop, one for each rule, so a single row
  // remains.
  AlertsFixture f(setup, alertsStatus({{"alerts", Json::array({alertKind("rx_uploaded"), alertKind("expiry_warning"), alertKind("test_drive_new"),
                                                               alertKind("order_placed")})}}));
  f.openAlerts();
  EXPECT_EQ(f.shownNames(QStringLiteral("alerts-row-")), QStringList{"order_placed"});
}

TEST(AlertsPage, WideFiveKindsOfAGroupTakeThreeLinesAndNarrowFive) {
  const Json five = Json::array({alertKind("stock_digest"), alertKind("expiry_warning"), alertKind("device_offline"), alertKind("shift_closed"),
                                 alertKind("domain_expiring")});
  for (const int width : {1280, 760}) {
    SettingsSetup setup;
    setup.size = QSize(width, 900);
    AlertsFixture f(setup, alertsStatus({{"alerts", five}}));
    f.openAlerts();
    // Counts distinct y positions: rows side by side share one, so the size of the set is the
    // number of lines.
    QSet<int> lines;
    for (QWidget *row : f.shownNamed(QStringLiteral("alerts-row-"))) lines.insert(row->mapTo(&f.window, QPoint()).y());
    // The shell's sidebar takes part of a wide window: what counts is the room the page gives the list.
    const bool wide = f.shown("alerts-body")->width() >= 840;
    // Five kinds in two columns fill 2 + 2 + 1 places, which is three lines; in one column they
    // take five.
    EXPECT_EQ(lines.size(), wide ? 3 : 5) << width;
    // The empty cell fills the second place of the last line, so it exists only in the two-column
    // layout.
    EXPECT_EQ(f.shown("alerts-empty-cell") != nullptr, wide) << width;
  }
}

TEST(AlertsPage, TheContentStandsCentredAndAtMost720Wide) {
  for (const int width : {1280, 760}) {
    SettingsSetup setup;
    setup.size = QSize(width, 900);
    AlertsFixture f(setup);
    f.openAlerts();
    QWidget *body = f.shown("alerts-page-body");
    QWidget *content = f.shown("alerts-page-content");
    ASSERT_TRUE(body && content) << width;
    EXPECT_LE(content->width(), 720) << width;
    // The left margin is measured in the body's coordinates, and the right margin is what remains
    // after it and the content.
    const int left = content->mapTo(body, QPoint()).x();
    const int right = body->width() - left - content->width();
    // An odd remainder cannot be split evenly: a body 1001 wide leaves 281 around 720, which is
    // 140 and 141.
    EXPECT_LE(std::abs(left - right), 1) << width << ": " << left << " left, " << right << " right";
    // In a narrower body the limit of 720 cannot be reached, so the exact width is asked for only
    // when there is room.
    if (body->width() >= 720) {
      EXPECT_EQ(content->width(), 720) << width << ": the page has room for all of it";
    }
  }
}

TEST(AlertsPage, AChannelGoesAtOnceOnceAndARefusalSnapsItBack) {
  AlertsFixture f({}, alertsStatus({{"alerts", Json::array({alertKind("stock_digest", "telegram"), alertKind("daily_digest", "off")})}}));
  f.openAlerts();
  // Telegram is already in effect, but only as the default. Choosing it makes it the kind's own
  // channel, so a write must still go out.
  f.choose(QStringLiteral("stock_digest"), "telegram");
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/prefs").size() == 1; }));
  EXPECT_EQ(f.bodies("PATCH", "/prefs").front(), (Json{{"kind", "stock_digest"}, {"channel", "telegram"}}));
  EXPECT_TRUE(f.settleUntil([&] { return !f.segmentText(QStringLiteral("stock_digest"), "telegram").contains(QStringLiteral("(default)")); }));
  // Now the kind's own: the suffix has gone, and choosing it again sends nothing.
  EXPECT_FALSE(f.segmentText(QStringLiteral("stock_digest"), "telegram").contains(QStringLiteral("(default)")));
  // This time it is the kind's own channel, so there is nothing to save.
  f.choose(QStringLiteral("stock_digest"), "telegram");
  EXPECT_FALSE(f.settleUntil([&] { return f.bodies("PATCH", "/prefs").size() > 1; }, 80)) << "choosing the kind's own channel again saved";
  EXPECT_EQ(f.bodies("PATCH", "/prefs").size(), 1);

  // A save in flight disables that kind's four segments only.
  auto gate = test::LoopbackHttpGate::create();
  // The status is 200, but the body says ok is false, so a refusal has to be recognised from the
  // body.
  LoopbackHttpResponse held = LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", {{"message", "Nope"}}}});
  held.gate = gate;
  // Replaced after the first save, so only the next write meets the gate.
  f.server.route(QStringLiteral("PATCH"), kTelegramPath + QStringLiteral("/prefs"), held);
  f.choose(QStringLiteral("daily_digest"), "sms");
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/prefs").size() == 2; }));
  // The new channel is marked while the answer is still held back, so the page does not wait for
  // the server.
  EXPECT_EQ(f.selected(QStringLiteral("daily_digest")), QStringLiteral("sms"));
  // All four segments of this kind are disabled until the answer comes, which prevents a second
  // write over the first; the other kind stays usable.
  EXPECT_TRUE(f.enabledSegments(QStringLiteral("daily_digest")).isEmpty());
  EXPECT_EQ(f.enabledSegments(QStringLiteral("stock_digest")).size(), 4);
  gate->release();
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Could not save: Nope"));
  // Returns to the state before the click, including the default suffix: the refused channel must
  // not remain as the kind's own.
  EXPECT_EQ(f.selected(QStringLiteral("daily_digest")), QStringLiteral("off"));
  EXPECT_TRUE(f.segmentText(QStringLiteral("daily_digest"), "off").endsWith(QStringLiteral(" (default)")));
  EXPECT_EQ(f.enabledSegments(QStringLiteral("daily_digest")).size(), 4);
}

TEST(AlertsPage, TheModeShowsTelegramForAnythingButBothAndAFailedSaveRestoresIt) {
  // Neither value is one the selector offers, so both fall back to Telegram.
  for (const Json &mode : {Json("sms"), Json(nullptr)}) {
    AlertsFixture f({}, alertsStatus({{"mode", mode}}));
    f.openAlerts();
    EXPECT_TRUE(f.shown<PillSegmentButton>("alerts-mode-telegram")->isSelected()) << mode.dump();
  }
  AlertsFixture f;
  f.openAlerts();
  f.click("alerts-mode-both");
  // The mode is written to the base path, unlike a channel (/prefs) or the quiet hours
  // (/settings).
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH").size() == 1; }));
  EXPECT_EQ(f.bodies("PATCH").front(), (Json{{"mode", "both"}}));
  // The choice shows at once, but the selector takes another only once the save is answered: wait for both,
  // or the next click lands on a disabled segment.
  ASSERT_TRUE(f.settleUntil([&] {
    auto *both = f.shown<PillSegmentButton>("alerts-mode-both");
    auto *telegram = f.shown<PillSegmentButton>("alerts-mode-telegram");
    return both && both->isSelected() && telegram && telegram->isEnabled();
  }));
  EXPECT_TRUE(f.shown<PillSegmentButton>("alerts-mode-both")->isSelected());
  // Set after the first save has succeeded, so "both" is the saved value that the failed change
  // must return to.
  f.server.route(QStringLiteral("PATCH"), kTelegramPath, errorCode(500, "boom"));
  f.click("alerts-mode-telegram");
  // Only the beginning is compared, because the rest depends on how the server error is worded.
  EXPECT_TRUE(f.waitSnack().startsWith(QStringLiteral("Could not save: ")));
  EXPECT_TRUE(f.shown<PillSegmentButton>("alerts-mode-both")->isSelected());
}

TEST(AlertsPage, QuietHoursSwitchOnAndOffAndPickTheEndWithThePicker) {
  // 1320 minutes is 22:00. The missing end is what the switch has to fill in.
  AlertsFixture f({}, alertsStatus({{"quiet_hours", {{"quiet_start_min", 1320}, {"quiet_end_min", nullptr}}}}));
  f.openAlerts();
  // A start without an end is no window.
  EXPECT_FALSE(f.shown<QCheckBox>("alerts-quiet-toggle")->isChecked());
  EXPECT_EQ(f.shown("alerts-quiet-start"), nullptr);
  f.click("alerts-quiet-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/settings").size() == 1; }));
  // Switching on keeps the start that was served and supplies 420, which is 07:00, for the missing
  // end.
  EXPECT_EQ(f.bodies("PATCH", "/settings").back(), (Json{{"quiet_start_min", 1320}, {"quiet_end_min", 420}}));
  // The times can be picked again once the save is over: its switch is offered again.
  const auto saved = [&] {
    auto *toggle = f.shown<QCheckBox>("alerts-quiet-toggle");
    return toggle && toggle->isEnabled();
  };
  EXPECT_TRUE(f.settleUntil([&] {
    return saved() && f.labelText("alerts-quiet-start-time") == QStringLiteral("22:00") &&
           f.labelText("alerts-quiet-end-time") == QStringLiteral("07:00");
  }));
  EXPECT_EQ(f.labelText("alerts-quiet-start-time"), QStringLiteral("22:00"));
  EXPECT_EQ(f.labelText("alerts-quiet-end-time"), QStringLiteral("07:00"));
  f.click("alerts-quiet-end");
  // 6 * 60 + 30 = 390 minutes. The start is sent along unchanged, because each write carries both
  // ends.
  f.answerPicker(QTime(6, 30));
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/settings").size() == 2; }));
  EXPECT_EQ(f.bodies("PATCH", "/settings").back(), (Json{{"quiet_start_min", 1320}, {"quiet_end_min", 390}}));
  EXPECT_TRUE(f.settleUntil([&] { return saved() && f.labelText("alerts-quiet-end-time") == QStringLiteral("06:30"); }));
  EXPECT_EQ(f.labelText("alerts-quiet-end-time"), QStringLiteral("06:30"));
  f.click("alerts-quiet-start");
  // Cancelling must write nothing, so the count below stays at 2.
  f.answerPicker(std::nullopt);
  EXPECT_EQ(f.bodies("PATCH", "/settings").size(), 2);
  // While a save runs, neither the switch nor the times can be used.
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json::object());
  held.gate = gate;
  // The gated answer goes in just before the third save and leaves the two earlier ones untouched.
  f.server.route(QStringLiteral("PATCH"), kTelegramPath + QStringLiteral("/settings"), held);
  f.click("alerts-quiet-toggle");
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/settings").size() == 3; }));
  // Off is written as two nulls, so no half window is left on the server.
  EXPECT_EQ(f.bodies("PATCH", "/settings").back(), (Json{{"quiet_start_min", nullptr}, {"quiet_end_min", nullptr}}));
  EXPECT_FALSE(f.shown<QCheckBox>("alerts-quiet-toggle")->isEnabled());
  // The times disappear while the save is still held, as part of showing the change at once.
  EXPECT_EQ(f.shown("alerts-quiet-start"), nullptr);
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QCheckBox>("alerts-quiet-toggle")->isEnabled(); }));
  EXPECT_FALSE(f.shown<QCheckBox>("alerts-quiet-toggle")->isChecked());
}

TEST(AlertsPage, AFailedQuietHoursSaveBringsTheWindowBack) {
  AlertsFixture f;
  // The default status has both ends set, so this click switches the window off, and the refusal
  // must restore switch and times alike.
  f.server.route(QStringLiteral("PATCH"), kTelegramPath + QStringLiteral("/settings"), errorCode(422, "invalid_quiet_hours"));
  f.openAlerts();
  f.click("alerts-quiet-toggle");
  EXPECT_TRUE(f.waitSnack().startsWith(QStringLiteral("Could not save: ")));
  EXPECT_TRUE(f.shown<QCheckBox>("alerts-quiet-toggle")->isChecked());
  EXPECT_EQ(f.labelText("alerts-quiet-start-time"), QStringLiteral("22:00"));
}

TEST(AlertsTexts, MinutesAndTheLinkDayAreWrittenAsTheCardsShowThem) {
  // 1440 is written as 24:00 and does not wrap to 00:00, so the end of a day differs from its
  // start.
  const std::pair<int, const char *> minutes[] = {{0, "00:00"}, {420, "07:00"}, {1320, "22:00"}, {1439, "23:59"}, {1440, "24:00"}};
  for (const auto &[value, text] : minutes) EXPECT_EQ(QuietHoursCard::formatMinutes(value), QString::fromLatin1(text)) << value;
  // The second value is 18000 seconds before the first: 19:00 UTC on 31 December. It is already 1
  // January at UTC+6, where the clock reads 01:00, so formatting the day in UTC would fail.
  for (const qint64 seconds : {1735689600LL, 1735671600LL}) {
    EXPECT_EQ(AlertsConnectionCard::formatEpochDay(seconds, false), QStringLiteral("1 Jan 2025")) << seconds;
    EXPECT_EQ(AlertsConnectionCard::formatEpochDay(seconds, true), QStringLiteral("1 জানুয়ারি 2025")) << seconds;
  }
  // Absent, zero and negative times all mean that no link day is known, so no text is made from
  // them.
  for (const std::optional<qint64> none : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(-5)}) {
    EXPECT_EQ(AlertsConnectionCard::formatEpochDay(none, false), std::nullopt);
  }
  // Exactly 140 characters fit and get no ellipsis; the cut starts with the 141st.
  const QString exact(140, QLatin1Char('a'));
  EXPECT_EQ(truncateAlertText(exact), exact);
  EXPECT_EQ(truncateAlertText(QString(200, QLatin1Char('b'))), QString(140, QLatin1Char('b')) + QStringLiteral("…"));
  // An emoji across the cut stays whole or goes whole.
  const QString pair = QString(139, QLatin1Char('c')) + QStringLiteral("😀") + QStringLiteral("tail");
  // The emoji takes UTF-16 units 140 and 141, so a cut after 140 would leave half of it. It is
  // dropped, which leaves 139 letters and the ellipsis.
  EXPECT_EQ(truncateAlertText(pair), QString(139, QLatin1Char('c')) + QStringLiteral("…"));
}

TEST(AlertsPage, ATestAlertTellsWhatWasSentCutAt140OrWhyNot) {
  const QString longText = QString(200, QLatin1Char('x'));
  // The sent flag is judged before the text: with false, the text is ignored. A sent alert without
  // text gets a fixed sentence, and a refusal shows the server's own message.
  const struct {
    const char *label;
    LoopbackHttpResponse answer;
    QString told;
  } cases[] = {
      {"long", okData(Json{{"sent", true}, {"text", longText.toStdString()}}), QString(140, QLatin1Char('x')) + QStringLiteral("…")},
      {"exact", okData(Json{{"sent", true}, {"text", std::string(140, 'y')}}), QString(140, QLatin1Char('y'))},
      {"no text", okData(Json{{"sent", true}}), QStringLiteral("Test alert sent")},
      {"not sent", okData(Json{{"sent", false}, {"text", "ignored"}}), QStringLiteral("Test was not sent")},
      {"error", LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "rate_limited"}, {"message", "Slow down"}}}}), QStringLiteral("Slow down")},
  };
  for (const auto &c : cases) {
    AlertsFixture f;
    f.server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/test"), c.answer);
    f.openAlerts();
    f.click("alerts-test-stock_digest");
    EXPECT_EQ(f.waitSnack(), c.told) << c.label;
    EXPECT_EQ(f.bodies("POST", "/test").front(), (Json{{"kind", "stock_digest"}})) << c.label;
    // The button comes back after each outcome, refusals included.
    EXPECT_TRUE(f.shown("alerts-test-stock_digest")->isEnabled()) << c.label;
  }
}

TEST(AlertsPage, ASlowTestDisablesOnlyItsOwnButton) {
  AlertsFixture f;
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json{{"sent", true}});
  // While the gate is closed the request stays unanswered, which keeps the button in its busy
  // state long enough to look at.
  held.gate = gate;
  f.server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/test"), held);
  f.openAlerts();
  f.click("alerts-test-stock_digest");
  ASSERT_TRUE(f.settleUntil([&] { return !f.shown("alerts-test-stock_digest")->isEnabled(); }));
  // The busy state belongs to a kind, not to the page, so a test of another kind can start
  // meanwhile.
  EXPECT_TRUE(f.shown("alerts-test-daily_digest")->isEnabled());
  gate->release();
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Test alert sent"));
}

TEST(AlertsPage, ConnectingOpensTheServersLinkThenRefreshShowsTheLinkedChat) {
  AlertsFixture f({}, alertsStatus({{"connected", false}, {"telegram_username", nullptr}}));
  f.openAlerts();
  EXPECT_EQ(f.labelText("alerts-status-badge-text"), QStringLiteral("Not connected"));
  EXPECT_NE(f.shown("alerts-connect-note"), nullptr);
  EXPECT_EQ(f.shown("alerts-awaiting-start-hint"), nullptr);
  f.click("alerts-connect-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("alerts-awaiting-start-hint") != nullptr; }));
  // The pressed button went with the card's old body: the focus stays on the card, not on a channel further down.
  EXPECT_EQ(QApplication::focusWidget(), f.shown("alerts-connection-card"));
  // The test browser records each address instead of opening it; one press must launch exactly
  // one.
  ASSERT_EQ(f.browser->launched.size(), 1);
  EXPECT_EQ(f.browser->launched.front(), QUrl(QStringLiteral("https://t.me/x?start=1")));
  // Not pressed Start yet: the hint stays.
  f.click("alerts-refresh-button");
  // One request from opening the page and one from this refresh.
  ASSERT_TRUE(f.settleUntil([&] { return f.statusGets() == 2; }));
  // The refresh is over when its button is offered again.
  EXPECT_TRUE(f.settleUntil([&] {
    QWidget *refresh = f.shown("alerts-refresh-button");
    return refresh && refresh->isEnabled();
  }));
  // The server still reports no link, so the page goes on waiting for the chat to be started.
  EXPECT_NE(f.shown("alerts-awaiting-start-hint"), nullptr);
  EXPECT_TRUE(f.shown("alerts-refresh-button")->isEnabled());
  // The status is changed before the click, so the next refresh is the one that finds the link.
  f.serveStatus(alertsStatus({{"connected", true}, {"telegram_username", "shop"}}));
  f.click("alerts-refresh-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("alerts-connected-as") != nullptr; }));
  EXPECT_EQ(f.labelText("alerts-connected-as"), QStringLiteral("Connected as @shop"));
  // The date comes from the default connected_at of 1735689600.
  EXPECT_EQ(f.labelText("alerts-connected-since"), QStringLiteral("Connected since 1 Jan 2025"));
  EXPECT_EQ(f.labelText("alerts-status-badge-text"), QStringLiteral("Connected"));
  EXPECT_EQ(f.shown("alerts-awaiting-start-hint"), nullptr);
  EXPECT_EQ(f.shown("alerts-connect-note"), nullptr);
}

TEST(AlertsPage, ABadOrRefusedConnectLinkNeverReachesTheLauncher) {
  // The first four answers fail before the launcher, which would accept them because opens is
  // true; their launch count of 0 shows that the page itself refused. The last is a good link that
  // the launcher turns down, so it counts one launch.
  const struct {
    const char *label;
    LoopbackHttpResponse answer;
    bool opens;
    QString told;
    int launches;
  } cases[] = {
      {"missing", okData(Json{{"bot_username", "x"}}), true, QStringLiteral("deep_link missing from response"), 0},
      {"not a link", okData(Json{{"deep_link", "not a link"}}), true, QStringLiteral("Invalid connect link"), 0},
      {"file", okData(Json{{"deep_link", "file:///x"}}), true, QStringLiteral("Invalid connect link"), 0},
      {"other program", okData(Json{{"deep_link", "ms-settings:privacy"}}), true, QStringLiteral("Invalid connect link"), 0},
      {"launcher refuses", okData(Json{{"deep_link", "https://t.me/x?start=1"}}), false, QStringLiteral("Could not open Telegram"), 1},
  };
  for (const auto &c : cases) {
    AlertsFixture f({}, alertsStatus({{"connected", false}}));
    f.server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/connect-token"), c.answer);
    f.browser->opens = c.opens;
    f.openAlerts();
    f.click("alerts-connect-button");
    EXPECT_EQ(f.waitSnack(), c.told) << c.label;
    EXPECT_EQ(f.browser->launched.size(), c.launches) << c.label;
    // The hint asks the user to go on in Telegram, so it must not appear when nothing was opened.
    EXPECT_EQ(f.shown("alerts-awaiting-start-hint"), nullptr) << c.label;
    EXPECT_TRUE(f.shown("alerts-connect-button")->isEnabled()) << c.label;
  }
}

TEST(AlertsPage, WithoutTelegramOnTheServerTheCardSaysUnavailableAndOffersNothing) {
  // Connected is left true on purpose: a server without Telegram set up outweighs a link that it
  // still reports.
  AlertsFixture f({}, alertsStatus({{"configured", false}, {"connected", true}}));
  f.openAlerts();
  EXPECT_EQ(f.labelText("alerts-status-badge-text"), QStringLiteral("Unavailable"));
  EXPECT_NE(f.shown("alerts-not-configured"), nullptr);
  for (const char *button : {"alerts-connect-button", "alerts-disconnect-button", "alerts-mode-selector", "alerts-connect-note"}) {
    EXPECT_EQ(f.shown(button), nullptr) << button;
  }
  // An empty user name falls back to the plain word Telegram without an @, and a link time of 0
  // leaves out the date line.
  AlertsFixture nameless({}, alertsStatus({{"telegram_username", ""}, {"connected_at", 0}}));
  nameless.openAlerts();
  EXPECT_EQ(nameless.labelText("alerts-connected-as"), QStringLiteral("Connected as Telegram"));
  EXPECT_EQ(nameless.shown("alerts-connected-since"), nullptr);
}

TEST(AlertsPage, UnlinkingAsksFirstThenReloadsOnceAndAFailureIsTold) {
  AlertsFixture f;
  f.openAlerts();
  f.click("alerts-disconnect-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-cancel") != nullptr; }));
  EXPECT_EQ(f.labelText("settings-confirm-title"), QStringLiteral("Disconnect Telegram?"));
  f.click("settings-confirm-cancel");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-cancel") == nullptr; }));
  // Gives a wrongly sent unlink 80 ms to arrive before its absence is accepted.
  EXPECT_FALSE(f.settleUntil([&] { return !f.bodies("DELETE").isEmpty(); }, 80)) << "cancel unlinked";
  EXPECT_TRUE(f.bodies("DELETE").isEmpty());
  f.server.route(QStringLiteral("DELETE"), kTelegramPath, LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"message", "Still busy"}}}}));
  f.click("alerts-disconnect-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("alerts-disconnect-confirm") != nullptr; }));
  f.click("alerts-disconnect-confirm");
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Still busy"));
  // Still the one request from opening: a refused unlink changes nothing, so the page does not
  // reload.
  EXPECT_EQ(f.statusGets(), 1);
  EXPECT_NE(f.shown("alerts-connected-as"), nullptr);
  // Otherwise the wait for the next notice would return "Still busy" at once.
  f.dropSnack();
  f.server.route(QStringLiteral("DELETE"), kTelegramPath, okData(Json{{"disconnected", true}}));
  // Served before the unlink is confirmed, because the page reloads on its own afterwards and must
  // then find the chat gone.
  f.serveStatus(alertsStatus({{"connected", false}}));
  f.click("alerts-disconnect-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("alerts-disconnect-confirm") != nullptr; }));
  f.click("alerts-disconnect-confirm");
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Telegram disconnected"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("alerts-connect-button") != nullptr; }));
  // Watches for a surplus request of either kind. Two unlinks are right, one refused and one
  // accepted, and two status requests, one from opening and one from the reload.
  EXPECT_FALSE(f.settleUntil([&] { return f.bodies("DELETE").size() > 2 || f.statusGets() > 2; }, 100));
  EXPECT_EQ(f.bodies("DELETE").size(), 2);
  EXPECT_EQ(f.statusGets(), 2);
}

TEST(AlertsPage, NoKindsAFailedLoadWithRetryAndAReopenedPageThatAsksNothing) {
  AlertsFixture f({}, alertsStatus({{"connected", false}, {"alerts", Json::array()}}));
  f.openAlerts();
  auto *none = f.shown<EmptyState>("alerts-no-kinds");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->setup().title, QStringLiteral("No alerts yet"));
  // There is no linked chat here either, but without kinds the note about connecting has nothing
  // to refer to.
  EXPECT_EQ(f.shown("alerts-connect-note"), nullptr);

  AlertsFixture failing;
  failing.server.route(QStringLiteral("GET"), kTelegramPath, errorCode(500, "boom"));
  failing.openAlerts();
  auto *error = failing.shown<EmptyState>("alerts-error");
  ASSERT_NE(error, nullptr);
  // The load failed with a server error, yet the page shows its fixed sentence and not the text
  // from the answer.
  EXPECT_EQ(error->setup().message, QStringLiteral("Loading alert settings needs an internet connection."));
  failing.serveStatus(alertsStatus());
  failing.click("alerts-retry");
  ASSERT_TRUE(failing.settleUntil([&] { return failing.shown("alerts-page-body") != nullptr; }));
  // The failed load and the retry. This is the baseline that reopening the page must not raise.
  EXPECT_EQ(failing.statusGets(), 2);
  // The settings outlive the page: opening it again shows them with no request.
  failing.router().pop();
  failing.settle(60);
  failing.router().push(QStringLiteral("/home/settings/alerts"));
  ASSERT_TRUE(failing.settleUntil([&] { return failing.shown("alerts-page-body") != nullptr; }));
  EXPECT_FALSE(failing.settleUntil([&] { return failing.statusGets() > 2; }, 80)) << "opening again asked again";
  EXPECT_EQ(failing.statusGets(), 2);
}

TEST(AlertsPage, LeavingWhileASaveRunsShowsNothingAfterwards) {
  AlertsFixture f;
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"message", "Nope"}}}});
  held.gate = gate;
  f.server.route(QStringLiteral("PATCH"), kTelegramPath + QStringLiteral("/prefs"), held);
  f.openAlerts();
  f.choose(QStringLiteral("daily_digest"), "sms");
  ASSERT_TRUE(f.settleUntil([&] { return f.bodies("PATCH", "/prefs").size() == 1; }));
  // Leaves while the answer is still held, so the save outlives the page that started it.
  f.router().pop();
  // Carries out the page's deferred deletion now; without it the page could still exist when the
  // answer arrives, and the test would prove less.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f.settle(60);
  gate->release();
  // The released answer is a refusal, which an open page would report, so 200 ms of silence is
  // what is wanted.
  EXPECT_FALSE(f.settleUntil([&] { return !f.snack().isEmpty(); }, 200)) << "the late answer told the closed page's snack";
  EXPECT_TRUE(f.snack().isEmpty());
  EXPECT_EQ(f.shown("alerts-page-body"), nullptr);
}

TEST(AlertsPage, MessagesWaitBehindTheOneShowing) {
  AlertsFixture f;
  f.server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/test"), okData(Json{{"sent", false}}));
  f.openAlerts();
  f.click("alerts-test-stock_digest");
  EXPECT_EQ(f.waitSnack(), QStringLiteral("Test was not sent"));
  // The second answer gets a different text, so the two messages can be told apart.
  f.server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/test"), okData(Json{{"sent", true}}));
  f.click("alerts-test-daily_digest");
  // Waits until the second message is queued; dropping the first before that would not test the
  // queue.
  ASSERT_TRUE(f.settleUntil([&] { return !queuedAppSnackBars(AppSnackBarMessenger::of(&f.window)).isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Test was not sent"));
  // Hiding alone is not enough: the queued message follows once the old notice is really deleted,
  // which dropSnack also sees to.
  f.dropSnack();
  EXPECT_EQ(f.snack(), QStringLiteral("Test alert sent"));
}

}  // namespace
}  // namespace tavro::settings_test
