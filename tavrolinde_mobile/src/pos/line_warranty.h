// The warranty a sold line carries, decided once: the receipts print it and the queued sale records it on
// the line, so the sale's detail (read back from the server) says what the customer's receipt promised.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tavro {

// The line's own days when within 0..3650 (0 meaning none), else the unit's value from the map, else the
// product's; none when nothing applies.
std::optional<qint64> warrantyDaysForLine(const CartLine &line, const QHash<QString, qint64> &warrantyDaysByUnitId);

}  // namespace tavro
