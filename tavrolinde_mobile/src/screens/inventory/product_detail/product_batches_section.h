// The product page's lots of a product kept in pooled batches: for each lot its number, quantity, expiry
// and flags, and for staff who may see costs what the lot cost and earns at today's price, with a summary
// of the sellable lots above. In a pharmacy each lot can be marked recalled or cold-chain broken (and
// cleared) under the signed-in user's manager PIN; the change is made on the server and mirrored locally.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <optional>

namespace tavro {

// The figures of the summary over the sellable lots (quantity at least 1, not recalled, not a sample, not
// expired at `now`).
struct BatchCostSummary {
  qint64 costedUnits = 0;
  qint64 uncostedUnits = 0;
  qint64 stockValueMinor = 0;
  std::optional<qint64> lowestCostMinor;
  std::optional<qint64> highestCostMinor;
  std::optional<qint64> averageCostMinor;
  // Tenths of a percent: 233 is 23.3 %.
  std::optional<qint64> marginTenths;

  bool isEmpty() const { return costedUnits == 0 && uncostedUnits == 0; }
  bool isMixed() const { return lowestCostMinor && highestCostMinor && *lowestCostMinor < *highestCostMinor; }
};
// A weighed product's lots hold thousandths of the kilogram or litre their cost is quoted per: their value is
// those thousandths at that cost, and the average cost is per kilogram or litre.
// The price is that of one sellable pack of `piecesPerPack` base units (a strip of 10 tablets) while a lot's
// cost is that of one base unit: the margin sets the pack's price against the cost of the pack's pieces.
BatchCostSummary summarizeBatchCosts(const QList<Batch> &batches, qint64 effectivePriceMinor, const QDateTime &now,
                                     bool weighed = false, qint64 piecesPerPack = 1);

// What one sellable pack costs at a cost per base unit, and earns at the pack's price: margin and tenths
// of a percent of the price (negative for a loss); none without a cost or a price.
struct PackMargin {
  qint64 packCostMinor = 0;
  qint64 marginMinor = 0;
  qint64 marginTenths = 0;

  bool operator==(const PackMargin &) const = default;
};
std::optional<PackMargin> packMarginAt(qint64 unitCostMinor, qint64 piecesPerPack, qint64 packPriceMinor);

// One decimal from tenths of a percent, without a sign ("23.3", "0.0").
QString tenthsPercentText(qint64 tenths, bool bengali);

}  // namespace tavro
