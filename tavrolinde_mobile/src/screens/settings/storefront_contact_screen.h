// The storefront contact and location page: the website's phone and WhatsApp numbers (tenant settings,
// saved with a manager PIN) and the shop's address and map position (site configuration), each card saved
// on its own.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// Digits, plus signs, hyphens and white space in any order; the empty text too.
bool storefrontPhoneValid(const QString &text);
// The trimmed text as a number within -limit … limit (the limits included); none when empty, not a
// number or outside.
std::optional<double> parseStorefrontCoord(const QString &text, double limit);
// The shortest decimal that reads back to the same number, a whole number with ".0" (90 gives "90.0").
QString storefrontCoordText(double value);

}  // namespace tavro
