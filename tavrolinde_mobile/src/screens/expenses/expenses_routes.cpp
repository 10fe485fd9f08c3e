/*
 * Registers the expenses page in the route table; its builder makes a new ExpensesScreen from the
 * container, router and parent it is given.
 */
#include "tavrolinde_mobile/src/screens/expenses/expenses_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_screen_p.h"

namespace tavro {

void attachExpenseRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/expenses", "expenses"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ExpensesScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
