// Starting work that nobody awaits. An exception escaping such work is a programming fault: it is reported
// to the sink (the crash log, once it exists) under the caller's tag instead of terminating the program.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace tavro {

using UnhandledTaskErrorSink = std::function<void(const QString &tag, std::exception_ptr error)>;

// Replaces the sink; returns the previous one. Without a sink the error is written to the Qt log.
UnhandledTaskErrorSink setUnhandledTaskErrorSink(UnhandledTaskErrorSink sink);

// Reports an escaped exception under `tag` to the current sink.
void reportUnhandledTaskError(const QString &tag, std::exception_ptr error);

// Runs `task` to its end without an awaiter.
void fireAndForget(QCoro::Task<void> task, QString tag);

// The readable text of an exception_ptr ("unknown exception" when it is not a std::exception).
QString describeException(std::exception_ptr error);

}  // namespace tavro
