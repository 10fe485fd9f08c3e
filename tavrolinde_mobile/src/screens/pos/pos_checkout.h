// The last leg of a sale: the pay bar at the bottom of the sell screen, and the checkout it runs from its
// button or the pay key. Checkout passes the branch, shift and drug-law gates, takes the payments on the
// payment sheet, has the sale checkout (state/sale_checkout.h) store the sale and leave a clean till at once
// and, when nothing older was waiting, learn the server's number within 4 seconds, then offers the receipt.
#pragma once

#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

// Bumped by the pay key; each change is one pay request.
inline const StateProvider<int> posPayHotkeyRequestProvider{QStringLiteral("posPayHotkeyRequestProvider"),
                                                            [](Ref &) { return 0; }};

// The sheet the pay bar takes a sale's payments on; the payment sheet unless a container is given another.
using PosPaymentSheet = std::function<QCoro::Task<std::optional<PosPaymentResult>>(QWidget *, ProviderContainer &)>;
inline const StateProvider<PosPaymentSheet> posPaymentSheetProvider{
    QStringLiteral("posPaymentSheetProvider"), [](Ref &) { return PosPaymentSheet(showPosPaymentSheet); }};

// The sheets the counter's keys open; the application installs them.
struct PosSaleSheets {
  std::function<QCoro::Task<std::optional<PosCustomerAttachResult>>(QWidget *, ProviderContainer &)> customer;
  std::function<QCoro::Task<std::optional<PosDiscountDialogResult>>(QWidget *, ProviderContainer &)> discount;
};
PosSaleSheets &posSaleSheets();

QCoro::Task<void> showSaleNotSavedDialog(QWidget *context);

}  // namespace tavro
