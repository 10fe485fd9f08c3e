/*
 * Each call reads the alert preferences client from the container at that moment and hands the
 * request straight to it. A null client is the one sign that no workspace is active: the check
 * then answers false, and every action returns the same request error before anything is sent. No
 * state is kept here between calls, and the client's result comes back unchanged.
 */
#include "tavrolinde_mobile/src/state/telegram_alerts.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

namespace telegram_alerts_detail {

AlertPrefsError noWorkspace() { return AlertPrefsError{AlertPrefsErrorKind::request, QStringLiteral("No active workspace")}; }

}  // namespace telegram_alerts_detail

// Reads without watching, so the answer holds for this call alone and a page has to ask again
// after a sign-in.
bool canChangeTelegramAlerts(ProviderContainer &container) { return container.read(alertPrefsClientProvider) != nullptr; }

QCoro::Task<AlertPrefsResult<void>> saveAlertChannel(ProviderContainer &container, QString kind, QString channel) {
  // The local shared pointer keeps the client alive across the wait even if the container drops it
  // meanwhile; the container itself is not touched after that.
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  co_return co_await client->updatePref(std::move(kind), std::move(channel));
}

QCoro::Task<AlertPrefsResult<void>> saveAlertMode(ProviderContainer &container, QString mode) {
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  co_return co_await client->updateMode(std::move(mode));
}

QCoro::Task<AlertPrefsResult<void>> saveAlertQuietHours(ProviderContainer &container, std::optional<int> startMin,
                                                        std::optional<int> endMin) {
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  // Both ends go on as given, an absent one included.
  co_return co_await client->updateQuietHours(startMin, endMin);
}

QCoro::Task<AlertPrefsResult<AlertTestResult>> sendAlertTest(ProviderContainer &container, QString kind) {
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  co_return co_await client->sendTest(std::move(kind));
}

QCoro::Task<AlertPrefsResult<TelegramConnectToken>> createTelegramConnectLink(ProviderContainer &container) {
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  co_return co_await client->createConnectToken();
}

QCoro::Task<AlertPrefsResult<void>> unlinkTelegram(ProviderContainer &container) {
  const std::shared_ptr<AlertPrefsClient> client = container.read(alertPrefsClientProvider);
  if (!client) co_return Err(telegram_alerts_detail::noWorkspace());
  co_return co_await client->disconnect();
}

}  // namespace tavro
