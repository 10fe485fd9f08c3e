/*
 * Passes review actions to the prescriptions client, looked up afresh on each call. An empty
 * optional means there was no client and no request was made; otherwise the result is the client's
 * own answer, success or error.
 */
#include "tavrolinde_mobile/src/state/prescription_review.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

const Provider<std::optional<QString>> prescriptionScanOriginProvider{
    QStringLiteral("prescriptionScanOriginProvider"), [](Ref &ref) -> std::optional<QString> {
      // Watched, so the origin is worked out again when the client is replaced.
      const std::shared_ptr<PrescriptionsClient> client = ref.watch(prescriptionsClientProvider);
      if (!client) return std::nullopt;
      return client->baseUrl();
    }};

bool canReviewPrescriptions(ProviderContainer &container) { return container.read(prescriptionsClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<QString, RxError>>> validatePrescription(ProviderContainer &container, QString id) {
  // This local pointer keeps the client alive during the wait, even if the provider drops it
  // meanwhile.
  const std::shared_ptr<PrescriptionsClient> client = container.read(prescriptionsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->validate(std::move(id));
}

QCoro::Task<std::optional<Result<QString, RxError>>> rejectPrescription(ProviderContainer &container, QString id, QString reason) {
  const std::shared_ptr<PrescriptionsClient> client = container.read(prescriptionsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->reject(std::move(id), std::move(reason));
}

}  // namespace tavro
