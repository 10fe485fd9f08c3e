// A paper prescription attached at the counter: queued as one outbox row for the cart's customer (when one
// is attached), after which the till holds the cart's prescription as on record.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// Queues the prescription in `workspaceSlug`'s outbox, marks the cart's prescription on record and counts the
// outbox again. Throws what the outbox throws when the row cannot be written; nothing is marked then.
void attachCounterPrescription(ProviderContainer &container, const QString &workspaceSlug, const QString &doctorName,
                               const QString &doctorRegNo, const QString &imagePath,
                               const std::optional<QString> &patientName);

}  // namespace tavro
