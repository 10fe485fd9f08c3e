// The words and pills of an online order: its status and payment badges, the labels of its source,
// payment method and fulfilment, the statuses an order may move to, and the small label and money helpers
// the order screens share.
#pragma once

#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>

namespace tavro {

// "Placed", "Validated", "Preparing", "Out for delivery", "Delivered", "Cancelled", "Refunded".
QString orderStatusLabel(OrderStatus status, bool bengali);
// The button that moves an order into `status`: "Mark validated", "Cancel order", "Refund", …
QString orderStatusActionLabel(OrderStatus status, bool bengali);
// "Pending", "Paid", "Failed", "Refunded".
QString paymentStatusLabel(OrderPaymentStatus status, bool bengali);
// "storefront" → "Website", "pos" → "Counter", "app" → "App", "" → "—"; anything else "Other source".
QString orderSourceLabel(const QString &source, bool bengali);
// "cod", "bkash", "nagad", "cash", "card" by name, "" → "—"; anything else as the shared wire labels read it.
QString paymentMethodLabel(const QString &method, bool bengali);
// "delivery" → "Delivery", "pickup" → "Pickup", "" → "—"; anything else "Other handover".
QString fulfillmentLabel(const QString &type, bool bengali);

// The statuses an order in `current` may be moved to, in the order their buttons show.
QList<OrderStatus> offeredOrderTargets(OrderStatus current);
// Cancelling and refunding ask first and are drawn in the danger colours.
bool isDestructiveOrderTarget(OrderStatus target);

// An amount of taka with its symbol, in "bn_BD" for Bengali and "en_BD" otherwise.
QString orderMoney(qint64 minor, bool bengali);
// "/home/orders/" and the id as one encoded path segment.
QString orderDetailLocation(const QString &id);

// The colours of the status and payment pills, for rows that paint them.
TokenPill::Look orderStatusLook(OrderStatus status);
TokenPill::Look paymentStatusLook(OrderPaymentStatus status);
// The pills' font: the pill's own, in bold.
QFont orderBadgeFont();

}  // namespace tavro
