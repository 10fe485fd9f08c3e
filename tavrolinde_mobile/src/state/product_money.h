// The money rules every way of making a product shares (the add-product form and the import file alike): the
// cap on an amount and the words a refused amount is told with, so both refuse the same amounts the same way.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tavro {

// 10,000,000,000 taka. An amount equal to the cap is allowed, one above it is not.
inline constexpr qint64 kProductMoneyCapMinor = 1'000'000'000'000;

// "Price too large (max Tk 10000000000)." / "দাম অনেক বড় (সর্বোচ্চ ৳ 10000000000)।", with the display
// currency's symbol.
QString productMoneyCapMessage(bool bengali);

// "Price must be a non-negative number." / "দাম অঋণাত্মক সংখ্যা হতে হবে।"
QString productPriceNotANumberMessage(bool bengali);

}  // namespace tavro
