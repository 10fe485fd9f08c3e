/*
 * Turns the active workspace's business type text into a BusinessVertical and derives names, flags
 * and the privacy address from it. The text comes through a hook filled by
 * setActiveBusinessTypeSource, which has to happen before a provider that depends on it is
 * evaluated. businessTypeProvider maps the text to a vertical, and the flag, brand and privacy
 * providers watch that one result. The plain functions take their strings from a constant table
 * indexed by the vertical. The window title provider reads the hook itself, because it must tell
 * "no workspace" from a virarozi one.
 */
#include "tavrolinde_mobile/src/util/vertical.h"

#include "tavrolinde_mobile/src/util/floor_hook.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <utility>

namespace tavro {

namespace vertical_detail {

// Readers convert these texts with fromLatin1, so a character outside Latin-1 would come out
// garbled.
struct VerticalRow {
  const char *wire;
  const char *brand;
  const char *preset;
  // One mail domain per brand; the privacy address is "privacy@" there.
  const char *mailDomain;
};

// Indexed by BusinessVertical.
constexpr VerticalRow kVerticalRows[] = {
    {"virarozi", "Tavrolinde", "emerald-trust", "tavrolinde.com.bd"},
    {"supermarket", "Holvastrine", "super-fresh", "holvastrine.com.bd"},
    {"gadget", "Brindexa", "gadget-emerald", "brindexa.com.bd"},
    {"motors", "Zephorn", "zephorn-drive", "zephorn.com.bd"},
};

// The enumerator's value is the row number, so the rows and the enumerators must keep the same
// order: gadget is 2 and gives the third row. A value outside the table, a negative one included
// since it wraps to a huge index, gives row 0 instead of reading past the end.
const VerticalRow &rowOf(BusinessVertical vertical) {
  const auto index = static_cast<std::size_t>(vertical);
  return kVerticalRows[index < std::size(kVerticalRows) ? index : 0];
}

// The caller's own `ref` is handed on to the source; without it the asking provider would not
// depend on what the source watches.
std::optional<QString> activeBusinessType(Ref &ref) {
  return FloorHook<ActiveBusinessTypeSource>::wired(
      "businessTypeProvider: no business type source wired (wireFloors)")(ref);
}

}  // namespace vertical_detail

void setActiveBusinessTypeSource(ActiveBusinessTypeSource source) {
  FloorHook<ActiveBusinessTypeSource>::set(std::move(source));
}

QString businessVerticalWireName(BusinessVertical vertical) {
  return QString::fromLatin1(vertical_detail::rowOf(vertical).wire);
}

// An absent type equals none of the literals and falls through to the last line, as does a
// differently cased text such as "Gadget". A new vertical needs a line here besides its enumerator
// and table row, or its wire name would read back as virarozi.
BusinessVertical businessVerticalFromWire(const std::optional<QString> &businessType) {
  if (businessType == QLatin1String("supermarket")) return BusinessVertical::supermarket;
  if (businessType == QLatin1String("gadget")) return BusinessVertical::gadget;
  if (businessType == QLatin1String("motors")) return BusinessVertical::motors;
  return BusinessVertical::virarozi;
}

QString businessVerticalText(BusinessVertical vertical) {
  return QStringLiteral("BusinessVertical.") + businessVerticalWireName(vertical);
}

QString brandNameFor(BusinessVertical vertical) { return QString::fromLatin1(vertical_detail::rowOf(vertical).brand); }

QString defaultPresetSlugFor(BusinessVertical vertical) {
  return QString::fromLatin1(vertical_detail::rowOf(vertical).preset);
}

QString privacyEmailFor(BusinessVertical vertical) {
  return QStringLiteral("privacy@") + QString::fromLatin1(vertical_detail::rowOf(vertical).mailDomain);
}

const Provider<BusinessVertical> businessTypeProvider{
    QStringLiteral("businessTypeProvider"),
    [](Ref &ref) { return businessVerticalFromWire(vertical_detail::activeBusinessType(ref)); }};

// The Ref goes unused, so this value does not follow the workspace.
const Provider<BusinessVertical> flavorVerticalProvider{QStringLiteral("flavorVerticalProvider"),
                                                        [](Ref &) { return BusinessVertical::virarozi; }};

const Provider<bool> isNonViraroziProvider{
    QStringLiteral("isNonViraroziProvider"),
    [](Ref &ref) { return ref.watch(businessTypeProvider) != BusinessVertical::virarozi; }};

const Provider<bool> isSupershopProvider{
    QStringLiteral("isSupershopProvider"),
    [](Ref &ref) { return ref.watch(businessTypeProvider) == BusinessVertical::supermarket; }};

const Provider<bool> isGadgetProvider{QStringLiteral("isGadgetProvider"), [](Ref &ref) {
                                        return ref.watch(businessTypeProvider) == BusinessVertical::gadget;
                                      }};

const Provider<bool> isMotorsProvider{QStringLiteral("isMotorsProvider"), [](Ref &ref) {
                                        return ref.watch(businessTypeProvider) == BusinessVertical::motors;
                                      }};

// This flag and showsLineWarrantyProvider divide the four verticals between them without overlap.
// A fifth would be false in both until it is named in one.
const Provider<bool> hasExpiryProvider{QStringLiteral("hasExpiryProvider"), [](Ref &ref) {
                                         const BusinessVertical vertical = ref.watch(businessTypeProvider);
                                         return vertical == BusinessVertical::virarozi ||
                                                vertical == BusinessVertical::supermarket;
                                       }};

const Provider<bool> showsLineWarrantyProvider{
    QStringLiteral("showsLineWarrantyProvider"), [](Ref &ref) {
      const BusinessVertical vertical = ref.watch(businessTypeProvider);
      return vertical == BusinessVertical::gadget || vertical == BusinessVertical::motors;
    }};

const Provider<QString> brandNameProvider{QStringLiteral("brandNameProvider"),
                                          [](Ref &ref) { return brandNameFor(ref.watch(businessTypeProvider)); }};

const Provider<QString> desktopWindowTitleProvider{
    QStringLiteral("desktopWindowTitleProvider"), [](Ref &ref) {
      // The raw text is needed here: businessTypeProvider has already folded "none" into virarozi
      // and could not show when the build's brand applies.
      const std::optional<QString> businessType = vertical_detail::activeBusinessType(ref);
      if (!businessType) return brandNameFor(ref.watch(flavorVerticalProvider));
      // An unknown type still counts as an active workspace, so it takes the virarozi brand and
      // not the build's.
      return brandNameFor(businessVerticalFromWire(businessType));
    }};

const Provider<QString> privacyEmailProvider{
    QStringLiteral("privacyEmailProvider"), [](Ref &ref) { return privacyEmailFor(ref.watch(businessTypeProvider)); }};

QString desktopWindowTitleFor(BusinessVertical buildVertical, const std::optional<QString> &routePath,
                              const QString &title) {
  if (routePath && routePath->startsWith(QLatin1String("/launcher"))) return brandNameFor(buildVertical);
  return title;
}

// A name of spaces alone trims to nothing and gives the brand. The brand name is returned as
// passed, untrimmed.
QString businessNameOrBrand(const std::optional<QString> &businessName, const QString &brandName) {
  if (businessName) {
    const QString trimmed = trimText(*businessName);
    if (!trimmed.isEmpty()) return trimmed;
  }
  return brandName;
}

}  // namespace tavro
