// The widget classes of intake_model_views.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_views.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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

}  // namespace tavro
