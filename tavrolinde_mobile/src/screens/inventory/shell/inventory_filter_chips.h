// The row of quick filters over the product list, with counts from the loaded page.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <utility>
#include <optional>

class QPushButton;

namespace tavro {

struct InventoryChipSpec {
  QString key;
  std::optional<InventoryFilter> filter;  // none: display only
  QString label;
  std::optional<qint64> count;
  std::optional<ColorToken> tone;

  bool operator==(const InventoryChipSpec &) const = default;
};

struct InventoryChipInputs {
  const InventorySnapshot *snapshot = nullptr;
  bool hasDuplicates = false;
  bool hasExpiry = false;
  bool isGadget = false;
  bool bengali = false;
};

// The chips in their order. Out of stock counts what its filter lists: stock-tracked products with exactly
// 0 on hand.
QList<InventoryChipSpec> inventoryChipSpecs(const InventoryChipInputs &inputs);

class InventoryFilterChips final : public QScrollArea {
 public:
  InventoryFilterChips(const QList<InventoryChipSpec> &chips, InventoryFilter current,
                       std::function<void(InventoryFilter)> apply, bool bengali, QWidget *parent = nullptr);

  // Marks the chip of `current` as chosen on the chips already shown (a filter change keeps the chips).
  void setCurrent(InventoryFilter current);

 private:
  QList<std::pair<QPushButton *, std::optional<InventoryFilter>>> chips_;
};

}  // namespace tavro
