// The widgets behind inventory_filter_chips.h (InventoryFilterChips), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QScrollArea>

#include <functional>
#include <utility>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class InventoryFilterChips final : public QScrollArea {
 public:
  InventoryFilterChips(const QList<InventoryChipSpec> &chips, InventoryFilter current,
                       std::function<void(InventoryFilter)> apply, bool bengali, QWidget *parent = nullptr);

  // Shows new labels, counts and the chosen chip on the chips already shown, so a new page or a filter change
  // keeps the chips; false, changing nothing, when the chips differ in kind, order, tone or in having a count.
  bool update(const QList<InventoryChipSpec> &chips, InventoryFilter current);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  // A row wider than the view shows its scroll bar below the chips, and is that much taller.
  void fitHeight();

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
