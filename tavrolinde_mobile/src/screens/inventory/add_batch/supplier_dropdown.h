// The supplier choice of the add-batch sheet: "— None —" or one of the suppliers given, in their order,
// with a button beside it that asks for a new supplier. The owner hands it its whole description again
// whenever something changes (setProps); the field is updated in place.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavro {

struct SupplierDropdownProps {
  QList<SupplierDto> suppliers;
  std::optional<QString> selectedId;
  bool enabled = true;
  bool bengali = false;
  std::function<void(std::optional<QString>)> onChanged;  // the chosen id, none for "— None —"
  std::function<void()> onAdd;
};

}  // namespace tavro
