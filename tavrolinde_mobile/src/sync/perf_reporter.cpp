/*
 * Measures how long the program took to start and posts that figure at most once per run. The
 * clock starts in markAppStart, the first report attempt freezes the elapsed time, and the first
 * attempt that finds an API client sends it. Attempts come from the controller provider: one from
 * a zero-delay timer, others when the client changes. The progress is kept in one process-wide
 * state, so a rebuilt reporter carries on where the last one stopped. Without markAppStart nothing
 * is captured or sent.
 */
#include "tavrolinde_mobile/src/sync/perf_reporter.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QElapsedTimer>

namespace tavro {

namespace perf_reporter_detail {

// Moves one way: clock started, value captured, reported. Only resetForTesting takes it back.
struct ColdStartState {
  QElapsedTimer sinceStart;  // invalid until markAppStart
  std::optional<qint64> capturedMs;
  bool reported = false;
};

// Shared by the static methods and every reporter instance. The fields have no lock, so all
// callers belong on one thread.
ColdStartState &coldStart() {
  static ColdStartState state;
  return state;
}

constexpr const char *kClientPerfPath = "/api/telemetry/client-perf";

// Holds the reporter for as long as its report runs.
QCoro::Task<void> reportHolding(std::shared_ptr<PerfReporter> reporter) { co_await reporter->reportColdStart(); }

}  // namespace perf_reporter_detail

Json buildColdStartSample(qint64 elapsedMs, const QString &appVersion) {
  Json body = Json::object();
  body["metric"] = "cold_start_ms";
  body["value_ms"] = elapsedMs < 0 ? qint64(0) : elapsedMs;
  body["platform"] = "windows";
  body["app_version"] = utf8FromQString(appVersion);
  body["batch_size_bucket"] = "";
  return body;
}

void PerfReporter::markAppStart() {
  auto &state = perf_reporter_detail::coldStart();
  // A second call keeps the first start time.
  if (!state.sinceStart.isValid()) state.sinceStart.start();
}

std::optional<qint64> PerfReporter::capturedColdStartMs() { return perf_reporter_detail::coldStart().capturedMs; }

bool PerfReporter::wasReported() { return perf_reporter_detail::coldStart().reported; }

void PerfReporter::resetForTesting() { perf_reporter_detail::coldStart() = perf_reporter_detail::ColdStartState{}; }

PerfReporter::PerfReporter(Sources sources) : sources_(std::move(sources)) {}

// Asks the source once and keeps the outcome, also when it fails or is empty: "unknown" then stays
// for this reporter's lifetime.
QCoro::Task<QString> PerfReporter::resolvedAppVersion() {
  if (!appVersion_) {
    QString version;
    try {
      if (sources_.appVersion) version = co_await sources_.appVersion();
    } catch (...) {
      version.clear();
    }
    appVersion_ = version.isEmpty() ? QStringLiteral("unknown") : version;
  }
  // A copy: co_return moves from what it is given, and the version is kept for later samples.
  co_return QString(*appVersion_);
}

QCoro::Task<void> PerfReporter::reportColdStart() {
  auto &state = perf_reporter_detail::coldStart();
  if (state.reported) co_return;
  // Frozen at the first attempt, not at sending: with no client at 900 ms and one arriving at
  // 60000 ms, the sample still says 900.
  if (!state.capturedMs) {
    if (!state.sinceStart.isValid()) co_return;
    state.capturedMs = state.sinceStart.elapsed();
  }
  std::shared_ptr<ApiClient> client;
  try {
    if (sources_.apiClient) client = sources_.apiClient();
  } catch (...) {
    // Leaves before the reported flag is set, so a later attempt can still send.
    co_return;
  }
  if (!client) co_return;  // kept for the first workspace that becomes active

  // Set before anything is awaited: a trigger firing meanwhile must not send a second sample.
  state.reported = true;
  // Copied before the first await, so a reset of the shared state meanwhile cannot empty it.
  const qint64 value = *state.capturedMs;
  try {
    const QString version = co_await resolvedAppVersion();
    const Json body = buildColdStartSample(value, version);
    co_await client->postJson(QString::fromLatin1(perf_reporter_detail::kClientPerfPath), body);
  } catch (...) {
    // Telemetry is best effort: nothing is retried within the run.
  }
}

const Provider<std::shared_ptr<PerfReporter>> perfReporterProvider{
    QStringLiteral("perfReporterProvider"), [](Ref &ref) {
      // Both sources can outlive this provider's run; the flag, cleared on disposal, makes them
      // return nothing instead of using the ref.
      auto alive = std::make_shared<bool>(true);
      ref.onDispose([alive] { *alive = false; });
      PerfReporter::Sources sources;
      sources.apiClient = [ref, alive]() -> std::shared_ptr<ApiClient> {
        if (!*alive || !ref.mounted()) return nullptr;
        return Ref(ref).read(apiClientProvider);
      };
      // A coroutine lambda reads its captures from the closure, which lives in the reporter;
      // reportHolding keeps that alive while this is suspended.
      sources.appVersion = [ref, alive]() -> QCoro::Task<QString> {
        if (!*alive || !ref.mounted()) co_return QString();
        const AppInfo info = co_await Ref(ref).container().future(appInfoProvider);
        co_return info.version;
      };
      return std::make_shared<PerfReporter>(std::move(sources));
    }};

const Provider<std::shared_ptr<PerfReporter>> perfReporterControllerProvider{
    QStringLiteral("perfReporterControllerProvider"), [](Ref &ref) {
      std::shared_ptr<PerfReporter> reporter = ref.watch(perfReporterProvider);
      // Weak, so that neither the timer nor the listener keeps the reporter alive.
      const std::weak_ptr<PerfReporter> weak = reporter;
      auto report = [weak] {
        if (const auto live = weak.lock()) {
          fireAndForget(perf_reporter_detail::reportHolding(live), QStringLiteral("perf.cold_start"));
        }
      };
      // Deferred until this provider has been built. It captures the time even when there is no
      // client yet.
      ref.watch(timerFactoryProvider)->singleShot(std::chrono::milliseconds(0), nullptr, report);
      ref.listen(apiClientProvider,
                 [report](const std::optional<std::shared_ptr<ApiClient>> &, const std::shared_ptr<ApiClient> &next) {
                   if (next) report();
                 });
      return reporter;
    }};

}  // namespace tavro
