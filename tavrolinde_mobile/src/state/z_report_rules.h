// The two readings of a Z report that the card, its CSV and the printed receipt must agree on: the cash the
// drawer should hold, and how a payment method is named.
#pragma once

#include "tavrolinde_mobile/src/net/z_report_client.h"

#include <QString>

namespace tavro {

// The server's drawer figure when it sent one (0 and negative included), else the total of the first
// payment row whose provider is exactly "cash", else 0.
qint64 zReportExpectedCash(const ZReportSummary &report);

// "Cash"/"নগদ", "bKash", "Nagad", "Card"/"কার্ড", "On account"/"খাতে" by exact key; any other key unchanged.
QString zReportPaymentLabel(const QString &provider, bool bn);

}  // namespace tavro
