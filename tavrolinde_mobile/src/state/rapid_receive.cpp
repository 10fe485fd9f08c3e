/*
 * Collects scanned batches as lines in the controller's state and turns them into one outbox
 * entry. A scan appends a line, the edit methods complete it by id, and finalize checks all lines,
 * queues the payload, empties the state and then passes on the entered MRPs. problemOf is the
 * single rule for completeness, used by isComplete, toPayloadEntry and finalize alike. Quantities
 * are kept in the product's stock units from the moment the product is known.
 */
#include "tavrolinde_mobile/src/state/rapid_receive.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace rapid_receive_detail {

RapidReceiveRejected rejected(RapidReceiveErrorKind kind, const QString &message) {
  return RapidReceiveRejected{RapidReceiveError(kind, message)};
}

// The first problem of a line, in the order the user is asked to fix them.
std::optional<RapidReceiveRejected> problemOf(const RapidReceiveLine &line) {
  // Tested first because the later messages need the product's name.
  if (!line.product) {
    return rejected(RapidReceiveErrorKind::incompleteLine,
                    QStringLiteral("Scan \"%1\" did not resolve to a known product.").arg(line.barcode));
  }
  const QString &name = line.product->name;
  if (line.batchNo.isEmpty()) {
    return rejected(RapidReceiveErrorKind::incompleteLine, QStringLiteral("Batch number is required for %1.").arg(name));
  }
  if (line.qty < 1) {
    return rejected(RapidReceiveErrorKind::incompleteLine, QStringLiteral("Quantity must be positive for %1.").arg(name));
  }
  if (!line.expiryDate) {
    return rejected(RapidReceiveErrorKind::incompleteLine, QStringLiteral("Expiry date is required for %1.").arg(name));
  }
  // An MRP is optional, so only one marked invalid stops the line, and it has its own error kind.
  if (line.mrpInvalid) {
    return rejected(RapidReceiveErrorKind::mrpValidationFailed,
                    QStringLiteral("Fix or clear the MRP for %1 before finalizing.").arg(name));
  }
  return std::nullopt;
}

// A count of whole units in what the product's stock counts: a kilogram of a product weighed in kg is
// 1,000; pieces, and an unknown product's count, stay as they are.
qint64 inStockUnits(qint64 wholeUnits, const std::optional<Product> &product) {
  if (!product) return wholeUnits;
  return stockLevelInStockUnits(wholeUnits, weighedUnitFor(product->soldBy, product->weightUom));
}

}  // namespace rapid_receive_detail

namespace rrd = rapid_receive_detail;

bool RapidReceiveLine::isComplete() const { return !rrd::problemOf(*this).has_value(); }

Json RapidReceiveLine::toPayloadEntry() const {
  // Guards the dereferences of product and expiryDate below, both of which problemOf has found
  // present.
  if (!isComplete()) throw StateError(QStringLiteral("RapidReceiveLine.toPayloadEntry called on incomplete row"));
  Json entry = Json::object();
  entry["line_id"] = utf8FromQString(lineId);
  entry["product_id"] = utf8FromQString(product->id);
  entry["barcode"] = utf8FromQString(barcode);
  entry["batch_no"] = utf8FromQString(batchNo);
  entry["qty"] = qty;
  entry["expiry_date"] = utf8FromQString(isoUtcTimestamp(*expiryDate));
  // An absent or non-positive MRP is left out of the entry rather than sent as null or zero.
  if (mrpMinor && *mrpMinor > 0) entry["mrp_minor"] = *mrpMinor;
  return entry;
}

QString RapidReceiveError::typeName() const {
  switch (kind_) {
    case RapidReceiveErrorKind::noLines: return QStringLiteral("RapidReceiveNoLines");
    case RapidReceiveErrorKind::noWorkspace: return QStringLiteral("RapidReceiveNoWorkspace");
    case RapidReceiveErrorKind::incompleteLine: return QStringLiteral("RapidReceiveIncompleteLine");
    case RapidReceiveErrorKind::mrpValidationFailed: return QStringLiteral("RapidReceiveMrpValidationFailed");
    case RapidReceiveErrorKind::writeFailed: break;
  }
  return QStringLiteral("RapidReceiveWriteFailed");
}

// A blank code adds nothing and returns nullopt. A code that matches no product still becomes a
// line, which blocks finalizing until it is resolved or removed.
std::optional<RapidReceiveLine> RapidReceiveController::onScan(const QString &code) {
  const QString trimmed = trimText(code);
  if (trimmed.isEmpty()) return std::nullopt;
  RapidReceiveLine line;
  // The counter keeps ids apart when two scans fall in the same microsecond: at 5000 with the
  // counter at 3 and then 4 they are rr_5000_3 and rr_5000_4.
  line.lineId = QStringLiteral("rr_%1_%2").arg(ref_.read(clockProvider)->nowMicros()).arg(scanCounter_++);
  line.barcode = trimmed;
  line.product = ref_.read(productRepositoryProvider)->findByScan(trimmed);
  line.qty = rrd::inStockUnits(1, line.product);
  // Where expiry is not tracked, the sentinel date fills the field that problemOf requires;
  // otherwise the line stays incomplete until editExpiry.
  if (!ref_.read(hasExpiryProvider)) line.expiryDate = kNoExpirySentinelDate;
  QList<RapidReceiveLine> lines = state();
  lines.append(line);
  setState(std::move(lines));
  return line;
}

// Works on a copy of the list and hands it back through setState, so a change always goes through
// the notifier. An unknown id alters no line, yet the state is still set.
template <class Change>
void RapidReceiveController::editLine(const QString &lineId, Change change) {
  QList<RapidReceiveLine> lines = state();
  for (RapidReceiveLine &line : lines) {
    if (line.lineId == lineId) change(line);
  }
  setState(std::move(lines));
}

// The quantity must be converted before the product is assigned, since the missing product is the
// sign that it is still in whole units. A count of 3 resolved to a product weighed in kg becomes
// 3,000; resolving the line again leaves 3,000 as it is.
void RapidReceiveController::resolveLine(const QString &lineId, const Product &product) {
  editLine(lineId, [&](RapidReceiveLine &line) {
    // The count given while the code was unknown is read in the product's own whole unit.
    if (!line.product) line.qty = rrd::inStockUnits(line.qty, product);
    line.product = product;
  });
}

void RapidReceiveController::removeLine(const QString &lineId) {
  QList<RapidReceiveLine> lines = state();
  lines.removeIf([&](const RapidReceiveLine &line) { return line.lineId == lineId; });
  setState(std::move(lines));
}

void RapidReceiveController::editQty(const QString &lineId, qint64 qty) {
  // Zero and negative input become 1. The number is stored without conversion, so it has to be in
  // stock units already once the line has a product.
  editLine(lineId, [&](RapidReceiveLine &line) { line.qty = std::max<qint64>(qty, 1); });
}

void RapidReceiveController::editBatchNo(const QString &lineId, const QString &batchNo) {
  editLine(lineId, [&](RapidReceiveLine &line) { line.batchNo = batchNo; });
}

void RapidReceiveController::editExpiry(const QString &lineId, const QDateTime &expiry) {
  editLine(lineId, [&](RapidReceiveLine &line) { line.expiryDate = expiry; });
}

void RapidReceiveController::editMrp(const QString &lineId, std::optional<qint64> mrpMinor, bool invalid) {
  editLine(lineId, [&](RapidReceiveLine &line) {
    line.mrpInvalid = invalid;
    // The whole condition belongs to the conditional operator: an invalid, absent or below 1 MRP
    // is stored as none. Clearing the field with invalid false therefore lifts the block on
    // finalizing.
    line.mrpMinor = invalid || !mrpMinor || *mrpMinor < 1 ? std::nullopt : mrpMinor;
  });
}

void RapidReceiveController::clear() { setState({}); }

// Everything that can be refused is checked before the outbox write, so a rejection leaves the
// lines in place for correction and another try.
RapidReceiveOutcome RapidReceiveController::finalize() {
  // This copy is still needed after the state has been emptied, for the count in the result.
  const QList<RapidReceiveLine> lines = state();
  if (lines.isEmpty()) {
    return rrd::rejected(RapidReceiveErrorKind::noLines, QStringLiteral("Scan at least one batch before finalizing."));
  }
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return rrd::rejected(RapidReceiveErrorKind::noWorkspace, QStringLiteral("No active workspace."));
  for (const RapidReceiveLine &line : lines) {
    // Stops at the first line with a problem. Past this loop each line is complete, so
    // toPayloadEntry does not throw and the product can be dereferenced.
    if (std::optional<RapidReceiveRejected> problem = rrd::problemOf(line)) return *problem;
  }
  Json entries = Json::array();
  QList<std::pair<QString, qint64>> lineMrps;
  for (const RapidReceiveLine &line : lines) {
    entries.push_back(line.toPayloadEntry());
    // Gathered per line, not per product, so two batches of one product give two pairs, in scan
    // order.
    if (line.mrpMinor) lineMrps.append({line.product->id, *line.mrpMinor});
  }
  Json payload = Json::object();
  payload["lines"] = std::move(entries);
  payload["created_at_device"] = utf8FromQString(isoUtcNow(*ref_.read(clockProvider)));
  payload["line_count"] = lines.size();
  // The branch the goods were taken in at: without it the server books them at the user's own branch.
  if (const std::optional<BranchContext> branch = ref_.read(branchContextProvider); isRealBranch(branch)) {
    payload["branch_id"] = utf8FromQString(branch->branchId);
  }
  try {
    // A throw here skips the clearing of the state below, so the scanned lines survive a failed
    // write.
    ref_.read(outboxWriterProvider)->enqueue(QStringLiteral("rapid_receive.finalize"), payload, *workspace);
  } catch (...) {
    return rrd::rejected(RapidReceiveErrorKind::writeFailed,
                         QStringLiteral("Outbox write failed: ") + describeException(std::current_exception()));
  }
  // The stock row is stored: from here on the receipt counts as done, whatever the MRP confirmations do, so
  // finalizing again never books the stock twice.
  setState({});
  // Runs after the state is emptied, and its outcome is not part of the result returned.
  confirmReceivedMrps(ref_, lineMrps, QStringLiteral("rapid_receive.confirm_mrp"));
  return RapidReceiveFinalized{lines.size()};
}

// Lines not yet finalized live only in the controller's state and are gone once the provider is
// disposed.
const StateNotifierProvider<RapidReceiveController> rapidReceiveControllerProvider{
    QStringLiteral("rapidReceiveControllerProvider"),
    [](Ref &ref) { return std::make_shared<RapidReceiveController>(ref); }, Lifetime::autoDispose};

}  // namespace tavro
