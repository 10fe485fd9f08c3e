// Renders the launcher and the workspace switcher in English and Bengali, light and dark, to PNG files under
// <build>/gallery.
#include "tavrolinde_mobile/src/screens/launcher/launcher_screen_p.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_switcher_screen_p.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace tavro::sign_in_screen_test {
namespace {

// Puts the launcher and the switcher on screen in set states and saves one picture per combination
// of shot, language and brightness. Both tests follow one cycle: open a window, build the screen
// in it, step the timers by hand, hold the widgets still, save, then reset the window so that the
// next picture starts afresh. Saved workspaces, tokens and server answers are put in place before
// the first window opens, because the screens read them from the shared container.
class LauncherGallery : public ScreenTest {};

TEST_F(LauncherGallery, RendersTheLauncherAndTheSwitcher) {
  registerBundledFonts();
  // The fake clock counts microseconds and QDateTime takes milliseconds, hence the division.
  // Stamps measured from this clock keep the ages in the pictures independent of the day the test
  // runs.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.nowMicros() / 1000, Qt::UTC);
  const struct {
    const char *slug;
    const char *name;
    // A negative value stands for a workspace that was never opened. The others cover different
    // sizes of age: 26 * 60 is a day and two hours, 40 * 1440 is forty days.
    qint64 minutesAgo;
    const char *type;
  } saved[] = {
      {"shanti-pharmacy", "শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল সেন্টার, ধানমন্ডি শাখা", 5, "virarozi"},
      {"karim-mart", "Karim Super Mart", 26 * 60, "supermarket"},
      {"phone-haat", "Phone Haat Gadgets", 40 * 1440, "gadget"},
      {"city-motors", "City Motors", -1, "motors"},
  };
  for (const auto &w : saved) {
    Workspace workspace{QString::fromLatin1(w.slug), server.origin(), QString::fromUtf8(w.name)};
    // With -1 the stamp stays unset. For 5 minutes the shift is -300 seconds.
    if (w.minutesAgo >= 0) workspace.lastUsedAt = now.addSecs(-60 * w.minutesAgo);
    test::awaitTask(workspaces().upsert(workspace));
    test::awaitTask(workspaces().setBusinessType(workspace.slug, QString::fromLatin1(w.type)));
  }
  // The switch stamps karim-mart with the present moment, so the 26 hours given to it above no
  // longer show.
  test::awaitTask(workspaces().switchWorkspace(QStringLiteral("karim-mart")));
  // The active workspace's stamp is now, and each render below moves the time on by some seconds: taken a few
  // minutes later, every render reads the same age of it, not "just now" in the first ones and minutes in the rest.
  clock.advance(std::chrono::minutes(3));
  const struct {
    const char *name;
    int which;  // 0 launcher, 1 switcher
    QSize size;
  } shots[] = {{"launcher-wide", 0, {1280, 800}}, {"launcher-narrow", 0, {760, 900}}, {"workspace-switcher", 1, {900, 640}}};
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const auto &shot : shots) {
        openWindow(shot.size, bengali, brightness);
        // The two arms have different pointer types, so one is cast to QWidget to give the
        // conditional a common type.
        QWidget *screen = shot.which == 0 ? static_cast<QWidget *>(new LauncherScreen(*container, *router, window.get()))
                                          : new WorkspaceSwitcherScreen(*container, *router, window.get());
        screen->resize(shot.size);
        window->show();
        for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(16));
        timers.advance(std::chrono::seconds(8));
        drainEvents();
        const QString path = test::galleryPath(QString::fromLatin1(shot.name), bengali, brightness);
        test::holdStill(&*window);
        // The path serves only the failure message; the save gets the same name, language and
        // brightness and needs nothing from it.
        ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(shot.name), bengali, brightness)) << path.toStdString();
        window.reset();
      }
      // The question a saved workspace's "Forget" asks, over the switcher at the size staff see it.
      openWindow({1280, 720}, bengali, brightness);
      auto *switcher = new WorkspaceSwitcherScreen(*container, *router, window.get());
      switcher->resize(1280, 720);
      window->show();
      drainEvents();
      auto *menuButton = window->findChild<QToolButton *>(QStringLiteral("workspace-row-menu-phone-haat"));
      // A button without a menu returns null from menu(), so this check has to come before the
      // lookup inside it.
      ASSERT_TRUE(menuButton && menuButton->menu());
      // The action is looked up by object name and not by its text, so the same line works in
      // Bengali.
      QAction *forget = menuButton->menu()->findChild<QAction *>(QStringLiteral("forget"));
      ASSERT_TRUE(forget);
      // This only opens the question. The confirm button is never pressed, so phone-haat is still
      // saved for the passes that follow.
      forget->trigger();
      ASSERT_TRUE(test::processEventsUntil([&] { return window->findChild<QWidget *>(QStringLiteral("workspace-forget-confirm")) != nullptr; }));
      for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(16));
      timers.advance(std::chrono::seconds(1));
      drainEvents();
      test::holdStill(&*window);
      ASSERT_TRUE(test::saveGalleryRender(&*window, QStringLiteral("workspace-forget-open"), bengali, brightness));
      window.reset();
    }
  }
}

// While the saved session of the active workspace is being restored, the list stands as two placeholder cards.
TEST_F(LauncherGallery, RendersTheWorkspaceListWhileTheSessionIsRestored) {
  registerBundledFonts();
  activate("shanti-pharmacy");
  test::awaitTask(container->read(apiClientProvider)->saveJwtForSlug(QStringLiteral("shanti-pharmacy"), QStringLiteral("jwt-launcher")));
  // The answer never completes, which keeps the restore under way for as long as a picture needs.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), test::LoopbackHttpResponse::stalled());
  const struct {
    const char *name;
    QSize size;
  } shots[] = {{"launcher-wide-restoring", {1280, 800}}, {"launcher-narrow-restoring", {760, 900}}};
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const auto &shot : shots) {
        openWindow(shot.size, bengali, brightness);
        auto *screen = new LauncherScreen(*container, *router, window.get());
        screen->resize(shot.size);
        window->show();
        // Three frames are 48 ms, far short of the 8 seconds after which the launcher stops
        // waiting and shows the list.
        for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(16));
        ASSERT_TRUE(test::processEventsUntil([&] { return !requestsTo("GET", "/api/auth/me").isEmpty(); })) << "the restore is under way";
        // Makes sure the picture is of the placeholders and not of a list that is already filled.
        ASSERT_TRUE(find<QWidget>("workspace-card-skeleton"));
        test::holdStill(&*window);
        ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(shot.name), bengali, brightness));
        window.reset();
      }
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
