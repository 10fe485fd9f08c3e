/*
 * Fetches six storefront reports and parses them leniently. Each public fetch builds its query,
 * hands it to the shared fetch(), and passes the returned JSON to the report's fromJson. The small
 * analytics readers replace missing or unusable values with 0 or empty text, so parsing doesn't
 * reject a report over one bad field. Failed calls leave as exceptions chosen by
 * StorefrontAnalyticsError::raise, not as Result values.
 */
#include "tavrolinde_mobile/src/net/storefront_analytics_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/int_math.h"

#include <algorithm>
#include <cmath>

namespace tavro {

namespace storefront_analytics_detail {

// Counts and money amounts share this reader, so a missing key and a real 0 look the same to
// callers.
qint64 analyticsInt(const Json &object, std::string_view key) { return toEpochOrZero(object, key); }

// A number as it is, a text holding a real number, 0 for anything else.
double analyticsReal(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value) return 0;
  // NaN and infinity are turned into 0 so they can't spread through later arithmetic or display.
  if (const std::optional<double> number = readReal(*value)) return std::isfinite(*number) ? *number : 0;
  if (const std::optional<QString> text = readString(*value)) {
    bool ok = false;
    // Spaces around the number are accepted, so " 12.5 " reads as 12.5. The parse uses the C
    // locale, so "12,5" fails and gives 0. The finite check is still needed because Qt accepts
    // texts such as "nan" and "inf".
    const double parsed = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
  }
  return 0;
}

QString analyticsText(const Json &object, std::string_view key) { return readString(object, key).value_or(QString()); }

}  // namespace storefront_analytics_detail

using namespace storefront_analytics_detail;

QString analyticsRangeWire(AnalyticsRange range) {
  switch (range) {
    case AnalyticsRange::d7: return QStringLiteral("7d");
    case AnalyticsRange::d30: return QStringLiteral("30d");
    case AnalyticsRange::d90: return QStringLiteral("90d");
    case AnalyticsRange::d365: return QStringLiteral("365d");
  }
  // Reached only when the enum holds a value outside its named cases. Leaving out a default in the
  // switch lets the compiler warn when a new range isn't handled.
  return QStringLiteral("30d");
}

QString productSortWire(ProductSort sort) {
  // Every value other than purchases is sent as "views", so a new sort order needs its own branch
  // here.
  return sort == ProductSort::purchases ? QStringLiteral("purchases") : QStringLiteral("views");
}

qint64 OverviewMetrics::aovMinor() const {
  // Guards the division: zero orders, or a negative count from the wire, give 0.
  if (orders < 1) return 0;
  // A revenue of 1001 over 2 orders is 500.5 and becomes 501; -1001 becomes -501. If divRounded
  // has no result, the average reads 0.
  return divRounded(revenueMinor, orders, RoundingMode::halfAwayFromZero).value_or(0);
}

OverviewMetrics OverviewMetrics::fromJson(const Json &object) {
  OverviewMetrics m;
  m.sessions = analyticsInt(object, "sessions");
  m.uniqueVisitors = analyticsInt(object, "unique_visitors");
  m.pageViews = analyticsInt(object, "page_views");
  m.productViews = analyticsInt(object, "product_views");
  m.searches = analyticsInt(object, "searches");
  m.addToCarts = analyticsInt(object, "add_to_carts");
  m.beginCheckouts = analyticsInt(object, "begin_checkouts");
  m.orders = analyticsInt(object, "orders");
  m.revenueMinor = analyticsInt(object, "revenue_minor");
  m.conversionRatePct = analyticsReal(object, "conversion_rate_pct");
  m.returningRatePct = analyticsReal(object, "returning_rate_pct");
  return m;
}

AnalyticsOverview AnalyticsOverview::fromJson(const Json &object) {
  AnalyticsOverview overview;
  overview.current = OverviewMetrics::fromJson(object);
  // The current figures sit at the top level and the earlier ones in a nested object of the same
  // shape. Anything but an object leaves previous empty, so "no comparison" stays distinct from a
  // period whose figures are 0.
  if (const Json *previous = findField(object, "previous"); previous && previous->is_object()) {
    overview.previous = OverviewMetrics::fromJson(*previous);
  }
  return overview;
}

SalesPoint SalesPoint::fromJson(const Json &object) { return SalesPoint{analyticsInt(object, "gross_minor")}; }

bool SalesReport::isEmpty() const {
  // Checks each point and not the sum, so days of 500 and -500 don't count as empty. The
  // separately sent total isn't consulted.
  return std::all_of(series.begin(), series.end(), [](const SalesPoint &point) { return point.grossMinor == 0; });
}

SalesReport SalesReport::fromJson(const Json &object) {
  SalesReport report;
  report.series = objectRowsOf<SalesPoint>(object, "series");
  report.totalGrossMinor = analyticsInt(object, "total_gross_minor");
  report.orders = analyticsInt(object, "orders");
  // This average is taken from the answer as sent, unlike OverviewMetrics::aovMinor(), which
  // computes its own from revenue and orders.
  report.aovMinor = analyticsInt(object, "aov_minor");
  return report;
}

FunnelStep FunnelStep::fromJson(const Json &object) {
  // The values are matched to the members by position, so their order must follow the declaration
  // of FunnelStep.
  return FunnelStep{analyticsText(object, "step"), analyticsInt(object, "value"), analyticsReal(object, "rate_of_sessions_pct")};
}

qint64 FunnelReport::maxValue() const {
  qint64 largest = 0;
  // Starting from 0 means the result is never negative: steps of 120, 45 and 9 give 120, while
  // only negative values give 0.
  for (const FunnelStep &step : steps) largest = std::max(largest, step.value);
  return steps.isEmpty() ? 0 : largest;
}

bool FunnelReport::isEmpty() const {
  return std::all_of(steps.begin(), steps.end(), [](const FunnelStep &step) { return step.value == 0; });
}

FunnelReport FunnelReport::fromJson(const Json &object) {
  return FunnelReport{objectRowsOf<FunnelStep>(object, "steps"), analyticsReal(object, "conversion_rate_pct")};
}

SearchTermRow SearchTermRow::fromJson(const Json &object) {
  return SearchTermRow{analyticsText(object, "term"), analyticsInt(object, "searches")};
}

SearchTermsReport SearchTermsReport::fromJson(const Json &object) {
  return SearchTermsReport{objectRowsOf<SearchTermRow>(object, "rows")};
}

GeoRow GeoRow::fromJson(const Json &object) {
  // Four counts of the same type follow each other, so swapping two of them, here or in the
  // struct, would still compile and silently mix up the columns. The key is upper-cased so that
  // "bd" and "BD" read alike.
  return GeoRow{analyticsText(object, "key").toUpper(), analyticsInt(object, "count"), analyticsInt(object, "views"),
                analyticsInt(object, "add_to_carts"), analyticsInt(object, "purchases")};
}

GeoTrafficReport GeoTrafficReport::fromJson(const Json &object) { return GeoTrafficReport{objectRowsOf<GeoRow>(object, "rows")}; }

QString TopProductRow::label(bool bengali) const {
  // The emptiness test matters for rows not built by fromJson, which already clears empty names.
  if (name && !name->isEmpty()) return *name;
  // With no name, "prd_1234567890" loses its four-character prefix and is cut to "12345678". An id
  // without the prefix is only cut, and one shorter than 8 characters stays whole.
  QString shortId = productId.startsWith(QLatin1String("prd_")) ? productId.mid(4) : productId;
  shortId.truncate(8);
  return (bengali ? QStringLiteral("মুছে ফেলা পণ্য · ") : QStringLiteral("Removed product · ")) + shortId;
}

TopProductRow TopProductRow::fromJson(const Json &object) {
  TopProductRow row;
  row.productId = analyticsText(object, "product_id");
  row.name = readString(object, "name");
  // Storing an empty name as none makes it compare equal to a row whose name was missing.
  if (row.name && row.name->isEmpty()) row.name.reset();
  row.views = analyticsInt(object, "views");
  row.purchases = analyticsInt(object, "purchases");
  row.viewToBuyPct = analyticsReal(object, "view_to_buy_pct");
  return row;
}

TopProductsReport TopProductsReport::fromJson(const Json &object) {
  return TopProductsReport{objectRowsOf<TopProductRow>(object, "rows")};
}

void StorefrontAnalyticsError::raise(const AuthApiError &error) {
  // Validation and server failures share one exception. Timeout, network and cancelled leave the
  // switch and reach the final throw, as would a kind not listed here. Every path must throw,
  // because the method is declared noreturn.
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
    case AuthApiErrorKind::server: throw StorefrontServerError(error.message());
    case AuthApiErrorKind::unauthorized: throw StorefrontUnauthorized(error.message());
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  throw StorefrontNetworkError(error.message());
}

// The path and query are taken by value so that the coroutine frame owns them and they outlive the
// caller's temporaries.
QCoro::Task<Json> StorefrontAnalyticsClient::fetch(QString path, ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  ApiResult answer = co_await api_->getJson(std::move(path), std::move(options));
  // raise() doesn't return, so the line below runs only when the answer holds a value.
  if (answer.isErr()) StorefrontAnalyticsError::raise(answer.error());
  co_return std::move(answer.value());
}

QCoro::Task<AnalyticsOverview> StorefrontAnalyticsClient::fetchOverview(AnalyticsRange range, bool compare) {
  ApiQuery query{{QStringLiteral("range"), analyticsRangeWire(range)}};
  // Without a comparison the key is left out altogether, not sent as 0.
  if (compare) query.append({QStringLiteral("compare"), QStringLiteral("1")});
  const Json data = co_await fetch(QStringLiteral("/api/analytics/overview"), std::move(query));
  co_return AnalyticsOverview::fromJson(data);
}

QCoro::Task<SalesReport> StorefrontAnalyticsClient::fetchSales(AnalyticsRange range) {
  ApiQuery query{{QStringLiteral("range"), analyticsRangeWire(range)}};
  const Json data = co_await fetch(QStringLiteral("/api/analytics/sales"), std::move(query));
  co_return SalesReport::fromJson(data);
}

QCoro::Task<FunnelReport> StorefrontAnalyticsClient::fetchFunnel(AnalyticsRange range) {
  ApiQuery query{{QStringLiteral("range"), analyticsRangeWire(range)}};
  const Json data = co_await fetch(QStringLiteral("/api/analytics/funnel"), std::move(query));
  co_return FunnelReport::fromJson(data);
}

QCoro::Task<SearchTermsReport> StorefrontAnalyticsClient::fetchSearchTerms(AnalyticsRange range) {
  ApiQuery query{{QStringLiteral("range"), analyticsRangeWire(range)}};
  const Json data = co_await fetch(QStringLiteral("/api/analytics/search-terms"), std::move(query));
  co_return SearchTermsReport::fromJson(data);
}

QCoro::Task<GeoTrafficReport> StorefrontAnalyticsClient::fetchGeoTraffic(AnalyticsRange range) {
  // The dimension is fixed to "geo" because GeoRow can read only rows grouped by place.
  ApiQuery query{{QStringLiteral("dimension"), QStringLiteral("geo")}, {QStringLiteral("range"), analyticsRangeWire(range)}};
  const Json data = co_await fetch(QStringLiteral("/api/analytics/traffic"), std::move(query));
  co_return GeoTrafficReport::fromJson(data);
}

QCoro::Task<TopProductsReport> StorefrontAnalyticsClient::fetchTopProducts(AnalyticsRange range, ProductSort sort) {
  // Range and sort are both always sent, so the request doesn't depend on a server default.
  ApiQuery query{{QStringLiteral("range"), analyticsRangeWire(range)}, {QStringLiteral("sort"), productSortWire(sort)}};
  const Json data = co_await fetch(QStringLiteral("/api/analytics/top-products"), std::move(query));
  co_return TopProductsReport::fromJson(data);
}

const Provider<std::shared_ptr<StorefrontAnalyticsClient>> storefrontAnalyticsClientProvider{
    QStringLiteral("storefrontAnalyticsClientProvider"),
    [](Ref &ref) -> std::shared_ptr<StorefrontAnalyticsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // A null client tells users that no API client is available; they must check before
      // fetching.
      if (!api) return nullptr;
      return std::make_shared<StorefrontAnalyticsClient>(std::move(api));
    }};

}  // namespace tavro
