// "Remind": asks the server to send the customer one due-reminder SMS now, and tells in its tooltip when the
// customer was last reminded. The cooldown and the hourly cap are the server's; the button only reports
// its refusals.
#pragma once

#include "tavrolinde_mobile/src/state/customer_dues.h"

#include <QString>

#include <optional>

namespace tavro {

// "Never reminded" for none or 0, else "Last reminded: " and the local date and time.
QString lastRemindedTooltip(std::optional<qint64> sentAt, bool bn);
// The notice after a reminder went through: by status, then log-only, with the credits left.
QString remindSuccessText(const RemindResult &result, const QString &customerName, bool bn);
// The notice of a failed reminder.
QString remindErrorText(const CustomerDueError &error, bool bn);

}  // namespace tavro
