// The pharmacist on duty at the till, or none. Sign-in seats the signed-in pharmacist; sign-out clears it.
#pragma once

#include "tavrolinde_mobile/src/pos/pharmacist_session.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <optional>

namespace tavro {

// None at start, and again whenever another workspace (or none) becomes active: a pharmacist of one shop
// never stays seated at another's till.
extern const StateProvider<std::optional<PharmacistSession>> pharmacistSessionProvider;

}  // namespace tavro
