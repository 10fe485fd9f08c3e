// Who may do what at the stand-in, as the server decides it: the keys a member holds (her custom role's,
// within what her base role may ever hold), the manager PINs that attest a write (each checked against the
// person's own PIN, and locked for a while after too many wrong tries), and the refusals the server gives
// for each, in the shapes the program's clients read.
#pragma once

#include "tests/support/api_standin/api_standin.h"

#include <optional>
#include <string>

namespace tavro::test::standin_rights {

using Json = ApiStandin::Json;

// Wrong tries in a row of one person's PIN before it is locked, and how long it stays locked.
inline constexpr int kPinTriesBeforeLock = 5;
inline constexpr qint64 kPinLockSeconds = 15 * 60;

enum class PinVerdict { ok, missing, noSuchUser, inactive, notSet, mismatch, locked };

struct PinCheck {
  PinVerdict verdict = PinVerdict::missing;
  qint64 retryAfterSeconds = 0;  // while locked
  bool ok() const { return verdict == PinVerdict::ok; }
};

// Checks an attestation: `hash` is the lowercase hex SHA-256 of "<user id>:<PIN>". A wrong PIN counts towards
// the person's lock-out (the same wrong PIN again, as a till retrying its queued record sends it, counts once);
// a right one clears the count; while locked every try is refused, the right PIN too.
PinCheck checkPinHash(Json &workspace, const std::string &userId, const std::string &hash);
// The same for a PIN sent as typed (a sale's manager override).
PinCheck checkPlainPin(Json &workspace, const std::string &userId, const std::string &pin);

// The reason a refused PIN gives in its details ("pin_reason"), as the PIN dialogs explain it.
const char *pinReasonOf(PinVerdict verdict);

// The direct writes' refusal of a PIN: 429 "too_many_attempts" while locked (with "retry_after_seconds"),
// 403 "manager_pin_required" when none was given, else 403 `mismatchCode` with its "pin_reason".
LoopbackHttpResponse pinRefusal(const PinCheck &check, const char *mismatchCode = "manager_pin_invalid");

// A refusal for a missing right, as the server words it: "forbidden" with the permission and the acting role
// in its details, so the program can say which right is missing.
LoopbackHttpResponse forbiddenResponse(const std::string &permission, const Json &actor);
// The refusal of a change only the owner may make (the owner's or an admin's account, the owner's role).
LoopbackHttpResponse ownerOnlyResponse(const Json &actor);

// Whether an approver of a manager's approval may give it: an owner, an admin or a manager.
bool approvesOverrides(const Json &user);

// Why a manager's approval in `body` ("manager_user_id", "manager_pin_hash") of what `requesterId` asked is
// refused, or none: another person than the one who asked, an owner or manager, with her own PIN.
std::optional<LoopbackHttpResponse> approvalRefusal(Json &workspace, const Json &body, const std::string &requesterId);

// Whether a member's account is open: not suspended, not archived.
bool memberActive(const Json &user);

}  // namespace tavro::test::standin_rights
