// The analytics reports the server computes for the dashboards: daily profit, profit by product, profit
// grouped by a dimension, cash position by payment method and the daily register (keyed by a ReportRange
// or ProfitByArgs), and the stock and staff reports: dead stock and expiring lots (keyed by a day count),
// stock valuation (the present stock, no key), cashier performance and theft signals (keyed by a range).
//
// Each provider sends one GET through the workspace's API client and reads the answer's data object into
// an immutable record the dashboard renders without arithmetic of its own. They are online only: no cache,
// no fallback, no sample. Every failure is the provider's error, which the dashboard shows with a retry:
// - no active workspace: ApiErrorException with AuthUnauthorizedError "No active workspace", and no request;
// - a refusal or a transport failure: ApiErrorException with the client's AuthApiError unchanged;
// - a value of the wrong JSON type: WireFieldTypeError, and no partial report.
// Missing keys never fail: they read as 0, 0.0, an empty text, no value or an empty list.
//
// The reading rules below are shared by every analytics report (wastage and warranty too).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace tavro {

// --- Reading rules ---------------------------------------------------------------------------------------
// Each takes the value of a key (null when the key is absent) or the key of an object. A value of another
// JSON type throws WireFieldTypeError.

// The data object of a GET for the report; no client: AuthUnauthorizedError "No active workspace" (thrown
// as ApiErrorException before anything is sent); an Err: its AuthApiError, thrown likewise. Watches the
// API client, so the calling provider is rebuilt when the workspace changes.
QCoro::Task<Json> reportGet(Ref &ref, QString path, ApiQuery query);
// Number: truncated toward zero; absent or null 0.
qint64 reportAsInt(const Json *value, std::string_view key = {});
qint64 reportAsInt(const Json &object, std::string_view key);
// Real: absent or null 0.0.
double reportAsDouble(const Json *value, std::string_view key = {});
double reportAsDouble(const Json &object, std::string_view key);
// Optional number and optional real: absent or null none.
std::optional<qint64> reportOptionalInt(const Json &object, std::string_view key);
std::optional<double> reportOptionalDouble(const Json &object, std::string_view key);
// Id text: absent or null empty.
QString reportIdText(const Json &object, std::string_view key);
// Name text: absent, null or empty none.
std::optional<QString> reportNameText(const Json &object, std::string_view key);
// A boolean: absent or null false.
bool reportFlag(const Json &object, std::string_view key);
// Object: absent or null an empty object.
Json reportObject(const Json &object, std::string_view key);
// List of objects: absent or null empty; entries that are not objects skipped.
QList<Json> reportRows(const Json *value, std::string_view key = {});
QList<Json> reportRows(const Json &object, std::string_view key);
// The key is there at all, even with null.
bool reportKeyPresent(const Json &object, std::string_view key);

// The rows of `key` (by reportRows' rules), each read by Row::fromJson, in the server's order.
template <class Row>
QList<Row> reportRowsOf(const Json &object, std::string_view key) {
  QList<Row> rows;
  for (const Json &row : reportRows(object, key)) rows.append(Row::fromJson(row));
  return rows;
}

// The answer of reportGet read by Report::fromJson; its failures are reportGet's.
template <class Report>
QCoro::Task<Report> fetchReport(Ref ref, QString path, ApiQuery query) {
  const Json data = co_await reportGet(ref, std::move(path), std::move(query));
  co_return Report::fromJson(data);
}

// The create of a family of reports keyed by their range: GET `path` with the range's query, then `more`.
// Each request gets its own copies of the path and the keys: none of them lives only in the create.
template <class Report>
auto rangeReportCreate(QString path, ApiQuery more = {}) {
  return [path = std::move(path), more = std::move(more)](Ref ref, ReportRange range) {
    ApiQuery query = range.toQuery();
    query.append(more);
    return fetchReport<Report>(std::move(ref), path, std::move(query));
  };
}

// Texts mapped to amounts in a fixed or the server's order. `value` of a key it does not hold is 0.
struct KeyedAmounts {
  QList<std::pair<QString, qint64>> entries;

  qint64 value(QStringView key) const;
  QStringList keys() const;
  bool operator==(const KeyedAmounts &) const = default;
};

// --- Profit by dimension ---------------------------------------------------------------------------------

// The groupings of the profit-by report, in this order.
enum class ProfitByDimension { manufacturer, brand, supplier, category, generic, dosageForm, cashier };

// What the report sends as "group_by": "manufacturer", "brand", "supplier", "category", "generic",
// "dosage_form", "cashier".
QString profitByDimensionKey(ProfitByDimension dimension);

struct ProfitByArgs {
  ProfitByDimension dimension = ProfitByDimension::manufacturer;
  ReportRange range;
  QString order = QStringLiteral("profit");  // always "profit"

  // The order plays no part: it never differs.
  bool operator==(const ProfitByArgs &other) const { return dimension == other.dimension && range == other.range; }
};

inline std::size_t qHash(const ProfitByArgs &args, std::size_t seed = 0) {
  return qHashMulti(seed, int(args.dimension), args.range, QStringLiteral("profit"));
}

// --- Money reports ---------------------------------------------------------------------------------------

struct ProfitBranchRow {
  QString branchId;
  std::optional<QString> branchName;
  qint64 salesCount = 0;
  qint64 revenuePaisa = 0;
  qint64 grossProfitPaisa = 0;
  double marginPct = 0.0;
  qint64 netAfterExpensesPaisa = 0;  // the row's gross profit when it names no net figure

  static ProfitBranchRow fromJson(const Json &object);
  bool operator==(const ProfitBranchRow &) const = default;
};

struct ProfitExpenseLine {
  QString category;                    // the expense category key
  std::optional<QString> categoryName;  // the shop's own name for a category that is not built in
  qint64 amountPaisa = 0;

  static ProfitExpenseLine fromJson(const Json &object);
  bool operator==(const ProfitExpenseLine &) const = default;
};

struct ProfitReport {
  QList<ProfitBranchRow> branches;
  qint64 revenuePaisa = 0;
  qint64 cogsPaisa = 0;
  qint64 grossProfitPaisa = 0;
  double marginPct = 0.0;
  qint64 linesWithoutCost = 0;  // sale lines whose cost was unknown and counted as 0
  qint64 operatingExpensesPaisa = 0;
  // With expenses: the totals' net figure (0 when only the expenses are given); otherwise the gross profit.
  qint64 netAfterExpensesPaisa = 0;
  qint64 unassignedOperatingExpensesPaisa = 0;  // expenses tied to no branch
  bool hasExpenses = false;                      // the expense and net tiles show
  QList<ProfitExpenseLine> expensesByCategory;
  qint64 vatPaisa = 0;
  qint64 discountPaisa = 0;
  bool hasVatAndDiscounts = false;  // the VAT and discount tiles show

  // No branch rows and no operating expenses.
  bool isEmpty() const { return branches.isEmpty() && operatingExpensesPaisa == 0; }
  // No branch rows but expenses booked: the dashboard explains instead of showing its empty state.
  bool hasCostsButNoSales() const { return branches.isEmpty() && operatingExpensesPaisa >= 1; }
  static ProfitReport fromJson(const Json &data);
  bool operator==(const ProfitReport &) const = default;
};

enum class ProfitMovement { fast, slow };
enum class ProfitAction { reorder, stopStocking, monitor };
// "ProfitMovement.fast", "ProfitAction.stopStocking", ...
QString profitMovementText(ProfitMovement movement);
QString profitActionText(ProfitAction action);

struct ProductProfitRow {
  QString productId;
  QString brandName;
  qint64 unitsSold = 0;
  qint64 profitPaisa = 0;
  double marginPct = 0.0;
  ProfitMovement movement = ProfitMovement::slow;  // fast only for exactly "fast"
  ProfitAction action = ProfitAction::monitor;

  static ProductProfitRow fromJson(const Json &object);
  bool operator==(const ProductProfitRow &) const = default;
};

struct ProductProfitReport {
  QList<ProductProfitRow> items;
  qint64 revenuePaisa = 0;
  qint64 cogsPaisa = 0;
  qint64 profitPaisa = 0;
  qint64 linesWithoutCost = 0;

  bool isEmpty() const { return items.isEmpty(); }
  static ProductProfitReport fromJson(const Json &data);
  bool operator==(const ProductProfitReport &) const = default;
};

struct ProfitByRow {
  QString key;  // the grouping's value, or "__unspecified__" / "__unassigned__"
  std::optional<QString> label;
  qint64 unitsSold = 0;
  qint64 revenuePaisa = 0;
  qint64 profitPaisa = 0;
  double marginPct = 0.0;

  // Shown as "(Unspecified)", or "(Unassigned)" for the supplier and cashier groupings.
  bool isUnspecified() const;
  static ProfitByRow fromJson(const Json &object);
  bool operator==(const ProfitByRow &) const = default;
};

struct ProfitByReport {
  QList<ProfitByRow> items;
  qint64 unitsSold = 0;
  qint64 revenuePaisa = 0;
  qint64 cogsPaisa = 0;
  qint64 profitPaisa = 0;
  qint64 linesWithoutCost = 0;

  bool isEmpty() const { return items.isEmpty(); }
  static ProfitByReport fromJson(const Json &data);
  bool operator==(const ProfitByReport &) const = default;
};

// "cash", "bkash", "nagad", "card", "bank", "on_account": always these six, in this order.
const QStringList &cashPositionMethods();
// The six methods read from the object's same keys; other keys are ignored.
KeyedAmounts readMethodAmounts(const Json &byMethod);

struct CashBranchRow {
  QString branchId;
  std::optional<QString> branchName;
  KeyedAmounts byMethod;
  qint64 totalPaisa = 0;

  static CashBranchRow fromJson(const Json &object);
  bool operator==(const CashBranchRow &) const = default;
};

struct CashPositionReport {
  QList<CashBranchRow> branches;
  KeyedAmounts byMethod;
  qint64 totalPaisa = 0;
  KeyedAmounts settlementsByMethod;
  qint64 unattributedPaisa = 0;  // settled money that no branch claims

  // No branch rows and nothing unattributed, whatever the totals say.
  bool isEmpty() const { return branches.isEmpty() && unattributedPaisa == 0; }
  static CashPositionReport fromJson(const Json &data);
  bool operator==(const CashPositionReport &) const = default;
};

// The sixteen register columns, each read from the object's same key.
KeyedAmounts readRegisterColumns(const Json &object);

struct DailyRegisterRow {
  QString day;  // the business day as the server writes it
  KeyedAmounts values;

  // 0 for a key that is not one of the sixteen.
  qint64 value(QStringView column) const { return values.value(column); }
  // The row's "cash_movement_minor" is what its collections less its payments come to.
  bool checksOut() const;
  static DailyRegisterRow fromJson(const Json &object);
  bool operator==(const DailyRegisterRow &) const = default;
};

// Money of the span that belongs to no single day's row.
struct DailyRegisterUnattributed {
  bool excludedFromDays = false;
  qint64 dueCollectedMinor = 0;
  qint64 otherReceiptsMinor = 0;
  qint64 expensesMinor = 0;
  qint64 supplierPaidMinor = 0;
  qint64 newCustomers = 0;

  bool isEmpty() const;
  static DailyRegisterUnattributed fromJson(const Json &object);
  bool operator==(const DailyRegisterUnattributed &) const = default;
};

struct DailyRegisterReport {
  QList<DailyRegisterRow> rows;
  KeyedAmounts totals;
  qint64 linesWithoutCost = 0;
  DailyRegisterUnattributed unattributed;

  qint64 total(QStringView column) const { return totals.value(column); }
  // No sales, collections, expenses, supplier payments or purchases in the totals.
  bool isEmpty() const;
  static DailyRegisterReport fromJson(const Json &data);
  bool operator==(const DailyRegisterReport &) const = default;
};

// --- Stock and staff reports -----------------------------------------------------------------------------

struct DeadStockRow {
  QString batchNo;
  std::optional<QString> brandName;
  qint64 qtyOnHand = 0;
  qint64 tiedUpCapitalPaisa = 0;
  std::optional<qint64> daysSinceSold;
  bool neverSold = false;

  static DeadStockRow fromJson(const Json &object);
  bool operator==(const DeadStockRow &) const = default;
};

struct DeadStockReport {
  QList<DeadStockRow> items;
  qint64 tiedUpCapitalPaisa = 0;  // the cost value of all dead stock
  qint64 deadCount = 0;           // the server's count, else the rows read
  qint64 qtyMissingCost = 0;      // units whose cost is unknown, missing from the capital figure

  bool isEmpty() const { return items.isEmpty(); }
  static DeadStockReport fromJson(const Json &data);
  bool operator==(const DeadStockReport &) const = default;
};

struct ExpiryRow {
  QString batchNo;
  std::optional<QString> brandName;
  qint64 qtyOnHand = 0;
  qint64 expiryDate = 0;  // Unix seconds
  qint64 daysUntilExpiry = 0;

  static ExpiryRow fromJson(const Json &object);
  bool operator==(const ExpiryRow &) const = default;
};

struct ExpiryReport {
  QList<ExpiryRow> items;

  bool isEmpty() const { return items.isEmpty(); }
  static ExpiryReport fromJson(const Json &data);
  bool operator==(const ExpiryReport &) const = default;
};

struct StockValuationRow {
  std::optional<QString> brandName;
  qint64 qty = 0;
  qint64 costPaisaTotal = 0;
  qint64 mrpPaisaTotal = 0;
  bool costExceedsMrp = false;  // only the JSON true

  static StockValuationRow fromJson(const Json &object);
  bool operator==(const StockValuationRow &) const = default;
};

struct StockValuationReport {
  QList<StockValuationRow> items;
  qint64 totalCostPaisa = 0;
  qint64 totalMrpPaisa = 0;
  qint64 costExceedsMrpCount = 0;
  qint64 qtyMissingCost = 0;

  bool isEmpty() const { return items.isEmpty(); }
  static StockValuationReport fromJson(const Json &data);
  bool operator==(const StockValuationReport &) const = default;
};

struct CashierRow {
  QString cashierUserId;
  std::optional<QString> cashierName;
  qint64 salesCount = 0;
  qint64 totalRevenuePaisa = 0;
  qint64 avgTicketPaisa = 0;
  qint64 voidCount = 0;
  double voidRate = 0.0;  // as the server computes it

  static CashierRow fromJson(const Json &object);
  bool operator==(const CashierRow &) const = default;
};

struct ShrinkageRow {
  QString branchId;
  std::optional<QString> branchName;
  qint64 stockTakesFinalized = 0;
  qint64 negativeVarianceUnits = 0;
  qint64 shrinkageCostPaisa = 0;

  static ShrinkageRow fromJson(const Json &object);
  bool operator==(const ShrinkageRow &) const = default;
};

struct CashierPerformanceReport {
  QList<CashierRow> cashiers;
  QList<ShrinkageRow> branchShrinkage;

  bool isEmpty() const { return cashiers.isEmpty() && branchShrinkage.isEmpty(); }
  qint64 totalSalesCount() const;
  qint64 totalRevenuePaisa() const;
  qint64 totalVoidCount() const;
  // The team's revenue over its sales, half away from zero; none without sales. Not the rows' own averages.
  std::optional<qint64> teamAvgTicketPaisa() const;
  static CashierPerformanceReport fromJson(const Json &data);
  bool operator==(const CashierPerformanceReport &) const = default;
};

struct TheftSignal {
  QString rule;  // "VOID_RATE_OUTLIER", "FAST_REFUND", ...
  QString severity = QStringLiteral("warning");
  std::optional<QString> actorName;
  std::optional<double> value;
  std::optional<qint64> detailPaisa;
  std::optional<qint64> secondsAfterSale;

  static TheftSignal fromJson(const Json &object);
  bool operator==(const TheftSignal &) const = default;
};

struct TheftSignalsReport {
  QList<TheftSignal> theftSignals;  // "signals" (a word Qt keeps for itself)
  bool fastRefundTruncated = false;  // only the most suspicious fast refunds came

  bool isEmpty() const { return theftSignals.isEmpty(); }
  qint64 criticalCount() const;  // exactly "critical"
  qint64 infoCount() const;      // exactly "info"
  qint64 warningCount() const;   // every other severity
  static TheftSignalsReport fromJson(const Json &data);
  bool operator==(const TheftSignalsReport &) const = default;
};

// --- Providers (disposed when unwatched; equal keys share one member and one request) --------------------

// GET "/api/reports/daily-profit" with the range's query.
extern const FutureProviderFamily<ProfitReport, ReportRange> profitReportProvider;
// GET "/api/reports/product-profit": the range's query, "order" "profit", "limit" 50.
extern const FutureProviderFamily<ProductProfitReport, ReportRange> productProfitReportProvider;
// GET "/api/reports/profit-by": the range's query, "group_by", "order" "profit", "limit" 50.
extern const FutureProviderFamily<ProfitByReport, ProfitByArgs> profitByReportProvider;
// GET "/api/reports/cash-position" with the range's query.
extern const FutureProviderFamily<CashPositionReport, ReportRange> cashPositionReportProvider;
// GET "/api/reports/daily-register" with the range's query.
extern const FutureProviderFamily<DailyRegisterReport, ReportRange> dailyRegisterReportProvider;
// GET "/api/reports/dead-stock": "days_threshold" the window's days, "limit" 200.
extern const FutureProviderFamily<DeadStockReport, ReportDayWindow> deadStockReportProvider;
// GET "/api/reports/expiring-batches": "days_ahead" the window's days, "limit" 200.
extern const FutureProviderFamily<ExpiryReport, ReportDayWindow> expiryReportProvider;
// GET "/api/reports/stock-valuation": "limit" 200.
extern const FutureProvider<StockValuationReport> stockValuationReportProvider;
// GET "/api/reports/cashier-performance" with the range's query.
extern const FutureProviderFamily<CashierPerformanceReport, ReportRange> cashierPerformanceReportProvider;
// GET "/api/reports/theft-signals" with the range's query.
extern const FutureProviderFamily<TheftSignalsReport, ReportRange> theftSignalsReportProvider;

}  // namespace tavro
