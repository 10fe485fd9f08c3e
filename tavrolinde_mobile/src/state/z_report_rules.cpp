#include "tavrolinde_mobile/src/state/z_report_rules.h"

namespace tavro {

qint64 zReportExpectedCash(const ZReportSummary &report) {
  if (report.drawerCashMinor) return *report.drawerCashMinor;
  for (const ZReportPaymentRow &row : report.paymentBreakdown) {
    if (row.provider == QLatin1String("cash")) return row.totalMinor;
  }
  return 0;
}

QString zReportPaymentLabel(const QString &provider, bool bn) {
  if (provider == QLatin1String("cash")) return bn ? QStringLiteral("নগদ") : QStringLiteral("Cash");
  if (provider == QLatin1String("bkash")) return QStringLiteral("bKash");
  if (provider == QLatin1String("nagad")) return QStringLiteral("Nagad");
  if (provider == QLatin1String("card")) return bn ? QStringLiteral("কার্ড") : QStringLiteral("Card");
  if (provider == QLatin1String("on_account")) return bn ? QStringLiteral("খাতে") : QStringLiteral("On account");
  return provider;
}

}  // namespace tavro
