// What the live channel carries: the typed events of the server's text frames, and the rules of the
// channel that do not need a socket (the websocket address, the reconnect back-off).
//
// A frame is one JSON object {"hello": bool, "events": [...]}. The server's greeting (hello true) is
// dropped whole; an event without a non-empty text "type" and "virarozi_id" is dropped and the rest of
// its frame kept.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>

namespace tavro {

enum class RealtimeStatus { idle, connecting, reconnecting, connected };

enum class RealtimeEventType {
  saleCreated,
  saleUpdated,
  stockChanged,
  orderCreated,
  orderUpdated,
  paymentCleared,
  paymentFailed,
  stockLow,
  productChanged,
  // A member's account or rights changed ("user_id" in the payload): her devices read her rights again.
  userChanged,
  unknown,
};

// Exact, case-sensitive match on the wire names ("sale.created", ...); any other text is `unknown`.
RealtimeEventType realtimeEventTypeFromWire(const QString &wire);
// "unknown" for `unknown`.
QString realtimeEventTypeWireName(RealtimeEventType type);

class RealtimeEvent {
 public:
  RealtimeEvent(RealtimeEventType type, QString viraroziId, std::optional<QString> branchId = std::nullopt,
                QString ts = {}, Json payload = Json::object(), std::optional<QString> orderId = std::nullopt);

  // None for anything but an object with a non-empty text "type" and "virarozi_id".
  static std::optional<RealtimeEvent> fromJson(const Json &object);

  RealtimeEventType type() const { return type_; }
  const QString &viraroziId() const { return viraroziId_; }
  const std::optional<QString> &branchId() const { return branchId_; }
  const QString &ts() const { return ts_; }
  const Json &payload() const { return payload_; }
  const std::optional<QString> &orderId() const { return orderId_; }

  // Payload readers. An id is a text, trimmed, present only when not empty; an integer is a JSON integer,
  // a finite real cut toward zero, or a text that reads as a decimal integer once trimmed.
  std::optional<QString> productId() const;
  std::optional<QString> batchId() const;
  std::optional<qint64> newQty() const;
  std::optional<QString> saleIdPayload() const;
  // Falls back to the event's own "order_id".
  std::optional<QString> orderIdPayload() const;
  std::optional<qint64> amountMinor() const;
  std::optional<QString> provider() const;
  // A batch id and a quantity of 0 or more: a figure to write as it is.
  bool hasAuthoritativeBatchStock() const;

  // "RealtimeEvent(stock.changed, pharmacy=vz_1, branch=null)"
  QString toString() const;

  bool operator==(const RealtimeEvent &other) const = default;

 private:
  RealtimeEventType type_;
  QString viraroziId_;
  std::optional<QString> branchId_;
  QString ts_;
  Json payload_;
  std::optional<QString> orderId_;
};

struct RealtimeFrame {
  bool hello = false;
  QList<RealtimeEvent> events;

  // None when the text is not JSON or not an object.
  static std::optional<RealtimeFrame> parse(const QString &text);
};

// The one message the client sends, every 25 seconds while connected.
inline constexpr char kRealtimePingText[] = "{\"type\":\"ping\"}";
inline constexpr std::chrono::seconds kRealtimePingInterval{25};

// The API origin with "/api/live" as its path: https becomes wss, http ws, ws and wss stay, anything else
// wss; host, port and query kept.
QUrl realtimeLiveUri(const QString &apiOrigin);

// 2 to the power of the attempt (a negative one counts as 0) in seconds, at most 30 seconds.
std::chrono::milliseconds realtimeBackoffBase(int attempt);
// A random source gives a whole number from 0 to `bound`, both included.
using RealtimeRandom = std::function<qint64(qint64 bound)>;
// The base plus a random extra of 0 to half the base (whole milliseconds).
std::chrono::milliseconds realtimeBackoffWithJitter(int attempt, const RealtimeRandom &random);
// The system's secure random source.
RealtimeRandom systemRealtimeRandom();

}  // namespace tavro
