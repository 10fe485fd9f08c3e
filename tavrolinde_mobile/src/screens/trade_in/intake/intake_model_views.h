// The views under the buyback form's Model row: the catalogue matches while the operator types, the card of
// the linked catalogue device, and the sheet that reuses a serialized model of the shop's own products.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Keyed "tradein-catalog-linked": the picture, "Linked to catalog", the name, brand and model number, Unlink.
QWidget *makeLinkedDeviceCard(ProviderContainer &container, const trade_in::FederatedCatalogDevice &device,
                              std::function<void()> onUnlink, QWidget *parent);

// The picker sheet: a search field, the serialized products found as the operator types, "No serialized
// models match" while there are none. The chosen product, or none when closed otherwise.
QCoro::Task<std::optional<Product>> showModelPickerSheet(QWidget *context, SerializedModelSearch search);

}  // namespace tavro
