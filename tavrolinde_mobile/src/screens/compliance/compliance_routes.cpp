/*
 * Adds the six compliance pages to the router's table, each behind the same redirect and each
 * building its screen only when its route opens. Path values reach a page in two ways: as the
 * named arguments of its route, and read again from the router state by the builder that makes the
 * widget. The audit address goes through auditTabFor on both paths, so a route's argument and the
 * tab its screen opens on cannot differ.
 */
#include "tavrolinde_mobile/src/screens/compliance/compliance_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/compliance/audit_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen_p.h"
#include "tavrolinde_mobile/src/screens/compliance/license_docs_screen_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

namespace tavro {

namespace compliance_routes_detail {

// The audit tab a path segment names; the MRP audit for any other.
QString auditTabFor(const QString &segment) {
  // Turns the address form into the argument form that complianceAuditTabFrom reads:
  // "license-grade" becomes "licenseGrade", while the other two words are the same in both forms.
  if (segment == QLatin1String("expired")) return QStringLiteral("expired");
  if (segment == QLatin1String("license-grade")) return QStringLiteral("licenseGrade");
  if (segment == QLatin1String("antibiotic")) return QStringLiteral("antibiotic");
  return QStringLiteral("mrp");
}

}  // namespace compliance_routes_detail

// Appends to the caller's list and leaves the entries already there alone. The builders pass the
// container by reference and make each screen a child of the given parent, which then owns it.
void attachComplianceRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  using compliance_routes_detail::auditTabFor;
  // For "/home/compliance/audit/license-grade" this yields {tab: "licenseGrade"}.
  const RouteArguments auditTab = [](const RouterState &state) {
    return QVariantMap{{QStringLiteral("tab"), auditTabFor(state.pathParameter(QStringLiteral("tab")))}};
  };
  append(routes, {
      withPage(page("/home/compliance", "compliance", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ComplianceScreen(container, &router, parent);
               }),
      withPage(page("/home/compliance/audit/:tab", "compliance-audit", auditTab, virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The segment is converted before complianceAuditTabFrom sees it: the raw
                 // "license-grade" is not one of that function's words and would open the MRP tab.
                 return new ComplianceAuditScreen(
                     container, &router, complianceAuditTabFrom(auditTabFor(state.pathParameter(QStringLiteral("tab")))), parent);
               }),
      withPage(page("/home/compliance/licenses", "license-docs", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new LicenseDocsScreen(container, &router, parent);
               }),
      withPage(page("/home/compliance/licenses/new", "license-doc-new", noId(), virarozi),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("New licence document"), QStringLiteral("নতুন লাইসেন্স ডকুমেন্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // No id means a blank form; the edit route below passes the
                                     // path's id to the same class. The word "new" also fits the
                                     // ":id" pattern, so a router that takes the first match needs
                                     // this entry ahead of that one.
                                     return new LicenseDocFormScreen(container, &router, std::nullopt, parent);
                                   })),
      withPage(page("/home/compliance/licenses/:id", "license-doc-detail", fromPath("id", "id"), virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new LicenseDocDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/compliance/licenses/:id/edit", "license-doc-edit", fromPath("id", "id"), virarozi),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("Edit licence document"), QStringLiteral("লাইসেন্স ডকুমেন্ট সম্পাদনা"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new LicenseDocFormScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
  });
}

}  // namespace tavro
