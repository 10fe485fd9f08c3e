// The shop website's visit, search, cart and order aggregates for a date range, as six reports: the
// headline figures (optionally beside the previous period), daily sales, the purchase funnel, the search
// terms, traffic by place and the top products.
//
// Each fetch completes with its report or throws a StorefrontAnalyticsError (inside the coroutine, for its
// awaiter: the report providers end in their error state). Missing keys and values of the wrong JSON type
// never fail a report: counts and rates read 0, lists empty, texts empty or none. Integers are JSON numbers
// cut toward zero or texts holding a whole number (toEpochOrZero); rates are numbers or texts holding one.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

enum class AnalyticsRange { d7, d30, d90, d365 };
// "7d", "30d", "90d", "365d".
QString analyticsRangeWire(AnalyticsRange range);

enum class ProductSort { views, purchases };
QString productSortWire(ProductSort sort);

struct OverviewMetrics {
  qint64 sessions = 0;
  qint64 uniqueVisitors = 0;
  qint64 pageViews = 0;
  qint64 productViews = 0;
  qint64 searches = 0;
  qint64 addToCarts = 0;
  qint64 beginCheckouts = 0;
  qint64 orders = 0;
  qint64 revenueMinor = 0;
  double conversionRatePct = 0;
  double returningRatePct = 0;

  // Revenue per order rounded half away from zero; 0 without orders.
  qint64 aovMinor() const;
  static OverviewMetrics fromJson(const Json &object);
  bool operator==(const OverviewMetrics &) const = default;
};

struct AnalyticsOverview {
  OverviewMetrics current;                 // the answer's top level
  std::optional<OverviewMetrics> previous;  // "previous", when it is an object

  static AnalyticsOverview fromJson(const Json &object);
  bool operator==(const AnalyticsOverview &) const = default;
};

struct SalesPoint {
  qint64 grossMinor = 0;
  static SalesPoint fromJson(const Json &object);
  bool operator==(const SalesPoint &) const = default;
};

struct SalesReport {
  QList<SalesPoint> series;  // one point a day, in order
  qint64 totalGrossMinor = 0;
  qint64 orders = 0;
  qint64 aovMinor = 0;

  // No points, or every point's gross 0.
  bool isEmpty() const;
  static SalesReport fromJson(const Json &object);
  bool operator==(const SalesReport &) const = default;
};

struct FunnelStep {
  QString step;
  qint64 value = 0;
  double rateOfSessionsPct = 0;
  static FunnelStep fromJson(const Json &object);
  bool operator==(const FunnelStep &) const = default;
};

struct FunnelReport {
  QList<FunnelStep> steps;
  double conversionRatePct = 0;

  // The largest step value; 0 without steps.
  qint64 maxValue() const;
  // Every step's value 0 (so also without steps).
  bool isEmpty() const;
  static FunnelReport fromJson(const Json &object);
  bool operator==(const FunnelReport &) const = default;
};

struct SearchTermRow {
  QString term;
  qint64 searches = 0;
  static SearchTermRow fromJson(const Json &object);
  bool operator==(const SearchTermRow &) const = default;
};

struct SearchTermsReport {
  QList<SearchTermRow> rows;
  static SearchTermsReport fromJson(const Json &object);
  bool operator==(const SearchTermsReport &) const = default;
};

struct GeoRow {
  QString key;  // upper case
  qint64 count = 0;
  qint64 views = 0;
  qint64 addToCarts = 0;
  qint64 purchases = 0;
  static GeoRow fromJson(const Json &object);
  bool operator==(const GeoRow &) const = default;
};

struct GeoTrafficReport {
  QList<GeoRow> rows;
  static GeoTrafficReport fromJson(const Json &object);
  bool operator==(const GeoTrafficReport &) const = default;
};

struct TopProductRow {
  QString productId;
  std::optional<QString> name;  // none when absent, not a text or empty
  qint64 views = 0;
  qint64 purchases = 0;
  double viewToBuyPct = 0;

  // The name; without one "Removed product · " (Bengali "মুছে ফেলা পণ্য · ") and the id without one
  // leading "prd_", cut to 8 characters.
  QString label(bool bengali) const;
  static TopProductRow fromJson(const Json &object);
  bool operator==(const TopProductRow &) const = default;
};

struct TopProductsReport {
  QList<TopProductRow> rows;
  bool isEmpty() const { return rows.isEmpty(); }
  static TopProductsReport fromJson(const Json &object);
  bool operator==(const TopProductsReport &) const = default;
};

// Thrown by the fetches; the class names carry the words the error texts look for.
class StorefrontAnalyticsError : public std::runtime_error {
 public:
  const QString &message() const { return message_; }
  virtual QString typeName() const = 0;

  // The case for an API client failure, with its message.
  [[noreturn]] static void raise(const AuthApiError &error);

 protected:
  explicit StorefrontAnalyticsError(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}

 private:
  QString message_;
};

// A refusal or a failure of the server.
class StorefrontServerError final : public StorefrontAnalyticsError {
 public:
  explicit StorefrontServerError(const QString &message) : StorefrontAnalyticsError(message) {}
  QString typeName() const override { return QStringLiteral("StorefrontServerError"); }
};

class StorefrontUnauthorized final : public StorefrontAnalyticsError {
 public:
  explicit StorefrontUnauthorized(const QString &message) : StorefrontAnalyticsError(message) {}
  QString typeName() const override { return QStringLiteral("StorefrontUnauthorized"); }
};

// No answer: time-out, network failure, cancellation.
class StorefrontNetworkError final : public StorefrontAnalyticsError {
 public:
  explicit StorefrontNetworkError(const QString &message) : StorefrontAnalyticsError(message) {}
  QString typeName() const override { return QStringLiteral("StorefrontNetworkError"); }
};

class StorefrontAnalyticsClient {
 public:
  explicit StorefrontAnalyticsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/analytics/overview" with "range" and, only when asked, "compare" 1.
  QCoro::Task<AnalyticsOverview> fetchOverview(AnalyticsRange range, bool compare = false);
  // GET "/api/analytics/sales" with "range".
  QCoro::Task<SalesReport> fetchSales(AnalyticsRange range);
  // GET "/api/analytics/funnel" with "range".
  QCoro::Task<FunnelReport> fetchFunnel(AnalyticsRange range);
  // GET "/api/analytics/search-terms" with "range".
  QCoro::Task<SearchTermsReport> fetchSearchTerms(AnalyticsRange range);
  // GET "/api/analytics/traffic" with "dimension" "geo" and "range".
  QCoro::Task<GeoTrafficReport> fetchGeoTraffic(AnalyticsRange range);
  // GET "/api/analytics/top-products" with "range" and "sort".
  QCoro::Task<TopProductsReport> fetchTopProducts(AnalyticsRange range, ProductSort sort);

 private:
  // The answer's data object, or the thrown error.
  QCoro::Task<Json> fetch(QString path, ApiQuery query);

  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<StorefrontAnalyticsClient>> storefrontAnalyticsClientProvider;

}  // namespace tavro
