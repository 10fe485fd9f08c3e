/*
 * Follows failures from where they escape to the row they leave in `crash_logs`. Exceptions thrown
 * in an event handler are caught by the guarded delivery, handed to a callback and recorded; those
 * from the event loop, from background tasks and from `reportError` reach the same table under
 * other sources. The first fixture passes a sink explicitly, while the later ones attach the
 * process-wide sink to the test's store and must detach it again. Most checks read the row back,
 * because its source, severity and library tell a maintainer which path was taken.
 */
#include "tests/tavrolinde_mobile/services/crash_log_test_support.h"

#include "tavrolinde_mobile/src/state/crash_handlers.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/event_loop.h"
#include "windows_host/host_application.h"

#include <QObject>
#include <QEvent>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace tavro::test {
namespace {

// An object whose event handler fails the way application code can.
class ThrowingReceiver final : public QObject {
 public:
  // Fails for `QEvent::User` alone; other events keep QObject's normal handling, so the object
  // behaves as usual outside the test's own event.
  bool event(QEvent *e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("the tap handler failed");
    return QObject::event(e);
  }
};

class CrashGuardedApplication : public CrashLogFixture {};

TEST_F(CrashGuardedApplication, AnExceptionFromAnEventHandlerReachesTheSinkAndTheEventIsNotHandled) {
  sink->attach(store);
  ThrowingReceiver receiver;
  QEvent event(QEvent::User);
  // The guard turns the exception into "not handled" and passes it on with the name of the place
  // it escaped from. That name decides how the record is labelled: here source "qt" and library
  // "event dispatch".
  const bool handled = host::deliverGuarded(
      [&] { return receiver.event(&event); },
      [&](std::exception_ptr error, const char *where) { recordEscapedException(error, where, *sink); },
      kEscapedFromEventHandler);
  EXPECT_FALSE(handled);
  const auto row = db().queryOne(QStringLiteral("SELECT message, source, severity, library FROM crash_logs"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("message").asText(), QStringLiteral("the tap handler failed"));
  EXPECT_EQ(row->value("source").asText(), QStringLiteral("qt"));
  EXPECT_EQ(row->value("severity").asText(), QStringLiteral("fatal"));
  EXPECT_EQ(row->value("library").asOptionalText(), QStringLiteral("event dispatch"));
}

TEST_F(CrashGuardedApplication, AnEventThatDoesNotThrowIsDeliveredAsUsual) {
  int calls = 0;
  // The receiver's own answer passes through unchanged, so false by itself does not mean that
  // something was thrown. The callback is the sign of that, and it must stay silent in both cases.
  EXPECT_TRUE(host::deliverGuarded([] { return true; }, [&](std::exception_ptr, const char *) { ++calls; }));
  EXPECT_FALSE(host::deliverGuarded([] { return false; }, [&](std::exception_ptr, const char *) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

TEST_F(CrashGuardedApplication, WithoutAHandlerOrWithAThrowingOneTheRunnerSurvives) {
  // Two hard cases: a thrown int, which is not a `std::exception`, with an empty callback that
  // must not be invoked; and below it a callback that throws in turn. Neither may leave the guard,
  // since there is no further handler to catch it.
  EXPECT_FALSE(host::deliverGuarded([]() -> bool { throw 42; }, {}));
  EXPECT_FALSE(host::deliverGuarded([]() -> bool { throw std::runtime_error("x"); },
                                    [](std::exception_ptr, const char *) { throw std::logic_error("y"); }));
}

TEST_F(CrashGuardedApplication, WhatEscapesTheEventLoopIsAZoneRecord) {
  sink->attach(store);
  // The same function as for event handlers, but the place given is the event loop, which changes
  // the source from "qt" to "zone".
  recordEscapedException(std::make_exception_ptr(std::logic_error("loop broke")), kEscapedFromEventLoop, *sink);
  recordFatalQtMessage(QStringLiteral("QWidget: Must construct a QApplication first"), QStringLiteral("qt.widgets"),
                       *sink);
  // Ordering by id returns the rows in the order they were recorded, so index 0 is the exception
  // and index 1 the Qt message, whose logging category became the library.
  const auto rows = db().query(QStringLiteral("SELECT message, source, library FROM crash_logs ORDER BY id"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]["source"].asText(), QStringLiteral("zone"));
  EXPECT_EQ(rows[0]["message"].asText(), QStringLiteral("loop broke"));
  EXPECT_EQ(rows[1]["source"].asText(), QStringLiteral("platform_dispatcher"));
  EXPECT_EQ(rows[1]["library"].asOptionalText(), QStringLiteral("qt.widgets"));
}

QCoro::Task<void> failLater() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(1);
  // Suspends before throwing, so the exception is raised from the event loop after the starter has
  // returned. The timer lives in the coroutine's frame and stays valid across the wait.
  co_await timer;
  throw std::runtime_error("background refresh failed");
}

// The installed hooks feed the process's sink; reportError goes there too.
class CrashProcessSink : public CrashLogFixture {
 protected:
  void SetUp() override {
    CrashLogFixture::SetUp();
    // The base SetUp has to run first, as it prepares the store that is attached here.
    CrashLogSink::instance().attach(store);
  }
  void TearDown() override {
    // The sink outlives the test, so it is detached while the store still exists and before the
    // base fixture is torn down.
    CrashLogSink::instance().detach(store.get());
    CrashLogFixture::TearDown();
  }
};

TEST_F(CrashProcessSink, WorkStartedWithoutAnAwaiterIsRecordedUnderItsTag) {
  installCrashHandlers();
  installCrashHandlers();  // once only
  fireAndForget(failLater(), QStringLiteral("catalog.refresh"));
  // The failure comes about a millisecond later, so events are processed until its row appears;
  // reading the table at once would find it empty.
  ASSERT_TRUE(processEventsUntil([&] { return rowCount() == 1; }));
  const auto row = db().queryOne(QStringLiteral("SELECT message, source, library FROM crash_logs"));
  EXPECT_EQ(row->value("message").asText(), QStringLiteral("background refresh failed"));
  EXPECT_EQ(row->value("source").asText(), QStringLiteral("zone"));
  EXPECT_EQ(row->value("library").asOptionalText(), QStringLiteral("catalog.refresh"));
}

class ReportErrorToCrashLog : public CrashProcessSink {};

TEST_F(ReportErrorToCrashLog, RecordsANonfatalManualEntryWithItsContextAndRoute) {
  // No event loop runs between the call and the query: the entry is written before `reportError`
  // returns. The phone number in the text is masked before it is stored, and the context is
  // appended on a line of its own.
  reportError(QStringLiteral("could not save require_shift for 01812345678"), QStringLiteral("at save()"),
              QStringLiteral("site_config.require_shift_persist"), QStringLiteral("/settings/shifts"));
  const auto row = db().queryOne(QStringLiteral("SELECT message, source, severity, stacktrace, route FROM crash_logs"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("message").asText(),
            QStringLiteral("could not save require_shift for [REDACTED_PHONE]\n[context: site_config.require_shift_persist]"));
  EXPECT_EQ(row->value("source").asText(), QStringLiteral("manual"));
  EXPECT_EQ(row->value("severity").asText(), QStringLiteral("nonfatal"));
  EXPECT_EQ(row->value("stacktrace").asText(), QStringLiteral("at save()"));
  EXPECT_EQ(row->value("route").asOptionalText(), QStringLiteral("/settings/shifts"));
}

TEST_F(ReportErrorToCrashLog, ASinkOfTheCallersOwnTakesPrecedence) {
  QList<ErrorReport> seen;
  // The lambda refers to the local `seen`, so the previous sink must be back before this test
  // returns. Restoring it ahead of the assertions ensures that even when one of them ends the test
  // early.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &r) { seen.append(r); });
  reportError(QStringLiteral("x"), QString(), QStringLiteral("auth.signout_purge_failed"));
  setErrorReportSink(previous);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].text, QStringLiteral("x\n[context: auth.signout_purge_failed]"));
  // The caller's sink replaces the crash log instead of adding to it: the report is seen once and
  // no row is stored.
  EXPECT_EQ(rowCount(), 0);
}

}  // namespace
}  // namespace tavro::test
