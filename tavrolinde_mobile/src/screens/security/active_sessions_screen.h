// The operator's signed-in sessions ("/home/security/sessions"): every place the account is signed in,
// which one is this device, and signing out one of them or all the others after a confirmation. The list
// and its calls live in the sessions controller; this page shows its state and turns its answers into
// dialogs, notices and the way out after this device's own session ended.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// "just now", "5 min ago", "3 hr ago", "1 day ago", "2 days ago" (Bengali with Bengali digits) counted in
// whole units from `now`; "—" without a time. A time in the future is "just now".
QString relativeTimeLabel(const std::optional<QDateTime> &time, const QDateTime &now, bool bengali);

}  // namespace tavro
