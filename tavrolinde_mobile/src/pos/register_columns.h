// The columns of the daily register report with the check of a row's net cash movement, and the columns
// of the bulk price editor, by business vertical. Pure.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// All sixteen keys in display order, for every vertical and for none.
QStringList dailyRegisterColumnsFor(const std::optional<BusinessVertical> &vertical);
// The header label of a register column; the key itself for an unknown one.
QString dailyRegisterColumnLabel(const QString &key, bool bengali);
// Collected sales, collected dues and other receipts, less supplier payments and expenses; a missing key
// counts as 0.
qint64 dailyRegisterCashMovement(const QHash<QString, qint64> &row);
// The vertical's bulk price columns in their fixed order.
QStringList bulkPriceColumnsFor(BusinessVertical vertical);

}  // namespace tavro
