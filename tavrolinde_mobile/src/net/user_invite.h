// The invitation of a staff account that has not been set up yet: how it is read from the user object,
// the answer to a resend, and what the staff screens derive from it at a given moment (all in UTC).
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <chrono>
#include <optional>

namespace tavro {

enum class InviteStatus { none, pending, accepted, expired };
enum class InviteEmailStatus { queued, sent, delivered, bounced, complained, failed, suppressed, notSent };

// "InviteStatus.pending", "InviteEmailStatus.notSent".
QString toString(InviteStatus status);
QString toString(InviteEmailStatus status);
// "queued" ... "not_sent"; none for any other value.
std::optional<InviteEmailStatus> inviteEmailStatusFromWire(const Json *value);

// A number (truncated) above 0, or a text of a whole number read as that number, or else an ISO-8601 text:
// from 100,000,000,000 on milliseconds, below that seconds. None for anything else.
std::optional<QDateTime> parseInviteEpoch(const Json *value);

struct InviteResendResult {
  std::optional<QString> setupToken;
  std::optional<QString> setupUrl;
  std::optional<QDateTime> setupExpiresAt;
  std::optional<InviteEmailStatus> emailStatus;
  std::optional<qint64> resendCount;
  std::optional<qint64> limit;
  std::optional<qint64> remaining;
  std::optional<bool> deliveryTracking;  // none when the answer does not say

  // The setup URL's host; none without a URL or a host.
  std::optional<QString> setupHost() const;
  static InviteResendResult fromJson(const Json &object);
  bool operator==(const InviteResendResult &) const = default;
};

struct InviteState {
  std::optional<InviteStatus> status;
  std::optional<QDateTime> expiresAt;
  std::optional<InviteEmailStatus> emailStatus;
  std::optional<QString> emailReason;
  std::optional<QDateTime> lastSentAt;
  qint64 resendCount = 0;
  bool deliveryTracking = false;

  // None unless the user object holds at least one of the seven invite keys.
  static std::optional<InviteState> fromUserJson(const Json &object);

  // The expiry minus now (negative once expired); none without an expiry.
  std::optional<std::chrono::milliseconds> remaining(const QDateTime &now) const;
  // A pending invite whose expiry is not after now counts as expired.
  std::optional<InviteStatus> effectiveStatus(const QDateTime &now) const;
  bool isOutstanding(const QDateTime &now) const;
  // The e-mail bounced, was complained about, failed, was suppressed or was never sent.
  bool needsOwnerAction() const;
  // The state once a resend went out at `now`, so the list shows it at once.
  InviteState afterResend(const InviteResendResult &result, const QDateTime &now) const;

  bool operator==(const InviteState &) const = default;
};

size_t qHash(const InviteState &invite, size_t seed = 0);

}  // namespace tavro
