// The last leg of a sale: the pay bar at the bottom of the sell screen, and the checkout it runs from its
// button or the pay key. Checkout passes the branch, shift and drug-law gates, takes the payments on the
// payment sheet, stores the sale with its lines, tenders and stock movements in one transaction, leaves a
// clean till at once, asks the sync to push the sale and, when nothing older was waiting, waits at most 4
// seconds for the server's number, then offers the receipt.
#pragma once

#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

// Bumped by the pay key; each change is one pay request.
inline const StateProvider<int> posPayHotkeyRequestProvider{QStringLiteral("posPayHotkeyRequestProvider"),
                                                            [](Ref &) { return 0; }};

// The sheets the counter opens for a sale; the application installs them.
struct PosSaleSheets {
  std::function<QCoro::Task<std::optional<PosPaymentResult>>(QWidget *, ProviderContainer &)> payment;
  std::function<QCoro::Task<std::optional<PosCustomerAttachResult>>(QWidget *, ProviderContainer &)> customer;
  std::function<QCoro::Task<std::optional<PosDiscountDialogResult>>(QWidget *, ProviderContainer &)> discount;
};
PosSaleSheets &posSaleSheets();

// "line_<i>" for every line with an override reason; "discount" with the discount's wire form when given.
Json buildSaleAuditEntries(const Cart &cart, const std::optional<CartDiscount> &discount);

QCoro::Task<void> showSaleNotSavedDialog(QWidget *context);

}  // namespace tavro
