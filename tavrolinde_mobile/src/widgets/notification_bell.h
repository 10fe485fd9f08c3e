// The bell at the right end of the shell's top bar, with a badge of the unread notifications; a tap opens
// the notification panel.
#pragma once

#include "tavrolinde_mobile/src/net/notifications_client.h"
#include "tavrolinde_mobile/src/state/notifications.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QToolButton>

#include <functional>

class QLabel;

namespace tavro {

// "99+" when capped (Bengali digits in Bengali), else the count; empty for none.
QString notificationBadgeText(const UnreadCount &unread, bool bengali);

class NotificationBell final : public QToolButton {
  Q_OBJECT

 public:
  NotificationBell(ProviderContainer &container, bool compact, QWidget *parent = nullptr);
  // The compact layout draws the icon at 18 instead of 20.
  void setCompact(bool compact);

  // Opens the notification panel over `context`; set by the panel. Without one a tap does nothing.
  static std::function<void(QWidget *context)> &panelOpener();

 private:
  void follow(const UnreadCount &unread);
  QLabel *badge_;
  UnreadCount unread_;
};

}  // namespace tavro
