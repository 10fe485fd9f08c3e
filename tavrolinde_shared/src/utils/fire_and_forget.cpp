/*
 * Wraps a task in a coroutine that catches whatever escapes it and hands the exception, with its
 * tag, to one process-wide sink, or to the Qt log while that sink is empty.
 */
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QDebug>

namespace tavro {

namespace {

UnhandledTaskErrorSink &unhandledTaskErrorSink() {
  static UnhandledTaskErrorSink sink;
  return sink;
}

// Both parameters are taken by value so that they live in the coroutine frame; references would
// dangle once fireAndForget returns while the task is still suspended.
QCoro::Task<void> runDetached(QCoro::Task<void> task, QString tag) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportUnhandledTaskError(tag, std::current_exception());
  }
}

}  // namespace

UnhandledTaskErrorSink setUnhandledTaskErrorSink(UnhandledTaskErrorSink sink) {
  // Passing an empty function brings back the log fallback.
  return std::exchange(unhandledTaskErrorSink(), std::move(sink));
}

void reportUnhandledTaskError(const QString &tag, std::exception_ptr error) {
  if (const auto &sink = unhandledTaskErrorSink()) {
    sink(tag, error);
    return;
  }
  qWarning().noquote() << "unhandled error in" << tag << ":" << describeException(error);
}

void fireAndForget(QCoro::Task<void> task, QString tag) {
  // The wrapper starts at once and its frame frees itself when it ends.
  [[maybe_unused]] auto detached = runDetached(std::move(task), std::move(tag));
}

QString describeException(std::exception_ptr error) {
  try {
    // Rethrowing a null pointer is undefined, so null skips to the fixed text below.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown exception");
}

}  // namespace tavro
