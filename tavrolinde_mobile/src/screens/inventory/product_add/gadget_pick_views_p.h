// The widgets behind gadget_pick_views.h (SerializedToggle, DefineVariantsCta), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_pick_views.h"
#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;

namespace tavro {

// "product-add-serialized": track each unit by IMEI or serial, with its explanation.
class SerializedToggle final : public QWidget {
 public:
  SerializedToggle(bool bn, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
  void setSerialized(bool on);
  QCheckBox *toggle() const { return toggle_; }

 private:
  QCheckBox *toggle_;
};

// "product-add-define-variants": a full-width outlined button with its hint under it.
class DefineVariantsCta final : public QWidget {
 public:
  DefineVariantsCta(bool bn, std::function<void()> onPressed, QWidget *parent = nullptr);
};

}  // namespace tavro
