// The "Courier" card of an order with a delivery address: books a parcel with one of the workspace's
// courier services, shows the order's latest shipment with its tracking code, fee, cash to collect and
// progress, asks the courier for its state again, and offers a new booking when the latest one failed.
// One booking or refresh runs at a time; an answer after the card is gone is dropped.
#pragma once

#include "tavrolinde_mobile/src/state/orders.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// "stub" → "Test courier", "pathao", "steadfast", "redx" by name, "" stays empty; any other key with its
// first letter in upper case.
QString courierProviderLabel(const QString &provider, bool bengali);
// "Booked", "Picked up", "In transit", "Delivered", "Returned", "Cancelled", "Failed".
QString shipmentStatusLabel(ShipmentStatus status, bool bengali);
// The shipment with the greatest "created_at", the later in the list of equal ones; none for an empty list.
std::optional<Shipment> latestShipment(const QList<Shipment> &shipments);
// The services a booking may go to: the bookable ones in the server's order, else the test courier alone.
QStringList offeredCouriers(const std::optional<QList<CourierProviderInfo>> &providers);

}  // namespace tavro
