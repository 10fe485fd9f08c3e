/*
 * Holds the saved workspaces in memory and mirrors them to the encrypted store. A change copies
 * the published list, edits the copy, publishes it as a new WorkspaceList and then saves. The
 * active slug is a field beside the published state, so it is set before publishing and active()
 * already matches when the new list goes out. Loading starts with the provider but is not awaited,
 * so isHydrated is what tells an empty list from one not read yet.
 */
#include "tavrolinde_mobile/src/state/workspaces.h"


#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/token_claims.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_mobile/src/state/permission_store.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QDateTime>

#include <stdexcept>

namespace tavro {

namespace workspaces_detail {

const QString kListKey = QString::fromLatin1(kWorkspacesStoreKey);
const QString kActiveKey = QString::fromLatin1(kActiveWorkspaceSlugStoreKey);

// Finds the first match, or -1. load() does not filter duplicates, so a slug may occur twice;
// switchWorkspace stamps and remove drops all entries of the slug, while the other changes touch
// the first.
qsizetype indexOfSlug(const QList<Workspace> &items, const QString &slug) {
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items.at(i).slug == slug) return i;
  }
  return -1;
}

QString encodeList(const QList<Workspace> &items) {
  Json array = Json::array();
  for (const Workspace &workspace : items) array.push_back(workspace.toJson());
  return dumpJson(array);
}

}  // namespace workspaces_detail

// Allocates a list even when it is empty, so the accessors can dereference items_ without a check.
// Two default lists are unequal, because equality compares the pointers.
WorkspaceList::WorkspaceList() : items_(std::make_shared<const QList<Workspace>>()) {}

WorkspaceList::WorkspaceList(QList<Workspace> items)
    : items_(std::make_shared<const QList<Workspace>>(std::move(items))) {}

// store_ and clock_ are read through ref_, so ref_ must stay declared before them in the class.
WorkspacesNotifier::WorkspacesNotifier(Ref ref, OnSwitch onSwitch)
    : StateNotifier(WorkspaceList()),
      ref_(std::move(ref)),
      store_(ref_.read(secureStoreProvider)),
      clock_(ref_.read(clockProvider)),
      onSwitch_(std::move(onSwitch)) {}

void WorkspacesNotifier::setOnSwitch(OnSwitch onSwitch) { onSwitch_ = std::move(onSwitch); }

QCoro::Task<void> WorkspacesNotifier::load() {
  // The provider does not wait for this task, so the notifier has to be held across the store
  // reads. It may still be unmounted meanwhile, hence the mounted() checks before publishing.
  const auto alive = keepAlive();
  try {
    // Both values are read before either is applied, so no half-loaded state shows between the two
    // reads.
    const std::optional<QString> listText = co_await store_->read(workspaces_detail::kListKey);
    const std::optional<QString> activeText = co_await store_->read(workspaces_detail::kActiveKey);
    if (mounted()) {
      // Set before the list is published. If no list is stored, the slug stays set, but active()
      // finds no entry for it and gives none.
      activeSlug_ = activeText && !activeText->isEmpty() ? activeText : std::nullopt;
      if (listText && !listText->isEmpty()) {
        const std::optional<Json> decoded = parseJson(*listText);
        // Caught below, so malformed JSON ends like a store error. Valid JSON that is not an array
        // takes neither path: nothing is published and the empty initial list stays.
        if (!decoded) throw std::runtime_error("workspaces_v1 is not valid JSON");
        if (decoded->is_array()) {
          QList<Workspace> items;
          for (const Json &element : *decoded) {
            if (!element.is_object()) continue;
            if (std::optional<Workspace> workspace = Workspace::fromJson(element)) items.push_back(*workspace);
          }
          publish(std::move(items));
        }
      }
    }
  } catch (...) {
    // The stored entries stay as they are until the next change overwrites them.
    activeSlug_.reset();
    if (mounted()) publish({});
  }
  // Reached after a failure too. Setting the flag publishes nothing by itself.
  hydrated_ = true;
}

std::optional<Workspace> WorkspacesNotifier::active() const {
  if (!activeSlug_) return std::nullopt;
  const QList<Workspace> &items = state().items();
  const qsizetype index = workspaces_detail::indexOfSlug(items, *activeSlug_);
  // The slug may name an entry that load() dropped: with "shop-a" active and only "shop-b" in the
  // list, no workspace is active.
  if (index < 0) return std::nullopt;
  return items.at(index);
}

void WorkspacesNotifier::publish(QList<Workspace> items) { setState(WorkspaceList(std::move(items))); }

QCoro::Task<void> WorkspacesNotifier::save() {
  const auto alive = keepAlive();
  // Both values as they are now: a later change that overlaps this save writes its own.
  const QString listText = workspaces_detail::encodeList(state().items());
  const std::optional<QString> activeSlug = activeSlug_;
  // These are two separate writes. If the second fails after the active workspace was removed, the
  // stored slug names an entry that is gone, which active() treats as none.
  co_await store_->write(workspaces_detail::kListKey, listText);
  if (activeSlug) {
    co_await store_->write(workspaces_detail::kActiveKey, *activeSlug);
  } else {
    co_await store_->remove(workspaces_detail::kActiveKey);
  }
}

QCoro::Task<Workspace> WorkspacesNotifier::upsert(Workspace workspace) {
  const auto alive = keepAlive();
  // Both checks come before any change, so a refused workspace leaves the list and the store as
  // they were.
  if (!isValidWorkspaceSlug(workspace.slug)) {
    throw InvalidArgumentError(
        InvalidArgument{QStringLiteral("slug"), QStringLiteral("invalid RFC-1035 subdomain"), workspace.slug});
  }
  if (!isTrustedWorkerUrl(workspace.workerUrl)) {
    throw InvalidArgumentError(InvalidArgument{
        QStringLiteral("workerUrl"),
        QStringLiteral("must be an absolute https URL (or plain-http loopback for dev), with a host and no userinfo"),
        workspace.workerUrl});
  }
  QList<Workspace> items = state().items();
  qsizetype index = workspaces_detail::indexOfSlug(items, workspace.slug);
  if (index < 0) {
    items.push_back(workspace);
    index = items.size() - 1;
  } else {
    // The remaining fields of the argument are ignored for a saved slug: passing "motors" for a
    // workspace saved as "gadget" keeps "gadget". setBusinessType changes that field.
    WorkspaceChanges changes;
    changes.name = workspace.name;
    changes.workerUrl = workspace.workerUrl;
    changes.email = workspace.email;  // absent: the saved e-mail stays
    items[index] = items.at(index).copyWith(changes);
  }
  // Copied before items is moved away below. The caller gets the entry as published here, even if
  // another change overlaps the save.
  const Workspace stored = items.at(index);
  publish(std::move(items));
  co_await save();
  co_return stored;
}

QCoro::Task<void> WorkspacesNotifier::switchWorkspace(QString slug) {
  const auto alive = keepAlive();
  QList<Workspace> items = state().items();
  if (workspaces_detail::indexOfSlug(items, slug) < 0) {
    throw InvalidArgumentError(
        InvalidArgument{QStringLiteral("slug"), QStringLiteral("Unknown workspace: ") + slug, slug});
  }
  // Must be compared before the assignment below. With no active slug the comparison is unequal,
  // so a first activation counts as a change.
  const bool changed = activeSlug_ != slug;
  activeSlug_ = slug;
  const QDateTime now = clock_->nowUtc();
  for (Workspace &workspace : items) {
    if (workspace.slug == slug) workspace.lastUsedAt = now;
  }
  publish(std::move(items));
  co_await save();
  if (changed && onSwitch_) {
    // By now the switch is published and saved, so a failing callback must not look to the caller
    // like a failed switch.
    try {
      onSwitch_(slug);
    } catch (...) {
      reportError(describeException(std::current_exception()), QString(), QStringLiteral("workspaces.on_switch"));
    }
  }
}

QCoro::Task<void> WorkspacesNotifier::deactivate() {
  const auto alive = keepAlive();
  activeSlug_.reset();
  // The items are the same, but the active slug is not part of the state. A new WorkspaceList
  // differs from the old one by its pointer, which makes the change visible to listeners.
  publish(state().items());
  co_await save();
}

// The slug is appended to each prefix: "shop-a" gives "jwt_shop-a". activeViraroziIdProvider
// builds the "jwt_" key on its own, so a renamed prefix must change there too.
QStringList WorkspacesNotifier::secretKeysOf(const QString &slug) {
  return {QStringLiteral("jwt_") + slug, QStringLiteral("refresh_token_") + slug,
          QStringLiteral("device_jwt_") + slug, QStringLiteral("device_id_") + slug,
          QStringLiteral("device_binding_status_") + slug};
}

// The key names are asked of the classes that define them, so they are not spelled out a second
// time here.
QStringList WorkspacesNotifier::syncMetaKeysOf(const QString &slug) {
  return {PermissionStore::permissionsMetaKey(slug), BranchContextStore::branchContextMetaKey(slug),
          TillPromotionsStore::metaKey(slug)};
}

QCoro::Task<void> WorkspacesNotifier::remove(QString slug) {
  const auto alive = keepAlive();
  QList<Workspace> items;
  for (const Workspace &workspace : state().items()) {
    if (workspace.slug != slug) items.push_back(workspace);
  }
  // Cleared before publishing, so the removed slug is no longer the active one when the shorter
  // list goes out.
  if (activeSlug_ == slug) activeSlug_.reset();
  publish(std::move(items));
  co_await save();
  // A removed workspace must not leave its credentials behind for whoever adds the slug again on this
  // device, nor its cached permissions and branch for a later restore to pick up.
  if (slug.isEmpty()) co_return;
  // The slug is not empty here, so bare prefixes such as "jwt_" are not touched. A store error
  // reaches the caller and leaves the local rows in place.
  for (const QString &key : secretKeysOf(slug)) co_await store_->remove(key);
  co_await forgetLocalRows(slug);
}

QCoro::Task<void> WorkspacesNotifier::forgetLocalRows(QString slug) {
  const auto alive = keepAlive();
  try {
    // remove() has awaited several store calls before this point, so ref_ may have been unmounted
    // and is checked before use.
    if (!ref_.mounted()) co_return;
    const std::shared_ptr<AppDatabase> database = co_await readFuture(ref_, appDatabaseProvider);
    // A missing or closed database is no error: the rows are left and removal still succeeds.
    if (!database || !database->isOpen()) co_return;
    SqliteDatabase &connection = database->connection();
    for (const QString &key : syncMetaKeysOf(slug)) {
      connection.execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), key);
    }
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(),
                QStringLiteral("workspaces.remove_local_rows"));
  }
}

QCoro::Task<void> WorkspacesNotifier::setBusinessType(QString slug, std::optional<QString> businessType) {
  const auto alive = keepAlive();
  // Normalised before comparing, so an unknown type on a workspace saved as "virarozi" changes
  // nothing and causes no write.
  const QString normalized = normalizeBusinessTypeWire(businessType);
  QList<Workspace> items = state().items();
  const qsizetype index = workspaces_detail::indexOfSlug(items, slug);
  if (index < 0 || items.at(index).businessType == normalized) co_return;
  items[index].businessType = normalized;
  publish(std::move(items));
  co_await save();
}

QCoro::Task<void> WorkspacesNotifier::rememberEmail(QString slug, std::optional<QString> email) {
  const auto alive = keepAlive();
  QList<Workspace> items = state().items();
  const qsizetype index = workspaces_detail::indexOfSlug(items, slug);
  if (index < 0) co_return;
  WorkspaceChanges changes;
  // A present but empty e-mail does replace the saved one, and fromJson later reads it as absent,
  // so an empty string clears it.
  changes.email = email;
  items[index] = items.at(index).copyWith(changes);
  publish(std::move(items));
  co_await save();
}

const StateNotifierProvider<WorkspacesNotifier> workspacesProvider{
    QStringLiteral("workspacesProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<WorkspacesNotifier>(ref);
      // The notifier is returned while the load is still running, so the first readers may see the
      // empty list.
      fireAndForget(notifier->load(), QStringLiteral("workspaces load"));
      return notifier;
    }};

const FutureProvider<std::optional<QString>> activeViraroziIdProvider{
    QStringLiteral("activeViraroziIdProvider"), [](Ref ref) -> QCoro::Task<std::optional<QString>> {
      // Watching makes the id follow the active workspace. The token itself is read, not watched,
      // so a new token under the same key does not by itself cause a new read.
      const std::optional<QString> slug = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!slug) co_return std::nullopt;
      const std::shared_ptr<SecureStore> store = ref.watch(secureStoreProvider);
      const std::optional<QString> token = co_await store->read(QStringLiteral("jwt_") + *slug);
      if (!token || token->isEmpty()) co_return std::nullopt;
      const std::optional<JwtClaims> claims = decodeJwtClaims(*token);
      if (!claims) co_return std::nullopt;
      co_return claims->viraroziId;
    }};

}  // namespace tavro
