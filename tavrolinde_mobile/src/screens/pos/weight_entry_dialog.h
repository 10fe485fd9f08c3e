// Asks for the weight or volume of one product sold by measure, previews the line amount while typing, and
// answers the quantity in thousandths of the price unit (always above 0), or none when cancelled.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// A number with three decimals, trailing zeros and then a trailing point removed ("2", "1.5", "0.25").
QString formatWeightNumber(double value);

QCoro::Task<std::optional<qint64>> showWeightEntryDialog(QWidget *context, Product product);

}  // namespace tavro
