// The row of quick filters over the product list, with counts from the loaded page.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <utility>
#include <optional>

class QLabel;
class QPushButton;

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

class InventoryFilterChips final : public QScrollArea {
 public:
  InventoryFilterChips(const QList<InventoryChipSpec> &chips, InventoryFilter current,
                       std::function<void(InventoryFilter)> apply, bool bengali, QWidget *parent = nullptr);

  // Shows new labels, counts and the chosen chip on the chips already shown, so a new page or a filter change
  // keeps the chips; false, changing nothing, when the chips differ in kind, order, tone or in having a count.
  bool update(const QList<InventoryChipSpec> &chips, InventoryFilter current);

 private:
  struct Shown {
    InventoryChipSpec spec;
    QPushButton *chip = nullptr;
    QLabel *label = nullptr;
    QLabel *badge = nullptr;
  };
  QList<Shown> shown_;
  bool bengali_ = false;
};

}  // namespace tavro
