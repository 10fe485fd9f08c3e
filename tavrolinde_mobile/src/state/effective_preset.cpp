/*
 * Picks the theme preset slug by falling through stored slug, active workspace and build vertical.
 * The provider gathers these inputs and leaves the choice to the text form of effectivePresetSlug.
 */
#include "tavrolinde_mobile/src/state/effective_preset.h"

#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/workspaces.h"

namespace tavro {

QString presetSlugForVertical(BusinessVertical vertical) { return defaultPresetSlugFor(vertical); }

QString effectivePresetSlug(const QString &storedSlug, const std::optional<QString> &activeBusinessType,
                            BusinessVertical buildVertical) {
  if (!storedSlug.isEmpty()) return storedSlug;
  // The build's vertical is turned into its wire name so that both sources pass through the same
  // parsing below.
  const QString businessType = activeBusinessType ? *activeBusinessType : businessVerticalWireName(buildVertical);
  return presetSlugForVertical(businessVerticalFromWire(businessType));
}

QString effectivePresetSlug(const QString &storedSlug, bool workspaceActive, BusinessVertical workspaceVertical,
                            BusinessVertical buildVertical) {
  if (!storedSlug.isEmpty()) return storedSlug;
  return presetSlugForVertical(workspaceActive ? workspaceVertical : buildVertical);
}

const Provider<QString> effectivePresetSlugProvider{
    QStringLiteral("effectivePresetSlugProvider"), [](Ref &ref) {
      // Selecting the slug alone keeps other preference changes from rebuilding this provider.
      const QString stored = ref.watch(preferencesProvider.select([](const Preferences &p) { return p.presetSlug; }));
      if (!stored.isEmpty()) return stored;
      // Asking the notifier for the active workspace does not subscribe to it; this watch is what
      // causes the rebuild.
      ref.watch(workspacesProvider);
      const std::optional<Workspace> active = ref.notifier(workspacesProvider).active();
      const std::optional<QString> businessType =
          active ? std::optional<QString>(active->businessType) : std::nullopt;
      return effectivePresetSlug(stored, businessType, ref.watch(flavorVerticalProvider));
    }};

}  // namespace tavro
