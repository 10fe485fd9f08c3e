// The pieces shared by the sheets that turn one product into a group of variant products: the header with
// its close button, the footer with its summary, block reason, cancel and submit buttons, the warning shown
// before many products are made at once, the labelled entry field of the rows, the chip entry of an
// option's values, and the two readers of typed prices and swatch colours.
//
// The controls keep no copy of what they show: the sheet hands them their inputs again on every rebuild
// (setProps / setInputs) and they update in place, so typed text and focus survive.
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace tavro {

// "#1a2B3c" or "1A2B3C" (trimmed, the first "#" dropped): exactly six hexadecimal digits give that opaque
// colour; anything else gives none.
std::optional<QColor> variantSwatchColor(const std::optional<QString> &hex);

struct VariantSheetFooterProps {
  bool canSubmit = false;
  std::function<void()> onSubmit;
  QString summary;
  QString submitKey;
  QString submitLabel;
  std::optional<QString> blockReason;
  // None: the standard "Cancel" / "বাতিল".
  std::optional<QString> cancelLabel;
  // None: the footer's dismiss action (the sheet closes without a result).
  std::function<void()> onCancel;
  // A progress ring instead of the submit label; the caller passes canSubmit false meanwhile.
  bool submitting = false;
};

}  // namespace tavro
