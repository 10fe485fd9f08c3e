// Texts are written for the pharmacy edition and name the product "Tavrolinde"; other editions show their
// own brand in its place.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

inline constexpr const char *kDefaultPlatformBrand = "Tavrolinde";

// Every "Tavrolinde" in `text` replaced by `brand`, when a brand is given, is not blank and differs from
// "Tavrolinde", and the text is not empty; otherwise `text` unchanged. A blank brand counts as none, so a
// missing edition name never erases the product's name from a text.
QString interpolatePlatformBrand(const QString &text, const std::optional<QString> &brand);

}  // namespace tavro
