// One past sale over the sales list: number, time and state, lines, totals and refunds, payments, and what
// can follow (reprint, refund, void). It shows what the list knows at once and fills in lines, payments and
// the receipt actions when the full sale has loaded; a failed load leaves it as while loading.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

enum class SaleDetailAction { refund, voidSale };

// The label and icon of a payment method as the detail shows it.
QString salePaymentLabel(PaymentProvider provider, bool bengali);
QString salePaymentIcon(PaymentProvider provider);

// Shows the sheet (a dialog on a wide window); Refund and Void close it and then push their page with the
// sale. Completes when the sheet has closed.
QCoro::Task<void> openSaleDetailSheet(QWidget *context, ProviderContainer &container, Router *router, Sale sale);

}  // namespace tavro
