/*
 * Works out how many whole sold units a product's stock batches can supply and lowers cart lines
 * to fit. eligibleLotsBase turns batches into a list of base-unit amounts; clampToProductStock
 * takes such a list from the cart lines, has maxQtyForLine serve the product's other lines first,
 * and returns the line with what remains. Expiry tests and the batch and wording for services
 * stand beside this. No state is shared: the drawing helpers lower lists passed by reference, and
 * their callers hand them copies.
 */
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"

#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"

#include <algorithm>
#include <limits>

namespace tavro {

namespace batch_eligibility_detail {

// Keeps the divisor at 1 or more, so the divisions by it cannot fail on a zero unit size.
qint64 unitSize(qint64 baseUnitsPerSoldUnit) { return std::max<qint64>(baseUnitsPerSoldUnit, 1); }

// Draws `need` whole units of `size` base units from the batches in order, lowering them. True when the
// whole need was served.
bool drawWholeUnits(QList<qint64> &lots, qint64 need, qint64 size) {
  for (qsizetype i = 0; i < lots.size() && need >= 1; ++i) {
    // With lots {25, 12}, size 10 and need 3, the first batch gives 2 units and keeps 5, the
    // second gives 1 and keeps 2. The 5 left over are never joined to the next batch.
    const qint64 units = std::min(lots[i] / size, need);
    // A batch holding less than one unit is passed over but keeps its stock, which a later line
    // sold in smaller units may still draw.
    if (units <= 0) continue;
    lots[i] -= units * size;  // units × size ≤ lots[i], no overflow
    need -= units;
  }
  return need < 1;
}

QList<qint64> nonNegativeCopy(const QList<qint64> &lots) {
  QList<qint64> copy;
  copy.reserve(lots.size());
  for (qint64 lot : lots) copy.append(std::max<qint64>(lot, 0));
  return copy;
}

// Serves the lines in order; false as soon as one cannot be served.
bool allocateInOrder(QList<qint64> &lots, const QList<CartLine> &lines) {
  for (const CartLine &line : lines) {
    if (line.qty <= 0) continue;
    // On failure the lots stay partly drawn, so the list is of no further use to the caller.
    if (!drawWholeUnits(lots, line.qty, unitSize(baseUnitsPerSoldUnit(line)))) return false;
  }
  return true;
}

bool isWeighedOrSerialized(const CartLine &line) { return line.qtyMilli.has_value() || line.isSerializedLine(); }

enum class ServiceWord { labour, service, serviceCharge };

// Any vertical other than the two named here, an unknown one included, gets the service charge
// wording.
ServiceWord serviceWordFor(QStringView vertical) {
  if (vertical == u"motors") return ServiceWord::labour;
  if (vertical == u"gadget") return ServiceWord::service;
  return ServiceWord::serviceCharge;
}

QString serviceWordEnglish(ServiceWord word) {
  switch (word) {
    case ServiceWord::labour:
      return QStringLiteral("labour charge");
    case ServiceWord::service:
      return QStringLiteral("service");
    case ServiceWord::serviceCharge:
      break;
  }
  return QStringLiteral("service charge");
}

QString serviceWordBengali(ServiceWord word) {
  switch (word) {
    case ServiceWord::labour:
      return QStringLiteral("লেবার চার্জ");
    case ServiceWord::service:
      return QStringLiteral("সার্ভিস");
    case ServiceWord::serviceCharge:
      break;
  }
  return QStringLiteral("সেবা চার্জ");
}

}  // namespace batch_eligibility_detail

bool isExpiredAt(const Batch &batch, const QDateTime &at) {
  if (batch.isNoExpiry) return false;
  if (!batch.expiryDate.isValid() || !at.isValid()) return false;
  return isExpiredBatchExpiry(batch.expiryDate, batch.isNoExpiry, at);
}

bool isExpired(const Batch &batch, const Clock &clock) { return isExpiredAt(batch, clock.nowUtc()); }

QList<qint64> eligibleLotsBase(const QList<Batch> &batches, const Clock &clock) {
  // One reading of the clock serves all batches, so none is judged at a later instant than
  // another.
  const QDateTime now = clock.nowUtc();
  QList<qint64> lots;
  for (const Batch &batch : batches) {
    if (isExpiredAt(batch, now) || batch.isRecalled || batch.isSample) continue;
    if (batch.stockQty <= 0) continue;
    lots.append(batch.stockQty);
  }
  return lots;
}

std::optional<QList<qint64>> freshestLots(const QList<CartLine> &lines) {
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const auto &lots = lines[i].stockLotsBase;
    if (lots && !lots->isEmpty()) return *lots;
  }
  return std::nullopt;
}

qint64 fillableUnits(const QList<qint64> &lots, qint64 baseUnitsPerSoldUnit) {
  const qint64 size = batch_eligibility_detail::unitSize(baseUnitsPerSoldUnit);
  // The 128-bit sum cannot overflow while 64-bit counts are added; saturateMinor then brings it
  // back to 64 bits.
  __int128 sum = 0;
  for (qint64 lot : lots) {
    if (lot >= 1) sum += lot / size;
  }
  return saturateMinor(sum);
}

bool canAllocateProduct(const QList<CartLine> &lines, const QList<qint64> &lots) {
  QList<qint64> remaining = batch_eligibility_detail::nonNegativeCopy(lots);
  return batch_eligibility_detail::allocateInOrder(remaining, lines);
}

std::optional<qint64> maxQtyForLine(const CartLine &line, const QList<CartLine> &otherLines,
                                    const QList<qint64> &lots) {
  using namespace batch_eligibility_detail;
  // No answer here means that no limit applies, which differs from 0: an empty list gives none,
  // while a list such as {0} gives 0.
  if (isWeighedOrSerialized(line) || lots.isEmpty()) return std::nullopt;
  const qint64 size = unitSize(baseUnitsPerSoldUnit(line));
  const qint64 start = std::min(line.qty, fillableUnits(lots, size));
  if (start < 1) return 0;
  // Trying each quantity from `start` down until the other lines and the line fit together gives the same
  // answer as serving the other lines first and giving the line what whole batches still hold: the other
  // lines draw the same way whatever the line asks for, and the line is served exactly when the units left
  // reach its quantity. Done directly, a large typed quantity costs one pass instead of one per unit.
  QList<qint64> remaining = nonNegativeCopy(lots);
  if (!allocateInOrder(remaining, otherLines)) return 0;
  // With lots {25, 12}, size 10 and line quantity 5, start is 3. Another line taking one such unit
  // leaves {15, 12}, which fill 1 + 1 units, so the result is 2.
  return std::min(start, fillableUnits(remaining, size));
}

std::optional<CartLine> clampToProductStock(const QList<CartLine> &cartLines, const CartLine &line,
                                            std::optional<qsizetype> replacingIndex) {
  if (batch_eligibility_detail::isWeighedOrSerialized(line)) return line;
  QList<CartLine> others;
  for (qsizetype i = 0; i < cartLines.size(); ++i) {
    if (replacingIndex && *replacingIndex == i) continue;
    if (cartLines[i].product.id == line.product.id) others.append(cartLines[i]);
  }
  // The line goes last because freshestLots searches from the end: its own snapshot wins over
  // those of the other lines.
  QList<CartLine> withLine = others;
  withLine.append(line);
  const std::optional<QList<qint64>> lots = freshestLots(withLine);
  if (!lots) return line;
  const std::optional<qint64> maxQty = maxQtyForLine(line, others, *lots);
  if (!maxQty) return line;
  if (*maxQty < 1) return std::nullopt;
  if (*maxQty != line.qty) {
    CartLineChanges changes;
    changes.qty = *maxQty;
    return line.copyWith(changes);
  }
  return line;
}

Batch serviceBatchFor(const Product &product, const Clock &clock) {
  Batch batch;
  batch.id = QStringLiteral("service:") + product.id;
  batch.productId = product.id;
  batch.batchNo = QString();
  batch.expiryDate = clock.nowUtc().addDays(36500);
  batch.stockQty = kServiceBatchStock;
  batch.costMinor = 0;
  batch.isRecalled = false;
  batch.isSample = false;
  batch.isColdChain = false;
  // isExpiredAt tests this flag before the date, so the service batch never counts as expired,
  // whatever the date above says.
  batch.isNoExpiry = true;
  return batch;
}

QString serviceBadgeLabel(QStringView verticalWireName, bool bengali) {
  using namespace batch_eligibility_detail;
  const ServiceWord word = serviceWordFor(verticalWireName);
  if (bengali) return serviceWordBengali(word);
  QString english = serviceWordEnglish(word);
  // Every branch of serviceWordEnglish returns text, so index 0 exists.
  english[0] = english[0].toUpper();
  return english;
}

QString noStockExplanation(QStringView verticalWireName, bool bengali) {
  using namespace batch_eligibility_detail;
  const ServiceWord word = serviceWordFor(verticalWireName);
  if (bengali) {
    return QStringLiteral("এটি একটি ") + serviceWordBengali(word) +
           QStringLiteral(" — এটি বিক্রি হয়, স্টক করা হয় না, তাই এর কোনো পরিমাণ নেই।");
  }
  return QStringLiteral("This is a ") + serviceWordEnglish(word).toLower() +
         QStringLiteral(" — it is sold, never stocked, so it has no quantity.");
}

}  // namespace tavro
