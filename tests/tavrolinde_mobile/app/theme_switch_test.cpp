// A page that is open when the theme switches shows the new colours at once: built in the light theme and
// switched to dark, each of its widgets carries the colours and style sheet of the same page built in dark.
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QLabel>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::theme_switch_test {

// An owner signed in to a workspace of the vertical.
struct OwnerSession {
  explicit OwnerSession(BusinessVertical vertical) : container({secrets.override()}) {
    test::activateVertical(container, vertical);
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.role = QStringLiteral("owner");
    const Workspace workspace = *container.notifier(workspacesProvider).active();
    container.notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
  }

  test::TempSecureStore secrets;
  ProviderContainer container;
};

// Every widget of the page in order, with the colours it paints its text in and its own style sheet.
QStringList looks(QWidget *page) {
  QStringList rows;
  for (QWidget *widget : page->findChildren<QWidget *>()) {
    QString row = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName();
    if (qobject_cast<QLabel *>(widget)) row += QStringLiteral(" text ") + widget->palette().color(QPalette::WindowText).name(QColor::HexArgb);
    if (!widget->styleSheet().isEmpty()) row += QStringLiteral(" css ") + widget->styleSheet();
    rows << row;
  }
  return rows;
}

const Route *routeNamed(const std::vector<Route> &routes, const QString &name) {
  for (const Route &route : routes) {
    if (route.name == name) return &route;
  }
  return nullptr;
}

TEST(ThemeSwitch, OpenPagesTakeTheNewColoursAtOnce) {
  const std::vector<Route> routes = buildAppRoutes();
  const struct {
    const char *route;
    BusinessVertical vertical;
  } pages[] = {{"sales", BusinessVertical::virarozi},
               {"inventory", BusinessVertical::virarozi},
               {"inventory", BusinessVertical::supermarket},
               {"vehicle-reports", BusinessVertical::motors}};
  for (const auto &page : pages) {
    const Route *route = routeNamed(routes, QString::fromLatin1(page.route));
    ASSERT_TRUE(route && route->page) << page.route;
    OwnerSession session(page.vertical);
    Router &router = *session.container.read(routerProvider);
    RouterState state;
    state.uri = QUrl(route->pattern);
    state.name = route->name;
    // The program's own theme, switched as the appearance setting switches it.
    AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
    const auto open = [&](QWidget &host) {
      QWidget *built = route->page(state, session.container, router, &host);
      host.resize(900, 760);
      host.show();
      return built;
    };
    QWidget switchedHost;
    QWidget *switched = open(switchedHost);
    const QStringList light = looks(switched);
    theme.setBrightness(Brightness::dark);
    QWidget freshHost;
    const QStringList dark = looks(open(freshHost));

    const QStringList after = looks(switched);
    ASSERT_EQ(after.size(), dark.size()) << page.route;
    ASSERT_NE(light, dark) << page.route << ": the two themes look the same";
    for (qsizetype i = 0; i < dark.size(); ++i) {
      EXPECT_EQ(after[i].toStdString(), dark[i].toStdString()) << page.route << " widget " << i;
    }
  }
}

}  // namespace tavro::theme_switch_test
