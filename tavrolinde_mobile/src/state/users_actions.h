// The changes to staff accounts the team screens offer. Invite, edit, suspend, archive and delete work
// offline: each is one outbox row, and the device's expected result goes into the users overlay at once, after
// the row is stored. Resending an invite and resetting a PIN need the server.
//
// Suspend, archive and delete carry the manager's attestation: the SHA-256 of the signed-in user's own id,
// ":" and the PIN typed (trimmed). Refusals come in this order, before anything is written: the PIN, the
// reason, the workspace, the signed-in user.
#pragma once

#include "tavrolinde_mobile/src/net/user_invite.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The fields of the new-user and edit-user forms, as the forms pass them: the e-mail trimmed and lower-cased,
// the name trimmed, the phone and branch trimmed or none, the grade and number only for a pharmacist.
struct UserInput {
  QString email;
  QString name;
  UserRole role = UserRole::cashier;
  std::optional<QString> phone;
  std::optional<QString> branchId;
  std::optional<PharmacistGrade> pharmacistGrade;
  std::optional<QString> pharmacistRegNo;

  // "email", "name", "role", then "phone", "branch_id", "pharmacist_grade", "pharmacist_reg_no" only when set
  // and not empty.
  Json toCreateJson() const;
};

enum class UserActionErrorKind {
  noWorkspace,
  missingPin,
  missingReason,
  missingActor,
  writeFailed,
  inviteNeedsConnection,
  resetPinNeedsConnection,
  inviteTimeout,
  inviteForbidden,
  inviteUserInactive,
  inviteRateLimited,
  inviteAlreadyAccepted,
};

struct UserActionError {
  UserActionErrorKind kind = UserActionErrorKind::writeFailed;
  QString message{};  // shown as it is
  // inviteRateLimited: whole seconds to wait, when the server said.
  std::optional<qint64> retryAfterSeconds = std::nullopt;

  // "UserActionNoWorkspace", "UserActionMissingPin", ..., "UserActionInviteAlreadyAccepted".
  QString typeName() const;
  bool operator==(const UserActionError &) const = default;
};

template <class T>
using UserActionResult = Result<T, UserActionError>;

class UsersActionsController {
 public:
  explicit UsersActionsController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // Queues "user.invite" under a temporary id ("usr_tmp_" and a UUID v4) and puts the user, active, at the
  // end of the overlay; the temporary id.
  UserActionResult<QString> invite(const UserInput &input);
  // Queues "user.update" with the fields that differ from `loaded` (all seven without it); nothing changed
  // queues nothing and leaves the overlay alone. The overlay's copy (else `loaded`) takes the input's values.
  UserActionResult<QString> update(const QString &userId, const UserInput &input, const std::optional<User> &loaded);
  // "user.archive": the user leaves the overlay (the lists show the server's copy again).
  UserActionResult<QString> archive(const QString &userId, const QString &pin, const QString &reason);
  // "user.suspend": an overlay copy turns suspended; a user not in the overlay only bumps the lists.
  UserActionResult<QString> suspend(const QString &userId, const QString &pin, const QString &reason);
  // "user.delete" with the reason or null; no time key. The user leaves the overlay.
  UserActionResult<QString> deleteUser(const QString &userId, const QString &pin, const std::optional<QString> &reason);

  // The server sends the invitation again; the overlay's copy shows the new invite state and the profile
  // reloads.
  QCoro::Task<UserActionResult<InviteResendResult>> resendInvite(QString userId);
  // The PIN the server issued, for the profile to show once.
  QCoro::Task<UserActionResult<QString>> resetPin(QString userId);

 private:
  // The container; a StateError once it is gone.
  ProviderContainer &container() const;
  UserActionResult<QString> archiveOrSuspend(bool archive, const QString &userId, const QString &pin,
                                             const QString &reason);

  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<UsersActionsController>> usersActionsControllerProvider;

}  // namespace tavro
