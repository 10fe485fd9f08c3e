// The body both catalogue variant sheets are made of: a header, an intro, (for phones and gadgets) bulk
// controls, the list price switch, the warning before many products, one row per catalogue variant and the
// footer. Each row keeps its widgets for the sheet's life and is brought in line with its state after every
// change, so typed prices, focus and cursor survive; counts, errors and buttons follow at once.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_rows.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavro {

struct VariantPickRowSetup {
  QString id;
  QString label;   // bold
  QString detail;  // the muted price and stock line
  std::optional<QColor> swatch;
};

struct VariantPickSheetSetup {
  bool bengali = false;
  // Keys: "<prefix>-row-<id>", "<prefix>-toggle-<id>", "<prefix>-selling-<id>", "<prefix>-<listWord>-<id>",
  // "<prefix>-barcode-<id>", "<prefix>-listed-<id>", "<prefix>-error-<id>", "<prefix>-show-list-price".
  QString keyPrefix;
  QString listWord;
  QString closeKey;
  QString submitKey;
  std::optional<QString> cancelKey;
  QString title;
  QString subtitle;
  QString intro;
  QString sellingLabel;
  QString listLabel;
  bool bulkControls = false;  // phones and gadgets with more than one variant
  QString bulkLabel;
  // The warning's text for a count of 12 or more; none: the shared products warning.
  std::function<QString(int)> warningText;
  std::function<QString(int)> submitLabel;
  QList<VariantPickRowSetup> rows;
};

}  // namespace tavro
