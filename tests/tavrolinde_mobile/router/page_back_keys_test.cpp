// A way back from every page: each page of the route table that the sidebar does not open by itself (a
// detail, a form, a sub-page) is walked in each kind of shop as its owner opens it, pushed over the day's
// page: it shows a back control, and Escape and Alt+Left, pressed where the focus stands, leave it as the
// control does. A page added to the table is walked with no change here.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/screens/settings/printer_settings_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <cstdio>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

QStringList ownersRights() {
  QStringList keys;
  for (const auto &key : test::ApiStandin::rolePermissions("owner")) keys << QString::fromStdString(key.get<std::string>());
  return keys;
}

QString sampleLocationOf(const Route &route) {
  QStringList segments = route.pattern.split(QLatin1Char('/'));
  for (QString &segment : segments) {
    if (segment.startsWith(QLatin1Char(':'))) segment = QStringLiteral("sample-1");
  }
  return segments.join(QLatin1Char('/'));
}

// The routes the shell's tabs and the sidebar's modules open: the roots, which need no way back.
QSet<QString> rootRoutes(const Router &router) {
  QStringList locations;
  for (const bool pharmacy : {true, false}) {
    for (const ShellTab &tab : shellTabs(pharmacy, false)) locations << tab.route;
  }
  for (const MoreModule &module : moreModules()) locations << module.route;
  QSet<QString> names;
  for (const QString &location : locations) {
    if (location.isEmpty()) continue;
    const RouteMatch match = router.resolve(location);
    if (match.route) names.insert(match.route->name);
  }
  return names;
}

// Where a person's typing goes on the page: its first control that takes the focus, else the page.
QWidget *focusOn(QWidget *page) {
  for (QWidget *widget : page->findChildren<QWidget *>()) {
    if (widget->isVisibleTo(page) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) return widget;
  }
  return page;
}

struct Opened {
  QWidget *page = nullptr;  // null: a guard sent the page elsewhere
};

Opened pushOverToday(PrinterPageFixture &f, const QString &location) {
  f.router().go(QStringLiteral("/home/today"));
  f.settle();
  f.router().push(location);
  f.settle(60);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (f.router().location() != location) return {};
  return {f.app->routerView()->currentPage()};
}

TEST(PageBackKeys, EveryPageBelowTheSidebarHasAWayBackThatEscapeAndAltLeftTake) {
  const QStringList rights = ownersRights();
  QSet<QString> walked;
  int pages = 0;
  QStringList withoutControl;
  QStringList keysIgnored;
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget, BusinessVertical::motors}) {
    SCOPED_TRACE(businessVerticalWireName(vertical).toStdString());
    PrinterPageFixture f({.user = SettingsUser{QStringLiteral("owner"), rights}});
    test::activateVertical(f.container, vertical);
    f.settle();
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    const QSet<QString> roots = rootRoutes(f.router());
    for (const Route &route : f.router().routes()) {
      if (!route.inShell || !route.pattern.startsWith(QLatin1String("/home")) || roots.contains(route.name)) continue;
      if (walked.contains(route.name)) continue;
      const QString location = sampleLocationOf(route);
      const RouteMatch match = f.router().resolve(location);
      if (!match.route || match.route->name != route.name) continue;  // another kind of shop's page
      walked.insert(route.name);
      SCOPED_TRACE(location.toStdString());
      const Opened opened = pushOverToday(f, location);
      if (!opened.page) continue;  // sent elsewhere by its guard: that page is walked as itself
      ++pages;
      if (!pageBackControl(opened.page)) {
        withoutControl << route.name + QStringLiteral(" (") + location + QLatin1Char(')');
        continue;
      }
      const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
      } keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Alt+Left", Qt::Key_Left, Qt::AltModifier}};
      for (const auto &k : keys) {
        const Opened again = pushOverToday(f, location);
        ASSERT_NE(again.page, nullptr);
        QWidget *target = focusOn(again.page);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, k.key, k.modifiers);
        const bool left = QTest::qWaitFor([&] { return f.router().location() != location; }, 2000);
        if (!left) keysIgnored << route.name + QStringLiteral(": ") + QString::fromLatin1(k.name);
      }
    }
  }
  std::printf("pages below the sidebar walked: %d, without a back control: %lld, a go-back key left in place: %lld\n", pages,
              static_cast<long long>(withoutControl.size()), static_cast<long long>(keysIgnored.size()));
  EXPECT_GT(pages, 100) << "the walk opened too few pages to stand for the program";
  EXPECT_TRUE(withoutControl.isEmpty()) << "pages with no way back:\n" << withoutControl.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(keysIgnored.isEmpty()) << "pages a go-back key does not leave:\n" << keysIgnored.join(QLatin1Char('\n')).toStdString();
}

// The back control is the page's way out wherever its arrow was made, and only a shown, enabled one: the
// header's arrow over a step's own back, never a photo slot of an ID card's back side.
TEST(PageBackKeys, TheBackControlIsThePagesHighestShownArrow) {
  QWidget page;
  page.resize(400, 600);
  auto *photo = new QPushButton(&page);
  photo->setObjectName(QStringLiteral("kyc-seller_id_back"));
  photo->setGeometry(0, 0, 40, 40);
  auto *step = new QPushButton(&page);
  step->setObjectName(QStringLiteral("signup-back"));
  step->setGeometry(0, 500, 80, 40);
  auto *header = new QToolButton(&page);
  header->setObjectName(QStringLiteral("signup-appbar-back"));
  header->setGeometry(0, 10, 40, 40);
  EXPECT_EQ(pageBackControl(&page), header);
  header->setEnabled(false);
  EXPECT_EQ(pageBackControl(&page), step);
  step->hide();
  EXPECT_EQ(pageBackControl(&page), nullptr);
  EXPECT_EQ(pageBackControl(nullptr), nullptr);
}

}  // namespace
}  // namespace tavro::settings_test
