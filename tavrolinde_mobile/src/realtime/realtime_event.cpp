/*
 * Turns the text of the live channel into typed events, and works out the channel's address and
 * reconnect delays. Bad input costs as little as possible: text that is not a JSON object gives no
 * frame, an item without a type or tenant is left out while its neighbours stay, and an unreadable
 * payload field empties only the accessor that reads it. The payload is kept as JSON and read
 * afresh on each accessor call. The delay functions depend on nothing but their arguments, the
 * random source among them.
 */
#include "tavrolinde_mobile/src/realtime/realtime_event.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <utility>

namespace tavro {

namespace realtime_event_detail {

// Read in both directions, by wire name and by type. The count is part of the array's type, so a
// new event needs it raised too.
constexpr std::array<std::pair<RealtimeEventType, const char *>, 10> kWireNames{{
    {RealtimeEventType::saleCreated, "sale.created"},
    {RealtimeEventType::saleUpdated, "sale.updated"},
    {RealtimeEventType::stockChanged, "stock.changed"},
    {RealtimeEventType::orderCreated, "order.created"},
    {RealtimeEventType::orderUpdated, "order.updated"},
    {RealtimeEventType::paymentCleared, "payment.cleared"},
    {RealtimeEventType::paymentFailed, "payment.failed"},
    {RealtimeEventType::stockLow, "stock.low"},
    {RealtimeEventType::productChanged, "product.changed"},
    {RealtimeEventType::userChanged, "user.changed"},
}};

// Blank counts as missing: " p1 " gives "p1", and a text of spaces gives none.
std::optional<QString> payloadId(const Json &payload, std::string_view key) {
  const std::optional<QString> text = readString(payload, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Accepts a number or a text holding one, so 12 and " 12 " read alike. A boolean, null, array or
// object gives none.
std::optional<qint64> payloadInteger(const Json &payload, std::string_view key) {
  const Json *value = findField(payload, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return readInt(*value);
  if (value->is_number_float()) return readWholeNumber(*value);  // NaN and infinities give nothing
  if (value->is_string()) return parseDecimalInteger(trimText(qStringFromUtf8(value->get_ref<const std::string &>())));
  return std::nullopt;
}

}  // namespace realtime_event_detail

RealtimeEventType realtimeEventTypeFromWire(const QString &wire) {
  for (const auto &[type, name] : realtime_event_detail::kWireNames) {
    if (wire == QLatin1String(name)) return type;
  }
  // A name outside the table does not drop the event: it still reaches listeners, typed `unknown`.
  // The match is exact, including case.
  return RealtimeEventType::unknown;
}

QString realtimeEventTypeWireName(RealtimeEventType type) {
  for (const auto &[known, name] : realtime_event_detail::kWireNames) {
    if (known == type) return QString::fromLatin1(name);
  }
  return QStringLiteral("unknown");
}

RealtimeEvent::RealtimeEvent(RealtimeEventType type, QString viraroziId, std::optional<QString> branchId, QString ts,
                             Json payload, std::optional<QString> orderId)
    : type_(type),
      viraroziId_(std::move(viraroziId)),
      branchId_(std::move(branchId)),
      ts_(std::move(ts)),
      payload_(payload.is_object() ? std::move(payload) : Json::object()),
      orderId_(std::move(orderId)) {}

std::optional<RealtimeEvent> RealtimeEvent::fromJson(const Json &object) {
  if (!object.is_object()) return std::nullopt;
  const std::optional<QString> type = readString(object, "type");
  const std::optional<QString> tenant = readString(object, "virarozi_id");
  // Only the type and the tenant are required; without a tenant the client could not tell whose
  // event it is. A missing "ts" becomes an empty text.
  if (!type || type->isEmpty() || !tenant || tenant->isEmpty()) return std::nullopt;
  const Json *payload = asObject(object, "payload");
  return RealtimeEvent(realtimeEventTypeFromWire(*type), *tenant, readString(object, "branch_id"),
                       readString(object, "ts").value_or(QString()), payload ? *payload : Json::object(),
                       readString(object, "order_id"));
}

std::optional<QString> RealtimeEvent::productId() const {
  return realtime_event_detail::payloadId(payload_, "product_id");
}
std::optional<QString> RealtimeEvent::batchId() const { return realtime_event_detail::payloadId(payload_, "batch_id"); }
std::optional<qint64> RealtimeEvent::newQty() const {
  return realtime_event_detail::payloadInteger(payload_, "new_qty");
}
std::optional<QString> RealtimeEvent::saleIdPayload() const {
  return realtime_event_detail::payloadId(payload_, "sale_id");
}
std::optional<QString> RealtimeEvent::orderIdPayload() const {
  // The payload's id wins; the event's own "order_id" is the fallback and is returned untrimmed.
  if (std::optional<QString> id = realtime_event_detail::payloadId(payload_, "order_id")) return id;
  return orderId_;
}
std::optional<qint64> RealtimeEvent::amountMinor() const {
  return realtime_event_detail::payloadInteger(payload_, "amount_minor");
}
std::optional<QString> RealtimeEvent::provider() const {
  return realtime_event_detail::payloadId(payload_, "provider");
}

// A quantity of 0 counts, since a batch can be sold out; -1, a missing quantity or a missing batch
// id does not.
bool RealtimeEvent::hasAuthoritativeBatchStock() const {
  const std::optional<qint64> quantity = newQty();
  return batchId().has_value() && quantity.has_value() && *quantity >= 0;
}

QString RealtimeEvent::toString() const {
  return QStringLiteral("RealtimeEvent(%1, pharmacy=%2, branch=%3)")
      .arg(realtimeEventTypeWireName(type_), viraroziId_, branchId_.value_or(QStringLiteral("null")));
}

std::optional<RealtimeFrame> RealtimeFrame::parse(const QString &text) {
  const std::optional<Json> decoded = parseJson(text);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  RealtimeFrame frame;
  frame.hello = readBool(*decoded, "hello").value_or(false);
  // A missing "events" array still gives a frame, only an empty one, which is how a bare hello
  // gets through.
  if (const Json *events = asArray(*decoded, "events")) {
    for (const Json &item : *events) {
      if (std::optional<RealtimeEvent> event = RealtimeEvent::fromJson(item)) frame.events.append(std::move(*event));
    }
  }
  return frame;
}

QUrl realtimeLiveUri(const QString &apiOrigin) {
  QUrl uri(apiOrigin);
  const QString scheme = uri.scheme().toLower();
  // Only "http" and "ws" stay unencrypted; "https", any other scheme or none becomes "wss". The
  // path of the origin is replaced, not extended.
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
    uri.setScheme(QStringLiteral("ws"));
  } else {
    uri.setScheme(QStringLiteral("wss"));
  }
  uri.setPath(QStringLiteral("/api/live"));
  return uri;
}

std::chrono::milliseconds realtimeBackoffBase(int attempt) {
  // The limit of 30 keeps the shift and the product within qint64 however long the outage lasts.
  // Attempt 0 gives 1,000 ms, attempt 4 gives 16,000, and attempt 5 would give 32,000 but is cut
  // to 30,000.
  const int n = attempt < 0 ? 0 : (attempt >= 30 ? 30 : attempt);
  const qint64 millis = (qint64(1) << n) * 1000;
  return std::chrono::milliseconds(millis > 30000 ? 30000 : millis);
}

// Adds up to half the base: attempt 2 waits 4,000 to 6,000 ms, and a capped attempt 30,000 to
// 45,000. The result is clamped because the source is supplied from outside; an empty one adds
// nothing.
std::chrono::milliseconds realtimeBackoffWithJitter(int attempt, const RealtimeRandom &random) {
  const qint64 base = realtimeBackoffBase(attempt).count();
  qint64 extra = random ? random(base / 2) : 0;
  if (extra < 0) extra = 0;
  if (extra > base / 2) extra = base / 2;
  return std::chrono::milliseconds(base + extra);
}

RealtimeRandom systemRealtimeRandom() {
  return [](qint64 bound) -> qint64 {
    if (bound <= 0) return 0;
    // bounded() leaves out its upper limit, so 1 is added to make `bound` itself reachable.
    return qint64(QRandomGenerator::system()->bounded(quint64(bound) + 1));
  };
}

}  // namespace tavro
