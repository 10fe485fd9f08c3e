/*
 * Manages expense categories: a fixed set of built-in keys with English and Bengali labels, and
 * the workspace's own categories kept on the server. The list provider fetches the server's rows
 * into the repository and answers from the repository, so a failed fetch still shows what was
 * cached. The controller's writes go straight to the server, and a success raises a counter the
 * list watches, which makes it fetch again. The names provider turns that list into the id-to-name
 * map that expenseCategoryLabel takes.
 */
#include "tavrolinde_mobile/src/state/expense_categories.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace tavro {

namespace expense_categories_detail {

struct BuiltinCategory {
  const char *key;
  const char *en;
  const char *bn;
};

constexpr std::array<BuiltinCategory, 15> kBuiltins{{
    {"rent", "Rent", "ভাড়া"},
    {"utility", "Utility", "ইউটিলিটি"},
    {"internet", "Internet & phone", "ইন্টারনেট ও ফোন"},
    {"salary", "Salary", "বেতন"},
    {"food", "Food & refreshments", "খাবার ও নাস্তা"},
    {"transport", "Transport", "যাতায়াত"},
    {"marketing", "Marketing", "মার্কেটিং"},
    {"maintenance", "Maintenance", "রক্ষণাবেক্ষণ"},
    {"supplies", "Supplies", "সরবরাহ সামগ্রী"},
    {"furniture", "Furniture", "আসবাবপত্র"},
    {"equipment", "Equipment", "যন্ত্রপাতি"},
    {"repair", "Repair", "মেরামত"},
    {"tax", "Tax & fees", "কর ও ফি"},
    {"vehicle_acquisition", "Vehicle purchase", "গাড়ি ক্রয়"},
    {"other", "Other", "অন্যান্য"},
}};

// Matches the exact key, case included. The pointer leads into the constant table, so it stays
// valid for the whole run.
const BuiltinCategory *builtin(const QString &key) {
  for (const BuiltinCategory &entry : kBuiltins) {
    if (key == QLatin1String(entry.key)) return &entry;
  }
  return nullptr;
}

// The container may be gone by the time the answer arrives. The counter is then left alone, but
// the write did happen on the server and still counts as a success.
ExpenseCategoryMutationResult succeeded(ProviderContainerHandle handle) {
  if (ProviderContainer *container = handle.get()) {
    container->set(expenseCategoriesRefreshProvider, container->read(expenseCategoriesRefreshProvider) + 1);
  }
  return ExpenseCategoryMutationResult{true, std::nullopt};
}

// Turns the answer into a result; only a success raises the list's counter.
ExpenseCategoryMutationResult finish(ProviderContainerHandle handle, const ApiResult &answer) {
  if (answer.isOk()) return succeeded(handle);
  const AuthApiError &error = answer.error();
  // A validation error passes its code on even when there is none, while a server error without a
  // code becomes "error". Other kinds of failure also end as "error".
  if (error.isValidation()) return {false, error.code()};
  if (error.isServer()) return {false, error.code().value_or(QStringLiteral("error"))};
  return {false, QStringLiteral("error")};
}

// One category's path; none for an id no path segment can carry ("." or "..", empty).
std::optional<QString> itemPath(const QString &id) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("category id"));
  if (segment.isErr()) return std::nullopt;
  return QStringLiteral("/api/expense-categories/") + segment.value();
}

}  // namespace expense_categories_detail

namespace ecd = expense_categories_detail;

// A key outside the table is shown with its first letter raised: "snacks" becomes "Snacks", in
// either language.
QString builtinExpenseCategoryLabel(const QString &key, bool bengali) {
  if (const ecd::BuiltinCategory *entry = ecd::builtin(key)) {
    return QString::fromUtf8(bengali ? entry->bn : entry->en);
  }
  if (key.isEmpty()) return key;
  return key.left(1).toUpper() + key.mid(1);
}

bool isBuiltinExpenseCategory(const QString &key) { return ecd::builtin(key) != nullptr; }

// The order of the keys is the order of the answer: seven shared ones, then the vertical's own,
// with "other" last. Motors gets 7 + 4 = 11 keys, and a vertical the switch does not list gets 7 +
// 1 = 8.
QStringList defaultExpenseCategoriesForVertical(BusinessVertical vertical) {
  const QStringList shared{QStringLiteral("rent"),      QStringLiteral("utility"), QStringLiteral("internet"),
                           QStringLiteral("salary"),    QStringLiteral("food"),    QStringLiteral("transport"),
                           QStringLiteral("marketing")};
  switch (vertical) {
    case BusinessVertical::virarozi:
    case BusinessVertical::supermarket:
      return shared + QStringList{QStringLiteral("maintenance"), QStringLiteral("supplies"), QStringLiteral("other")};
    case BusinessVertical::gadget:
      return shared + QStringList{QStringLiteral("equipment"), QStringLiteral("repair"), QStringLiteral("other")};
    case BusinessVertical::motors:
      return shared + QStringList{QStringLiteral("equipment"), QStringLiteral("repair"),
                                  QStringLiteral("vehicle_acquisition"), QStringLiteral("other")};
  }
  return shared + QStringList{QStringLiteral("other")};
}

std::optional<QString> normalizeExpenseCategoryName(const QString &text) {
  static const QRegularExpression runs(QStringLiteral("\\s+"));
  // Runs of whitespace shrink to one space before trimming, so "  Shop \n rent " becomes "Shop
  // rent" and a name of nothing but whitespace ends up empty and is refused.
  QString name = trimText(QString(text).replace(runs, QStringLiteral(" ")));
  if (name.isEmpty()) return std::nullopt;
  // The limit counts UTF-16 units, not visible letters: a Bengali vowel sign uses up one of the 40
  // on its own.
  if (name.size() > 40) name.truncate(40);
  return name;
}

// The first source that knows the value wins: built-in label, custom name, then the server's name.
// A built-in key therefore keeps its translated label even if a custom category has the same id.
QString expenseCategoryLabel(const QString &value, bool bengali, const QHash<QString, QString> &customNames,
                             const std::optional<QString> &serverName) {
  if (isBuiltinExpenseCategory(value)) return builtinExpenseCategoryLabel(value, bengali);
  const auto found = customNames.constFind(value);
  if (found != customNames.constEnd()) return *found;
  if (serverName && !serverName->isEmpty()) return *serverName;
  return bengali ? QStringLiteral("শ্রেণীবিহীন") : QStringLiteral("Uncategorized");
}

QString expenseCategoryErrorText(const std::optional<QString> &code, bool bengali) {
  const QString key = code.value_or(QString());
  const auto tr = [bengali](const char *en, const char *bn) { return QString::fromUtf8(bengali ? bn : en); };
  if (key == QLatin1String("category_exists")) {
    return tr("A category with that name already exists.", "এই নামে একটি শ্রেণি আগে থেকেই আছে।");
  }
  if (key == QLatin1String("category_limit_reached")) {
    return tr("You've reached the maximum number of custom categories.", "নিজস্ব শ্রেণির সর্বোচ্চ সংখ্যায় পৌঁছে গেছেন।");
  }
  if (key == QLatin1String("invalid_name")) return tr("Enter a category name.", "একটি শ্রেণির নাম লিখুন।");
  if (key == QLatin1String("offline")) {
    return tr("Connect to the internet to manage categories.", "শ্রেণি পরিচালনা করতে ইন্টারনেটে সংযুক্ত হোন।");
  }
  // A missing code arrives here as an empty key, along with codes that have no text of their own,
  // such as "error" and "invalid_id".
  return tr("Could not save.", "সংরক্ষণ করা যায়নি।");
}

// The number itself has no meaning; a change of it is what makes the list load again.
const StateProvider<int> expenseCategoriesRefreshProvider{QStringLiteral("expenseCategoriesRefreshProvider"),
                                                          [](Ref &) { return 0; }};

const FutureProvider<QList<ExpenseCategory>> expenseCategoriesProvider{
    QStringLiteral("expenseCategoriesProvider"),
    [](Ref ref) -> QCoro::Task<QList<ExpenseCategory>> {
      ref.watch(expenseCategoriesRefreshProvider);
      const std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
      if (!slug) co_return QList<ExpenseCategory>{};
      const std::shared_ptr<ExpenseCategoriesRepository> repository = ref.watch(expenseCategoriesRepositoryProvider);
      if (const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider)) {
        const ApiResult answer = co_await client->getJson(QStringLiteral("/api/expense-categories"));
        // The provider can be disposed while the request runs. Its ref is then no longer usable
        // and the late answer is dropped without touching the cache.
        if (!ref.mounted()) co_return QList<ExpenseCategory>{};
        // The shape is checked before the rows are read. An answer without an "items" array leaves
        // the cache as it was, while an empty array replaces it with no rows.
        if (answer.isOk() && answer.value().contains("items") && answer.value()["items"].is_array()) {
          QList<Json> rows;
          for (const Json &item : answer.value()["items"]) {
            if (item.is_object()) rows.append(item);
          }
          // The slug was taken before the request, so the rows are stored under the workspace that
          // was active when the load began.
          repository->replaceCache(rows, *slug);
        }
      }
      co_return repository->list(*slug);
    },
    Lifetime::autoDispose};

const Provider<QHash<QString, QString>> expenseCategoryNamesProvider{
    QStringLiteral("expenseCategoryNamesProvider"),
    [](Ref &ref) {
      QHash<QString, QString> names;
      const AsyncValue<QList<ExpenseCategory>> categories = ref.watch(expenseCategoriesProvider);
      // While the list is loading for the first time or has failed, the map is empty and labels
      // fall back to the server's name or "Uncategorized".
      if (categories.hasValue() && !categories.hasError()) {
        for (const ExpenseCategory &category : categories.value()) names.insert(category.id, category.name);
      }
      return names;
    },
    Lifetime::autoDispose};

QCoro::Task<ExpenseCategoryMutationResult> ExpenseCategoriesController::create(QString name) {
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  if (!client) co_return ExpenseCategoryMutationResult{false, QStringLiteral("offline")};
  // The handle is taken before the request because the container may not outlive the wait; finish
  // asks the handle instead of using container_.
  const ProviderContainerHandle handle = container_.handle();
  // The name is sent as given; tidying it with normalizeExpenseCategoryName is up to the caller.
  const Json body{{"name", utf8FromQString(name)}};
  const ApiResult answer = co_await client->postJson(QStringLiteral("/api/expense-categories"), body);
  co_return ecd::finish(handle, answer);
}

QCoro::Task<ExpenseCategoryMutationResult> ExpenseCategoriesController::rename(QString id, QString name) {
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  if (!client) co_return ExpenseCategoryMutationResult{false, QStringLiteral("offline")};
  const ProviderContainerHandle handle = container_.handle();
  const Json body{{"name", utf8FromQString(name)}};
  const std::optional<QString> path = ecd::itemPath(id);
  // An id that cannot form a path ends here, before a request is made.
  if (!path) co_return ExpenseCategoryMutationResult{false, QStringLiteral("invalid_id")};
  const ApiResult answer = co_await client->patchJson(*path, body);
  co_return ecd::finish(handle, answer);
}

QCoro::Task<ExpenseCategoryMutationResult> ExpenseCategoriesController::remove(QString id) {
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  if (!client) co_return ExpenseCategoryMutationResult{false, QStringLiteral("offline")};
  const ProviderContainerHandle handle = container_.handle();
  const std::optional<QString> path = ecd::itemPath(id);
  if (!path) co_return ExpenseCategoryMutationResult{false, QStringLiteral("invalid_id")};
  const ApiResult answer = co_await client->deleteJson(*path);
  ExpenseCategoryMutationResult result = ecd::finish(handle, answer);
  // A category the server no longer has is as good as deleted, so "not_found" counts as success.
  // It also raises the counter, which finish did not do for an error, so the stale row leaves the
  // list on the next fetch.
  if (!result.success && result.code == QStringLiteral("not_found")) co_return ecd::succeeded(handle);
  co_return result;
}

// The controller keeps a reference to the container, so it must not be used after the container is
// gone.
const Provider<std::shared_ptr<ExpenseCategoriesController>> expenseCategoriesControllerProvider{
    QStringLiteral("expenseCategoriesControllerProvider"),
    [](Ref &ref) { return std::make_shared<ExpenseCategoriesController>(ref.container()); }};

}  // namespace tavro
