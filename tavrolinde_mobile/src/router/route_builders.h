// The pieces each feature builds its routes from: a shell route by pattern and name with the arguments its
// page reads and its guard, the page it opens, and the usual ways a page's arguments come from the location.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace tavro::route_builders {

// A route inside the shell; without a page it shows the placeholder view.
Route page(const char *pattern, const char *name, RouteArguments arguments = {}, RouteRedirect guard = {});
Route withPage(Route route, RoutePage page);

// The text of a path parameter as the argument, empty when missing.
RouteArguments fromPath(const char *argument, const char *parameter);
// Query parameters by argument name, each pair {argument, parameter}; an absent parameter is absent from the
// arguments.
RouteArguments fromQuery(std::initializer_list<std::pair<const char *, const char *>> pairs);
// {"id": null}: the form of a new record, on the page that also edits one.
RouteArguments noId();
// One argument of a fixed value.
RouteArguments fixed(const char *argument, const char *value);

// Puts the routes at the end of the table, in their order.
void append(std::vector<Route> &routes, std::vector<Route> more);

}  // namespace tavro::route_builders
