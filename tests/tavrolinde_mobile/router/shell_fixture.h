// A runner window with the root view in it over a container of its own, signed in by default, for tests
// that drive the shell as a cashier would.
#pragma once

#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"
#include "tests/support/find_named.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <vector>

namespace tavro::shell_test {

// A runner window with the root view in it, over a container of its own.
class ShellFixture {
 public:
  explicit ShellFixture(BusinessVertical vertical = BusinessVertical::virarozi, bool signIn = true,
                        QString launchRoute = QString(), std::vector<Override> extra = {})
      : container(withBase(std::move(extra))) {
    test::activateVertical(container, vertical);
    if (signIn) {
      AuthUser user;
      user.id = QStringLiteral("u1");
      user.role = QStringLiteral("owner");
      container.notifier(authNotifierProvider)
          .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});
    }
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    app = new TavrolindeApp(container, &window, launchRoute, &window);
    window.setCentralWidget(app);
    window.resize(1280, 800);
    window.show();
    settle();
  }
  ~ShellFixture() { delete app; }

  Router &router() { return app->router(); }
  HomeShell *shell() { return app->routerView()->shell(); }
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
  QString pageName() {
    QWidget *page = app->routerView()->currentPage();
    return page ? page->property("routeName").toString() : QString();
  }
  void resizeShell(int width) {
    window.setMinimumSize(0, 0);
    window.resize(width, 700);
    settle();
  }
  static void settle() { test::processEventsUntil([] { return false; }, 20); }

  // Nothing leaves the machine: the version policy is current and the status page says nothing, unless
  // the test's own overrides (which win) say otherwise.
  std::vector<Override> withBase(std::vector<Override> extra) {
    std::vector<Override> all{secrets.override(),
                              overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
                              overrideWithValue(versionPolicyProvider, VersionPolicy{}),
                              overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>())};
    for (Override &item : extra) all.push_back(std::move(item));
    return all;
  }

  test::TempSecureStore secrets;
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  ProviderContainer container;
  QMainWindow window;
  TavrolindeApp *app = nullptr;
};

}  // namespace tavro::shell_test
