/*
 * Converts a business vertical to its wire text and back, with virarozi as the fallback in both
 * directions.
 */
#include "tavrolinde_mobile/src/net/business_vertical.h"

namespace tavro {

QString businessVerticalWireName(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::virarozi:
      return QStringLiteral("virarozi");
    case BusinessVertical::supermarket:
      return QStringLiteral("supermarket");
    case BusinessVertical::gadget:
      return QStringLiteral("gadget");
    case BusinessVertical::motors:
      return QStringLiteral("motors");
  }
  return QStringLiteral("virarozi");
}

// The match is exact and case-sensitive: "gadget" gives gadget, while "Gadget" gives virarozi. A
// new vertical needs a line here as well as a case above.
BusinessVertical businessVerticalFromWire(const std::optional<QString> &businessType) {
  if (businessType == QLatin1String("supermarket")) return BusinessVertical::supermarket;
  if (businessType == QLatin1String("gadget")) return BusinessVertical::gadget;
  if (businessType == QLatin1String("motors")) return BusinessVertical::motors;
  return BusinessVertical::virarozi;
}

}  // namespace tavro
