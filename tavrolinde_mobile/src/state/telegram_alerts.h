// The workspace's alerts in the messenger as the alerts page changes them: the channel of an alert kind, the
// delivery mode, quiet hours, a test message, the one-time link that connects a chat, and unlinking. The
// settings themselves are read through telegramAlertsStatusProvider. Each change is sent once, as the page
// asks; without an active workspace nothing is sent and the answer is the request error "No active
// workspace".
#pragma once

#include "tavrolinde_mobile/src/net/alert_prefs_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the alerts can be changed now: a workspace is active.
bool canChangeTelegramAlerts(ProviderContainer &container);

QCoro::Task<AlertPrefsResult<void>> saveAlertChannel(ProviderContainer &container, QString kind, QString channel);
QCoro::Task<AlertPrefsResult<void>> saveAlertMode(ProviderContainer &container, QString mode);
QCoro::Task<AlertPrefsResult<void>> saveAlertQuietHours(ProviderContainer &container, std::optional<int> startMin,
                                                        std::optional<int> endMin);
QCoro::Task<AlertPrefsResult<AlertTestResult>> sendAlertTest(ProviderContainer &container, QString kind);
QCoro::Task<AlertPrefsResult<TelegramConnectToken>> createTelegramConnectLink(ProviderContainer &container);
QCoro::Task<AlertPrefsResult<void>> unlinkTelegram(ProviderContainer &container);

}  // namespace tavro
