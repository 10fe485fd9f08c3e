/*
 * Turns the invitation fields of a user object and the answer to a resend into typed state, and
 * derives from that state what holds at a given moment. Texts, numbers and times pass through
 * small readers that give none for what they cannot use, so a malformed field costs only itself.
 * Methods that depend on time take the moment as an argument and read no clock. afterResend joins
 * the two types: it builds a new state from the old one and the answer, changing neither.
 */
#include "tavrolinde_mobile/src/net/user_invite.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QUrl>

#include <cmath>

namespace tavro {

namespace user_invite_detail {

// fromUserJson reports an invite only when it finds one of these, so a key that is read there but
// missing here would go unnoticed on an object holding nothing else.
constexpr const char *kInviteKeys[] = {"invite_status",       "invite_expires_at",   "invite_email_status",
                                       "invite_email_reason", "invite_last_sent_at", "invite_resend_count",
                                       "invite_delivery_tracking"};

// Tells seconds from milliseconds by size: 1,700,000,000 is below the limit and becomes
// 1,700,000,000,000, while 1,700,000,000,000 is taken as it is, so both give the same moment in
// 2023. The multiplication cannot overflow because it runs only below the limit.
std::optional<QDateTime> fromEpochNumber(qint64 value) {
  if (value <= 0) return std::nullopt;
  const qint64 millis = value >= 100'000'000'000LL ? value : value * 1000;
  return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
}

// A trimmed text, none when not a string or blank.
std::optional<QString> trimmedText(const Json &object, const char *key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace user_invite_detail

namespace uid = user_invite_detail;

QString toString(InviteStatus status) {
  switch (status) {
    case InviteStatus::none: return QStringLiteral("InviteStatus.none");
    case InviteStatus::pending: return QStringLiteral("InviteStatus.pending");
    case InviteStatus::accepted: return QStringLiteral("InviteStatus.accepted");
    // Shares the return after the switch, which also gives the function a result for a value
    // outside the enum.
    case InviteStatus::expired: break;
  }
  return QStringLiteral("InviteStatus.expired");
}

namespace user_invite_detail {
struct EmailName {
  InviteEmailStatus status;
  const char *wire;
  const char *member;
};
// A status without a row here would print as an empty text and would not be recognised on the
// wire. The two spellings differ only for notSent.
constexpr EmailName kEmailNames[] = {
    {InviteEmailStatus::queued, "queued", "queued"},       {InviteEmailStatus::sent, "sent", "sent"},
    {InviteEmailStatus::delivered, "delivered", "delivered"}, {InviteEmailStatus::bounced, "bounced", "bounced"},
    {InviteEmailStatus::complained, "complained", "complained"}, {InviteEmailStatus::failed, "failed", "failed"},
    {InviteEmailStatus::suppressed, "suppressed", "suppressed"}, {InviteEmailStatus::notSent, "not_sent", "notSent"},
};
}  // namespace user_invite_detail

QString toString(InviteEmailStatus status) {
  for (const uid::EmailName &name : uid::kEmailNames) {
    if (name.status == status) return QStringLiteral("InviteEmailStatus.") + QLatin1String(name.member);
  }
  return {};
}

// Accepts a null pointer, so the result of findField can be passed straight in. The match is
// exact: "not_sent" gives notSent, but "notSent" gives none.
std::optional<InviteEmailStatus> inviteEmailStatusFromWire(const Json *value) {
  const std::optional<QString> text = value ? readString(*value) : std::nullopt;
  if (!text) return std::nullopt;
  for (const uid::EmailName &name : uid::kEmailNames) {
    if (*text == QLatin1String(name.wire)) return name.status;
  }
  return std::nullopt;
}

// A text is tried as a whole number first: "1700000000" is read as seconds before the date parser
// sees it, and "0" ends as none without being tried as a date.
std::optional<QDateTime> parseInviteEpoch(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> whole = readWholeNumber(*value);
    return whole ? uid::fromEpochNumber(*whole) : std::nullopt;
  }
  const std::optional<QString> text = readString(*value);
  if (!text || text->isEmpty()) return std::nullopt;
  if (const std::optional<qint64> number = parseDecimalInteger(*text)) return uid::fromEpochNumber(*number);
  const std::optional<QDateTime> parsed = parseDateTimeText(*text);
  if (!parsed) return std::nullopt;
  // Numbers already come out in UTC, but a date text may carry another offset.
  return parsed->toUTC();
}

std::optional<QString> InviteResendResult::setupHost() const {
  if (!setupUrl) return std::nullopt;
  // StrictMode refuses a malformed URL instead of repairing it. A relative one such as
  // "/setup/abc" is valid but has no host, hence the second test below.
  const QUrl url(*setupUrl, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  return url.host();
}

InviteResendResult InviteResendResult::fromJson(const Json &object) {
  InviteResendResult result;
  result.setupToken = uid::trimmedText(object, "setup_token");
  result.setupUrl = uid::trimmedText(object, "setup_url");
  result.setupExpiresAt = parseInviteEpoch(findField(object, "setup_expires_at"));
  result.emailStatus = inviteEmailStatusFromWire(findField(object, "invite_email_status"));
  result.resendCount = readWholeNumber(object, "invite_resend_count");
  result.limit = readWholeNumber(object, "limit");
  result.remaining = readWholeNumber(object, "remaining");
  // Three outcomes: without the field the flag stays none and afterResend keeps the old one, true
  // gives true, and another value such as 1 gives false.
  if (const Json *tracking = findField(object, "invite_delivery_tracking")) {
    result.deliveryTracking = tracking->is_boolean() && tracking->get<bool>();
  }
  return result;
}

std::optional<InviteState> InviteState::fromUserJson(const Json &object) {
  bool present = false;
  for (const char *key : uid::kInviteKeys) present = present || findField(object, key) != nullptr;
  if (!present) return std::nullopt;
  InviteState invite;
  const std::optional<QString> status = readString(object, "invite_status");
  const std::pair<const char *, InviteStatus> statuses[] = {{"none", InviteStatus::none},
                                                            {"pending", InviteStatus::pending},
                                                            {"accepted", InviteStatus::accepted},
                                                            {"expired", InviteStatus::expired}};
  // An unknown or missing text matches no row and leaves the status unset, which is not the same
  // as InviteStatus::none. The invite is still returned.
  for (const auto &[wire, value] : statuses) {
    if (status == QLatin1String(wire)) invite.status = value;
  }
  invite.expiresAt = parseInviteEpoch(findField(object, "invite_expires_at"));
  invite.emailStatus = inviteEmailStatusFromWire(findField(object, "invite_email_status"));
  invite.emailReason = uid::trimmedText(object, "invite_email_reason");
  invite.lastSentAt = parseInviteEpoch(findField(object, "invite_last_sent_at"));
  const std::optional<double> count = readReal(object, "invite_resend_count");
  // A negative count leaves the default 0 in place, so the stored count does not start below zero.
  if (count && *count > 0) invite.resendCount = readWholeNumber(object, "invite_resend_count").value_or(0);
  const Json *tracking = findField(object, "invite_delivery_tracking");
  invite.deliveryTracking = tracking && tracking->is_boolean() && tracking->get<bool>();
  return invite;
}

std::optional<std::chrono::milliseconds> InviteState::remaining(const QDateTime &now) const {
  if (!expiresAt) return std::nullopt;
  return std::chrono::milliseconds(expiresAt->toMSecsSinceEpoch() - now.toMSecsSinceEpoch());
}

// Only a pending invite runs out: an accepted one with a past expiry stays accepted, and a pending
// one without an expiry stays pending.
std::optional<InviteStatus> InviteState::effectiveStatus(const QDateTime &now) const {
  if (status == InviteStatus::pending && expiresAt && expiresAt->toMSecsSinceEpoch() <= now.toMSecsSinceEpoch()) {
    return InviteStatus::expired;
  }
  return status;
}

// Built on effectiveStatus, so a pending invite stays outstanding after it has run out. Accepted,
// none and an unset status are not outstanding.
bool InviteState::isOutstanding(const QDateTime &now) const {
  const std::optional<InviteStatus> effective = effectiveStatus(now);
  return effective == InviteStatus::pending || effective == InviteStatus::expired;
}

bool InviteState::needsOwnerAction() const {
  if (!emailStatus) return false;
  switch (*emailStatus) {
    case InviteEmailStatus::bounced:
    case InviteEmailStatus::complained:
    case InviteEmailStatus::failed:
    case InviteEmailStatus::suppressed:
    case InviteEmailStatus::notSent: return true;
    default: return false;
  }
}

// Starts from an empty state, so the old emailReason is dropped even where the old emailStatus is
// kept. What the answer leaves out falls back to this state: with a resendCount of 2 and no count
// in the answer the result is 3, while an answer of 5 gives 5.
InviteState InviteState::afterResend(const InviteResendResult &result, const QDateTime &now) const {
  InviteState next;
  next.status = InviteStatus::pending;
  next.expiresAt = result.setupExpiresAt ? result.setupExpiresAt : expiresAt;
  next.emailStatus = result.emailStatus ? result.emailStatus : emailStatus;
  next.lastSentAt = now.toUTC();
  next.resendCount = result.resendCount.value_or(resendCount + 1);
  next.deliveryTracking = result.deliveryTracking.value_or(deliveryTracking);
  return next;
}

// Must agree with operator==. Times enter as instants because QDateTime compares equal for the
// same instant in different zones. The reason's presence is hashed beside its text because a
// missing reason and an empty one are unequal.
size_t qHash(const InviteState &invite, size_t seed) {
  const auto ms = [](const std::optional<QDateTime> &time) { return time ? time->toMSecsSinceEpoch() : -1; };
  return qHashMulti(seed, invite.status ? int(*invite.status) : -1, ms(invite.expiresAt),
                    invite.emailStatus ? int(*invite.emailStatus) : -1, invite.emailReason.value_or(QString()),
                    invite.emailReason.has_value(), ms(invite.lastSentAt), invite.resendCount, invite.deliveryTracking);
}

}  // namespace tavro
