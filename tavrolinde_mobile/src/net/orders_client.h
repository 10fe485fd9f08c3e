// Online orders on the server: orders placed on the shop's website or app and orders staff create (one
// from a validated prescription, say). OrdersClient pages the order list with an optional status filter,
// loads one order with its lines and instalment plan, moves an order to another status, creates an order,
// searches sellable products for its lines, and books and follows the order's shipments with a courier.
//
// Every operation but the product search ends in Ok or Err with an OrdersError and never throws; the
// search gives an empty list for any failure. The answers are read leniently: a field of the wrong JSON
// type reads as absent and takes its default, integers are JSON numbers cut toward zero or texts holding a
// whole decimal number (toEpochOrZero), lists keep their object elements only. An order id, shipment id
// or provider name in a path is one encoded segment; "", "." and ".." are refused without a request.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// --- Client ----------------------------------------------------------------------------------------------

class OrdersClient {
 public:
  static constexpr int kPageSize = 20;

  explicit OrdersClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/orders" with "page", "limit" 20 and "status" only for a filter.
  QCoro::Task<OrdersResult<OrdersPage>> listOrders(qint64 page, std::optional<OrderStatus> status = std::nullopt);
  // GET "/api/orders/<id>".
  QCoro::Task<OrdersResult<OrderDetail>> fetchOrder(QString orderId);
  // PATCH "/api/orders/<id>/status" {"status"}, sent once and read here: the status the server now holds.
  QCoro::Task<OrdersResult<OrderStatus>> updateStatus(QString orderId, OrderStatus status);
  // POST "/api/orders".
  // Sent once under `intent`, which the sheet keeps across its presses (none: a key of this call alone).
  QCoro::Task<OrdersResult<CreateOrderResult>> createOrder(CreateOrderRequest request, std::optional<IntentKey> intent = std::nullopt);
  // GET "/api/products" with "q" (trimmed), "in_stock" "true" and "limit" 10. Empty for a blank query
  // (nothing is sent) and for any failure.
  QCoro::Task<QList<OrderProductHit>> searchProducts(QString query);

  // GET "/api/courier/providers".
  QCoro::Task<OrdersResult<QList<CourierProviderInfo>>> listCourierProviders();
  // POST "/api/courier/shipments" {"order_id", "provider"}.
  QCoro::Task<OrdersResult<Shipment>> bookShipment(QString orderId, QString provider);
  // POST "/api/courier/shipments/<id>/refresh" without a body.
  QCoro::Task<OrdersResult<Shipment>> refreshShipment(QString shipmentId);
  // GET "/api/courier/shipments" with "order_id".
  QCoro::Task<OrdersResult<QList<Shipment>>> listShipments(QString orderId);

  // The page of a list answer: "page" (else the requested one) and "has_more" (else whether it is full).
  static OrdersPage parsePage(const Json &data, qint64 requestedPage);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client; rebuilt when the workspace changes.
extern const Provider<std::shared_ptr<OrdersClient>> ordersClientProvider;
// One order by id while watched; fails with an OrdersFailure ("No active workspace" without a client).
extern const FutureProviderFamily<OrderDetail, QString> orderDetailProvider;

}  // namespace tavro
