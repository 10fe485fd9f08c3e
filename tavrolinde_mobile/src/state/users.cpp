#include "tavrolinde_mobile/src/state/users.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/users_mock.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace tavro {

namespace users_state_detail {

std::optional<QSet<QString>> usersWithUnsentRows(Ref &ref, const QString &workspaceId) {
  // Asking here must not be what opens the database.
  if (!ref.container().exists(appDatabaseProvider)) return std::nullopt;
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
    if (!database) return std::nullopt;
    return usersWithUnsentRows(*database, workspaceId);
  } catch (...) {
    return std::nullopt;
  }
}

// After a successful server read, entries whose rows have all been sent have done their part: the server's
// copy shows them now (another admin's later change included), and an invited user is there under its
// server id. They leave the overlay without a bump, so the lists are not read again for it.
UsersOverlay settledUsersOverlay(Ref &ref, const UsersOverlay &overlay) {
  if (overlay.isEmpty()) return overlay;
  const std::optional<QString> slug = activeWorkspaceSlug(ref.read(activeWorkspaceProvider));
  if (!slug) return overlay;
  const std::optional<QSet<QString>> unsent = usersWithUnsentRows(ref, *slug);
  if (!unsent) return overlay;
  UsersOverlay kept;
  for (const User &entry : overlay.entries()) {
    if (unsent->contains(entry.id)) kept.put(entry);
  }
  if (!(kept == overlay)) ref.container().set(usersOptimisticCacheProvider, kept);
  return kept;
}

bool matchesSearch(const User &user, const QString &search, const QString &lowered) {
  if (user.name.toLower().contains(lowered)) return true;
  if (user.email.toLower().contains(lowered)) return true;
  return user.phone && user.phone->contains(search);
}

// The overlay's invitations the server refused leave the staff: they are listed apart, under the filter's role
// and search, and never under Suspended or Archived.
UsersSnapshot withRefusedApart(const QList<User> &base, const UsersOverlay &overlay, const QHash<QString, QString> &refused,
                               const UsersFilter &filter, bool isMock) {
  UsersOverlay staff;
  QList<User> apart;
  for (const User &entry : overlay.entries()) {
    if (refused.contains(entry.id)) {
      apart.append(entry);
    } else {
      staff.put(entry);
    }
  }
  UsersSnapshot snapshot{applyOverlayAndFilter(base, staff, filter), isMock};
  if (filter.status && *filter.status != UserStatus::active) return snapshot;
  UsersFilter anyStatus = filter;
  anyStatus.status.reset();
  for (const User &user : applyOverlayAndFilter(apart, UsersOverlay{}, anyStatus)) {
    const QString key = outboxRejectKey(refused.value(user.id));
    snapshot.refusedInvites.append(RefusedInvite{user, key.isEmpty() ? QStringLiteral("rejected") : key});
  }
  return snapshot;
}

QCoro::Task<UsersSnapshot> loadUsers(Ref ref, UsersFilter filter) {
  ref.watch(usersCacheBumpProvider);
  const QHash<QString, QString> refused = ref.watch(refusedInvitesProvider);
  const std::shared_ptr<UsersClient> client = ref.watch(usersClientProvider);
  if (!client) {
    co_return withRefusedApart(mockUsers(), ref.read(usersOptimisticCacheProvider), refused, filter, true);
  }
  const Result<UsersPage, UsersError> page = co_await client->listUsers(filter.limit, filter.status, filter.role);
  if (page.isErr()) {
    // The API client's error itself where there is one: the staff screen tells a missing permission from an
    // outage by it.
    if (page.error().cause) throw ErrorValue(*page.error().cause);
    throw ErrorValue(page.error());
  }
  // Read only now, so that a change queued while the request was out is part of this answer.
  const UsersOverlay settled = settledUsersOverlay(ref, ref.read(usersOptimisticCacheProvider));
  co_return withRefusedApart(page.value().users, settled, refused, filter, page.value().isMock);
}

QCoro::Task<UserDetailSnapshot> loadUser(Ref ref, QString id) {
  const UsersOverlay overlay = ref.watch(usersOptimisticCacheProvider);
  const std::shared_ptr<UsersClient> client = ref.watch(usersClientProvider);
  const User *pending = overlay.find(id);
  if (!client) {
    if (pending) co_return UserDetailSnapshot{*pending, true};
    if (const std::optional<User> sample = mockById(id)) co_return UserDetailSnapshot{*sample, true};
    throw UserDetailError(QStringLiteral("No client and no mock for ") + id, std::nullopt);
  }
  const Result<User, UsersError> answer = co_await client->getUser(id);
  if (answer.isOk()) {
    // A change queued on this device and not sent yet is what the person's page shows (a role just saved):
    // the server's copy does not hold it until the row has gone.
    const UsersOverlay settled = settledUsersOverlay(ref, ref.read(usersOptimisticCacheProvider));
    if (const User *queued = settled.find(id)) co_return UserDetailSnapshot{*queued, false};
    co_return UserDetailSnapshot{answer.value(), false};
  }
  // A user invited here is unknown to the server under its temporary id. A workspace with a server never
  // shows a sample: its id could reach a staff action.
  if (pending) co_return UserDetailSnapshot{*pending, true};
  throw UserDetailError(QStringLiteral("User ") + id + QStringLiteral(" not found"), answer.error());
}

QList<User> applyOverlayAndFilter(const QList<User> &base, const UsersOverlay &overlay, const UsersFilter &filter) {
  // Merged by reference: only the users that pass are copied, once.
  std::vector<const User *> merged;
  merged.reserve(std::size_t(base.size() + overlay.size()));
  QHash<QString, std::size_t> positions;
  positions.reserve(base.size() + overlay.size());
  const auto put = [&](const User &user) {
    const auto found = positions.constFind(user.id);
    if (found != positions.constEnd()) {
      merged[*found] = &user;
      return;
    }
    positions.insert(user.id, merged.size());
    merged.push_back(&user);
  };
  for (const User &user : base) put(user);
  for (const User &user : overlay.entries()) put(user);

  const QString lowered = filter.search.toLower();
  QList<User> shown;
  shown.reserve(qsizetype(merged.size()));
  for (const User *user : merged) {
    if (filter.status && user->status != *filter.status) continue;
    if (filter.role && user->role != *filter.role) continue;
    if (!filter.search.isEmpty() && !matchesSearch(*user, filter.search, lowered)) continue;
    shown.append(*user);
  }
  return shown;
}

std::optional<QSet<QString>> usersWithUnsentRows(AppDatabase &database, const QString &workspaceId) {
  try {
    QSet<QString> ids;
    for (const SqlRow &row : database.connection().query(
             QStringLiteral("SELECT CASE kind WHEN 'user.invite' THEN json_extract(payload_json, '$.client_temp_id') "
                            "ELSE json_extract(payload_json, '$.user_id') END AS user_id FROM outbox "
                            "WHERE workspace_id = ? AND status != 'sent' AND "
                            "kind IN ('user.invite', 'user.update', 'user.archive', 'user.suspend', 'user.delete')"),
             workspaceId)) {
      const SqlValue id = row.value(QStringLiteral("user_id"));
      if (!id.isNull()) ids.insert(id.asText());
    }
    return ids;
  } catch (...) {
    return std::nullopt;
  }
}

QHash<QString, QString> refusedInviteRows(AppDatabase &database, const QString &workspaceId) {
  QHash<QString, QString> rows;
  try {
    for (const SqlRow &row : database.connection().query(
             QStringLiteral("SELECT json_extract(payload_json, '$.client_temp_id') AS temp_id, last_error FROM outbox "
                            "WHERE workspace_id = ? AND kind = 'user.invite' AND "
                            "(status = 'failed' OR (status = 'pending' AND COALESCE(last_error, '') LIKE 'rejected:%'))"),
             workspaceId)) {
      const SqlValue id = row.value(QStringLiteral("temp_id"));
      if (!id.isNull()) rows.insert(id.asText(), row.value(QStringLiteral("last_error")).asOptionalText().value_or(QString()));
    }
  } catch (...) {
    return {};
  }
  return rows;
}

std::optional<User> mockById(const QString &id) {
  for (const User &user : mockUsers()) {
    if (user.id == id) return user;
  }
  return std::nullopt;
}

}  // namespace users_state_detail

const User *UsersOverlay::find(const QString &id) const {
  for (const User &user : entries_) {
    if (user.id == id) return &user;
  }
  return nullptr;
}

void UsersOverlay::put(const User &user) {
  for (User &entry : entries_) {
    if (entry.id == user.id) {
      entry = user;
      return;
    }
  }
  entries_.append(user);
}

void UsersOverlay::remove(const QString &id) {
  entries_.removeIf([&id](const User &user) { return user.id == id; });
}

const FutureProviderFamily<UsersSnapshot, UsersFilter> usersListProvider{
    QStringLiteral("usersListProvider"),
    [](Ref ref, UsersFilter filter) { return users_state_detail::loadUsers(std::move(ref), std::move(filter)); },
    Lifetime::autoDispose};

const Provider<QHash<QString, QString>> refusedInvitesProvider{
    QStringLiteral("refusedInvitesProvider"), [](Ref &ref) -> QHash<QString, QString> {
      ref.watch(syncHealthBumpProvider);
      const std::optional<QString> slug = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!slug || !ref.container().exists(appDatabaseProvider)) return {};
      try {
        const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
        if (!database) return {};
        return users_state_detail::refusedInviteRows(*database, *slug);
      } catch (...) {
        return {};
      }
    }};

const FutureProviderFamily<UserDetailSnapshot, QString> userDetailProvider{
    QStringLiteral("userDetailProvider"),
    [](Ref ref, QString id) { return users_state_detail::loadUser(std::move(ref), std::move(id)); }, Lifetime::autoDispose};

void mutateUsersCache(ProviderContainer &container, const std::function<void(UsersOverlay &)> &change) {
  UsersOverlay next = container.read(usersOptimisticCacheProvider);
  change(next);
  container.set(usersOptimisticCacheProvider, next);
  container.update(usersCacheBumpProvider, [](int bump) { return bump + 1; });
}

}  // namespace tavro
