// The inventory's side screens (import, expiring soon, catalog updates, website categories) in a themed
// window offscreen over the test world: its loopback server for workspace "shop", its fake clock and timers,
// its database (or one that never opens) and a fake file dialog that hands over files the test wrote.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <functional>
#include <memory>

namespace tavro::periphery_test {

using Json = nlohmann::ordered_json;

// The text a label shows, plain or line-capped; "<none>" for no widget.
inline QString textOf(const QWidget *widget) {
  if (const auto *label = qobject_cast<const QLabel *>(widget)) return label->text();
  if (const auto *capped = dynamic_cast<const LineCappedLabel *>(widget)) return capped->text();
  return QStringLiteral("<none>");
}

struct RigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  bool signedIn = true;
  bool withDatabase = true;
  QString role = QStringLiteral("owner");
  std::optional<QStringList> permissions = std::nullopt;
  // The active workspace's slug and business type (its wire name).
  QString workspaceSlug = QStringLiteral("shop");
  QString workspaceBusinessType = QStringLiteral("virarozi");
};

class PeripheryRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit PeripheryRig(RigOptions options = {}) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC));
    auto client = makeApiClient(QStringLiteral("shop"));
    std::optional<AuthUser> user;
    if (options.signedIn) {
      user.emplace();
      user->id = QStringLiteral("usr_1");
      user->role = options.role;
      user->permissions = options.permissions;
    }
    Workspace workspace{options.workspaceSlug, server.origin()};
    workspace.businessType = options.workspaceBusinessType;
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, options.signedIn ? client : std::shared_ptr<ApiClient>()),
        overrideWithValue(currentUserProvider, user),
        overrideWithValue(businessTypeProvider, options.vertical),
        overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)),
        overrideWithValue(activeWorkspaceProvider, options.signedIn ? std::optional<Workspace>(workspace) : std::optional<Workspace>()),
        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(urlLauncher)),
    };
    // Without a database the screens wait on one that never opens (the world's own file stays unused).
    if (!options.withDatabase) {
      overrides.push_back(overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return std::shared_ptr<AppDatabase>();
      }));
    }
    makeContainer(std::move(overrides));
    std::vector<Route> routes;
    for (const char *pattern : {"/home/inventory", "/home/more", "/home/inventory/import"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }
  // The window and the router go before the world: both hold its container.
  ~PeripheryRig() {
    closeWindow();
    router.reset();
  }

  // Shows the screen `make` builds as the window's centre.
  template <class S>
  S *open(const std::function<S *(QWidget *parent)> &make, QSize size = {900, 760}, bool bengali = false,
          Brightness brightness = Brightness::light) {
    return show(make, size, bengali, brightness);
  }

  // A file written into the test's folder, for the fake dialog to hand over.
  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

  // Screens drop a replaced body with deleteLater: those widgets are gone before anything is looked up.
  template <class W = QWidget>
  W *find(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ScreenRig::find<W>(name);
  }
  QString text(const QString &name) const {
    const QWidget *widget = find(name);
    return widget ? textOf(widget) : QString();
  }
  // Presses the first button of that name and returns at once: the tests here look at what the press did
  // before anything it started has answered.
  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // The files the test hands to the fake dialogs.
  QTemporaryDir folder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  std::shared_ptr<FakeUrlLauncher> urlLauncher = std::make_shared<FakeUrlLauncher>();
  std::unique_ptr<Router> router;
};

}  // namespace tavro::periphery_test
