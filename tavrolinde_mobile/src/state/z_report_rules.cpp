/*
 * Works out the drawer figures and payment names from a report without changing it. The count is
 * compared with the result of zReportExpectedCash, so a variance is measured against the same
 * expected cash that other callers show. Signs are given as data beside the amounts, which are
 * left as the report holds them.
 */
#include "tavrolinde_mobile/src/state/z_report_rules.h"

namespace tavro {

qint64 zReportExpectedCash(const ZReportSummary &report) {
  // The server's total is taken as it is; the parts are not added up to check it.
  if (report.cashDrawer) return report.cashDrawer->expectedCashMinor;
  if (report.drawerCashMinor) return *report.drawerCashMinor;
  for (const ZReportPaymentRow &row : report.paymentBreakdown) {
    // The first match ends the search, so a second "cash" row would not be added.
    if (row.provider == QLatin1String("cash")) return row.totalMinor;
  }
  return 0;
}

QList<ZReportDrawerPart> zReportDrawerParts(const ZReportSummary &report) {
  // Also empty when the report has only the single drawerCashMinor figure, which has no parts to
  // show.
  if (!report.cashDrawer) return {};
  const ZReportCashDrawer &d = *report.cashDrawer;
  return {
      {QStringLiteral("opening"), QStringLiteral("Opening float"), QStringLiteral("প্রারম্ভিক ফ্লোট"), 0, d.openingFloatMinor},
      {QStringLiteral("cash_sales"), QStringLiteral("Cash sales"), QStringLiteral("নগদ বিক্রয়"), 1, d.cashSalesMinor},
      {QStringLiteral("refunds"), QStringLiteral("Cash refunds"), QStringLiteral("নগদ ফেরত"), -1, d.cashRefundsMinor},
      {QStringLiteral("dues"), QStringLiteral("Dues collected in cash"), QStringLiteral("নগদে বাকি আদায়"), 1, d.cashDuesMinor},
      {QStringLiteral("receipts"), QStringLiteral("Cash receipts"), QStringLiteral("নগদ রসিদ"), 1, d.cashReceiptsMinor},
      {QStringLiteral("drops"), QStringLiteral("Cash drops"), QStringLiteral("বের করা ক্যাশ"), -1, d.cashDropMinor},
      {QStringLiteral("paid_out"), QStringLiteral("Paid out"), QStringLiteral("নগদ খরচ"), -1, d.paidOutMinor},
  };
}

std::optional<ZReportDrawerCount> zReportDrawerCount(const ZReportSummary &report, const std::optional<ZReportCashAdjustment> &adjustment) {
  const qint64 expected = zReportExpectedCash(report);
  // An entered count wins over the shifts. Counted 9500 against expected 10000 gives -500, a
  // shortage; a positive variance is a surplus.
  if (adjustment) return ZReportDrawerCount{adjustment->countedCashMinor, adjustment->countedCashMinor - expected};
  // The day's closed shifts were counted at close: that count stands until one is entered here.
  if (report.shiftReconciliation.shiftCount > 0) {
    // The variance is worked out afresh against the day's expected cash; the shifts' own
    // totalVarianceMinor is not used.
    const qint64 counted = report.shiftReconciliation.totalCountedCashMinor;
    return ZReportDrawerCount{counted, counted - expected};
  }
  return std::nullopt;
}

QString zReportPaymentLabel(const QString &provider, bool bn) {
  if (provider == QLatin1String("cash")) return bn ? QStringLiteral("নগদ") : QStringLiteral("Cash");
  // bKash and Nagad read the same in both languages, so bn is not consulted.
  if (provider == QLatin1String("bkash")) return QStringLiteral("bKash");
  if (provider == QLatin1String("nagad")) return QStringLiteral("Nagad");
  if (provider == QLatin1String("card")) return bn ? QStringLiteral("কার্ড") : QStringLiteral("Card");
  if (provider == QLatin1String("on_account")) return bn ? QStringLiteral("খাতে") : QStringLiteral("On account");
  return provider;
}

}  // namespace tavro
