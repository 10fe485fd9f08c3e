// The due book's requests to the server, each sent at once and never queued: when a customer was last
// reminded of their due, a reminder sent now, and the shop's automatic reminders switched from the due book.
// Each answers none when nobody is signed in to the active workspace, and then sends nothing. The ageing
// report and the switch as the server keeps it are read through dueAgingProvider and
// autoReminderEnabledProvider.
#pragma once

#include "tavrolinde_mobile/src/net/customer_due_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Whether the due book reads the shop's own dues: someone is signed in. Without it the report is the empty
// sample.
extern const Provider<bool> duesFromServerProvider;

// The same, read once.
bool canAskDues(ProviderContainer &container);

// The Unix seconds of the customer's latest reminder; none inside when there is none.
QCoro::Task<std::optional<CustomerDueResult<std::optional<qint64>>>> readLastReminded(ProviderContainer &container,
                                                                                       QString customerId);

// Asks the server to send the customer one due reminder now.
QCoro::Task<std::optional<CustomerDueResult<RemindResult>>> sendDueReminder(ProviderContainer &container, QString customerId);

// Turns the automatic reminders on or off; after the server answered yes, the switch is read again from it.
QCoro::Task<std::optional<CustomerDueResult<bool>>> switchAutoReminders(ProviderContainer &container, bool on);

}  // namespace tavro
