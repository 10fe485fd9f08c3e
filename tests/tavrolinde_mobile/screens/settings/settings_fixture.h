// The real program's window over the test world (its database, store, fake clock and timers, and the
// loopback server standing for the workspace's API): a workspace of a chosen vertical, a signed-in user of a
// chosen role, a scripted Google sign-in, a URL launcher that records and an updater the test drives.
// Settings is opened through the router, as the sidebar does, and driven by object names.
#pragma once

#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/settings_workspace_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/render_checks.h"
#include "tests/support/switch_check.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_auto_update.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/find_named.h"
#include "tests/support/hold_still.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <memory>

namespace tavro::settings_test {

using test::LoopbackHttpResponse;

struct SettingsUser {
  QString role = QStringLiteral("owner");
  std::optional<QStringList> permissions{};
  QString name = QStringLiteral("Rahima Khatun");
  QString email = QStringLiteral("rahima@shanti.test");
  std::optional<bool> hasPin = true;
};

inline AuthUser settingsUser(const SettingsUser &spec) {
  AuthUser user;
  user.id = QStringLiteral("usr_owner_1");
  user.email = spec.email;
  user.name = spec.name;
  user.role = spec.role;
  user.permissions = spec.permissions;
  user.hasPin = spec.hasPin;
  return user;
}

inline LoopbackHttpResponse okData(const Json &data) { return test::api_client_support::okData(data); }
inline LoopbackHttpResponse errorCode(int status, const char *code) { return test::api_client_support::errorCode(status, code); }

struct SettingsSetup {
  BusinessVertical vertical = BusinessVertical::virarozi;
  std::optional<SettingsUser> user = SettingsUser{};
  bool bengali = false;
  Brightness brightness = Brightness::light;
  QSize size{1280, 800};
  bool updater = false;  // a supporting fake updater instead of this platform's unsupported one
  bool client = true;    // false: no workspace client (as before a workspace is ready)
  bool realTimers = false;  // the system's timers, for sockets that wait on them (a network printer)
  std::vector<Override> extra{};  // further overrides (hardware, printers) the test's pages need
};

inline std::vector<Override> withExtras(const SettingsSetup &setup, std::vector<Override> base) {
  for (const Override &extra : setup.extra) base.push_back(extra);
  return base;
}

class SettingsFixture : public test::TestWorld {
 public:
  // The program's own cloud origin stays the default one: the loopback server stands for the workspace's API
  // alone, and a test counts only what is asked of it.
  explicit SettingsFixture(SettingsSetup setup = {})
      : setup_(setup), container(makeContainer(withExtras(setup, ownOverrides()), apiOrigin())) {
    AccessibilityFlags::instance().setReducedMotion(true);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/oauth/identities"), okData(Json{{"identities", Json::array()}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(Json{{"marketplace_enabled", false}}));
    Workspace shop{QStringLiteral("shanti"), server.origin(), QStringLiteral("Shanti Pharmacy")};
    shop.businessType = businessVerticalWireName(setup.vertical);
    if (setup.user) {
      TestWorld::signIn(shop, settingsUser(*setup.user));
      settle();
    } else {
      test::activateWorkspace(container, shop);
    }
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), setup.brightness));
    window.setLocale(setup.bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    app = new TavrolindeApp(container, &window, QString(), &window);
    window.setCentralWidget(app);
    window.setMinimumSize(0, 0);
    window.resize(setup.size);
    window.show();
    settle();
  }
  ~SettingsFixture() {
    test::checkSwitchesBeforeClose(&window);
    delete app;
    settle(30);
    AccessibilityFlags::instance().setReducedMotion(false);
  }

  // What this rig puts into the world's container: the workspace's client on the loopback server (or none),
  // the scripted sign-in, the recording launcher, the updater and, when asked, the system's timers.
  std::vector<Override> ownOverrides() {
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, setup_.client ? loopbackClient() : std::shared_ptr<ApiClient>()),
        overrideWithValue(oauthServiceProvider, std::shared_ptr<OAuthService>(oauth)),
        overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(browser)),
        overrideWithValue(autoUpdateProvider,
                          setup_.updater ? std::shared_ptr<AutoUpdateService>(updater)
                                         : std::shared_ptr<AutoUpdateService>(std::make_shared<UnsupportedAutoUpdateService>()))};
    if (setup_.realTimers) overrides.push_back(overrideWithValue(timerFactoryProvider, &systemTimerFactory()));
    // The app starts the catalogue's delta pull, which a window coming to the front runs: against this rig's
    // server it fails and turns the sidebar's sync row between two renders of one page. The pages are drawn
    // without it; the pull has suites of its own.
    overrides.push_back(overrideWithValue(tenantCatalogDeltaControllerProvider, std::shared_ptr<TenantCatalogDeltaController>()));
    return overrides;
  }
  std::shared_ptr<ApiClient> loopbackClient() {
    return makeApiClient(QStringLiteral("shanti"), &systemTimerFactory());
  }

  // Authenticates `spec` in the shop already active, without switching to it again.
  void signIn(const SettingsUser &spec) {
    container.notifier(authNotifierProvider)
        .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), settingsUser(spec), false});
    settle();
  }
  void signOutQuietly() {
    container.notifier(authNotifierProvider).setAuthState(Unauthenticated{});
    settle();
  }

  // Opens Settings as the sidebar does (replacing the page), or pushed above another page.
  SettingsWorkspace *open(bool pushed = false) {
    if (pushed) {
      router().go(QStringLiteral("/home/today"));
      settle();
      router().push(QStringLiteral("/home/settings"));
    } else {
      router().go(QStringLiteral("/home/settings"));
    }
    settle(60);
    return workspace();
  }
  SettingsWorkspace *workspace() { return qobject_cast<SettingsWorkspace *>(app->routerView()->currentPage()); }
  void select(const char *categoryKey) { click(QStringLiteral("settings-category-") + QString::fromLatin1(categoryKey)); }

  Router &router() { return app->router(); }
  // The widget of that name that shows (a replaced card lingers hidden until it is deleted).
  template <class T = QWidget>
  T *shown(const QString &name) {
    for (T *widget : test::findAllNamed<T>(&window, name)) {
      if (widget->isVisibleTo(&window)) return widget;
    }
    return nullptr;
  }
  template <class T = QWidget>
  T *shown(const char *name) {
    return shown<T>(QString::fromLatin1(name));
  }
  QList<QWidget *> shownNamed(const QString &prefix) {
    QList<QWidget *> found;
    for (QWidget *widget : test::findAllNamed<QWidget>(&window)) {
      if (widget->objectName().startsWith(prefix) && widget->isVisibleTo(&window)) found.append(widget);
    }
    return found;
  }
  QStringList shownNames(const QString &prefix) {
    QStringList names;
    for (QWidget *widget : shownNamed(prefix)) names.append(widget->objectName().mid(prefix.size()));
    return names;
  }
  void click(const QString &name) {
    QWidget *target = shown<QWidget>(name);
    if (!target) throw std::runtime_error("nothing shown named " + name.toStdString());
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    settle();
  }
  void click(const char *name) { click(QString::fromLatin1(name)); }
  void type(const char *name, const QString &text) {
    auto *field = shown<QLineEdit>(name);
    if (!field) throw std::runtime_error(std::string("no field ") + name);
    field->setFocus();
    for (const QChar ch : text) {
      if (ch.unicode() < 128) {
        QTest::keyClicks(field, QString(ch));
      } else {
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    settle();
  }
  QString snack() {
    QWidget *current = AppSnackBarMessenger::of(&window).currentNotice();
    if (!current) return QString();
    for (QLabel *label : current->findChildren<QLabel *>()) {
      if (!label->text().isEmpty()) return label->text();
    }
    return QString();
  }
  void resize(int width, int height = 800) {
    window.resize(width, height);
    settle();
  }
  static void settle(int ms = 25) { test::processEventsUntil([] { return false; }, ms); }
  // Generous: on a loaded machine a loopback answer and its repaint can take seconds; a wait that holds
  // returns at once.
  bool settleUntil(const std::function<bool()> &done, int ms = test::waitDeadlineMs(),
                   const std::source_location where = std::source_location::current()) {
    return test::processEventsUntil(done, ms, where);
  }
  // Saves what the window shows as build/gallery/settings-<name>-<en|bn>-<light|dark>.png.
  bool shoot(const QString &name) {
    settle(120);
    test::holdStill(&window);
    // The test goes on with the window: its switch waits for the fixture to close it.
    return test::saveGalleryRender(&window, QStringLiteral("settings-") + name, setup_.bengali, setup_.brightness, false);
  }
  QList<test::LoopbackHttpRequest> requestsTo(const char *method, const char *path) const {
    QList<test::LoopbackHttpRequest> found;
    for (const test::LoopbackHttpRequest &request : server.requests()) {
      if (request.method == QLatin1String(method) && request.path == QLatin1String(path)) found.append(request);
    }
    return found;
  }

  SettingsSetup setup_;
  std::shared_ptr<auth_flow_test::ScriptedOAuthService> oauth = std::make_shared<auth_flow_test::ScriptedOAuthService>();
  std::shared_ptr<FakeUrlLauncher> browser = std::make_shared<FakeUrlLauncher>();
  std::shared_ptr<FakeAutoUpdateService> updater = std::make_shared<FakeAutoUpdateService>();
  // The world's container under the name the tests reach it by (made once: the rig never makes another).
  ProviderContainer &container;
  QMainWindow window;
  TavrolindeApp *app = nullptr;
};

}  // namespace tavro::settings_test
