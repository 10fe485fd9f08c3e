// Decimal texts of floating values, as imports and shared files print them.
#pragma once

#include <QString>

namespace tavro {

// The shortest decimal text that reads back as `value`: "40.0", "33.333333333333336", "1.5e-7" below
// 0.000001 and from 1e21 up, "NaN" and "Infinity" as they are.
QString shortestDoubleText(double value);

}  // namespace tavro
