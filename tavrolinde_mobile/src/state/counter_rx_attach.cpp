#include "tavrolinde_mobile/src/state/counter_rx_attach.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"

#include <memory>

namespace tavro {

std::optional<QString> counterSalePrescriptionLocalId(ProviderContainer &container) {
  if (!container.read(hasValidatedRxProvider)) return std::nullopt;
  return container.read(counterAttachedRxLocalIdProvider);
}

void attachCounterPrescription(ProviderContainer &container, const QString &workspaceSlug, const QString &doctorName,
                               const QString &doctorRegNo, const QString &imagePath,
                               const std::optional<QString> &patientName) {
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  const Cart cart = container.read(posCartProvider);
  const QString localId =
      writer->enqueuePrescription(cart.customerId && !cart.customerId->isEmpty() ? cart.customerId : std::nullopt,
                                  doctorName, doctorRegNo, imagePath, patientName, workspaceSlug);
  container.set(counterAttachedRxLocalIdProvider, std::optional<QString>(localId));
  container.set(hasValidatedRxProvider, true);
  container.notifier(outboxCounterProvider).refresh();
}

}  // namespace tavro
