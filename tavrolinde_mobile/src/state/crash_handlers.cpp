/*
 * Routes failures from several process-wide hooks into the crash log sink. Installing saves the
 * terminate and Qt message handlers that were in place, and the new ones record first and then
 * pass control on to them. Exceptions caught by the runner come in through a separate function,
 * which also decides whether they count as fatal.
 */
#include "tavrolinde_mobile/src/state/crash_handlers.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tavro {

namespace crash_handlers_detail {

QtMessageHandler &previousMessageHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

std::terminate_handler &previousTerminateHandler() {
  static std::terminate_handler handler = nullptr;
  return handler;
}

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtFatalMsg) {
    // Recording comes before the previous handler is called, because that handler may end the
    // process on a fatal message.
    recordFatalQtMessage(message, context.category ? QString::fromUtf8(context.category) : QString());
  }
  if (QtMessageHandler previous = previousMessageHandler()) {
    previous(type, context, message);
  } else {
    // Never through qt_message_output: that would come back here.
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) std::abort();
  }
}

[[noreturn]] void onTerminate() {
  // This is null when terminate was called with no exception in flight, for example when a
  // joinable std::thread is destroyed; a fixed text is recorded then.
  const std::exception_ptr error = std::current_exception();
  CrashRecordOptions options;
  options.library = QStringLiteral("std::terminate");
  if (error) {
    CrashLogSink::instance().record(error, CrashSource::isolateError, QString(), options);
  } else {
    CrashLogSink::instance().record(QStringLiteral("std::terminate called without an active exception"),
                                    CrashSource::isolateError, QString(), options);
  }
  if (std::terminate_handler previous = previousTerminateHandler()) previous();
  // A terminate handler must not return, so this ends the process when there is no previous
  // handler or when it came back.
  std::abort();
}

}  // namespace crash_handlers_detail

void installCrashHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;

  setUnhandledTaskErrorSink([](const QString &tag, std::exception_ptr error) {
    CrashRecordOptions options;
    options.library = tag;  // which detached work it was
    CrashLogSink::instance().record(error, CrashSource::zone, QString(), options);
  });
  crash_handlers_detail::previousTerminateHandler() = std::set_terminate(crash_handlers_detail::onTerminate);
  crash_handlers_detail::previousMessageHandler() = qInstallMessageHandler(crash_handlers_detail::onQtMessage);
}

void recordEscapedException(std::exception_ptr error, const char *where, CrashLogSink &sink) {
  try {
    const QString place = where ? QString::fromUtf8(where) : QString();
    // Only the text "event_loop" selects the event loop; any other place, null included, is
    // recorded as event dispatch.
    const bool fromEventLoop = place == QLatin1String(kEscapedFromEventLoop);
    const QString text = describeException(error);
    CrashRecordOptions options;
    options.library = fromEventLoop ? QStringLiteral("event loop") : QStringLiteral("event dispatch");
    // Both filters get the library label chosen above along with the text, so changing a label can
    // change which errors are lowered to nonfatal.
    options.severity = isCosmeticRenderOverflow(*options.library, text) ||
                               isBenignFrameworkKeyboardAssertion(*options.library, text)
                           ? CrashSeverity::nonfatal
                           : CrashSeverity::fatal;
    sink.record(text, fromEventLoop ? CrashSource::zone : CrashSource::frameworkError, QString(), options);
  } catch (...) {
  }
}

void recordFatalQtMessage(const QString &message, const QString &category, CrashLogSink &sink) {
  CrashRecordOptions options;
  // An empty category leaves the library unset instead of storing an empty name.
  if (!category.isEmpty()) options.library = category;
  sink.record(message, CrashSource::platformDispatcher, QString(), options);
}

}  // namespace tavro
