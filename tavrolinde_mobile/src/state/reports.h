// The summary the reports home opens with, for today, the last seven days or this month: the sales total
// and count, the average ticket, the five best sellers and the share of each main payment method.
//
// Its windows are UTC calendar days (not the Dhaka business days of ReportRange): a window ends at the
// next UTC midnight. Three reads start together: the window's completed sales (paged, at most 10 pages of
// 200, and added up here), the top sellers and the cash position. The sales decide: any page that fails
// fails the summary, so a total never covers part of the window without saying so; when the 2,000-sale cap
// stopped the paging while the server had more, `salesCapReached` says the totals are partial. The top
// sellers or the cash position failing only leaves them out. Without a workspace the summary is the sample
// of today's figures scaled to the window, marked `isMock`.
//
// A value of the wrong JSON type in any answer throws WireFieldTypeError: the provider fails with it.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The home labels them "Today", "This week", "This month" and starts on `thisWeek`.
enum class ReportsRange { today, thisWeek, thisMonth };

struct ReportsTopSeller {
  QString brandName;
  QString genericName;
  std::optional<QString> manufacturer;
  qint64 unitsSold = 0;
  qint64 revenuePaisa = 0;
  bool operator==(const ReportsTopSeller &) const = default;
};

struct ReportsPaymentSlice {
  QString method;  // "cash", "bkash", "nagad", "card"
  double share = 0.0;
  bool operator==(const ReportsPaymentSlice &) const = default;
};

struct ReportSummary {
  qint64 totalPaisa = 0;
  qint64 transactionCount = 0;  // 0: the home's empty state
  qint64 avgTicketPaisa = 0;
  std::optional<QString> topSellerName;
  QList<ReportsTopSeller> topSellers;  // at most five
  QList<ReportsPaymentSlice> paymentMix;  // the four slices, or none
  bool isMock = false;
  // The paging stopped at its cap while the server had more sales: the totals cover the first 2,000.
  bool salesCapReached = false;
  bool operator==(const ReportSummary &) const = default;
};

// Unix seconds; `to` exclusive.
struct ReportsWindow {
  qint64 from = 0;
  qint64 to = 0;
  bool operator==(const ReportsWindow &) const = default;
};

// To the next UTC midnight; from today's UTC midnight, six days before it, or day 1 of the UTC month.
ReportsWindow rangeBounds(ReportsRange range, const Clock &clock);

struct SalesWindowTotals {
  qint64 count = 0;
  qint64 totalMinor = 0;
  bool capReached = false;
  bool operator==(const SalesWindowTotals &) const = default;
};

inline constexpr int kSummarySalesPageSize = 200;
inline constexpr int kSummarySalesMaxPages = 10;

// GET "/api/sales" page after page ("from", "to", "limit" 200, "status" "completed", then "cursor"): each
// object counts 1 and adds its numeric "total_minor" less its "refunded_amount_minor". Stops when "has_more" is false, no next cursor is
// given, a page is empty, or after the tenth page. Any failed page is an Err.
QCoro::Task<Result<SalesWindowTotals, AuthApiError>> fetchSalesWindowTotals(std::shared_ptr<ApiClient> api,
                                                                          ReportsWindow window);
// The top sellers' data object: the object entries of "items".
QList<ReportsTopSeller> parseTopSellers(const Json &data);
// The cash position's data object: cash, bKash, Nagad and card over all money in "totals"."by_method"
// (bKash and Nagad with their "_stub" amounts); none without that object or without money.
std::optional<QList<ReportsPaymentSlice>> parsePaymentMix(const Json *data);
// The sample scaled by 1, 6 or 24, with the sample's top sellers and payment mix.
ReportSummary mockReportSummary(ReportsRange range);

// Disposed when unwatched; rebuilt when the workspace changes.
extern const FutureProviderFamily<ReportSummary, ReportsRange> reportSummaryProvider;

}  // namespace tavro
