/*
 * Starts with nobody seated and, by watching the active workspace's slug, returns to nobody seated
 * when that slug changes.
 */
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

namespace tavro {

const StateProvider<std::optional<PharmacistSession>> pharmacistSessionProvider{
    QStringLiteral("pharmacistSessionProvider"), [](Ref &ref) -> std::optional<PharmacistSession> {
      watchActiveWorkspaceSlug(ref);
      return std::nullopt;
    }};

}  // namespace tavro
