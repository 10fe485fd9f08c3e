// The sheet from which an order, receipt or invoice-scan line picks its product by a name search on the
// server: it waits for 300 ms of quiet typing, asks for at most 15 hits and lists them with their generic
// name, SKU and, in a pharmacy, the MRP label. Only the newest request's answer is shown, so a slow answer
// for an earlier text never replaces the hits of a later one; a failed search says why, with a retry.
#pragma once

#include "tavrolinde_mobile/src/net/orders_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The second line of a hit: the generic name, the SKU and (in a pharmacy) the MRP label, joined by " · ".
QString productPickSubtitle(const OrderProductHit &hit, bool pharmacy, bool bengali);
// The hit's name, and " · " with its variant label when it has one.
QString productPickTitle(const OrderProductHit &hit);

// Opens the sheet on the window of `context` with `startQuery` in its field (searched right after the
// sheet shows, when it is not blank); none when it is dismissed. It opens in the language in force at
// `context` and follows a language switched while it is open; the pause runs on the container's timers.
QCoro::Task<std::optional<OrderProductHit>> showProductPickSheet(QWidget *context, ProviderContainer &container,
                                                                 const QString &startQuery);

}  // namespace tavro
