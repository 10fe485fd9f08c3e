// The two readings of a Z report that the card, its CSV and the printed receipt must agree on: the cash the
// drawer should hold, and how a payment method is named.
#pragma once

#include "tavrolinde_mobile/src/net/z_report_client.h"
#include "tavrolinde_mobile/src/state/z_report.h"

#include <QList>

#include <QString>

namespace tavro {

// The expected cash of the drawer's parts when the server sent them; else the server's drawer figure when
// it sent one (0 and negative included), else the total of the first payment row whose provider is exactly
// "cash", else 0.
qint64 zReportExpectedCash(const ZReportSummary &report);

// One part of the drawer's expected cash, with the sign it counts with (+1 or −1; 0 for the opening float).
struct ZReportDrawerPart {
  QString key;  // "opening", "cash_sales", "refunds", "dues", "receipts", "drops", "paid_out"
  QString en;
  QString bn;
  int sign = 0;
  qint64 amountMinor = 0;
};

// The parts of the drawer in the order they are reckoned; none when the server sent no "cash_drawer".
QList<ZReportDrawerPart> zReportDrawerParts(const ZReportSummary &report);

// What the drawer was counted at and how far off it is: the count entered for the day on this device, else
// the counts of the day's closed shifts; none while neither exists.
struct ZReportDrawerCount {
  qint64 countedMinor = 0;
  qint64 varianceMinor = 0;  // counted minus expected
};
std::optional<ZReportDrawerCount> zReportDrawerCount(const ZReportSummary &report, const std::optional<ZReportCashAdjustment> &adjustment);

// "Cash"/"নগদ", "bKash", "Nagad", "Card"/"কার্ড", "On account"/"খাতে" by exact key; any other key unchanged.
QString zReportPaymentLabel(const QString &provider, bool bn);

}  // namespace tavro
