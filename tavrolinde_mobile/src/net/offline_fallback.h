// Whether a failed server read may be answered from the local copy, and how failures are classified for the
// crash-log breadcrumbs.
#pragma once

#include <QString>

#include "tavrolinde_mobile/src/net/human_error_text.h"

namespace tavro {

// The server could not be reached or is briefly down: time-outs, network failures (cancels included) and a
// 502, 503 or 504 that is not a coded refusal ("tenant_suspended", "totp_key_unavailable"). These are the
// transient failures the API client retries (a cancel apart, which it never repeats), so a read falls back
// only after the client's own attempts are spent.
bool isOfflineError(const ErrorValue &error);

// The server refused for lack of permission: the wire code is "forbidden".
bool isAuthorizationRefusal(const ErrorValue &error);

// The error's class name marks an offline failure (see isOfflineErrorTypeName).
bool isOfflineDomainError(const ErrorValue &error);

// The class name contains "Network", "Timeout", "Offline" or "Transient" (case-sensitive), so the error
// families of the feature clients count as offline without being known here.
bool isOfflineErrorTypeName(const QString &typeName);

}  // namespace tavro
