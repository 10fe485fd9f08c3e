/*
 * Keeps the list of override managers in memory and mirrors it to the secure store under a
 * workspace tag. Creating the provider starts hydrate() without waiting, so watchers may first see
 * an empty list; refresh() replaces the list with the server's answer and then has persist() store
 * it. Both check mounted() after their wait, because the notifier can be disposed in the meantime.
 */
#include "tavrolinde_mobile/src/state/override_managers.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <exception>

namespace tavro {

OverrideManagersNotifier::OverrideManagersNotifier(Ref ref, std::shared_ptr<SecureStore> store)
    : StateNotifier(QList<OverrideManager>{}), ref_(std::move(ref)), store_(std::move(store)) {}

// Gives an empty string, not none, when no workspace is active.
QString OverrideManagersNotifier::workspaceValue() {
  const std::optional<Workspace> workspace = ref_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

QCoro::Task<void> OverrideManagersNotifier::hydrate() {
  const auto alive = keepAlive();
  try {
    const std::optional<QString> stored = co_await store_->read(QString::fromLatin1(kStoreKey));
    if (!mounted() || !stored || stored->isEmpty()) co_return;
    const std::optional<Json> record = parseJson(*stored);
    if (!record || !record->is_object()) co_return;
    // Compared as optionals, so a record with no tag never matches, not even the empty value that
    // stands for no workspace.
    if (readString(*record, "workspace") != std::optional<QString>(workspaceValue())) co_return;
    const Json *list = asArray(*record, "managers");
    if (!list) co_return;
    QList<OverrideManager> managers;
    for (const Json &item : *list) {
      if (item.is_object()) managers.append(OverrideManager::fromJson(item));
    }
    setState(std::move(managers));
  } catch (const std::exception &) {
    // An unreadable record only means the list starts empty.
  }
}

QCoro::Task<void> OverrideManagersNotifier::refresh() {
  const auto alive = keepAlive();
  const std::shared_ptr<UsersClient> client = ref_.read(usersClientProvider);
  if (!client) co_return;
  Result<QList<OverrideManager>, UsersError> answer = co_await client->listOverrideManagers();
  // Only a failed request keeps the old list; a successful but empty answer replaces it, so
  // managers who lost the right disappear.
  if (!mounted() || answer.isErr()) co_return;
  // The state must be set before persist() starts, because persist() stores state() and takes no
  // list of its own.
  setState(std::move(answer.value()));
  fireAndForget(persist(), QStringLiteral("override managers store"));
}

QCoro::Task<void> OverrideManagersNotifier::persist() {
  const auto alive = keepAlive();
  Json record = Json::object();
  record["workspace"] = utf8FromQString(workspaceValue());
  Json managers = Json::array();
  for (const OverrideManager &manager : state()) managers.push_back(manager.toJson());
  record["managers"] = std::move(managers);
  try {
    co_await store_->write(QString::fromLatin1(kStoreKey), dumpJson(record));
  } catch (const std::exception &) {
    // The list stays in memory; the store keeps the previous record.
  }
}

const StateNotifierProvider<OverrideManagersNotifier> overrideManagersProvider{
    QStringLiteral("overrideManagersProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<OverrideManagersNotifier>(ref, ref.watch(secureStoreProvider));
      fireAndForget(notifier->hydrate(), QStringLiteral("override managers read"));
      return notifier;
    }};

}  // namespace tavro
