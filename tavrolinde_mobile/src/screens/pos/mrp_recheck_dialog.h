// An advisory dialog before payment: the cashier compares the MRP printed on each pack with the price
// charged. The sale goes on whatever is typed; nothing is kept.
#pragma once

#include "tavrolinde_mobile/src/pos/compliance.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

// One pack to recheck; items with the same key are one row.
struct MrpRecheckItem {
  QString key;
  // What the row names (a product); may be empty.
  QString label;
  bool operator==(const MrpRecheckItem &) const = default;
};

// One item per MRP-recheck warning of the report, keyed by the warning's position.
QList<MrpRecheckItem> mrpRecheckItemsOf(const ComplianceReport &report);

// Returns at once for an empty list; otherwise completes when the dialog closes.
QCoro::Task<void> showMrpRecheckDialog(QWidget *context, QList<MrpRecheckItem> items);

}  // namespace tavro
