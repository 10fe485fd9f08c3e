// One opening-stock row entered or changed: quantity, batch, expiry, MRP, cost and selling price for a
// product the opening stock screen has already settled. It never refuses a save: every field has a
// default, and text that is not an amount falls back.
#pragma once

#include "tavrolinde_mobile/src/state/opening_stock.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

struct OpeningStockRowSheetValues {
  std::optional<OpeningStockRow> existing;
  std::optional<QString> prefillName;
  std::optional<QString> catalogBrandId;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  std::optional<QString> generic;
  std::optional<QString> manufacturer;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<qint64> pack;
  std::optional<QString> baseUom;
  qint64 prefillMrpPaisa = 0;
  std::optional<QString> imageUrl;
};

// An amount typed in taka: commas dropped, then read exactly; a half paisa rounds up. None when empty
// or not a non-negative decimal number.
std::optional<qint64> openingStockAmountPaisa(const QString &text);
// Taka with exactly two decimals (1250 gives "12.50").
QString openingStockPaisaText(qint64 paisa);

// What a change of the list tells when the device could not keep its copy (a full disk): the list on the
// page has it, a restart would not. Shown under the key "opening-stock-draft-not-saved".
void tellOpeningStockDraftNotSaved(QWidget *context, const QString &detail);

QCoro::Task<void> showOpeningStockRowSheet(QWidget *context, ProviderContainer &container, OpeningStockRowSheetValues values);

}  // namespace tavro
