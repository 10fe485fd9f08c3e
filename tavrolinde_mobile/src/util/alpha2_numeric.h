// The ISO 3166-1 numeric code (three digits, leading zeros kept) of an alpha-2 country code: "BD" → "050".
// The numeric code is the id of the country's outline on the globe.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// None for a code outside the officially assigned ones (a user-assigned code such as "XK", say).
std::optional<QString> alpha2ToNumeric(const QString &code);

}  // namespace tavro
