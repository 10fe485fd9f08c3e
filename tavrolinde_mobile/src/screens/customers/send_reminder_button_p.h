// The widgets behind send_reminder_button.h (SendReminderButton), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/send_reminder_button.h"
#include "tavrolinde_mobile/src/state/customer_dues.h"

#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class SendReminderButton final : public QPushButton {
  Q_OBJECT

 public:
  // Loads the last reminder once, here.
  SendReminderButton(ProviderContainer &container, QString customerId, QString customerName, QWidget *parent = nullptr);

  std::optional<qint64> lastRemindedAt() const { return lastAt_; }
  QCoro::Task<void> send();

 private:
  QCoro::Task<void> loadLast();
  void refresh();

  ProviderContainer &container_;
  QString customerId_;
  QString customerName_;
  bool bn_ = false;
  bool sending_ = false;
  std::optional<qint64> lastAt_;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
