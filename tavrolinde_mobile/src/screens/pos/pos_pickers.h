// The three small sheets that finish a choice the product alone does not make: which variant of a family,
// which serialized device, and which unit of the product's hierarchy to sell by. Each answers the choice, or
// none when dismissed, and changes nothing itself.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The label of a unit's condition grade; "—" for an unknown or missing code.
QString conditionGradeLabel(const std::optional<QString> &grade, bool bengali);

// Whether a device matches the picker's filter (trimmed, letter case ignored) by serial, either IMEI, colour
// or storage; every device matches an empty filter.
bool unitMatchesPickerFilter(const ProductUnit &unit, const QString &filter);

QCoro::Task<std::optional<Product>> showVariantPickerSheet(QWidget *context, ProviderContainer &container,
                                                           QSet<QString> inStockIds, QList<Product> siblings);
QCoro::Task<std::optional<ProductUnit>> showUnitPickerSheet(QWidget *context, ProviderContainer &container,
                                                            Product product, QList<ProductUnit> units);
QCoro::Task<std::optional<QString>> showUomPickerSheet(QWidget *context, Product product,
                                                       std::optional<QString> selected = std::nullopt);

}  // namespace tavro
