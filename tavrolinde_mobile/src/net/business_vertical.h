// The business type of the active workspace, as far as the readers of this folder need it.
//
// This is the least form of the session state's entry: the session state sets businessTypeProvider from the
// active workspace's stored business type (businessVerticalFromWire), and gives virarozi while no workspace
// is active. Its fuller version replaces this one in one place.
#pragma once

#include <QString>
#include <optional>

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

// In this order; each value's wire name is its own name.
enum class BusinessVertical { virarozi, supermarket, gadget, motors };

QString businessVerticalWireName(BusinessVertical vertical);

// "supermarket", "gadget" and "motors" give those verticals; anything else, and none, gives virarozi.
BusinessVertical businessVerticalFromWire(const std::optional<QString> &businessType);

// The active workspace's business vertical; virarozi until the session state sets it.
inline const StateProvider<BusinessVertical> businessTypeProvider{QStringLiteral("businessTypeProvider"),
                                                                  [](Ref &) { return BusinessVertical::virarozi; }};

}  // namespace tavro
