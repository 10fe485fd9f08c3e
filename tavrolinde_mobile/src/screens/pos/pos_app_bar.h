// The sell screen's app bar: where the till is (the "POS" badge, the product name and the branch), who is
// on duty as pharmacist (pharmacy only), how many offline changes still wait, and the screen's help. Owners
// and administrators of a workspace with two or more branches move the till to another branch from the
// branch chip; never while a sale is in the till, since its lines hold the stock of the branch they were
// rung up in.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The branch context after moving to `branch`: the business name, BIN, TIN and receipt header stay; the
// branch's address when it has one, else the old address; the branch's grade; no receipt footer until the
// session binds the branch again.
BranchContext branchContextForSwitch(const std::optional<BranchContext> &current, const Branch &branch);

// True while the till holds cart lines or payments.
bool posTillHoldsSale(ProviderContainer &container);

// Moves the till to `branch` and asks for a forced catalog pull. While the till holds a sale nothing
// changes: the refusal is shown over `context` and the answer is false.
bool switchPosBranch(QWidget *context, ProviderContainer &container, const Branch &branch);

}  // namespace tavro
