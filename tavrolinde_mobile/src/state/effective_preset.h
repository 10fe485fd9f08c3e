// The theme preset in force: the one stored in the preferences, else the default of the business type of
// the active workspace (of the build's vertical while no workspace is active).
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// "super-fresh" for a supermarket, "gadget-emerald" for a gadget shop, "zephorn-drive" for motors,
// "emerald-trust" for every other type.
QString presetSlugForVertical(BusinessVertical vertical);

// A non-empty stored slug wins, even one of another vertical's family; otherwise the preset of the active
// workspace's business type text (none: no workspace is active, and the build vertical decides).
QString effectivePresetSlug(const QString &storedSlug, const std::optional<QString> &activeBusinessType,
                            BusinessVertical buildVertical);

// The older form: whether a workspace is active and its vertical.
QString effectivePresetSlug(const QString &storedSlug, bool workspaceActive, BusinessVertical workspaceVertical,
                            BusinessVertical buildVertical);

// Rebuilt when the stored preset, the saved workspaces or the active workspace change. Read it with
// presetBySlug.
extern const Provider<QString> effectivePresetSlugProvider;

}  // namespace tavro
