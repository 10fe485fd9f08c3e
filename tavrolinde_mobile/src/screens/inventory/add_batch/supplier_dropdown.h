// The supplier choice of the add-batch sheet: "— None —" or one of the suppliers given, in their order,
// with a button beside it that asks for a new supplier. The owner hands it its whole description again
// whenever something changes (setProps); the field is updated in place.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"


#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QToolButton;

namespace tavro {

struct SupplierDropdownProps {
  QList<SupplierDto> suppliers;
  std::optional<QString> selectedId;
  bool enabled = true;
  bool bengali = false;
  std::function<void(std::optional<QString>)> onChanged;  // the chosen id, none for "— None —"
  std::function<void()> onAdd;
};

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
