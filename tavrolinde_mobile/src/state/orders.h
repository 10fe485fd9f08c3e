// Online orders as their pages change them, each request sent at once: a staff order made from a validated
// prescription (with a product search for its lines), a move to another status, and a courier booking and
// its refresh, after which the order's shipments are read again. Each answers none when no workspace is
// active, and then sends nothing. The order list, one order, the couriers and an order's shipments are the
// providers of the orders and courier clients.
#pragma once

#include "tavrolinde_mobile/src/net/courier_client.h"
#include "tavrolinde_mobile/src/net/orders_client.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The delivery slots an order made here names ("today", "tomorrow", "day_after") in the page's language; any
// other slot the server gives is shown as it comes.
QString deliverySlotLabel(const QString &slot, bool bengali);
// The slots in the order they are offered.
const QStringList &deliverySlotKeys();

// Whether orders can be asked for now: a workspace is active.
bool canAskOrders(ProviderContainer &container);
QCoro::Task<std::optional<QList<OrderProductHit>>> searchOrderProducts(ProviderContainer &container, QString text);
// Sent once under `intent`, which the caller keeps across its presses until an answer ends the order.
QCoro::Task<std::optional<OrdersResult<CreateOrderResult>>> createOnlineOrder(ProviderContainer &container, CreateOrderRequest request,
                                                                             IntentKey intent);
QCoro::Task<std::optional<OrdersResult<OrderStatus>>> moveOrderStatus(ProviderContainer &container, QString orderId,
                                                                     OrderStatus status);
// A booking or refresh the server answered reads the order's shipments again, and so does a booking whose
// answer never came. A booking pressed again after that goes under the first press's key (one parcel an order).
QCoro::Task<std::optional<OrdersResult<Shipment>>> bookCourierShipment(ProviderContainer &container, QString orderId,
                                                                      QString provider);
QCoro::Task<std::optional<OrdersResult<Shipment>>> refreshCourierShipment(ProviderContainer &container, QString orderId,
                                                                         QString shipmentId);

}  // namespace tavro
