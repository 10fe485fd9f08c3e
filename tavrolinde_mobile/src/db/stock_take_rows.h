// A stock count as the device keeps it: its status, its lines with the counted quantities, and the refusals
// of a count, a finalize or a cancel.
#pragma once

#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

enum class StockTakeStatus { draft, finalized, cancelled };
// "StockTakeStatus.draft" and so on.
QString toString(StockTakeStatus status);

struct StockTake {
  QString localId;
  std::optional<QString> stockTakeNo;
  StockTakeStatus status = StockTakeStatus::draft;
  qint64 totalVariancePaisa = 0;
  QDateTime createdAt;

  bool operator==(const StockTake &) const = default;
};

struct StockTakeItem {
  QString batchId;
  QString productId;
  qint64 systemQty = 0;
  std::optional<qint64> countedQty;
  std::optional<qint64> variance;
  std::optional<QString> productName;
  std::optional<QString> batchNo;
  std::optional<QDateTime> expiryDate;
  std::optional<qint64> unitPriceMinor;  // the price of a whole pack, or of a kilogram or litre when weighed
  // Base units (tablets) in the pack that price is for: counts are of base units.
  qint64 piecesPerPack = 1;
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose quantities are thousandths of the
  // kilogram or litre its price is quoted per; none for one counted in whole units.
  std::optional<QString> weighedUnit;

  // What the variance is worth, rounded once for the line with halves away from zero: a weighed line's
  // thousandths at its rate per kilogram or litre, a counted line's base units at the pack price shared out;
  // 0 before the line is counted or without a price.
  qint64 varianceValueMinor() const;

  bool operator==(const StockTakeItem &) const = default;
};

enum class StockTakeError { noBatches, missingPin, notFound, notEditable };
// "StockTakeNoBatches", "StockTakeMissingPin", "StockTakeNotFound", "StockTakeNotEditable".
QString typeName(StockTakeError error);

template <class T>
using StockTakeResult = Result<T, StockTakeError>;

}  // namespace tavro
