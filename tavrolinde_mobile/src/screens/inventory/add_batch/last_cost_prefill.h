// The cost the add-batch sheet offers again: what the shop last paid for the product, typed back into an
// empty cost field until the user touches it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The last cost as taka with exactly two decimals, only while the cost is not edited, the field is blank
// after trimming and a last cost above zero exists; none otherwise.
std::optional<QString> lastCostSeedText(bool costEdited, const QString &currentText, std::optional<qint64> lastCostMinor);

}  // namespace tavro
