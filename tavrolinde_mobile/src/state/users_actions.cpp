/*
 * Turns the staff changes a manager makes into queued rows or direct server calls. The offline
 * changes share one path: check the preconditions, build a JSON payload, store it through the
 * outbox writer, and only then alter the users overlay, so a failed write leaves the lists as they
 * were. Resending an invite and resetting a PIN skip the outbox and await the client instead.
 * Refusals and failed writes come back as error results, while a StateError marks a broken
 * precondition, such as using the controller after its container ended.
 */
#include "tavrolinde_mobile/src/state/users_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>

#include <exception>

namespace tavro {

namespace users_actions_detail {

// Covers only the refusals raised on the device, whose wording is fixed here. A kind without its
// own case, such as inviteTimeout, comes back as writeFailed, so errors from the server have to go
// through resendErrorOf, which keeps their kind and message.
UserActionError actionError(UserActionErrorKind kind) {
  switch (kind) {
    case UserActionErrorKind::noWorkspace: return {kind, QStringLiteral("No active workspace")};
    case UserActionErrorKind::missingPin: return {kind, QStringLiteral("Manager PIN is required")};
    case UserActionErrorKind::missingReason: return {kind, QStringLiteral("Reason is required")};
    case UserActionErrorKind::missingActor: return {kind, QStringLiteral("Sign in required to perform this action")};
    case UserActionErrorKind::inviteNeedsConnection: return {kind, QStringLiteral("Resending an invite requires a connection")};
    case UserActionErrorKind::resetPinNeedsConnection: return {kind, QStringLiteral("Resetting a PIN requires a connection")};
    default: break;
  }
  return {UserActionErrorKind::writeFailed, QStringLiteral("Outbox write failed")};
}

// Only an absent text becomes JSON null; a text that is present but empty is sent as "".
Json textOrNull(const std::optional<QString> &text) { return text ? Json(utf8FromQString(*text)) : Json(nullptr); }

// Every caller has refused a missing actor first: getting here without one is a fault in this file.
QString pinHash(const std::optional<QString> &actor, const QString &pin) {
  if (!actor || actor->isEmpty()) {
    throw StateError(
        "UsersActionsController._pinHash called with no signed-in operator — guard the call with UserActionMissingActor first");
  }
  // The PIN is trimmed here because the callers trim only to test for a blank: " 1234 " and "1234"
  // give the same hash for the same actor.
  return pinAttestationHash(*actor, trimText(pin));
}

// The writer refuses before the database is open, and a failing insert throws: either is a failed write.
std::optional<UserActionError> enqueue(ProviderContainer &container, const char *kind, const Json &payload,
                                       const QString &workspaceId) {
  try {
    // Reading the provider stays inside the try, so an exception from obtaining the writer is
    // reported the same way as one from the insert.
    container.read(outboxWriterProvider)->enqueue(QString::fromLatin1(kind), payload, workspaceId);
  } catch (const std::exception &error) {
    return UserActionError{UserActionErrorKind::writeFailed, QStringLiteral("Outbox write failed: ") + QString::fromUtf8(error.what())};
  } catch (...) {
    // Something thrown that is not a std::exception has no text to append, so the fixed message
    // stands alone.
    return actionError(UserActionErrorKind::writeFailed);
  }
  return std::nullopt;
}

// Blank counts as missing, as the forms compare a cleared field with an absent one.
bool sameText(const std::optional<QString> &a, const std::optional<QString> &b) { return a.value_or(QString()) == b.value_or(QString()); }

Json gradeOrNull(const std::optional<PharmacistGrade> &grade) {
  return grade ? Json(utf8FromQString(pharmacistGradeLetter(*grade))) : Json(nullptr);
}

// The client of a signed-in session: a workspace whose operator signed out still has an API client, but the
// server would refuse it, so both calls need a connection and a session.
std::shared_ptr<UsersClient> signedInClient(ProviderContainer &container) {
  // A null result covers both the missing session and the missing client; the callers turn either
  // into their own "requires a connection" error.
  if (!container.read(currentUserProvider)) return nullptr;
  return container.read(usersClientProvider);
}

// Translates the client's failure into the kinds the screens tell apart and keeps the client's own
// message. A kind without a counterpart here becomes writeFailed, still with that message.
UserActionError resendErrorOf(const UsersError &error) {
  UserActionErrorKind kind = UserActionErrorKind::writeFailed;
  switch (error.kind) {
    case UsersErrorKind::inviteTimeout: kind = UserActionErrorKind::inviteTimeout; break;
    case UsersErrorKind::inviteUserInactive: kind = UserActionErrorKind::inviteUserInactive; break;
    case UsersErrorKind::inviteRateLimited: kind = UserActionErrorKind::inviteRateLimited; break;
    case UsersErrorKind::inviteAlreadyAccepted: kind = UserActionErrorKind::inviteAlreadyAccepted; break;
    case UsersErrorKind::forbidden: kind = UserActionErrorKind::inviteForbidden; break;
    default: break;
  }
  // The wait is passed on only for a rate limit; for other kinds it is dropped even if the client
  // filled it in.
  return UserActionError{kind, error.message,
                         kind == UserActionErrorKind::inviteRateLimited ? error.retryAfterSeconds : std::nullopt};
}

}  // namespace users_actions_detail

namespace uad = users_actions_detail;

Json UserInput::toCreateJson() const {
  Json object = Json::object();
  object["email"] = utf8FromQString(email);
  object["name"] = utf8FromQString(name);
  object["role"] = utf8FromQString(wireName(role));
  // An empty optional text is left out rather than sent as null: a phone of "" yields no "phone"
  // key. An update differs, since there a null has to be sent to clear a stored value.
  if (phone && !phone->isEmpty()) object["phone"] = utf8FromQString(*phone);
  if (branchId && !branchId->isEmpty()) object["branch_id"] = utf8FromQString(*branchId);
  if (pharmacistGrade) object["pharmacist_grade"] = utf8FromQString(pharmacistGradeLetter(*pharmacistGrade));
  if (pharmacistRegNo && !pharmacistRegNo->isEmpty()) object["pharmacist_reg_no"] = utf8FromQString(*pharmacistRegNo);
  return object;
}

QString UserActionError::typeName() const {
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // kind that has no name here.
  switch (kind) {
    case UserActionErrorKind::noWorkspace: return QStringLiteral("UserActionNoWorkspace");
    case UserActionErrorKind::missingPin: return QStringLiteral("UserActionMissingPin");
    case UserActionErrorKind::missingReason: return QStringLiteral("UserActionMissingReason");
    case UserActionErrorKind::missingActor: return QStringLiteral("UserActionMissingActor");
    case UserActionErrorKind::inviteNeedsConnection: return QStringLiteral("UserActionInviteNeedsConnection");
    case UserActionErrorKind::resetPinNeedsConnection: return QStringLiteral("UserActionResetPinNeedsConnection");
    case UserActionErrorKind::inviteTimeout: return QStringLiteral("UserActionInviteTimeout");
    case UserActionErrorKind::inviteForbidden: return QStringLiteral("UserActionInviteForbidden");
    case UserActionErrorKind::inviteUserInactive: return QStringLiteral("UserActionInviteUserInactive");
    case UserActionErrorKind::inviteRateLimited: return QStringLiteral("UserActionInviteRateLimited");
    case UserActionErrorKind::inviteAlreadyAccepted: return QStringLiteral("UserActionInviteAlreadyAccepted");
    case UserActionErrorKind::writeFailed: break;
  }
  return QStringLiteral("UserActionWriteFailed");
}

// The reference is good only while the container lives, so the coroutines must not hold it across
// a co_await; they go back to the handle after resuming.
ProviderContainer &UsersActionsController::container() const {
  ProviderContainer *live = container_.get();
  if (!live) throw StateError("UsersActionsController used after its container ended");
  return *live;
}

UserActionResult<QString> UsersActionsController::invite(const UserInput &input) {
  ProviderContainer &c = container();
  const std::optional<QString> slug = currentWorkspaceSlug(c);
  if (!slug) return Err(uad::actionError(UserActionErrorKind::noWorkspace));
  // This one id links three things: the queued row's client_temp_id, the overlay entry and the
  // value returned to the caller. All three must stay equal.
  const QString tempId = QStringLiteral("usr_tmp_") + c.read(uuidSourceProvider)->nextV4().toLower();
  const QDateTime now = c.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["client_temp_id"] = utf8FromQString(tempId);
  // The object needs a name of its own: items() refers to the JSON it was called on, and a
  // temporary could be gone before the loop reads it.
  const Json fields = input.toCreateJson();
  for (const auto &[key, value] : fields.items()) payload[key] = value;
  payload["created_at"] = utf8FromQString(isoUtcTimestamp(now));
  // An invite does not require a signed-in actor; without one, created_by is null. Suspend,
  // archive and delete refuse in that case because they need the id for the PIN hash.
  payload["created_by"] = uad::textOrNull(currentActorId(c));
  // The row must be stored before the overlay changes. In the other order, a failed write would
  // leave a listed user whose invitation was never queued.
  if (std::optional<UserActionError> failed = uad::enqueue(c, "user.invite", payload, *slug)) return Err(std::move(*failed));

  User user;
  user.id = tempId;
  user.email = input.email;
  user.phone = input.phone;
  user.name = input.name;
  user.role = input.role;
  user.branchId = input.branchId;
  user.pharmacistGrade = input.pharmacistGrade;
  user.pharmacistRegNo = input.pharmacistRegNo;
  user.status = UserStatus::active;
  user.createdAt = now;
  user.updatedAt = now;
  mutateUsersCache(c, [&user](UsersOverlay &overlay) { overlay.put(user); });
  return Ok(tempId);
}

UserActionResult<QString> UsersActionsController::update(const QString &userId, const UserInput &input,
                                                         const std::optional<User> &loaded) {
  ProviderContainer &c = container();
  const std::optional<QString> slug = currentWorkspaceSlug(c);
  if (!slug) return Err(uad::actionError(UserActionErrorKind::noWorkspace));
  // Collects only the differences from the loaded user, so unchanged values are not sent again.
  // With a loaded phone of "555" and an input without a phone, the result is {"phone": null},
  // which clears it; a loaded phone of "" against an absent one counts as equal and adds nothing.
  Json fields = Json::object();
  if (!loaded || loaded->email != input.email) fields["email"] = utf8FromQString(input.email);
  if (!loaded || loaded->name != input.name) fields["name"] = utf8FromQString(input.name);
  if (!loaded || loaded->role != input.role) fields["role"] = utf8FromQString(wireName(input.role));
  if (!loaded || !uad::sameText(loaded->phone, input.phone)) fields["phone"] = uad::textOrNull(input.phone);
  if (!loaded || !uad::sameText(loaded->branchId, input.branchId)) fields["branch_id"] = uad::textOrNull(input.branchId);
  if (!loaded || loaded->pharmacistGrade != input.pharmacistGrade) fields["pharmacist_grade"] = uad::gradeOrNull(input.pharmacistGrade);
  if (!loaded || !uad::sameText(loaded->pharmacistRegNo, input.pharmacistRegNo)) {
    fields["pharmacist_reg_no"] = uad::textOrNull(input.pharmacistRegNo);
  }
  // Leaves before the clock, the outbox and the overlay are touched, so saving an unedited form
  // causes no refresh. The workspace check has already run, so without a workspace even an
  // unchanged form is refused.
  if (fields.empty()) return Ok(userId);

  const QDateTime now = c.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["user_id"] = utf8FromQString(userId);
  payload["fields"] = fields;
  payload["updated_at"] = utf8FromQString(isoUtcTimestamp(now));
  payload["updated_by"] = uad::textOrNull(currentActorId(c));
  if (std::optional<UserActionError> failed = uad::enqueue(c, "user.update", payload, *slug)) return Err(std::move(*failed));

  mutateUsersCache(c, [&](UsersOverlay &overlay) {
    const User *entry = overlay.find(userId);
    // The overlay entry wins over the loaded user because it may hold earlier changes from this
    // device, such as a suspended status, that the form's copy lacks. The value is copied out, so
    // the later put does not depend on the pointer.
    const std::optional<User> base = entry ? std::optional<User>(*entry) : loaded;
    // With neither an entry nor a loaded user there is nothing to build a full User from. The row
    // is queued all the same, and the lists are only bumped.
    if (!base) return;
    User changed = *base;
    // Keeps the entry under the id that was queued, whichever copy it was built from.
    changed.id = userId;
    changed.email = input.email;
    changed.name = input.name;
    changed.role = input.role;
    // What was sent, a cleared field included: the row tells the server to clear it.
    changed.phone = input.phone;
    changed.branchId = input.branchId;
    changed.pharmacistGrade = input.pharmacistGrade;
    changed.pharmacistRegNo = input.pharmacistRegNo;
    // A custom role belongs to the old role; the server's next answer names it again if it still holds.
    changed.roleId.reset();
    changed.updatedAt = now;
    overlay.put(changed);
  });
  return Ok(userId);
}

UserActionResult<QString> UsersActionsController::archive(const QString &userId, const QString &pin, const QString &reason) {
  return archiveOrSuspend(true, userId, pin, reason);
}

UserActionResult<QString> UsersActionsController::suspend(const QString &userId, const QString &pin, const QString &reason) {
  return archiveOrSuspend(false, userId, pin, reason);
}

// Shared by both actions, which differ in the row's kind, the names of its time and actor keys,
// and what happens to the overlay. The checks run in a fixed order and the first failure is
// returned: a blank PIN together with a blank reason reports missingPin.
UserActionResult<QString> UsersActionsController::archiveOrSuspend(bool archive, const QString &userId, const QString &pin,
                                                                   const QString &reason) {
  if (trimText(pin).isEmpty()) return Err(uad::actionError(UserActionErrorKind::missingPin));
  if (trimText(reason).isEmpty()) return Err(uad::actionError(UserActionErrorKind::missingReason));
  ProviderContainer &c = container();
  const std::optional<QString> slug = currentWorkspaceSlug(c);
  if (!slug) return Err(uad::actionError(UserActionErrorKind::noWorkspace));
  const std::optional<QString> actor = currentActorId(c);
  if (!actor) return Err(uad::actionError(UserActionErrorKind::missingActor));
  const QDateTime now = c.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["user_id"] = utf8FromQString(userId);
  // Trimming was only for the blank test; the reason is queued as typed, outer spaces included.
  payload["reason"] = utf8FromQString(reason);
  payload["manager_pin_hash"] = utf8FromQString(uad::pinHash(actor, pin));
  payload[archive ? "archived_at" : "suspended_at"] = utf8FromQString(isoUtcTimestamp(now));
  // The same id that went into the hash is sent beside it. The two must not come from different
  // reads of the actor, or the hash would no longer belong to the named person.
  payload[archive ? "archived_by" : "suspended_by"] = utf8FromQString(*actor);
  if (std::optional<UserActionError> failed = uad::enqueue(c, archive ? "user.archive" : "user.suspend", payload, *slug)) {
    return Err(std::move(*failed));
  }
  mutateUsersCache(c, [&](UsersOverlay &overlay) {
    if (archive) {
      overlay.remove(userId);
      return;
    }
    const User *entry = overlay.find(userId);
    // Only an id is known here, not a whole User, so a user without an entry cannot be shown as
    // suspended from the overlay. The change is still queued.
    if (!entry) return;
    User suspended = *entry;
    suspended.status = UserStatus::suspended;
    suspended.roleId.reset();
    suspended.updatedAt = now;
    overlay.put(suspended);
  });
  return Ok(userId);
}

UserActionResult<QString> UsersActionsController::deleteUser(const QString &userId, const QString &pin,
                                                             const std::optional<QString> &reason) {
  // Only the PIN is compulsory here: a missing reason is sent as null, and a blank one is not
  // refused.
  if (trimText(pin).isEmpty()) return Err(uad::actionError(UserActionErrorKind::missingPin));
  ProviderContainer &c = container();
  const std::optional<QString> slug = currentWorkspaceSlug(c);
  if (!slug) return Err(uad::actionError(UserActionErrorKind::noWorkspace));
  const std::optional<QString> actor = currentActorId(c);
  if (!actor) return Err(uad::actionError(UserActionErrorKind::missingActor));
  Json payload = Json::object();
  payload["user_id"] = utf8FromQString(userId);
  payload["reason"] = uad::textOrNull(reason);
  payload["manager_pin_hash"] = utf8FromQString(uad::pinHash(actor, pin));
  payload["manager_user_id"] = utf8FromQString(*actor);
  if (std::optional<UserActionError> failed = uad::enqueue(c, "user.delete", payload, *slug)) return Err(std::move(*failed));
  // For someone invited on this device the overlay entry is dropped too, since it is stored under
  // the same id that is passed in.
  mutateUsersCache(c, [&userId](UsersOverlay &overlay) { overlay.remove(userId); });
  return Ok(userId);
}

// Takes the id by value because the coroutine still uses it after suspending, when a caller's
// string might be gone. The controller itself must also stay alive until the task ends, as its
// handle is read after the answer.
QCoro::Task<UserActionResult<InviteResendResult>> UsersActionsController::resendInvite(QString userId) {
  std::shared_ptr<UsersClient> client;
  {
    // The container reference is confined to this block so that it cannot be used after the
    // co_await; only the shared client is carried across.
    ProviderContainer &c = container();
    if (!currentWorkspaceSlug(c)) co_return Err(uad::actionError(UserActionErrorKind::noWorkspace));
    client = uad::signedInClient(c);
  }
  if (!client) co_return Err(uad::actionError(UserActionErrorKind::inviteNeedsConnection));
  const Result<InviteResendResult, UsersError> answer = co_await client->resendInvite(userId);
  // A refusal returns before the overlay is touched, so the invite state shown stays as it was.
  if (answer.isErr()) co_return Err(uad::resendErrorOf(answer.error()));
  // The screen that asked may have gone with its container; the server has sent the invitation anyway.
  if (ProviderContainer *c = container_.get()) {
    const QDateTime now = c->read(clockProvider)->nowUtc();
    // Checked first because mutateUsersCache raises the bump counter even when its change does
    // nothing, which would recompute the lists for a user who has no entry.
    if (c->read(usersOptimisticCacheProvider).contains(userId)) {
      mutateUsersCache(*c, [&](UsersOverlay &overlay) {
        const User *entry = overlay.find(userId);
        if (!entry) return;
        // An entry without an invite state starts from a default one, so the first resend still
        // records its result.
        const InviteState previous = entry->invite.value_or(InviteState{});
        overlay.put(entry->withInvite(previous.afterResend(answer.value(), now)));
      });
    }
    // Runs whether or not the overlay held the user: without an entry nothing else here would make
    // the profile read the server's new invite state.
    c->invalidate(userDetailProvider(userId));
  }
  co_return Ok(answer.value());
}

// Works on the server alone: nothing is queued and the overlay is not changed. Any client failure
// becomes writeFailed with the client's message, since the finer kinds exist only for invites. The
// new PIN is handed to the caller and not kept by the controller.
QCoro::Task<UserActionResult<QString>> UsersActionsController::resetPin(QString userId) {
  std::shared_ptr<UsersClient> client;
  {
    ProviderContainer &c = container();
    if (!currentWorkspaceSlug(c)) co_return Err(uad::actionError(UserActionErrorKind::noWorkspace));
    client = uad::signedInClient(c);
  }
  if (!client) co_return Err(uad::actionError(UserActionErrorKind::resetPinNeedsConnection));
  const Result<QString, UsersError> answer = co_await client->resetPin(userId);
  if (answer.isErr()) co_return Err(UserActionError{UserActionErrorKind::writeFailed, answer.error().message});
  co_return Ok(answer.value());
}

// The controller gets a handle rather than a reference, because a shared_ptr held elsewhere can
// outlive the container. A later call then meets an empty handle and a StateError instead of a
// dangling reference.
const Provider<std::shared_ptr<UsersActionsController>> usersActionsControllerProvider{
    QStringLiteral("usersActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<UsersActionsController>(ref.container().handle()); }};

}  // namespace tavro
