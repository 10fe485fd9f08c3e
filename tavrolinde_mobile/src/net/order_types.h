// The values of online orders as the orders client reads and sends them: a product search hit, an order in
// the list and in detail with its lines and instalment plan, a new order's request and answer, the couriers
// and shipments, and the client's closed error family.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

// --- Product search hit ----------------------------------------------------------------------------------

// A sellable product found by a search: the order product search and the invoice-scan product look-ups.
struct OrderProductHit {
  QString id;
  QString name;  // "name", else "brand_name" when "name" is absent, null or not a text
  std::optional<QString> genericName;
  std::optional<QString> sku;
  std::optional<QString> variantLabel;  // trimmed; none when blank
  std::optional<qint64> mrpMinor;       // a JSON number cut to an integer
  std::optional<qint64> sellingPriceMinor;
  QString inventoryMode = QStringLiteral("pooled");
  std::optional<qint64> packSize;  // a number cut to an integer, or a text holding a whole number
  std::optional<QString> baseUom;
  std::optional<QString> dosageForm;
  std::optional<QString> uomHierarchyJson;  // the unit hierarchy as its JSON text

  bool isSerialized() const { return inventoryMode == QLatin1String("serialized"); }

  static OrderProductHit fromJson(const Json &object);
  bool operator==(const OrderProductHit &) const = default;
};

// --- Orders ----------------------------------------------------------------------------------------------

enum class OrderStatus { placed, validated, preparing, outForDelivery, delivered, cancelled, refunded };

// Any other text, or none, is placed.
OrderStatus parseOrderStatus(const std::optional<QString> &wire);
// "placed", "validated", "preparing", "out_for_delivery", "delivered", "cancelled", "refunded".
QString orderStatusWire(OrderStatus status);

enum class OrderPaymentStatus { pending, paid, failed, refunded };

// Any other text, or none, is pending.
OrderPaymentStatus parseOrderPaymentStatus(const std::optional<QString> &wire);

struct OrderListItem {
  QString id;
  QString orderNo;
  std::optional<QString> customerPhone;
  qint64 totalMinor = 0;
  OrderPaymentStatus paymentStatus = OrderPaymentStatus::pending;
  OrderStatus orderStatus = OrderStatus::placed;
  qint64 placedAt = 0;  // epoch seconds

  QDateTime placedAtDateTime() const;
  static OrderListItem fromJson(const Json &object);
  bool operator==(const OrderListItem &) const = default;
};

struct OrdersPage {
  QList<OrderListItem> items;  // in the answer's order
  qint64 page = 1;
  bool hasMore = false;
  bool operator==(const OrdersPage &) const = default;
};

struct OrderItemLine {
  QString id;
  QString name;
  std::optional<QString> sku;
  qint64 qty = 0;
  qint64 unitPriceMinor = 0;
  qint64 lineTotalMinor = 0;

  static OrderItemLine fromJson(const Json &object);
  bool operator==(const OrderItemLine &) const = default;
};

// The instalment plan of an order.
struct OrderEmiPlan {
  qint64 months = 0;
  qint64 monthlyMinor = 0;
  qint64 downPaymentMinor = 0;
  std::optional<QString> provider;

  static OrderEmiPlan fromJson(const Json &object);
  bool operator==(const OrderEmiPlan &) const = default;
};

struct OrderDetail {
  QString id;
  QString orderNo;
  std::optional<QString> customerPhone;
  std::optional<QString> customerName;
  std::optional<QString> deliveryAddress;
  std::optional<QString> deliverySlot;
  qint64 subtotalMinor = 0;
  qint64 deliveryFeeMinor = 0;
  qint64 vatMinor = 0;
  qint64 totalMinor = 0;
  QString paymentMethod;
  OrderPaymentStatus paymentStatus = OrderPaymentStatus::pending;
  std::optional<QString> paymentTxnRef;
  OrderStatus orderStatus = OrderStatus::placed;
  qint64 placedAt = 0;
  std::optional<QString> prescriptionId;
  std::optional<QString> source;  // "storefront", "pos" or "app"
  std::optional<QString> fulfillmentType;
  std::optional<QString> deliveryArea;
  std::optional<QString> notes;
  QList<OrderItemLine> items;
  std::optional<OrderEmiPlan> emi;

  QDateTime placedAtDateTime() const;
  static OrderDetail fromJson(const Json &object);
  bool operator==(const OrderDetail &) const = default;
};

struct CreateOrderLine {
  QString productId;
  qint64 quantity = 0;
  qint64 unitPriceMinor = 0;
  bool operator==(const CreateOrderLine &) const = default;
};

// What a new order is made of. The names, phone and address are sent trimmed; the slot and the
// prescription id only when not empty.
struct CreateOrderRequest {
  QString customerName;
  QString customerPhone;
  QString customerAddress;
  QList<CreateOrderLine> lines;
  QString fulfillment;                 // "delivery" or "pickup"
  std::optional<QString> deliverySlot;  // "today", "tomorrow" or "day_after", for delivery
  QString paymentMethod;               // "cod", "bkash" or "nagad"
  QString prescriptionId;              // empty for none
  qint64 subtotalMinor = 0;

  // {"customer", "items", "fulfillment", "delivery_slot"?, "payment_method", "subtotal_paisa",
  // "prescription_id"?} in this order.
  Json toBody() const;
};

struct CreateOrderResult {
  QString orderId;  // empty when the answer has no "order_id"
  bool operator==(const CreateOrderResult &) const = default;
};

// --- Shipments -------------------------------------------------------------------------------------------

// One courier's availability for booking.
struct CourierProviderInfo {
  QString provider;
  bool enabled = false;  // only a JSON true

  // "stub" always; any other provider when enabled.
  bool bookable() const { return provider == QLatin1String("stub") || enabled; }
  static CourierProviderInfo fromJson(const Json &object);
  bool operator==(const CourierProviderInfo &) const = default;
};

enum class ShipmentStatus { created, pickedUp, inTransit, delivered, returned, cancelled, failed };

// Any other text, or none, is created.
ShipmentStatus parseShipmentStatus(const std::optional<QString> &wire);

// One booking with a courier.
struct Shipment {
  QString id;
  QString provider;
  std::optional<QString> trackingCode;
  ShipmentStatus status = ShipmentStatus::created;
  qint64 codAmountMinor = 0;         // cash to collect on delivery
  std::optional<qint64> feeMinor;    // none for 0 or less: no fee
  qint64 createdAt = 0;

  static Shipment fromJson(const Json &object);
  bool operator==(const Shipment &) const = default;
};

// --- Errors ----------------------------------------------------------------------------------------------

enum class OrdersErrorKind { request, server, unauthorized, network };

class OrdersError {
 public:
  // A refusal: the server's code ("unknown" when it names none), or "http_error".
  static OrdersError request(QString message, QString code) {
    return OrdersError(OrdersErrorKind::request, std::move(message), std::move(code));
  }
  static OrdersError server(QString message) {
    return OrdersError(OrdersErrorKind::server, std::move(message), QStringLiteral("server_error"));
  }
  static OrdersError unauthorized(QString message) {
    return OrdersError(OrdersErrorKind::unauthorized, std::move(message), QStringLiteral("unauthenticated"));
  }
  static OrdersError network(QString message) {
    return OrdersError(OrdersErrorKind::network, std::move(message), QStringLiteral("network"));
  }
  // "No active workspace", as an expired sign-in.
  static OrdersError noWorkspace() { return unauthorized(QStringLiteral("No active workspace")); }

  static OrdersError fromApiError(const AuthApiError &error);

  OrdersErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  const QString &code() const { return code_; }
  // "OrdersRequestError", "OrdersServerError", "OrdersUnauthorizedError", "OrdersNetworkError".
  QString typeName() const;
  bool operator==(const OrdersError &) const = default;

 private:
  OrdersError(OrdersErrorKind kind, QString message, QString code)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  OrdersErrorKind kind_;
  QString message_;
  QString code_;
};

template <class T>
using OrdersResult = Result<T, OrdersError>;

// The error with which the order providers fail.
class OrdersFailure : public std::runtime_error {
 public:
  explicit OrdersFailure(OrdersError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const OrdersError &error() const { return error_; }

 private:
  OrdersError error_;
};

}  // namespace tavro
