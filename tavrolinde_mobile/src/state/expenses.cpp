/*
 * Writes and views meet only through the local table and a refresh counter. A controller write
 * goes to the repository first and raises the counter after it; loadView watches that counter, so
 * open views run again and read the changed rows. Server rows take the same way in: they are
 * merged into the table, and the list and the total are then both read from there. The merge must
 * leave the counter alone, or each load would start the next. The day helpers do whole-number
 * arithmetic on UTC days.
 */
#include "tavrolinde_mobile/src/state/expenses.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/datetime.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavro {

namespace expenses_state_detail {


// C++ division truncates toward zero, which would put instants before 1970 on the wrong day. With
// -1 and 86400 the quotient is 0 with a remainder and differing signs, so the result becomes -1:
// the last second of 31 December 1969.
qint64 floorDiv(qint64 value, qint64 divisor) {
  const qint64 quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Ref and filter are taken by value because the coroutine outlives its caller's arguments once it
// suspends. The counter, workspace and repository are watched, so a change in them reruns the
// load; the client is only read.
QCoro::Task<ExpensesView> loadView(Ref ref, ExpensesFilter filter) {
  ref.watch(expensesRefreshProvider);
  const std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
  if (!slug) co_return ExpensesView{};
  const std::shared_ptr<ExpensesRepository> repository = ref.watch(expensesRepositoryProvider);
  if (const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider)) {
    ApiCallOptions options;
    options.query = {{QStringLiteral("limit"), QStringLiteral("200")},
                     {QStringLiteral("from"), QString::number(filter.from)},
                     {QStringLiteral("to"), QString::number(filter.to)}};
    if (filter.category) options.query.append({QStringLiteral("category"), *filter.category});
    const ApiResult answer = co_await client->getJson(QStringLiteral("/api/expenses"), std::move(options));
    // A newer computation has started: it does its own fetch and merge.
    if (!ref.mounted()) co_return ExpensesView{};
    // An error or an answer without an "items" array is skipped, and the view falls back to the
    // rows already in the table.
    if (answer.isOk() && answer.value().contains("items") && answer.value()["items"].is_array()) {
      QList<Json> rows;
      for (const Json &item : answer.value()["items"]) {
        if (item.is_object()) rows.append(item);
      }
      repository->mergeServerRows(rows, *slug);
    }
  }
  // One filter serves both queries, so the total covers the same range and category as the list.
  const ExpenseFilter local = filter.repositoryFilter();
  co_return ExpensesView{repository->list(*slug, local), repository->sumMinor(*slug, local)};
}

}  // namespace expenses_state_detail

namespace esd = expenses_state_detail;

qint64 utcDayStart(const QDate &day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch(); }

QDate utcDayOf(qint64 epochSeconds) {
  return QDate(1970, 1, 1).addDays(esd::floorDiv(epochSeconds, 86400));
}

// Microseconds are floored to seconds before the offset is added: 18:30 UTC on 31 January becomes
// 00:30 on 1 February.
QDate dhakaToday(qint64 epochMicros) {
  return utcDayOf(esd::floorDiv(epochMicros, 1'000'000) + kDhakaOffsetSeconds);
}

// The end is the next month's start less one second, which handles month lengths and the turn of
// the year. For January 2025 the pair is 1735689600 and 1738367999.
std::pair<qint64, qint64> currentDhakaMonthRange(qint64 epochMicros) {
  const QDate today = dhakaToday(epochMicros);
  const QDate first(today.year(), today.month(), 1);
  return {utcDayStart(first), utcDayStart(first.addMonths(1)) - 1};
}

const StateProvider<int> expensesRefreshProvider{QStringLiteral("expensesRefreshProvider"), [](Ref &) { return 0; }};

const FutureProviderFamily<ExpensesView, ExpensesFilter> expensesViewProvider{
    QStringLiteral("expensesViewProvider"),
    [](Ref ref, ExpensesFilter filter) { return esd::loadView(std::move(ref), std::move(filter)); },
    Lifetime::autoDispose};

std::optional<QString> ExpensesActionsController::workspaceSlug() const {
  return activeWorkspaceSlug(container_.read(activeWorkspaceProvider));
}

void ExpensesActionsController::bump() {
  container_.set(expensesRefreshProvider, container_.read(expensesRefreshProvider) + 1);
}

// A repository exception leaves before bump, so a failed write reloads nothing.
std::optional<QString> ExpensesActionsController::create(const ExpenseInput &input) {
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return std::nullopt;
  std::optional<QString> creator;
  if (const std::optional<AuthUser> user = container_.read(currentUserProvider)) creator = user->id;
  const QString id = container_.read(expensesRepositoryProvider)
                         ->create(input.amountMinor, input.category, creator, input.description, input.paidFromMethod,
                                  input.spentAt, *slug);
  bump();
  return id;
}

// When no row changed the counter stays put, sparing the open views a reload and a server request.
bool ExpensesActionsController::update(const QString &id, const QString &category, qint64 amountMinor, qint64 spentAt,
                                       const std::optional<QString> &description,
                                       const std::optional<QString> &paidFromMethod) {
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return false;
  const bool changed = container_.read(expensesRepositoryProvider)
                           ->update(id, *slug, category, amountMinor, spentAt, description, paidFromMethod);
  if (changed) bump();
  return changed;
}

void ExpensesActionsController::remove(const QString &id) {
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return;
  container_.read(expensesRepositoryProvider)->softDelete(id, *slug);
  bump();
}

// Looked up per user and workspace, so a colleague's expenses don't influence the answer.
std::optional<QString> ExpensesActionsController::lastPaidFromMethod() const {
  const std::optional<QString> slug = workspaceSlug();
  if (!slug) return std::nullopt;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user) return std::nullopt;
  return container_.read(expensesRepositoryProvider)->lastPaidFromMethodFor(user->id, *slug);
}

const Provider<std::shared_ptr<ExpensesActionsController>> expensesActionsControllerProvider{
    QStringLiteral("expensesActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<ExpensesActionsController>(ref.container()); }};

}  // namespace tavro
