// The shop's switch of automatic due reminders, as the communications settings change it: sent at once,
// nothing queued.
#pragma once

#include "tavrolinde_mobile/src/net/reminder_settings_client.h"

#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Whether the switch can be changed now: someone is signed in to the active workspace.
bool canSaveDueReminderSwitch(ProviderContainer &container);

// Turns the nightly reminders on or off and answers what the server kept, which need not be what was asked.
// Unauthorised without an API client (nothing is sent).
QCoro::Task<Result<bool, AuthApiError>> saveDueReminderSwitch(ProviderContainer &container, bool on);

}  // namespace tavro
