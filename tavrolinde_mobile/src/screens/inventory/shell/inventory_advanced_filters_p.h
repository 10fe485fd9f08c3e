// The widgets behind inventory_advanced_filters.h (InventoryAdvancedFilterBar, InventoryActiveFilterChips), for
// this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tavro {

class ProviderContainer;

// Filters (with its count) and, while any filter is on, Clear. The sheet opens without being waited for.
class InventoryAdvancedFilterBar final : public QWidget {
 public:
  struct Inputs {
    QStringList categoryValues;
    bool notPharmacy = false;
    QWidget *leading = nullptr;  // shown before the Filters button; the bar takes it over
  };

  InventoryAdvancedFilterBar(ProviderContainer &container, Inputs inputs, QWidget *parent = nullptr);

  QPushButton *filtersButton() const { return filters_; }
  QPushButton *clearButton() const { return clear_; }
  void openSheet();
  void clear();

 private:
  ProviderContainer &container_;
  Inputs inputs_;
  QPushButton *filters_ = nullptr;
  QPushButton *clear_ = nullptr;
};

// Removable chips for the category, the device type, the device category and the no-category flag; no
// height at all when none of them is set.
class InventoryActiveFilterChips final : public QWidget {
 public:
  InventoryActiveFilterChips(ProviderContainer &container, bool notPharmacy, QWidget *parent = nullptr);
};

}  // namespace tavro
