// The shop's operating-cost ledger, usable offline: expenses recorded, edited and soft-deleted on the device
// (each change with its outbox row in one transaction), listed and totalled for a date range, and merged
// with the rows the expense screen fetched from the server. Beside it, a read-only cache of the shop's own
// expense categories, replaced wholesale after each fetch.
//
// Every operation refuses an empty workspace id and "__unknown__" with a StateError before any statement.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

struct Expense {
  QString id;
  QString category;
  std::optional<QString> categoryName;
  qint64 amountMinor = 0;
  qint64 spentAt = 0;  // epoch seconds
  std::optional<QString> description;
  std::optional<QString> paidFromMethod;

  bool operator==(const Expense &) const = default;
};

struct ExpenseCategory {
  QString id;
  QString name;

  bool operator==(const ExpenseCategory &) const = default;
};

struct ExpenseFilter {
  qint64 from = 0;  // epoch seconds, both bounds inclusive
  qint64 to = 0;
  std::optional<QString> category;
};

class ExpensesRepository {
 public:
  static constexpr int kListLimit = 500;
  using UuidGenerator = std::function<QString()>;

  // `uuid` makes the version 4 UUIDs of the ids (the random generator when empty).
  explicit ExpensesRepository(std::shared_ptr<AppDatabase> database, UuidGenerator uuid = {},
                              const Clock &clock = systemClock());

  // Returns the new id, "exp_" + UUID.
  QString create(qint64 amountMinor, const QString &category, const std::optional<QString> &createdBy,
                 const std::optional<QString> &description, const std::optional<QString> &paidFromMethod,
                 qint64 spentAt, const QString &workspaceId);
  // False (nothing queued) when no live expense of the workspace has that id.
  bool update(const QString &id, const QString &workspaceId, const QString &category, qint64 amountMinor,
              qint64 spentAt, const std::optional<QString> &description, const std::optional<QString> &paidFromMethod);
  // Queues one "expense.delete" per id, whether or not a live row was there.
  void softDelete(const QString &id, const QString &workspaceId);
  // Latest spent first (ties by id descending), at most kListLimit.
  QList<Expense> list(const QString &workspaceId, const ExpenseFilter &filter) const;
  // Every live expense of the filter, beyond the listed ones too.
  qint64 sumMinor(const QString &workspaceId, const ExpenseFilter &filter) const;
  std::optional<QString> lastPaidFromMethodFor(const QString &userId, const QString &workspaceId) const;
  // Server rows without text "id" and "category" are skipped; a row deleted on the device is never revived,
  // and one with an edit still pending in the outbox keeps the edit.
  void mergeServerRows(const QList<Json> &rows, const QString &workspaceId);

 private:
  SqliteDatabase &db() const;
  QString newUuid() const;

  std::shared_ptr<AppDatabase> database_;
  UuidGenerator uuid_;
  const Clock &clock_;
};

class ExpenseCategoriesRepository {
 public:
  explicit ExpenseCategoriesRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // By sort order, then name ignoring case.
  QList<ExpenseCategory> list(const QString &workspaceId) const;
  // The old cache stays when the write fails.
  void replaceCache(const QList<Json> &rows, const QString &workspaceId);

 private:
  std::shared_ptr<AppDatabase> database_;
  const Clock &clock_;
};

// StateError "ExpensesRepository read before AppDatabase ready. ..." (and the categories' own) until the
// database is open.
extern const Provider<std::shared_ptr<ExpensesRepository>> expensesRepositoryProvider;
extern const Provider<std::shared_ptr<ExpenseCategoriesRepository>> expenseCategoriesRepositoryProvider;

}  // namespace tavro
