// The process's error hooks, all feeding the crash log's sink: work started without an awaiter
// (fireAndForget), std::terminate, fatal Qt messages, and, through the runner, exceptions that escape an
// event handler or the event loop. Installed once at start, before the root view is built.
#pragma once

#include "tavrolinde_mobile/src/services/crash_log.h"

#include <exception>

namespace tavro {

// Installs every hook once; a second call does nothing.
void installCrashHandlers();

// Where the runner caught an escaped exception.
inline constexpr const char *kEscapedFromEventHandler = "notify";
inline constexpr const char *kEscapedFromEventLoop = "event_loop";

// Records an exception the runner caught: out of an event handler (`where` "notify", source "qt") or out of
// the event loop itself ("event_loop", source "zone"). Never throws.
void recordEscapedException(std::exception_ptr error, const char *where, CrashLogSink &sink = CrashLogSink::instance());

// One fatal Qt message as a record of source "platform_dispatcher" (the message handler's work, without the
// abort that follows).
void recordFatalQtMessage(const QString &message, const QString &category,
                          CrashLogSink &sink = CrashLogSink::instance());

}  // namespace tavro
