// "Remind": asks the server to send the customer one due-reminder SMS now, and tells in its tooltip when the
// customer was last reminded. The cooldown and the hourly cap are the server's; the button only reports
// its refusals.
#pragma once

#include "tavrolinde_mobile/src/state/customer_dues.h"

#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

// "Never reminded" for none or 0, else "Last reminded: " and the local date and time.
QString lastRemindedTooltip(std::optional<qint64> sentAt, bool bn);
// The notice after a reminder went through: by status, then log-only, with the credits left.
QString remindSuccessText(const RemindResult &result, const QString &customerName, bool bn);
// The notice of a failed reminder.
QString remindErrorText(const CustomerDueError &error, bool bn);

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
