// The motors screens over a real database file in a temporary folder, a loopback server as the cloud API
// (or a port nobody listens on), the fake clock and timers, the one fake of the system dialogs and a themed
// window offscreen: workspace "motors-a" of a motors dealer, signed in as its owner unless told otherwise.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/vehicles/financing_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <optional>

namespace tavro::vehicles_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

// Whether a label's picture is drawn in the colour `token` has in the label's theme: every pixel that shows (a
// thin outline's edge pixels included, within rounding) is that colour. An icon drawn before its widget joined
// the window takes the palette's text colour instead.
inline bool pictureDrawnIn(const QLabel *label, ColorToken token) {
  const QImage drawn = label->pixmap().toImage();
  const QColor wanted = ViraroziColors::of(label).get(token);
  int shown = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor pixel = drawn.pixelColor(x, y);
      if (pixel.alpha() < 128) continue;
      ++shown;
      if (std::abs(pixel.red() - wanted.red()) > 6 || std::abs(pixel.green() - wanted.green()) > 6 || std::abs(pixel.blue() - wanted.blue()) > 6) {
        return false;
      }
    }
  }
  return shown > 0;
}

inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A server unit, created `hoursAgo` hours before the rig's now.
inline Json serverUnit(const QString &id, int hoursAgo = 24, const Json &extra = Json::object()) {
  const QDateTime created = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).addSecs(-3600LL * hoursAgo);
  Json unit{{"id", id.toStdString()}, {"vehicle_class", "car"}, {"vin_chassis", ("VIN-" + id).toStdString()}, {"price_paisa", 125000000},
            {"status", "available"}, {"listed", false}, {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
  for (const auto &item : extra.items()) unit[item.key()] = item.value();
  return unit;
}

// A page of server units "<prefix>1" ... "<prefix><count>", each an hour older than the one before.
inline Json unitPage(const QString &prefix, int count, std::optional<std::string> cursor = std::nullopt, int firstHour = 1) {
  Json items = Json::array();
  for (int i = 1; i <= count; ++i) items.push_back(serverUnit(prefix + QString::number(i), firstHour + i));
  Json data{{"items", items}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

struct VehicleRigOptions {
  BusinessVertical vertical = BusinessVertical::motors;
  std::optional<QString> role = QStringLiteral("owner");
  std::optional<QStringList> permissions;
  // The API client talks to a port nobody listens on.
  bool refusedPort = false;
  // False: the screens find no vehicle units store (as before the database opens).
  bool unitsRepository = true;
  std::optional<QString> userId = QStringLiteral("usr_owner");
  // No API client at all (no active workspace's connection): the online screens find no client.
  bool withoutApiClient = false;
  // Further overrides of the container (no vehicle client, a bookings store that opens later, ...).
  std::vector<Override> extraOverrides;
};

class VehicleRig : public test::ScreenRig, public test::TestWorld {
 public:
  static inline const QString kSlug = QStringLiteral("motors-a");

  explicit VehicleRig(VehicleRigOptions options = {}) : ScreenRig(60, {1100, 860}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"), dataAnswer(Json{{"new_leads", 0}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), dataAnswer(Json{{"status", "none"}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"), dataAnswer(Json{{"items", Json::array()}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), dataAnswer(Json{{"marketplace_enabled", false}}));
    std::vector<Override> overrides{overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))};
    if (options.withoutApiClient) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    if (!options.unitsRepository) {
      overrides.push_back(overrideWithValue(vehicleUnitsRepositoryProvider, std::shared_ptr<VehicleUnitsRepository>()));
    }
    for (const Override &extra : options.extraOverrides) overrides.push_back(extra);
    makeContainer(std::move(overrides));
    // The workspace's client talks to its origin: the loopback server, or a port nobody listens on.
    Workspace workspace{kSlug, options.refusedPort ? QStringLiteral("http://127.0.0.1:1") : server.origin()};
    workspace.businessType = businessVerticalWireName(options.vertical);
    if (options.role) {
      AuthUser user;
      user.id = options.userId.value_or(QString());
      user.email = QStringLiteral("owner@motors.test");
      user.role = *options.role;
      user.permissions = options.permissions;
      user.hasPin = true;
      signIn(workspace, user);
    } else {
      test::activateWorkspace(*container, workspace);
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/more", "/home/vehicles", "/home/vehicles/intake", "/home/vehicles/bulk-import", "/home/vehicles/bookings",
                                "/home/vehicles/leads", "/home/vehicles/test-drives", "/home/vehicles/reports", "/home/vehicles/settings",
                                "/home/vehicles/verification", "/home/vehicles/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/vehicles"));
  }
  ~VehicleRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  std::shared_ptr<VehicleUnitsRepository> units() { return container->read(vehicleUnitsRepositoryProvider); }
  std::shared_ptr<OutboxWriter> outbox() { return container->read(outboxWriterProvider); }
  void addProduct(const QString &id, const QString &name) {
    database->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, inventory_mode, updated_at)"
                       " VALUES (?, ?, ?, 0, 0, 1, 'serialized', '2026-01-01T00:00:00.000Z')"),
        id, QStringLiteral("SKU-") + id, name);
  }
  void addPhotos(const QString &unitId, int count, bool withCover) {
    for (int i = 0; i < count; ++i) {
      database->connection().execute(
          QStringLiteral("INSERT INTO vehicle_unit_media (workspace_id, id, vehicle_unit_id, r2_key, sort_order, is_cover, created_at, "
                         "updated_at) VALUES (?, ?, ?, ?, ?, ?, '2026-12-01T00:00:00.000Z', '2026-12-01T00:00:00.000Z')"),
          kSlug, unitId + QStringLiteral("-m") + QString::number(i), unitId, QStringLiteral("k"), i, withCover && i == 0);
    }
  }
  // The outbox rows, oldest first: kind and payload.
  QList<std::pair<QString, Json>> queued() {
    QList<std::pair<QString, Json>> rows;
    for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY id"))) {
      rows.append({row["kind"].asText(), *parseJson(row["payload_json"].asText())});
    }
    return rows;
  }

  VehicleInventoryScreen *showStock(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    return show([this](QWidget *parent) { return new VehicleInventoryScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  VehicleVerificationScreen *showVerification(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    return show([this](QWidget *parent) { return new VehicleVerificationScreen(*container, router.get(), parent); }, size, bengali,
                brightness);
  }
  VehicleFinancingSettingsScreen *showFinancing(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    return show([this](QWidget *parent) { return new VehicleFinancingSettingsScreen(*container, router.get(), parent); }, size, bengali,
                brightness);
  }
  // Waits for `done`, moving the fake timers on meanwhile (the API client's retry waits on them).
  bool settleAdvancing(const std::function<bool()> &done, int rounds = 50) {
    for (int i = 0; i < rounds; ++i) {
      if (settleUntil(done, 100)) return true;
      timers.advance(std::chrono::milliseconds(400));
    }
    return done();
  }
  QString labelText(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }
  int requestsTo(const QString &method, const QString &path) const { return server.requestCount(method, path); }
  test::LoopbackHttpRequest lastRequest(const QString &method, const QString &path) const {
    return server.requestsTo(method, path).constLast();
  }

  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  std::unique_ptr<Router> router;
};

}  // namespace tavro::vehicles_test
