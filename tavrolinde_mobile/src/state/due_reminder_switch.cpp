/*
 * Sends the switch through the reminder settings client and hands its answer back unchanged; no
 * local state is updated here, so the caller has to show the returned value itself.
 */
#include "tavrolinde_mobile/src/state/due_reminder_switch.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

bool canSaveDueReminderSwitch(ProviderContainer &container) { return container.read(reminderSettingsClientProvider) != nullptr; }

QCoro::Task<Result<bool, AuthApiError>> saveDueReminderSwitch(ProviderContainer &container, bool on) {
  const std::shared_ptr<ReminderSettingsClient> client = container.read(reminderSettingsClientProvider);
  if (!client) co_return Err(AuthApiError::unauthorized(QStringLiteral("Not signed in")));
  co_return co_await client->save(on);
}

}  // namespace tavro
