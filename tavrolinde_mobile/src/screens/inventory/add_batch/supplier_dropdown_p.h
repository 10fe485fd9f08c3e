// The widgets behind supplier_dropdown.h (SupplierDropdown), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/add_batch/supplier_dropdown.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QToolButton;

namespace tavro {

class SupplierDropdown final : public QWidget {
 public:
  explicit SupplierDropdown(SupplierDropdownProps props = {}, QWidget *parent = nullptr);

  void setProps(SupplierDropdownProps props);
  const SupplierDropdownProps &props() const { return props_; }
  // Named "add-batch-supplier-" and the selected id, or "_none".
  QComboBox *field() const { return field_; }
  QToolButton *addButton() const { return add_; }

 private:
  void apply();

  SupplierDropdownProps props_;
  QList<SupplierDto> shownSuppliers_;
  bool shownBengali_ = false;
  QLabel *label_;
  QComboBox *field_;
  QToolButton *add_;
};

}  // namespace tavro
