// The cold-start time of this run, from the entry point to the first drawn frame of the root view, sent
// once to the server as a client performance sample.
//
// The measurement is process-wide: the entry point starts it (markAppStart) before anything else, the first
// reportColdStart fixes the value (normally right after the first frame) and the sample goes as soon as a
// workspace's API client exists. A start on the launcher therefore sends the first-frame time after the
// first sign-in, and nothing more however often the workspace changes later.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// The body of the sample: "metric" "cold_start_ms", "value_ms" (0 when negative), "platform" "windows",
// "app_version" and "batch_size_bucket" "".
Json buildColdStartSample(qint64 elapsedMs, const QString &appVersion);

class PerfReporter {
 public:
  // Looked up at the time of use.
  struct Sources {
    // The active workspace's client, or none. May throw; that counts as none.
    std::function<std::shared_ptr<ApiClient>()> apiClient;
    // The package version; empty, or a throw, gives "unknown".
    std::function<QCoro::Task<QString>()> appVersion;
  };

  // Starts the process-wide stopwatch unless it is running already. The entry point calls it first thing.
  static void markAppStart();
  // The cold-start time once captured.
  static std::optional<qint64> capturedColdStartMs();
  // Whether the sample was handed to the sender in this run.
  static bool wasReported();
  // Back to "not started" (tests only: the state is process-wide).
  static void resetForTesting();

  explicit PerfReporter(Sources sources);
  PerfReporter(const PerfReporter &) = delete;
  PerfReporter &operator=(const PerfReporter &) = delete;

  // Captures the time on the first call after the start was marked, and sends it once there is an API
  // client. At most one sample per run; a failed send is not repeated. Never throws.
  QCoro::Task<void> reportColdStart();

 private:
  QCoro::Task<QString> resolvedAppVersion();

  Sources sources_;
  std::optional<QString> appVersion_;
};

// The one reporter, over the active workspace's client and the build's package information.
extern const Provider<std::shared_ptr<PerfReporter>> perfReporterProvider;

// The same reporter, after arranging its triggers: once after the next event-loop turn (the first frame has
// been drawn by then), and whenever the active workspace's API client changes to one that exists. The root
// view watches it while it builds.
extern const Provider<std::shared_ptr<PerfReporter>> perfReporterControllerProvider;

}  // namespace tavro
