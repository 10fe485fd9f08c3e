// The root view, the router's views and the home shell, driven through their widgets as a cashier would.
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/desktop_window_size.h"
#include "tavrolinde_mobile/src/push/push_registration.h"
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"
#include "tavrolinde_mobile/src/sync/perf_reporter.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_delta.h"
#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/router/route_titles.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/route_views.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_mobile/src/widgets/system_media_dialogs.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/ambient_background.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/router/shell_fixture.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QRegularExpression>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

namespace tavro::shell_test {

// The whole start-up is judged from two traces, the breadcrumbs left while the fixture was being
// built and the size limits set on its window. The false passed to the fixture starts it signed
// out.
TEST(RootView, StartsOnTheLauncherAfterTheRoutersOwnBreadcrumb) {
  // Breadcrumbs are shared by the whole process, so whatever an earlier test left has to go. The
  // clear must come before the fixture, because building the fixture already navigates and those
  // are the entries under test.
  Breadcrumbs::clear();
  ShellFixture fixture(BusinessVertical::virarozi, false);
  QStringList navs;
  for (const QString &entry : Breadcrumbs::snapshot()) {
    // " nav" is four characters long, so mid() starts right after it and trimmed() drops the space
    // that follows. An entry ending in "nav /launcher" gives "/launcher", and one that ends at
    // "nav" gives an empty string.
    if (entry.contains(QLatin1String(" nav"))) navs << entry.mid(entry.indexOf(QLatin1String(" nav")) + 4).trimmed();
  }
  // The list is compared whole, so an extra navigation, a missing one or a swapped order fails.
  // The empty first entry is the crumb without a location that comes before the launcher's.
  EXPECT_EQ(navs, (QStringList{"", "/launcher"}));
  EXPECT_EQ(fixture.pageName(), QStringLiteral("launcher"));
  // The window's outer minimum (Qt's minimum is the client area's, the frame comes on top) is at least the
  // content floor and at most what the screen can show.
  const QSizeF display(QGuiApplication::primaryScreen()->size());
  // Only a window on screen has a frame to measure. A client area of 1000x700 inside a frame
  // geometry of 1016x739 gives 16x39, while a hidden window counts as having none.
  const QSize frame =
      fixture.window.isVisible() ? fixture.window.frameGeometry().size() - fixture.window.size() : QSize(0, 0);
  const QSize outer = fixture.window.minimumSize() + frame;
  // The expected floor is fitted to this machine's screen first, so the test also holds on a
  // display too small for the full content floor.
  const QSizeF floor = fitDesktopMinimumToDisplay(kDesktopContentFloor, display);
  EXPECT_GE(outer.width(), qFloor(floor.width()));
  EXPECT_GE(outer.height(), qFloor(floor.height()));
  // The limits are fractions of a pixel, so the upper ones round up and the lower ones round down.
  // On a 1366x768 screen the outer width may be up to 1230 (from 1229.4) and the height up to 653
  // (from 652.8).
  EXPECT_LE(outer.width(), qCeil(0.9 * display.width()));
  EXPECT_LE(outer.height(), qCeil(0.85 * display.height()));
}

// The title is read straight after each go(), with no settling in between, so it has to be up to
// date by the time the navigation returns.
TEST(RootView, TheTitleIsTheBuildsNameOnTheLauncherAndTheWorkspacesElsewhere) {
  ShellFixture fixture(BusinessVertical::gadget);
  EXPECT_EQ(fixture.window.windowTitle(), QStringLiteral("Tavrolinde"));  // the launcher
  fixture.router().go(QStringLiteral("/home/pos"));
  EXPECT_EQ(fixture.window.windowTitle(), QStringLiteral("Brindexa"));
  fixture.router().go(QStringLiteral("/launcher/anything"));
  EXPECT_EQ(fixture.window.windowTitle(), QStringLiteral("Tavrolinde"));  // the error page of a launcher path
}

// The third fixture argument is the address the program is started with. The signed-out redirect
// has to apply to that first address as well, and no shell may be left behind from the attempt to
// open it.
TEST(RootView, ALaunchLinkIntoTheShellEndsOnTheLauncherWhileSignedOut) {
  ShellFixture fixture(BusinessVertical::virarozi, false, QStringLiteral("/home/pos"));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/launcher"));
  EXPECT_EQ(fixture.shell(), nullptr);
}

TEST(RootView, TheSessionExpiringUnderAShellPageClosesTheShell) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/pos"));
  // Without this the last check would prove nothing, since a shell that never opened is also null
  // at the end.
  ASSERT_NE(fixture.shell(), nullptr);
  // The state is set directly on the notifier and the test never calls the router. The way back to
  // the launcher must therefore come from the router reacting to the change of sign-in state.
  fixture.container.notifier(authNotifierProvider)
      .setAuthState(AuthErrorState{QStringLiteral("Session expired"), QStringLiteral("session_expired"), {}});
  ShellFixture::settle();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/launcher"));
  EXPECT_EQ(fixture.pageName(), QStringLiteral("launcher"));
  EXPECT_EQ(fixture.shell(), nullptr);
}

TEST(RootView, DrainTicksAskNothingWhileTheDatabaseIsNotOpen) {
  QTemporaryDir folder;
  // A path that goes through a regular file cannot be opened on any platform, which makes the
  // failure certain. The file must exist before the fixture is built, as its path is part of the
  // override given there.
  QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(appDatabasePathProvider, blocker.fileName() + QStringLiteral("/pos.sqlite3"))});
  // Time is moved by hand through the fixture's timers, so three full drain intervals pass without
  // waiting. More than one tick shows that later ticks hold back too, not just the first.
  for (int tick = 0; tick < 3; ++tick) {
    fixture.timers.advance(TavrolindeApp::kDrainInterval);
    ShellFixture::settle();
  }
  // exists() asks whether the provider was ever built without building it. Calling read() here
  // would create the outbox engine and spoil the check.
  EXPECT_FALSE(fixture.container.exists(outboxSyncProvider)) << "the outbox was asked to drain";
}

TEST(RootView, StartsThePrintStationAndPushRegistrationAndKeepsTheStationInTheForeground) {
  ShellFixture fixture;
  EXPECT_EQ(fixture.container.read(appLifecycleProvider), AppLifecycle::resumed);
  ASSERT_TRUE(fixture.container.exists(printStationControllerProvider));
  // The availability is settled some time after start, so the test waits for it. Once the platform
  // is known to have no push, the permission must still be undetermined, which means nobody was
  // asked for it.
  ASSERT_TRUE(test::processEventsUntil([&] {
    return fixture.container.read(pushRegistrationProvider).availability == PushAvailability::unsupportedPlatform;
  }));
  EXPECT_EQ(fixture.container.read(pushRegistrationProvider).permission, PushPermission::notDetermined);
  const std::shared_ptr<PrintStationController> station = fixture.container.read(printStationControllerProvider);
  // The steps run in order on one station, because inactive has no answer of its own and keeps the
  // one before it. After hidden it stays false, after resumed it stays true, so the same state
  // appears twice with different results.
  const struct {
    AppLifecycle state;
    bool foreground;
  } steps[] = {{AppLifecycle::hidden, false},  {AppLifecycle::inactive, false}, {AppLifecycle::resumed, true},
               {AppLifecycle::inactive, true}, {AppLifecycle::paused, false},   {AppLifecycle::resumed, true}};
  for (const auto &step : steps) {
    fixture.app->didChangeAppLifecycleState(step.state);
    EXPECT_EQ(station->foreground(), step.foreground) << appLifecycleName(step.state).toStdString();
    EXPECT_EQ(fixture.container.read(appLifecycleProvider), step.state) << "the screens are told of every change";
  }
}

// What the root view builds at start lives for the run, whatever page is open: the catalogue's delta pull
// has its timer without a live product event having asked for it, the crash log is attached once the database opens,
// the outbox sync engine exists from then on, and the live channel follows the signed-in workspace.
TEST(RootView, MakesEveryLongLivedControllerAtStart) {
  // The folder is declared before the fixture so that it is destroyed after it. The database
  // inside is then no longer in use by the fixture when the folder is removed.
  QTemporaryDir folder;
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3")))});
  // The database opens in the background. The crash log store and the outbox engine depend on it
  // being open, so checking before this point would depend on timing.
  ASSERT_TRUE(test::processEventsUntil([&] { return readyAppDatabase(fixture.container.read(appDatabaseProvider)) != nullptr; }));
  ShellFixture::settle();
  // The providers hold values of different types, so the table keeps them by their common base.
  // That is enough for exists(), which needs no value and creates nothing.
  const struct {
    const char *name;
    const ProviderBase &provider;
  } made[] = {{"preferences", preferencesProvider},
              {"theme preset", effectivePresetSlugProvider},
              {"crash log store", crashLogRepositoryProvider},
              {"crash report uploader", crashReportUploaderControllerProvider},
              {"push registration", pushRegistrationProvider},
              {"performance reporter", perfReporterControllerProvider},
              {"catalogue delta pull", tenantCatalogDeltaControllerProvider},
              {"database", appDatabaseProvider},
              {"outbox sync", outboxSyncProvider},
              {"print station", printStationControllerProvider},
              {"verification links", verifyDeepLinkControllerProvider},
              {"magic sign-in links", magicLoginDeepLinkControllerProvider},
              {"window title", desktopWindowTitleProvider},
              {"brand name", brandNameProvider},
              {"display currency", tenantCurrencyStoreProvider},
              {"live channel", realtimePosControllerProvider}};
  for (const auto &m : made) EXPECT_TRUE(fixture.container.exists(m.provider)) << m.name;
  // Reading comes after the loop on purpose: the loop has already shown that the provider existed,
  // so this read cannot be what created it. A store that exists may still be null, which is why
  // its value is checked as well.
  EXPECT_NE(fixture.container.read(crashLogRepositoryProvider), nullptr) << "the crash log store follows the open database";
  EXPECT_TRUE(fixture.container.read(realtimePosControllerProvider)->isStarted()) << "the signed-in workspace's channel";
}

TEST(RootView, LifecycleChangesLeaveTheirBreadcrumbsExceptInactive) {
  ShellFixture fixture;
  // The table pairs Qt's application states with the word expected in the breadcrumb. A null crumb
  // means that the change must leave no entry at all, as for inactive.
  const struct {
    Qt::ApplicationState state;
    const char *crumb;
  } cases[] = {{Qt::ApplicationActive, "resumed"}, {Qt::ApplicationInactive, nullptr},
               {Qt::ApplicationHidden, "hidden"}, {Qt::ApplicationSuspended, "paused"}};
  for (const auto &c : cases) {
    // Clearing before each case makes the size check exact: one change of state leaves one entry,
    // and the entries of the fixture's start or of the previous case cannot be counted in.
    Breadcrumbs::clear();
    fixture.app->didChangeAppLifecycleState(appLifecycleFor(c.state));
    const QStringList crumbs = Breadcrumbs::snapshot();
    if (c.crumb == nullptr) {
      EXPECT_TRUE(crumbs.isEmpty()) << crumbs.join('|').toStdString();
    } else {
      ASSERT_EQ(crumbs.size(), 1);
      EXPECT_TRUE(crumbs[0].endsWith(QStringLiteral("lifecycle ") + QString::fromLatin1(c.crumb))) << crumbs[0].toStdString();
    }
  }
  Breadcrumbs::clear();
  // The detached crumb comes from the destructor, so the app is deleted by hand while the test can
  // still read the breadcrumbs. The pointer is then cleared so that the fixture does not keep the
  // address of a deleted object.
  delete fixture.app;  // the shutdown hook
  fixture.app = nullptr;
  ASSERT_EQ(Breadcrumbs::snapshot().size(), 1);
  EXPECT_TRUE(Breadcrumbs::snapshot()[0].endsWith(QLatin1String("lifecycle detached")));
}

TEST(RouteViews, TheErrorPageSpeaksBengaliReportsOnceAndGoesBackToTheLauncher) {
  std::vector<ErrorReport> reports;
  // The setter hands back the sink it replaces, which is put back at the end. The inner block
  // destroys the fixture before that, so reports made during its teardown still land in the vector
  // here, which outlives it.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  {
    ShellFixture fixture;
    // Qt passes a widget's locale down to its children, so setting it on the window reaches pages
    // opened later. It is set before the bad address is opened, so the error page is Bengali from
    // the start.
    fixture.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
    fixture.router().go(QStringLiteral("/home/pos"));
    fixture.router().push(QStringLiteral("/home/nowhere?x=1"));
    ShellFixture::settle();
    EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("route-error-title"))->text(), QStringLiteral("পেজটি পাওয়া যায়নি"));
    EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("route-error-body"))->text(),
              QStringLiteral("লিংকটি ভুল হতে পারে, অথবা পেজটি সরিয়ে ফেলা হয়েছে।"));
    EXPECT_EQ(fixture.find<QPushButton>(QStringLiteral("route-error-back"))->text(), QStringLiteral("হোমে ফিরে যান"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains(QLatin1String("[context: router.error]"))) << reports[0].text.toStdString();
    // The report's route is the path alone: "/home/nowhere?x=1" is opened and "/home/nowhere" is
    // reported, with the query left out.
    EXPECT_EQ(reports[0].route, QStringLiteral("/home/nowhere"));
    fixture.click(QStringLiteral("route-error-back"));
    // The error page was pushed over the point of sale page, so two entries were on the stack. The
    // button replaces them both with the launcher; a plain step back would have ended on
    // "/home/pos".
    EXPECT_EQ(fixture.router().stack().size(), 1u);
    EXPECT_EQ(fixture.router().location(), QStringLiteral("/launcher"));
  }
  setErrorReportSink(previous);
}

TEST(RouteViews, AThrowingSectionShowsTheFallbackWhileThePageWorks) {
  QWidget page;
  auto *layout = new QVBoxLayout(&page);
  auto *field = new QLineEdit(&page);
  layout->addWidget(field);
  // The lambda names its return type because its body only throws and would otherwise be deduced
  // as returning void. The exception has to be caught inside buildSection(), or it would leave the
  // test before the healthy section is added.
  layout->addWidget(buildSection(&page, [](QWidget *) -> QWidget * { throw std::runtime_error("broken section"); }));
  layout->addWidget(buildSection(&page, [](QWidget *parent) { return new QLabel(QStringLiteral("fine"), parent); }));
  page.show();
  // By name: the fallback declares no meta-object of its own, so a search by type would find every widget.
  const auto fallbacks = page.findChildren<QWidget *>(QStringLiteral("release-error-fallback"));
  // Exactly one fallback for two sections: the broken one was replaced, and the section after it
  // was built as usual.
  ASSERT_EQ(fallbacks.size(), 1);
  QWidget *fallback = fallbacks.first();
  // The fallback says its message in both languages at once, Bengali first and English after a
  // line break, so it does not depend on which language is set.
  EXPECT_EQ(fallback->accessibleName(), QStringLiteral("কিছু একটা সমস্যা হয়েছে — আবার চেষ্টা করুন\nSomething went wrong — please try again"));
  QTest::keyClicks(field, QStringLiteral("still typing"));
  EXPECT_EQ(field->text(), QStringLiteral("still typing"));
}

// The record's id is taken from the address and put into the title as it stands. "/home/sales/S-1"
// gives "Sale S-1", and in Bengali the word around it changes while the id does not.
TEST(RouteViews, TheSaleDetailShowsItsStubInBothLanguages) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/sales/S-1"));
  ShellFixture::settle();
  EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("parity-stub-title"))->text(), QStringLiteral("Sale S-1"));
  const QString note = fixture.find<QLabel>(QStringLiteral("parity-stub-note"))->text();
  EXPECT_EQ(note, QStringLiteral("This page is not available in this version yet."));
  // The language changes while the page is open and nothing navigates, so the labels on screen
  // have to be rewritten by the locale change itself.
  fixture.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  ShellFixture::settle();
  EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("parity-stub-title"))->text(), QStringLiteral("বিক্রয় S-1"));
  EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("parity-stub-note"))->text(), QStringLiteral("এই পেজটি এই সংস্করণে এখনো নেই।"));
}

TEST(RouteViews, APlaceholderShowsThePagesTitleNotItsRouteName) {
  // The first half covers the whole route table: each route name must have a title, with text in
  // both languages. The first of the pair is the English one and the second the Bengali one, as
  // the checks further down use them.
  for (const Route &route : buildAppRoutes()) {
    const auto title = routeTitle(route.name);
    ASSERT_TRUE(title.has_value()) << route.name.toStdString();
    EXPECT_FALSE(title->first.isEmpty() || title->second.isEmpty()) << route.name.toStdString();
  }
  // A page still to be built, whichever that is now: its address with every parameter filled.
  const std::vector<Route> routes = buildAppRoutes();
  // The route wanted has no page builder, stands in the shell and does not redirect. A redirecting
  // route would open some other page, and its own placeholder would never be seen.
  const auto unbuilt = std::find_if(routes.begin(), routes.end(), [](const Route &route) {
    return !route.page && route.inShell && !route.redirect;
  });
  // Once no such route is left the test skips instead of failing. The check of the titles above
  // has run by then.
  if (unbuilt == routes.end()) GTEST_SKIP() << "every page open to every shop is built";
  QString address = unbuilt->pattern;
  // Each parameter is a colon followed by letters, and all of them get the same made-up id. A
  // pattern such as "/home/sales/:id" would become "/home/sales/S-1001".
  address.replace(QRegularExpression(QStringLiteral(":[A-Za-z]+")), QStringLiteral("S-1001"));
  ShellFixture fixture;
  fixture.router().go(address);
  ShellFixture::settle();
  auto *title = fixture.find<QLabel>(QStringLiteral("parity-stub-title"));
  ASSERT_NE(title, nullptr) << address.toStdString();
  const auto expected = routeTitle(unbuilt->name);
  // A page of one record may name the record after its title.
  EXPECT_TRUE(title->text().startsWith(expected->first)) << title->text().toStdString();
  // The same label pointer is read again after the change of language, so the placeholder has to
  // update its label in place and not build a new one.
  fixture.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  ShellFixture::settle();
  EXPECT_TRUE(title->text().startsWith(expected->second)) << title->text().toStdString();
  EXPECT_NE(title->text(), unbuilt->name);
}

// A page often leaves from one of its own buttons. Qt goes on with that button after its clicked signal (the
// rest of its release event), so the page and the button must outlive the click: off the screen at once,
// deleted once the event is over. The mouse's press and release, sent to the button as Qt sends them; the
// deletion it leaves waiting runs when the test lets it.
TEST(RouterView, APageLeftFromItsOwnButtonIsDeletedOnlyOnceTheClickHasReturned) {
  // Of the fixture mainly the container is used. Each case below makes its own router, view and
  // window, so no page or stack entry carries over from one case to the next.
  ShellFixture fixture;
  // Page builder and click handler both hold this variable by reference. One route table can
  // therefore serve all cases: a case puts its own action in here before the button is pressed.
  std::function<void(Router &)> leave;
  const auto page = [&leave](const RouterState &, ProviderContainer &, Router &router, QWidget *parent) -> QWidget * {
    auto *widget = new QWidget(parent);
    auto *button = new QPushButton(QStringLiteral("Leave"), widget);
    button->setObjectName(QStringLiteral("leave"));
    // The page is the context object of the connection, so the connection ends with the page. The
    // action runs inside the button's clicked signal, which is the moment the test is about.
    QObject::connect(button, &QPushButton::clicked, widget, [&leave, &router] { leave(router); });
    return widget;
  };
  // The two pages under "/home" are marked as standing in the shell and the other two as outside
  // it. This lets the cases leave a page alone, swap pages within the shell, or take the shell
  // away as well.
  const std::vector<Route> routes{{QStringLiteral("/base"), QStringLiteral("base"), {}, {}, false, page},
                                  {QStringLiteral("/top"), QStringLiteral("top"), {}, {}, false, page},
                                  {QStringLiteral("/home/top"), QStringLiteral("home-top"), {}, {}, true, page},
                                  {QStringLiteral("/home/other"), QStringLiteral("home-other"), {}, {}, true, page}};
  const struct {
    const char *name;
    const char *top;
    std::function<void(Router &)> leave;
    const char *landsOn;
    bool shellGoes;
  } cases[] = {
      {"an outside page pops", "/top", [](Router &r) { r.pop(); }, "/base", false},
      {"an outside page goes elsewhere", "/top", [](Router &r) { r.go(QStringLiteral("/base")); }, "/base", false},
      {"a shell page puts another in its place", "/home/top",
       [](Router &r) { r.replace(QStringLiteral("/home/other")); }, "/home/other", false},
      {"the last shell page leaves the shell, which goes too", "/home/top",
       [](Router &r) { r.goWithoutAsking(QStringLiteral("/base")); }, "/base", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    leave = c.leave;
    // The window is declared after the router, so it is destroyed first. The view inside it refers
    // to the router and must not outlive it.
    Router router(fixture.container, routes, {});
    QWidget window;
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    auto *view = new RouterView(fixture.container, router, &window);
    (new QVBoxLayout(&window))->addWidget(view);
    window.resize(900, 700);
    window.show();
    router.go(QStringLiteral("/base"));
    // The page is pushed over the base page, which gives the popping case something to return to
    // and the other cases a stack that must be replaced correctly.
    router.push(QString::fromLatin1(c.top));
    ShellFixture::settle();
    // A QPointer becomes null when its object is destroyed. That lets the test tell a page that is
    // merely hidden from one already deleted, without touching freed memory.
    QPointer<QWidget> left = view->currentPage();
    QPointer<HomeShell> shell = view->shell();
    ASSERT_NE(left, nullptr);
    QPointer<QPushButton> button = test::findNamed<QPushButton>(left, QStringLiteral("leave"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // mouseClick() delivers press and release directly and returns after the button has finished
    // with both. A page deleted inside the clicked signal would therefore already be gone at the
    // checks below.
    QTest::mouseClick(button, Qt::LeftButton);
    // Everything the cashier sees must have changed by now, although nothing has been deleted: the
    // new location, a new visible page, and the old page off the screen.
    EXPECT_EQ(router.location(), QString::fromLatin1(c.landsOn));
    ASSERT_NE(view->currentPage(), nullptr);
    EXPECT_NE(view->currentPage(), left);
    EXPECT_TRUE(view->currentPage()->isVisible());
    ASSERT_FALSE(left.isNull()) << "deleted under its own button's release";
    EXPECT_FALSE(button.isNull());
    EXPECT_FALSE(left->isVisible());
    if (c.shellGoes) {
      EXPECT_EQ(view->shell(), nullptr);
      EXPECT_FALSE(shell.isNull());
    }
    // A null receiver means any object. The deletions are sent explicitly because no event loop
    // runs here, and Qt would otherwise leave objects passed to deleteLater() waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(button.isNull());
    if (c.shellGoes) { EXPECT_TRUE(shell.isNull()); }
    // The new page is checked again after the deletions, since it must not have been a child of
    // the page or shell that just went.
    ASSERT_NE(view->currentPage(), nullptr);
    EXPECT_TRUE(view->currentPage()->isVisible());
  }
}

TEST(HomeShellLayout, BelowSixHundredTheBottomBarAboveItTheSidebar) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/pos"));
  // 599 and 600 are the two sides of the border: the first is the last compact width and the
  // second the first wide one. A comparison that is off by one fails on one of them.
  fixture.resizeShell(599);
  EXPECT_TRUE(fixture.shell()->compact());
  EXPECT_TRUE(fixture.find(QStringLiteral("bottom-tab-pos"))->isVisible());
  EXPECT_FALSE(fixture.find(QStringLiteral("business-sidebar"))->isVisible());
  // The narrow top bar has one pill with the language and a theme cycle; the wide one a pill for each.
  ASSERT_NE(fixture.shell()->topControls(), nullptr);
  EXPECT_TRUE(fixture.shell()->topControls()->isVisible());
  EXPECT_EQ(fixture.shell()->topControls()->themePill(), nullptr);
  // The ambient mesh stands behind the wide layout only.
  EXPECT_FALSE(fixture.shell()->ambient()->meshShown());
  fixture.resizeShell(600);
  EXPECT_TRUE(fixture.shell()->ambient()->meshShown());
  EXPECT_DOUBLE_EQ(fixture.shell()->ambient()->intensity(), 2.2);
  EXPECT_FALSE(fixture.shell()->compact());
  EXPECT_TRUE(fixture.find(QStringLiteral("business-sidebar"))->isVisible());
  EXPECT_TRUE(fixture.find(QStringLiteral("sidebar-row-pos"))->isVisible());
  // The top controls are asked for again after the resize instead of being kept from the narrow
  // layout, so the check holds whether they were rebuilt or only changed.
  ASSERT_NE(fixture.shell()->topControls(), nullptr);
  EXPECT_NE(fixture.shell()->topControls()->themePill(), nullptr);
  EXPECT_TRUE(fixture.shell()->topControls()->themePill()->isVisible());
}

TEST(HomeShellLayout, TabsFollowTheVerticalAndTheLocationSelectsOne) {
  // The first argument adds the Rx tab just before More. With it there are five tabs and index 3
  // is Rx; without it there are four and index 3 is already More.
  EXPECT_EQ(shellTabs(true, false).size(), 5u);
  EXPECT_EQ(shellTabs(true, false)[3].bottomLabel, QStringLiteral("Rx"));
  EXPECT_EQ(shellTabs(false, false).size(), 4u);
  EXPECT_EQ(shellTabs(false, false)[3].id, QStringLiteral("more"));
  const auto tabs = shellTabs(true, false);
  // A tab matches by whole path segments and ignores the query. "/home/inventory/products/42"
  // belongs to inventory, but "/home/inventoryx" only shares its first letters and falls to More,
  // like any shell page without a tab of its own.
  const struct {
    const char *location;
    const char *tab;
  } cases[] = {{"/home/inventory/products/42", "inventory"}, {"/home/pos?tab=2", "pos"}, {"/home/inventoryx", "more"},
               {"/home/settings", "more"}, {"/home/more/sales", "more"}, {"/home/rx/server/9", "rx"}};
  for (const auto &c : cases) {
    EXPECT_EQ(tabs[std::size_t(bottomTabIndex(QString::fromLatin1(c.location), tabs))].id, QString::fromLatin1(c.tab))
        << c.location;
  }
}

TEST(HomeShellLayout, RowsPinnedRowsAndTabsReplaceTheLocation) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  // The push leaves two entries on the stack. The sidebar click then has to bring it down to one,
  // so that going back cannot return to the page that was open before the click.
  fixture.router().push(QStringLiteral("/home/sales"));
  fixture.click(QStringLiteral("sidebar-row-inventory"));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/inventory"));
  EXPECT_EQ(fixture.router().stack().size(), 1u);
  EXPECT_EQ(fixture.pageName(), QStringLiteral("inventory"));
  EXPECT_TRUE(fixture.find(QStringLiteral("sidebar-row-inventory"))->property("selected").toBool());
  fixture.click(QStringLiteral("sidebar-pinned-settings"));
  EXPECT_EQ(fixture.pageName(), QStringLiteral("settings"));
  // The printers page has no row of its own here, so the mark falls to its nearest parent, the
  // pinned settings entry.
  fixture.router().go(QStringLiteral("/home/settings/printers"));
  ShellFixture::settle();
  EXPECT_TRUE(fixture.find(QStringLiteral("sidebar-pinned-settings"))->property("selected").toBool());
  // A settings page with a row of its own is marked there alone.
  fixture.router().go(QStringLiteral("/home/settings/notifications"));
  ShellFixture::settle();
  EXPECT_TRUE(fixture.find(QStringLiteral("sidebar-row-notifications"))->property("selected").toBool());
  EXPECT_FALSE(fixture.find(QStringLiteral("sidebar-pinned-settings"))->property("selected").toBool());
  // At 500 the shell is compact, so the bottom bar is on screen and its tab can be clicked. The
  // tab then moves the location and marks itself just as the sidebar's rows do.
  fixture.resizeShell(500);
  fixture.click(QStringLiteral("bottom-tab-rx"));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/rx"));
  EXPECT_TRUE(fixture.find(QStringLiteral("bottom-tab-rx"))->property("selected").toBool());
}

TEST(HomeShellLayout, TheSidebarsSalesOpensTheSalesScreenAndStaysSelectedOnASale) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  ASSERT_NE(fixture.find(QStringLiteral("sidebar-row-sales")), nullptr);
  fixture.click(QStringLiteral("sidebar-row-sales"));
  // The row leads to "/home/sales" itself and not to the "/home/more/sales" address that the
  // destination table further down uses for a module of the same id.
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/sales"));
  EXPECT_EQ(fixture.pageName(), QStringLiteral("sales"));
  EXPECT_TRUE(fixture.find(QStringLiteral("sidebar-row-sales"))->property("selected").toBool());
}

TEST(HomeShellChords, CtrlAndMetaKReachThePaletteInBothLayouts) {
  ShellFixture fixture;
  int opened = 0;
  // The hook is replaced by a counter, so no real palette opens. It holds a reference to a local
  // variable and must be reset before the test returns, or a later chord would write to a dead
  // stack frame.
  commandPaletteOpener() = [&opened](QWidget *) { ++opened; };
  fixture.router().go(QStringLiteral("/home/pos"));
  for (const int width : {1200, 500}) {
    fixture.resizeShell(width);
    fixture.window.activateWindow();
    // The page is looked up again for each width and given the focus, so the key starts from
    // inside the page and has to reach the shell's shortcut from there.
    QWidget *page = fixture.app->routerView()->currentPage();
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus();
    // Each width is judged by its own increase. Two chords raise the count from 0 to 2 in the wide
    // layout and from 2 to 4 in the compact one.
    const int before = opened;
    QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_K, Qt::MetaModifier);
    EXPECT_EQ(opened, before + 2) << width;
  }
  commandPaletteOpener() = nullptr;
}

// A save-as dialog (a CSV or PDF export) is a window of its own: once it closes the program's window is active
// again with the focus where it was, so Ctrl+K opens the palette at once, without a click first.
TEST(HomeShellChords, CtrlKOpensThePaletteRightAfterASaveAsDialogCloses) {
  ShellFixture fixture;
  int opened = 0;
  commandPaletteOpener() = [&opened](QWidget *) { ++opened; };
  fixture.router().go(QStringLiteral("/home/reports"));
  ShellFixture::settle();
  fixture.window.activateWindow();
  // Activating a window is a request to the window system and may take effect later. Until it
  // does, Qt reports no focus widget, and the comparison after the dialog would have nothing to
  // stand on.
  ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::activeWindow() == &fixture.window; }));
  QWidget *page = fixture.app->routerView()->currentPage();
  page->setFocusPolicy(Qt::StrongFocus);
  page->setFocus();
  // The person cancels the dialog once it shows.
  QTimer cancel;
  // chooseSavePath() blocks until the dialog closes, so the answer has to come from a timer
  // started before the call. Ticks that arrive before the dialog is up find no file dialog and do
  // nothing.
  cancel.setInterval(10);
  QObject::connect(&cancel, &QTimer::timeout, [] {
    if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) dialog->reject();
  });
  cancel.start();
  // A cancelled dialog must give no path at all, which is different from an empty one.
  EXPECT_EQ(makeSystemMediaDialogs()->chooseSavePath(QStringLiteral("z-report.csv"), std::nullopt), std::nullopt);
  cancel.stop();
  ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::activeWindow() == &fixture.window; }))
      << "the program's window is active again";
  EXPECT_EQ(QApplication::focusWidget(), page);
  // The key goes to the native window, not to a chosen widget, so Qt itself delivers it to
  // whatever has the focus. Sent to the page directly, it would arrive even if the focus had been
  // lost.
  QTest::keyClick(fixture.window.windowHandle(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
  commandPaletteOpener() = nullptr;
}

// Signed in, the landing page has the focus, so Ctrl+K works without a click first: the sign-in screen's
// field that held the focus has gone with its screen.
TEST(HomeShellChords, TheLandingPageHasTheFocusRightAfterSignIn) {
  ShellFixture fixture(BusinessVertical::virarozi, false, QStringLiteral("/login"));
  int opened = 0;
  commandPaletteOpener() = [&opened](QWidget *) { ++opened; };
  fixture.window.activateWindow();
  auto *email = fixture.find<QLineEdit>(QStringLiteral("login-email-field"));
  ASSERT_NE(email, nullptr);
  // The sign-in field is given the focus explicitly, so that the widget holding it really does
  // disappear with its screen.
  email->setFocus();
  AuthUser user;
  user.id = QStringLiteral("u1");
  user.role = QStringLiteral("owner");
  // The sign-in state is set before navigating, since a shell address opened while signed out ends
  // on the launcher.
  fixture.container.notifier(authNotifierProvider)
      .setAuthState(Authenticated{*fixture.container.notifier(workspacesProvider).active(), user, false});
  fixture.router().go(QStringLiteral("/home/reports"));
  ASSERT_TRUE(test::processEventsUntil([&] { return fixture.shell() && fixture.shell()->isVisible(); }));
  ShellFixture::settle();
  QWidget *focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // isAncestorOf() is false for a widget and itself, so the page holding the focus directly is
  // accepted by the second half of the condition.
  EXPECT_TRUE(fixture.app->routerView()->currentPage()->isAncestorOf(focus) ||
              focus == fixture.app->routerView()->currentPage());
  QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
  commandPaletteOpener() = nullptr;
}

// A dialog closing, a step or a printed result replacing the control the person was on: the focus goes
// back to that control, else to the page's first field, never to the sidebar's menu button; the sidebar
// still takes the focus the person gives it.
TEST(HomeShellFocus, TheFocusGoesBackToThePageNotToTheSidebar) {
  ShellFixture fixture;
  fixture.window.activateWindow();
  fixture.router().go(QStringLiteral("/home/reports"));
  ASSERT_TRUE(test::processEventsUntil([&] { return fixture.shell() && fixture.shell()->isVisible(); }));
  ShellFixture::settle();
  QWidget *page = fixture.shell()->pages()->currentWidget();
  ASSERT_NE(page, nullptr);
  // Widgets added to a parent that is already visible stay hidden until they are shown, and a
  // hidden widget cannot hold the focus. That is why both probes are shown by hand.
  auto *field = new QLineEdit(page);
  field->setObjectName(QStringLiteral("probe-field"));
  auto *opener = new QPushButton(QStringLiteral("Print"), page);
  opener->setObjectName(QStringLiteral("probe-opener"));
  field->show();
  opener->show();
  QWidget *menu = fixture.find(QStringLiteral("sidebar-collapse-toggle"));
  ASSERT_NE(menu, nullptr);
  // The focus must be on a visible child of the page. Focus on nothing, on a hidden control or in
  // the sidebar all count as a failure.
  const auto onPage = [&] {
    QWidget *focus = QApplication::focusWidget();
    return focus && page->isAncestorOf(focus) && focus->isVisible();
  };
  const auto openDialog = [&] {
    ModalOverlay *overlay = ModalOverlay::open(opener, ModalOverlay::Setup{});
    auto *content = new QWidget();
    auto *inside = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(inside);
    overlay->setContent(content);
    // The field is focused only after its content has been handed to the overlay and so is part of
    // the dialog. The check that follows makes sure the dialog really took the focus from the
    // opener, or giving it back would prove nothing.
    inside->setFocus(Qt::OtherFocusReason);
    ShellFixture::settle();
    EXPECT_EQ(QApplication::focusWidget(), inside);
    return overlay;
  };

  // A closed dialog: back to the control that opened it.
  opener->setFocus(Qt::OtherFocusReason);
  openDialog()->closePanel();
  ShellFixture::settle();
  EXPECT_EQ(QApplication::focusWidget(), opener);

  // The opener was replaced while the dialog was open (a printed result): the page's first field.
  opener->setFocus(Qt::OtherFocusReason);
  ModalOverlay *overlay = openDialog();
  // The opener is hidden before the dialog closes, so the control that would normally get the
  // focus back can no longer take it and the fallback to the page has to work.
  opener->hide();
  overlay->closePanel();
  ShellFixture::settle();
  EXPECT_TRUE(onPage()) << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  EXPECT_NE(QApplication::focusWidget(), menu);

  // A wizard step hides the control that held the focus.
  opener->show();
  opener->setFocus(Qt::OtherFocusReason);
  // When a focused widget is hidden, Qt passes the focus along the tab order by itself, and that
  // may lead out of the page. No dialog is involved here, so the correction has to follow the
  // focus change alone.
  opener->hide();
  ShellFixture::settle();
  EXPECT_TRUE(onPage());
  EXPECT_NE(QApplication::focusWidget(), menu);

  // Tab or a click into the sidebar from a visible field stays there.
  field->setFocus(Qt::OtherFocusReason);
  // The field is still visible when the focus leaves it, which is what separates a deliberate move
  // from a lost control. Pulling the focus back here would make the sidebar unreachable by
  // keyboard.
  menu->setFocus(Qt::TabFocusReason);
  ShellFixture::settle();
  EXPECT_EQ(QApplication::focusWidget(), menu);
}

TEST(HomeShellChords, CtrlBackslashFoldsToTheRailOnceTheWidthPasses160AndTheChoiceStays) {
  // These flags are one shared instance for the process, so the test sets what it needs: with
  // motion allowed the width is animated, and the states in between can be seen.
  AccessibilityFlags::instance().setReducedMotion(false);
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/reports"));
  ShellFixture::settle();
  auto *sidebar = fixture.find<BusinessSidebar>(QStringLiteral("business-sidebar"));
  QWidget *page = fixture.app->routerView()->currentPage();
  page->setFocusPolicy(Qt::StrongFocus);
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Backslash, Qt::ControlModifier);
  // The choice is stored at the key press, while the narrow look follows the actual width. Right
  // after the chord the preference is already true and the sidebar is still drawn in its wide
  // form.
  EXPECT_TRUE(fixture.container.read(preferencesProvider).sidebarCollapsed);
  EXPECT_FALSE(sidebar->narrow());  // the width only starts moving
  EXPECT_TRUE(test::processEventsUntil([&] { return sidebar->narrow(); }));
  EXPECT_LT(sidebar->width(), BusinessSidebar::kNarrowBelow);
  // Rail icons and full rows have different object names, so finding one and not the other shows
  // that the content was swapped and not merely squeezed.
  EXPECT_NE(fixture.find(QStringLiteral("sidebar-rail-pos")), nullptr);
  EXPECT_EQ(fixture.find(QStringLiteral("sidebar-row-pos")), nullptr);
  {
    // A short window: the rail overflows and scrolls, without a bar beside its icons.
    fixture.window.setMinimumSize(0, 0);
    // With the minimum size lifted, the window can really shrink to 380. Otherwise Qt would hold
    // it at the minimum height and the rail might not overflow.
    fixture.window.resize(fixture.window.width(), 380);
    ShellFixture::settle();
    auto *rail = fixture.find<QScrollArea>(QStringLiteral("sidebar-nav-list"));
    ASSERT_NE(rail, nullptr);
    // A maximum above zero means that the content is taller than the viewport, so there is
    // something to scroll even though the bar itself is not shown.
    EXPECT_GT(rail->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(rail->verticalScrollBar()->isVisible());
    fixture.window.resize(fixture.window.width(), 700);
    ShellFixture::settle();
  }
  EXPECT_TRUE(test::processEventsUntil([&] { return sidebar->width() == BusinessSidebar::kCollapsedWidth; }));
  // Unfolded again under reduced motion: at once.
  AccessibilityFlags::instance().setReducedMotion(true);
  QTest::keyClick(fixture.app->routerView()->currentPage(), Qt::Key_Backslash, Qt::MetaModifier);
  // No waiting here: under reduced motion the full width must be in place when the key press
  // returns. Meta with the backslash works as the same toggle as Ctrl.
  EXPECT_EQ(sidebar->width(), BusinessSidebar::kExpandedWidth);
  EXPECT_FALSE(sidebar->narrow());
  AccessibilityFlags::instance().setReducedMotion(false);
  // The stored preference reaches a new container.
  QTest::keyClick(fixture.app->routerView()->currentPage(), Qt::Key_Backslash, Qt::ControlModifier);
  // The second container shares only the fixture's secure store with the first. The chord above
  // was the third toggle (folded, unfolded, folded), so true here can only have come from what was
  // saved.
  ProviderContainer again({fixture.secrets.override()});
  test::awaitTask(again.notifier(preferencesProvider).load());
  EXPECT_TRUE(again.read(preferencesProvider).sidebarCollapsed);
}

TEST(SidebarDestinations, OrderSectionsAndSelection) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  test::activateVertical(container, BusinessVertical::gadget);
  // More is listed first on purpose. Its section comes last, so it has to end up behind today,
  // which shows that the result is ordered by section and not by input.
  const std::vector<SidebarDestination> primary = {
      {"more", "grid", "More", "/home/more", SidebarSection::settingsMore, std::nullopt, true},
      {"today", "house", "Dashboard", "/home/today", SidebarSection::sell, std::nullopt, true},
      {"rx", "capsule", "Rx", "/home/rx", SidebarSection::clinical, std::nullopt, true},
  };
  // Helper for one module. An empty visibility rule means that the module is shown and an empty
  // badge means that it has none, so each entry below states just what is special about it.
  const auto module = [](const char *id, const char *route, MoreRule visible = {}, MoreBadge badge = {},
                         QStringList yields = {}) {
    MoreModule m;
    m.id = QString::fromLatin1(id);
    m.icon = QStringLiteral("grid");
    m.route = QString::fromLatin1(route);
    m.visible = std::move(visible);
    m.badge = std::move(badge);
    m.badgeYieldsTo = std::move(yields);
    return m;
  };
  // Each module stands for one case: a badge over 99, a rule that hides it, two settings addresses
  // where one contains the other, an id that is not known, a badge that gives way to today, and an
  // empty address.
  std::vector<MoreModule> modules = {
      module("warranty", "/home/warranty", {}, [](Ref &) { return std::optional<int>(150); }),
      module("reports", "/home/reports", [](Ref &) { return false; }),
      module("settings", "/home/settings"),
      module("notifications", "/home/settings/notifications"),
      module("unknown-module", "/home/x"),
      module("sales", "/home/more/sales", {}, [](Ref &) { return std::optional<int>(3); }, {"today"}),
      module("no-route", ""),
  };
  modules[0].label = [](const AppLocalizations &, bool bn) {
    return bn ? QStringLiteral("ওয়ারেন্টি") : QStringLiteral("Warranty");
  };
  const auto list = buildSidebarDestinations(container, primary, modules, false);
  QStringList ids;
  for (const auto &d : list) ids << d.id;
  // Clinical is a pharmacy section: rx is gone in a gadget shop; hidden and unknown modules never show.
  EXPECT_EQ(ids, (QStringList{"today", "sales", "warranty", "settings", "notifications", "more"}));
  // Index 2 is warranty in the order just checked. The destination keeps the real count of 150 and
  // the text is shortened only for display, while a count of 0 gives no text.
  EXPECT_EQ(list[2].badge, 150);
  EXPECT_EQ(badgeText(list[2].badge), QStringLiteral("99+"));
  EXPECT_EQ(list[1].badge, std::nullopt);  // yields to a destination on screen
  EXPECT_EQ(badgeText(0), QString());
  // The most specific address wins, so notifications beats settings on its own page. More matches
  // just itself, with or without a trailing slash: an unlisted page below it selects nothing,
  // though sales below it has its own row.
  const struct {
    const char *location;
    std::optional<const char *> id;
  } cases[] = {{"/home/settings/notifications", "notifications"}, {"/home/settings/printers", "settings"},
               {"/home/more/sales", "sales"}, {"/home/more/anything-else", std::nullopt}, {"/home/more", "more"},
               {"/home/more/", "more"}, {"/home/warranty/9?x=1", "warranty"}, {"", std::nullopt}};
  for (const auto &c : cases) {
    const auto id = selectedSidebarId(QString::fromLatin1(c.location), list);
    EXPECT_EQ(id, c.id ? std::optional<QString>(QString::fromLatin1(*c.id)) : std::nullopt) << c.location;
  }
  // The rail: the primary ones, plus the open page when it is not primary.
  QStringList rail;
  for (const auto &d : collapsedRail(list, QStringLiteral("warranty"))) rail << d.id;
  // Settings, notifications and sales are not primary and not open, so they drop out. Warranty is
  // there only because it was given as the open page, and it keeps its place between the others.
  EXPECT_EQ(rail, (QStringList{"today", "warranty", "more"}));
}

TEST(SidebarSections, FoldOnClickButNeverTheOpenPagesSection) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/pos"));
  ShellFixture::settle();
  // The click has to leave the stored choice alone as well as the rows. If it were stored, the
  // section would be folded later, after the person moves to a page elsewhere.
  fixture.click(QStringLiteral("sidebar-section-sell"));  // the open page's section
  EXPECT_FALSE(fixture.container.read(preferencesProvider).collapsedNavSections.contains(QStringLiteral("sell")));
  EXPECT_NE(fixture.find(QStringLiteral("sidebar-row-today")), nullptr);
  fixture.click(QStringLiteral("sidebar-section-catalogStock"));
  EXPECT_TRUE(fixture.container.read(preferencesProvider).collapsedNavSections.contains(QStringLiteral("catalogStock")));
  // The rows of a folded section are not found at all, so a test or a caller looking for one must
  // be ready for null.
  EXPECT_EQ(fixture.find(QStringLiteral("sidebar-row-inventory")), nullptr);
  // Opening a page of the folded section shows it again.
  fixture.router().go(QStringLiteral("/home/inventory"));
  ShellFixture::settle();
  EXPECT_NE(fixture.find(QStringLiteral("sidebar-row-inventory")), nullptr);
}

TEST(UnsavedChanges, ASidebarClickOverADirtyEditorAsksAndKeepEditingKeepsEverything) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/settings/business-identity"));
  ShellFixture::settle();
  QWidget *page = fixture.app->routerView()->currentPage();
  auto *editor = new QLineEdit(page);
  // The guard belongs to the editor it watches, which in turn belongs to the page, so all of them
  // go together when the page is left.
  auto *guard = new UnsavedChangesGuard(editor);
  editor->setText(QStringLiteral("Rahim Pharmacy"));
  guard->setDirty(true);

  fixture.click(QStringLiteral("sidebar-row-pos"));
  // The click returns before any answer is given. The wait is for the question to appear, and the
  // location is then checked to see that nothing moved while it is open.
  ASSERT_TRUE(test::processEventsUntil([&] { return fixture.find(QStringLiteral("discard-keep-editing")) != nullptr; }));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/business-identity"));
  fixture.click(QStringLiteral("discard-keep-editing"));
  ShellFixture::settle();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/business-identity"));
  EXPECT_EQ(editor->text(), QStringLiteral("Rahim Pharmacy"));

  // Clean editors and pushes are never asked about.
  fixture.router().push(QStringLiteral("/home/settings/alerts"));
  // The guard is still dirty at this point and yet the push goes through at once. A push leaves
  // the editor's page beneath on the stack, so its text is not lost.
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/alerts"));
}

TEST(UnsavedChanges, BackFromADirtyEditorAsksAndDiscardLeaves) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/settings"));
  fixture.router().push(QStringLiteral("/home/settings/alerts"));
  ShellFixture::settle();
  auto *editor = new QLineEdit(fixture.app->routerView()->currentPage());
  auto *guard = new UnsavedChangesGuard(editor);
  // With nothing unsaved the step back has happened when the call returns, so the location can be
  // checked without running any events.
  guard->requestBack(fixture.router());  // clean: at once
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings"));
  fixture.router().push(QStringLiteral("/home/settings/alerts"));
  ShellFixture::settle();
  // A second editor and guard are needed because the first pair belonged to the page that was just
  // popped.
  auto *second = new QLineEdit(fixture.app->routerView()->currentPage());
  auto *dirty = new UnsavedChangesGuard(second);
  dirty->setDirty(true);
  dirty->requestBack(fixture.router());
  ASSERT_TRUE(test::processEventsUntil([&] { return fixture.find(QStringLiteral("discard-confirm")) != nullptr; }));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/alerts"));
  fixture.click(QStringLiteral("discard-confirm"));
  // The step back follows the answer and may need a turn of the event loop, so the location is
  // waited for and not read at once.
  EXPECT_TRUE(test::processEventsUntil([&] { return fixture.router().location() == QLatin1String("/home/settings"); }));
}

TEST(UnsavedChanges, DiscardOnTheFirstPageClosesTheQuestionAndStays) {
  ShellFixture fixture;
  // go() leaves a single page on the stack, so once the changes are discarded there is nothing to
  // step back to.
  fixture.router().go(QStringLiteral("/home/settings/alerts"));
  ShellFixture::settle();
  auto *guard = new UnsavedChangesGuard(new QLineEdit(fixture.app->routerView()->currentPage()));
  guard->setDirty(true);
  guard->requestBack(fixture.router());
  ASSERT_TRUE(test::processEventsUntil([&] { return fixture.find(QStringLiteral("discard-confirm")) != nullptr; }));
  fixture.click(QStringLiteral("discard-confirm"));
  // Closing may delete the dialog or only hide it, so either one counts as gone. Without this
  // check a question left hanging over the page would go unnoticed, as the location is the same in
  // both cases.
  EXPECT_TRUE(test::processEventsUntil([&] {
    QWidget *dialog = fixture.find(QStringLiteral("discard-changes-dialog"));
    return !dialog || !dialog->isVisible();
  }));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/alerts"));
}

}  // namespace tavro::shell_test
