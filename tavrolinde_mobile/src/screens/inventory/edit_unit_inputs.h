// The colour, storage and region inputs of the edit unit sheet, behind one seam: a text field offering its
// suggestions, and the choice of a canonical market region or none.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

struct UnitSuggestInput {
  QWidget *widget = nullptr;
  std::function<QString()> text;
};

struct UnitRegionInput {
  QWidget *widget = nullptr;
  // The chosen canonical region; none for "Not set".
  std::function<std::optional<QString>()> value;
};

// A text field named `key` holding `value`, completing from `suggestions`.
UnitSuggestInput makeUnitSuggestInput(const QString &key, const QString &value, const QStringList &suggestions,
                                      QWidget *parent);
// "Not set" and the ten canonical regions, showing `value` (already canonical) or "Not set".
UnitRegionInput makeUnitRegionInput(const QString &key, const std::optional<QString> &value, QWidget *parent);

}  // namespace tavro
