/*
 * Fetches the support contact with one GET and turns a missing client or a failed request into the
 * empty record, so a page has one shape to draw.
 */
#include "tavrolinde_mobile/src/state/support_contact.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include <memory>

namespace tavro {

namespace support_contact_state_detail {

QCoro::Task<SupportContact> loadContact(Ref ref) {
  // Watched, not read, so a new API client runs the load again.
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return SupportContact{};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/support-contact"));
  if (answer.isErr()) co_return SupportContact{};
  co_return SupportContact::fromJson(answer.value());
}

}  // namespace support_contact_state_detail

const FutureProvider<SupportContact> supportContactProvider{
    QStringLiteral("supportContactProvider"),
    [](Ref ref) { return support_contact_state_detail::loadContact(std::move(ref)); }, Lifetime::autoDispose};

}  // namespace tavro
