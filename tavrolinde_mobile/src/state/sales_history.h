// The server's list of the workspace's past sales, read page by page with a cursor and narrowed by
// server-side criteria (dates, status, cashier, search text) and device-side ones (payment method, quick
// date range), with one sale's detail fetched on demand, the sale a page's address names (this device's
// unsent sales first, then the server), and the small figures the list and detail views show (revenue,
// refunds, line and sale discounts, the unit identity of a line).
//
// Loads never overlap in effect: a refresh or a filter change supersedes a running load, whose answer is
// then dropped, so a filter change during a slow load shows only the new filter's rows. Every failure, a
// page that cannot be read included, ends the loading and keeps the rows already shown.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class SqliteDatabase;

enum class SaleStatus { completed, voided, pending, refunded, unknown };
enum class PaymentProvider { cash, bkash, nagad, card, onAccount, other };

// "SaleStatus.completed", "PaymentProvider.onAccount".
QString toString(SaleStatus status);
QString toString(PaymentProvider provider);

// The exact lower-case wire texts; anything else, and none, is unknown.
SaleStatus parseSaleStatus(const std::optional<QString> &text);
// Lower-cased: "cash", "bkash", "nagad", "card"/"card_visa"/"card_master", "on_account"; else other.
PaymentProvider parsePaymentProvider(const std::optional<QString> &text);
// A number above 10^12 is epoch milliseconds, any other number epoch seconds; a text is ISO-8601 (without a
// zone: local time); anything else, and an unreadable text, is the epoch. Always UTC.
QDateTime parseSaleTimestamp(const Json *value);

struct Sale {
  QString id;
  QString saleNo;
  std::optional<QString> customerId;
  std::optional<QString> customerName;  // "customer_name", when the list names the customer
  std::optional<QString> cashierUserId;
  std::optional<QString> branchId;
  qint64 subtotalMinor = 0;
  qint64 discountMinor = 0;
  qint64 vatMinor = 0;
  qint64 totalMinor = 0;
  SaleStatus status = SaleStatus::unknown;
  QDateTime createdAt;
  std::optional<QDateTime> voidedAt;
  std::optional<QString> voidReason;
  std::optional<QString> cashierName;
  std::optional<PaymentProvider> primaryPaymentMethod;
  qint64 refundedAmountMinor = 0;
  qint64 onAccountMinor = 0;

  // Throws WireFieldTypeError when a key holds a value of the wrong type.
  static Sale fromJson(const Json &object);
  bool operator==(const Sale &) const = default;
};

// One lot a sale line was taken from, when it was taken from more than one ("batches" of the line).
struct SaleItemLot {
  QString batchId;
  QString batchNo;
  qint64 baseQty = 0;
  bool operator==(const SaleItemLot &) const = default;
};

struct SaleItem {
  QString id;
  QString name;
  std::optional<QString> variantLabel;  // trimmed; none when blank
  double quantity = 0;                  // as sent; fractional for weighed goods
  QString uom;
  // The unit a whole-pack line was counted in ("strip"), none for pieces; `qty` counts it.
  std::optional<QString> soldUom;
  bool isLoose = false;
  qint64 unitPriceMinor = 0;
  qint64 lineTotalMinor = 0;
  std::optional<QString> productId;
  std::optional<QString> sku;
  std::optional<QString> batchId;
  std::optional<QString> batchNo;
  std::optional<qint64> mrpMinor;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<qint64> warrantyDays;
  // Every lot of a line taken from more than one, in the order they gave; empty otherwise (and from a server
  // that does not name them).
  QList<SaleItemLot> lots;

  static SaleItem fromJson(const Json &object);
  bool operator==(const SaleItem &) const = default;
};

struct SalePayment {
  PaymentProvider provider = PaymentProvider::other;
  qint64 amountMinor = 0;
  static SalePayment fromJson(const Json &object);
  bool operator==(const SalePayment &) const = default;
};

struct SaleDetail {
  Sale sale;
  QList<SaleItem> items;
  QList<SalePayment> payments;
  // The sale from the object itself, "items" and "payments" (elements that are not objects skipped).
  static SaleDetail fromJson(const Json &object);
  bool operator==(const SaleDetail &) const = default;
};

struct SalesPage {
  QList<Sale> items;
  bool hasMore = false;
  std::optional<QString> nextCursor;
  bool operator==(const SalesPage &) const = default;
};

struct SalesFilter {
  std::optional<qint64> from;  // epoch seconds, inclusive
  std::optional<qint64> to;    // epoch seconds, exclusive
  std::optional<SaleStatus> status;
  std::optional<QString> cashierUserId;
  QString searchText;
  std::optional<PaymentProvider> paymentMethod;  // applied on the device only

  // The trimmed search has at least 2 characters; the date range is then not sent.
  bool isSearching() const;
  bool hasServerFilters() const;
  // Also a one-character search or a payment method.
  bool isActive() const;
  // "q", "from", "to", "status", "cashier_user_id", in this order, each only when it applies.
  ApiQuery toServerQuery() const;
  SalesFilter copyWith(const QString &search) const;
  bool operator==(const SalesFilter &) const = default;
};
size_t qHash(const SalesFilter &filter, size_t seed = 0) noexcept;

struct SalesHistoryState {
  QList<Sale> items;
  bool loaded = false;
  std::optional<QString> nextCursor;
  bool hasMore = true;
  bool isLoading = false;
  bool isLoadingMore = false;
  SalesFilter filter;
  std::optional<QString> error;

  struct Changes {
    std::optional<QList<Sale>> items = std::nullopt;
    std::optional<QString> nextCursor = std::nullopt;
    bool clearNextCursor = false;
    std::optional<bool> hasMore = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<bool> isLoadingMore = std::nullopt;
    std::optional<SalesFilter> filter = std::nullopt;
    std::optional<QString> error = std::nullopt;
    bool clearError = false;
  };
  // The loaded flag always carries over.
  SalesHistoryState copyWith(const Changes &changes) const;
  bool operator==(const SalesHistoryState &) const = default;
};

struct SaleDiscountDisplay {
  qint64 grossMinor = 0;
  qint64 lineDiscountMinor = 0;
  bool operator==(const SaleDiscountDisplay &) const = default;
};

// GET "/api/sales" with "limit" 50, the filter's server query and "cursor" when given. Without a client an
// empty last page. A page that cannot be read is an AuthServerError.
QCoro::Task<Result<SalesPage, AuthApiError>> fetchSalesPage(std::shared_ptr<ApiClient> api,
                                                            std::optional<QString> cursor, SalesFilter filter = {});
// "has_more" when given, else whether there is a cursor; more only with a cursor.
SalesPage parseSalesPage(const Json &data);

// GET "/api/sales/<id>" (one encoded path segment; an id that cannot be one is refused unsent).
QCoro::Task<Result<SaleDetail, AuthApiError>> fetchSaleDetail(std::shared_ptr<ApiClient> api, QString saleId);

QList<Sale> applyClientFilters(const QList<Sale> &sales, const SalesFilter &filter);

enum class SalesDateRange { today, yesterday, last7d };
// Created times compared in the device's local time, from the start of the local day of `now`.
QList<Sale> filterByRange(const QList<Sale> &sales, SalesDateRange range, const QDateTime &now);

// Completed sales only: total less refunded, never below 0 per sale.
qint64 revenueMinor(const QList<Sale> &sales);
// The refunded amounts of completed sales.
qint64 refundedMinorTotal(const QList<Sale> &sales);
// A line sold by weight or volume ("kg", "g", "L", "ml") or with a fractional quantity: its quantity is a
// measure, not a count of units.
bool saleItemIsMeasured(const SaleItem &item);
// What a line lists at before its discounts: a counted line its whole units times the unit price; a measured
// line its quantity times its rate, rounded half away from zero; a measured line billed within the rounding
// of its weighed quantity (a scale label's own price) lists at what was billed.
qint64 saleItemListMinor(const SaleItem &item);
qint64 deriveLineDiscountMinor(const SaleItem &item);
SaleDiscountDisplay deriveSaleDiscountDisplay(const QList<SaleItem> &items, qint64 saleSubtotalMinor);
// "IMEI: …" over "Serial: …" (Bengali "আইএমইআই", "সিরিয়াল"); none without either.
std::optional<QString> saleLineIdentityLabel(const SaleItem &item, bool bengali);

class SalesHistoryController : public StateNotifier<SalesHistoryState> {
 public:
  explicit SalesHistoryController(std::shared_ptr<ApiClient> api);

  // The first page with the current filter; supersedes any running load.
  QCoro::Task<void> refresh();
  // The next page; only when no load runs and more exist (a refresh first when nothing was loaded).
  QCoro::Task<void> loadMore();
  // Stores the filter; reloads when its server query differs from the current one.
  QCoro::Task<void> applyFilter(SalesFilter filter);

 private:
  std::shared_ptr<ApiClient> api_;
  quint64 generation_ = 0;
};

// A fresh controller per watching screen (and per API client); it loads nothing by itself.
extern const StateNotifierProvider<SalesHistoryController> salesHistoryControllerProvider;
// The first page's sales (default filter) of the active API client; empty without one.
extern const FutureProvider<QList<Sale>> salesHistoryProvider;
// One sale's detail; fails with ApiErrorException ("No active workspace" without an API client).
extern const FutureProviderFamily<SaleDetail, QString> saleDetailProvider;

// The sale a page's address names by its number or its id, on this device: an unsent sale (not yet taken
// by the server) of that local id or printed provisional number, with or without its "PROV-" prefix, as a
// pending sale under its local id. None when this device holds no such unsent sale.
std::optional<Sale> findUnsentLocalSale(SqliteDatabase &db, const QString &workspaceId, const QString &key);

// The server's sale of that number or id: a server id is read directly, a number is searched for and
// matched whole. None when the server has no such sale (also without a client); an error when it could not
// answer.
QCoro::Task<Result<std::optional<Sale>, AuthApiError>> fetchSaleByKey(std::shared_ptr<ApiClient> api, QString key);

// The sale a page's address names: this device's unsent sales first, then the server. None only when both
// say there is no such sale; fails with ApiErrorException when the server could not answer.
extern const FutureProviderFamily<std::optional<Sale>, QString> addressedSaleProvider;

}  // namespace tavro
