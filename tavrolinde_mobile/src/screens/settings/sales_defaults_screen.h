// The sales defaults page: the default VAT rate, the cashier's and manager's discount limits and the
// shop's working hours, with the pharmacy's confirmation before VAT starts being charged on MRP stock.
#pragma once

#include <QString>

namespace tavro {

// A percentage field's value: the trimmed text read as a C-locale decimal (no number reads as 0), clamped
// to 0 to 100.
double parseSalesPct(const QString &text);
// 5.0 as "5", 7.5 as "7.5".
QString formatSalesPct(double pct);

}  // namespace tavro
