// The whole route table written out as text, a row for each route in the order the router matches them: its
// pattern and name, whether the shell holds it, the arguments its page reads from a sample location, in which
// verticals its guard lets it open, and the page it builds for an owner and for a cashier who holds no right.
// The rows are the table as the features registered it; a change to a route shows here as the row that moved.
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tavro::route_table_test {

// A container signed in to a workspace of the vertical: as the owner, or as a cashier with no right at all.
struct Session {
  explicit Session(BusinessVertical vertical, bool owner = true) : container({secrets.override()}) {
    test::activateVertical(container, vertical);
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.role = owner ? QStringLiteral("owner") : QStringLiteral("cashier");
    if (!owner) user.permissions = QStringList();
    const Workspace workspace = *container.notifier(workspacesProvider).active();
    container.notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
  }
  Router &router() { return *container.read(routerProvider); }

  test::TempSecureStore secrets;
  ProviderContainer container;
};

// The location a row is read at: each path parameter filled, every query parameter a page of the table reads,
// and a prefill as the extra object.
RouterState sampleState(const Route &route) {
  static const QHash<QString, QString> values = {
      {QStringLiteral("id"), QStringLiteral("x1")},          {QStringLiteral("variantGroupId"), QStringLiteral("g1")},
      {QStringLiteral("tab"), QStringLiteral("expired")},    {QStringLiteral("saleNo"), QStringLiteral("S-1")},
      {QStringLiteral("productId"), QStringLiteral("p1")},   {QStringLiteral("localId"), QStringLiteral("l1")},
      {QStringLiteral("ticketId"), QStringLiteral("t1")},    {QStringLiteral("listId"), QStringLiteral("sales")}};
  RouterState state;
  QString path = route.pattern;
  static const QRegularExpression parameter(QStringLiteral(":([A-Za-z]+)"));
  for (const QRegularExpressionMatch &match : parameter.globalMatch(route.pattern)) {
    const QString name = match.captured(1);
    const QString value = values.value(name, name + QStringLiteral("-1"));
    state.pathParameters.insert(name, value);
    path.replace(match.captured(0), value);
  }
  state.uri = QUrl(path + QStringLiteral("?slug=s&supplier_id=sup&supplier_name=Sup&po_id=po&grn_id=g&amount_minor=1250"
                                         "&product_id=p&q=qq&model_id=m&model_name=mn&order=o&name=n&adopt=1"));
  state.extra = PrefillValues{{QStringLiteral("amount"), QStringLiteral("5")}};
  state.name = route.name;
  return state;
}

QString text(const QVariant &value) {
  if (value.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = value.toMap();
    QStringList items;
    for (auto it = map.cbegin(); it != map.cend(); ++it) items << it.key() + QLatin1Char('=') + text(it.value());
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
  }
  if (value.isNull()) return QStringLiteral("null");
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return value.toString();
}

// The class of the widget the page builds in the session (the permission and the page it names for the
// explanation of a refusal), or "-" for a route without a page.
QString builtPage(const Route &route, Session &session) {
  if (!route.page) return QStringLiteral("-");
  QWidget parent;
  applyThemeTo(&parent, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  QWidget *page = route.page(sampleState(route), session.container, session.router(), &parent);
  if (!page) return QStringLiteral("(none)");
  // The dynamic type: most pages declare no meta-object of their own.
  int status = 0;
  char *demangled = abi::__cxa_demangle(typeid(*page).name(), nullptr, nullptr, &status);
  QString name = QString::fromLatin1(status == 0 ? demangled : typeid(*page).name());
  std::free(demangled);
  if (const auto *denied = dynamic_cast<const PermissionDeniedView *>(page)) {
    name += QLatin1Char('(') + denied->texts().permission + QLatin1Char('|') + denied->texts().title + QLatin1Char(')');
  }
  delete page;
  return name;
}

// One row for each route.
QStringList dump(const std::vector<Route> &routes) {
  using V = BusinessVertical;
  const V verticals[] = {V::virarozi, V::supermarket, V::gadget, V::motors};
  std::vector<std::unique_ptr<Session>> shops;
  for (const V vertical : verticals) shops.push_back(std::make_unique<Session>(vertical));
  Session owner(V::virarozi);
  Session cashier(V::virarozi, false);
  QStringList rows;
  int index = 0;
  for (const Route &route : routes) {
    const RouterState state = sampleState(route);
    QStringList row{QString::number(index++), route.pattern, route.name,
                    route.inShell ? QStringLiteral("shell") : QStringLiteral("outside")};
    row << QStringLiteral("args") + (route.arguments ? text(route.arguments(state)) : QStringLiteral("-"));
    if (route.redirect) {
      QStringList answers;
      for (std::size_t i = 0; i < shops.size(); ++i) {
        const auto to = route.redirect(state, shops[i]->container);
        answers << businessVerticalWireName(verticals[i]) + QLatin1Char(':') + to.value_or(QStringLiteral("open"));
      }
      row << QStringLiteral("guard[") + answers.join(QLatin1Char(' ')) + QLatin1Char(']');
    } else {
      row << QStringLiteral("unguarded");
    }
    row << QStringLiteral("owner:") + builtPage(route, owner) << QStringLiteral("cashier:") + builtPage(route, cashier);
    rows << row.join(QLatin1Char(' '));
  }
  return rows;
}

// Written to the file TAVRO_ROUTE_TABLE_DUMP names, when it names one, to compare two tables by hand.
void keep(const QString &section, const QStringList &rows) {
  const QString path = qEnvironmentVariable("TAVRO_ROUTE_TABLE_DUMP");
  if (path.isEmpty()) return;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text)) << path.toStdString();
  file.write(("# " + section + "\n").toUtf8());
  file.write((rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

TEST(RouteTableDump, TheWholeTableIsTheOutsideRoutesThenTheShells) {
  const QStringList outside = dump(buildOutsideRoutes());
  const QStringList shell = dump(buildShellRoutes());
  const QStringList app = dump(buildAppRoutes());
  keep(QStringLiteral("outside"), outside);
  keep(QStringLiteral("shell"), shell);
  keep(QStringLiteral("app"), app);
  ASSERT_EQ(app.size(), outside.size() + shell.size());
  for (qsizetype i = 0; i < app.size(); ++i) {
    const QString expected = (i < outside.size() ? outside[i] : shell[i - outside.size()]).section(QLatin1Char(' '), 1);
    EXPECT_EQ(app[i].section(QLatin1Char(' '), 1), expected) << i;
  }
}

TEST(RouteTableDump, SettingsRoutesTakeTheGuardTheyAreGiven) {
  const RouteRedirect emi = [](const RouterState &, ProviderContainer &) { return std::optional<QString>(QStringLiteral("/emi-guard")); };
  const QStringList settings = dump(buildSettingsRoutes(emi));
  keep(QStringLiteral("settings"), settings);
  ASSERT_FALSE(settings.isEmpty());
  for (const QString &row : settings) {
    const bool emiRow = row.contains(QLatin1String(" settings-emi "));
    EXPECT_EQ(row.contains(QLatin1String("virarozi:/emi-guard")), emiRow) << row.toStdString();
  }
}

}  // namespace tavro::route_table_test
