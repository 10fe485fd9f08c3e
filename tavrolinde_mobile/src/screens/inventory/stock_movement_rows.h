// The pieces of the stock movement ledger: the kinds and their badge tones, the texts of a movement (when,
// signed quantity, branch, unit cost), the loaded rows with their duplicate check, the list that builds
// only the rows near the viewport, and the inspector of one movement.
#pragma once

#include "tavrolinde_mobile/src/pos/movement_reasons.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/stock_movements.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class Router;

// The kinds the filter offers, in its order.
const QStringList &movementKinds();
// The kind's label; a kind not offered shows as itself.
QString movementKindLabel(const QString &kind, bool bn);
// `warning` for a kind not offered.
StockTone movementKindTone(const QString &kind);
// "—" for 0 or less; otherwise the instant in this device's own zone, "Dec 14, 2026 2:33 PM".
QString movementWhen(qint64 seconds, bool bn);
// "+3", "−3" (U+2212), "0"; Bengali digits in Bengali.
QString movementQtyText(qint64 delta, bool bn);
ColorToken movementQtyTone(qint64 delta);
// The branch's name, or its id when it is not among `names`; empty without a branch.
QString movementBranchText(const StockMovement &movement, const QHash<QString, QString> &names);
// Always two decimals.
QString movementUnitCost(qint64 minor, bool bn);
StockMovementReason movementReasonOf(const StockMovement &movement);

// The rows loaded so far, with the set of their ids for the duplicate check of a further page.
class MovementLedger {
 public:
  void replace(QList<StockMovement> movements);
  // Appends the movements of `page` whose id is not loaded yet, in the page's order; returns how many.
  int append(const QList<StockMovement> &page);
  const QList<StockMovement> &items() const { return items_; }

 private:
  QList<StockMovement> items_;
  QSet<QString> ids_;
};

// The details of one movement: a dialog from 900 pixels wide, else a bottom sheet. Its document button
// closes it, then opens the document's page through `router`.
QCoro::Task<void> showMovementInspector(QWidget *context, StockMovement movement, bool bn, QHash<QString, QString> branchNames,
                                        Router *router);

}  // namespace tavro
