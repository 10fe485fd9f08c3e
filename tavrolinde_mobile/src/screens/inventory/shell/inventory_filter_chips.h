// The row of quick filters over the product list, with counts from the loaded page.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <functional>
#include <utility>
#include <optional>

namespace tavro {

struct InventoryChipSpec {
  QString key;
  std::optional<InventoryFilter> filter;  // none: display only
  QString label;
  std::optional<qint64> count;
  std::optional<ColorToken> tone;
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

}  // namespace tavro
