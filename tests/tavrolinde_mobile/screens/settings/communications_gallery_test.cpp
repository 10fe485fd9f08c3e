// Pictures of the alerts and notifications pages in both languages and brightnesses, with a shop's long
// Bengali texts: the alerts page refused, failed, without Telegram on the server, not linked, awaiting Start,
// and linked on a narrow and a wide window; the notifications page failed, loaded on this build and saving.
#include "tests/tavrolinde_mobile/screens/settings/alerts_fixture.h"
#include "tests/tavrolinde_mobile/screens/settings/notifications_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// A pharmacy's kinds as the server lists them, with own channels and defaults of every sort.
Json galleryKinds() {
  return Json::array({alertKind("stock_digest", "auto"), alertKind("expiry_warning", "telegram", "both"), alertKind("device_offline", "telegram"),
                      alertKind("shift_closed", "off", "sms"), alertKind("daily_digest", "auto"), alertKind("order_placed", "telegram"),
                      alertKind("rx_uploaded", "telegram"), alertKind("void_refund", "auto", "telegram"), alertKind("sms_credits_low", "sms"),
                      alertKind("weekly_summary", "off"), alertKind("partner_payout_delayed", "telegram")});
}

class CommunicationsGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  SettingsSetup setup(QSize size = {1100, 900}) const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = size;
    return s;
  }
};

TEST_P(CommunicationsGallery, TheAlertsPageInEachOfItsStates) {
  {
    SettingsSetup refused = setup();
    refused.user = SettingsUser{QStringLiteral("cashier")};
    AlertsFixture f(refused);
    f.openAlerts();
    EXPECT_TRUE(f.shoot(QStringLiteral("alerts-not-allowed")));
  }
  {
    AlertsFixture f(setup());
    f.server.route(QStringLiteral("GET"), kTelegramPath, errorCode(500, "boom"));
    f.openAlerts();
    EXPECT_TRUE(f.shoot(QStringLiteral("alerts-error")));
  }
  {
    AlertsFixture f(setup(), alertsStatus({{"configured", false}, {"connected", false}, {"alerts", galleryKinds()}}));
    f.openAlerts();
    EXPECT_TRUE(f.shoot(QStringLiteral("alerts-unavailable")));
  }
  {
    AlertsFixture f(setup(), alertsStatus({{"connected", false}, {"telegram_username", nullptr}, {"alerts", galleryKinds()}}));
    f.openAlerts();
    EXPECT_TRUE(f.shoot(QStringLiteral("alerts-not-linked")));
    f.click("alerts-connect-button");
    f.settleUntil([&] { return f.shown("alerts-awaiting-start-hint") != nullptr; });
    AppSnackBarMessenger::of(&f.window).hideCurrent();
    EXPECT_TRUE(f.shoot(QStringLiteral("alerts-awaiting")));
  }
  for (const auto &[size, name] : {std::pair{QSize(760, 900), "alerts-linked-narrow"}, std::pair{QSize(1280, 900), "alerts-linked-wide"}}) {
    AlertsFixture f(setup(size), alertsStatus({{"telegram_username", "shanti_pharmacy_owner"}, {"mode", "both"}, {"alerts", galleryKinds()}}));
    f.openAlerts();
    EXPECT_TRUE(f.shoot(QString::fromLatin1(name)));
    // Further down: the matrix's last groups and the quiet hours.
    if (auto *area = f.shown<QScrollArea>("alerts-body")) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(f.shoot(QString::fromLatin1(name) + QStringLiteral("-end")));
  }
}

TEST_P(CommunicationsGallery, TheNotificationsPageFailedLoadedAndSaving) {
  {
    NotificationsFixture f(setup());
    f.server.route(QStringLiteral("GET"), kTenant, errorCode(500, "boom"));
    f.openNotifications();
    EXPECT_TRUE(f.shoot(QStringLiteral("notifications-error")));
  }
  NotificationsFixture f(setup(), Json{{"daily_digest_enabled", true}, {"digest_msisdn", "+8801711000000"}});
  f.server.route(QStringLiteral("GET"), kReceipt, okData(Json{{"channel", "off"}, {"default_channel", "sms"}}));
  f.openNotifications();
  // The push card's status is written once the device's registration is read, in the page's language.
  f.settleUntil([&] {
    auto *status = f.shown<QLabel>("push-status");
    return status && !status->text().isEmpty() && f.shown("auto-reminders-switch");
  });
  EXPECT_TRUE(f.shoot(QStringLiteral("notifications-loaded")));
  if (auto *area = f.shown<QScrollArea>("notifications-body")) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  EXPECT_TRUE(f.shoot(QStringLiteral("notifications-loaded-end")));
  if (auto *area = f.shown<QScrollArea>("notifications-body")) area->verticalScrollBar()->setValue(0);
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json::object());
  held.gate = gate;
  f.server.route(QStringLiteral("PATCH"), kTenant, held);
  f.pressSaveAndEnter(QStringLiteral("1357"), QString());
  f.settleUntil([&] { return f.server.requestCount(QStringLiteral("PATCH"), kTenant) == 1; });
  EXPECT_TRUE(f.shoot(QStringLiteral("notifications-saving")));
  gate->release();
  f.settle(100);
}

INSTANTIATE_TEST_SUITE_P(Languages, CommunicationsGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param) ? "bn" : "en") + (std::get<1>(info.param) == Brightness::dark ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace tavro::settings_test
