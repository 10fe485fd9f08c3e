// Whether a product name looks like a serial-tracked device (a phone, laptop, tablet or smart watch), so the
// product forms can propose serial tracking for a new product. Accessories of those devices are not.
#pragma once

#include <QStringView>

namespace tavro {

bool isSerializableDeviceName(QStringView name);

}  // namespace tavro
