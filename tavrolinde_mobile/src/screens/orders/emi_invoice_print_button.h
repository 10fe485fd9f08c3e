// "Print EMI invoice (A4)" at the foot of an order's instalment plan: the order's figures and the shop's
// header drawn as an A4 PDF and handed to the print dialog. One print at a time; the figures are taken
// from the order on every press.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"
#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

// Hands PDF bytes to the print dialog under a job name; true when they were printed. The print dialog of
// the media dialogs by default.
using PdfPrintJob = std::function<QCoro::Task<bool>(QByteArray pdf, QString jobName)>;
extern const Provider<PdfPrintJob> emiInvoicePrintProvider;

// The invoice's content from the order; none without a plan.
std::optional<EmiInvoiceData> emiInvoiceDataOf(const OrderDetail &order);
// The shop's header: the business name (else `brand`), and the BIN, TIN and address when the shop may claim
// a tax invoice; the name alone without a configuration.
EmiInvoiceShop emiInvoiceShopOf(const std::optional<SiteConfig> &config, const QString &brand);

}  // namespace tavro
