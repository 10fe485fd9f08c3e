// The branch the till works in. Until session code binds the signed-in user's branch (or restores the
// workspace's stored one) it is the demonstration context of the business vertical, whose placeholder branch
// id makes isRealBranch false: stock queries then stay unscoped and nothing is sold in its name.
#pragma once

#include "tavrolinde_mobile/src/state/vertical.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <optional>

namespace tavro {

// Branch "brn_local_dev", the edition name of the vertical as business name, no BIN or TIN, address
// "Demo Branch · Dhaka", licence grade A.
BranchContext demoBranchContext(BusinessVertical vertical);

// Rebuilt (back to the demonstration context) when the business vertical changes.
inline const StateProvider<std::optional<BranchContext>> branchContextProvider{
    QStringLiteral("branchContextProvider"),
    [](Ref &ref) -> std::optional<BranchContext> { return demoBranchContext(ref.watch(businessTypeProvider)); }};

}  // namespace tavro
