// Display names and flags of the countries the website's visitors come from.
#pragma once

#include <QString>

namespace tavro {

// The name of an alpha-2 code (white space around it ignored, any case) in English or Bengali for the
// countries the shop's visitors mostly come from; any other code as the upper-case code itself. An empty
// (or blank) code comes back unchanged.
QString countryName(const QString &code, bool bengali);

// The flag of a two-letter code as its pair of regional indicator symbols; empty text for anything but
// two letters A–Z (after trimming and upper-casing).
QString countryFlagEmoji(const QString &code);

}  // namespace tavro
