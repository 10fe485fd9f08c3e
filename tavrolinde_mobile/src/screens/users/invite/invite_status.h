// How far a staff member's invitation has got: the compact pill of a staff card and the invitation and e-mail
// delivery card of the profile, with the rule for who may resend. Both are worked out when built, from the
// account and the instant given.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/state/auth_user.h"

#include <QDateTime>

#include <optional>

namespace tavro {

// The account has an invite that is pending or expired (at `now`).
bool shouldShowInvitePill(const User &user, const QDateTime &now);
bool shouldShowInviteCard(const User &user, const QDateTime &now);

// Only an owner or admin, for an active account; an owner's or admin's invite only by an owner or the person
// themselves; and the signed-in user must hold "staff.manage".
bool canResendInvite(const std::optional<AuthUser> &signedIn, const User &account);

}  // namespace tavro
