// The warning strip over the product list: products to reorder, duplicates to review and products hidden
// online to fix in one go, each nudge hidden while the list already shows what it points to. Built once
// from its inputs and the hidden count held now; its owner builds a new one when either changes.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QWidget>

#include <functional>

namespace tavro {

class WrapRow;
class ProviderContainer;

class InventoryAlertsStrip final : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    QList<inventory::Product> products;
    InventoryFilter filter = InventoryFilter::all;
    int duplicateCount = 0;
    bool hiddenOnlineFilter = false;
    std::function<void()> onReorder;
    std::function<void()> onReview;
  };

  // `parent` also asks the fix-all question.
  InventoryAlertsStrip(ProviderContainer &container, Inputs inputs, QWidget *parent = nullptr);

  // The row keys of the pills shown now, in order.
  QStringList pillKeys() const;

 private:
  void build();

  ProviderContainer &container_;
  Inputs inputs_;
  QWidget *box_ = nullptr;
  WrapRow *row_ = nullptr;
  QWidget *host_ = nullptr;  // the owner given at construction, which outlives this strip
};

}  // namespace tavro
