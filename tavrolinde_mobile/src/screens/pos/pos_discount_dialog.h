// The discount dialog: a percentage or a fixed amount on the whole cart or on one line, typed or from the
// shop's quick presets. It measures what the discount takes of the cart and, above the cashier's cap for a
// user who is neither owner nor admin, asks for an approving manager, the manager's PIN and a reason. It
// answers the finished discount with the approval; it changes nothing itself.
#pragma once

#include "tavrolinde_mobile/src/state/cart_discount.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

struct PosDiscountDialogResult {
  CartDiscount discount;
  // Only when a manager's approval was needed: the PIN as typed (trimmed) and the approving manager.
  std::optional<QString> managerPin;
  std::optional<QString> managerUserId;
  bool operator==(const PosDiscountDialogResult &) const = default;
};

// With a line index the dialog starts on that line; without, on the whole cart.
QCoro::Task<std::optional<PosDiscountDialogResult>> showPosDiscountDialog(
    QWidget *context, ProviderContainer &container, std::optional<qsizetype> lineIndex = std::nullopt);

// What every caller does with an answer: put the discount in force and keep the approval for the checkout
// (or forget an earlier one when this discount needed none).
void applyPosDiscountResult(ProviderContainer &container, const PosDiscountDialogResult &result);

}  // namespace tavro
