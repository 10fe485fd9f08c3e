// The bordered card of a notification setting the server keeps behind one switch (the customer's receipt
// SMS, the automatic due reminders): its title and description, then a skeleton while the setting loads, a
// muted failure line with Retry, or the switch row, whose switch gives way to a progress ring while a save
// runs. The owner of the card loads, saves and tells; the card only shows.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tavro {

struct NotificationSwitchTexts {
  QString key;  // the card's name; "<key>-switch", "<key>-retry"
  QString switchKey;
  QString retryKey;
  QString title;
  QString description;
  QString rowLabel;
};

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
