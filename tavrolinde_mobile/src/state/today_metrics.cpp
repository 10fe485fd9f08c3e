#include "tavrolinde_mobile/src/state/today_metrics.h"

#include "tavrolinde_mobile/src/db/product_stock_totals.h"
#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/sqlite_error.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QTimeZone>

#include <algorithm>
#include <string>
#include <utility>

namespace tavro {

namespace today_metrics_detail {

constexpr qint64 kExpiryHorizonSeconds = 2'592'000;  // 30 days

[[noreturn]] void wrongType(std::string_view key, const char *wanted) {
  throw WireFieldTypeError("today's metrics: \"" + std::string(key) + "\" is not " + wanted);
}

// Strict: absent or null 0, a number truncated, anything else a fault.
qint64 number(const Json &object, std::string_view key) { return wireWholeNumber(object, key).value_or(0); }

double real(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return 0.0;
  if (!value->is_number()) wrongType(key, "a number");
  return value->get<double>();
}

bool flag(const Json &object, std::string_view key) { return wireBool(object, key).value_or(false); }

// An object key of the sample layout; a missing one reads as an empty object.
Json objectOrEmpty(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return Json::object();
  if (!value->is_object()) wrongType(key, "an object");
  return *value;
}

// The objects of a list key; absent or null none, another type a fault.
QList<const Json *> objectsOf(const Json &object, std::string_view key) {
  QList<const Json *> objects;
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return objects;
  if (!value->is_array()) wrongType(key, "a list");
  for (const Json &element : *value) {
    if (element.is_object()) objects.append(&element);
  }
  return objects;
}

qint64 lenient(const Json &object, std::string_view key) { return readWholeNumber(object, key).value_or(0); }

Json sampleDocument() {
  auto seller = [](const char *brand, const char *generic, int units, int revenue) {
    return Json::object({{"brand_name", brand}, {"generic_name", generic}, {"units_sold", units}, {"revenue_paisa", revenue}});
  };
  return Json::object({
      {"sales_today", Json::object({{"total_paisa", 1842500}, {"transaction_count", 47}, {"delta_pct_vs_yesterday", 12.4}})},
      {"cash_position", Json::object({{"drawer_paisa", 745000}, {"safe_paisa", 2300000}, {"on_account_paisa", 1180000},
                                      {"total_paisa", 4225000}, {"delta_pct_vs_yesterday", -3.1}})},
      {"low_stock_count", 7},
      {"expiring_soon_count", 12},
      {"pending_approvals_count", 2},
      {"license_expires_in_days", 47},
      {"shift_open", true},
      {"top_sellers", Json::array({seller("Napa 500", "Paracetamol", 124, 14880), seller("Seclo 20", "Omeprazole", 86, 60200),
                                   seller("Monas 10", "Montelukast", 24, 43200), seller("Maxpro 20", "Esomeprazole", 31, 37200),
                                   seller("Zimax 500", "Azithromycin", 9, 22500)})},
  });
}

}  // namespace today_metrics_detail

namespace tmd = today_metrics_detail;

SalesRollup SalesRollup::fromJson(const Json &object) {
  return {tmd::number(object, "total_paisa"), tmd::number(object, "transaction_count"),
          tmd::real(object, "delta_pct_vs_yesterday")};
}

CashPosition CashPosition::fromJson(const Json &object) {
  return {tmd::number(object, "drawer_paisa"), tmd::number(object, "safe_paisa"), tmd::number(object, "on_account_paisa"),
          tmd::number(object, "total_paisa"), tmd::real(object, "delta_pct_vs_yesterday")};
}

TopSeller TopSeller::fromJson(const Json &object) {
  return {wireText(object, "brand_name").value_or(QString()), wireText(object, "generic_name").value_or(QString()),
          tmd::number(object, "units_sold"), tmd::number(object, "revenue_paisa")};
}

TopCashier TopCashier::fromJson(const Json &object) {
  return {wireText(object, "cashier_user_id").value_or(QString()), wireText(object, "cashier_name"),
          tmd::number(object, "revenue_minor"), tmd::number(object, "transaction_count"), tmd::number(object, "void_count")};
}

std::optional<MoneyToday> MoneyToday::tryParse(const Json *value) {
  if (!value || !value->is_object()) return std::nullopt;
  const Json *methods = findField(*value, "methods");
  const Json *byMethod = findField(*value, "by_method");
  if (!methods || !methods->is_array() || !byMethod || !byMethod->is_object()) return std::nullopt;
  MoneyToday money;
  for (const Json &method : *methods) {
    if (const std::optional<QString> text = readString(method)) money.methods.append(*text);
  }
  if (money.methods.isEmpty()) return std::nullopt;
  if (const Json *credit = asArray(*value, "credit_methods")) {
    for (const Json &method : *credit) {
      const std::optional<QString> text = readString(method);
      if (text && money.methods.contains(*text)) money.creditMethods.append(*text);
    }
  }
  for (const QString &method : std::as_const(money.methods)) {
    money.amountByMethod.insert(method, tmd::lenient(*byMethod, utf8FromQString(method)));
  }
  money.receivedMinor = tmd::lenient(*value, "received_minor");
  money.dueCollectionsMinor = tmd::lenient(*value, "khata_collected_minor");
  money.unclassifiedMinor = tmd::lenient(*value, "unclassified_minor");
  money.expensesMinor = tmd::lenient(*value, "expenses_minor");
  money.expenseCount = tmd::lenient(*value, "expenses_count");
  money.duesOutstandingMinor = std::max<qint64>(0, tmd::lenient(*value, "dues_outstanding_minor"));
  money.customersWithDues = tmd::lenient(*value, "dues_customer_count");
  return money;
}

TodayMetrics TodayMetrics::empty() { return TodayMetrics{}; }

TodayMetrics TodayMetrics::sample() { return fromJson(tmd::sampleDocument()); }

TodayMetrics TodayMetrics::fromTodayMetrics(const Json &data) {
  TodayMetrics metrics;
  metrics.sales.totalMinor = tmd::number(data, "revenue_minor");
  metrics.sales.transactionCount = tmd::number(data, "transaction_count");
  metrics.cash.totalMinor = tmd::number(data, "cash_position_minor");
  metrics.lowStockCount = tmd::number(data, "low_stock_count");
  metrics.expiringSoonCount = tmd::number(data, "expiring_soon_count");
  metrics.pendingRx = tmd::number(data, "rx_pending");
  metrics.shiftOpen = tmd::flag(data, "shift_open");
  metrics.financialsRedacted = tmd::flag(data, "financials_redacted");
  if (const Json *profit = findField(data, "profit_today_minor"); profit && profit->is_number()) {
    metrics.profitTodayMinor = readWholeNumber(*profit);
  }
  metrics.moneyToday = MoneyToday::tryParse(findField(data, "money_today"));
  for (const Json *seller : tmd::objectsOf(data, "top_sellers")) {
    metrics.topSellers.append(TopSeller{wireText(*seller, "name").value_or(QString()), QString(), tmd::number(*seller, "units_sold"),
                               tmd::number(*seller, "revenue_minor")});
  }
  for (const Json *cashier : tmd::objectsOf(data, "top_cashiers")) metrics.topCashiers.append(TopCashier::fromJson(*cashier));
  return metrics;
}

TodayMetrics TodayMetrics::fromJson(const Json &object) {
  TodayMetrics metrics;
  metrics.sales = SalesRollup::fromJson(tmd::objectOrEmpty(object, "sales_today"));
  metrics.cash = CashPosition::fromJson(tmd::objectOrEmpty(object, "cash_position"));
  metrics.lowStockCount = tmd::number(object, "low_stock_count");
  metrics.expiringSoonCount = tmd::number(object, "expiring_soon_count");
  metrics.pendingRx = tmd::number(object, "pending_approvals_count");
  metrics.licenseExpiresInDays = wireWholeNumber(object, "license_expires_in_days");
  metrics.shiftOpen = tmd::flag(object, "shift_open");
  for (const Json *seller : tmd::objectsOf(object, "top_sellers")) metrics.topSellers.append(TopSeller::fromJson(*seller));
  metrics.isMock = true;
  return metrics;
}

std::optional<QString> resolveTodayBranchId(const std::optional<QStringList> &branchScope,
                                            const std::optional<QString> &selected) {
  if (!branchScope) return selected;
  if (selected && branchScope->contains(*selected)) return selected;
  if (branchScope->isEmpty()) return std::nullopt;
  return branchScope->first();
}

SalesRollup todaySalesFromOutbox(SqliteDatabase &db, const QString &workspaceId, const Clock &clock) {
  // The Dhaka day began at its date's UTC midnight less six hours; outbox times are the same ISO form, so
  // text order is time order.
  const QDate dhakaToday = dhakaCalendarDay(clock.nowUtc());
  const QDateTime dayStart = QDateTime(dhakaToday, QTime(0, 0), QTimeZone::utc()).addSecs(-kDhakaOffsetSeconds);
  SalesRollup rollup;
  const QList<SqlRow> rows =
      db.query(QStringLiteral("SELECT payload_json FROM outbox WHERE workspace_id = ? AND kind = 'sales' AND created_at >= ?"),
               workspaceId, isoUtcTimestamp(dayStart));
  for (const SqlRow &row : rows) {
    if (row.at(0).isNull()) continue;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    if (!payload || !payload->is_object()) continue;
    const Json *total = findField(*payload, "total_minor");
    if (!total || !total->is_number()) continue;
    const std::optional<qint64> minor = readWholeNumber(*total);
    if (!minor) continue;
    rollup.totalMinor += *minor;
    ++rollup.transactionCount;
  }
  return rollup;
}

qint64 lowStockCount(SqliteDatabase &db, const Clock &clock) {
  try {
    return countLowStockProducts(db, dayKeyOf(clock.nowUtc().date()));  // the UTC date, as lots store theirs
  } catch (const SqliteError &) {
    // The kept day could not be moved (a full disk, a read-only file): the same figure summed from the lots.
    return lowStockCountFromLots(db, clock);
  }
}

qint64 lowStockCountFromLots(SqliteDatabase &db, const Clock &clock) {
  const QString today = dayKeyOf(clock.nowUtc().date());
  // Stock on hand per product of the shop's own: reference rows of the shared drug catalogue carry no
  // stock and would all count as low.
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT COUNT(*) FROM products p WHERE p.status = 'active' AND p.is_catalog_ref = 0 AND "
                     "CASE WHEN p.inventory_mode = 'serialized' THEN %1 ELSE "
                     "COALESCE((SELECT SUM(b.stock_qty) FROM batches b WHERE b.product_id = p.id AND b.is_recalled = 0 "
                     "AND b.is_sample = 0 AND b.stock_qty > 0 AND (b.expiry_date IS NULL OR b.expiry_date >= ?)), 0) END <= "
                     TAVRO_LOW_STOCK_LEVEL_SQL("p"))
          .arg(serializedOnHandSql(QStringLiteral("p.id"))),
      today);
  return row && !row->at(0).isNull() ? row->at(0).asInt() : 0;
}

qint64 expiringSoonCount(SqliteDatabase &db, const Clock &clock) {
  const QDateTime now = clock.nowUtc();
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT COUNT(*) FROM batches WHERE stock_qty > 0 AND is_recalled = 0 AND is_sample = 0 "
                     "AND expiry_date >= ? AND expiry_date <= ?"),
      dayKeyOf(now.date()), dayKeyOf(now.addSecs(tmd::kExpiryHorizonSeconds).date()));
  return row && !row->at(0).isNull() ? row->at(0).asInt() : 0;
}

TodayMetrics cachedTodayMetrics(SqliteDatabase &db, const QString &workspaceId, const Clock &clock,
                                bool redactFinancials) {
  TodayMetrics metrics;
  if (redactFinancials) {
    metrics.financialsRedacted = true;
    metrics.cashRedacted = true;
  } else {
    metrics.sales = todaySalesFromOutbox(db, workspaceId, clock);
  }
  metrics.lowStockCount = lowStockCount(db, clock);
  metrics.expiringSoonCount = expiringSoonCount(db, clock);
  metrics.isCached = true;
  return metrics;
}

const StateProvider<std::optional<QString>> todayBranchFilterProvider{
    QStringLiteral("todayBranchFilterProvider"), [](Ref &) { return std::optional<QString>(); }};

const FutureProvider<TodayMetrics> todayMetricsProvider{
    QStringLiteral("todayMetricsProvider"),
    [](Ref ref) -> QCoro::Task<TodayMetrics> {
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return TodayMetrics::sample();
      const std::optional<AuthUser> user = ref.watch(currentUserProvider);
      const std::optional<QString> selected = ref.watch(todayBranchFilterProvider);
      const Clock *clock = ref.read(clockProvider);
      const std::optional<QString> branch = resolveTodayBranchId(user ? user->branchScope : std::nullopt, selected);
      ApiCallOptions options;
      if (branch) options.query = {{QStringLiteral("branch_id"), *branch}};
      const ApiResult answer = co_await api->getJson(QStringLiteral("/api/today/metrics"), std::move(options));
      if (answer.isOk()) {
        TodayMetrics metrics = TodayMetrics::fromTodayMetrics(answer.value());
        // Profit, the cash in hand, the money taken in by method and each person's takings are the shop's
        // financials: a user whose role does not include them sees none of them, whatever the answer carried.
        if (!user || !user->can(QStringLiteral("reports.view"))) {
          metrics.financialsRedacted = true;
          metrics.profitTodayMinor.reset();
          metrics.topCashiers.clear();
          metrics.cash = CashPosition{};
          metrics.cashRedacted = true;
          metrics.moneyToday.reset();
        }
        co_return metrics;
      }
      // Only an unreachable server takes the device's own figures; a refusal or a server fault is an error,
      // never a day of zero sales.
      if (!isOfflineError(answer.error()) || !ref.mounted()) throw ApiErrorException(answer.error());
      std::shared_ptr<AppDatabase> database;
      try {
        database = co_await readFuture(ref, appDatabaseProvider);
      } catch (...) {
        // No figures of our own to show: the offline failure stands.
        throw ApiErrorException(answer.error());
      }
      // The server withholds the day's takings from a role that does not see reports and financials; so does
      // the device's own figure.
      const bool hidden = user && !user->canSee(QStringLiteral("reports.view"));
      co_return cachedTodayMetrics(database->connection(), api->slug(), *clock, hidden);
    },
    Lifetime::autoDispose};

}  // namespace tavro
