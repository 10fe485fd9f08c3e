// Sends the local crash log to the server: the rows not uploaded yet, in batches of 25, oldest first, each
// row stamped once the server names its id among "accepted" or "duplicates". When the crash log itself
// cannot store a crash, that one crash is sent directly instead.
//
// The controller decides when: at once, every 6 hours, 5 seconds after the last of a burst of new crash
// rows, when the database opens, and when the root view asks (on resume). Nothing here throws or is
// retried within a drain: the next trigger tries again. Under the test harness (inTelemetryTestEnvironment)
// nothing is sent.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavro {

// One report object of the upload body, built from an unsent row (texts cut to the server's limits).
Json buildCrashReport(const UnsentCrashRow &row);

// The report of a crash the local log could not store: source "manual", severity "fatal", the message
// followed by "\n[local crash log unavailable]".
Json buildDirectCrashReport(const QString &message, const std::optional<QString> &route, const QString &stackTrace,
                            qint64 nowMillis, const QString &nowIso, const QString &platform,
                            const std::optional<QString> &osVersion);

// The ids the answer confirms: "accepted" then "duplicates", integers taken, other numbers truncated,
// anything else ignored; each id once.
std::vector<qint64> confirmedCrashIds(const Json &data);

class CrashReportUploader : public std::enable_shared_from_this<CrashReportUploader> {
 public:
  static constexpr int kBatchSize = 25;
  static constexpr std::chrono::milliseconds kDebounce{5000};

  // Looked up at the time of use; each may give none (or throw, which counts as none).
  struct Sources {
    std::function<std::shared_ptr<CrashLogRepository>()> repository;
    std::function<std::shared_ptr<ApiClient>()> apiClient;
    std::function<QCoro::Task<QString>()> deviceId;
  };

  CrashReportUploader(Sources sources, TimerFactory &timers, const Clock &clock = systemClock());
  ~CrashReportUploader();
  CrashReportUploader(const CrashReportUploader &) = delete;
  CrashReportUploader &operator=(const CrashReportUploader &) = delete;

  // Uploads what is pending for the client's workspace (and "__unknown__"); returns the number of rows
  // stamped. 0 at once while a drain runs, under the test harness, without a repository, a client, a
  // stored bearer token or a device id. A full batch of which the server confirms nothing ends the drain.
  QCoro::Task<int> drainOnce();

  // (Re)starts the 5-second timer that then runs drainOnce.
  void kickDebounced();
  bool debounceActive() const;

  // Posts one direct report; the answer is not read, every failure is dropped.
  QCoro::Task<void> directSend(QString message, std::optional<QString> route, QString stackTrace);

  // Cancels the debounce timer.
  void dispose();

  bool isDraining() const { return busy_; }

 private:
  // The client, its bearer token checked, and the device id; none when any is missing.
  struct Credentials {
    std::shared_ptr<ApiClient> client;
    QString deviceId;
  };
  QCoro::Task<std::optional<Credentials>> credentials();
  QCoro::Task<int> drainBatches(std::shared_ptr<CrashLogRepository> repository, Credentials credentials);

  Sources sources_;
  TimerFactory &timers_;
  const Clock &clock_;
  bool busy_ = false;
  std::unique_ptr<Timer> debounce_;
};

class CrashReportUploaderController {
 public:
  static constexpr std::chrono::milliseconds kPeriod{21600LL * 1000};

  CrashReportUploaderController(std::shared_ptr<CrashReportUploader> uploader, TimerFactory &timers);
  ~CrashReportUploaderController();
  CrashReportUploaderController(const CrashReportUploaderController &) = delete;
  CrashReportUploaderController &operator=(const CrashReportUploaderController &) = delete;

  // Runs the first drain, starts the 6-hour timer and sets the crash sink's two hooks.
  void start();
  // A drain in the background, its outcome dropped. The root view calls it on resume.
  void drain();
  void kickDebounced();
  // Stops the timer, clears the sink's hooks and the uploader's timer.
  void dispose();

  const std::shared_ptr<CrashReportUploader> &uploader() const { return uploader_; }

 private:
  std::shared_ptr<CrashReportUploader> uploader_;
  std::unique_ptr<Timer> periodic_;
  bool disposed_ = false;
};

// The one uploader of the application.
extern const Provider<std::shared_ptr<CrashReportUploader>> crashReportUploaderProvider;

// The controller, started when first read; the root view watches it at start-up. It also drains when the
// crash log becomes available (the database opened).
extern const Provider<std::shared_ptr<CrashReportUploaderController>> crashReportUploaderControllerProvider;

}  // namespace tavro
