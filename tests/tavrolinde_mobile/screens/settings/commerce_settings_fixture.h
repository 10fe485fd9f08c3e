// The store settings fixture with what the instalment, loyalty, courier, delivery and contact pages read
// served too: the loyalty rules, each courier's configuration and the tenant's numbers, each answered as
// given and each write echoed back the way the server stores it.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/store_settings_fixture.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

namespace tavro::settings_test {

// The defaults describe a running programme: 100 points, the least that can be redeemed, at 50
// paisa each come to 5000 paisa.
inline Json loyaltyRules(bool enabled = true, int earn = 2, int paisa = 50, int least = 100) {
  return {{"enabled", enabled}, {"earn_points_per_100", earn}, {"redeem_paisa_per_point", paisa}, {"min_redeem_points", least}};
}

// The two flags are independent: false with true is a courier whose credentials are stored but
// which is switched off.
inline Json courierConfig(bool enabled, bool configured, const Json &credentials = Json::object()) {
  return {{"enabled", enabled}, {"configured", configured}, {"credentials", credentials}};
}

// The constructor gives every route a working default, and a test then calls a serve method or
// `server.route` again, before opening the page, to change one answer. Writes are not remembered:
// a read after a save still returns what was last served.
class CommerceSettingsFixture : public StoreSettingsFixture {
 public:
  explicit CommerceSettingsFixture(SettingsSetup setup = {}, const Json &changes = Json::object()) : StoreSettingsFixture(setup, changes) {
    serveLoyalty(loyaltyRules());
    server.route(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"),
                 [](const test::LoopbackHttpRequest &request) { return okData(request.bodyJson()); });
    for (const char *courier : {"pathao", "steadfast", "redx"}) {
      serveCourier(courier, courierConfig(false, false));
      server.route(QStringLiteral("PUT"), courierPath(courier), [](const test::LoopbackHttpRequest &request) {
        // Stored: every credential sent comes back masked.
        Json masked = Json::object();
        // Kept in a named value because the loop's begin and end must come from the same object.
        // The body must carry both `credentials` and `enabled`.
        const Json body = request.bodyJson();
        for (auto it = body["credentials"].begin(); it != body["credentials"].end(); ++it) {
          // Keeps the last two bytes: "secret" becomes "••••et". The size test stops the unsigned
          // subtraction from wrapping, so a value of two bytes or fewer follows the dots whole.
          masked[it.key()] = "••••" + it.value().get<std::string>().substr(it.value().get<std::string>().size() > 2 ? it.value().get<std::string>().size() - 2 : 0);
        }
        // One credential in the body is enough to count as configured; an empty object gives
        // false, even when the courier is enabled.
        return okData(courierConfig(body["enabled"].get<bool>(), !masked.empty(), masked));
      });
    }
    serveTenant(Json{{"contact_phone", "01711000000"}});
    server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()));
  }
  static QString courierPath(const char *courier) { return QStringLiteral("/api/courier/config/") + QString::fromLatin1(courier); }
  void serveLoyalty(const Json &rules) { server.route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), okData(rules)); }
  void serveCourier(const char *courier, const Json &config) { server.route(QStringLiteral("GET"), courierPath(courier), okData(config)); }
  void serveTenant(const Json &tenant) { server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(tenant)); }
  int courierGets(const char *courier) const { return server.requestCount(QStringLiteral("GET"), courierPath(courier)); }
  // Gives a null Json when no such request was sent, so a test can tell silence from an empty
  // body.
  Json lastBody(const char *method, const QString &path) const {
    const QList<test::LoopbackHttpRequest> sent = server.requestsTo(QString::fromLatin1(method), path);
    return sent.isEmpty() ? Json() : Json(sent.last().bodyJson());
  }
  // False means either disabled or not shown, so a test that expects false may also need to check
  // that the widget is there.
  bool enabled(const char *key) {
    auto *widget = shown<QWidget>(key);
    return widget && widget->isEnabled();
  }
  QString text(const char *key) {
    if (auto *field = shown<QLineEdit>(key)) return field->text();
    if (auto *label = shown<QLabel>(key)) return label->text();
    return QString();
  }
  // Opens the page and waits until `ready` shows.
  void openAndWait(const char *path, const char *ready) {
    openPage(path);
    settleUntil([&] { return shown(ready) != nullptr; });
    settle(40);
  }
  // Positive `dy` moves down. The scroll bar clamps the value to its range, so an oversized step
  // simply lands on the end.
  void scrollBy(const char *bodyKey, int dy) {
    if (auto *area = shown<QScrollArea>(QString::fromLatin1(bodyKey) + QStringLiteral("-body"))) {
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
      settle(40);
    }
  }
};

}  // namespace tavro::settings_test
