// "/home/inventory/distribution": the workspace's distribution orders (stock a warehouse branch sends to
// the other branches), newest as the server lists them, with Finalize and Cancel on drafts under the
// signed-in manager's PIN. Online only; the list is the distribution list provider's.
#pragma once

#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// "Completed", "Cancelled", and "Draft" for any other status.
QString distributionStatusLabel(const QString &status, bool bn);

// The trimmed PIN typed into the plain manager PIN dialog (digits only, at most 8), or none when dismissed.
QCoro::Task<std::optional<QString>> askDistributionPin(QWidget *context, QString actionLabel);

}  // namespace tavro
