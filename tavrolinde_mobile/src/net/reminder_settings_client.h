// The shop's automatic due reminders, for the communications settings. Failures are the API client's own
// errors, unchanged.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

class ReminderSettingsClient {
 public:
  explicit ReminderSettingsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/customers/reminder-settings": true only for an exact true "auto_reminders_enabled".
  QCoro::Task<Result<bool, AuthApiError>> fetch();
  // PUT the same path with {"auto_reminders_enabled": on}; the answer's switch, read the same way.
  QCoro::Task<Result<bool, AuthApiError>> save(bool on);

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<ReminderSettingsClient>> reminderSettingsClientProvider;

namespace reminder_settings {

// The communications settings' switch (the due book reads its own, beside CustomerDueClient): false without
// a client; a failure is the provider's error (ApiErrorException). Disposed when unwatched.
extern const FutureProvider<bool> autoReminderEnabledProvider;

}  // namespace reminder_settings

}  // namespace tavro
