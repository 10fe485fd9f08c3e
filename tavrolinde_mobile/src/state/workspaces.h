// The workspaces saved on this device and the active one.
//
// The list lives in the encrypted store under "workspaces_v1" (in the order the workspaces were first
// saved), the active slug under "active_workspace_slug". The active workspace is never stored twice: it is
// looked up in the list by the active slug. Every operation publishes first and saves second; a caller that
// awaits it knows both are done. Store errors while saving reach that caller, after the new state is out.
//
// The sign-in flows, session restore and sign-out, the launcher and the workspace switcher write the list;
// everything else reads activeWorkspaceProvider.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class SecureStore;
class Clock;

inline constexpr const char *kWorkspacesStoreKey = "workspaces_v1";
inline constexpr const char *kActiveWorkspaceSlugStoreKey = "active_workspace_slug";

// One published state of the saved list. Two states are equal only when they are the same publication:
// the active slug and the fields outside a workspace's identity (its business type, its name) are not part
// of ==, so comparing contents would swallow exactly the changes the readers must see.
class WorkspaceList {
 public:
  WorkspaceList();
  explicit WorkspaceList(QList<Workspace> items);

  const QList<Workspace> &items() const { return *items_; }
  QList<Workspace>::const_iterator begin() const { return items_->cbegin(); }
  QList<Workspace>::const_iterator end() const { return items_->cend(); }
  qsizetype size() const { return items_->size(); }
  bool isEmpty() const { return items_->isEmpty(); }
  const Workspace &at(qsizetype index) const { return items_->at(index); }

  bool operator==(const WorkspaceList &other) const { return items_ == other.items_; }

 private:
  std::shared_ptr<const QList<Workspace>> items_;
};

class WorkspacesNotifier : public StateNotifier<WorkspaceList> {
 public:
  // Run with the new slug whenever the active slug changes (not on re-selecting the active one). It runs
  // after the change is saved; whatever it throws is reported, never passed to the caller.
  using OnSwitch = std::function<void(const QString &newSlug)>;

  // Publishes the empty list; the provider starts load() at once. The store and the clock come from
  // secureStoreProvider and clockProvider; the local database (for remove) from appDatabaseProvider.
  explicit WorkspacesNotifier(Ref ref, OnSwitch onSwitch = {});

  void setOnSwitch(OnSwitch onSwitch);

  // Reads the stored list and the active slug. Entries that cannot be decoded are dropped; anything that
  // fails (a store error, malformed JSON) leaves the list empty and no workspace active. Sets isHydrated
  // in every case.
  QCoro::Task<void> load();

  // The first saved workspace whose slug is the active slug; none without one.
  std::optional<Workspace> active() const;
  // False until the first load has finished, successfully or not.
  bool isHydrated() const { return hydrated_; }

  // Saves a new workspace at the end, or updates the saved one of that slug in place (its name, API
  // origin and, when given, e-mail; the rest is kept). Returns the workspace now stored. Throws
  // InvalidArgumentError for an invalid slug ("slug") or an untrusted API origin ("workerUrl").
  QCoro::Task<Workspace> upsert(Workspace workspace);
  // Makes a saved workspace active and stamps its lastUsedAt. Throws InvalidArgumentError
  // ("Unknown workspace: <slug>") for a slug that is not saved.
  QCoro::Task<void> switchWorkspace(QString slug);
  // No workspace is active; the list is kept.
  QCoro::Task<void> deactivate();
  // Forgets the workspaces of that slug, and with them what this device kept for it: its tokens, device
  // identity and binding in the encrypted store, and its permission cache and stored branch context in the
  // local database. Its unsent outbox, shift rows and local shift records stay: they are the shop's data.
  QCoro::Task<void> remove(QString slug);
  // Saves only when the normalised type differs from the saved one.
  QCoro::Task<void> setBusinessType(QString slug, std::optional<QString> businessType);
  // An absent e-mail keeps the saved one; saves even when nothing changed. Unknown slugs do nothing.
  QCoro::Task<void> rememberEmail(QString slug, std::optional<QString> email);

  // The encrypted-store keys that belong to one workspace and go when it is removed.
  static QStringList secretKeysOf(const QString &slug);
  // The sync_meta keys that belong to one workspace and go when it is removed.
  static QStringList syncMetaKeysOf(const QString &slug);

 private:
  void publish(QList<Workspace> items);
  QCoro::Task<void> save();
  // Deletes the workspace's rows of sync_meta once the local database is open; failures are reported.
  QCoro::Task<void> forgetLocalRows(QString slug);

  Ref ref_;
  std::shared_ptr<SecureStore> store_;
  const Clock *clock_;
  OnSwitch onSwitch_;
  std::optional<QString> activeSlug_;
  bool hydrated_ = false;
};

// The notifier of the saved workspaces, kept for the life of the container.
extern const StateNotifierProvider<WorkspacesNotifier> workspacesProvider;

// The tenant id claim ("virarozi_id") of the active workspace's stored bearer token; none without an active
// workspace, without a token, or when the token cannot be decoded. Upload paths that must name the tenant
// read it.
extern const FutureProvider<std::optional<QString>> activeViraroziIdProvider;

}  // namespace tavro
