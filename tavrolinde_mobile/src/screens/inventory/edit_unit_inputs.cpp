/*
 * Gives the edit sheet its suggestion field and region drop-down as a bare widget plus a getter,
 * so the sheet can lay them out and read them without knowing the concrete classes.
 */
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_inputs.h"

#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"

#include <QLineEdit>

#include <memory>

namespace tavro {

UnitSuggestInput makeUnitSuggestInput(const QString &key, const QString &value, const QStringList &suggestions,
                                      QWidget *parent) {
  auto *field = new GadgetSuggestField({.options = suggestions, .key = key}, parent);
  field->setText(value);
  QLineEdit *line = field->lineEdit();
  // The getter holds a raw pointer into the field, so call it only while the widget lives.
  return {field, [line] { return line->text(); }};
}

UnitRegionInput makeUnitRegionInput(const QString &key, const std::optional<QString> &value, QWidget *parent) {
  // The drop-down only reports a choice; the sheet reads the last one back when it saves.
  auto chosen = std::make_shared<std::optional<QString>>(value);
  auto *dropdown = new GadgetRegionDropdown(
      value, [chosen](const std::optional<QString> &region) { *chosen = region; }, QString(), key, parent);
  // Getter and callback share one value, so an untouched drop-down reads back its starting region.
  return {dropdown, [chosen] { return *chosen; }};
}

}  // namespace tavro
