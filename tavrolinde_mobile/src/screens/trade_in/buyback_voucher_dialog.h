// The payout voucher of a buyback: the dialog that previews the thermal voucher (58 or 80 mm for this dialog
// only) and prints it on the receipt printer or as an A4 page, opened right after a purchase is recorded and
// again from the buyback history, where the voucher is rebuilt from the server's record of the intake (in
// full when its detail loads, else a basic one from the history row).
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Completes when the dialog closes.
QCoro::Task<void> showBuybackVoucherDialog(QWidget *context, ProviderContainer &container, BuybackVoucherData data,
                                           BuybackVoucherShop shop);

// The shop header from the site configuration as loaded now: business name (else the brand), and BIN, TIN
// only when the shop may print them, and the address.
BuybackVoucherShop buybackVoucherShopFromSite(ProviderContainer &container);

// The voucher of a history row from the intake's detail, the row filling what the detail lacks.
BuybackVoucherData fullPayoutVoucherData(const TradeInIntakeDetail &detail, const TradeInListItem &row,
                                         const std::optional<QString> &branchName, bool bengali);
// The basic voucher from the history row alone.
BuybackVoucherData minimalPayoutVoucherData(const TradeInListItem &row, const std::optional<QString> &branchName, bool bengali);

// Rebuilds the row's voucher and opens the dialog. `loaded` runs once, when the content is ready or its
// load failed, just before the dialog opens. Without an intake id nothing is fetched.
QCoro::Task<void> reprintPayoutVoucher(QWidget *context, ProviderContainer &container, std::optional<QString> branchName,
                                       TradeInListItem row, std::function<void()> loaded);

}  // namespace tavro
