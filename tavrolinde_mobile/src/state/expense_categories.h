// The categories an expense is filed under: fifteen built-in keys with their labels in both languages, the
// keys each business vertical offers, and the shop's own categories, which live on the server. Those are
// managed online only (add, rename, delete are direct calls; nothing is queued) and cached on the device so
// that pickers and lists can name them offline.
#pragma once

#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The built-in label in the language; any other key with only its first character upper-cased.
QString builtinExpenseCategoryLabel(const QString &key, bool bengali);
bool isBuiltinExpenseCategory(const QString &key);
// The built-in keys a vertical offers for new expenses, in the pickers' order.
QStringList defaultExpenseCategoriesForVertical(BusinessVertical vertical);
// White-space runs made one space, both ends trimmed, cut to 40 UTF-16 units; none when nothing is left.
std::optional<QString> normalizeExpenseCategoryName(const QString &text);

// How every list, sheet and export names a category value: the built-in label, else the cached custom
// name of that id, else the server's name stored with the expense (when the caller has one), else
// "Uncategorized".
QString expenseCategoryLabel(const QString &value, bool bengali, const QHash<QString, QString> &customNames,
                             const std::optional<QString> &serverName = std::nullopt);

struct ExpenseCategoryMutationResult {
  bool success = false;
  std::optional<QString> code;  // on failure: the server's code, "offline" or "error"

  bool operator==(const ExpenseCategoryMutationResult &) const = default;
};

// The sentence for a failed mutation's code.
QString expenseCategoryErrorText(const std::optional<QString> &code, bool bengali);

// Raised by one after every successful mutation; the list follows it.
extern const StateProvider<int> expenseCategoriesRefreshProvider;
// The workspace's custom categories: fetched into the cache when online (a failed fetch keeps the cache),
// then read from it. Disposed when nothing watches it.
extern const FutureProvider<QList<ExpenseCategory>> expenseCategoriesProvider;
// Id to name from the list's current value; empty while it loads or when it failed.
extern const Provider<QHash<QString, QString>> expenseCategoryNamesProvider;

class ExpenseCategoriesController {
 public:
  explicit ExpenseCategoriesController(ProviderContainer &container) : container_(container) {}

  // Names arrive normalised. Without an API client: (false, "offline"), nothing sent.
  QCoro::Task<ExpenseCategoryMutationResult> create(QString name);
  QCoro::Task<ExpenseCategoryMutationResult> rename(QString id, QString name);
  // A category the server no longer has ("not_found") counts as deleted.
  QCoro::Task<ExpenseCategoryMutationResult> remove(QString id);

 private:
  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<ExpenseCategoriesController>> expenseCategoriesControllerProvider;

}  // namespace tavro
