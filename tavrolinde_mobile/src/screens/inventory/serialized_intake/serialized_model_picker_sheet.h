// The stock-in's model picker: a search over the local catalog (30 matches, of which only the serialized
// products are offered) that closes with the product tapped.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

QCoro::Task<std::optional<Product>> showSerializedModelPickerSheet(QWidget *context, SerializedModelSearch search);

}  // namespace tavro
