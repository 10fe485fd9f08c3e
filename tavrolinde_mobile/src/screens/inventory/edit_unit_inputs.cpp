#include "tavrolinde_mobile/src/screens/inventory/edit_unit_inputs.h"

#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace tavro {

UnitSuggestInput makeUnitSuggestInput(const QString &key, const QString &value, const QStringList &suggestions,
                                      QWidget *parent) {
  auto *field = new QLineEdit(value, parent);
  field->setObjectName(key);
  auto *completer = new QCompleter(suggestions, field);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  field->setCompleter(completer);
  return {field, [field] { return field->text(); }};
}

UnitRegionInput makeUnitRegionInput(const QString &key, const std::optional<QString> &value, QWidget *parent) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(key);
  const bool bn = isBengaliContext(parent);
  combo->addItem(trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই")));
  for (const QString &region : gadgetRegions()) {
    combo->addItem(gadgetRegionLabel(region, bn), region);
    if (value == region) combo->setCurrentIndex(combo->count() - 1);
  }
  return {combo, [combo]() -> std::optional<QString> {
            if (combo->currentIndex() <= 0) return std::nullopt;
            return combo->currentData().toString();
          }};
}

}  // namespace tavro
