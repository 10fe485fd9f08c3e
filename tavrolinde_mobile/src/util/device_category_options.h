// The category choices of a device product: the current one, those the shop has used, and the built-in ones.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The 17 built-in device categories, in their order ("Phones", "Tablets", …, "Accessories").
const QStringList &builtInDeviceCategories();

// The current category, then the learned ones, then the built-in ones: trimmed, blanks dropped, later
// case-insensitive duplicates dropped (the first spelling stays), sorted by the lower-cased text.
QStringList deviceCategoryOptions(const std::optional<QString> &current, const std::optional<QStringList> &learned);

}  // namespace tavro
