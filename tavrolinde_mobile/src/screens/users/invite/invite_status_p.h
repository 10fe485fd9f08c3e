// The widget classes of invite_status.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/screens/users/invite/invite_status.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class TokenPill;
class TonePanel;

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
