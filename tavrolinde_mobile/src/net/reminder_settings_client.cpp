/*
 * Reads and switches the shop's automatic reminders through one server path. Fetch and save both
 * pass their answer through switchOf, so the two read the switch by the same rule. The provider at
 * the end wraps fetch for watchers and turns an error result into an exception.
 */
#include "tavrolinde_mobile/src/net/reminder_settings_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"

namespace tavro {

namespace reminder_settings_detail {

const QString kPath = QStringLiteral("/api/customers/reminder-settings");

// A successful answer always gives a value: a missing key, null, 1 or the text "true" all read as
// off, not as an error.
Result<bool, AuthApiError> switchOf(const ApiResult &answer) {
  if (answer.isErr()) return Err(answer.error());
  const Json *value = findField(answer.value(), "auto_reminders_enabled");
  return Ok(value && value->is_boolean() && value->get<bool>());
}

}  // namespace reminder_settings_detail

QCoro::Task<Result<bool, AuthApiError>> ReminderSettingsClient::fetch() {
  co_return reminder_settings_detail::switchOf(co_await api_->getJson(reminder_settings_detail::kPath));
}

QCoro::Task<Result<bool, AuthApiError>> ReminderSettingsClient::save(bool on) {
  Json body = Json::object();
  body["auto_reminders_enabled"] = on;
  // The caller gets what the server answered, not the value sent: after save(true), a reply
  // without the key gives false.
  co_return reminder_settings_detail::switchOf(co_await api_->putJson(reminder_settings_detail::kPath, std::move(body)));
}

const Provider<std::shared_ptr<ReminderSettingsClient>> reminderSettingsClientProvider{
    QStringLiteral("reminderSettingsClientProvider"), [](Ref &ref) -> std::shared_ptr<ReminderSettingsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ReminderSettingsClient>(std::move(api));
    }};

namespace reminder_settings {

const FutureProvider<bool> autoReminderEnabledProvider{
    QStringLiteral("reminder_settings::autoReminderEnabledProvider"),
    [](Ref ref) -> QCoro::Task<bool> {
      const std::shared_ptr<ReminderSettingsClient> client = ref.watch(reminderSettingsClientProvider);
      // False here means either that the switch is off or that there is no client to ask.
      if (!client) co_return false;
      const Result<bool, AuthApiError> enabled = co_await client->fetch();
      // The provider's value is a plain bool, so throwing is the way for the error to reach its
      // watchers.
      if (enabled.isErr()) throw ApiErrorException(enabled.error());
      co_return enabled.value();
    },
    Lifetime::autoDispose};

}  // namespace reminder_settings

}  // namespace tavro
