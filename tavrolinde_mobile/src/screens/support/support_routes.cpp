/*
 * Adds the ticket list, the new-ticket form, a single ticket and the help centre to the caller's
 * route list. Each entry pairs a path and a name with a function that creates the screen under the
 * given parent and passes it the container and the router. Only the single ticket reads the route
 * state, for its id.
 */
#include "tavrolinde_mobile/src/screens/support/support_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/support/help_screen_p.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/support/support_tickets_screen_p.h"

namespace tavro {

void attachSupportRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/support", "support"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupportTicketsScreen(container, &router, parent);
               }),
      withPage(page("/home/support/new", "support-new"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupportTicketNewScreen(container, &router, parent);
               }),
      withPage(page("/home/support/:ticketId", "support-detail", fromPath("ticketId", "ticketId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The key has to match the name in the ":ticketId" pattern and in fromPath; for
                 // "/home/support/42" the screen receives "42".
                 return new SupportTicketDetailScreen(container, &router, state.pathParameter(QStringLiteral("ticketId")), parent);
               }),
      withPage(page("/home/help", "help"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new HelpScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
