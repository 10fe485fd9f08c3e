// The settings fixture with the alert settings served by its loopback server: a status built from a few
// changes, the four writes, the test, unlinking and the connect link answered as the test says, and the ways
// the alerts tests open the page and read its selectors.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/widgets/segmented_pill.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QSpinBox>

namespace tavro::settings_test {

inline Json alertKind(const char *kind, const char *defaultChannel = "telegram", const Json &channel = nullptr) {
  return Json{{"kind", kind}, {"default_channel", defaultChannel}, {"channel", channel}};
}

// A linked workspace with two kinds and the standard night unless `changes` say otherwise.
inline Json alertsStatus(const Json &changes = Json::object()) {
  Json status{{"configured", true},
              {"connected", true},
              {"telegram_username", "shop"},
              {"mode", "telegram"},
              {"connected_at", 1735689600},
              {"alerts", Json::array({alertKind("stock_digest"), alertKind("daily_digest", "off")})},
              {"quiet_hours", {{"quiet_start_min", 1320}, {"quiet_end_min", 420}}}};
  for (auto it = changes.begin(); it != changes.end(); ++it) status[it.key()] = it.value();
  return status;
}

inline const QString kTelegramPath = QStringLiteral("/api/notifications/telegram");

class AlertsFixture : public SettingsFixture {
 public:
  explicit AlertsFixture(SettingsSetup setup = {}, const Json &status = alertsStatus()) : SettingsFixture(setup) {
    serveStatus(status);
    for (const char *path : {"/prefs", "/settings", ""}) server.route(QStringLiteral("PATCH"), kTelegramPath + QString::fromLatin1(path), okData(Json::object()));
    server.route(QStringLiteral("DELETE"), kTelegramPath, okData(Json{{"disconnected", true}}));
    server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/test"), okData(Json{{"sent", true}, {"text", ""}}));
    server.route(QStringLiteral("POST"), kTelegramPath + QStringLiteral("/connect-token"), okData(Json{{"deep_link", "https://t.me/x?start=1"}}));
  }
  void serveStatus(const Json &status) { server.route(QStringLiteral("GET"), kTelegramPath, okData(status)); }
  int statusGets() const { return server.requestCount(QStringLiteral("GET"), kTelegramPath); }
  QList<Json> bodies(const char *method, const char *path = "") const {
    QList<Json> found;
    for (const test::LoopbackHttpRequest &request : server.requestsTo(QString::fromLatin1(method), kTelegramPath + QString::fromLatin1(path))) {
      found.append(request.bodyJson());
    }
    return found;
  }
  // Opens the page above Settings, as the More hub does, and waits for its body or its error.
  void openAlerts() {
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QStringLiteral("/home/settings/alerts"));
    settleUntil([&] { return shown("alerts-page-body") || shown("alerts-error") || shown("alerts-not-allowed"); });
    settle(40);
  }
  PillSegmentButton *segment(const QString &kind, const char *channel) {
    return shown<PillSegmentButton>(QStringLiteral("alerts-segment-") + kind + QLatin1Char('-') + QString::fromLatin1(channel));
  }
  // The marked segment of a kind's selector; empty when none is marked.
  QString selected(const QString &kind) {
    for (const char *channel : {"off", "telegram", "sms", "both"}) {
      if (auto *button = segment(kind, channel); button && button->isSelected()) return QString::fromLatin1(channel);
    }
    return QString();
  }
  QStringList enabledSegments(const QString &kind) {
    QStringList on;
    for (const char *channel : {"off", "telegram", "sms", "both"}) {
      if (auto *button = segment(kind, channel); button && button->isEnabled()) on.append(QString::fromLatin1(channel));
    }
    return on;
  }
  QString segmentText(const QString &kind, const char *channel) {
    auto *button = segment(kind, channel);
    return button ? button->segment().shortLabel.value_or(QString()) : QString();
  }
  void choose(const QString &kind, const char *channel) { click(QStringLiteral("alerts-segment-") + kind + QLatin1Char('-') + QString::fromLatin1(channel)); }
  QString labelText(const char *name) {
    auto *label = shown<QLabel>(name);
    return label ? label->text() : QString();
  }
  // Answers the open time picker with that time, or cancels it.
  void answerPicker(std::optional<QTime> time) {
    if (!settleUntil([&] { return shown<QSpinBox>("time-picker-hour") != nullptr; })) throw std::runtime_error("no time picker");
    if (!time) {
      click("time-picker-cancel");
    } else {
      shown<QSpinBox>("time-picker-hour")->setValue(time->hour());
      shown<QSpinBox>("time-picker-minute")->setValue(time->minute());
      click("time-picker-ok");
    }
    settle(60);
  }
  // Waits for the notice that tells how an action went; its text.
  QString waitSnack() {
    settleUntil([&] { return !snack().isEmpty(); });
    return snack();
  }
  void dropSnack() {
    AppSnackBarMessenger::of(&window).hideCurrent();
    // The hidden notice is deleted later, and only its deletion lets the next one in; a test's own event
    // processing does not run deferred deletes, so run them here as the program's event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
  }
};

}  // namespace tavro::settings_test
