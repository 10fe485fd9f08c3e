// The application's router: maps a location ("/home/customers/42?tab=dues") to a route of its table,
// applies the global redirect and the routes' own redirects (at most five for one navigation), keeps the
// stack of open pages and tells its listeners of every change of location.
//
// Patterns are absolute paths of literal segments and ":name" parameters; a parameter takes one whole,
// non-empty segment; matching is case-sensitive and the first route in table order wins, so literal routes
// are listed before the parameter route of the same position. Nothing here builds a view: RouterView does.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QWidget;

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavro {

class ProviderContainer;

// What a page is built from: the location, its path parameters and the object the navigating screen
// passed along.
struct RouterState {
  QUrl uri;
  QHash<QString, QString> pathParameters;
  std::any extra;
  QString name;                  // the matched route's name; empty on the error page
  std::optional<QString> error;  // why the error page is shown

  QString path() const { return uri.path(); }
  // The path with its query, as the crash log and the breadcrumbs record it.
  QString location() const;
  // The text of a path parameter; empty when the route has none of that name.
  QString pathParameter(const QString &name) const;
  // The decoded value of a query parameter; none when the location has none of that name.
  std::optional<QString> queryParameter(const QString &name) const;
  QList<QPair<QString, QString>> queryItems() const;
  // The extra object when it holds a T, else none.
  template <class T>
  std::optional<T> extraAs() const {
    if (const T *value = std::any_cast<T>(&extra)) return *value;
    return std::nullopt;
  }
};

// A redirect answers a location to go to instead, or none to stay. Redirects read providers at the moment
// the navigation is resolved.
using RouteRedirect = std::function<std::optional<QString>(const RouterState &, ProviderContainer &)>;
// The arguments a route's page takes from the state, by the names its page uses.
using RouteArguments = std::function<QVariantMap(const RouterState &)>;
// Builds the page of a route; a route without one shows the placeholder view.
class Router;
using RoutePage = std::function<QWidget *(const RouterState &, ProviderContainer &, Router &, QWidget *parent)>;

struct Route {
  QString pattern;  // "/home/customers/:id"
  QString name;     // unique
  RouteArguments arguments{};  // none: the page takes no arguments
  RouteRedirect redirect{};    // none: no guard
  bool inShell = false;      // shown inside the home shell
  RoutePage page{};            // none: the placeholder view
};

// One resolved navigation: the route (nullptr on the error page) and its state.
struct RouteMatch {
  const Route *route = nullptr;
  RouterState state;
  quint64 serial = 0;  // tells two stack entries of the same location apart

  bool isError() const { return route == nullptr; }
  QVariantMap arguments() const { return route && route->arguments ? route->arguments(state) : QVariantMap(); }
};

class Router final : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxRedirects = 5;

  // `globalRedirect` runs before the routes' own redirects on every location.
  Router(ProviderContainer &container, std::vector<Route> routes, RouteRedirect globalRedirect,
         QObject *parent = nullptr);
  ~Router() override;

  const std::vector<Route> &routes() const { return routes_; }
  // The container the router's pages read.
  ProviderContainer &container() const { return container_; }
  const Route *routeNamed(const QString &name) const;

  // Resolves a location without navigating: redirects, matching, the error page.
  RouteMatch resolve(const QString &location, std::any extra = {}) const;

  // Replaces the whole stack by the location.
  void go(const QString &location, std::any extra = {});
  // Adds the location on top of the stack.
  void push(const QString &location, std::any extra = {});
  // By route name: parameters fill the ":name" segments; the query is appended in its order.
  void goNamed(const QString &name, const QHash<QString, QString> &parameters = {},
               const QList<QPair<QString, QString>> &query = {});
  void pushNamed(const QString &name, const QHash<QString, QString> &parameters = {},
                 const QList<QPair<QString, QString>> &query = {});
  bool canPop() const { return stack_.size() > 1; }
  void pop();
  // Puts the location in place of the top of the stack (the pages below stay), in one change; on an empty
  // stack it is the first page. The page it removes is asked about, as a go asks.
  void replace(const QString &location, std::any extra = {});
  // A go that no leave check (nor a held shell, see NavigationHold) may stop: the way out after sign-out.
  void goWithoutAsking(const QString &location);

  const std::vector<RouteMatch> &stack() const { return stack_; }
  // The top of the stack; nullptr before the first navigation.
  const RouteMatch *current() const { return stack_.empty() ? nullptr : &stack_.back(); }
  // The current location with its query; empty before the first navigation.
  QString location() const;

  // Asked before a go that removes pages: given how many entries of the stack stay, answers whether the
  // pages above them hold unsaved work. When it does, `confirm` decides later (a dialog) and the go happens
  // only on true. Pushes and pops are never asked.
  using LeaveCheck = std::function<bool(std::size_t keptEntries)>;
  using LeaveConfirm = std::function<void(std::function<void(bool)> decide)>;
  void setLeaveCheck(LeaveCheck check, LeaveConfirm confirm);

  // The location of a named route; empty when no route has that name.
  QString locationFor(const QString &name, const QHash<QString, QString> &parameters = {},
                      const QList<QPair<QString, QString>> &query = {}) const;

 signals:
  // After every change of the stack.
  void changed();

 private:
  std::optional<RouterState> match(const QUrl &uri, const Route &route) const;
  void replaceStack(RouteMatch match);

  ProviderContainer &container_;
  std::vector<Route> routes_;
  RouteRedirect globalRedirect_;
  std::vector<RouteMatch> stack_;
  quint64 nextSerial_ = 1;
  LeaveCheck leaveCheck_;
  LeaveConfirm leaveConfirm_;
};

// Path segments that must match whole: "/home/inventory" is under "/home" but "/home/inventoryx" is not
// under "/home/inventory".
bool pathIsUnder(const QString &path, const QString &prefix);

}  // namespace tavro
