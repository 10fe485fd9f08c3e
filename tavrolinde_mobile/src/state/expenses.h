// The shop's expenses as the expenses screen reads and writes them. Writes go to the device's table with
// their outbox row (the sync carries them later), so they work offline; the view of a range first merges
// the server's list for the same range into that table when online, then always reads the table. Every
// successful write raises expensesRefreshProvider, which every open view follows.
//
// Days: an expense's `spentAt` is 00:00 UTC of its calendar day, while "today" and "this month" follow
// Dhaka's calendar (UTC + 6 h).
#pragma once

#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

struct ExpenseInput {
  QString category;
  qint64 amountMinor = 0;
  qint64 spentAt = 0;
  QString paidFromMethod;
  std::optional<QString> description;  // absent rather than empty
};

// The key of a view: the screen forms a new one on every change, so equality is what spares a reload.
struct ExpensesFilter {
  qint64 from = 0;  // epoch seconds, both ends inclusive
  qint64 to = 0;
  std::optional<QString> category;  // none: every category

  bool operator==(const ExpensesFilter &) const = default;
  ExpenseFilter repositoryFilter() const { return ExpenseFilter{from, to, category}; }
};

inline std::size_t qHash(const ExpensesFilter &filter, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, filter.from, filter.to, filter.category.has_value(), filter.category.value_or(QString()));
}

struct ExpensesView {
  QList<Expense> items;  // newest first, at most 500
  qint64 totalMinor = 0;  // every matching expense, beyond the listed ones too

  bool operator==(const ExpensesView &) const = default;
};

// The epoch seconds of 00:00 UTC on the day.
qint64 utcDayStart(const QDate &day);
// The UTC calendar day of an epoch second.
QDate utcDayOf(qint64 epochSeconds);
// Today in Dhaka (UTC + 6 h) at the microsecond instant.
QDate dhakaToday(qint64 epochMicros);
// The month that is current in Dhaka: 00:00:00 UTC of its first day to 23:59:59 UTC of its last.
std::pair<qint64, qint64> currentDhakaMonthRange(qint64 epochMicros);

extern const StateProvider<int> expensesRefreshProvider;
// Disposed when nothing watches it. A database failure is the view's error; the server's never is.
extern const FutureProviderFamily<ExpensesView, ExpensesFilter> expensesViewProvider;

// The writes, synchronous; a database failure throws to the caller. Nothing is written without an active
// workspace.
class ExpensesActionsController {
 public:
  explicit ExpensesActionsController(ProviderContainer &container) : container_(container) {}

  // The new id; none without a workspace. Stored without a creator when nobody is signed in.
  std::optional<QString> create(const ExpenseInput &input);
  // True when a live row changed. No method leaves the stored one.
  bool update(const QString &id, const QString &category, qint64 amountMinor, qint64 spentAt,
              const std::optional<QString> &description, const std::optional<QString> &paidFromMethod);
  void remove(const QString &id);
  // The method of the signed-in user's latest expense that has one; none when nobody is signed in.
  std::optional<QString> lastPaidFromMethod() const;

 private:
  std::optional<QString> workspaceSlug() const;
  void bump();

  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<ExpensesActionsController>> expensesActionsControllerProvider;

}  // namespace tavro
