/*
 * Keeps the fixed list of region codes, matches free text to it and gives the display label.
 */
#include "tavrolinde_mobile/src/util/gadget_region.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

const QStringList &gadgetRegions() {
  static const QStringList regions = {
      QStringLiteral("USA"), QStringLiteral("JPN"), QStringLiteral("UAE"), QStringLiteral("HK"),
      QStringLiteral("CN"),  QStringLiteral("IN"),  QStringLiteral("UK"),  QStringLiteral("EU"),
      QStringLiteral("SG"),  QStringLiteral("Global"),
  };
  return regions;
}

std::optional<QString> canonicalGadgetRegionOrNull(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  // A blank text becomes empty here and equals no listed region, so it gives nothing, as an absent
  // one does.
  const QString wanted = trimText(*text).toLower();
  for (const QString &region : gadgetRegions()) {
    if (region.toLower() == wanted) return region;
  }
  return std::nullopt;
}

QString gadgetRegionLabel(QStringView region, bool bn) {
  // Matches only the exact listed spelling, so pass a region that canonicalGadgetRegionOrNull has
  // returned.
  if (bn && region == u"Global") return QStringLiteral("গ্লোবাল");
  return region.toString();
}

}  // namespace tavro
