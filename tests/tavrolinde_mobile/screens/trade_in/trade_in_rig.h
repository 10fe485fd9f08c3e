// The buyback form and the sellers registry over a real database file and an encrypted store in a temporary
// folder, a loopback server as the cloud API (the three device catalogues, the sellers registry, the
// buybacks list and the branches), the fake clock and timers, and a themed window offscreen, for workspace
// "shop" of a gadget shop and its owner unless told otherwise.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"
#include "tavrolinde_mobile/src/screens/trade_in/used_device_sellers_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro::trade_in_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
inline LoopbackHttpResponse refusedAnswer(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

inline Json catalogItem(const char *id, const char *name, const char *category = "Smartphone", bool accessory = false) {
  return Json{{"id", id}, {"name", name}, {"brand_name", "Samsung"}, {"category_name_en", category}, {"is_accessory", accessory}};
}

// The photos the "file dialog" hands over, one per pick, in order; none left (or a none queued) is a cancel,
// and `failNext` makes the next pick throw.
class ScriptedPhotoSource final : public PhotoSource {
 public:
  QCoro::Task<std::optional<CapturedPhoto>> pick() override {
    ++picks;
    if (failNext) {
      failNext = false;
      throw std::runtime_error("the file could not be read");
    }
    if (queue.empty()) co_return std::nullopt;
    std::optional<CapturedPhoto> next = queue.front();
    queue.pop_front();
    co_return next;
  }
  std::deque<std::optional<CapturedPhoto>> queue;
  bool failNext = false;
  int picks = 0;
};

inline CapturedPhoto jpegPhoto(const QString &name, QColor colour = Qt::darkCyan) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return CapturedPhoto{bytes, name, QStringLiteral("image/jpeg")};
}

struct TradeInRigOptions {
  BusinessVertical vertical = BusinessVertical::gadget;
  std::optional<QString> role = QStringLiteral("owner");
  QString slug = QStringLiteral("shop");
  bool withApi = true;
};

class TradeInRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit TradeInRig(TradeInRigOptions options = {}) : ScreenRig(60, {1000, 900}), options_(std::move(options)) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    // Answers the screens read unless a test queues its own.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "Bashundhara City"}, {"is_active", true}},
                                                        Json{{"id", "brn_2"}, {"name", "Jamuna Future Park"}, {"is_active", true}}})},
                                 {"has_more", false}}));
    for (const char *path : {"/api/gadget-catalog/search", "/api/mobile-catalog/search", "/api/laptop-catalog/search"}) {
      server.route(QStringLiteral("GET"), QString::fromLatin1(path), dataAnswer(Json{{"items", Json::array()}}));
    }
    server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"),
                 dataAnswer(Json{{"items", Json::array()}, {"totals", Json{{"count", 0}}}}));
    makeContainer();
  }
  ~TradeInRig() {
    closeWindow();
    router.reset();
    container.reset();
  }

  // A fresh container (and router) over the rig's store and server, signed in again.
  void makeContainer() {
    router.reset();
    container.reset();
    std::vector<Override> overrides{
        overrideWithValue(photoSourceProvider, std::static_pointer_cast<PhotoSource>(photos)),
        overrideWithValue(videoSourceProvider,
                          std::static_pointer_cast<VideoSource>(std::make_shared<DeviceVideoSource>(
                              videoDialogs, [this](const QString &) { return probedDurationMs; }, documentsFolder()))),
        overrideWithValue(consentVideoDocumentsFolderProvider, documentsFolder()),
    };
    if (!options_.withApi) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    std::optional<AuthUser> user;
    if (options_.role) {
      user = AuthUser{};
      user->id = QStringLiteral("usr_1");
      user->role = *options_.role;
    }
    Workspace workspace{options_.slug, server.origin()};
    workspace.businessType = businessVerticalWireName(options_.vertical);
    if (options_.slug.isEmpty()) {
      // A workspace without a slug cannot be saved or signed in to: it is put in as it is, with the user.
      overrides.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(workspace)));
      overrides.push_back(overrideWithValue(currentUserProvider, user));
      overrides.push_back(overrideWithValue(businessTypeProvider, options_.vertical));
    }
    TestWorld::makeContainer(std::move(overrides));
    if (!options_.slug.isEmpty()) {
      if (user) {
        signIn(workspace, *user);
      } else {
        test::activateWorkspace(*container, workspace);
      }
    }
    client = container->read(apiClientProvider);
    std::vector<Route> routes;
    for (const char *pattern : {"/home/more", "/home/trade-in/new", "/home/trade-in/intakes", "/home/trade-in/intakes/:id",
                                "/home/trade-in/sellers"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }

  QString documentsFolder() const { return folder_.path() + QStringLiteral("/documents"); }
  // A video file of `bytes` to be chosen in the file dialog.
  QString chooseVideo(const QString &name, const QByteArray &bytes) {
    const QString path = folder_.path() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    videoDialogs->queueFile(path);
    return path;
  }

  void openDatabase() { database = test::awaitTask(container->future(appDatabaseProvider)); }
  void addProduct(const QString &id, const QString &name, const QString &mode) {
    database->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, inventory_mode, updated_at)"
                       " VALUES (?, ?, ?, 10000, 9000, 1, ?, '2026-01-01T00:00:00.000Z')"),
        id, QStringLiteral("SKU-") + id, name, mode);
  }
  void bindBranch(const QString &branchId) {
    BranchContext branch;
    branch.branchId = branchId;
    container->set(branchContextProvider, std::optional<BranchContext>(branch));
  }

  TradeInIntakeScreen *showForm(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    auto *page = show([this](QWidget *parent) { return new TradeInIntakeScreen(*container, router.get(), parent); }, size, bengali, brightness);
    settleUntil([page] { return page->isVisible(); });
    return page;
  }
  UsedDeviceSellersScreen *showSellers(bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    return show([this](QWidget *parent) { return new UsedDeviceSellersScreen(*container, router.get(), parent); }, size, bengali,
                brightness);
  }
  // Moves the fake time on and lets the event loop deliver what that started.
  void advance(int ms) {
    timers.advance(std::chrono::milliseconds(ms));
    settle(30);
  }
  QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
  QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
  QString labelText(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }
  bool saveEnabled() const { return button(QStringLiteral("tradein-save-button"))->isEnabled(); }
  std::optional<QString> storedDraft(const QString &slug = QStringLiteral("shop")) {
    return test::awaitTask(store->read(tradeInIntakeDraftKey(slug)));
  }
  int requestsTo(const QString &path) const { return server.requestCount(QStringLiteral("GET"), path); }

  // The world's encrypted store; another rig's may be put in its place before makeContainer().
  std::shared_ptr<SecureStore> &store = secrets.store;
  // The active workspace's client, as the screens read it.
  std::shared_ptr<ApiClient> client;
  std::unique_ptr<Router> router;
  std::shared_ptr<ScriptedPhotoSource> photos = std::make_shared<ScriptedPhotoSource>();
  std::shared_ptr<test::FakeMediaDialogs> videoDialogs = std::make_shared<test::FakeMediaDialogs>();
  std::optional<qint64> probedDurationMs;

 private:
  TradeInRigOptions options_;
  QTemporaryDir folder_;
};

}  // namespace tavro::trade_in_test
