/*
 * Appends the two routes, each pairing a path and name with its page function; the list route also
 * gets a function that derives its arguments from the router state.
 */
#include "tavrolinde_mobile/src/screens/more/more_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/more/more_pages.h"

namespace tavro {

void attachMoreRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteArguments moreList = [](const RouterState &state) {
    QVariantMap query;
    // One value per key: a later duplicate replaces the earlier one.
    for (const auto &[key, value] : state.queryItems()) query.insert(key, value);
    return QVariantMap{{QStringLiteral("listId"), state.pathParameter(QStringLiteral("listId"))},
                       {QStringLiteral("query"), query}};
  };
  append(routes, {
      withPage(page("/home/more", "more"), morePage),
      withPage(page("/home/more/:listId", "more-list", moreList), moreListPage),
  });
}

}  // namespace tavro
