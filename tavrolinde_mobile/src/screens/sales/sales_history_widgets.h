// The pieces of the sales list: the day-range chips, the search field, the summary strip, one row per sale,
// the status badge, the loading placeholder and the list's footer. They hold no state of their own; the
// page builds them from its values and hears back only through their callbacks.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QString>

class QWidget;

namespace tavro {

enum class SalesStatusTone { danger, warning };

// Not voided and at least 1 paisa left on the customer's due account.
bool isPartPaidOnAccount(const Sale &sale);
// The badge of a sale with money left on the customer's account: the whole sale on account, or the part due.
QString onAccountBadgeText(const Sale &sale, bool bengali);
// Total less what was refunded, never below 0.
qint64 saleNetMinor(const Sale &sale);
// "bn_BD" for a Bengali interface, else "en_BD".
QString salesNumberLocale(const QWidget *context);
// The amount as money with the currency symbol in that number locale.
QString salesMoneyText(qint64 minor, const QString &numberLocale);

}  // namespace tavro
