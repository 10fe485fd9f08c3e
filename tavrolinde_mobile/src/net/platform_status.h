// The public status of the platform, read from the machine-readable summary ("/status.json") of the status
// page of the active workspace's business vertical, so that the status banner can say when the service is
// degraded or down. No token goes there, and nothing of the workspace's API is asked.
//
// A page older than 20 minutes says nothing; each origin's answer (a failure too) is kept for 5 minutes.
#pragma once

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

namespace tavro {

struct PlatformStatus {
  QString overall;          // "up", "degraded", "down" or "pending"
  QDateTime lastCheckedAt;  // as the page gives it
  QString origin;           // the status origin it was read from, for opening the page

  bool operator==(const PlatformStatus &) const = default;
};

struct PlatformStatusCacheEntry {
  qint64 fetchStartedMicros = 0;         // when its fetch began, on the client's clock
  std::optional<PlatformStatus> status;  // none: the fetch failed or said nothing, which is kept too
};

// The status origin of each business vertical (settings of the build; "TAVRO_STATUS_ORIGIN" replaces all four,
// see endpoints.h).
struct PlatformStatusOrigins {
  QString pharmacy;
  QString supermarket;
  QString gadget;
  QString motors;

  QString forVertical(BusinessVertical vertical) const;
  static PlatformStatusOrigins defaults();

  bool operator==(const PlatformStatusOrigins &) const = default;
};

// The build's status origin of the vertical.
QString statusOriginForVertical(BusinessVertical vertical);

// The public website origin of each business vertical (for motors, the vehicle marketplace), where its privacy
// policy ("/privacy") and terms of service ("/terms") live: settings of the build, beside the status pages.
PlatformStatusOrigins publicWebsiteOriginDefaults();
QString publicWebsiteOriginForVertical(BusinessVertical vertical);

class PlatformStatusClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{5000};
  static constexpr qint64 kMaxAgeSeconds = 1200;

  explicit PlatformStatusClient(TimerFactory &timers = systemTimerFactory(), Clock &clock = systemClock());

  // GET origin + "/status.json" with 5-second connect, send and receive time-outs. None for any failure:
  // no answer, a status outside 200–299, a body that is not JSON, or a page parse() refuses. Never fails.
  QCoro::Task<std::optional<PlatformStatus>> fetch(QString origin) const;

  // The status of a decoded page: "overall" one of the four words and "lastCheckedAt" an ISO 8601 date-time
  // at most 20 minutes old (a check time in the future passes); none otherwise.
  std::optional<PlatformStatus> parse(const Json &body, const QString &origin) const;

  Clock &clock() const { return *clock_; }

 private:
  TimerFactory *timers_;
  Clock *clock_;
};

// Answers kept per origin for the life of the container.
class PlatformStatusCache {
 public:
  static constexpr qint64 kFreshSeconds = 300;

  std::optional<PlatformStatusCacheEntry> entry(const QString &origin) const;
  void store(const QString &origin, PlatformStatusCacheEntry entry);

 private:
  QHash<QString, PlatformStatusCacheEntry> entries_;
};

// The settings, replaceable in tests.
extern const Provider<PlatformStatusOrigins> platformStatusOriginsProvider;
// The status origin of the active workspace's vertical.
extern const Provider<QString> platformStatusOriginProvider;
extern const Provider<std::shared_ptr<PlatformStatusClient>> platformStatusClientProvider;
extern const Provider<std::shared_ptr<PlatformStatusCache>> platformStatusCacheProvider;
// The public website origins, replaceable in tests.
extern const Provider<PlatformStatusOrigins> publicWebsiteOriginsProvider;
// The current status, or none (also without an active workspace, when nothing is asked). Dropped when
// nobody watches it.
extern const FutureProvider<std::optional<PlatformStatus>> platformStatusProvider;

}  // namespace tavro
