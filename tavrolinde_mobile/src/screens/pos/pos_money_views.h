// Puts the money side of a sale into the sell screen: the cart totals and the cart footer in their slots,
// and the discount dialog behind a cart line's total. Slots and openers already set are left as they are.
#pragma once

namespace tavro {

void installPosMoneyViews();

}  // namespace tavro
