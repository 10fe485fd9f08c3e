// The widgets behind notification_switch_card.h (NotificationSwitchCard), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/notification_switch_card.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tavro {

class NotificationSwitchCard : public QWidget {
  Q_OBJECT
 public:
  NotificationSwitchCard(NotificationSwitchTexts texts, QWidget *parent);

  void showLoading();
  void showFailed();
  // The switch row showing `on`, with `hint` under its label when not empty.
  void showLoaded(bool on, const QString &hint, bool saving);

  void setOnRetry(std::function<void()> onRetry) { onRetry_ = std::move(onRetry); }
  // The wanted state of a flip; the switch itself keeps showing what showLoaded gave it.
  void setOnFlip(std::function<void(bool)> onFlip) { onFlip_ = std::move(onFlip); }

 protected:
  bool bn() const { return bn_; }

 private:
  void clearBody();

  NotificationSwitchTexts texts_;
  bool bn_ = false;
  QVBoxLayout *body_ = nullptr;
  std::function<void()> onRetry_;
  std::function<void(bool)> onFlip_;
};

}  // namespace tavro
