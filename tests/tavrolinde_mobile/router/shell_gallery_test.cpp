// Renders the shell and the router's stand-in views in English and Bengali, light and dark, to PNG files
// under <build>/gallery, so that a person can look at them.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/route_views.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/render_checks.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_auto_update.h"
#include "tests/support/fake_clock.h"
#include "tests/support/find_named.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::shell_gallery_test {

using test::galleryPath;

// Paints real windows into images and saves a PNG for each picture, language and brightness. In
// the first test every shot gets its own container, database directory and window; the state it
// needs is seeded before the app is built, then the route is opened, the window sized, any menu or
// dialog raised, and the result checked and saved. Afterwards the light and dark files are read
// back and must differ. The second test lays out a page header and a settings card without a
// router. This helper runs the event loop between those steps, so that layout and painting catch
// up.
void settleGallery() { test::processEventsUntil([] { return false; }, 60); }

// The table below fills this by position, so the order of the fields matters and a new one belongs
// at the end with a default. The price is that a row must spell out everything before the field it
// wants: the shot with 14 unsent records lists each earlier default first.
struct Shot {
  const char *name;
  const char *location;
  QSize size;
  bool collapsed = false;
  bool dirtyThenSidebarClick = false;  // the discard question over the page
  bool workspaceMenu = false;          // the header's menu open over the shell
  bool signOutDialog = false;          // the sign-out question over the shell
  bool updateWaiting = false;          // an update is waiting: the pill shows
  qint64 failedRows = 0;               // failed outbox rows: the sync status row says so
  bool banners = false;                // a version recommendation and a platform incident as well
  // The workspace's first catalog pull has not completed: this is where it stands. Otherwise the device
  // holds a completed pull.
  std::optional<TenantCatalogSyncStatus> firstPull{};
  int unsentRecords = 0;  // records queued and not sent: the sign-out question says so
  bool mustUpdate = false;  // the version is below the hard block: the required screen stands in the page's place
};

// The window with its pop-ups (the workspace menu) painted where they stand.
QImage grabWithPopups(QMainWindow &window) {
  test::holdStill(&window);
  QImage image = window.grab().toImage();
  QPainter painter(&image);
  // A pop-up is a window of its own, so grabbing the main window does not include it. Each is
  // grabbed separately and drawn at its screen position minus the window's origin: a menu at (300,
  // 200) over a window whose content starts at (100, 50) lands at (200, 150).
  for (QFrame *popup : window.findChildren<QFrame *>(QStringLiteral("workspace-menu"))) {
    // The search also returns menus that exist but are closed, and those must not appear in the
    // picture.
    if (popup->isVisible()) painter.drawPixmap(popup->pos() - window.mapToGlobal(QPoint(0, 0)), popup->grab());
  }
  return image;
}

TEST(ShellGallery, RendersTheShellAndTheStandInViews) {
  // The fonts are registered before any widget is laid out, so that text is measured and drawn
  // with the same faces, Bengali included.
  registerBundledFonts();
  // The name becomes part of the file name, so it has to be unique: two rows sharing one would
  // overwrite each other's picture.
  const Shot shots[] = {
      {"home-shell-wide", "/home/pos", {1280, 760}},
      {"home-shell-collapsed", "/home/reports", {1100, 700}, true},
      {"home-shell-compact", "/home/inventory", {420, 760}},
      {"route-error", "/home/nowhere", {900, 560}},
      {"parity-stub", "/home/sales/S-20931", {1100, 600}},
      {"discard-dialog", "/home/settings/business-identity", {1100, 640}, false, true},
      {"workspace-menu", "/home/today", {1100, 700}, false, false, true},
      {"sign-out-dialog", "/home/today", {1100, 700}, false, false, false, true},
      {"sign-out-dialog-unsent", "/home/today", {1280, 720}, false, false, false, true, false, 0, false, std::nullopt, 14},
      {"sidebar-update-pill", "/home/reports", {1100, 700}, false, false, false, false, true, 3},
      {"sidebar-update-pill-collapsed", "/home/reports", {1100, 700}, true, false, false, false, true, 128},
      {"shell-banners", "/home/today", {1100, 700}, false, false, false, false, false, 2, true},
      {"sidebar-catalog-syncing", "/home/today", {1100, 700}, false, false, false, false, false, 0, false,
       TenantCatalogSyncRunning{12480, 0}},
      {"sidebar-catalog-failed", "/home/today", {1100, 700}, false, false, false, false, false, 0, false,
       TenantCatalogSyncFailed{QStringLiteral("products page=1 failed: Request timed out after 8s"), QStringLiteral("timeout")}},
      {"sidebar-catalog-failed-collapsed", "/home/today", {1100, 700}, true, false, false, false, false, 0, false,
       TenantCatalogSyncFailed{QStringLiteral("products page=1 failed: Request timed out after 8s"), QStringLiteral("timeout")}},
      // The version gate's blocking form, in a desktop window and in the narrowest (a phone's width).
      {"version-update-required", "/home/today", {1100, 700}, false, false, false, false, false, 0, false, std::nullopt, 0, true},
      {"version-update-required-narrow", "/home/today", {360, 700}, false, false, false, false, false, 0, false, std::nullopt, 0, true},
      {"shell-banners-narrow", "/home/today", {360, 700}, false, false, false, false, false, 0, true},
  };
  // Eighteen shots in two languages and two brightnesses make 72 pictures, none of which inherits
  // state from another.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const Shot &shot : shots) {
        // Declared before the container, which is handed pointers and paths to them, so they are
        // destroyed after it. The same holds for the temporary directory, which must not be
        // removed while the database in it is open.
        test::TempSecureStore secrets;
        test::FakeClock clock;
        test::FakeTimerFactory timers{clock};
        QTemporaryDir device;
        auto updater = std::make_shared<FakeAutoUpdateService>();
        // The required update wins over the banners when the version policy is chosen, and a shot
        // with neither gets the default policy. The platform incident is dated now, so it is never
        // too old to show. The number of failed rows is given directly, without writing such rows
        // to the database.
        ProviderContainer container(
            {secrets.override(), overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
             overrideWithValue(appDatabasePathProvider, device.filePath(QStringLiteral("pos.sqlite3"))),
             overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(updater)),
             overrideWithValue(failedOutboxCountProvider, shot.failedRows),
             overrideWithValue(versionPolicyProvider,
                               shot.mustUpdate ? VersionPolicy{QStringLiteral("1.0.11"), QStringLiteral("1.2.0"),
                                                               VersionPolicyStatus::mustUpdate}
                               : shot.banners ? VersionPolicy{QStringLiteral("1.0.11"), QStringLiteral("1.2.0"),
                                                              VersionPolicyStatus::recommendUpdate}
                                              : VersionPolicy{}),
             overrideWithValue(platformStatusProvider,
                               shot.banners ? std::optional<PlatformStatus>(PlatformStatus{
                                                  QStringLiteral("down"), QDateTime::currentDateTimeUtc(),
                                                  QStringLiteral("https://status.example")})
                                            : std::nullopt)});
        Workspace shop{QStringLiteral("shop"), QStringLiteral("https://shop.example")};
        // A long name in both scripts shows how the sidebar header copes with text that may not
        // fit its width.
        shop.name = bengali ? QString::fromUtf8("নিউ মডার্ন ফার্মেসি অ্যান্ড সার্জিক্যাল সেন্টার")
                            : QStringLiteral("New Modern Pharmacy & Surgical Centre");
        // The workspace has to be active before the user is signed in below: the signed-in state
        // is built from the active workspace, which is dereferenced there.
        test::activateWorkspace(container, shop);
        test::activateVertical(container, BusinessVertical::virarozi);
        BranchContext branch = demoBranchContext(BusinessVertical::virarozi);
        branch.branchName = bengali ? QString::fromUtf8("ধানমন্ডি শাখা") : QStringLiteral("Dhanmondi branch");
        container.set(branchContextProvider, branch);
        AuthUser user;
        user.id = QStringLiteral("u1");
        user.email = QStringLiteral("rahima.khatun@newmodernpharmacy.com.bd");
        user.role = QStringLiteral("pharmacist");
        container.notifier(authNotifierProvider)
            .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});
        // Set before the window exists, so the sidebar starts out at its final width.
        container.notifier(preferencesProvider).setSidebarCollapsed(shot.collapsed);
        // Waits until the database is open, because the rows below are written straight into it.
        const std::shared_ptr<AppDatabase> database = test::awaitTask(container.future(appDatabaseProvider));
        // A shot with a first pull gets only that status, and no record of an earlier pull is
        // written, since such a record would contradict it.
        if (shot.firstPull) {
          container.set(tenantCatalogSyncStatusProvider, *shot.firstPull);
        } else {
          // Two rows go in with one statement: which workspace the catalog belongs to, and when it
          // was pulled, in milliseconds of the fake clock. The slug is that of the active shop, so
          // the catalog counts as this workspace's own.
          database->connection().execute(
              QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?), (?, ?)"),
              QString::fromUtf8(kCatalogLastWorkspaceKey), shop.slug, QString::fromUtf8(kCatalogSyncedAtKey),
              QString::number(clock.nowMillis()));
        }
        // Each record needs an id of its own, so the 14 of the sign-out shot run from exp_0 to
        // exp_13. They are queued under the shop's slug before the app is built, so the count is
        // complete when the question is asked.
        for (int record = 0; record < shot.unsentRecords; ++record) {
          container.read(outboxWriterProvider)
              ->enqueue(QStringLiteral("expense.create"), Json{{"id", "exp_" + std::to_string(record)}, {"amount_minor", 5000}}, shop.slug);
        }
        QMainWindow window;
        applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        // The locale is set on the window, and the widgets below inherit it. The process-wide
        // locale stays untouched, so one language cannot leak into the next round.
        window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        auto *app = new TavrolindeApp(container, &window, QString(), &window);
        window.setCentralWidget(app);
        window.setMinimumSize(0, 0);
        window.resize(shot.size);
        window.show();
        app->router().go(QString::fromLatin1(shot.location));
        // Reported only once the app exists, as a real update would arrive while it is running.
        if (shot.updateWaiting) updater->report(UpdateEvent::available(QStringLiteral("2.14.0")));
        settleGallery();
        // The root view sets the desktop's minimum window size once it has read the screen: a narrow shot
        // stands in for a small display.
        window.setMinimumSize(0, 0);
        // The size is set again because raising a minimum enlarges a window that is smaller, and
        // lifting it does not shrink the window back. Without this, the 360-pixel shots would be
        // saved at the desktop minimum.
        window.resize(shot.size);
        settleGallery();
        // The sign-out button sits in the workspace menu, so both shots open the menu first and
        // the sign-out shot goes one step further.
        if (shot.workspaceMenu || shot.signOutDialog) {
          auto *header = test::findNamed<SidebarWorkspaceHeader>(&window, QStringLiteral("sidebar-workspace-header"));
          ASSERT_NE(header, nullptr);
          header->openMenu();
          settleGallery();
          if (shot.signOutDialog) {
            // The question must open without blocking: if it ran an event loop of its own, click()
            // would not return and the picture would never be taken.
            window.findChild<QPushButton *>(QStringLiteral("workspace-menu-sign-out"))->click();
            settleGallery();
          }
        }
        // The guard is attached to the page on display and marked as having unsaved changes. Going
        // to another route then raises the discard question instead of leaving, so the picture
        // shows the old page beneath it.
        if (shot.dirtyThenSidebarClick) {
          auto *guard = new UnsavedChangesGuard(app->routerView()->currentPage());
          guard->setDirty(true);
          app->router().go(QStringLiteral("/home/pos"));
          settleGallery();
        }
        const QString path = galleryPath(QString::fromLatin1(shot.name), bengali, brightness);
        // Grabbed once: the image that is checked is the very one that is saved.
        const QImage image = grabWithPopups(window);
        test::checkRender(&window, QString::fromLatin1(shot.name), bengali, brightness, image);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // Deletes the app while its container still exists. Deleting a child also takes it out of
        // its parent, so the window does not delete it a second time; if an ASSERT returns
        // earlier, the window does the deleting.
        delete app;
      }
      // The fallback uses no theme: rendered on its own.
      QWidget host;
      // Saved under a light and a dark name like the shots, but it is not in the table, so the
      // comparison below does not require its two pictures to differ.
      host.resize(520, 120);
      auto *layout = new QVBoxLayout(&host);
      layout->addWidget(new ReleaseErrorFallback(&host));
      host.show();
      settleGallery();
      test::holdStill(&host);
      ASSERT_TRUE(host.grab().toImage().save(galleryPath(QStringLiteral("release-error-fallback"), bengali, brightness)));
    }
  }
  // The English files are read back from disk, which also proves that they were written and can be
  // decoded. Identical light and dark pictures would mean that the brightness never reached the
  // widgets.
  for (const Shot &shot : shots) {
    const QImage light(galleryPath(QString::fromLatin1(shot.name), false, Brightness::light));
    const QImage dark(galleryPath(QString::fromLatin1(shot.name), false, Brightness::dark));
    ASSERT_FALSE(light.isNull()) << shot.name;
    EXPECT_NE(light, dark) << shot.name;
  }
}

TEST(ShellGallery, RendersTheSettingsCardAndThePageHeader) {
  registerBundledFonts();
  for (const bool bengali : {false, true}) {
    // Picks one of the two literals by language and decodes it as UTF-8, which the Bengali text
    // and the middle dot in the subtitle need.
    const auto tr = [bengali](const char *en, const char *bn) { return QString::fromUtf8(bengali ? bn : en); };
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      QWidget host;
      applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
      host.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
      host.setAutoFillBackground(true);
      auto *layout = new QVBoxLayout(&host);
      layout->setContentsMargins(0, 0, 0, 24);
      layout->setSpacing(20);
      auto *add = new QPushButton(tr("Add branch", "শাখা যোগ করুন"));
      add->setProperty("variant", QStringLiteral("filled"));
      auto *exportButton = new QPushButton(tr("Export", "এক্সপোর্ট"));
      exportButton->setProperty("variant", QStringLiteral("outlined"));
      layout->addWidget(new BusinessPageHeader(
          tr("Settings", "সেটিংস"),
          tr("New Modern Pharmacy & Surgical Centre · Dhanmondi branch",
             "নিউ মডার্ন ফার্মেসি অ্যান্ড সার্জিক্যাল সেন্টার · ধানমন্ডি শাখা"),
          {exportButton, add}));
      // The outer layout has no side margins, so the page header reaches both edges of the window;
      // the cards get their 24 pixels at each side from this inner layout.
      auto *cards = new QVBoxLayout();
      cards->setContentsMargins(24, 0, 24, 0);
      // The three rows cover the forms a row can take here: with a second line, without one (an
      // empty string), and with the final flag set, as for signing out.
      cards->addWidget(new SettingsSectionCard(
          tr("Account", "অ্যাকাউন্ট"),
          {new SettingsNavRow(QStringLiteral("person-circle"), tr("Profile", "প্রোফাইল"),
                              tr("Name, e-mail address and phone number", "নাম, ই-মেইল ঠিকানা ও ফোন নম্বর"), {}),
           new SettingsNavRow(QStringLiteral("shield-lock"), tr("Two-step sign-in", "দুই ধাপে সাইন-ইন"), QString(), {}),
           new SettingsNavRow(QStringLiteral("box-arrow-right"), tr("Sign out", "সাইন আউট"),
                              tr("Sign out of rahima.khatun@newmodernpharmacy.com.bd",
                                 "rahima.khatun@newmodernpharmacy.com.bd থেকে সাইন আউট"),
                              {}, true)}));
      layout->addLayout(cards);
      // Takes up the spare height, so the header and the card keep their natural height instead of
      // being stretched over the 460 pixels.
      layout->addStretch();
      host.resize(720, 460);
      host.show();
      settleGallery();
      test::holdStill(&host);
      const QImage image = host.grab().toImage();
      // One picture holds both widgets and is saved under both names, so each can be found in the
      // gallery by its own.
      for (const char *name : {"settings-section-card", "business-page-header"}) {
        const QString path = galleryPath(QString::fromLatin1(name), bengali, brightness);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
      }
    }
  }
}

}  // namespace tavro::shell_gallery_test
