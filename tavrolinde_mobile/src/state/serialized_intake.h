// The serialized stock-in as its screen asks for it: the models it may stock (the serialized products of the
// device's catalog) and the queueing of one receive row per unit typed, which the outbox sends once online.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tavro {

class ProductRepository;
class ProviderContainer;

// The products of one search for the model picker: `search(query, 30)` kept to inventory mode "serialized".
QList<Product> serializedModelMatches(const ProductRepository &repository, const QString &query);

using SerializedModelSearch = std::function<QList<Product>(const QString &query)>;
// The model picker's search over the device's catalog; none while the database is not open.
std::optional<SerializedModelSearch> serializedModelSearch(ProviderContainer &container);

// Whether units can be queued now: a workspace with a slug is active and the outbox is open.
bool canQueueSerializedUnits(ProviderContainer &container);
// Queues the rows ("product_unit.new_receive" and its payload, each keyed by its unit id) in one transaction
// of the active workspace. Throws what the write throws, and a StateError when units cannot be queued now.
void queueSerializedUnits(ProviderContainer &container, const QList<std::pair<QString, Json>> &rows);

}  // namespace tavro
