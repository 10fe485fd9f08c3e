// Live-channel tests: a real websocket server on loopback, fake time, a random source the test picks, and
// bearer tokens with the claims the channel reads.
#pragma once

#include "tavrolinde_mobile/src/realtime/realtime_client.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_websocket_server.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro::test::realtime_support {

using namespace std::chrono_literals;

// An unsigned token whose payload carries these claims (the channel reads, it never verifies).
inline QString jwtWith(const Json &claims) {
  const auto part = [](const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  return part(R"({"alg":"none"})") + QLatin1Char('.') + part(dumpJsonBytes(claims)) + QStringLiteral(".sig");
}

inline QString tenantToken(const char *tenant, std::optional<qint64> exp = std::nullopt) {
  Json claims = Json::object({{"sub", "u-1"}, {"virarozi_id", tenant}});
  if (exp) claims["exp"] = *exp;
  return jwtWith(claims);
}

// A frame of one event per (type, tenant, payload).
inline QString frameOf(const Json &events) { return dumpJson(Json::object({{"events", events}})); }

inline Json eventJson(const char *type, const char *tenant, const Json &payload = Json::object()) {
  return Json::object({{"type", type}, {"virarozi_id", tenant}, {"payload", payload}});
}

// What a client reported, in order.
struct ClientRecorder {
  void attach(RealtimeClient &client) {
    QObject::connect(&client, &RealtimeClient::statusChanged, &client,
                     [this](RealtimeStatus status) { statuses.append(status); });
    QObject::connect(&client, &RealtimeClient::eventReceived, &client,
                     [this](const RealtimeEvent &event) { events.append(event); });
  }
  bool waitForStatus(RealtimeStatus status, int count = 1) {
    return processEventsUntil([&] { return statuses.count(status) >= count; });
  }
  bool waitForEvents(int count) {
    return processEventsUntil([&] { return events.size() >= count; });
  }

  QList<RealtimeStatus> statuses;
  QList<RealtimeEvent> events;
};

}  // namespace tavro::test::realtime_support
