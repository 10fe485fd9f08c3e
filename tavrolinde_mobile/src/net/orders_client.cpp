/*
 * Builds the requests for orders, product search and courier shipments and reads their answers
 * into the order types. Most calls follow one path: check an id that goes into the URL, await the
 * ApiClient, turn a failure into an OrdersError with fromApiError, then read the data with a
 * fromJson. updateStatus differs, as it sends a raw request and interprets the status and envelope
 * itself, and searchProducts reports no errors. The wire tables are shared by the parsers and by
 * orderStatusWire. The providers at the end hand out the client and turn its error results into
 * exceptions for orderDetailProvider.
 */
#include "tavrolinde_mobile/src/net/orders_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QTimeZone>

#include <array>
#include <utility>

namespace tavro {

namespace orders_client_detail {

// A text field; absent, null and a value of another kind all read as none.
std::optional<QString> orderText(const Json &object, std::string_view key) { return readString(object, key); }

// The fallback replaces a field that is absent, null or not a text. A text that is present but
// empty is kept as it is.
QString orderTextOr(const Json &object, std::string_view key, QString fallback = QString()) {
  return readString(object, key).value_or(std::move(fallback));
}

// An unreadable number becomes 0, so a total of 0 cannot be told from a missing one. Fields where
// that matters use readWholeNumber, which gives none.
qint64 orderInt(const Json &object, std::string_view key) { return toEpochOrZero(object, key); }

// Qt counts in milliseconds, so 86400 seconds becomes 86400000, one day after the epoch. The
// result is in UTC; converting to local time is left to the caller.
QDateTime orderUtc(qint64 seconds) { return QDateTime::fromMSecsSinceEpoch(seconds * 1000, QTimeZone::utc()); }

// The first row is also the fallback of wireEnum, so placed has to stay on top. The table serves
// both directions, reading and sending. A new status needs a row here and a higher array length.
constexpr std::array<std::pair<OrderStatus, const char *>, 7> kOrderStatuses{{
    {OrderStatus::placed, "placed"},
    {OrderStatus::validated, "validated"},
    {OrderStatus::preparing, "preparing"},
    {OrderStatus::outForDelivery, "out_for_delivery"},
    {OrderStatus::delivered, "delivered"},
    {OrderStatus::cancelled, "cancelled"},
    {OrderStatus::refunded, "refunded"},
}};

// With pending first, an unknown payment text is never taken for paid.
constexpr std::array<std::pair<OrderPaymentStatus, const char *>, 4> kPaymentStatuses{{
    {OrderPaymentStatus::pending, "pending"},
    {OrderPaymentStatus::paid, "paid"},
    {OrderPaymentStatus::failed, "failed"},
    {OrderPaymentStatus::refunded, "refunded"},
}};

// created stays first, as the reading of an unknown or missing courier status.
constexpr std::array<std::pair<ShipmentStatus, const char *>, 7> kShipmentStatuses{{
    {ShipmentStatus::created, "created"},
    {ShipmentStatus::pickedUp, "picked_up"},
    {ShipmentStatus::inTransit, "in_transit"},
    {ShipmentStatus::delivered, "delivered"},
    {ShipmentStatus::returned, "returned"},
    {ShipmentStatus::cancelled, "cancelled"},
    {ShipmentStatus::failed, "failed"},
}};

// Looks a wire text up row by row and falls back to the first row. The match is exact: with
// kOrderStatuses "delivered" gives delivered, while "Delivered" gives placed. The table must not
// be empty, because front() is taken without a test.
template <class E, size_t N>
E wireEnum(const std::array<std::pair<E, const char *>, N> &table, const std::optional<QString> &wire) {
  if (wire) {
    for (const auto &[value, name] : table) {
      if (*wire == QLatin1String(name)) return value;
    }
  }
  return table.front().first;
}

// "pack_size": a number cut to an integer, a text trimmed and read as a whole number; none otherwise.
std::optional<qint64> hitPackSize(const Json &object) {
  const Json *value = findField(object, "pack_size");
  if (!value || value->is_null()) return std::nullopt;
  // A number is tried before a text, so 10 and " 10 " both give 10, the second after trimming.
  if (value->is_number()) return readWholeNumber(*value);
  if (const std::optional<QString> raw = readString(*value)) return parseDecimalInteger(trimText(*raw));
  return std::nullopt;
}

// The refusal of a body: {"error": {"code", "message"}} or {"error": code, "message"}.
OrdersError ordersEnvelopeError(const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  // A refusal without a message shows its code instead, so the error has a text to display.
  const QString message = refusal.message.value_or(refusal.code);
  // These two codes mean a lost sign-in whatever the HTTP status was. The unauthorized factory
  // sets its own code, so "session_expired" comes out with the code "unauthenticated".
  if (refusal.code == QLatin1String("unauthenticated") || refusal.code == QLatin1String("session_expired")) {
    return OrdersError::unauthorized(message);
  }
  return OrdersError::request(message, refusal.code);
}

// Covers the case where no usable HTTP answer came back. Each kind becomes a network error,
// including a cancelled request and an answer that was too large; only the message differs. The
// resulting type name, "OrdersNetworkError", is one that isOfflineErrorTypeName counts as offline.
OrdersError ordersTransportFailure(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::timeout: return OrdersError::network(QStringLiteral("Request timed out"));
    case HttpFailureKind::cancelled: return OrdersError::network(QStringLiteral("Request cancelled"));
    case HttpFailureKind::connectionFailed:
    // A reset after sending is reported like a failed connection, so the error does not tell
    // whether the server acted on the request.
    case HttpFailureKind::resetAfterSending:
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::other: break;
  }
  return OrdersError::network(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

// An answer with a status outside 200–299: its body's refusal when it is a JSON object, else by status.
OrdersError ordersErrorStatus(const HttpResponse &response, const std::optional<Json> &body) {
  // The body goes before the status: a 503 whose body is a JSON object becomes a request or
  // unauthorized error, not a server one.
  if (body && body->is_object()) return ordersEnvelopeError(*body);
  const QString statusText = QStringLiteral("HTTP ") + QString::number(response.status);
  // 401 has to be tested before the general range below 500, which would otherwise make it a
  // request error.
  if (response.status == 401) return OrdersError::unauthorized(QStringLiteral("Unauthorized"));
  // Covers everything else below 500, so a 302 or a 404 without a JSON object gives "HTTP 302" or
  // "HTTP 404" with the code "http_error". A 502 with an HTML page goes on to the server error.
  if (response.status < 500) return OrdersError::request(statusText, QStringLiteral("http_error"));
  return OrdersError::server(statusText);
}

// Joins prefix, checked identifier and suffix: "/api/orders/", the segment "A17" and "/status"
// give "/api/orders/A17/status". A rejected identifier comes back as a finished OrdersError, which
// the callers return before sending anything.
Result<QString, OrdersError> ordersPath(const char *prefix, const QString &identifier, const char *what,
                                    const char *suffix = "") {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(identifier, QString::fromLatin1(what));
  if (segment.isErr()) return Err(OrdersError::fromApiError(segment.error()));
  return Ok(QLatin1String(prefix) + segment.value() + QLatin1String(suffix));
}

// Sets the query alone and leaves the other call options at their defaults.
ApiCallOptions ordersQuery(ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  return options;
}

}  // namespace orders_client_detail

using namespace orders_client_detail;

OrderStatus parseOrderStatus(const std::optional<QString> &wire) { return wireEnum(kOrderStatuses, wire); }

QString orderStatusWire(OrderStatus status) {
  for (const auto &[value, name] : kOrderStatuses) {
    if (value == status) return QString::fromLatin1(name);
  }
  // Reached only for a value that has no row in the table.
  return QStringLiteral("placed");
}

OrderPaymentStatus parseOrderPaymentStatus(const std::optional<QString> &wire) {
  return wireEnum(kPaymentStatuses, wire);
}

ShipmentStatus parseShipmentStatus(const std::optional<QString> &wire) { return wireEnum(kShipmentStatuses, wire); }

OrderProductHit OrderProductHit::fromJson(const Json &object) {
  OrderProductHit hit;
  hit.id = orderTextOr(object, "id");
  // The argument of value_or is evaluated either way, so both fields are looked up. With neither
  // present the name is empty.
  hit.name = orderText(object, "name").value_or(orderTextOr(object, "brand_name"));
  hit.genericName = orderText(object, "generic_name");
  hit.sku = orderText(object, "sku");
  hit.variantLabel = trimmedNonBlank(orderText(object, "variant_label"));
  // Prices stay none when unreadable, so an unknown price is not mistaken for a price of 0.
  hit.mrpMinor = readWholeNumber(object, "mrp_minor");
  hit.sellingPriceMinor = readWholeNumber(object, "selling_price_minor");
  // A hit without a mode counts as pooled, which makes isSerialized() false.
  hit.inventoryMode = orderTextOr(object, "inventory_mode", QStringLiteral("pooled"));
  hit.packSize = hitPackSize(object);
  hit.baseUom = orderText(object, "base_uom");
  hit.dosageForm = orderText(object, "dosage_form");
  hit.uomHierarchyJson = orderText(object, "uom_hierarchy_json");
  return hit;
}

QDateTime OrderListItem::placedAtDateTime() const { return orderUtc(placedAt); }

// Does not reject anything, unlike AppNotification::fromJson: a row without an "id" still appears
// in the list, with an empty id and default values.
OrderListItem OrderListItem::fromJson(const Json &object) {
  OrderListItem item;
  item.id = orderTextOr(object, "id");
  item.orderNo = orderTextOr(object, "order_no");
  item.customerPhone = orderText(object, "customer_phone");
  item.totalMinor = orderInt(object, "total_minor");
  item.paymentStatus = parseOrderPaymentStatus(orderText(object, "payment_status"));
  item.orderStatus = parseOrderStatus(orderText(object, "order_status"));
  item.placedAt = orderInt(object, "placed_at");
  return item;
}

OrderItemLine OrderItemLine::fromJson(const Json &object) {
  OrderItemLine line;
  line.id = orderTextOr(object, "id");
  line.name = orderTextOr(object, "name");
  line.sku = orderText(object, "sku");
  line.qty = orderInt(object, "qty");
  line.unitPriceMinor = orderInt(object, "unit_price_minor");
  line.lineTotalMinor = orderInt(object, "line_total_minor");
  return line;
}

OrderEmiPlan OrderEmiPlan::fromJson(const Json &object) {
  OrderEmiPlan plan;
  plan.months = orderInt(object, "months");
  plan.monthlyMinor = orderInt(object, "monthly_minor");
  plan.downPaymentMinor = orderInt(object, "down_payment_minor");
  plan.provider = orderText(object, "provider");
  return plan;
}

QDateTime OrderDetail::placedAtDateTime() const { return orderUtc(placedAt); }

OrderDetail OrderDetail::fromJson(const Json &object) {
  OrderDetail order;
  order.id = orderTextOr(object, "id");
  order.orderNo = orderTextOr(object, "order_no");
  order.customerPhone = orderText(object, "customer_phone");
  order.customerName = orderText(object, "customer_name");
  order.deliveryAddress = orderText(object, "delivery_address");
  order.deliverySlot = orderText(object, "delivery_slot");
  order.subtotalMinor = orderInt(object, "subtotal_minor");
  order.deliveryFeeMinor = orderInt(object, "delivery_fee_minor");
  order.vatMinor = orderInt(object, "vat_minor");
  order.totalMinor = orderInt(object, "total_minor");
  order.paymentMethod = orderTextOr(object, "payment_method");
  order.paymentStatus = parseOrderPaymentStatus(orderText(object, "payment_status"));
  order.paymentTxnRef = orderText(object, "payment_txn_ref");
  order.orderStatus = parseOrderStatus(orderText(object, "order_status"));
  order.placedAt = orderInt(object, "placed_at");
  order.prescriptionId = orderText(object, "prescription_id");
  order.source = orderText(object, "source");
  order.fulfillmentType = orderText(object, "fulfillment_type");
  order.deliveryArea = orderText(object, "delivery_area");
  order.notes = orderText(object, "notes");
  order.items = objectRowsOf<OrderItemLine>(object, "items");
  const Json *emi = findField(object, "emi");
  // An "emi" that is absent, null or not an object leaves the order without a plan. An empty
  // object does create one, with all its amounts 0.
  if (emi && emi->is_object()) order.emi = OrderEmiPlan::fromJson(*emi);
  return order;
}

// Builds the body from the fields as given, apart from trimming the customer's texts. The subtotal
// is not added up from the lines: for 2 pieces at 1500 and 1 at 500 the caller has to set
// subtotalMinor to 3500.
Json CreateOrderRequest::toBody() const {
  Json customer = Json::object();
  customer["name"] = utf8FromQString(trimText(customerName));
  customer["phone"] = utf8FromQString(trimText(customerPhone));
  customer["address"] = utf8FromQString(trimText(customerAddress));
  Json items = Json::array();
  // With no lines "items" is still sent, as an empty list.
  for (const CreateOrderLine &line : lines) {
    Json item = Json::object();
    item["product_id"] = utf8FromQString(line.productId);
    item["qty"] = line.quantity;
    item["price_paisa"] = line.unitPriceMinor;
    items.push_back(std::move(item));
  }
  Json body = Json::object();
  body["customer"] = std::move(customer);
  body["items"] = std::move(items);
  body["fulfillment"] = utf8FromQString(fulfillment);
  if (deliverySlot && !deliverySlot->isEmpty()) body["delivery_slot"] = utf8FromQString(*deliverySlot);
  body["payment_method"] = utf8FromQString(paymentMethod);
  body["subtotal_paisa"] = subtotalMinor;
  if (!prescriptionId.isEmpty()) body["prescription_id"] = utf8FromQString(prescriptionId);
  return body;
}

CourierProviderInfo CourierProviderInfo::fromJson(const Json &object) {
  CourierProviderInfo info;
  info.provider = orderTextOr(object, "provider");
  info.enabled = readBool(object, "enabled").value_or(false);
  return info;
}

Shipment Shipment::fromJson(const Json &object) {
  Shipment shipment;
  shipment.id = orderTextOr(object, "id");
  shipment.provider = orderTextOr(object, "provider");
  shipment.trackingCode = orderText(object, "tracking_code");
  shipment.status = parseShipmentStatus(orderText(object, "status"));
  shipment.codAmountMinor = orderInt(object, "cod_amount_minor");
  // A fee of 0 (or an unreadable one) is no fee.
  if (const qint64 fee = orderInt(object, "fee_minor"); fee > 0) shipment.feeMinor = fee;
  shipment.createdAt = orderInt(object, "created_at");
  return shipment;
}

OrdersError OrdersError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    // Only a validation error keeps the server's code, with "unknown" when there is none. The
    // other factories set a fixed code of their own.
    case AuthApiErrorKind::validation: return request(error.message(), error.code().value_or(QStringLiteral("unknown")));
    case AuthApiErrorKind::server: return server(error.message());
    case AuthApiErrorKind::unauthorized: return unauthorized(error.message());
    // Time-out, lost network and cancel fall together here, so a caller can tell them apart by the
    // message alone.
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: return network(error.message());
  }
  return network(error.message());
}

// These names are also data: isOfflineErrorTypeName searches them for words, and of these only
// "OrdersNetworkError" matches. Renaming one can change which failures count as offline.
QString OrdersError::typeName() const {
  switch (kind_) {
    case OrdersErrorKind::request: return QStringLiteral("OrdersRequestError");
    case OrdersErrorKind::server: return QStringLiteral("OrdersServerError");
    case OrdersErrorKind::unauthorized: return QStringLiteral("OrdersUnauthorizedError");
    case OrdersErrorKind::network: return QStringLiteral("OrdersNetworkError");
  }
  return QStringLiteral("OrdersError");
}

OrdersPage OrdersClient::parsePage(const Json &data, qint64 requestedPage) {
  OrdersPage page;
  page.items = objectRowsOf<OrderListItem>(data, "items");
  // The page that was asked for stands in when the answer does not name its own.
  page.page = readWholeNumber(data, "page").value_or(requestedPage);
  // Without a "has_more" flag a full page is taken to mean that more follow, so a last page that
  // is exactly full also reads as having more. The count is taken after objectRowsOf has skipped
  // the elements that are not objects.
  page.hasMore = readBool(data, "has_more").value_or(page.items.size() == kPageSize);
  return page;
}

QCoro::Task<OrdersResult<OrdersPage>> OrdersClient::listOrders(qint64 page, std::optional<OrderStatus> status) {
  ApiQuery query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(kPageSize)}};
  // Without a status no filter is sent at all.
  if (status) query.append({QStringLiteral("status"), orderStatusWire(*status)});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/orders"), ordersQuery(std::move(query)));
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(parsePage(answer.value(), page));
}

QCoro::Task<OrdersResult<OrderDetail>> OrdersClient::fetchOrder(QString orderId) {
  const Result<QString, OrdersError> path = ordersPath("/api/orders/", orderId, "order id");
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(OrderDetail::fromJson(answer.value()));
}

// Works on the raw HTTP answer, so the checks run here in order: transport failure, status outside
// 200–299, a body that is not an object, an "ok" of false, and only then the data. The value
// returned is read from the server's answer, not copied from the status that was asked for.
QCoro::Task<OrdersResult<OrderStatus>> OrdersClient::updateStatus(QString orderId, OrderStatus status) {
  const Result<QString, OrdersError> path = ordersPath("/api/orders/", orderId, "order id", "/status");
  if (path.isErr()) co_return Err(path.error());
  Json body = Json::object();
  body["status"] = utf8FromQString(orderStatusWire(status));
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = path.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  // Sent once and read here: a status change is not repeated behind the caller's back.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  // A failure here does not prove that the change was not made, since the answer may have been
  // lost after the server handled it.
  if (result.isErr()) co_return Err(ordersTransportFailure(result.error()));
  const HttpResponse &response = result.value();
  // Decoded before the status is looked at, because ordersErrorStatus needs the body to find the
  // refusal's code and message.
  const std::optional<Json> answer = decodeResponseJson(response);
  if (response.status < 200 || response.status > 299) co_return Err(ordersErrorStatus(response, answer));
  if (!answer || !answer->is_object()) co_return Err(OrdersError::server(QStringLiteral("Response was not JSON")));
  const Json *ok = findField(*answer, "ok");
  // A refusal can also arrive with a success status. Only a boolean false counts; an "ok" that is
  // missing or of another type lets the answer through. The type test has to come before
  // get<bool>.
  if (ok && ok->is_boolean() && !ok->get<bool>()) co_return Err(ordersEnvelopeError(*answer));
  const Json *data = findField(*answer, "data");
  // Accepts the status inside a "data" object or at the top level: {"data": {"order_status":
  // "preparing"}} and {"order_status": "preparing"} read alike.
  const Json &holder = (data && data->is_object()) ? *data : *answer;
  co_return Ok(parseOrderStatus(orderText(holder, "order_status")));
}

// A caller that may repeat the same order should pass the same intent each time; without one, each
// call makes a new key. The request is taken by value, so it lives in the coroutine for as long as
// the call runs.
QCoro::Task<OrdersResult<CreateOrderResult>> OrdersClient::createOrder(CreateOrderRequest request, std::optional<IntentKey> intent) {
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/orders"), request.toBody(),
                                                      intent.value_or(IntentKey::fresh()), oneAttempt());
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  // An accepted order whose answer names no id is still a success, so callers must be ready for an
  // empty orderId.
  co_return Ok(CreateOrderResult{orderTextOr(answer.value(), "order_id")});
}

// Returns a plain list, so a failed search looks the same as one that found nothing.
QCoro::Task<QList<OrderProductHit>> OrdersClient::searchProducts(QString query) {
  const QString trimmed = trimText(query);
  // A blank query ends here without a request.
  if (trimmed.isEmpty()) co_return QList<OrderProductHit>();
  ApiQuery parameters{{QStringLiteral("q"), trimmed},
                      {QStringLiteral("in_stock"), QStringLiteral("true")},
                      {QStringLiteral("limit"), QStringLiteral("10")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/products"), ordersQuery(std::move(parameters)));
  if (answer.isErr()) co_return QList<OrderProductHit>();
  co_return objectRowsOf<OrderProductHit>(answer.value(), "items");
}

QCoro::Task<OrdersResult<QList<CourierProviderInfo>>> OrdersClient::listCourierProviders() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/courier/providers"));
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(objectRowsOf<CourierProviderInfo>(answer.value(), "providers"));
}

// The order id travels in the body, not in the path, so it does not pass through ordersPath. The
// provider is in the body but not in the intent: booking order "A17" with two different providers
// uses the same intent.
QCoro::Task<OrdersResult<Shipment>> OrdersClient::bookShipment(QString orderId, QString provider) {
  Json body = Json::object();
  body["order_id"] = utf8FromQString(orderId);
  body["provider"] = utf8FromQString(provider);
  // One parcel an order: the key is kept by the order, so a booking pressed again after its answer was lost
  // (with the same service or another) is answered with the parcel the first press booked.
  const QByteArray intent = QByteArrayLiteral("courier shipment\n") + orderId.toUtf8();
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/courier/shipments"), std::move(body), {}, intent);
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(Shipment::fromJson(answer.value()));
}

QCoro::Task<OrdersResult<Shipment>> OrdersClient::refreshShipment(QString shipmentId) {
  const Result<QString, OrdersError> path = ordersPath("/api/courier/shipments/", shipmentId, "shipment id", "/refresh");
  if (path.isErr()) co_return Err(path.error());
  // A POST without a body and, unlike the bookings, without an intent. The answer is read as a
  // complete shipment, so the result replaces the old value as a whole.
  const ApiResult answer = co_await api_->postJson(path.value());
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(Shipment::fromJson(answer.value()));
}

QCoro::Task<OrdersResult<QList<Shipment>>> OrdersClient::listShipments(QString orderId) {
  // The id is a query value here, so it needs no segment check.
  ApiCallOptions options = ordersQuery({{QStringLiteral("order_id"), orderId}});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/courier/shipments"), std::move(options));
  if (answer.isErr()) co_return Err(OrdersError::fromApiError(answer.error()));
  co_return Ok(objectRowsOf<Shipment>(answer.value(), "items"));
}

const Provider<std::shared_ptr<OrdersClient>> ordersClientProvider{
    QStringLiteral("ordersClientProvider"), [](Ref &ref) -> std::shared_ptr<OrdersClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // No ApiClient gives a null client; orderDetailProvider below tests for it.
      if (!api) return nullptr;
      return std::make_shared<OrdersClient>(std::move(api));
    }};

// The task yields a bare OrderDetail, so failures leave as an OrdersFailure that carries the
// OrdersError. The ref and the id are taken by value because the coroutine still needs its
// parameters after the lambda call has returned to its caller.
const FutureProviderFamily<OrderDetail, QString> orderDetailProvider{
    QStringLiteral("orderDetailProvider"),
    [](Ref ref, QString orderId) -> QCoro::Task<OrderDetail> {
      const std::shared_ptr<OrdersClient> client = ref.watch(ordersClientProvider);
      // A missing client is reported as unauthorized, the same kind as an expired sign-in, and no
      // request is made.
      if (!client) throw OrdersFailure(OrdersError::noWorkspace());
      OrdersResult<OrderDetail> order = co_await client->fetchOrder(std::move(orderId));
      if (order.isErr()) throw OrdersFailure(order.error());
      co_return order.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
