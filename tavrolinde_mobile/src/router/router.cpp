#include "tavrolinde_mobile/src/router/router.h"

#include "tavrolinde_mobile/src/state/navigation_hold.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QPointer>
#include <QSet>
#include <QUrlQuery>

namespace tavro {

namespace router_detail {

QStringList segmentsOf(const QString &path) {
  QStringList segments = path.split(QLatin1Char('/'));
  if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();  // the leading "/"
  return segments;
}

// A page holding the shell (inspector mode) stops every go, a replace or pop of its own page and every push
// but those it allows above it; the holder is told. goWithoutAsking alone passes, for a session that ended.
enum class HoldCheck { replaceStack, leaveTop, pushAbove };

bool refusedByHold(ProviderContainer &container, HoldCheck check, quint64 topSerial, const QString &location) {
  const std::shared_ptr<NavigationHold> hold = container.read(navigationHoldProvider);
  if (!hold || !hold->isHeld()) return false;
  bool refused = true;
  switch (check) {
    case HoldCheck::replaceStack: break;
    case HoldCheck::leaveTop: refused = topSerial != 0 && topSerial == hold->anchor(); break;
    case HoldCheck::pushAbove: refused = !hold->mayPush(QUrl(location).path()); break;
  }
  if (refused) hold->refuse();
  return refused;
}

}  // namespace router_detail

QString RouterState::location() const { return uri.toString(); }

QString RouterState::pathParameter(const QString &name) const { return pathParameters.value(name); }

std::optional<QString> RouterState::queryParameter(const QString &name) const {
  const QUrlQuery query(uri);
  if (!query.hasQueryItem(name)) return std::nullopt;
  return query.queryItemValue(name, QUrl::FullyDecoded);
}

QList<QPair<QString, QString>> RouterState::queryItems() const {
  return QUrlQuery(uri).queryItems(QUrl::FullyDecoded);
}

bool pathIsUnder(const QString &path, const QString &prefix) {
  if (!path.startsWith(prefix)) return false;
  return path.size() == prefix.size() || path.at(prefix.size()) == QLatin1Char('/') || prefix.endsWith('/');
}

Router::Router(ProviderContainer &container, std::vector<Route> routes, RouteRedirect globalRedirect,
               QObject *parent)
    : QObject(parent), container_(container), routes_(std::move(routes)), globalRedirect_(std::move(globalRedirect)) {
  QSet<QString> names;
  for (const Route &route : routes_) {
    if (!route.pattern.startsWith(QLatin1Char('/'))) throw StateError("a route pattern must be absolute: " + route.pattern);
    if (names.contains(route.name)) throw StateError("two routes are named " + route.name);
    names.insert(route.name);
  }
}

Router::~Router() = default;

const Route *Router::routeNamed(const QString &name) const {
  for (const Route &route : routes_) {
    if (route.name == name) return &route;
  }
  return nullptr;
}

std::optional<RouterState> Router::match(const QUrl &uri, const Route &route) const {
  const QStringList pattern = router_detail::segmentsOf(route.pattern);
  // Split before decoding: an id that holds "/" or "?" travels as one encoded segment.
  const QStringList path = router_detail::segmentsOf(uri.path(QUrl::FullyEncoded));
  if (pattern.size() != path.size()) return std::nullopt;
  RouterState state;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QString &expected = pattern.at(i);
    const QString actual = QUrl::fromPercentEncoding(path.at(i).toUtf8());
    if (expected.startsWith(QLatin1Char(':'))) {
      if (actual.isEmpty()) return std::nullopt;
      state.pathParameters.insert(expected.mid(1), actual);
    } else if (expected != actual) {
      return std::nullopt;
    }
  }
  state.uri = uri;
  state.name = route.name;
  return state;
}

RouteMatch Router::resolve(const QString &location, std::any extra) const {
  QString current = location;
  int redirects = 0;
  const auto errorPage = [&](const QString &why) {
    RouteMatch page;
    page.state.uri = QUrl(current);
    page.state.extra = extra;
    page.state.error = why;
    return page;
  };
  // Follows one redirect; false when that would be one too many.
  const auto follow = [&](const QString &to) {
    if (++redirects > kMaxRedirects) return false;
    current = to;
    return true;
  };
  for (;;) {
    const QUrl uri(current);
    if (globalRedirect_) {
      RouterState probe;
      probe.uri = uri;
      probe.extra = extra;
      if (const std::optional<QString> to = globalRedirect_(probe, container_); to && *to != current) {
        if (!follow(*to)) return errorPage(QStringLiteral("too many redirects"));
        continue;
      }
    }
    const Route *matched = nullptr;
    std::optional<RouterState> state;
    for (const Route &route : routes_) {
      state = match(uri, route);
      if (state) {
        matched = &route;
        break;
      }
    }
    if (!matched) return errorPage(QStringLiteral("no route for location"));
    state->extra = extra;
    if (matched->redirect) {
      if (const std::optional<QString> to = matched->redirect(*state, container_); to && *to != current) {
        if (!follow(*to)) return errorPage(QStringLiteral("too many redirects"));
        continue;
      }
    }
    RouteMatch found;
    found.route = matched;
    found.state = std::move(*state);
    return found;
  }
}

QString Router::location() const { return stack_.empty() ? QString() : stack_.back().state.location(); }

void Router::replaceStack(RouteMatch match) {
  match.serial = nextSerial_++;
  stack_.clear();
  stack_.push_back(std::move(match));
  emit changed();
}

void Router::go(const QString &location, std::any extra) {
  if (router_detail::refusedByHold(container_, router_detail::HoldCheck::replaceStack, 0, location)) return;
  RouteMatch next = resolve(location, std::move(extra));
  if (leaveCheck_ && leaveConfirm_ && !stack_.empty() && leaveCheck_(0)) {
    QPointer<Router> self(this);
    const quint64 topSerial = stack_.back().serial;
    leaveConfirm_([self, topSerial, next = std::move(next)](bool leave) mutable {
      // The user may have moved on while the question was open: then this answer is for nothing.
      if (!leave || !self || self->stack_.empty() || self->stack_.back().serial != topSerial) return;
      self->replaceStack(std::move(next));
    });
    return;
  }
  replaceStack(std::move(next));
}

void Router::goWithoutAsking(const QString &location) { replaceStack(resolve(location)); }

void Router::push(const QString &location, std::any extra) {
  if (router_detail::refusedByHold(container_, router_detail::HoldCheck::pushAbove, 0, location)) return;
  RouteMatch next = resolve(location, std::move(extra));
  next.serial = nextSerial_++;
  stack_.push_back(std::move(next));
  emit changed();
}

QString Router::locationFor(const QString &name, const QHash<QString, QString> &parameters,
                            const QList<QPair<QString, QString>> &query) const {
  const Route *route = routeNamed(name);
  if (!route) return QString();
  QStringList segments = router_detail::segmentsOf(route->pattern);
  for (QString &segment : segments) {
    if (segment.startsWith(QLatin1Char(':'))) segment = QString::fromUtf8(QUrl::toPercentEncoding(parameters.value(segment.mid(1))));
  }
  QUrl uri(QLatin1Char('/') + segments.join(QLatin1Char('/')));
  if (!query.isEmpty()) {
    QUrlQuery items;
    for (const auto &[key, value] : query) items.addQueryItem(key, value);
    uri.setQuery(items);
  }
  return uri.toString(QUrl::FullyEncoded);
}

void Router::goNamed(const QString &name, const QHash<QString, QString> &parameters,
                     const QList<QPair<QString, QString>> &query) {
  const QString target = locationFor(name, parameters, query);
  if (target.isEmpty()) throw StateError("no route is named " + name);
  go(target);
}

void Router::pushNamed(const QString &name, const QHash<QString, QString> &parameters,
                       const QList<QPair<QString, QString>> &query) {
  const QString target = locationFor(name, parameters, query);
  if (target.isEmpty()) throw StateError("no route is named " + name);
  push(target);
}

void Router::pop() {
  if (!canPop() || router_detail::refusedByHold(container_, router_detail::HoldCheck::leaveTop, stack_.back().serial, QString())) return;
  stack_.pop_back();
  emit changed();
}

void Router::replace(const QString &location, std::any extra) {
  if (router_detail::refusedByHold(container_, router_detail::HoldCheck::leaveTop, stack_.empty() ? 0 : stack_.back().serial, location)) return;
  RouteMatch next = resolve(location, std::move(extra));
  next.serial = nextSerial_++;
  const auto swapTop = [this](RouteMatch match) {
    if (!stack_.empty()) stack_.pop_back();
    stack_.push_back(std::move(match));
    emit changed();
  };
  if (leaveCheck_ && leaveConfirm_ && !stack_.empty() && leaveCheck_(stack_.size() - 1)) {
    QPointer<Router> self(this);
    const quint64 topSerial = stack_.back().serial;
    leaveConfirm_([self, topSerial, swapTop, next = std::move(next)](bool leave) mutable {
      if (!leave || !self || self->stack_.empty() || self->stack_.back().serial != topSerial) return;
      swapTop(std::move(next));
    });
    return;
  }
  swapTop(std::move(next));
}

void Router::setLeaveCheck(LeaveCheck check, LeaveConfirm confirm) {
  leaveCheck_ = std::move(check);
  leaveConfirm_ = std::move(confirm);
}

}  // namespace tavro
