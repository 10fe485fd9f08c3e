// The branch the till works in. Until session code binds the signed-in user's branch (or restores the
// workspace's stored one) it is the demonstration context of the business vertical, whose placeholder branch
// id makes isRealBranch false: stock queries then stay unscoped and nothing is sold in its name.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <optional>

namespace tavro {

// Branch "brn_local_dev", the edition name of the vertical as business name, no BIN or TIN, address
// "Demo Branch · Dhaka", licence grade A.
BranchContext demoBranchContext(BusinessVertical vertical);

// Back to the demonstration context whenever another workspace (or none) becomes active, at the moment the
// active slug changes: one shop never prints or sells under another's branch. While no real branch is bound
// the demonstration context follows the vertical; a bound branch stays when only the vertical changes.
extern const StateProvider<std::optional<BranchContext>> branchContextProvider;

}  // namespace tavro
