// Renders the shell and the router's stand-in views in English and Bengali, light and dark, to PNG files
// under <build>/gallery, so that a person can look at them.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/screens/shell/unsaved_changes_guard.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::shell_gallery_test {

QString galleryPath(const QString &name, bool bengali, Brightness brightness) {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/gallery/%1-%2-%3.png")
             .arg(name, bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                  brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

void settleGallery() { test::processEventsUntil([] { return false; }, 60); }

struct Shot {
  const char *name;
  const char *location;
  QSize size;
  bool collapsed = false;
  bool dirtyThenSidebarClick = false;  // the discard question over the page
};

TEST(ShellGallery, RendersTheShellAndTheStandInViews) {
  registerBundledFonts();
  ASSERT_TRUE(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/gallery")));
  const Shot shots[] = {
      {"home-shell-wide", "/home/pos", {1280, 760}},
      {"home-shell-collapsed", "/home/reports", {1100, 700}, true},
      {"home-shell-compact", "/home/inventory", {420, 760}},
      {"route-error", "/home/nowhere", {900, 560}},
      {"parity-stub", "/home/sales/S-20931", {1100, 600}},
      {"discard-dialog", "/home/settings/business-identity", {1100, 640}, false, true},
  };
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const Shot &shot : shots) {
        test::TempSecureStore secrets;
        test::FakeClock clock;
        test::FakeTimerFactory timers{clock};
        ProviderContainer container(
            {secrets.override(), overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
        test::activateVertical(container, BusinessVertical::virarozi);
        AuthUser user;
        user.id = QStringLiteral("u1");
        user.role = QStringLiteral("owner");
        container.notifier(authNotifierProvider)
            .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});
        container.notifier(preferencesProvider).setSidebarCollapsed(shot.collapsed);
        QMainWindow window;
        applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        auto *app = new TavrolindeApp(container, &window, QString(), &window);
        window.setCentralWidget(app);
        window.setMinimumSize(0, 0);
        window.resize(shot.size);
        window.show();
        app->router().go(QString::fromLatin1(shot.location));
        settleGallery();
        if (shot.dirtyThenSidebarClick) {
          auto *guard = new UnsavedChangesGuard(app->routerView()->currentPage());
          guard->setDirty(true);
          app->router().go(QStringLiteral("/home/pos"));
          settleGallery();
        }
        const QString path = galleryPath(QString::fromLatin1(shot.name), bengali, brightness);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        delete app;
      }
      // The fallback uses no theme: rendered on its own.
      QWidget host;
      host.resize(520, 120);
      auto *layout = new QVBoxLayout(&host);
      layout->addWidget(new ReleaseErrorFallback(&host));
      host.show();
      settleGallery();
      ASSERT_TRUE(host.grab().toImage().save(galleryPath(QStringLiteral("release-error-fallback"), bengali, brightness)));
    }
  }
  for (const Shot &shot : shots) {
    const QImage light(galleryPath(QString::fromLatin1(shot.name), false, Brightness::light));
    const QImage dark(galleryPath(QString::fromLatin1(shot.name), false, Brightness::dark));
    ASSERT_FALSE(light.isNull()) << shot.name;
    EXPECT_NE(light, dark) << shot.name;
  }
}

}  // namespace tavro::shell_gallery_test
