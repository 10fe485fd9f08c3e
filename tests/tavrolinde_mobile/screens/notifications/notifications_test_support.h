// The bell and the notification panel in a themed window offscreen: a loopback server for the shop (or
// nobody signed in), fake time and a router that records where a tap leads.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/notifications/notifications_panel_p.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro::notifications_test {


using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// The nested braces turn into JSON objects because nlohmann reads a list of pairs that each start
// with a string as an object.
inline LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
// Code and message travel as separate fields, so a test can pair any code with any message and see
// which of the two the page shows.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

constexpr qint64 kNow = 1736920800;  // 2025-01-15 06:00 UTC

// Stamped 600 seconds before the fake clock's time, at 1736920200, so a note reads as ten minutes
// old. All notes made here share that time; a test about order by time has to overwrite
// created_at.
inline Json note(const std::string &id, const char *kind, bool read, const Json &payload = Json::object()) {
  return Json{{"id", id}, {"kind", kind}, {"read", read}, {"payload", payload}, {"created_at", kNow - 600}};
}

// has_more and next_cursor come from the same argument and cannot disagree: with no cursor,
// has_more is false and the key is left out rather than sent as null.
inline Json page(const Json &items, const char *cursor = nullptr) {
  Json data{{"items", items}, {"has_more", cursor != nullptr}};
  if (cursor) data["next_cursor"] = cursor;
  return data;
}

class BellRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit BellRig(bool signedIn = true) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC));
    // The override reads the member when the provider is asked, not now. The container has to
    // exist before the router that is built on it, so until the constructor sets the member a read
    // would give a null router.
    makeContainer({overrideWith(routerProvider, [this](Ref &) { return router; })});
    // The shop's workspace is active, nobody is authenticated in it: its client talks to the loopback server.
    if (signedIn) {
      test::activateWorkspace(*container, Workspace{QStringLiteral("shop"), server.origin()});
      client = container->read(apiClientProvider);
    }
    std::vector<Route> routes;
    for (const char *pattern : {"/home/today", "/home/rx", "/home/orders", "/home/inventory", "/home/sales"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_shared<Router>(*container, routes, RouteRedirect{});
    router->go(QStringLiteral("/home/today"));
  }
  // The window goes first, while the router and container its widgets were built with still exist;
  // the router goes before the container it was constructed on.
  ~BellRig() {
    closeWindow();
    // The opener is reached through a static accessor and would outlive this rig, so it is emptied
    // before a later test can call it.
    NotificationBell::panelOpener() = {};
    router.reset();
    container.reset();
  }

  // The bell is created inside the builder passed to show and belongs to the page there, so the
  // returned pointer is good only while that window is open.
  NotificationBell *openBell(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    NotificationBell *bell = nullptr;
    show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          bell = new NotificationBell(*container, false, page);
          column->addWidget(bell, 0, Qt::AlignRight | Qt::AlignTop);
          column->addStretch(1);
          installNotificationsPanelOpener(*container, page);
          return page;
        },
        size, bengali, brightness);
    return bell;
  }
  // Returns nothing, even if the panel has not appeared when the wait ends; a test checks
  // panelShown for that.
  void openPanel() {
    click(QStringLiteral("notification-bell"));
    settleUntil([&] { return visible(QStringLiteral("notifications-panel")) != nullptr; });
  }
  bool panelShown() const { return visible(QStringLiteral("notifications-panel")) != nullptr; }
  // A widget given to deleteLater can still be found by name until its delete event runs. Those
  // events are delivered first, so a panel or row on its way out does not count as shown.
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible(name) != nullptr;
  }
  int sent(const char *method, const char *path) const {
    return server.requestCount(QString::fromLatin1(method), QString::fromLatin1(path));
  }

  std::shared_ptr<ApiClient> client;  // the active workspace's (none signed out)
  std::shared_ptr<Router> router;
};

}  // namespace tavro::notifications_test
