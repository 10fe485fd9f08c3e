// What the purchasing and supplier client tests share: the API client fixture, a call run past the API
// client's time-outs on the fake timers, and the crash log in a real store, read back after the call.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace tavro::test::purchasing_support {

using namespace api_client_support;
using test::awaitTask;
using test::processEventsUntil;

// Reported errors go to a crash sink of their own, stored in a crash-log table in a temporary folder.
class CrashLogCapture {
 public:
  explicit CrashLogCapture(const Clock &clock) {
    database_ = folder_.open(clock);
    store_ = std::make_shared<CrashLogRepository>(database_, clock);
    sink_ = CrashLogSink::createDetached(clock);
    sink_->attach(store_);
    setTelemetryTestEnvironment(false);
    previous_ = setErrorReportSink([this](const ErrorReport &report) {
      CrashRecordOptions options;
      options.severity = CrashSeverity::nonfatal;
      sink_->record(report.text, CrashSource::manual, report.stackTrace, options);
    });
  }
  ~CrashLogCapture() {
    setErrorReportSink(previous_);
    setTelemetryTestEnvironment(true);
    sink_->detach(store_.get());
    database_->close();
  }

  // The stored messages, oldest first.
  QStringList messages() const {
    QStringList read;
    for (const CrashLogEntry &entry : store_->recent()) read.prepend(entry.message);
    return read;
  }

 private:
  test::TempAppDatabase folder_{QStringLiteral("crash.sqlite3")};
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<CrashLogRepository> store_;
  std::unique_ptr<CrashLogSink> sink_;
  ErrorReportSink previous_;
};

class PurchasingWireFixture : public ApiClientFixture {
 protected:
  // Runs a call whose request the server takes and never answers, moving the fake timers past every
  // time-out and back-off it starts.
  template <class T>
  T runPastTimeouts(QCoro::Task<T> task) {
    const int before = server.requestCount();
    Running<T> running = startTask(std::move(task));
    if (!server.waitForRequests(before + 1)) throw std::runtime_error("no request arrived");
    // The server has the request before the client has seen it written: until then its send time-out is the
    // timer due, and moving the fake time past it would end the exchange as a send that stalled.
    processEventsUntil([] { return false; }, 50);
    for (int step = 0; step < 20 && !running.done(); ++step) {
      processEventsUntil([&] { return running.done() || timers.nextDueMicros().has_value(); });
      if (running.done()) break;
      if (const std::optional<qint64> due = timers.nextDueMicros()) {
        timers.advance(std::chrono::microseconds(*due - clock.nowMicros() + 1));
      }
    }
    processEventsUntil([&] { return running.done(); });
    if (!running.done()) throw std::runtime_error("the call did not finish");
    return running.value();
  }
};

}  // namespace tavro::test::purchasing_support
