/*
 * Gives screens delivery slot texts and thin calls to the orders client taken from the container.
 * Each call returns none when there is no client, which keeps that case apart from an error the
 * client reports. The two shipment calls also invalidate the order's cached shipments, so these
 * are read again.
 */
#include "tavrolinde_mobile/src/state/orders.h"

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_language.h"

#include <memory>
#include <utility>

namespace tavro {

// A slot outside the three known keys is returned as it came, so it still shows as something.
QString deliverySlotLabel(const QString &slot, bool bengali) {
  if (slot == QLatin1String("today")) return trEnBn(bengali, QStringLiteral("Today"), QStringLiteral("আজ"));
  if (slot == QLatin1String("tomorrow")) return trEnBn(bengali, QStringLiteral("Tomorrow"), QStringLiteral("আগামীকাল"));
  if (slot == QLatin1String("day_after")) return trEnBn(bengali, QStringLiteral("Day after"), QStringLiteral("পরশু"));
  return slot;
}

// Must list the same keys that deliverySlotLabel() translates; a key missing there would show
// untranslated.
const QStringList &deliverySlotKeys() {
  static const QStringList keys{QStringLiteral("today"), QStringLiteral("tomorrow"), QStringLiteral("day_after")};
  return keys;
}


bool canAskOrders(ProviderContainer &container) { return container.read(ordersClientProvider) != nullptr; }

QCoro::Task<std::optional<QList<OrderProductHit>>> searchOrderProducts(ProviderContainer &container, QString text) {
  // The local shared pointer keeps the client alive while the request is suspended, even if the
  // provider drops it. The other calls here do the same.
  const std::shared_ptr<OrdersClient> client = container.read(ordersClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->searchProducts(std::move(text));
}

QCoro::Task<std::optional<OrdersResult<CreateOrderResult>>> createOnlineOrder(ProviderContainer &container, CreateOrderRequest request,
                                                                             IntentKey intent) {
  const std::shared_ptr<OrdersClient> client = container.read(ordersClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->createOrder(std::move(request), std::move(intent));
}

QCoro::Task<std::optional<OrdersResult<OrderStatus>>> moveOrderStatus(ProviderContainer &container, QString orderId,
                                                                     OrderStatus status) {
  const std::shared_ptr<OrdersClient> client = container.read(ordersClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->updateStatus(std::move(orderId), status);
}

// The container is used again after the request, so it must outlive the returned task.
QCoro::Task<std::optional<OrdersResult<Shipment>>> bookCourierShipment(ProviderContainer &container, QString orderId,
                                                                      QString provider) {
  const std::shared_ptr<OrdersClient> client = container.read(ordersClientProvider);
  if (!client) co_return std::nullopt;
  // The order id is passed without a move because the invalidation below still needs it.
  OrdersResult<Shipment> answer = co_await client->bookShipment(orderId, std::move(provider));
  // Without an answer the parcel may have been booked: the shipments are read again either way.
  if (answer.isOk() || answer.error().kind() == OrdersErrorKind::network) container.invalidate(orderShipmentsProvider(orderId));
  co_return answer;
}

QCoro::Task<std::optional<OrdersResult<Shipment>>> refreshCourierShipment(ProviderContainer &container, QString orderId,
                                                                         QString shipmentId) {
  const std::shared_ptr<OrdersClient> client = container.read(ordersClientProvider);
  if (!client) co_return std::nullopt;
  OrdersResult<Shipment> answer = co_await client->refreshShipment(std::move(shipmentId));
  // A refresh that fails, by network error too, keeps the shipments already read, unlike a
  // booking.
  if (answer.isOk()) container.invalidate(orderShipmentsProvider(orderId));
  co_return answer;
}

}  // namespace tavro
