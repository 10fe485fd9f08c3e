// The settings fixture with what the notifications page reads served by its loopback server: the tenant's
// digest, the receipt SMS and the due reminders, each write echoed back as stored; a push service the test
// scripts; and the ways the tests open the page and save the digest under the PIN.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/push/push_registration.h"

#include <QCheckBox>

namespace tavro::settings_test {

inline const QString kTenant = QStringLiteral("/api/tenants/me");
inline const QString kReceipt = QStringLiteral("/api/notifications/customer-receipt");
inline const QString kReminders = QStringLiteral("/api/customers/reminder-settings");

// A push service whose answers the test scripts, for the states this build never reaches.
class ScriptedPushService final : public PushService {
 public:
  PushAvailability availability = PushAvailability::ready;
  PushPermission permission = PushPermission::denied;
  int initializeCalls = 0;
  QCoro::Task<PushAvailability> initialize() override {
    ++initializeCalls;
    co_return availability;
  }
  QCoro::Task<PushPermission> currentPermission() override { co_return permission; }
  QCoro::Task<PushPermission> requestPermission() override { co_return permission; }
  QCoro::Task<std::optional<QString>> token() override { co_return std::nullopt; }
  QCoro::Task<void> deleteToken() override { co_return; }
};

class NotificationsFixture : public SettingsFixture {
 public:
  explicit NotificationsFixture(SettingsSetup setup = {}, const Json &tenant = Json{{"daily_digest_enabled", false}}) : SettingsFixture(setup) {
    server.route(QStringLiteral("GET"), kTenant, okData(tenant));
    server.route(QStringLiteral("PATCH"), kTenant, okData(Json::object()));
    server.route(QStringLiteral("GET"), kReceipt, okData(Json{{"channel", "off"}, {"default_channel", "off"}}));
    server.route(QStringLiteral("PUT"), kReceipt, [](const test::LoopbackHttpRequest &request) {
      return okData(Json{{"channel", request.bodyJson()["channel"]}, {"default_channel", "off"}});
    });
    server.route(QStringLiteral("GET"), kReminders, okData(Json{{"auto_reminders_enabled", false}}));
    server.route(QStringLiteral("PUT"), kReminders, [](const test::LoopbackHttpRequest &request) { return okData(request.bodyJson()); });
  }
  void openNotifications() {
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QStringLiteral("/home/settings/notifications"));
    settleUntil([&] { return shown("notifications-form") || shown("notifications-error") || shown("notifications-not-allowed"); });
    settle(60);
  }
  QList<Json> bodies(const char *method, const QString &path) const {
    QList<Json> found;
    for (const test::LoopbackHttpRequest &request : server.requestsTo(QString::fromLatin1(method), path)) found.append(request.bodyJson());
    return found;
  }
  bool checked(const char *key) {
    auto *box = shown<QCheckBox>(key);
    return box && box->isChecked();
  }
  bool enabled(const char *key) {
    QWidget *widget = shown(key);
    return widget && widget->isEnabled();
  }
  QString fieldText() { return shown<QLineEdit>("digest-msisdn-field")->text(); }
  QString waitSnack() {
    settleUntil([&] { return !snack().isEmpty(); });
    return snack();
  }
  void pressSaveAndEnter(const QString &pin, const QString &reason) {
    click("digest-save-button");
    if (!settleUntil([&] { return shown<QLineEdit>("digest-pin") != nullptr; })) throw std::runtime_error("no PIN dialog");
    type("digest-pin", pin);
    if (!reason.isEmpty()) type("digest-reason", reason);
    click("digest-pin-submit");
  }
};

}  // namespace tavro::settings_test
