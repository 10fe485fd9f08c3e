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
  std::optional<qint64> unitPriceMinor;  // the price of a whole pack
  // Base units (tablets) in the pack that price is for: counts are of base units.
  qint64 piecesPerPack = 1;

  // The variance at the price of a base unit (the pack price shared out), rounded once for the line with
  // halves away from zero; 0 before the line is counted or without a price.
  qint64 varianceValueMinor() const;

  bool operator==(const StockTakeItem &) const = default;
};

enum class StockTakeError { noBatches, missingPin, notFound, notEditable };
// "StockTakeNoBatches", "StockTakeMissingPin", "StockTakeNotFound", "StockTakeNotEditable".
QString typeName(StockTakeError error);

template <class T>
using StockTakeResult = Result<T, StockTakeError>;

}  // namespace tavro
