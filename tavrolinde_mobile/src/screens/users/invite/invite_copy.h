// The words the staff screens use for an invitation that has not been taken up yet: its state, how long its
// setup link still works (or since when it does not), what became of the invite e-mail, and how long to wait
// after too many resends. Every text is worked out from the invite and the instant given, never from a
// timer, so a page rebuilt after the expiry reads "expired" without asking the server.
#pragma once

#include "tavrolinde_mobile/src/net/user_invite.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tavro {

struct InviteEmailCopy {
  QString title;
  QString nextStep;
  bool operator==(const InviteEmailCopy &) const = default;
};

// A whole number in the decimal pattern of the language: Bengali digits and grouping in Bengali.
QString inviteNumber(qint64 value, bool bengali);

// On the absolute value: "under a minute", "45m", "23h" (hours cut down), "3d" from 24 hours on; in Bengali
// "এক মিনিটের কম", "৪৫ মিনিট", "২৩ ঘণ্টা", "৩ দিন".
QString inviteDurationLabel(std::chrono::milliseconds duration, bool bengali);

// The card's headline for a pending or an expired invite (as it stands at `now`); none otherwise.
std::optional<QString> inviteStateHeadline(const InviteState &invite, const QDateTime &now, bool bengali);
// The list pill's text for a pending or an expired invite; none otherwise.
std::optional<QString> inviteBadgeLabel(const InviteState &invite, const QDateTime &now, bool bengali);
// "Expired 2h ago" or "1d left to set up" while the invite is outstanding and has an expiry; none otherwise.
// An expiry exactly at `now` is expired, with "under a minute left to set up".
std::optional<QString> inviteValidityLabel(const InviteState &invite, const QDateTime &now, bool bengali);
// "Last sent <Dhaka date-time>" when the last sending is known.
std::optional<QString> inviteLastSentLabel(const InviteState &invite, bool bengali);
// "Resent 2×" from one resend on.
std::optional<QString> inviteResendCountLabel(const InviteState &invite, bool bengali);
// The title and next step for the invite e-mail's status; `email` is the account's address.
InviteEmailCopy inviteEmailCopy(const InviteState &invite, const QString &email, bool bengali);
// Whether the e-mail copy's title names the address and carries the sending time itself (sent, without
// delivery tracking), so the card's meta line leaves the last-sent text out.
bool inviteEmailCopyCarriesSentTime(const InviteState &invite);
// "Wait 1h before resending again." for a retry-after of at least one second, else the general advice.
QString inviteRateLimitLabel(std::optional<qint64> retryAfterSeconds, bool bengali);

}  // namespace tavro
