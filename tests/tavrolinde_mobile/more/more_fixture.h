// A runner window over the test world (its database, store, fake clock and timers) whose active workspace
// talks to a loopback server, with a signed-in user of a chosen vertical, role and permission list, the fake
// timers for the debounces, and small helpers to find, click and type as a user would.
#pragma once

#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/notifications_client.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/find_named.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <chrono>

namespace tavro::more_test {

struct MoreUser {
  QString role = QStringLiteral("owner");
  std::optional<QStringList> permissions;  // none: the role's own
  std::optional<QString> roleName{};
};

inline AuthUser makeUser(const MoreUser &spec) {
  AuthUser user;
  user.id = QStringLiteral("u1");
  user.name = QStringLiteral("Rahima Khatun");
  user.role = spec.role;
  user.permissions = spec.permissions;
  user.roleName = spec.roleName;
  return user;
}

class MoreFixture : public test::TestWorld {
 public:
  // The program's own cloud origin stays the default one: the loopback server stands for the workspace's API
  // alone, and a test counts only what is asked of it.
  explicit MoreFixture(BusinessVertical vertical = BusinessVertical::virarozi, std::optional<MoreUser> user = MoreUser{},
                       bool bengali = false, Brightness brightness = Brightness::light)
      : container(makeContainer({overrideWithValue(apiClientProvider, loopbackClient()),
                                 // The shell's bell asks its own server for its count; these lists count the requests of their pages.
                                 overrideWithValue(notificationsClientProvider, std::shared_ptr<NotificationsClient>()),
                                 // The catalogue's delta pull, run when the window comes to the front, would fail
                                 // against this rig's server and turn the sidebar's sync row between renders.
                                 overrideWithValue(tenantCatalogDeltaControllerProvider,
                                                   std::shared_ptr<TenantCatalogDeltaController>())},
                                apiOrigin())) {
    test::activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()});
    test::activateVertical(container, vertical);
    if (user) signIn(*user);
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
    window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    app = new TavrolindeApp(container, &window, QString(), &window);
    window.setCentralWidget(app);
    window.setMinimumSize(0, 0);
    window.resize(1280, 800);
    window.show();
    settle();
  }
  ~MoreFixture() {
    delete app;
    settle(30);  // answers on their way arrive while the server still listens
  }

  // The workspace's client, on real timers, in place of the one the active workspace would give: a page
  // whose request fails retries on its own, where the world's fake timers would hold it until a test moves them.
  std::shared_ptr<ApiClient> loopbackClient() {
    return makeApiClient(QStringLiteral("shop"), &systemTimerFactory());
  }

  void signIn(const MoreUser &spec) {
    container.notifier(authNotifierProvider)
        .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), makeUser(spec), false});
  }
  void signOutQuietly() { container.notifier(authNotifierProvider).setAuthState(Unauthenticated{}); }

  Router &router() { return app->router(); }
  QWidget *page() { return app->routerView()->currentPage(); }
  template <class T = QWidget>
  T *find(const QString &name) {
    return test::findNamed<T>(&window, name);
  }
  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    settle();
  }
  void resize(int width, int height) {
    window.resize(width, height);
    settle();
  }
  // Fires due fake timers, then lets queued work and the loopback server run.
  void advance(std::chrono::milliseconds by) {
    timers.advance(by);
    settle();
  }
  static void settle(int ms = 20) { test::processEventsUntil([] { return false; }, ms); }
  bool settleUntil(const std::function<bool()> &done, int ms = test::waitDeadlineMs(),
                   const std::source_location where = std::source_location::current()) {
    return test::processEventsUntil(done, ms, where);
  }

  // The world's container under the name the tests reach it by (made once: the fixture never makes another).
  ProviderContainer &container;
  QMainWindow window;
  TavrolindeApp *app = nullptr;
};

// Types text as key events (Bengali through the text of an unknown key).
inline void typeText(QWidget *target, const QString &text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 128) {
      QTest::keyClicks(target, QString(ch));
    } else {
      QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

}  // namespace tavro::more_test
