/*
 * Adds four pages under "/home/doctors" to the caller's route table, each under the same guard and
 * each built by a small factory that creates the widget with the router and the given parent. A
 * new doctor and an existing one share a form, told apart by the optional id.
 */
#include "tavrolinde_mobile/src/screens/doctors/doctors_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_form_screen_p.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_sales_report_screen_p.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen_p.h"

namespace tavro {

void attachDoctorRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  // The fixed paths "new" and "report" stand before ":id", whose pattern their last segment would
  // also fit. Keep that order when adding a path, or "report" could be taken for a doctor's id.
  append(routes, {
      withPage(page("/home/doctors", "doctors", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorsScreen(container, &router, parent);
               }),
      withPage(page("/home/doctors/new", "doctor-new", noId(), virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // No id makes this the form for a new doctor.
                 return new DoctorFormScreen(container, &router, std::nullopt, parent);
               }),
      withPage(page("/home/doctors/report", "doctor-sales-report", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorSalesReportScreen(container, &router, parent);
               }),
      withPage(page("/home/doctors/:id", "doctor-detail", fromPath("id", "id"), virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorFormScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
  });
}

}  // namespace tavro
