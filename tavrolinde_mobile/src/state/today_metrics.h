// The figures of the landing dashboard ("today") of the signed-in workspace.
//
// Online they are one server document, "/api/today/metrics", for the branch the dashboard shows. When the
// server cannot be reached (isOfflineError) they are what the device itself knows, from the local database,
// with the cached mark: today's sales queued in the outbox, low stock and lots expiring soon. Without a
// workspace client they are a built-in sample with the mock mark. Any other failure is the provider's error:
// a refusal or a server fault never shows as a day of zero sales.
//
// The live document is read strictly: a key of the wrong type throws WireFieldTypeError and the provider
// fails with it.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct SalesRollup {
  qint64 totalMinor = 0;
  qint64 transactionCount = 0;
  double changePct = 0.0;  // against yesterday

  // The sample layout: "total_paisa", "transaction_count", "delta_pct_vs_yesterday".
  static SalesRollup fromJson(const Json &object);
  bool operator==(const SalesRollup &) const = default;
};

struct CashPosition {
  qint64 drawerMinor = 0;
  qint64 safeMinor = 0;
  qint64 onAccountMinor = 0;
  qint64 totalMinor = 0;
  double changePct = 0.0;

  // The sample layout: "drawer_paisa", "safe_paisa", "on_account_paisa", "total_paisa",
  // "delta_pct_vs_yesterday".
  static CashPosition fromJson(const Json &object);
  bool operator==(const CashPosition &) const = default;
};

struct TopSeller {
  QString brandName;
  QString genericName;
  qint64 unitsSold = 0;
  qint64 revenueMinor = 0;

  // The sample layout: "brand_name", "generic_name", "units_sold", "revenue_paisa".
  static TopSeller fromJson(const Json &object);
  bool operator==(const TopSeller &) const = default;
};

struct TopCashier {
  QString cashierUserId;
  std::optional<QString> cashierName;
  qint64 revenueMinor = 0;
  qint64 transactionCount = 0;
  qint64 voidCount = 0;

  static TopCashier fromJson(const Json &object);
  bool operator==(const TopCashier &) const = default;
};

// Money in by payment method, with expenses and dues.
struct MoneyToday {
  QStringList methods;                // the server's order
  QStringList creditMethods;          // those of the methods that are credit given, not money received
  QMap<QString, qint64> amountByMethod;  // one entry per method
  qint64 receivedMinor = 0;
  qint64 dueCollectionsMinor = 0;  // the part of the cash figure that came from collecting dues
  qint64 unclassifiedMinor = 0;    // "Other methods"
  qint64 expensesMinor = 0;
  qint64 expenseCount = 0;
  qint64 duesOutstandingMinor = 0;  // across all branches, never below 0
  qint64 customersWithDues = 0;

  bool isCredit(const QString &method) const { return creditMethods.contains(method); }
  // None unless `value` is an object with a "methods" list holding at least one text and a "by_method"
  // object. Numbers are lenient: anything but a number reads 0.
  static std::optional<MoneyToday> tryParse(const Json *value);
  bool operator==(const MoneyToday &) const = default;
};

struct TodayMetrics {
  SalesRollup sales{};
  CashPosition cash{};
  qint64 lowStockCount = 0;
  qint64 expiringSoonCount = 0;  // lots that expire within 30 days
  qint64 pendingRx = 0;
  // Days left on the shop's licence; none where nothing says (the live document and the offline road).
  std::optional<qint64> licenseExpiresInDays{};
  bool shiftOpen = false;
  QList<TopSeller> topSellers{};
  std::optional<qint64> profitTodayMinor{};  // none: no profit tile
  QList<TopCashier> topCashiers{};
  bool isMock = false;    // the built-in sample: "Mock data"
  bool isCached = false;  // computed on the device while offline: "Offline · cached"
  bool financialsRedacted = false;
  bool cashRedacted = false;  // the cash position is not the user's to see: "— — —"
  std::optional<MoneyToday> moneyToday{};

  // Every figure 0, no lists, no marks.
  static TodayMetrics empty();
  // The built-in sample, with the mock mark.
  static TodayMetrics sample();
  // The data object of "/api/today/metrics". Throws WireFieldTypeError for a key of the wrong type.
  static TodayMetrics fromTodayMetrics(const Json &data);
  // An object in the sample layout, with the mock mark. Throws WireFieldTypeError likewise.
  static TodayMetrics fromJson(const Json &object);

  bool operator==(const TodayMetrics &) const = default;
};

// The branch to ask for: a user without a scope gets the selected branch (none: all branches); a user with
// a scope gets the selected branch when it is in the scope, none when the scope is empty, else the scope's
// first branch (never all branches).
std::optional<QString> resolveTodayBranchId(const std::optional<QStringList> &branchScope,
                                            const std::optional<QString> &selected);

// --- The offline road, over the whole device (no branch filter) ----------------------------------------------

// Today's (Dhaka day's) "sales" outbox rows of the workspace in every delivery state: the sum of their
// "total_minor" and their count. Rows whose payload is no object or whose "total_minor" is no number are
// skipped.
SalesRollup todaySalesFromOutbox(SqliteDatabase &db, const QString &workspaceId, const Clock &clock);
// Active products of the shop's own (not the shared catalogue's reference rows) with at most 10 base units
// in lots that are not recalled, not samples, in stock and not expired on today's UTC date. Read from the
// kept per-product totals (db/product_stock_totals.h).
qint64 lowStockCount(SqliteDatabase &db, const Clock &clock);
// The same count summed from every lot, without the kept totals: what lowStockCount must always equal.
qint64 lowStockCountFromLots(SqliteDatabase &db, const Clock &clock);
// Lots in stock, not recalled, not samples, expiring from today's UTC date through the UTC date 30 days on.
qint64 expiringSoonCount(SqliteDatabase &db, const Clock &clock);
// The three above with the cached mark; everything else as in the empty metrics. With `redactFinancials`
// the day's takings are withheld as the server withholds them (no sales total nor count) and marked redacted,
// the cash position with them.
TodayMetrics cachedTodayMetrics(SqliteDatabase &db, const QString &workspaceId, const Clock &clock,
                                bool redactFinancials = false);

// The dashboard's branch switcher: a branch id, or none for all branches. Lasts for the run.
extern const StateProvider<std::optional<QString>> todayBranchFilterProvider;
// The dashboard's figures; disposed when unwatched. Watches the API client, the current user and the
// branch filter.
extern const FutureProvider<TodayMetrics> todayMetricsProvider;

}  // namespace tavro
