// The quick discounts page: up to six one-tap counter discounts, each a flat taka amount or a percentage of
// the cart, saved as the shop's own list or reset to the business type's standard presets.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// A typed value read from its decimal text exactly (digits and at most one point), times 100, halves away
// from zero: "12.5" gives 1250, "0.005" gives 1, "0.004" gives 0. None for blank text or anything else.
std::optional<qint64> quickDiscountHundredths(const QString &text);
// A percent row's basis points (1 to 10,000) or a flat row's paisa (1 to 10,000,000); none outside.
std::optional<qint64> parsePercentBps(const QString &text);
std::optional<qint64> parseFlatPaisa(const QString &text);
// A value in hundredths written as the number it stands for: 5000 as "50", 1250 as "12.5", 5 as "0.05".
QString formatQuickDiscountNumber(qint64 hundredths);

}  // namespace tavro
