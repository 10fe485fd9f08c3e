/*
 * Builds the two widgets that show an outstanding invite, a compact pill and a detailed card, and
 * holds the rules for when they appear and who may resend. Both constructors work out their texts
 * once, from the `now` they are given, using the label functions of invite_copy.h. With nothing to
 * show, a widget hides itself and stops before reading the invite further. The card takes the
 * resend permission and the resend action from its caller and does not check the signed-in user
 * itself.
 */
#include "tavrolinde_mobile/src/screens/users/invite/invite_status_p.h"

#include "tavrolinde_mobile/src/screens/users/invite/invite_copy.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace invite_status_detail {

// Makes the wrapped, coloured text lines of both widgets. The key becomes the object name, by
// which a line can be found whatever its language; it is read as Latin-1, so keep it to plain
// ASCII.
QLabel *inviteLine(const QString &text, const TextStyle &style, ColorToken tone, const char *key, QWidget *parent) {
  QLabel *label = wrappedSheetColorLabel(text, style, tone, parent);
  label->setObjectName(QString::fromLatin1(key));
  return label;
}

}  // namespace invite_status_detail

namespace isd = invite_status_detail;

// The invite is tested first because an account may have none, and only then is it asked whether
// it is outstanding at `now`.
bool shouldShowInvitePill(const User &user, const QDateTime &now) { return user.invite && user.invite->isOutstanding(now); }

// Sharing the pill's rule keeps the two in step. The card constructor relies on it too: passing
// this check is what guarantees that the account has an invite to dereference.
bool shouldShowInviteCard(const User &user, const QDateTime &now) { return shouldShowInvitePill(user, now); }

// The checks narrow down step by step: someone is signed in, as owner or admin, and the account is
// active. The role alone is not enough, since the "staff.manage" permission is required at the
// end, even from an owner.
bool canResendInvite(const std::optional<AuthUser> &signedIn, const User &account) {
  if (!signedIn) return false;
  const bool owner = signedIn->role == QLatin1String("owner");
  if (!owner && signedIn->role != QLatin1String("admin")) return false;
  if (account.status != UserStatus::active) return false;
  // An admin may not resend for an owner or for another admin, only for their own account. An
  // owner passes this check for any role.
  if ((account.role == UserRole::owner || account.role == UserRole::admin) && !owner && signedIn->id != account.id) {
    return false;
  }
  return signedIn->can(QStringLiteral("staff.manage"));
}

InviteStatusPill::InviteStatusPill(const std::optional<InviteState> &invite, const QDateTime &now, QWidget *parent)
    : QWidget(parent) {
  // The validity goes onto a second line under the badge where the card is too narrow for both.
  auto *row = new FlowLayout(8, 4, this);
  row->setContentsMargins(0, 0, 0, 0);
  // The language is asked of the parent when there is one, otherwise of the widget itself.
  const bool bn = isBengaliContext(parent ? parent : this);
  const std::optional<QString> badge = invite ? inviteBadgeLabel(*invite, now, bn) : std::nullopt;
  // There is no badge without an invite or for a state other than pending or expired. The explicit
  // hide matters, as Qt would otherwise show the empty child along with its parent. Past this
  // point `invite` is known to hold a value.
  if (!badge) {
    hide();
    return;
  }
  // Since a badge exists, the state is either expired or pending, so this one flag settles the
  // object name, icon and colours.
  const bool expired = invite->effectiveStatus(now) == InviteStatus::expired;
  badge_ = new TokenPill(this);
  badge_->setObjectName(expired ? QStringLiteral("invite-pill-expired") : QStringLiteral("invite-pill-pending"));
  badge_->setLook(expired ? TokenPill::Look{QStringLiteral("link-45deg"), ColorToken::dangerStrong, ColorToken::dangerSubtle}
                          : TokenPill::Look{QStringLiteral("envelope"), ColorToken::warningStrong, ColorToken::warningSubtle});
  badge_->setText(*badge);
  row->addWidget(badge_);
  if (const std::optional<QString> validity = inviteValidityLabel(*invite, now, bn)) {
    validity_ = isd::inviteLine(*validity, kitTextTheme().labelSmall, ColorToken::fgMuted, "invite-pill-validity", this);
    // inviteLine gives a wrapping label. With wrapping off, its size hint is the width of the
    // whole text, so the flow layout moves it as one piece instead of breaking it.
    validity_->setWordWrap(false);
    // As tall as the badge, its text centred, so that both read on one line when they share a row.
    validity_->setMinimumHeight(badge_->sizeHint().height());
    validity_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(validity_);
  }
}

InviteDeliveryCard::InviteDeliveryCard(const User &account, const QDateTime &now, bool mayResend, std::function<void()> onResend,
                                       QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("invite-delivery-card"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Has to come before the dereference of `account.invite` below. The card then stays an empty
  // hidden widget with just its outer layout.
  if (!shouldShowInviteCard(account, now)) {
    hide();
    return;
  }
  const bool bn = isBengaliContext(parent ? parent : this);
  const InviteState &invite = *account.invite;
  const bool expired = invite.effectiveStatus(now) == InviteStatus::expired;
  // Either reason raises the alarm: the link has expired, or the invite reports that the owner
  // must act. It turns the border, icon and heading to the danger colour, and the property makes
  // the same flag readable from outside.
  alarm_ = expired || invite.needsOwnerAction();
  setProperty("alarm", alarm_);
  auto *card = new TonePanel(ColorToken::surface, alarm_ ? ColorToken::danger : ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("envelope"), alarm_ ? ColorToken::danger : ColorToken::accent, card).pixmap(18, 18));
  titleRow->addWidget(icon, 0, Qt::AlignTop);
  QLabel *title = isd::inviteLine(trEnBn(bn, QStringLiteral("Invite & email delivery"), QStringLiteral("আমন্ত্রণ ও ইমেইল ডেলিভারি")),
                                  kitTextTheme().titleSmall, alarm_ ? ColorToken::danger : ColorToken::fg, "invite-card-title", card);
  // Set after the label is made, so that the semi-bold weight replaces the font that came with the
  // text style.
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  if (const std::optional<QString> headline = inviteStateHeadline(invite, now, bn)) {
    column->addWidget(isd::inviteLine(*headline, kitTextTheme().bodyMedium, ColorToken::fg,
                                      expired ? "invite-state-expired" : "invite-state-pending", card));
  }
  if (const std::optional<QString> validity = inviteValidityLabel(invite, now, bn)) {
    column->addWidget(isd::inviteLine(*validity, kitTextTheme().bodySmall, ColorToken::fgMuted, "invite-validity", card));
  }

  auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, card);
  box->setObjectName(QStringLiteral("invite-email-box"));
  auto *boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(12, 10, 12, 10);
  boxColumn->setSpacing(6);
  const InviteEmailCopy copy = inviteEmailCopy(invite, account.email, bn);
  // Coloured by needsOwnerAction alone, not by `alarm_`. An invite that has merely expired gets a
  // red frame, but its e-mail status keeps the normal text colour because the e-mail is not the
  // problem.
  QLabel *emailTitle = isd::inviteLine(copy.title, kitTextTheme().bodyMedium,
                                       invite.needsOwnerAction() ? ColorToken::danger : ColorToken::fg, "invite-email-status-title", box);
  emailTitle->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  boxColumn->addWidget(emailTitle);
  boxColumn->addWidget(isd::inviteLine(copy.nextStep, kitTextTheme().bodySmall, ColorToken::fgMuted, "invite-email-status-next", box));
  // The reason is shown as the server gave it, untranslated; only the words before it follow the
  // language.
  if (invite.emailReason) {
    QLabel *reason = isd::inviteLine(trEnBn(bn, QStringLiteral("Server reason: "), QStringLiteral("সার্ভারের কারণ: ")) + *invite.emailReason,
                                     kitTextTheme().bodySmall, ColorToken::fgMuted, "invite-email-reason", box);
    // Starts from the label's own font so that size and weight stay and only the slant changes.
    QFont italic = reason->font();
    italic.setItalic(true);
    reason->setFont(italic);
    boxColumn->addWidget(reason);
  }
  QStringList meta;
  // For an untracked `sent` e-mail the title above already holds the sending time. With two
  // resends the meta line is then just "Resent 2×"; for a delivered one it is the last-sent text,
  // a dot and "Resent 2×".
  if (!inviteEmailCopyCarriesSentTime(invite)) {
    if (const std::optional<QString> sent = inviteLastSentLabel(invite, bn)) meta << *sent;
  }
  if (const std::optional<QString> count = inviteResendCountLabel(invite, bn)) meta << *count;
  // Both parts can be missing, and an empty label would still take up a line and its spacing in
  // the box.
  if (!meta.isEmpty()) {
    boxColumn->addWidget(isd::inviteLine(meta.join(QStringLiteral(" · ")), kitTextTheme().labelSmall, ColorToken::fgMuted,
                                         "invite-email-meta", box));
  }
  column->addWidget(box);

  // The caller decides this, for example with canResendInvite. Without the right the button is not
  // created at all, rather than shown disabled.
  if (mayResend) {
    auto *resend = new QPushButton(themedIcon(QStringLiteral("send"), ColorToken::accentFg, card),
                                   trEnBn(bn, QStringLiteral("Resend invite"), QStringLiteral("আমন্ত্রণ আবার পাঠান")), card);
    resend->setObjectName(QStringLiteral("invite-action-resend"));
    resend->setProperty("variant", QStringLiteral("filled"));
    resend->setMinimumHeight(48);
    resend->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the connection, so `onResend` must not be used after this line.
    // With the card as context object the connection ends when the card is destroyed. An empty
    // callback makes the click do nothing, where calling it would throw.
    connect(resend, &QPushButton::clicked, this, [onResend = std::move(onResend)] {
      if (onResend) onResend();
    });
    column->addWidget(resend);
  }
}

}  // namespace tavro
