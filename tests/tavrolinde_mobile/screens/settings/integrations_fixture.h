// The integrations pages over the real program's window: a signed-in workspace whose API is a loopback server
// holding a bearer token, with a Facebook & Instagram configuration, Pixel settings and feed preview, and a
// list of connected ChatGPT apps each test can replace; the page opened above Settings as its row does.
#pragma once

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>

namespace tavro::settings_test {

// A configuration as the server answers it: available, feed off, standard level, no token, a feed path,
// one-click connect set up but not connected.
inline Json metaConfig(const Json &changes = Json::object()) {
  Json config{{"available", true},
              {"feed_enabled", false},
              {"data_sharing_level", "standard"},
              {"capi_configured", false},
              {"feed_path", "/feed/x.csv"},
              {"connect", {{"app_configured", true}, {"connected", false}, {"health", "unknown"}}}};
  for (auto it = changes.begin(); it != changes.end(); ++it) config[it.key()] = it.value();
  return config;
}

inline Json connectedStatus(const char *health, const Json &changes = Json::object()) {
  Json status{{"app_configured", true}, {"connected", true}, {"catalog_id", "118700551234402"}, {"business_manager_id", "2094861117"},
              {"last_synced_at", 1767636420}, {"health", health}};
  for (auto it = changes.begin(); it != changes.end(); ++it) status[it.key()] = it.value();
  return status;
}

inline Json gptConnection(const char *id, const char *label, const char *client, const char *by, const char *connectedAt,
                          const char *lastActive) {
  Json connection{{"id", id}, {"app_label", label}, {"client_id", client}, {"connected_by", by}};
  if (connectedAt) connection["connected_at"] = connectedAt;
  if (lastActive) connection["last_active_at"] = lastActive;
  return connection;
}

struct IntegrationsRig {
  explicit IntegrationsRig(SettingsSetup setup = {}, const Json &config = metaConfig()) : fixture(std::move(setup)) {
    if (const std::shared_ptr<ApiClient> client = fixture.container.read(apiClientProvider)) {
      test::awaitTask(client->saveJwtForSlug(QStringLiteral("shanti"), QStringLiteral("jwt-integrations")));
    }
    QGuiApplication::clipboard()->clear();
    serveConfig(config);
    fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
                         okData(Json{{"meta_pixel_id", "998877665"}, {"meta_domain_verification", "fb-verify-abc"}}));
    fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"),
                         okData(Json{{"included", 64}, {"dropped", {{"regulated_drug", 412}, {"no_image", 0}, {"mystery_reason", 3}}}, {"truncated", true}}));
    fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/connections"), okData(Json{{"connections", Json::array()}}));
    for (const char *write : {"/api/meta-commerce/regenerate-feed-token", "/api/site-config", "/api/meta-commerce/connect/disconnect"}) {
      fixture.server.route(QStringLiteral("POST"), QString::fromLatin1(write), okData(Json::object()));
    }
    fixture.server.route(QStringLiteral("PUT"), QStringLiteral("/api/meta-commerce"), okData(Json::object()));
  }

  void serveConfig(const Json &config) { fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce"), okData(config)); }
  void serveConnections(const Json &connections, const Json &live = Json()) {
    Json data{{"connections", connections}};
    if (!live.is_null()) data["shop_access_tokens_live"] = live;
    fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/connections"), okData(data));
  }

  // Opens `path` above the settings page, as its row does, and waits for `ready` to show.
  void open(const char *path, const char *ready = nullptr) {
    fixture.open();
    fixture.router().push(QString::fromLatin1(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SettingsFixture::settle(60);
    if (ready) { EXPECT_TRUE(fixture.settleUntil([&] { return fixture.shown(ready) != nullptr; })) << ready; }
  }
  void openCommerce() { open("/home/settings/facebook", "meta-feed-enabled-switch"); }

  QString text(const QString &name) {
    auto *label = fixture.shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  QString text(const char *name) { return text(QString::fromLatin1(name)); }
  bool showsText(const QString &wanted) {
    for (QLabel *label : test::findAllNamed<QLabel>(&fixture.window)) {
      if (label->isVisibleTo(&fixture.window) && label->text() == wanted) return true;
    }
    return false;
  }
  bool shows(const char *name) { return fixture.shown(name) != nullptr; }
  bool enabled(const char *name) {
    QWidget *widget = fixture.shown(name);
    return widget && widget->isEnabled();
  }
  QString buttonText(const char *name) {
    auto *button = fixture.shown<QAbstractButton>(name);
    return button ? button->text() : QStringLiteral("<none>");
  }
  // Waits for a notice and answers its text.
  QString snack() {
    fixture.settleUntil([&] { return !fixture.snack().isEmpty(); });
    return fixture.snack();
  }
  void clearSnack() {
    AppSnackBarMessenger::of(&fixture.window).hideCurrent();
    SettingsFixture::settle();
  }
  int count(const char *method, const char *path) const { return int(fixture.requestsTo(method, path).size()); }
  // The body of the last request to `path`.
  Json lastBody(const char *method, const char *path) const {
    const QList<test::LoopbackHttpRequest> found = fixture.requestsTo(method, path);
    return found.isEmpty() ? Json() : found.last().bodyJson();
  }
  // Types the PIN into the open dialog and submits it.
  void enterPin(const char *pinKey, const char *submitKey, const QString &pin) {
    ASSERT_TRUE(fixture.settleUntil([&] { return fixture.shown(pinKey) != nullptr; })) << pinKey;
    fixture.type(pinKey, pin);
    fixture.click(submitKey);
  }
  // Waits until the open dialog has a control `name`, then presses it.
  void press(const char *name) {
    ASSERT_TRUE(fixture.settleUntil([&] { return fixture.shown(name) != nullptr; })) << name;
    fixture.click(name);
  }
  QString pinHash(const QString &pin) const { return sha256Hex(QStringLiteral("usr_owner_1:") + pin); }

  SettingsFixture fixture;
};

}  // namespace tavro::settings_test
