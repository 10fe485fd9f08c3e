// The prescription screens in a themed window offscreen over the test world: its database in a temporary
// folder, its loopback server for the pharmacy "shop" (or nobody signed in), its fake time, and a router that
// records where the screens send the user.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen_p.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen_p.h"
#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace tavro::rx_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

class RxRig : public test::ScreenRig, public test::TestWorld {
 public:
  struct Options {
    bool signedIn = true;
    bool workspace = true;
    std::vector<Override> extra = {};  // in place of the world's own, where one names the same provider
  };

  RxRig() : RxRig(Options{}) {}
  explicit RxRig(Options options) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC));
    client = makeApiClient(QStringLiteral("shop"));
    std::vector<Override> overrides = std::move(options.extra);
    overrides.push_back(overrideWithValue(apiClientProvider, options.signedIn ? client : std::shared_ptr<ApiClient>()));
    overrides.push_back(overrideWithValue(activeWorkspaceProvider,
                                          options.workspace ? std::optional<Workspace>(Workspace{QStringLiteral("shop"), server.origin()})
                                                            : std::optional<Workspace>()));
    makeContainer(std::move(overrides));
    std::vector<Route> routes;
    for (const char *pattern : {"/home/rx", "/home/rx/server", "/home/rx/server/:id", "/home/orders/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/rx"));
  }
  // The window and the router go before the world: both hold its container.
  ~RxRig() {
    closeWindow();
    router.reset();
  }

  SqliteDatabase &db() { return database->connection(); }

  RxScreen *openLog(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new RxScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  RxQueueScreen *openQueue(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/rx/server"));
    return show([&](QWidget *parent) { return new RxQueueScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  RxServerDetailScreen *openDetail(const QString &id, QSize size = {900, 900}, bool bengali = false,
                                   Brightness brightness = Brightness::light) {
    router->push(rxServerDetailLocation(id));
    return show([&](QWidget *parent) { return new RxServerDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }

  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // The text of a label that shows, "<none>" when none does.
  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    return QStringLiteral("<none>");
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  // Presses a button at once, without settling after it.
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Waits for the widget to show, then clicks it.
  void clickWhenShown(const QString &name) {
    if (!settleUntil([&] { return visible(name) != nullptr; })) throw std::runtime_error("never shown: " + name.toStdString());
    click(name);
  }
  // Opens a card's options and picks the entry `key`.
  void pickMenu(const QString &cardId, const QString &key) {
    clickWhenShown(QStringLiteral("rx-card-menu-") + cardId);
    QAction *action = nullptr;
    settleUntil([&] {
      action = menuAction(key);
      return action != nullptr;
    });
    if (!action) throw std::runtime_error("no menu entry " + key.toStdString());
    action->trigger();
    if (QMenu *menu = openMenu()) menu->close();
    settle(30);
  }
  // The entry `key` of the card menu that shows; null when none shows or it lacks the entry.
  QAction *menuAction(const QString &key) const {
    QMenu *menu = openMenu();
    if (!menu) return nullptr;
    for (QAction *action : menu->actions()) {
      if (action->objectName() == key) return action;
    }
    return nullptr;
  }
  // The card menu that shows (a popup window of its own).
  QMenu *openMenu() const {
    if (!window()) return nullptr;
    for (QMenu *menu : window()->findChildren<QMenu *>(QStringLiteral("rx-card-menu"))) {
      if (menu->isVisible()) return menu;
    }
    return nullptr;
  }
  // Runs fake time forward in small steps until `done` (for retries and debounces).
  bool advanceUntil(const std::function<bool()> &done, int stepMs = 50, int maxSteps = 200) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      timers.advance(std::chrono::milliseconds(stepMs));
      settle(10);
    }
    return done();
  }

  std::shared_ptr<ApiClient> client;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::rx_test
