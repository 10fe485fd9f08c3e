// The business vertical: which of the four kinds of shop the program serves now, and the flags, names and
// defaults derived from it.
//
// Two sources exist. The workspace vertical (businessTypeProvider) is the business type of the active
// workspace, pharmacy while none is active. The build vertical (flavorVerticalProvider) is fixed when the
// program is built (pharmacy here); it speaks where no workspace is involved yet: the launcher, the sign-in
// pages, the landing page, the window title on the launcher, the theme before a workspace is active.
//
// Nothing here is written to: everything follows the saved workspaces (a change of the list, of the active
// slug or of the active workspace's business type).
//
// Rules, clients and repositories name the vertical here. Only the saved workspaces know the active
// workspace's business type: their floor hands its source here once at start (the composition root,
// wireFloors()); reading businessTypeProvider before then is a programming fault.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavro {

// In this order; each value's wire name is its own name.
enum class BusinessVertical { virarozi, supermarket, gadget, motors };

// "virarozi", "supermarket", "gadget", "motors".
QString businessVerticalWireName(BusinessVertical vertical);
// "supermarket", "gadget" and "motors" give those verticals; anything else, and none, gives virarozi.
BusinessVertical businessVerticalFromWire(const std::optional<QString> &businessType);
// "BusinessVertical." followed by the value's name.
QString businessVerticalText(BusinessVertical vertical);
// "Tavrolinde", "Holvastrine", "Brindexa", "Zephorn".
QString brandNameFor(BusinessVertical vertical);
// "emerald-trust", "super-fresh", "gadget-emerald", "zephorn-drive".
QString defaultPresetSlugFor(BusinessVertical vertical);
// "privacy@" at the brand's mail domain.
QString privacyEmailFor(BusinessVertical vertical);

// The active workspace's vertical; virarozi with no active workspace (not the build vertical).
extern const Provider<BusinessVertical> businessTypeProvider;
// The active workspace's business type text, none without an active workspace, read within the evaluation
// of the provider that asks (what it watches, that provider depends on).
using ActiveBusinessTypeSource = std::function<std::optional<QString>(Ref &ref)>;
void setActiveBusinessTypeSource(ActiveBusinessTypeSource source);
// The vertical this program was built for: virarozi.
extern const Provider<BusinessVertical> flavorVerticalProvider;

// Every vertical but pharmacy: pharmacy-only screens, commands and fields are hidden.
extern const Provider<bool> isNonViraroziProvider;
extern const Provider<bool> isSupershopProvider;
extern const Provider<bool> isGadgetProvider;
extern const Provider<bool> isMotorsProvider;
// Pharmacy and supermarket: batches, receipts and counts carry expiry dates.
extern const Provider<bool> hasExpiryProvider;
// Gadget and motors: sale lines carry warranty terms.
extern const Provider<bool> showsLineWarrantyProvider;

// The product name of businessTypeProvider's vertical (printed documents, the root view, share texts).
extern const Provider<QString> brandNameProvider;
// The product name of the active workspace's vertical; of the build vertical while none is active.
extern const Provider<QString> desktopWindowTitleProvider;
// The privacy contact address of businessTypeProvider's brand.
extern const Provider<QString> privacyEmailProvider;

// The window title: the build's product name on any path below "/launcher", else `title` (also without a
// path).
QString desktopWindowTitleFor(BusinessVertical buildVertical, const std::optional<QString> &routePath,
                              const QString &title);

// The business name without surrounding white space when that leaves something, else the brand name.
QString businessNameOrBrand(const std::optional<QString> &businessName, const QString &brandName);

}  // namespace tavro
