// The views under the buyback form's Model row: the catalogue matches while the operator types, the card of
// the linked catalogue device, and the sheet that reuses a serialized model of the shop's own products.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace tavro {

// Keyed "tradein-catalog-results": "Searching catalog…" while a search waits, the empty line without
// matches, else one row per match.
class CatalogResultsList final : public QWidget {
  Q_OBJECT

 public:
  using OnPick = std::function<void(const trade_in::FederatedCatalogDevice &)>;
  CatalogResultsList(ProviderContainer &container, OnPick onPick, QWidget *parent = nullptr);
  // Refills only when what it shows changed.
  void showMatches(bool searching, const QList<trade_in::FederatedCatalogDevice> &results);

 private:
  ProviderContainer &container_;
  OnPick onPick_;
  QVBoxLayout *column_ = nullptr;
  std::optional<std::pair<bool, QList<trade_in::FederatedCatalogDevice>>> shown_;
};

// Keyed "tradein-catalog-linked": the picture, "Linked to catalog", the name, brand and model number, Unlink.
QWidget *makeLinkedDeviceCard(ProviderContainer &container, const trade_in::FederatedCatalogDevice &device,
                              std::function<void()> onUnlink, QWidget *parent);

// The picker sheet: a search field, the serialized products found as the operator types, "No serialized
// models match" while there are none. The chosen product, or none when closed otherwise.
QCoro::Task<std::optional<Product>> showModelPickerSheet(QWidget *context, SerializedModelSearch search);

}  // namespace tavro
