// A paper prescription attached at the counter: queued as one outbox row for the cart's customer (when one
// is attached), after which the till holds the cart's prescription as on record.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// The local id of the prescription attached last at the counter. It names the sale's prescription while
// hasValidatedRxProvider holds (the attach sets both; what clears the till clears the flag).
inline const StateProvider<std::optional<QString>> counterAttachedRxLocalIdProvider{
    QStringLiteral("counterAttachedRxLocalIdProvider"), [](Ref &) -> std::optional<QString> { return std::nullopt; }};

// The prescription the sale being made carries: the one attached last, while the till holds it on record.
std::optional<QString> counterSalePrescriptionLocalId(ProviderContainer &container);

// Queues the prescription in `workspaceSlug`'s outbox, marks the cart's prescription on record and counts the
// outbox again. Throws what the outbox throws when the row cannot be written; nothing is marked then.
void attachCounterPrescription(ProviderContainer &container, const QString &workspaceSlug, const QString &doctorName,
                               const QString &doctorRegNo, const QString &imagePath,
                               const std::optional<QString> &patientName);

}  // namespace tavro
