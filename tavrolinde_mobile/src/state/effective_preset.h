// The theme preset in force: the one stored in the preferences, else the default of the business type of
// the active workspace (of the build's vertical while no workspace is active).
#pragma once

#include "tavrolinde_mobile/src/net/business_vertical.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

namespace tavro {

// "super-fresh" for a supermarket, "gadget-emerald" for a gadget shop, "zephorn-drive" for motors,
// "emerald-trust" for every other type.
QString presetSlugForVertical(BusinessVertical vertical);

// The vertical this program was built for; it decides the preset while no workspace is active.
inline const Provider<BusinessVertical> buildVerticalProvider{QStringLiteral("buildVerticalProvider"),
                                                              [](Ref &) { return BusinessVertical::virarozi; }};

QString effectivePresetSlug(const QString &storedSlug, bool workspaceActive, BusinessVertical workspaceVertical,
                            BusinessVertical buildVertical);

// Rebuilt when the stored preset, the active workspace or its business type changes. Read it with
// presetBySlug.
inline const Provider<QString> effectivePresetSlugProvider{
    QStringLiteral("effectivePresetSlugProvider"), [](Ref &ref) {
      const QString stored = ref.watch(preferencesProvider.select([](const Preferences &p) { return p.presetSlug; }));
      const bool active = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider)).has_value();
      return effectivePresetSlug(stored, active, ref.watch(businessTypeProvider), ref.watch(buildVerticalProvider));
    }};

}  // namespace tavro
