#include "tavrolinde_mobile/src/router/router_provider.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

void setAppRouteTable(AppRouteTable table) { FloorHook<AppRouteTable>::set(std::move(table)); }

void pushRouteBreadcrumb(const Router &router) {
  try {
    const QString location = router.location();
    CrashLogSink::instance().setCurrentRoute(location);
    Breadcrumbs::add(QStringLiteral("nav"), location);
  } catch (...) {
    // A breadcrumb never stops a navigation.
  }
}

QString initialLocation(const QString &launchRoute) {
  if (launchRoute.isEmpty() || launchRoute == QLatin1String("/")) return QStringLiteral("/launcher");
  return launchRoute;
}

const Provider<std::shared_ptr<Router>> routerProvider{
    QStringLiteral("routerProvider"), [](Ref &ref) {
      const AppRouteTable &table = FloorHook<AppRouteTable>::wired("routerProvider: no route table wired (wireFloors)");
      ProviderContainer &container = ref.container();
      auto router = std::make_shared<Router>(container, table.build(), table.globalRedirect);
      Router *raw = router.get();
      QObject::connect(raw, &Router::changed, raw, [raw] { pushRouteBreadcrumb(*raw); });
      pushRouteBreadcrumb(*raw);
      // Signed out, expired or failed: the shop's pages close at once, unsaved edits or not.
      auto leaving = std::make_shared<ProviderSubscription>(
          container.listen(authNotifierProvider, [raw](const std::optional<AuthState> &previous, const AuthState &next) {
            if (!previous || !std::holds_alternative<Authenticated>(*previous) || std::holds_alternative<Authenticated>(next)) return;
            if (pathIsUnder(raw->current() ? raw->current()->state.path() : QString(), QStringLiteral("/home"))) {
              raw->goWithoutAsking(QStringLiteral("/launcher"));
            }
          }));
      ref.onDispose([leaving] { leaving->close(); });
      return router;
    }};

}  // namespace tavro
