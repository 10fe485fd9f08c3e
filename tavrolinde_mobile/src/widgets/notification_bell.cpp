/*
 * Shows the unread count as a small badge over a bell icon and hands taps to a shared opener.
 * Changes to the unread count and switches of language both end in follow(), which rebuilds the
 * tooltip, spoken name and badge together from one UnreadCount. The last count is kept in unread_,
 * so a language switch can redraw without a new value from the provider.
 */
#include "tavrolinde_mobile/src/widgets/notification_bell.h"

#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>

#include <algorithm>

namespace tavro {

QString notificationBadgeText(const UnreadCount &unread, bool bengali) {
  // The cap wins over the number: once capped is set, count is not looked at.
  if (unread.capped) return bengali ? QString::fromUtf8("৯৯+") : QStringLiteral("99+");
  return unread.count > 0 ? QString::number(unread.count) : QString();
}

void NotificationBell::setCompact(bool compact) {
  const int size = compact ? 18 : 20;
  setIconSize(QSize(size, size));
}

std::function<void(QWidget *)> &NotificationBell::panelOpener() {
  // One opener serves every bell. It is allocated once and not deleted, so the returned reference
  // stays valid even while statics are destroyed at exit.
  static auto *opener = new std::function<void(QWidget *)>();
  return *opener;
}

NotificationBell::NotificationBell(ProviderContainer &container, bool compact, QWidget *parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("notification-bell"));
  setProperty("variant", QStringLiteral("icon"));
  setCursor(Qt::PointingHandCursor);
  setFixedSize(40, 40);
  setCompact(compact);
  ViraroziColors::watch(this, [this](const ViraroziColors &) { setIcon(themedIcon(QStringLiteral("bell"), ColorToken::fgMuted, this)); });
  badge_ = new QLabel(this);
  badge_->setObjectName(QStringLiteral("notification-bell-badge"));
  badge_->setAlignment(Qt::AlignCenter);
  badge_->setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindStyleSheet(badge_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 8px; padding: 0px 4px; }")
        .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
  });
  badge_->hide();
  connect(this, &QToolButton::clicked, this, [this] {
    // Looked up at the click, so an opener set after the bell was built still works.
    if (const auto &opener = panelOpener()) opener(this);
  });
  watch(this, container, unreadNotificationsProvider, [this](const AsyncValue<UnreadCount> &value) {
    // While the provider has no value, a default UnreadCount stands in.
    follow(value.hasValue() ? value.value() : UnreadCount{});
  });
  // The desktop has no push: while the bell shows, its count is read again on the minute and at the front.
  watch(this, container, unreadCountRefresherProvider, [](const std::shared_ptr<UnreadCountRefresher> &) {});
  // The tooltip and the spoken name follow a switch of language while the bell shows.
  watchLocale(this, [this] { follow(unread_); });
}

void NotificationBell::follow(const UnreadCount &unread) {
  unread_ = unread;
  const bool bengali = isBengaliContext(this);
  const QString text = notificationBadgeText(unread, bengali);
  setToolTip(trEnBn(bengali, QStringLiteral("Notifications"), QString::fromUtf8("নোটিফিকেশন")));
  setAccessibleName(text.isEmpty()
                        ? trEnBn(bengali, QStringLiteral("Open notifications"), QString::fromUtf8("নোটিফিকেশন খুলুন"))
                        : (bengali ? QString::fromUtf8("নোটিফিকেশন, %1টি অপঠিত").arg(text)
                                   : QStringLiteral("Notifications, ") + text + QStringLiteral(" unread")));
  badge_->setText(text);
  badge_->setVisible(!text.isEmpty());
  // Must come before the move, which reads the badge's new width.
  badge_->adjustSize();
  // Right of the bell's middle, but whole inside the button: a wide "99+" would be cut at its edge.
  badge_->move(std::max(0, std::min(width() / 2 + 2, width() - badge_->width())), 2);
}

}  // namespace tavro
