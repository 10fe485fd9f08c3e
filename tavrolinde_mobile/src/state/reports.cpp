/*
 * Builds the report summary of a range by asking for completed sales, top sellers and the cash
 * position over one shared window and folding the answers into a single value. An error answer to
 * the sales read fails the summary, while one to either of the other two only leaves its part
 * unfilled. Without an API client the summary is made from sample metrics and marked as mock.
 */
#include "tavrolinde_mobile/src/state/reports.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/analytics_reports.h"
#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace tavro {

namespace reports_summary_detail {

constexpr qint64 kDaySeconds = 86'400;

// The end goes out unchanged because rangeBounds already makes it exclusive; a ReportRange, whose
// end is inclusive, adds a second at this point.
ApiQuery windowQuery(const ReportsWindow &window) {
  return {{QStringLiteral("from"), QString::number(window.from)}, {QStringLiteral("to"), QString::number(window.to)}};
}

// Scales the sample figures for mockReportSummary; fetched totals do not pass through it.
qint64 multiplierOf(ReportsRange range) {
  switch (range) {
    case ReportsRange::today: return 1;
    case ReportsRange::thisWeek: return 6;
    case ReportsRange::thisMonth: return 24;
  }
  return 1;
}

qint64 averageOf(qint64 total, qint64 count) {
  // The zero check avoids a division by zero when nothing was sold. Halves round away from zero:
  // 1,001 over 2 sales gives 501.
  return count == 0 ? 0 : qint64(std::llround(double(total) / double(count)));
}

}  // namespace reports_summary_detail

namespace rsd = reports_summary_detail;

ReportsWindow rangeBounds(ReportsRange range, const Clock &clock) {
  // A shop's business day is its Dhaka day: from midnight to six in the morning the UTC day is yesterday.
  const QDate today = ReportRange::dhakaToday(clock);
  const qint64 midnight = ReportRange::dhakaMidnightEpoch(today.year(), today.month(), today.day());
  ReportsWindow window;
  // Each range ends at the midnight that closes today, so sales made later today still fall inside
  // the window.
  window.to = midnight + rsd::kDaySeconds;
  switch (range) {
    case ReportsRange::today: window.from = midnight; break;
    // Six days back plus today make seven days: a rolling week, not one that starts on a fixed
    // weekday.
    case ReportsRange::thisWeek: window.from = midnight - 6 * rsd::kDaySeconds; break;
    case ReportsRange::thisMonth: window.from = ReportRange::dhakaMidnightEpoch(today.year(), today.month(), 1); break;
  }
  return window;
}

// Follows the cursor from page to page, adding up count and revenue. The client and the window are
// taken by value because the coroutine uses them again after each wait.
QCoro::Task<Result<SalesWindowTotals, AuthApiError>> fetchSalesWindowTotals(std::shared_ptr<ApiClient> api,
                                                                          ReportsWindow window) {
  SalesWindowTotals totals;
  std::optional<QString> cursor;
  for (int page = 1; page <= kSummarySalesMaxPages; ++page) {
    // Built anew for each page, since the call below moves the options away. The first page has no
    // cursor to send.
    ApiCallOptions options;
    options.query = rsd::windowQuery(window);
    options.query.append({QStringLiteral("limit"), QString::number(kSummarySalesPageSize)});
    options.query.append({QStringLiteral("status"), QStringLiteral("completed")});
    if (cursor) options.query.append({QStringLiteral("cursor"), *cursor});
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/sales"), std::move(options));
    // A later page failing fails the whole window too: the pages read so far are only part of it.
    if (answer.isErr()) co_return Err(answer.error());
    const Json &data = answer.value();
    qint64 itemsOnPage = 0;
    // Absent or null items count as an empty page, which ends the loop below; any other value that
    // is not a list throws.
    if (const Json *items = findField(data, "items"); items && !items->is_null()) {
      if (!items->is_array()) throw WireFieldTypeError("sales: \"items\" is " + std::string(items->type_name()) + ", not a list");
      for (const Json &sale : *items) {
        if (!sale.is_object()) continue;
        ++itemsOnPage;
        // A fully refunded sale still counts as a transaction while adding 0 to the revenue, so it
        // lowers the average ticket.
        ++totals.count;
        // Revenue is what the sale kept: a refund given against it is not the shop's money.
        const Json *total = findField(sale, "total_minor");
        const Json *refunded = findField(sale, "refunded_amount_minor");
        // A missing amount, or one that is not a number, is taken as 0.
        const qint64 kept = (total && total->is_number() ? readWholeNumber(*total).value_or(0) : 0) -
                            (refunded && refunded->is_number() ? readWholeNumber(*refunded).value_or(0) : 0);
        // The floor applies to each sale, so an excess refund cannot eat into other sales: 500
        // sold with 600 refunded adds 0, not -100.
        totals.totalMinor += std::max<qint64>(0, kept);
      }
    }
    const bool hasMore = reportFlag(data, "has_more");
    cursor = reportNameText(data, "next_cursor");
    // An empty page ends the walk even if the server still promises more, so a cursor that leads
    // nowhere cannot use up the remaining requests.
    if (!hasMore || !cursor || itemsOnPage == 0) co_return Ok(totals);
  }
  // Reached only when the last allowed page still had a successor. The totals then cover just the
  // pages read, and the flag tells the reader so.
  totals.capReached = true;
  co_return Ok(totals);
}

QList<ReportsTopSeller> parseTopSellers(const Json &data) {
  QList<ReportsTopSeller> sellers;
  for (const Json &item : reportRows(data, "items")) {
    ReportsTopSeller seller;
    seller.brandName = reportIdText(item, "brand_name");
    seller.genericName = reportIdText(item, "generic_name");
    // An absent or null manufacturer leaves the field unset, which differs from an empty name.
    if (const Json *maker = findField(item, "manufacturer"); maker && !maker->is_null()) {
      seller.manufacturer = reportIdText(item, "manufacturer");
    }
    // Units are read as a double and rounded to whole units, so 2.5 becomes 3.
    seller.unitsSold = qint64(std::llround(reportAsDouble(item, "units_sold")));
    seller.revenuePaisa = reportAsInt(item, "revenue_paisa");
    reportIdText(item, "product_id");
    sellers.append(std::move(seller));
  }
  return sellers;
}

// Gives nullopt when there is nothing to share out: no data, no totals, no by_method, or a sum
// that is not positive. The provider turns that into an empty list.
std::optional<QList<ReportsPaymentSlice>> parsePaymentMix(const Json *data) {
  if (!data) return std::nullopt;
  const Json *totals = findField(*data, "totals");
  if (!totals || totals->is_null()) return std::nullopt;
  const Json totalsObject = reportObject(*data, "totals");
  const Json *methods = findField(totalsObject, "by_method");
  if (!methods || methods->is_null()) return std::nullopt;
  const Json byMethod = reportObject(totalsObject, "by_method");
  const qint64 cash = reportAsInt(byMethod, "cash");
  // Amounts under the two keys are added together and shown as one slice; nagad is treated alike.
  const qint64 bkash = reportAsInt(byMethod, "bkash") + reportAsInt(byMethod, "bkash_stub");
  const qint64 nagad = reportAsInt(byMethod, "nagad") + reportAsInt(byMethod, "nagad_stub");
  const qint64 card = reportAsInt(byMethod, "card");
  // bank and on_account enter the sum but get no slice, so the four shares can add up to less than
  // 1: cash 600, card 200 and bank 200 give 0.6 and 0.2.
  const qint64 sum = cash + bkash + nagad + card + reportAsInt(byMethod, "bank") + reportAsInt(byMethod, "on_account");
  if (sum <= 0) return std::nullopt;
  const double all = double(sum);
  return QList<ReportsPaymentSlice>{{QStringLiteral("cash"), double(cash) / all},
                                    {QStringLiteral("bkash"), double(bkash) / all},
                                    {QStringLiteral("nagad"), double(nagad) / all},
                                    {QStringLiteral("card"), double(card) / all}};
}

ReportSummary mockReportSummary(ReportsRange range) {
  const TodayMetrics sample = TodayMetrics::sample();
  const qint64 multiplier = rsd::multiplierOf(range);
  ReportSummary summary;
  summary.totalPaisa = sample.sales.totalMinor * multiplier;
  summary.transactionCount = sample.sales.transactionCount * multiplier;
  summary.avgTicketPaisa = rsd::averageOf(summary.totalPaisa, summary.transactionCount);
  for (const TopSeller &seller : sample.topSellers.mid(0, 5)) {
    summary.topSellers.append(
        ReportsTopSeller{seller.brandName, seller.genericName, std::nullopt, seller.unitsSold, seller.revenueMinor});
  }
  if (!summary.topSellers.isEmpty()) summary.topSellerName = summary.topSellers.first().brandName;
  summary.paymentMix = {{QStringLiteral("cash"), 0.72}, {QStringLiteral("bkash"), 0.18},
                        {QStringLiteral("nagad"), 0.07}, {QStringLiteral("card"), 0.03}};
  summary.isMock = true;
  return summary;
}

const FutureProviderFamily<ReportSummary, ReportsRange> reportSummaryProvider{
    QStringLiteral("reportSummaryProvider"),
    [](Ref ref, ReportsRange range) -> QCoro::Task<ReportSummary> {
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return mockReportSummary(range);
      // The clock is read and not watched, so the window is fixed for this computation and passing
      // midnight does not by itself start another.
      const ReportsWindow window = rangeBounds(range, *ref.read(clockProvider));
      // All three are on their way before the first wait: a task runs to its first suspension when made.
      QCoro::Task<Result<SalesWindowTotals, AuthApiError>> salesRead = fetchSalesWindowTotals(api, window);
      ApiCallOptions topOptions;
      topOptions.query = rsd::windowQuery(window);
      topOptions.query.append({QStringLiteral("limit"), QStringLiteral("5")});
      QCoro::Task<ApiResult> topRead = api->getJson(QStringLiteral("/api/reports/top-sellers"), std::move(topOptions));
      ApiCallOptions cashOptions;
      cashOptions.query = rsd::windowQuery(window);
      QCoro::Task<ApiResult> cashRead = api->getJson(QStringLiteral("/api/reports/cash-position"), std::move(cashOptions));

      const Result<SalesWindowTotals, AuthApiError> sales = co_await std::move(salesRead);
      // The totals, the count and the average all come from this read, so its error is thrown
      // before the other two answers are awaited.
      if (sales.isErr()) throw ApiErrorException(sales.error());
      const ApiResult top = co_await std::move(topRead);
      const ApiResult cash = co_await std::move(cashRead);

      ReportSummary summary;
      summary.totalPaisa = sales.value().totalMinor;
      summary.transactionCount = sales.value().count;
      summary.salesCapReached = sales.value().capReached;
      summary.avgTicketPaisa = rsd::averageOf(summary.totalPaisa, summary.transactionCount);
      // The cut keeps the list at five even if the answer holds more rows than the limit asked
      // for.
      if (top.isOk()) summary.topSellers = parseTopSellers(top.value()).mid(0, 5);
      if (!summary.topSellers.isEmpty()) summary.topSellerName = summary.topSellers.first().brandName;
      // With no sales counted the mix is left at its default, even if the cash position reports
      // amounts for the window.
      if (summary.transactionCount > 0 && cash.isOk()) {
        summary.paymentMix = parsePaymentMix(&cash.value()).value_or(QList<ReportsPaymentSlice>());
      }
      co_return summary;
    },
    Lifetime::autoDispose};

}  // namespace tavro
