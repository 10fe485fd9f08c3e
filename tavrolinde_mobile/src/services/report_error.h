// Non-fatal errors worth keeping in the crash log: a failure the program handled but someone should see
// (a token that could not be read from the encrypted store, say).
//
// Entries go to the crash log's process-wide sink (crash_log.h), which keeps them in memory until the local
// database opens. A test may put a sink of its own in between.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavro {

struct ErrorReport {
  QString source;   // "manual" for entries made through reportError
  QString text;     // the error's text, "\n[context: ", the context, "]"
  QString stackTrace;
  std::optional<QString> route;

  bool operator==(const ErrorReport &) const = default;
};

using ErrorReportSink = std::function<void(const ErrorReport &)>;

// Replaces the sink; returns the previous one (empty: the crash log).
ErrorReportSink setErrorReportSink(ErrorReportSink sink);

// Records a non-fatal entry of source "manual". Never fails: a sink that throws is ignored.
void reportError(const QString &errorText, const QString &stackTrace, const QString &context,
                 const std::optional<QString> &route = std::nullopt);

}  // namespace tavro
