/*
 * Saves a customer entered at the counter on the server and turns the server's answer into one
 * result the caller can act on. The create call is posted once; its failure is then sorted by
 * cause, and two of the causes lead to a lookup by phone before the result is settled. A customer
 * found by that lookup is reported as saved, just like one created now.
 */
#include "tavrolinde_mobile/src/state/counter_customer_create.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <memory>

namespace tavro {

namespace {

// The server's customer stored with exactly `phone`: none inside when it holds no such customer, none outside
// when the lookup failed.
QCoro::Task<std::optional<std::optional<Customer>>> counterCustomerWithPhone(std::shared_ptr<ApiClient> api, QString phone,
                                                                             ApiCallOptions options) {
  // This replaces whatever query the caller put in the options; the rest, such as the attempt
  // policy, is kept.
  options.query = {{QStringLiteral("q"), phone}};
  const ApiResult found = co_await api->getJson(QStringLiteral("/api/customers"), std::move(options));
  if (!found.isOk()) co_return std::nullopt;
  if (const Json *items = asArray(found.value(), "items")) {
    for (const Json &item : *items) {
      if (!item.is_object()) continue;
      Customer existing = Customer::fromJson(item);
      // The search term alone does not prove a match, so a hit counts only when its stored phone
      // equals the one asked for, character for character.
      if (existing.phone == phone) co_return std::optional<Customer>(std::move(existing));
    }
  }
  // The outer optional is filled and the inner one empty: the lookup worked and found nobody. An
  // answer without an "items" array ends here too.
  co_return std::optional<Customer>();
}

CounterCustomerSave savedCounterCustomer(Customer customer) {
  CounterCustomerSave save;
  save.kind = CounterCustomerSaveKind::saved;
  save.customer = std::move(customer);
  return save;
}

CounterCustomerSave counterCustomerSaveOf(CounterCustomerSaveKind kind) {
  CounterCustomerSave save;
  save.kind = kind;
  return save;
}

}  // namespace

QCoro::Task<CounterCustomerSave> createCounterCustomer(ProviderContainer &container, CustomerInput input) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return counterCustomerSaveOf(CounterCustomerSaveKind::unreachable);
  Json body = Json::object();
  body["phone"] = utf8FromQString(input.phone);
  body["name"] = utf8FromQString(input.name);
  // An empty e-mail is left out just like a missing one, so the server is not sent "" as an
  // address.
  if (input.email && !input.email->isEmpty()) body["email"] = utf8FromQString(*input.email);
  if (input.onAccountLimitPaisa > 0) body["on_account_limit_minor"] = input.onAccountLimitPaisa;
  // One attempt: when the link fails the customer is queued on the device instead.
  const ApiResult created = co_await api->postBooking(QStringLiteral("/api/customers"), body, IntentKey::fresh(), oneAttempt());
  if (created.isOk()) {
    // The customer may come wrapped under "customer" or as the whole answer; both forms are read.
    const Json *inner = asObject(created.value(), "customer");
    co_return savedCounterCustomer(Customer::fromJson(inner ? *inner : created.value()));
  }
  const AuthApiError &error = created.error();
  if (error.isValidation() && error.code() == std::optional<QString>(QStringLiteral("phone_taken"))) {
    // Someone holds the phone already, so that customer is what the sale needs. A failed lookup
    // and an empty one both end as phoneTaken.
    const std::optional<std::optional<Customer>> found = co_await counterCustomerWithPhone(api, input.phone, ApiCallOptions{});
    if (found && *found) co_return savedCounterCustomer(**found);
    co_return counterCustomerSaveOf(CounterCustomerSaveKind::phoneTaken);
  }
  if (error.isValidation() && error.code() == std::optional<QString>(QStringLiteral("email_taken"))) {
    co_return counterCustomerSaveOf(CounterCustomerSaveKind::emailTaken);
  }
  // Past this check only a timeout or network failure remains. Any other error is an answer from
  // the server, so it is handed back with its details and not queued.
  if (!error.isTimeout() && !error.isNetwork()) {
    CounterCustomerSave refused = counterCustomerSaveOf(CounterCustomerSaveKind::refused);
    refused.refusal = error;
    co_return refused;
  }
  const std::optional<std::optional<Customer>> made = co_await counterCustomerWithPhone(api, input.phone, oneAttempt());
  if (made && *made) co_return savedCounterCustomer(**made);
  co_return counterCustomerSaveOf(CounterCustomerSaveKind::unreachable);
}

}  // namespace tavro
