/*
 * Delivers crash reports to the server, normally from the local crash log and, when that log
 * cannot be written, straight from memory. Startup, a repeating timer, newly recorded crashes and
 * a crash log that becomes available all lead to drainOnce, which lets one drain run at a time. A
 * drain gathers credentials, sends rows in batches and marks only what the server confirms, so a
 * failed send leaves its rows unmarked for a later drain. Timers and hooks hold weak pointers,
 * while a running coroutine holds a shared one and keeps the uploader alive until it ends. The
 * controller does nothing by itself until start(), and dispose() undoes what start() set up.
 */
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <unordered_set>

namespace tavro {

namespace crash_report_uploader_detail {

constexpr const char *kCrashReportsPath = "/api/crash-reports";
// The text limits count UTF-16 units, not bytes. A Bengali letter is one unit but three bytes in
// UTF-8, so a message of 4000 units can take 12000 bytes.
constexpr qsizetype kMessageLimit = 4000;
constexpr qsizetype kStackLimit = 30000;
constexpr qsizetype kLibraryLimit = 200;
constexpr qsizetype kVersionLimit = 32;
constexpr qsizetype kOsVersionLimit = 64;
constexpr qsizetype kRouteLimit = 200;
constexpr qsizetype kBreadcrumbLimit = 200;
constexpr qsizetype kMaxBreadcrumbs = 30;

// The cut is made before the conversion to UTF-8, because the limits are in UTF-16 units.
std::string cutText(const QString &text, qsizetype limit) {
  return utf8FromQString(cutToUtf16Length(text, limit));
}

// The stored breadcrumbs of a row: its JSON text when it has one, else what the store decoded.
QStringList breadcrumbsOf(const UnsentCrashRow &row) {
  // Non-empty JSON text settles the source: if it does not parse or is not an array, the result is
  // empty and the decoded list is not consulted.
  if (row.breadcrumbsJson && !row.breadcrumbsJson->isEmpty()) {
    QStringList out;
    if (const std::optional<Json> parsed = parseJson(*row.breadcrumbsJson); parsed && parsed->is_array()) {
      for (const Json &entry : *parsed) {
        // An entry that cannot be read as a string is skipped, and the others keep their order.
        if (const std::optional<QString> text = readString(entry)) out.append(*text);
      }
    }
    return out;
  }
  return row.breadcrumbs;
}

// Holds the uploader for as long as a drain started from a timer or a hook runs.
QCoro::Task<void> drainHolding(std::shared_ptr<CrashReportUploader> uploader) { co_await uploader->drainOnce(); }

// The texts are taken by value so that the coroutine frame owns them; references to the caller's
// strings could dangle after the first suspension.
QCoro::Task<void> directSendHolding(std::shared_ptr<CrashReportUploader> uploader, QString message,
                                    std::optional<QString> route, QString stackTrace) {
  co_await uploader->directSend(std::move(message), std::move(route), std::move(stackTrace));
}

}  // namespace crash_report_uploader_detail

// Fields the report needs get a placeholder when the row has nothing, while optional ones are left
// out of the JSON altogether.
Json buildCrashReport(const UnsentCrashRow &row) {
  using namespace crash_report_uploader_detail;
  Json report = Json::object();
  // The server's answer names reports by this id, and drainBatches uses it to find the rows to
  // mark.
  report["local_id"] = row.id;
  report["ts"] = utf8FromQString(row.ts);
  report["source"] = utf8FromQString(row.source);
  // Any value other than exactly "nonfatal" is sent as "fatal", so an unknown severity is not
  // played down.
  report["severity"] = row.severity == QLatin1String("nonfatal") ? "nonfatal" : "fatal";
  report["message"] = cutText(row.message.isEmpty() ? QStringLiteral("(empty)") : row.message, kMessageLimit);
  report["stacktrace"] = cutText(row.stacktrace, kStackLimit);
  if (row.library) report["library"] = cutText(*row.library, kLibraryLimit);
  report["app_version"] = cutText(row.appVersion.isEmpty() ? QStringLiteral("unknown") : row.appVersion, kVersionLimit);
  report["platform"] = utf8FromQString(row.platform);
  if (row.osVersion && !row.osVersion->isEmpty()) report["os_version"] = cutText(*row.osVersion, kOsVersionLimit);
  if (row.route && !row.route->isEmpty()) report["route"] = cutText(*row.route, kRouteLimit);
  const QStringList breadcrumbs = breadcrumbsOf(row);
  if (!breadcrumbs.isEmpty()) {
    Json list = Json::array();
    // Keeps the first 30 in stored order; with 45 breadcrumbs, the last 15 are not sent.
    for (qsizetype index = 0; index < std::min(breadcrumbs.size(), kMaxBreadcrumbs); ++index) {
      list.push_back(cutText(breadcrumbs.at(index), kBreadcrumbLimit));
    }
    report["breadcrumbs"] = std::move(list);
  }
  return report;
}

// Builds a report for a crash that has no stored row, so time, platform and OS version are passed
// in by the caller.
Json buildDirectCrashReport(const QString &message, const std::optional<QString> &route, const QString &stackTrace,
                            qint64 nowMillis, const QString &nowIso, const QString &platform,
                            const std::optional<QString> &osVersion) {
  using namespace crash_report_uploader_detail;
  Json report = Json::object();
  // There is no row id to use, so the current time in milliseconds takes its place.
  report["local_id"] = nowMillis;
  report["ts"] = utf8FromQString(nowIso);
  report["source"] = "manual";
  report["severity"] = "fatal";
  // The limit covers the message and the added marker together, since the cut comes after they are
  // joined.
  report["message"] = cutText((message.isEmpty() ? QStringLiteral("(empty)") : message) +
                                  QStringLiteral("\n[local crash log unavailable]"),
                              kMessageLimit);
  report["stacktrace"] = cutText(stackTrace, kStackLimit);
  if (route && !route->isEmpty()) report["route"] = cutText(*route, kRouteLimit);
  report["app_version"] = "unknown";
  report["platform"] = utf8FromQString(platform);
  if (osVersion && !osVersion->isEmpty()) report["os_version"] = cutText(*osVersion, kOsVersionLimit);
  return report;
}

// Duplicates count as confirmed because the server already has them, so sending them again would
// gain nothing. Accepted [3, 4] and duplicates [4, 7] give [3, 4, 7]: order is kept and each id
// appears once. A missing list is skipped.
std::vector<qint64> confirmedCrashIds(const Json &data) {
  std::vector<qint64> ids;
  std::unordered_set<qint64> seen;
  for (const char *key : {"accepted", "duplicates"}) {
    const Json *list = asArray(data, key);
    if (!list) continue;
    for (const Json &element : *list) {
      const std::optional<qint64> id = readWholeNumber(element);
      if (id && seen.insert(*id).second) ids.push_back(*id);
    }
  }
  return ids;
}

CrashReportUploader::CrashReportUploader(Sources sources, TimerFactory &timers, const Clock &clock)
    : sources_(std::move(sources)), timers_(timers), clock_(clock) {}

CrashReportUploader::~CrashReportUploader() = default;

// Gathers client, token and device id in that order and stops at the first one missing. Errors are
// turned into "missing", so callers have one empty result to handle. The device id is not
// requested while nobody is signed in.
QCoro::Task<std::optional<CrashReportUploader::Credentials>> CrashReportUploader::credentials() {
  Credentials out;
  try {
    if (sources_.apiClient) out.client = sources_.apiClient();
  } catch (...) {
    out.client.reset();
  }
  if (!out.client) co_return std::nullopt;

  std::optional<QString> token;
  try {
    token = co_await out.client->readJwt();
  } catch (...) {
    token.reset();
  }
  if (!token || token->isEmpty()) co_return std::nullopt;  // not signed in

  try {
    if (sources_.deviceId) out.deviceId = co_await sources_.deviceId();
  } catch (...) {
    out.deviceId.clear();
  }
  // Covers a source that is not set, one that threw, and the empty id given once the provider is
  // disposed.
  if (out.deviceId.isEmpty()) co_return std::nullopt;
  co_return out;
}

// Returns how many rows were confirmed and marked. A 0 can also mean that nothing was tried: test
// environment, drain already running, no crash log, or not signed in.
QCoro::Task<int> CrashReportUploader::drainOnce() {
  // Keeps the object alive across the awaits. It is declared before the guard and so destroyed
  // after it, which means busy_ still exists when the guard lets go.
  const std::shared_ptr<CrashReportUploader> keepAlive = shared_from_this();
  if (inTelemetryTestEnvironment()) co_return 0;
  // A second caller gets 0 at once instead of waiting. The guard lives until drainBatches has
  // finished, so two drains cannot send the same rows side by side.
  std::optional<InFlightGuard> guard = InFlightGuard::tryAcquire(busy_);
  if (!guard) co_return 0;

  std::shared_ptr<CrashLogRepository> repository;
  try {
    if (sources_.repository) repository = sources_.repository();
  } catch (...) {
    repository.reset();
  }
  if (!repository) co_return 0;
  std::optional<Credentials> found = co_await credentials();
  if (!found) co_return 0;
  co_return co_await drainBatches(std::move(repository), std::move(*found));
}

// Reads, sends and marks one batch at a time. With batch size B and 2B + 3 waiting rows, all
// confirmed, it makes three requests, and the short third batch ends the loop.
QCoro::Task<int> CrashReportUploader::drainBatches(std::shared_ptr<CrashLogRepository> repository,
                                                   Credentials credentials) {
  int total = 0;
  for (;;) {
    std::vector<UnsentCrashRow> rows;
    try {
      // Uses the slug of the very client that sends the batch, so rows are selected for the
      // workspace they are sent to.
      rows = repository->unsent(kBatchSize, credentials.client->slug());
    } catch (...) {
      break;
    }
    if (rows.empty()) break;

    Json reports = Json::array();
    // Remembers what went out, so that the confirmed ids can be checked against it below.
    std::unordered_set<qint64> sentIds;
    for (const UnsentCrashRow &row : rows) {
      reports.push_back(buildCrashReport(row));
      sentIds.insert(row.id);
    }
    Json body = Json::object();
    body["device_id"] = utf8FromQString(credentials.deviceId);
    body["reports"] = std::move(reports);

    // Only a starting value: it is replaced by the real answer, and an exception leaves the loop
    // before it is looked at.
    ApiResult answer = Err(AuthApiError::network(QStringLiteral("not sent")));
    try {
      answer = co_await credentials.client->postJson(QString::fromLatin1(crash_report_uploader_detail::kCrashReportsPath),
                                                     std::move(body));
    } catch (...) {
      break;
    }
    // Rows of this batch stay unmarked, while earlier batches remain marked and counted in the
    // total.
    if (answer.isErr()) break;

    // Only ids of this batch: the server cannot confirm what it was not sent.
    std::vector<qint64> confirmed = confirmedCrashIds(answer.value());
    std::erase_if(confirmed, [&](qint64 id) { return !sentIds.contains(id); });
    if (!confirmed.empty()) {
      try {
        repository->markUploaded(confirmed);
      } catch (...) {
        // Going on would read the same rows again, as they are still unmarked. They are not added
        // to the total.
        break;
      }
      total += int(confirmed.size());
    }
    // With nothing confirmed, the next read would return the same rows and the loop would not end.
    // A batch that is not full means no more rows are waiting. A full batch confirmed in part goes
    // round again.
    if (confirmed.empty() || int(rows.size()) < kBatchSize) break;
  }
  co_return total;
}

void CrashReportUploader::kickDebounced() {
  if (!debounce_) {
    // The uploader owns this timer, so a shared pointer in its callback would form a cycle and
    // neither would be freed.
    const std::weak_ptr<CrashReportUploader> weak = weak_from_this();
    debounce_ = timers_.createTimer(TimerKind::SingleShot, [weak] {
      if (const auto live = weak.lock()) {
        fireAndForget(crash_report_uploader_detail::drainHolding(live), QStringLiteral("crash_upload.debounced"));
      }
    });
  }
  // The timer is made on the first call and used again after that, so a burst of crashes shares
  // one timer instead of starting a drain for each.
  debounce_->start(kDebounce);
}

bool CrashReportUploader::debounceActive() const { return debounce_ && debounce_->isActive(); }

// Sends one report without touching the crash log or the drain's guard, so it works while a drain
// is running. The answer is ignored and there is no retry: if not signed in or offline, the report
// is dropped.
QCoro::Task<void> CrashReportUploader::directSend(QString message, std::optional<QString> route, QString stackTrace) {
  const std::shared_ptr<CrashReportUploader> keepAlive = shared_from_this();
  if (inTelemetryTestEnvironment()) co_return;
  try {
    const std::optional<Credentials> found = co_await credentials();
    if (!found) co_return;
    Json reports = Json::array();
    reports.push_back(buildDirectCrashReport(message, route, stackTrace, clock_.nowMillis(), isoUtcNow(clock_),
                                             detectPlatform(), detectOsVersion()));
    Json body = Json::object();
    body["device_id"] = utf8FromQString(found->deviceId);
    body["reports"] = std::move(reports);
    co_await found->client->postJson(QString::fromLatin1(crash_report_uploader_detail::kCrashReportsPath),
                                     std::move(body));
  } catch (...) {
    // The crash log is already failing; there is nowhere left to report this.
  }
}

void CrashReportUploader::dispose() {
  // There is no timer before the first kick. A drain already under way is not cancelled; it holds
  // its own shared pointer and runs to its end.
  if (debounce_) debounce_->stop();
}

CrashReportUploaderController::CrashReportUploaderController(std::shared_ptr<CrashReportUploader> uploader,
                                                             TimerFactory &timers)
    : uploader_(std::move(uploader)) {
  const std::weak_ptr<CrashReportUploader> weak = uploader_;
  // Created here but left idle until start().
  periodic_ = timers.createTimer(TimerKind::Repeating, [weak] {
    if (const auto live = weak.lock()) {
      fireAndForget(crash_report_uploader_detail::drainHolding(live), QStringLiteral("crash_upload.periodic"));
    }
  });
}

// Does nothing further if dispose() was already called, because of the disposed_ flag.
CrashReportUploaderController::~CrashReportUploaderController() { dispose(); }

void CrashReportUploaderController::start() {
  // Tries the backlog at once, instead of leaving it until the first period has passed.
  drain();
  periodic_->start(kPeriod);
  const std::weak_ptr<CrashReportUploader> weak = uploader_;
  // The sink is shared by the whole process and can outlive this controller, so the hooks hold
  // weak pointers and do nothing once the uploader is gone.
  CrashLogSink::instance().setOnRecorded([weak] {
    if (const auto live = weak.lock()) live->kickDebounced();
  });
  CrashLogSink::instance().setOnPersistFailure(
      [weak](const QString &message, const QString &route, const QString &stackTrace) {
        const auto live = weak.lock();
        if (!live) return;
        std::optional<QString> routeOrNone;
        // The hook reports a missing route as an empty string, which is turned into an absent
        // optional here.
        if (!route.isEmpty()) routeOrNone = route;
        fireAndForget(crash_report_uploader_detail::directSendHolding(live, message, routeOrNone, stackTrace),
                      QStringLiteral("crash_upload.direct"));
      });
}

void CrashReportUploaderController::drain() {
  if (disposed_) return;
  fireAndForget(crash_report_uploader_detail::drainHolding(uploader_), QStringLiteral("crash_upload.drain"));
}

void CrashReportUploaderController::kickDebounced() {
  if (disposed_) return;
  uploader_->kickDebounced();
}

// The hooks are removed before the uploader's debounce timer is stopped, so a crash recorded
// afterwards cannot start it again. The flag is set first and turns later calls to drain() and
// kickDebounced() into no-ops.
void CrashReportUploaderController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (periodic_) periodic_->stop();
  CrashLogSink::instance().setOnRecorded({});
  CrashLogSink::instance().setOnPersistFailure({});
  uploader_->dispose();
}

const Provider<std::shared_ptr<CrashReportUploader>> crashReportUploaderProvider{
    QStringLiteral("crashReportUploaderProvider"), [](Ref &ref) {
      // This provider watches only the process services, so its Ref stays mounted and the lookups read the
      // providers of the moment.
      auto alive = std::make_shared<bool>(true);
      // The lambdas below share this flag. A drain still running after disposal may call them, and
      // they then return nothing instead of reading through a dead Ref.
      ref.onDispose([alive] { *alive = false; });
      CrashReportUploader::Sources sources;
      sources.repository = [ref, alive]() -> std::shared_ptr<CrashLogRepository> {
        if (!*alive || !ref.mounted()) return nullptr;
        return Ref(ref).read(crashLogRepositoryProvider);
      };
      // Looked up on each call, so a drain uses the client current at its start, not the one that
      // existed when the uploader was built.
      sources.apiClient = [ref, alive]() -> std::shared_ptr<ApiClient> {
        if (!*alive || !ref.mounted()) return nullptr;
        return Ref(ref).read(apiClientProvider);
      };
      // A coroutine lambda's captures live in the lambda object, not in the coroutine frame. It
      // must therefore outlive the await, which the callers' keepAlive ensures by holding the
      // uploader and its sources.
      sources.deviceId = [ref, alive]() -> QCoro::Task<QString> {
        if (!*alive || !ref.mounted()) co_return QString();
        const std::shared_ptr<SecureStore> store = Ref(ref).read(secureStoreProvider);
        co_return co_await ensureDeviceId(store);
      };
      auto uploader =
          std::make_shared<CrashReportUploader>(std::move(sources), *ref.watch(timerFactoryProvider), *ref.watch(clockProvider));
      ref.onDispose([uploader] { uploader->dispose(); });
      return uploader;
    }};

const Provider<std::shared_ptr<CrashReportUploaderController>> crashReportUploaderControllerProvider{
    QStringLiteral("crashReportUploaderControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<CrashReportUploaderController>(ref.watch(crashReportUploaderProvider),
                                                                        *ref.watch(timerFactoryProvider));
      const std::weak_ptr<CrashReportUploaderController> weak = controller;
      // Drains when the crash log goes from absent to present, since a drain started before that
      // finds no repository and returns 0. Replacing one repository with another does not trigger
      // it.
      ref.listen(crashLogRepositoryProvider,
                 [weak](const std::optional<std::shared_ptr<CrashLogRepository>> &previous,
                        const std::shared_ptr<CrashLogRepository> &next) {
                   const bool wasNone = !previous || !*previous;
                   if (wasNone && next) {
                     if (const auto live = weak.lock()) live->drain();
                   }
                 });
      // Uploading begins when this provider is first built, so something must read it.
      controller->start();
      // This closure also owns the controller, so the weak pointer in the listener stays valid
      // until disposal.
      ref.onDispose([controller] { controller->dispose(); });
      return controller;
    }};

}  // namespace tavro
