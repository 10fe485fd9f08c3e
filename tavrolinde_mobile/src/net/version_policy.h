// Which application versions the server still accepts and which it recommends, compared with the running
// version and fetched again every 6 hours. The update gate shows a blocking screen for mustUpdate, a
// dismissible banner for recommendUpdate and nothing for upToDate. A failed fetch never blocks anybody: it
// counts as up to date.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <memory>
#include <variant>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

namespace tavro {

struct VersionPolicyOk {
  QString minSupportedVersion;  // "min_supported_version"; takes no part in the status
  QString recommendedVersion;   // "recommended_version"
  QString hardBlockBelow;       // "hard_block_below"

  bool operator==(const VersionPolicyOk &) const = default;
};

struct VersionPolicyErr {
  QString message;

  bool operator==(const VersionPolicyErr &) const = default;
};

using VersionPolicyResult = std::variant<VersionPolicyOk, VersionPolicyErr>;

enum class VersionPolicyStatus { upToDate, recommendUpdate, mustUpdate };

struct VersionPolicy {
  QString currentVersion;
  QString recommendedVersion;
  VersionPolicyStatus status = VersionPolicyStatus::upToDate;

  // mustUpdate below the hard block, else recommendUpdate below the recommended version, else upToDate.
  static VersionPolicyStatus statusFor(const QString &currentVersion, const QString &hardBlockBelow,
                                       const QString &recommendedVersion);

  bool operator==(const VersionPolicy &) const = default;
};

// Negative, 0 or positive as `a` is older than, equal to or newer than `b`. Versions are dotted whole
// numbers; a pre-release ("-rc.1") or build part ("+42") is ignored, a piece that is not a number counts
// as 0 and missing pieces count as 0 (1.2 equals 1.2.0).
qint64 compareSemver(const QString &a, const QString &b);

// Reads "/api/version-policy" from the API origin: no token, redirects not followed, 4-second connect, send
// and receive time-outs, every status below 500 read as an answer. Each fetch uses a transport of its own.
class VersionPolicyClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{4000};

  explicit VersionPolicyClient(QString baseUrl, TimerFactory &timers = systemTimerFactory());

  const QString &baseUrl() const { return baseUrl_; }

  // Every failure is a VersionPolicyErr; never throws.
  QCoro::Task<VersionPolicyResult> fetchPolicy() const;

 private:
  QString baseUrl_;
  TimerFactory *timers_;
};

// Keeps the policy fresh: reads it once on creation (so the first fetch starts) and invalidates it every
// 6 hours so that its watchers get a new fetch.
class VersionPolicyController {
 public:
  static constexpr std::chrono::seconds kRefreshInterval{21600};

  VersionPolicyController(Ref ref, TimerFactory &timers);
  ~VersionPolicyController();
  VersionPolicyController(const VersionPolicyController &) = delete;
  VersionPolicyController &operator=(const VersionPolicyController &) = delete;

  void refresh();
  // Stops the periodic refresh; refresh() does nothing afterwards.
  void dispose();
  bool isDisposed() const { return !timer_; }

 private:
  Ref ref_;
  std::unique_ptr<Timer> timer_;
};

// The running application's version; "0.0.0" when the platform cannot tell.
extern const FutureProvider<QString> currentAppVersionProvider;
// The client on the API origin.
extern const Provider<std::shared_ptr<VersionPolicyClient>> versionPolicyClientProvider;
// The policy for the running version; a failed fetch gives upToDate with the current version as the
// recommended one.
extern const FutureProvider<VersionPolicy> versionPolicyProvider;
// The controller; disposing the provider disposes it.
extern const Provider<std::shared_ptr<VersionPolicyController>> versionPolicyControllerProvider;

}  // namespace tavro
