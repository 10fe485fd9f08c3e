// Giving the customer a past sale's receipt again: printing it through the till's print dialog with the
// letterhead of the branch where the sale was made, or sending it by WhatsApp or e-mail with the till's own
// receipt buttons, fed with the past sale.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include <optional>

namespace tavro {

// The letterhead to reprint a sale with: the current one for a sale of this branch, of no branch, or of a
// branch not in the list; for another listed branch its address (when it has one) and licence grade under
// the current business name, tax numbers and header title, without the current branch's footer.
std::optional<BranchContext> resolveOriginatingBranch(const std::optional<BranchContext> &current,
                                                      const std::optional<QString> &saleBranchId,
                                                      const QList<Branch> &branches);

}  // namespace tavro
