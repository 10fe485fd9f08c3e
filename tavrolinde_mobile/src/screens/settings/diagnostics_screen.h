// The page where an operator sees what went wrong on this device and repairs it: the outbox rows that
// failed or that the server refused (each with Retry and Discard, and under it the later steps of its record
// that wait for it), the device's recent crash log (a detail
// sheet per crash, an upload now, a clear), and the app info card. Both lists are read from the store on
// every rebuild, never cached.
#pragma once

#include "tavrolinde_mobile/src/state/crash_log_store.h"

#include <QString>

namespace tavro {

// The first line of a crash message, trimmed.
QString diagnosticsCrashFirstLine(const QString &message);
// What the crash detail shows and Copy puts on the clipboard: the message, "library: x" when there is one,
// an empty line and the stack when there is one; trailing white space removed. Nothing else of the device.
QString diagnosticsCrashBody(const CrashLogEntry &entry);

}  // namespace tavro
