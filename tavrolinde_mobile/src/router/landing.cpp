/*
 * Picks a user's landing page from an ordered table and builds the guards that send refused
 * navigation there. landingRouteProvider feeds the table walk with the current user's rights and
 * the kind of shop; each guard compares one flag with the value that opens its page and otherwise
 * reads that provider.
 */
#include "tavrolinde_mobile/src/router/landing.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"

namespace tavro {

namespace landing_detail {

struct LandingCandidate {
  const char *path;
  const char *permission;  // nullptr: needs none
  bool viraroziOnly;
};

// Order is priority. With "prescriptions.view" alone, a pharmacy user lands on "/home/rx" and a
// user of another shop on "/home/more".
constexpr LandingCandidate kCandidates[] = {
    {"/home/today", "sales.view", false},
    {"/home/pos", "pos.operate", false},
    {"/home/inventory", "inventory.view", false},
    {"/home/rx", "prescriptions.view", true},
    {"/home/more", nullptr, false},
};

// A guard that lets the page open while `allows` holds for the active workspace.
RouteRedirect verticalGuard(const Provider<bool> &flag, bool opensWhen) {
  // The flag is captured by reference, so the provider must outlive the guard; it is first read
  // when a navigation is resolved.
  return [&flag, opensWhen](const RouterState &, ProviderContainer &container) -> std::optional<QString> {
    if (container.read(flag) == opensWhen) return std::nullopt;
    return container.read(landingRouteProvider);
  };
}

}  // namespace landing_detail

QString landingRoute(const std::function<bool(const QString &permission)> &canSee, bool viraroziAllowed) {
  for (const auto &candidate : landing_detail::kCandidates) {
    if (candidate.viraroziOnly && !viraroziAllowed) continue;
    if (candidate.permission == nullptr || canSee(QString::fromLatin1(candidate.permission))) {
      return QString::fromLatin1(candidate.path);
    }
  }
  // Not reached while the table ends with a row that needs no permission and is open to every
  // shop.
  return QStringLiteral("/home/more");
}

const Provider<QString> landingRouteProvider{QStringLiteral("landingRouteProvider"), [](Ref &ref) {
                                               const std::optional<AuthUser> user = ref.watch(currentUserProvider);
                                               const bool pharmacy = !ref.watch(isNonViraroziProvider);
                                               return landingRoute(
                                                   [&user](const QString &permission) {
                                                     return user && user->canSee(permission);
                                                   },
                                                   pharmacy);
                                             }};

const RouteRedirect gadgetOnlyGuard = landing_detail::verticalGuard(isGadgetProvider, true);
// This flag is a negative one, so the page opens when it is false.
const RouteRedirect viraroziOnlyGuard = landing_detail::verticalGuard(isNonViraroziProvider, false);
const RouteRedirect motorsOnlyGuard = landing_detail::verticalGuard(isMotorsProvider, true);
const RouteRedirect expiryOnlyGuard = landing_detail::verticalGuard(hasExpiryProvider, true);

}  // namespace tavro
