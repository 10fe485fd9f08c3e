// How far a staff member's invitation has got: the compact pill of a staff card and the invitation and e-mail
// delivery card of the profile, with the rule for who may resend. Both are worked out when built, from the
// account and the instant given.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/state/auth_user.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class TokenPill;
class TonePanel;

// The account has an invite that is pending or expired (at `now`).
bool shouldShowInvitePill(const User &user, const QDateTime &now);
bool shouldShowInviteCard(const User &user, const QDateTime &now);

// Only an owner or admin, for an active account; an owner's or admin's invite only by an owner or the person
// themselves; and the signed-in user must hold "staff.manage".
bool canResendInvite(const std::optional<AuthUser> &signedIn, const User &account);

// The badge and, beside it, how long the link still works; nothing shows without a pending or expired invite.
class InviteStatusPill final : public QWidget {
  Q_OBJECT

 public:
  InviteStatusPill(const std::optional<InviteState> &invite, const QDateTime &now, QWidget *parent = nullptr);
  // Whether the pill shows anything.
  bool isEmpty() const { return badge_ == nullptr; }

 private:
  TokenPill *badge_ = nullptr;
  QLabel *validity_ = nullptr;
};

// The profile's invitation card: headline, validity, the e-mail's delivery with the mail server's reason,
// when it was last sent and how often resent, and the resend button for whoever may use it.
class InviteDeliveryCard final : public QWidget {
  Q_OBJECT

 public:
  InviteDeliveryCard(const User &account, const QDateTime &now, bool mayResend, std::function<void()> onResend,
                     QWidget *parent = nullptr);
  // In alarm: the invite expired or its e-mail needs the owner's attention.
  bool inAlarm() const { return alarm_; }

 private:
  bool alarm_ = false;
};

}  // namespace tavro
