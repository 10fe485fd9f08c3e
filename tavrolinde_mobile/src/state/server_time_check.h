// Whether the device clock agrees with the server's. The point of sale refuses to sell while the clock is
// more than five minutes off (receipts, shifts and expiry checks all lean on it) and offers a re-check.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <variant>

namespace tavro {

// The clocks agree within the tolerance.
struct ServerTimeOk {
  bool operator==(const ServerTimeOk &) const = default;
};

// The clocks are further apart than the tolerance.
struct ServerTimeTooFar {
  // Server time minus device time.
  std::chrono::microseconds difference{0};
  // The device clock is ahead of the server.
  bool deviceAhead() const { return difference.count() < 0; }
  bool operator==(const ServerTimeTooFar &) const = default;
};

// The check could not be made: "no_workspace", "missing_time_field", "unparseable_time_field", or the type
// name of the API client's error ("AuthNetworkError", ...).
struct ServerTimeUnavailable {
  QString reason;
  bool operator==(const ServerTimeUnavailable &) const = default;
};

using ServerTimeDelta = std::variant<ServerTimeOk, ServerTimeTooFar, ServerTimeUnavailable>;

// 300 seconds either way is still fine.
inline constexpr std::chrono::seconds kServerTimeTolerance{300};

// The "time" member of a health answer in UTC epoch milliseconds; none when it is missing, not a text or
// no date-time.
std::optional<qint64> serverTimeMillis(const Json &health);

// Compares the "time" member of a health answer with the midpoint of the two device times that bracket
// the request (microseconds since the epoch), so the round trip does not bias the result.
ServerTimeDelta diffServerTime(const Json &health, qint64 sentAtMicros, qint64 answeredAtMicros);

// GET "/api/health" on the active workspace's client, timed by clockProvider. Never fails: every failure is
// a ServerTimeUnavailable.
QCoro::Task<ServerTimeDelta> checkServerTime(Ref ref);

// Checked at the first read and kept; the clock-error page invalidates it to check again. A workspace
// switch does not repeat the check.
extern const FutureProvider<ServerTimeDelta> serverTimeDeltaProvider;

}  // namespace tavro
