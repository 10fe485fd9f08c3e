// What a stock receipt takes beyond its purchase order. The server refuses a queued finalize of such a
// receipt ("po_receipt_variance") unless the finalize says the variance is accepted; the gate shows, while
// such a refusal is recorded, what is not on the order and what is over it, computed on the device from the
// receipt's lines and the order's current figures, and lets the user accept and finalize again or fix the
// lines first. The accepted panel shows the variance a manager already accepted, as the server keeps it.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct GrnLocalVarianceLine {
  QString key;  // the order line id (over) or the receipt line id (off the order)
  QString productName;
  qint64 quantity = 0;
  std::optional<qint64> ordered;
  std::optional<qint64> previouslyReceived;
  std::optional<qint64> overBy;
  bool operator==(const GrnLocalVarianceLine &) const = default;
};

// The order lines this receipt takes beyond what is left of them, in the order's order.
QList<GrnLocalVarianceLine> overReceiptLines(const QList<GoodsReceiptLineDto> &receiptLines,
                                             const QList<PurchaseOrderLineDto> &orderLines);
// The receipt lines that name no order line, in the receipt's order.
QList<GrnLocalVarianceLine> offPoLines(const QList<GoodsReceiptLineDto> &receiptLines);

QString grnOffPoLineText(const GrnLocalVarianceLine &line, bool bengali);
QString grnOverLineText(const GrnLocalVarianceLine &line, bool bengali);
// One accepted line: named by the map's entry for its receipt line, else its product id.
QString grnAcceptedLineText(const GrnAcceptedVarianceLine &line, bool bengali, const QHash<QString, QString> &names);

struct GrnPoVarianceGateInput {
  QList<GrnLocalVarianceLine> overLines;
  bool figuresLoading = false;
  bool figuresUnavailable = false;
  bool refused = false;
  QList<GrnLocalVarianceLine> offLines;
  bool bengali = false;
  bool busy = false;
};

}  // namespace tavro
