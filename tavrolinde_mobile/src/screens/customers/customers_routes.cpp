/*
 * Adds the customer pages to the route table handed in, in two groups that are attached by
 * separate calls. Each entry pairs a path and a route name with a builder that makes the screen
 * from the provider container and the router, under the parent it is given. The pages of a single
 * customer also take the id out of the path, and the new customer page sits behind a permission
 * gate.
 */
#include "tavrolinde_mobile/src/screens/customers/customers_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/customers/customer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_edit_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/due_book_screen_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

namespace tavro {

void attachCustomerRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/customers", "customers"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CustomersScreen(container, &router, parent);
               }),
  });
}

void attachCustomerRecordRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // The fixed paths stand ahead of the ":id" one because they fit its pattern as well: matched in
  // order, "/home/customers/new" would otherwise open the detail page with "new" as the id.
  // Another fixed path belongs above it too.
  append(routes, {
      withPage(page("/home/customers/new", "customer-new"),
               permissionGatedPage(QStringLiteral("customers.manage"), QStringLiteral("New customer"), QStringLiteral("নতুন গ্রাহক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new CustomerNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/customers/due-book", "customer-due-book"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DueBookScreen(container, &router, parent);
               }),
      withPage(page("/home/customers/:id", "customer-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The key has to be the name that follows the colon in the path.
                 return new CustomerDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/customers/:id/edit", "customer-edit", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CustomerEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
  });
}

}  // namespace tavro
