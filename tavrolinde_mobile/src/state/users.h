// The staff list and one staff member's profile as the team screens read them: the server's first page with
// the users changed on this device (the overlay of list_caches.h) shown at once, searched on the device.
//
// Signed out, both read the built-in sample users, flagged as mock. Signed in, a failed read is the
// provider's error, never the samples: a signed-in owner would take them for real staff and could queue a
// suspension of an id the server does not know. An overlay entry leaves the overlay at the first successful
// list read after the last of its outbox rows was sent: from then on the server's copy is the true one (and
// a user invited here is listed once, under the server's id).
#pragma once

#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/users_overlay.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tavro {

class AppDatabase;

struct UsersFilter {
  std::optional<UserStatus> status;  // none: every status
  std::optional<UserRole> role;      // none: every role
  QString search;                    // matched here, never sent
  int limit = 50;                    // the one page the server is asked for

  bool operator==(const UsersFilter &) const = default;
};

inline std::size_t qHash(const UsersFilter &filter, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, filter.status ? int(*filter.status) : -1, filter.role ? int(*filter.role) : -1, filter.search,
                    filter.limit);
}

// An invitation the server refused for good: nobody was invited, so it is no member of the staff and is
// listed apart, with the server's reason.
struct RefusedInvite {
  User user;       // as the invite was queued, under its temporary id
  QString reason;  // the server's reason key ("email_taken"), "rejected" when it named none

  bool operator==(const RefusedInvite &) const = default;
};

struct UsersSnapshot {
  QList<User> users;
  bool isMock = false;  // the sample users, not the workspace's staff
  // The invitations the server refused that the filter's role and search take in (never under Suspended or
  // Archived: they are no account at all).
  QList<RefusedInvite> refusedInvites = {};

  bool operator==(const UsersSnapshot &) const = default;
};

struct UserDetailSnapshot {
  User user;
  bool isMock = false;  // from the overlay or the samples, not the server

  bool operator==(const UserDetailSnapshot &) const = default;
};

// The detail provider's failure: "No client and no mock for <id>" or "User <id> not found", with the
// client's error when there was one (a screen may offer a retry for a server fault).
class UserDetailError : public std::runtime_error {
 public:
  UserDetailError(const QString &message, std::optional<UsersError> cause)
      : std::runtime_error(message.toStdString()), message_(message), cause_(std::move(cause)) {}
  const QString &message() const { return message_; }
  const std::optional<UsersError> &cause() const { return cause_; }
  QString typeName() const { return QStringLiteral("UserDetailError"); }

 private:
  QString message_;
  std::optional<UsersError> cause_;
};

// Recomputed on every bump of usersCacheBumpProvider and every change of the client; the overlay is read once,
// after the server answered. A failed read throws the client's AuthApiError as an ErrorValue (its details
// kept, so a refusal names the permission it wanted). Disposed when nothing watches it.
extern const FutureProviderFamily<UsersSnapshot, UsersFilter> usersListProvider;

// The temporary ids of the active workspace's invitations the server refused for good (their outbox rows in
// the failed set), each with its row's `last_error`. Read again after every drain; empty while the database
// is not open, without a workspace, and on any error.
extern const Provider<QHash<QString, QString>> refusedInvitesProvider;

// The server's user as it is (the overlay is not applied to it). When the server says not found, or fails,
// the overlay's copy (isMock), else UserDetailError "User <id> not found". Signed out: the overlay's copy or
// the sample of that id (isMock), else "No client and no mock for <id>". Watches the overlay.
extern const FutureProviderFamily<UserDetailSnapshot, QString> userDetailProvider;

// Applies `change` to a copy of the overlay, stores the copy and then raises the bump counter by one, even
// when nothing changed.
void mutateUsersCache(ProviderContainer &container, const std::function<void(UsersOverlay &)> &change);

namespace users_state_detail {

// The list a list read yields: the base users by id (a repeated id keeps its first place and takes the later
// value), the overlay's users over them in their places or at the end, then the filter's status and role,
// then its search: the lower-cased name or e-mail containing the lower-cased text, or the phone containing
// the text as typed. The search text is not trimmed.
QList<User> applyOverlayAndFilter(const QList<User> &base, const UsersOverlay &overlay, const UsersFilter &filter);

// The users with an outbox row not yet sent: invites by temporary id, later changes by user id. None when
// the outbox cannot be read: then no overlay entry may leave.
std::optional<QSet<QString>> usersWithUnsentRows(AppDatabase &database, const QString &workspaceId);

// The failed invite rows of the workspace: temporary id to `last_error`.
QHash<QString, QString> refusedInviteRows(AppDatabase &database, const QString &workspaceId);

// The sample user of exactly this id.
std::optional<User> mockById(const QString &id);

}  // namespace users_state_detail

}  // namespace tavro
