/*
 * Builds a report from an error and its context and gives it to one replaceable process-wide sink
 * or, when none is set, to the crash log as nonfatal.
 */
#include "tavrolinde_mobile/src/services/report_error.h"

#include "tavrolinde_mobile/src/services/crash_log.h"

#include <QtGlobal>

namespace tavro {

namespace report_error_detail {

ErrorReportSink &currentSink() {
  static ErrorReportSink sink;
  return sink;
}

}  // namespace report_error_detail

ErrorReportSink setErrorReportSink(ErrorReportSink sink) {
  // The old sink is returned so that a caller can put it back afterwards.
  return std::exchange(report_error_detail::currentSink(), std::move(sink));
}

void reportError(const QString &errorText, const QString &stackTrace, const QString &context,
                 const std::optional<QString> &route) {
  // The context goes on a new line, outside the crash log's fingerprint, so the same error from
  // two contexts can count as a repeat.
  ErrorReport report{QStringLiteral("manual"), errorText + QStringLiteral("\n[context: ") + context + QLatin1Char(']'),
                     stackTrace, route};
  const ErrorReportSink &sink = report_error_detail::currentSink();
  if (!sink) {
    CrashRecordOptions options;
    options.route = route;
    options.severity = CrashSeverity::nonfatal;
    // The sink never throws; a record it refuses (a repeat, over the limit, under test) is dropped.
    CrashLogSink::instance().record(report.text, CrashSource::manual, report.stackTrace, options);
    return;
  }
  try {
    sink(report);
  } catch (...) {
    // Logged instead of reported, since a new report would reach the same failing sink.
    qWarning().noquote() << "the error report sink failed for:" << report.text;
  }
}

}  // namespace tavro
