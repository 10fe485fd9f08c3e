/*
 * Fetches the analytics reports with GET requests and turns their JSON into typed records. A
 * provider's create builds the query and calls fetchReport, which awaits reportGet and hands the
 * data object to the report's fromJson; that reads rows and totals through the shared readers
 * defined first. The readers give a default for an absent or null key and throw on a wrong type,
 * so one badly typed field fails the whole report, even a field that is checked and then dropped.
 * Nothing is kept between requests except two static lists of names, which fix the order of
 * payment methods and register columns.
 */
#include "tavrolinde_mobile/src/state/analytics_reports.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/pos/register_columns.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QHash>

#include <cmath>
#include <string>

namespace tavro {

namespace analytics_reports_detail {

// Gives messages such as: report: "qty" is string, not a number. An empty key, the default of the
// pointer overloads, is worded as "a report value". Since it never returns, callers may use the
// value straight after their type check.
[[noreturn]] void wrongType(std::string_view key, const char *wanted, const Json &value) {
  const std::string name = key.empty() ? std::string("a report value") : "\"" + std::string(key) + "\"";
  throw WireFieldTypeError("report: " + name + " is " + value.type_name() + ", not " + wanted);
}

// Folds an absent key and an explicit null into one null pointer, which is how the readers below
// come to give both the same default.
const Json *present(const Json *value) { return value && !value->is_null() ? value : nullptr; }

ApiQuery queryOf(std::initializer_list<std::pair<const char *, QString>> keys) {
  ApiQuery query;
  for (const auto &[key, value] : keys) query.append({QLatin1String(key), value});
  return query;
}

// The create of a family of stock reports keyed by a day count: GET `path` with the count as `daysKey` and
// at most 200 rows.
template <class Report>
auto dayWindowReportCreate(QString path, const char *daysKey) {
  // The create can run many times, so the captured path is copied into each request and not moved
  // out. `daysKey` is a bare pointer and must outlive the provider, which the string literals
  // passed below do.
  return [path = std::move(path), daysKey](Ref ref, ReportDayWindow window) {
    return fetchReport<Report>(std::move(ref), path,
                               queryOf({{daysKey, QString::number(window.days)}, {"limit", QStringLiteral("200")}}));
  };
}

// The sum of one figure over the rows.
template <class Row>
qint64 sumOf(const QList<Row> &rows, qint64 Row::*figure) {
  // The member pointer picks the figure, so one loop serves sales, revenue and voids. An empty
  // list gives 0.
  qint64 sum = 0;
  for (const Row &row : rows) sum += row.*figure;
  return sum;
}

// The comparison is exact and case-sensitive: "Critical" is not counted as "critical" and ends up
// among the warnings.
qint64 severityCount(const QList<TheftSignal> &signals_, QLatin1String severity) {
  qint64 count = 0;
  for (const TheftSignal &signal : signals_) count += signal.severity == severity ? 1 : 0;
  return count;
}

// The four totals the profit-by-item and profit-by-group reports read alike.
template <class Report>
void readProfitTotals(Report &report, const Json &totals) {
  // Works by member name, so a report type passed here must declare these four fields.
  report.revenuePaisa = reportAsInt(totals, "revenue_paisa");
  report.cogsPaisa = reportAsInt(totals, "cogs_paisa");
  report.profitPaisa = reportAsInt(totals, "profit_paisa");
  report.linesWithoutCost = reportAsInt(totals, "lines_without_cost");
}

// Keys no dashboard keeps must still hold their type, or be absent.
void checkNumbers(const Json &object, std::initializer_list<std::string_view> keys) {
  // The result is dropped; the call is made for the exception it throws on a wrong type. An
  // explicit null passes like an absent key.
  for (const std::string_view key : keys) reportAsInt(object, key);
}

// The text counterpart of checkNumbers: a number under "generic_name" fails the report although
// the name is not stored.
void checkTexts(const Json &object, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) reportIdText(object, key);
}

// Built on first use and shared from then on, so that day rows and totals hold the same columns in
// the same order.
const QStringList &registerColumns() {
  static const QStringList columns = dailyRegisterColumnsFor(std::nullopt);
  return columns;
}

}  // namespace analytics_reports_detail

namespace ard = analytics_reports_detail;

// --- Reading rules -----------------------------------------------------------------------------------------

QCoro::Task<Json> reportGet(Ref &ref, QString path, ApiQuery query) {
  // Watched before the first wait, so a change of workspace rebuilds the report.
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  // Thrown only after the watch above, so the failed provider still depends on the client and is
  // rebuilt when a workspace becomes active.
  if (!api) throw ApiErrorException(AuthApiError::unauthorized(QStringLiteral("No active workspace")));
  ApiCallOptions options;
  options.query = std::move(query);
  // The local `api` pointer keeps this client alive through the wait, even if the watched provider
  // moves on to another one meanwhile.
  const ApiResult answer = co_await api->getJson(std::move(path), std::move(options));
  if (answer.isErr()) throw ApiErrorException(answer.error());
  co_return answer.value();
}

qint64 reportAsInt(const Json *value, std::string_view key) {
  const Json *given = ard::present(value);
  if (!given) return 0;
  // A text such as "12" is not converted: it yields no number and so reaches the throw below. A
  // JSON number for which readWholeNumber gives no value is refused in the same way.
  const std::optional<qint64> number = given->is_number() ? readWholeNumber(*given) : std::nullopt;
  if (!number) ard::wrongType(key, "a number", *given);
  return *number;
}

// The key serves twice: for the lookup, and to name the field in the error.
qint64 reportAsInt(const Json &object, std::string_view key) { return reportAsInt(findField(object, key), key); }

// A JSON integer is accepted as well, since is_number covers both kinds: 12 reads as 12.0.
double reportAsDouble(const Json *value, std::string_view key) {
  const Json *given = ard::present(value);
  if (!given) return 0.0;
  if (!given->is_number()) ard::wrongType(key, "a number", *given);
  return given->get<double>();
}

double reportAsDouble(const Json &object, std::string_view key) { return reportAsDouble(findField(object, key), key); }

// The key is looked up first because reportAsInt alone would turn a missing value into 0. Here a
// given 0 must stay apart from none: null gives none, 0 gives 0.
std::optional<qint64> reportOptionalInt(const Json &object, std::string_view key) {
  if (!ard::present(findField(object, key))) return std::nullopt;
  return reportAsInt(object, key);
}

// Same rule as reportOptionalInt: the presence test comes first, so 0.0 is returned only when the
// server sent it.
std::optional<double> reportOptionalDouble(const Json &object, std::string_view key) {
  if (!ard::present(findField(object, key))) return std::nullopt;
  return reportAsDouble(object, key);
}

QString reportIdText(const Json &object, std::string_view key) {
  const Json *value = ard::present(findField(object, key));
  if (!value) return QString();
  if (!value->is_string()) ard::wrongType(key, "a text", *value);
  // A JSON string for which readString gives no value ends up as an empty text, not as an error.
  return readString(*value).value_or(QString());
}

// Built on reportIdText, so a value that is not a text still throws. Empty becomes none, which
// leaves callers a single case to test when no name can be shown.
std::optional<QString> reportNameText(const Json &object, std::string_view key) {
  const QString text = reportIdText(object, key);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Only JSON booleans pass: the numbers 0 and 1 throw instead of being read as false and true.
bool reportFlag(const Json &object, std::string_view key) {
  const Json *value = ard::present(findField(object, key));
  if (!value) return false;
  if (!value->is_boolean()) ard::wrongType(key, "a boolean", *value);
  return value->get<bool>();
}

// Returns a copy, and an empty object for a missing one, so callers can go on reading keys without
// a check: an answer without "totals" simply gives totals of 0.
Json reportObject(const Json &object, std::string_view key) {
  const Json *value = ard::present(findField(object, key));
  if (!value) return Json::object();
  if (!value->is_object()) ard::wrongType(key, "an object", *value);
  return *value;
}

QList<Json> reportRows(const Json *value, std::string_view key) {
  QList<Json> rows;
  const Json *given = ard::present(value);
  if (!given) return rows;
  if (!given->is_array()) ard::wrongType(key, "a list", *given);
  // A list of one object, the number 7 and a null gives one row and no error, so the result may be
  // shorter than the server's list. Only a value that is no list at all throws.
  for (const Json &entry : *given) {
    if (entry.is_object()) rows.append(entry);
  }
  return rows;
}

QList<Json> reportRows(const Json &object, std::string_view key) { return reportRows(findField(object, key), key); }

// Unlike the readers, this tells null from absent: with "vat_paisa" set to null it returns true,
// while reportAsInt gives 0 in both cases.
bool reportKeyPresent(const Json &object, std::string_view key) { return findField(object, key) != nullptr; }

// A linear search in which the first match wins. A result of 0 may be a stored 0 or an unknown
// key, so a misspelt key goes unnoticed.
qint64 KeyedAmounts::value(QStringView key) const {
  for (const auto &[name, amount] : entries) {
    if (name == key) return amount;
  }
  return 0;
}

// Follows the order of `entries`, so the names line up index by index with the amounts.
QStringList KeyedAmounts::keys() const {
  QStringList names;
  names.reserve(entries.size());
  for (const auto &entry : entries) names.append(entry.first);
  return names;
}

// --- Profit by dimension -----------------------------------------------------------------------------------

QString profitByDimensionKey(ProfitByDimension dimension) {
  switch (dimension) {
    case ProfitByDimension::manufacturer: return QStringLiteral("manufacturer");
    case ProfitByDimension::brand: return QStringLiteral("brand");
    case ProfitByDimension::supplier: return QStringLiteral("supplier");
    case ProfitByDimension::category: return QStringLiteral("category");
    case ProfitByDimension::generic: return QStringLiteral("generic");
    case ProfitByDimension::dosageForm: return QStringLiteral("dosage_form");
    case ProfitByDimension::cashier: return QStringLiteral("cashier");
  }
  // Reached only when no case matched: a dimension added to the enum without a case here would
  // silently be grouped by manufacturer.
  return QStringLiteral("manufacturer");
}

// --- Money reports -----------------------------------------------------------------------------------------

ProfitBranchRow ProfitBranchRow::fromJson(const Json &object) {
  ProfitBranchRow row;
  row.branchId = reportIdText(object, "branch_id");
  row.branchName = reportNameText(object, "branch_name");
  row.salesCount = reportAsInt(object, "sales_count");
  row.revenuePaisa = reportAsInt(object, "revenue_paisa");
  row.grossProfitPaisa = reportAsInt(object, "gross_profit_paisa");
  row.marginPct = reportAsDouble(object, "margin_pct");
  // Uses the gross profit read just above, so that line must stay first. With a gross profit of
  // 5000, an absent key gives 5000, but a key holding null counts as present and gives 0.
  row.netAfterExpensesPaisa = reportKeyPresent(object, "net_after_expenses_paisa")
                                  ? reportAsInt(object, "net_after_expenses_paisa")
                                  : row.grossProfitPaisa;
  ard::checkNumbers(object, {"cogs_paisa", "operating_expenses_paisa", "vat_paisa", "discount_paisa"});
  return row;
}

ProfitExpenseLine ProfitExpenseLine::fromJson(const Json &object) {
  return {reportIdText(object, "category"), reportNameText(object, "category_name"), reportAsInt(object, "amount_paisa")};
}

ProfitReport ProfitReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  ProfitReport report;
  report.branches = reportRowsOf<ProfitBranchRow>(data, "branches");
  report.revenuePaisa = reportAsInt(totals, "revenue_paisa");
  report.cogsPaisa = reportAsInt(totals, "cogs_paisa");
  report.grossProfitPaisa = reportAsInt(totals, "gross_profit_paisa");
  report.marginPct = reportAsDouble(totals, "margin_pct");
  report.linesWithoutCost = reportAsInt(totals, "lines_without_cost");
  report.operatingExpensesPaisa = reportAsInt(totals, "operating_expenses_paisa");
  // Presence decides, not the amount: expenses sent as 0 still set the flag, and either key is
  // enough.
  report.hasExpenses =
      reportKeyPresent(totals, "net_after_expenses_paisa") || reportKeyPresent(totals, "operating_expenses_paisa");
  const qint64 net = reportAsInt(totals, "net_after_expenses_paisa");
  // With a gross profit of 9000: neither key gives 9000, a net of 7000 gives 7000, and expenses of
  // 2000 without a net key give 0, because the net is taken from the server and not worked out
  // here.
  report.netAfterExpensesPaisa = report.hasExpenses ? net : report.grossProfitPaisa;
  // This figure and the category list below stand in the data object itself, not in its totals.
  // Reading them from the wrong object would raise no error, only give 0 and an empty list.
  report.unassignedOperatingExpensesPaisa = reportAsInt(data, "unassigned_operating_expenses_paisa");
  report.expensesByCategory = reportRowsOf<ProfitExpenseLine>(data, "operating_expenses_by_category");
  report.vatPaisa = reportAsInt(totals, "vat_paisa");
  report.discountPaisa = reportAsInt(totals, "discount_paisa");
  // Again a matter of presence, so a span with zero VAT and zero discounts still sets the flag,
  // while an answer with neither key does not.
  report.hasVatAndDiscounts = reportKeyPresent(totals, "vat_paisa") || reportKeyPresent(totals, "discount_paisa");
  return report;
}

QString profitMovementText(ProfitMovement movement) {
  return movement == ProfitMovement::fast ? QStringLiteral("ProfitMovement.fast") : QStringLiteral("ProfitMovement.slow");
}

QString profitActionText(ProfitAction action) {
  switch (action) {
    case ProfitAction::reorder: return QStringLiteral("ProfitAction.reorder");
    case ProfitAction::stopStocking: return QStringLiteral("ProfitAction.stopStocking");
    case ProfitAction::monitor: break;
  }
  // Shared by `monitor`, which breaks out of the switch, and by any value outside the enum.
  return QStringLiteral("ProfitAction.monitor");
}

ProductProfitRow ProductProfitRow::fromJson(const Json &object) {
  ProductProfitRow row;
  row.productId = reportIdText(object, "product_id");
  // Here a missing brand name is an empty text, not none as in the stock rows.
  row.brandName = reportIdText(object, "brand_name");
  row.unitsSold = reportAsInt(object, "units_sold");
  row.profitPaisa = reportAsInt(object, "profit_paisa");
  row.marginPct = reportAsDouble(object, "margin_pct");
  // An unknown word is no error: "Fast", "medium" and an absent key all become slow. Only a value
  // that is not a text throws.
  row.movement = reportIdText(object, "movement") == QLatin1String("fast") ? ProfitMovement::fast : ProfitMovement::slow;
  const QString action = reportIdText(object, "suggested_action");
  // Maps the server's snake case words. Any other word, and an absent one, falls to `monitor`, the
  // choice that asks for no change in stocking.
  row.action = action == QLatin1String("reorder")         ? ProfitAction::reorder
               : action == QLatin1String("stop_stocking") ? ProfitAction::stopStocking
                                                          : ProfitAction::monitor;
  ard::checkTexts(object, {"generic_name"});
  ard::checkNumbers(object, {"revenue_paisa", "cogs_paisa"});
  return row;
}

ProductProfitReport ProductProfitReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  ProductProfitReport report;
  report.items = reportRowsOf<ProductProfitRow>(data, "items");
  ard::readProfitTotals(report, totals);
  // This report has no field for the units total, unlike ProfitByReport, so only the type is
  // checked.
  ard::checkNumbers(totals, {"units_sold"});
  return report;
}

// Any one of the three conditions is enough. A row with key "k1" and an empty label counts as
// unspecified, because reportNameText turned the label into none; the two marker keys count even
// when a label came with them.
bool ProfitByRow::isUnspecified() const {
  return !label || key == QLatin1String("__unspecified__") || key == QLatin1String("__unassigned__");
}

ProfitByRow ProfitByRow::fromJson(const Json &object) {
  ProfitByRow row;
  row.key = reportIdText(object, "key");
  row.label = reportNameText(object, "label");
  row.unitsSold = reportAsInt(object, "units_sold");
  row.revenuePaisa = reportAsInt(object, "revenue_paisa");
  row.profitPaisa = reportAsInt(object, "profit_paisa");
  row.marginPct = reportAsDouble(object, "margin_pct");
  ard::checkNumbers(object, {"cogs_paisa", "lines_without_cost"});
  return row;
}

ProfitByReport ProfitByReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  ProfitByReport report;
  report.items = reportRowsOf<ProfitByRow>(data, "items");
  report.unitsSold = reportAsInt(totals, "units_sold");
  ard::readProfitTotals(report, totals);
  // Read for the type check alone. The margin is a real number, so it goes through reportAsDouble
  // and not through checkNumbers.
  reportAsDouble(totals, "margin_pct");
  // The paging keys are checked and dropped as well: the report holds just the rows this one
  // answer brought.
  ard::checkNumbers(data, {"total", "page"});
  reportFlag(data, "has_more");
  return report;
}

const QStringList &cashPositionMethods() {
  static const QStringList methods{QStringLiteral("cash"), QStringLiteral("bkash"), QStringLiteral("nagad"),
                                   QStringLiteral("card"), QStringLiteral("bank"),  QStringLiteral("on_account")};
  return methods;
}

// Loops over the known methods and not over the answer, so the result has all six entries whatever
// was sent: "cash" 500 alone gives cash 500 and five zeros.
KeyedAmounts readMethodAmounts(const Json &byMethod) {
  KeyedAmounts amounts;
  for (const QString &method : cashPositionMethods()) {
    amounts.entries.append({method, reportAsInt(byMethod, utf8FromQString(method))});
  }
  return amounts;
}

// The total is the server's own and is not compared with the methods. An amount under a key that
// is not one of the six is skipped, so the total may differ from their sum.
CashBranchRow CashBranchRow::fromJson(const Json &object) {
  return {reportIdText(object, "branch_id"), reportNameText(object, "branch_name"),
          readMethodAmounts(reportObject(object, "by_method")), reportAsInt(object, "total_paisa")};
}

CashPositionReport CashPositionReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  const Json settlements = reportObject(data, "settlements");
  CashPositionReport report;
  report.branches = reportRowsOf<CashBranchRow>(data, "branches");
  report.byMethod = readMethodAmounts(reportObject(totals, "by_method"));
  report.totalPaisa = reportAsInt(totals, "total_paisa");
  // Settlements stand beside the totals with a "by_method" of their own. If either level is
  // missing, the nested reads still give six entries of 0.
  report.settlementsByMethod = readMethodAmounts(reportObject(settlements, "by_method"));
  report.unattributedPaisa = reportAsInt(settlements, "unattributed_paisa");
  return report;
}

// Serves single days and the totals alike. A column the server leaves out is still entered, with
// 0, so the entries do not vary from row to row.
KeyedAmounts readRegisterColumns(const Json &object) {
  KeyedAmounts columns;
  for (const QString &column : ard::registerColumns()) {
    columns.entries.append({column, reportAsInt(object, utf8FromQString(column))});
  }
  return columns;
}

// The entries are copied into a hash because dailyRegisterCashMovement takes the row in that form.
// The comparison is exact: a difference of one minor unit makes it false.
bool DailyRegisterRow::checksOut() const {
  QHash<QString, qint64> row;
  for (const auto &[column, amount] : values.entries) row.insert(column, amount);
  return value(u"cash_movement_minor") == dailyRegisterCashMovement(row);
}

DailyRegisterRow DailyRegisterRow::fromJson(const Json &object) {
  return {reportIdText(object, "day"), readRegisterColumns(object)};
}

// The flag `excludedFromDays` plays no part. Each amount is tested on its own and nothing is
// netted, so 100 collected against 100 of expenses is not empty.
bool DailyRegisterUnattributed::isEmpty() const {
  return dueCollectedMinor == 0 && otherReceiptsMinor == 0 && expensesMinor == 0 && supplierPaidMinor == 0 &&
         newCustomers == 0;
}

DailyRegisterUnattributed DailyRegisterUnattributed::fromJson(const Json &object) {
  DailyRegisterUnattributed money;
  money.excludedFromDays = reportFlag(object, "excluded_from_days");
  money.dueCollectedMinor = reportAsInt(object, "due_collected_minor");
  money.otherReceiptsMinor = reportAsInt(object, "other_receipts_minor");
  money.expensesMinor = reportAsInt(object, "expenses_minor");
  money.supplierPaidMinor = reportAsInt(object, "supplier_paid_minor");
  money.newCustomers = reportAsInt(object, "new_customers");
  return money;
}

// Looks at the totals and not at the rows, so a span of days that are all zero is empty even
// though it has rows. Unattributed money is not considered. The names must match register columns
// exactly, since an unknown one reads as 0 and would drop out of the test unnoticed.
bool DailyRegisterReport::isEmpty() const {
  for (const char16_t *column : {u"sales_count", u"total_collected_minor", u"expenses_minor", u"supplier_paid_minor",
                                 u"purchases_minor"}) {
    if (total(column) != 0) return false;
  }
  return true;
}

DailyRegisterReport DailyRegisterReport::fromJson(const Json &data) {
  DailyRegisterReport report;
  report.rows = reportRowsOf<DailyRegisterRow>(data, "rows");
  // Read like a day's row and not summed from the rows, so the totals are whatever the server
  // reports.
  report.totals = readRegisterColumns(reportObject(data, "totals"));
  report.linesWithoutCost = reportAsInt(data, "lines_without_cost");
  // Without this object the record is all zeros, and its isEmpty is true.
  report.unattributed = DailyRegisterUnattributed::fromJson(reportObject(data, "unattributed"));
  return report;
}

// --- Stock and staff reports -------------------------------------------------------------------------------

DeadStockRow DeadStockRow::fromJson(const Json &object) {
  DeadStockRow row;
  row.batchNo = reportIdText(object, "batch_no");
  row.brandName = reportNameText(object, "brand_name");
  row.qtyOnHand = reportAsInt(object, "qty_on_hand");
  row.tiedUpCapitalPaisa = reportAsInt(object, "tied_up_capital_paisa");
  // Kept optional because 0 days is a real answer and must not stand for "not known". The next
  // field has its own key and is not inferred from a missing day count.
  row.daysSinceSold = reportOptionalInt(object, "days_since_sold");
  row.neverSold = reportFlag(object, "never_sold");
  ard::checkTexts(object, {"batch_id", "generic_name"});
  return row;
}

DeadStockReport DeadStockReport::fromJson(const Json &data) {
  DeadStockReport report;
  report.items = reportRowsOf<DeadStockRow>(data, "items");
  report.tiedUpCapitalPaisa = reportAsInt(data, "tied_up_capital_paisa");
  // The rows must be read first, since their number is the fallback. A given count wins, even 0:
  // as the request asks for at most 200 rows, a "dead_count" of 350 with 200 rows gives 350.
  report.deadCount = reportOptionalInt(data, "dead_count").value_or(report.items.size());
  report.qtyMissingCost = reportAsInt(data, "qty_missing_cost");
  return report;
}

ExpiryRow ExpiryRow::fromJson(const Json &object) {
  ExpiryRow row;
  row.batchNo = reportIdText(object, "batch_no");
  row.brandName = reportNameText(object, "brand_name");
  row.qtyOnHand = reportAsInt(object, "qty_on_hand");
  row.expiryDate = reportAsInt(object, "expiry_date");
  row.daysUntilExpiry = reportAsInt(object, "days_until_expiry");
  ard::checkTexts(object, {"batch_id", "generic_name"});
  return row;
}

ExpiryReport ExpiryReport::fromJson(const Json &data) {
  ExpiryReport report;
  report.items = reportRowsOf<ExpiryRow>(data, "items");
  // The same name is sent as the query key by the provider; in the answer its type is checked and
  // the value dropped.
  ard::checkNumbers(data, {"days_ahead"});
  return report;
}

StockValuationRow StockValuationRow::fromJson(const Json &object) {
  StockValuationRow row;
  row.brandName = reportNameText(object, "brand_name");
  row.qty = reportAsInt(object, "qty");
  row.costPaisaTotal = reportAsInt(object, "cost_paisa_total");
  row.mrpPaisaTotal = reportAsInt(object, "mrp_paisa_total");
  // Deliberately does not use reportFlag, so this field is lenient: a text or a number here gives
  // false, where the other flags would throw.
  const Json *exceeds = findField(object, "cost_exceeds_mrp");
  row.costExceedsMrp = exceeds && exceeds->is_boolean() && exceeds->get<bool>();
  ard::checkTexts(object, {"product_id", "generic_name"});
  ard::checkNumbers(object, {"qty_missing_cost"});
  return row;
}

StockValuationReport StockValuationReport::fromJson(const Json &data) {
  StockValuationReport report;
  report.items = reportRowsOf<StockValuationRow>(data, "items");
  report.totalCostPaisa = reportAsInt(data, "total_cost_paisa");
  report.totalMrpPaisa = reportAsInt(data, "total_mrp_paisa");
  // Taken from the server and not counted over the items, which the request limits to 200 and
  // which may therefore not show every such product.
  report.costExceedsMrpCount = reportAsInt(data, "cost_exceeds_mrp_count");
  report.qtyMissingCost = reportAsInt(data, "qty_missing_cost");
  ard::checkNumbers(data, {"product_count"});
  return report;
}

CashierRow CashierRow::fromJson(const Json &object) {
  CashierRow row;
  row.cashierUserId = reportIdText(object, "cashier_user_id");
  row.cashierName = reportNameText(object, "cashier_name");
  row.salesCount = reportAsInt(object, "sales_count");
  row.totalRevenuePaisa = reportAsInt(object, "total_revenue_paisa");
  row.avgTicketPaisa = reportAsInt(object, "avg_ticket_paisa");
  row.voidCount = reportAsInt(object, "void_count");
  row.voidRate = reportAsDouble(object, "void_rate");
  ard::checkNumbers(object, {"items_per_sale"});
  return row;
}

ShrinkageRow ShrinkageRow::fromJson(const Json &object) {
  // Filled by position, so the order must follow the struct's declaration. The last three are all
  // qint64: swapping two of them would still compile and put figures under the wrong names.
  return {reportIdText(object, "branch_id"), reportNameText(object, "branch_name"),
          reportAsInt(object, "stock_takes_finalized"), reportAsInt(object, "negative_variance_units"),
          reportAsInt(object, "shrinkage_cost_paisa")};
}

qint64 CashierPerformanceReport::totalSalesCount() const { return ard::sumOf(cashiers, &CashierRow::salesCount); }

qint64 CashierPerformanceReport::totalRevenuePaisa() const { return ard::sumOf(cashiers, &CashierRow::totalRevenuePaisa); }

qint64 CashierPerformanceReport::totalVoidCount() const { return ard::sumOf(cashiers, &CashierRow::voidCount); }

std::optional<qint64> CashierPerformanceReport::teamAvgTicketPaisa() const {
  const qint64 sales = totalSalesCount();
  // Guards the division below; without sales there is no average, and 0 would look like a real
  // one.
  if (sales < 1) return std::nullopt;
  // One sale of 900 and three sales worth 300 together give 1200 / 4 = 300, whereas averaging the
  // two cashiers' averages, 900 and 100, would give 500. Halves round away from zero: 1001 over 2
  // sales gives 501.
  return qint64(std::llround(double(totalRevenuePaisa()) / double(sales)));
}

CashierPerformanceReport CashierPerformanceReport::fromJson(const Json &data) {
  return {reportRowsOf<CashierRow>(data, "cashiers"), reportRowsOf<ShrinkageRow>(data, "branch_shrinkage")};
}

TheftSignal TheftSignal::fromJson(const Json &object) {
  TheftSignal signal;
  signal.rule = reportIdText(object, "rule");
  // Assigned only when a value is given, so that absent or null keeps the field's default
  // "warning"; an unconditional read would overwrite it with an empty text.
  if (ard::present(findField(object, "severity"))) signal.severity = reportIdText(object, "severity");
  signal.actorName = reportNameText(object, "actor_name");
  signal.value = reportOptionalDouble(object, "value");
  signal.detailPaisa = reportOptionalInt(object, "detail_paisa");
  signal.secondsAfterSale = reportOptionalInt(object, "seconds_after_sale");
  ard::checkNumbers(object, {"sample_count"});
  return signal;
}

qint64 TheftSignalsReport::criticalCount() const { return ard::severityCount(theftSignals, QLatin1String("critical")); }

qint64 TheftSignalsReport::infoCount() const { return ard::severityCount(theftSignals, QLatin1String("info")); }

// Found by subtraction, so the three counts add up to the number of signals. Of five signals with
// one "critical", two "info", one "warning" and one "high", it gives 5 - 1 - 2 = 2.
qint64 TheftSignalsReport::warningCount() const { return theftSignals.size() - criticalCount() - infoCount(); }

TheftSignalsReport TheftSignalsReport::fromJson(const Json &data) {
  return {reportRowsOf<TheftSignal>(data, "signals"), reportFlag(data, "fast_refund_truncated")};
}

// --- Providers ---------------------------------------------------------------------------------------------

const FutureProviderFamily<ProfitReport, ReportRange> profitReportProvider{
    QStringLiteral("profitReportProvider"), rangeReportCreate<ProfitReport>(QStringLiteral("/api/reports/daily-profit")),
    Lifetime::autoDispose};

// The fixed keys are built once, with the provider, and copied into each request after the range's
// own keys.
const FutureProviderFamily<ProductProfitReport, ReportRange> productProfitReportProvider{
    QStringLiteral("productProfitReportProvider"),
    rangeReportCreate<ProductProfitReport>(QStringLiteral("/api/reports/product-profit"),
                                           ard::queryOf({{"order", QStringLiteral("profit")}, {"limit", QStringLiteral("50")}})),
    Lifetime::autoDispose};

// Has its own create because the key is a ProfitByArgs, whose dimension must become "group_by".
// The order is sent as a fixed text and not read from `args.order`, in keeping with an equality
// that ignores that field.
const FutureProviderFamily<ProfitByReport, ProfitByArgs> profitByReportProvider{
    QStringLiteral("profitByReportProvider"),
    [](Ref ref, ProfitByArgs args) {
      ApiQuery query = args.range.toQuery();
      query.append(ard::queryOf({{"group_by", profitByDimensionKey(args.dimension)},
                                 {"order", QStringLiteral("profit")},
                                 {"limit", QStringLiteral("50")}}));
      return fetchReport<ProfitByReport>(std::move(ref), QStringLiteral("/api/reports/profit-by"), std::move(query));
    },
    Lifetime::autoDispose};

const FutureProviderFamily<CashPositionReport, ReportRange> cashPositionReportProvider{
    QStringLiteral("cashPositionReportProvider"),
    rangeReportCreate<CashPositionReport>(QStringLiteral("/api/reports/cash-position")), Lifetime::autoDispose};

const FutureProviderFamily<DailyRegisterReport, ReportRange> dailyRegisterReportProvider{
    QStringLiteral("dailyRegisterReportProvider"),
    rangeReportCreate<DailyRegisterReport>(QStringLiteral("/api/reports/daily-register")), Lifetime::autoDispose};

const FutureProviderFamily<DeadStockReport, ReportDayWindow> deadStockReportProvider{
    QStringLiteral("deadStockReportProvider"),
    ard::dayWindowReportCreate<DeadStockReport>(QStringLiteral("/api/reports/dead-stock"), "days_threshold"),
    Lifetime::autoDispose};

const FutureProviderFamily<ExpiryReport, ReportDayWindow> expiryReportProvider{
    QStringLiteral("expiryReportProvider"),
    ard::dayWindowReportCreate<ExpiryReport>(QStringLiteral("/api/reports/expiring-batches"), "days_ahead"),
    Lifetime::autoDispose};

const FutureProvider<StockValuationReport> stockValuationReportProvider{
    QStringLiteral("stockValuationReportProvider"),
    [](Ref ref) {
      // `ref` is moved into the task because fetchReport goes on after this create has returned,
      // and reportGet uses it by reference from there.
      return fetchReport<StockValuationReport>(std::move(ref), QStringLiteral("/api/reports/stock-valuation"),
                                               ard::queryOf({{"limit", QStringLiteral("200")}}));
    },
    Lifetime::autoDispose};

const FutureProviderFamily<CashierPerformanceReport, ReportRange> cashierPerformanceReportProvider{
    QStringLiteral("cashierPerformanceReportProvider"),
    rangeReportCreate<CashierPerformanceReport>(QStringLiteral("/api/reports/cashier-performance")), Lifetime::autoDispose};

const FutureProviderFamily<TheftSignalsReport, ReportRange> theftSignalsReportProvider{
    QStringLiteral("theftSignalsReportProvider"),
    rangeReportCreate<TheftSignalsReport>(QStringLiteral("/api/reports/theft-signals")), Lifetime::autoDispose};

}  // namespace tavro
