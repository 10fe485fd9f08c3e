#include "tavrolinde_mobile/src/router/route_builders.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace tavro::route_builders {

Route withPage(Route route, RoutePage page) {
  route.page = std::move(page);
  return route;
}

Route page(const char *pattern, const char *name, RouteArguments arguments, RouteRedirect guard) {
  return Route{QString::fromLatin1(pattern), QString::fromLatin1(name), std::move(arguments), std::move(guard), true};
}

RouteArguments fromPath(const char *argument, const char *parameter) {
  return [argument, parameter](const RouterState &state) {
    return QVariantMap{{QString::fromLatin1(argument), state.pathParameter(QString::fromLatin1(parameter))}};
  };
}

RouteArguments fromQuery(std::initializer_list<std::pair<const char *, const char *>> pairs) {
  std::vector<std::pair<const char *, const char *>> list(pairs);
  return [list](const RouterState &state) {
    QVariantMap arguments;
    for (const auto &[argument, parameter] : list) {
      if (const auto value = state.queryParameter(QString::fromLatin1(parameter))) {
        arguments.insert(QString::fromLatin1(argument), *value);
      }
    }
    return arguments;
  };
}

RouteArguments noId() {
  return [](const RouterState &) { return QVariantMap{{QStringLiteral("id"), QVariant()}}; };
}

RouteArguments fixed(const char *argument, const char *value) {
  return [argument, value](const RouterState &) {
    return QVariantMap{{QString::fromLatin1(argument), QString::fromLatin1(value)}};
  };
}

void append(std::vector<Route> &routes, std::vector<Route> more) {
  for (Route &route : more) routes.push_back(std::move(route));
}

}  // namespace tavro::route_builders
